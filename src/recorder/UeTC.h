// TfTC: the recorder's main window — the board, the mode panel, the commands of both sides,
// and the start-up and shutdown of the recorder.
#pragma once

#include "timeclock/Board.h"
#include "timeclock/DayRoutine.h"
#include "timeclock/PunchEngine.h"
#include "timeclock/RecorderContext.h"
#include "timeclock/RecorderState.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <random>

class BoardGrid;
class QAction;
class QFrame;
class QLabel;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;
class TAboutDlg;
class TPassWordDlg;
class TimeChangeNotifier;

class CorrectionLog;
class Holidays;
class TLogs;
class TextClipboard;
class TfTCR;
class Roster;
class TEntryDlg;
class HolidayHooks;
class PunchDialogService;
class TCalender;
class TYMsg;

class TfTC : public QMainWindow, public BoardView, public PunchUi {
    Q_OBJECT
public:
    explicit TfTC(RecorderContext& context, QWidget* parent = nullptr);
    ~TfTC() override;

    // Start-up. False when the program must end (the reason has been shown).
    bool Start();

    RecorderState& State() { return state_; }
    Mode CurrentMode() const { return state_.mode; }
    QAction* Action(const QString& name) const;
    BoardGrid* Board() const { return board_; }
    QTabWidget* Tabs() const { return tabs_; }
    QLabel* ModeCaption() const { return modeCaption_; }
    QLabel* KeyPicture() const { return keyPicture_; }
    QFrame* ModePanel() const { return modePanel_; }
    QLabel* DayLabel() const { return dayLabel_; }
    QLabel* WeekLabel() const { return weekLabel_; }
    QLabel* StatusPanel(int i) const { return status_[i]; }
    TPassWordDlg* PasswordDialog() const { return passwordDlg_; }
    QToolButton* GroupHeader(int i) const { return groupHeaders_[i]; }
    // How the admin password is asked for; the password dialog unless replaced.
    void SetPasswordPrompt(std::function<bool()> prompt) { passwordPrompt_ = std::move(prompt); }

    // The mode commands.
    void SetMode(Mode m);
    // F5, the menu, or a click on the tab "管理" (fromTab).
    bool EnterAdmin(bool fromTab);
    void EnableCommands();
    // A key press on the main window: translation, then undo or punch.
    void HandleKey(int virtualKey, bool shift, bool alt);
    // The day routine now (start-up, midnight, clock set).
    void RunDayRoutine();
    void OnMidnight();
    void OnTimeChanged();

    // BoardView
    void ShowCounts(const QString& text) override;
    void RepaintBoard() override;
    void RepaintCell(int column, int row) override;

    // PunchUi
    bool Ask(const PunchMessage& m) override;
    void Tell(const PunchMessage& m) override;
    void OpenCard(int employeeNo) override;
    void PlaySound(bool clockIn) override;
    void ReportSaveError(const QString& error) override;
    void SuppressInputMethod() override;

    PunchEngine& Engine() { return engine_; }
    TYMsg* MessageDialog() const { return tymsg_; }
    TCalender* Calender() const { return calender_; }
    Holidays* HolidayData() const { return holidays_.get(); }
    TEntryDlg* EntryDialog() const { return entryDlg_; }
    CorrectionLog* Log() const { return log_.get(); }
    TLogs* LogWindow() const { return logs_.get(); }
    TfTCR* CardWindow() const { return tftcr_; }
    // How the card window is run for the card in the buffer; modal unless replaced.
    void SetCardWindowRunner(std::function<void()> runner) { cardRunner_ = std::move(runner); }
    Roster* RosterLogic() const { return roster_.get(); }
    // The screen point at the bottom-left corner of the selected board cell.
    QPoint PointBelowSelectedCell() const;
    // How the roster dialog is run; the real modal dialog unless replaced.
    void SetEntryRunner(std::function<void(int mode)> runner) { entryRunner_ = std::move(runner); }
    // Where the engine's questions go; the message dialog unless replaced.
    void SetPunchDialog(PunchDialogService* dialog) { punchDialog_ = dialog; }
    // A dropped board cell (administrator's drag).
    void DropCell(int fromColumn, int fromRow, int toColumn, int toRow);
    void DoubleClickCell(int column, int row);

