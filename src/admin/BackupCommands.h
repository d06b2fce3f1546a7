// The two commands of the settings menu on the administrator's side that back up all data to
// one zip file and restore them from one: the file dialogs, the question and the notices
// around the rules of Backup.h.
#pragma once

#include "admin/Backup.h"
#include "base/Clock.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"

#include <QString>
#include <functional>

class BackupWork;
class QProgressDialog;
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

    // Told, on the window's thread, of each long work as it starts, with its dialog (for
    // tests: to hold the work at a step, press 中止, punch meanwhile).
    using WorkWatch = std::function<void(QProgressDialog& dialog, BackupWork& work)>;
    void SetWorkWatch(WorkWatch watch) { watch_ = std::move(watch); }
    // Told true when a restore starts to write (after its question) and false when it has
    // ended, however it ended: meanwhile the data folder may be replaced at any moment.
    void SetReplacingWatch(std::function<void(bool replacing)> watch) {
        replacing_ = std::move(watch);
    }
    // Whether a backup or a restore is running: neither starts again meanwhile.
    bool Busy() const { return busy_; }

private:
    // Runs work on a thread of its own behind a progress dialog that is not modal (the board
    // goes on taking keys), and returns when it has ended. giveBackKeys: the window over
    // which it runs is made the active one again at the end.
    void RunWithProgress(QWidget* over, bool giveBackKeys, const QString& title,
                         const std::function<void(const WorkProgress&)>& work);

    // True, with a box that says so, when a backup or a restore is running already (the
    // progress dialog leaves the menus at hand).
    bool RefuseWhileBusy(QWidget* over);

    BackupPlaces places_;
    WorkWatch watch_;
    std::function<void(bool)> replacing_;
    bool busy_ = false;
    QString lastFolder_;
    Clock& clock_;
    MessageService& messages_;
    FileDialogService& dialogs_;
    LogFileCheck logCheck_;
};
