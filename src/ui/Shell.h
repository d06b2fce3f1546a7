// What the desktop shell does for the recorder: opening a file with the program associated
// with it, and showing a file's properties. Tests record the calls instead.
#pragma once

#include <QString>

class MessageService;
class QWidget;

class ShellService {
public:
    virtual ~ShellService() = default;
    // False when no program could be asked to open it.
    virtual bool OpenFile(const QString& path) = 0;
    virtual void ShowFileProperties(const QString& path, QWidget* over) = 0;
};

// The lines of the properties box: the path, the size and the time of the last change.
QString FilePropertiesText(const QString& path);

// Opens through the desktop's associations. The desktops this runs on have no properties
// dialog to ask for, so the properties come in a message box of our own.
class QtShellService : public ShellService {
public:
    explicit QtShellService(MessageService& messages) : messages_(messages) {}
    bool OpenFile(const QString& path) override;
    void ShowFileProperties(const QString& path, QWidget* over) override;

private:
    MessageService& messages_;
};