    // Whether the window shows itself as the one that receives the keys.
    bool ShowsActive() const { return showsActive_; }

signals:
    // A punch key for the engine (inquiry opens the card).
    void PunchKeyPressed(int code);
    void UndoRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildCommands();
    void BuildMenus();
    QWidget* BuildEmployeeTab();
    QWidget* BuildAdminTab();
    void BuildStatusBar();
    void ReadWindowSettings();
    void WriteWindowSettings();
    void FitIntoWorkArea();
    void CreateSubWindows();
    void ShowModePanel(Mode m);
    void SetActiveLook(bool active);
    void OnTabChanged(int index);
    void OnSelectionChanged(int column, int row);
    void UpdatePasswordCommands();
    void UpdateHelpCaption();
    void UpdateNumLock();
    void ArmMidnightTimer();
    void ShowDayPanel(const DayPanel& panel);
    void RunRosterCommand(int mode);
    void RunCardWindow();
    void CorrectSelectedCard();
    void ShowHelpForF1();

    RecorderContext& ctx_;
    RecorderState state_;
    DayRoutineHooks defaultHooks_;
    DayRoutineHooks* dayHooks_ = &defaultHooks_;
    std::unique_ptr<Holidays> holidays_;
    std::unique_ptr<HolidayHooks> holidayHooks_;
    TCalender* calender_ = nullptr;
    // Hands the roster's new cards the holiday marks of whatever hooks the day routine has.
    struct MarksForwarder : DayRoutineHooks {
        DayRoutineHooks** target;
        explicit MarksForwarder(DayRoutineHooks** t) : target(t) {}
        void PutCurrentMonthMarks(TTCB& m) override { (*target)->PutCurrentMonthMarks(m); }
        void PutPreviousMonthMarks(TTCB& m) override { (*target)->PutPreviousMonthMarks(m); }
    } marksForwarder_{&dayHooks_};
    std::mt19937 rng_;
    std::unique_ptr<Roster> roster_;
    TEntryDlg* entryDlg_ = nullptr;
    std::unique_ptr<CorrectionLog> log_;
    std::unique_ptr<TLogs> logs_;
    std::unique_ptr<TextClipboard> clipboard_;
    TfTCR* tftcr_ = nullptr;
    std::function<void()> cardRunner_;
    std::function<void(int mode)> entryRunner_;
    Mode panelMode_ = Mode::ClockIn;
    bool showsActive_ = false;
    bool tabGuard_ = false;
    bool started_ = false;
    bool fittedShown_ = false;
    bool logClosed_ = false;

    BoardGrid* board_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QFrame* modePanel_ = nullptr;
    QLabel* modeCaption_ = nullptr;
    QLabel* keyPicture_ = nullptr;
    QFrame* dayPanel_ = nullptr;
    QLabel* dayLabel_ = nullptr;
    QLabel* weekLabel_ = nullptr;
    QLabel* status_[3] = {};
    QToolButton* groupHeaders_[3] = {};
    QWidget* groupBodies_[3] = {};
    QWidget* htmlButton_ = nullptr;
    QTimer* midnightTimer_ = nullptr;
    QTimer* numLockTimer_ = nullptr;
    TimeChangeNotifier* timeChange_ = nullptr;
    TPassWordDlg* passwordDlg_ = nullptr;
    TAboutDlg* aboutDlg_ = nullptr;
    TYMsg* tymsg_ = nullptr;
    PunchDialogService* punchDialog_ = nullptr;
    PunchEngine engine_;
    std::function<bool()> passwordPrompt_;
};
