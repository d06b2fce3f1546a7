// The backup module (pontrec_backup.so, admin/BackupModule.cpp): the commands that back up all
// data to one zip file and restore them (BackupCommands over the rules of Backup.h). libzip
// brings OpenSSL's libcrypto with it, the costliest library to load, so the module is loaded
// when one of the two commands first runs (base/Modules.h).
#pragma once

#include "admin/Backup.h"

#include <QString>
#include <QtPlugin>
#include <functional>
#include <memory>

class Clock;
class FileDialogService;
class MessageService;
class QWidget;

// The two commands, as BackupCommands runs them.
class BackupRunner {
public:
    virtual ~BackupRunner() = default;
    virtual bool RunBackup(QWidget* over) = 0;
    // The zip the data were restored from; empty when they were not replaced.
    virtual QString RunRestore(QWidget* over) = 0;
    // Told true when a restore starts to replace the data, false when it has ended.
    virtual void SetReplacingWatch(std::function<void(bool replacing)> watch) = 0;
};

class BackupModule {
public:
    virtual ~BackupModule() = default;
    // The commands over the data and share folders; the copy taken before a restore goes to
    // SafetyFolderFor(dataFolder). documents: where the dialogs start the first time.
    virtual std::unique_ptr<BackupRunner>
    CreateBackupCommands(const QString& dataFolder, const QString& shareFolder,
                         const QString& documents, Clock& clock, MessageService& messages,
                         FileDialogService& dialogs, LogFileCheck logCheck) = 0;
};
Q_DECLARE_INTERFACE(BackupModule, "pontrec.BackupModule/3")
