// The administrator's commands hosted by the main window: the roster (group names, employees,
// samples), the key list, the board cell settings, the admin password, and the about box; the
// options have their command here too.
#pragma once

#include "timeclock/DayRoutine.h"
#include "timeclock/RecorderHost.h"

#include <QObject>
#include <functional>
#include <memory>
#include <random>
#include <span>

class FontDialogService;
class Roster;
class TAboutDlg;
class TEntryDlg;
class TPassWordDlg;
class TfCell;
class TfKey;

class AdminCommands : public QObject, public CommandModule {
    Q_OBJECT
public:
    static std::span<const CommandDef> Defs();

    // Makes the key list, the roster and its dialog, and the cell settings dialog.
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
    // How the cell settings dialog is run (true after OK); the modal dialog unless replaced.
    void SetCellRunner(std::function<bool(TfCell&)> runner) { cellRunner_ = std::move(runner); }

    // The key list for the options dialog's button (ShowKeyList) and for the options
    // command, which closes it before the options dialog opens (CloseKeyList).
    void ShowKeyList();
    void CloseKeyList();

    void UpdateCommands() override;

    Roster* RosterLogic() const { return roster_.get(); }
    TEntryDlg* EntryDialog() const { return entryDlg_; }
    TPassWordDlg* PasswordDialog() const { return passwordDlg_; }
    TfKey* KeyList() const { return keyList_.get(); }
    TfCell* CellDialog() const { return cellDlg_; }

private:
    void RunRosterCommand(int mode);
    void RunCellCommand();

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
    std::unique_ptr<FontDialogService> platformFonts_;
    // Not the main window's child: a window of its own.
    std::unique_ptr<TfKey> keyList_;
    std::unique_ptr<Roster> roster_;
    TEntryDlg* entryDlg_ = nullptr;
    TfCell* cellDlg_ = nullptr;
    TPassWordDlg* passwordDlg_ = nullptr;
    TAboutDlg* aboutDlg_ = nullptr;
    std::function<bool()> passwordPrompt_;
    std::function<void(int mode)> entryRunner_;
    std::function<bool(TfCell&)> cellRunner_;
};
