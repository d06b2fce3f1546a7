// The services the recorder's windows get from outside, handed in by main() (or by a test).
#pragma once

#include "base/Clock.h"
#include "base/Folders.h"
#include "base/Modules.h"
#include "ui/FileDialogs.h"
#include "ui/FontDialog.h"
#include "ui/KeyboardState.h"
#include "ui/Messages.h"
#include "ui/ProgramLauncher.h"
#include "ui/Shell.h"
#include "base/Settings.h"
#include "ui/Sound.h"

struct RecorderContext {
    Clock* clock = nullptr;
    SettingsStore* settings = nullptr;
    MessageService* messages = nullptr;
    HelpService* help = nullptr;
    KeyboardState* keyboard = nullptr;
    SoundService* sound = nullptr;
    // Every service is handed in (the program's real ones, or a test's fakes): the command
    // modules make none of their own.
    // File choosers and the browse tool's start.
    FileDialogService* files = nullptr;
    ProgramLauncher* launcher = nullptr;
    // The font chooser of the cell settings.
    FontDialogService* fonts = nullptr;
    // Opening files with their program and showing their properties (the HTML template).
    ShellService* shell = nullptr;
    // The optional modules (base/Modules.h): costly libraries loaded at their first use.
    ModuleLoader* modules = nullptr;
    Folders folders;
    QString version;
    QString notice;
    QString homePage;
};
