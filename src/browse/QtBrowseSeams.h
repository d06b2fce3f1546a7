// The browse tool's platform seams on Qt: the system clipboard, the file open dialog and the
// desktop shell.
#pragma once

#include "browse/BrowseSeams.h"

#include <memory>

class QFileDialog;

class QtClipboard : public Clipboard {
public:
    std::optional<QString> Text() const override;
    void SetText(const QString& text) override;
};

class QtFileChooser : public FileChooser {
public:
    // filter in the form "description|pattern", as the file dialogs of ui/ take it.
    std::optional<QString> OpenFile(const QString& title, const QString& filter,
                                    const QString& folder) override;
    // The dialog OpenFile shows: the description alone in its list of file types, as the
    // description already names the pattern.
    static std::unique_ptr<QFileDialog> MakeOpenDialog(const QString& title,
                                                       const QString& filter,
                                                       const QString& folder);
};

class QtShell : public Shell {
public:
    bool OpenFile(const QString& path, const QString& workingFolder) override;
};
