// The browse tool's platform seams on Qt: the system clipboard, the file open dialog and the
// desktop shell.
#pragma once

#include "browse/BrowseSeams.h"

class QtClipboard : public Clipboard {
public:
    std::optional<QString> Text() const override;
    void SetText(const QString& text) override;
};

class QtFileChooser : public FileChooser {
public:
    // filter in the form "description|pattern".
    std::optional<QString> OpenFile(const QString& title, const QString& filter,
                                    const QString& folder) override;
};

class QtShell : public Shell {
public:
    bool OpenFile(const QString& path, const QString& workingFolder) override;
};
