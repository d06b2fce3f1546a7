// The administrator's commands hosted by the main window: the options, the roster (group
// names, employees, samples), the admin password, and the about box; the key list and cell
// settings have their commands here too.
#pragma once

#include "admin/Options.h"
#include "timeclock/DayRoutine.h"
#include "timeclock/RecorderHost.h"

#include <QObject>
#include <functional>
#include <memory>
#include <random>
#include <span>

class Holidays;
class Roster;
class TAboutDlg;
class TEntryDlg;
class TPassWordDlg;
class TSettei;

class AdminCommands : public QObject, public CommandModule, private MainWindowOptionsView {
    Q_OBJECT
public:
    static std::span<const CommandDef> Defs();

    explicit AdminCommands(RecorderHost& host);
    ~AdminCommands() override;

    // The dialogs, each at its place in the main window's order. The options dialog comes
    // first: it reads the "Set" values and the word lists, shows the options on the main
    // window and switches Num Lock on when asked. holidays: the holiday data once the
    // calendar has made them (the holiday mark option puts them into the cards).
    void AddOptionsDialog(std::function<Holidays*()> holidays);
    // The roster and its dialog.
    void AddEntryDialog();
    void AddPasswordDialog();
    void AddAboutDialog();

    // Hands the word lists of the memo and remarks columns to receive now and whenever the
    // options change them (the card window's drop-downs).
    void HandWordLists(std::function<void(const QStringList&, const QStringList&)> receive);
    // Told after the options were shown on the main window, at start-up and after every OK:
    // for what other subsystems do with them (the automatic HTML output).
    std::function<void(const MainWindowOptions&)> mainWindowOptionsApplied;
    // How the options dialog is run; the real modal dialog unless replaced.
    void SetOptionsRunner(std::function<void()> runner) { optionsRunner_ = std::move(runner); }

    // Asks for the admin password when one is set; true when admin mode may be entered.
    bool AskPassword();
    // How the password is asked for; the password dialog unless replaced.
    void SetPasswordPrompt(std::function<bool()> prompt) { passwordPrompt_ = std::move(prompt); }
    // How the roster dialog is run; the real modal dialog unless replaced.
    void SetEntryRunner(std::function<void(int mode)> runner) { entryRunner_ = std::move(runner); }

    void UpdateCommands() override;

    Roster* RosterLogic() const { return roster_.get(); }
    TEntryDlg* EntryDialog() const { return entryDlg_; }
    TPassWordDlg* PasswordDialog() const { return passwordDlg_; }
    TSettei* OptionsDialog() const { return settei_; }
    const MainWindowOptions& ShownOptions() const { return shownOptions_; }

private:
    void RunRosterCommand(int mode);
    void RunOptions();
    void ApplyMainWindowOptions(const MainWindowOptions& options) override;
    void FollowHtmlButton();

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
    TSettei* settei_ = nullptr;
    std::unique_ptr<FileDialogService> ownFiles_;
    std::unique_ptr<SoundService> noSound_;
    MainWindowOptions shownOptions_;
    std::function<bool()> passwordPrompt_;
    std::function<void(int mode)> entryRunner_;
    std::function<void()> optionsRunner_;
};
