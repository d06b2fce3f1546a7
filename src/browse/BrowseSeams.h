// What the browse tool asks of the platform, as small interfaces the windows are handed:
// clipboard, the open dialog and the shell, beside the shared message boxes, help and
// settings store. Tests hand in fakes.
#pragma once

#include "ui/Messages.h"

#include <QString>
#include <optional>

class SettingsStore;

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // nullopt when the clipboard holds no text.
    virtual std::optional<QString> Text() const = 0;
    virtual void SetText(const QString& text) = 0;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // An open dialog for an existing file; nullopt when cancelled.
    virtual std::optional<QString> OpenFile(const QString& title, const QString& filter,
                                            const QString& folder) = 0;
};

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a file with the program associated with it, in the given working folder.
    virtual bool OpenFile(const QString& path, const QString& workingFolder) = 0;
};

// Everything the browse windows are handed at creation.
struct BrowseContext {
    SettingsStore& settings;
    Clipboard& clipboard;
    MessageService& messages;
    HelpService& help;
    FileChooser& files;
    Shell& shell;
    QString documents; // the user's documents folder
};
