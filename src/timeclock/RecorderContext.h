// The services the recorder's windows get from outside, handed in by main() (or by a test).
#pragma once

#include "base/Clock.h"
#include "base/Folders.h"
#include "ui/FileDialogs.h"
#include "ui/KeyboardState.h"
#include "ui/Messages.h"
#include "base/Settings.h"
#include "ui/Sound.h"

struct RecorderContext {
    Clock* clock = nullptr;
    SettingsStore* settings = nullptr;
    MessageService* messages = nullptr;
    HelpService* help = nullptr;
    KeyboardState* keyboard = nullptr;
    SoundService* sound = nullptr;
    FileDialogService* files = nullptr; // the platform's choosers when none is handed in
    Folders folders;
    QString version;
    QString notice;
    QString homePage;
};
