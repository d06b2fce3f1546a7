// The real services of the running recorder (clock, settings store, help, message boxes,
// keyboard state, sound, file and font dialogs, program launcher, shell) and the context that
// hands them to the windows. main() makes one.
#pragma once

#include "base/Modules.h"
#include "timeclock/RecorderContext.h"

#include <memory>

class SystemServices {
public:
    // The optional modules are looked for in the program's folders, or in the folders given.
    explicit SystemServices(QStringList moduleFolders = ModuleLoader::ProgramFolders());
    ~SystemServices();
    RecorderContext& Context() { return context_; }
    ModuleLoader& Modules() { return modules_; }

private:
    ModuleLoader modules_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<HelpService> help_;
    std::unique_ptr<MessageService> messages_;
    std::unique_ptr<KeyboardState> keyboard_;
    std::unique_ptr<SoundService> sound_;
    std::unique_ptr<FileDialogService> files_;
    std::unique_ptr<FontDialogService> fonts_;
    std::unique_ptr<ProgramLauncher> launcher_;
    std::unique_ptr<ShellService> shell_;
    RecorderContext context_;
};
