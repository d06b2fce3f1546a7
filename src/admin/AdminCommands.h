// The administrator's commands hosted by the main window: the roster (group names, employees,
// samples), the admin password, backup and restore of all data, and the about box; the key
// list, cell settings and options have their commands here too.
#pragma once

#include "admin/Backup.h"
#include "timeclock/DayRoutine.h"
#include "timeclock/RecorderHost.h"

#include <QObject>
#include <functional>
#include <memory>
#include <random>
#include <span>

class BackupCommands;
class FileDialogService;
class Roster;
class TAboutDlg;
class TEntryDlg;
class TPassWordDlg;

class AdminCommands : public QObject, public CommandModule {
    Q_OBJECT
public:
    static std::span<const CommandDef> Defs();

    // Makes the roster and its dialog.
    explicit AdminCommands(RecorderHost& host);
    ~AdminCommands() override;

    // The password dialog and the about box, each at its place in the main window's order.
    void AddPasswordDialog();
    void AddAboutDialog();

    // Asks for the admin password when one is set; true when admin mode may be entered.
    bool AskPassword();
    // How the password is asked for; the password dialog unless replaced.
    void SetPasswordPrompt(std::function<bool()> prompt) { passwordPrompt_ = std::move(prompt); }
    // How the roster dialog is run; the real modal dialog unless replaced.
    void SetEntryRunner(std::function<void(int mode)> runner) { entryRunner_ = std::move(runner); }

    // How a backup's TC300.dat is checked; the time cards hand in their decoder. Without
    // one, the log file of a backup is taken as it is.
    void SetLogFileCheck(LogFileCheck check) { logCheck_ = std::move(check); }
    // What the other modules read anew once the data were restored from a backup (the log,
    // the holidays); run after the master file and the cards are read again, before the day
    // routine.
    void SetReloadAfterRestore(std::function<void()> reload) { reloadOthers_ = std::move(reload); }
    BackupCommands* Backup() const { return backup_.get(); }
    // After a restore: the master file and every card read again, the board laid out and
    // counted anew, the other modules' data read again, the day routine, the commands.
    void ReloadAfterRestore();

    void UpdateCommands() override;

    Roster* RosterLogic() const { return roster_.get(); }
    TEntryDlg* EntryDialog() const { return entryDlg_; }
    TPassWordDlg* PasswordDialog() const { return passwordDlg_; }

private:
    void RunRosterCommand(int mode);

    // Hands a new card the holiday marks of whatever hooks the day routine has by then.
    struct MarksForwarder : DayRoutineHooks {
        RecorderHost& host;
        explicit MarksForwarder(RecorderHost& h) : host(h) {}
        void PutCurrentMonthMarks(TTCB& m) override { host.DayHooks().PutCurrentMonthMarks(m); }
        void PutPreviousMonthMarks(TTCB& m) override { host.DayHooks().PutPreviousMonthMarks(m); }
    };

    RecorderHost& host_;
    MarksForwarder marks_;
    std::mt19937 rng_;
    std::unique_ptr<Roster> roster_;
    TEntryDlg* entryDlg_ = nullptr;
    TPassWordDlg* passwordDlg_ = nullptr;
    TAboutDlg* aboutDlg_ = nullptr;
    std::function<bool()> passwordPrompt_;
    std::function<void(int mode)> entryRunner_;
    std::unique_ptr<FileDialogService> ownFileDialogs_; // when the context has none
    std::unique_ptr<BackupCommands> backup_;
    LogFileCheck logCheck_;
    std::function<void()> reloadOthers_;
};
