// The two commands of the settings menu on the administrator's side that back up all data to
// one zip file and restore them from one: the file dialogs, the question and the notices
// around the rules of Backup.h.
#pragma once

#include "admin/Backup.h"
#include "base/Clock.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"

#include <QString>

class QWidget;

// The help page of the two commands and of their messages.
inline constexpr int kBackupHelpContext = 115;

class BackupCommands {
public:
    // places: the data folder, the share folder and where the copy before a restore goes.
    // documents: where the dialogs start the first time. logCheck: whether TC300.dat decodes.
    BackupCommands(BackupPlaces places, QString documents, Clock& clock, MessageService& messages,
                   FileDialogService& dialogs, LogFileCheck logCheck)
        : places_(std::move(places)), lastFolder_(std::move(documents)), clock_(clock),
          messages_(messages), dialogs_(dialogs), logCheck_(std::move(logCheck)) {}

    // データのバックアップ(&A)...: asks where, writes the zip and tells the result. True when
    // a backup was written.
    bool RunBackup(QWidget* over);
    // バックアップから復元(&L)...: asks which zip, checks it, asks for confirmation, keeps the
    // current data as a backup and replaces them. The zip restored from when the data were
    // replaced (then everything the recorder holds in memory from the data files is out of
    // date); empty when they were not.
    QString RunRestore(QWidget* over);

    const BackupPlaces& Places() const { return places_; }

private:
    BackupPlaces places_;
    QString lastFolder_;
    Clock& clock_;
    MessageService& messages_;
    FileDialogService& dialogs_;
    LogFileCheck logCheck_;
};
