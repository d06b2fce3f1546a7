// The administrator's commands hosted by the main window: the options, the key list, the
// roster (group names, employees, samples), the board cell settings, the admin password,
// backup and restore of all data, and the about box.
#pragma once

#include "admin/Backup.h"
#include "admin/Options.h"
#include "timeclock/DayRoutine.h"
#include "timeclock/RecorderHost.h"

#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>
#include <random>
#include <span>

class BackupRunner;
class ModuleLoader;
class FontDialogService;
class Holidays;
class Roster;
class TAboutDlg;
class TEntryDlg;
class TPassWordDlg;
class TSettei;
class TShukeiSettei;
class ShukeiSettings;
class TfCell;
class TfKey;

class AdminCommands : public QObject, public CommandModule, private MainWindowOptionsView {
    Q_OBJECT
public:
    static std::span<const CommandDef> Defs();

    explicit AdminCommands(RecorderHost& host);
    ~AdminCommands() override;

    // The dialogs, each at its place in the main window's order; a dialog is made when it is
    // first used (its accessor below). The options come first: the "Set" values and the
    // word lists read, the options shown on the main window and Num Lock switched on when
    // asked; the dialog waits for its command. holidays: the holiday data once the calendar
    // has made them (the holiday mark option puts them into the cards).
    void AddOptionsDialog(std::function<Holidays*()> holidays);
    // Told once, when the options dialog has been made: the HTML output fills its pages.
    void SetOptionsDialogMade(std::function<void(TSettei&)> made) {
        optionsDialogMade_ = std::move(made);
    }
    Options* OptionsLogic() const { return options_.get(); }
    // The settings of the payroll figures (section "Shukei"), read now; the time cards read
    // them by reference, the dialog "集計の設定" changes them.
    void AddShukeiSettings();
    ShukeiSettings* ShukeiLogic() const { return shukei_.get(); }
    // How the dialog "集計の設定" is run; the real modal dialog unless replaced.
    void SetShukeiRunner(std::function<void()> runner) { shukeiRunner_ = std::move(runner); }
    // The key list: made at its first use (or at exit, to keep its place as ever), placed
    // where it stood last time or else beside where the main window stands now.
    void AddKeyList();
    // The roster and its dialog.
    void AddEntryDialog();

    // Hands the word lists of the memo and remarks columns to receive now and whenever the
    // options change them (the card window's drop-downs).
    void HandWordLists(std::function<void(const QStringList&, const QStringList&)> receive);
    // How the options dialog is run; the real modal dialog unless replaced.
    void SetOptionsRunner(std::function<void()> runner) { optionsRunner_ = std::move(runner); }

    // Asks for the admin password when one is set; true when admin mode may be entered.
    bool AskPassword();
    // How the password is asked for; the password dialog unless replaced.
    void SetPasswordPrompt(std::function<bool()> prompt) { passwordPrompt_ = std::move(prompt); }
    // How the roster dialog is run; the real modal dialog unless replaced.
    void SetEntryRunner(std::function<void(int mode)> runner) { entryRunner_ = std::move(runner); }
    // How the cell settings dialog is run (true after OK); the modal dialog unless replaced.
    void SetCellRunner(std::function<bool(TfCell&)> runner) { cellRunner_ = std::move(runner); }

    // The key list (ActKeyList, the options dialog's button), and closing it (the options
    // command, before the options dialog opens).
    void ShowKeyList();
    void CloseKeyList();

    // How a backup's TC300.dat is checked; the time cards hand in their decoder. Without
    // one, the log file of a backup is taken as it is.
    void SetLogFileCheck(LogFileCheck check) { logCheck_ = std::move(check); }
    // What the other modules read anew once the data were restored from a backup (the log,
    // the holidays), told the zip restored from; run after the master file and the cards are
    // read again, before the day routine.
    void SetReloadAfterRestore(std::function<void(const QString& zip)> reload) {
        reloadOthers_ = std::move(reload);
    }
    // The backup and restore commands, from their module at the first call (nullptr, after
    // telling the user, when the module does not load).
    BackupRunner* Backup();
    // After a restore: the master file and every card read again, the board laid out and
    // counted anew, the other modules' data and the word lists read again, the day routine,
    // the commands. zip: the backup restored from.
    void ReloadAfterRestore(const QString& zip);

    void UpdateCommands() override;

    Roster* RosterLogic() const { return roster_.get(); }
    // Each dialog: made at the first call (the key list once added).
    TEntryDlg* EntryDialog();
    TPassWordDlg* PasswordDialog();
    TAboutDlg* AboutDialog();
    TSettei* OptionsDialog();
    TShukeiSettei* ShukeiDialog();
    TfKey* KeyList();
    TfCell* CellDialog();
    const MainWindowOptions& ShownOptions() const { return shownOptions_; }

private:
    void RunRosterCommand(int mode);
    void RunOptions();
    void RunShukeiSettings();
    void RunCellCommand();
    void ApplyMainWindowOptions(const MainWindowOptions& options) override;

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
    // Not the main window's child: a window of its own.
    std::unique_ptr<TfKey> keyList_;
    bool keyListAdded_ = false;
    QPoint keyListBeside_;
    std::unique_ptr<Roster> roster_;
    TEntryDlg* entryDlg_ = nullptr;
    TfCell* cellDlg_ = nullptr;
    TPassWordDlg* passwordDlg_ = nullptr;
    TAboutDlg* aboutDlg_ = nullptr;
    std::unique_ptr<Options> options_;
    TSettei* settei_ = nullptr;
    std::unique_ptr<ShukeiSettings> shukei_;
    TShukeiSettei* shukeiDlg_ = nullptr;
    std::function<void()> shukeiRunner_;
    std::function<void(TSettei&)> optionsDialogMade_;
    MainWindowOptions shownOptions_;
    std::function<bool()> passwordPrompt_;
    std::function<void(int mode)> entryRunner_;
    std::function<void()> optionsRunner_;
    std::unique_ptr<BackupRunner> backup_;
    LogFileCheck logCheck_;
    std::function<void(const QString& zip)> reloadOthers_;
    std::function<bool(TfCell&)> cellRunner_;
};
