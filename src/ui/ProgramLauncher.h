// Starting another program and bringing a window of it to the front. The arguments travel
// as a list, never through a shell, so blanks and quotes in a path need no escaping.
#pragma once

#include <QString>
#include <QStringList>

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Starts program with the arguments and does not wait for it; false when it could not
    // be started (missing, not executable).
    virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
    // Brings a top-level window of any program whose title is exactly title to the front;
    // false when there is none or the platform does not allow it.
    virtual bool RaiseWindow(const QString& title) = 0;
};

// QProcess for the start; on X11 the window manager is asked through _NET_ACTIVE_WINDOW.
class SystemProgramLauncher : public ProgramLauncher {
public:
    bool StartDetached(const QString& program, const QStringList& arguments) override;
    bool RaiseWindow(const QString& title) override;
};
