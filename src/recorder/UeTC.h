// TfTC: the recorder's main window — its frame (board, side panel, mode panel, day panel,
// status bar), the modes, the employee keys, the start-up and shutdown. The subsystems' own
// commands are hosted here and run in their modules.
#pragma once

#include "timeclock/Board.h"
#include "timeclock/DayRoutine.h"
#include "timeclock/PunchEngine.h"
#include "timeclock/RecorderContext.h"
#include "timeclock/RecorderHost.h"
#include "timeclock/RecorderState.h"

#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <memory>
#include <span>
#include <vector>

class AdminCommands;
class ArchiveCommands;
class BoardGrid;
class CalendarCommands;
class CardCommands;
class HtmlCommands;
class PayrollCommands;
class PrintCommands;
class PunchDialogService;
class QAction;
class QFrame;
class QLabel;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;
class TYMsg;
class TimeChangeNotifier;
class WindowPlacement;

class TfTC : public QMainWindow, public BoardView, public PunchUi, public RecorderHost {
    Q_OBJECT
public:
    explicit TfTC(RecorderContext& context, QWidget* parent = nullptr);
    ~TfTC() override;

    // Start-up. False when the program must end (the reason has been shown).
    bool Start();
    // The sweep of writers' temporaries, kLeftoverSweepDelayMs after a start.
    static constexpr int kLeftoverSweepDelayMs = 2000;

    Mode CurrentMode() const { return state_.mode; }
    QTabWidget* Tabs() const { return tabs_; }
    QLabel* ModeCaption() const { return modeCaption_; }
    QLabel* KeyPicture() const { return keyPicture_; }
    QFrame* ModePanel() const { return modePanel_; }
    QLabel* DayLabel() const { return dayLabel_; }
    QLabel* WeekLabel() const { return weekLabel_; }
    QLabel* StatusPanel(int i) const { return status_[i]; }
    QToolButton* GroupHeader(int i) const { return groupHeaders_[i]; }

    // The subsystems' command modules (made by Start()).
    AdminCommands* Admin() const { return admin_.get(); }
    CardCommands* Cards() const { return cards_.get(); }
    CalendarCommands* Calendar() const { return calendar_.get(); }
    HtmlCommands* Html() const { return html_.get(); }
    ArchiveCommands* Archive() const { return archive_.get(); }
    PrintCommands* Print() const { return print_.get(); }
    PayrollCommands* Payroll() const { return payroll_.get(); }

    // The mode commands.
    void SetMode(Mode m);
    // F5, the menu, or a click on the tab "管理" (fromTab).
    bool EnterAdmin(bool fromTab);
    // A key press on the main window: translation, then undo or punch.
    void HandleKey(int virtualKey, bool shift, bool alt);
    // The day routine now (start-up, midnight, clock set).
    void RunDayRoutine();
    // The midnight timer: turns the day once the date has changed (a timer that fires a
    // little early waits for it).
    void OnMidnight();
    void OnTimeChanged();
    // Turns the day when the date of the clock is later than the day last turned to; the
    // watch on the wall clock runs it every few seconds, so a PC woken from sleep shows today
    // at once. A clock set back only moves the day panel.
    void CheckTheDay();
    void RemoveLeftovers();

    // RecorderHost
    RecorderState& State() override { return state_; }
    RecorderContext& Context() override { return ctx_; }
    QWidget* Window() override { return this; }
    QAction* Action(const QString& name) const override;
    void ShowCommandButton(const QString& command, bool shown) override;
    BoardGrid* Board() const override { return board_; }
    BoardView* View() override { return this; }
    DayRoutineHooks& DayHooks() override { return *dayHooks_; }
    QPoint PointBelowSelectedCell() const override;
    void EnableCommands() override;
    void RefreshDayPanel() override;
    void ShowWorkNote(const QString& text) override;

    // BoardView
    void ShowCounts(const QString& text) override;
    void RepaintBoard() override;
    void RepaintCell(int column, int row) override;
    void CountsUpdated() override;

    // PunchUi
    bool Ask(const PunchMessage& m) override;
    void Tell(const PunchMessage& m) override;
    void OpenCard(int employeeNo) override;
    void PlaySound(bool clockIn) override;
    void ReportSaveError(const QString& error) override;
    void SuppressInputMethod() override;
    void CatchUpDay(const QDateTime& now) override;
    void LogOperation(const QString& text) override;

    PunchEngine& Engine() { return engine_; }
    TYMsg* MessageDialog() const { return tymsg_; }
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

private:
    // A command button shows and enables as its command does, unless an option hides it.
    void SyncCommandButton(const QString& command);
    // The wiring (RecorderWiring.cpp): every command, the menus, the admin tab's groups, and
    // the windows around the main window in their order.
    static std::vector<std::span<const CommandDef>> CommandTables();
    void BuildMenus();
    QWidget* BuildAdminTab();
    void CreateSubWindows();
    void DestroySubWindows();

    // The frame.
    void BuildCommands();
    void ConnectFrameCommands();
    QWidget* BuildEmployeeTab();
    void BuildStatusBar();
    void ReadWindowSettings();
    void WriteWindowSettings();
    void ShowModePanel(Mode m);
    void SetActiveLook(bool active);
    void OnTabChanged(int index);
    void UpdatePasswordCommands();
    void UpdateHelpCaption();
    void UpdateNumLock();
    // The midnight timer and the watch on the wall clock being set, which run the day routine.
    void WatchTheClock();
    // The day routine's hooks of the running recorder (the holidays, the archive, the log).
    void MakeDayHooks();
    void ArmMidnightTimer();
    // What midnight does, at `now`: save-all, today's column flags cleared, the day routine.
    void TurnDay(const QDateTime& now);
    // The panel of date (the clock's), which it then shows.
    void ShowDayPanel(const DayPanel& panel, const QDate& date);
    void ShowHelpForF1();

    RecorderContext& ctx_;
    RecorderState state_;
    DayRoutineHooks defaultHooks_;
    std::unique_ptr<DayRoutineHooks> recorderHooks_;
    DayRoutineHooks* dayHooks_ = &defaultHooks_;

    std::unique_ptr<CardCommands> cards_;
    std::unique_ptr<AdminCommands> admin_;
    std::unique_ptr<CalendarCommands> calendar_;
    std::unique_ptr<HtmlCommands> html_;
    std::unique_ptr<ArchiveCommands> archive_;
    std::unique_ptr<PrintCommands> print_;
    std::unique_ptr<PayrollCommands> payroll_;
    std::vector<CommandModule*> modules_;

    Mode panelMode_ = Mode::ClockIn;
    bool showsActive_ = false;
    bool tabGuard_ = false;
    bool started_ = false;
    QDate panelDate_; // the date the day panel shows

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
    // The admin tab's page, and its groups, hidden until the page is first shown.
    QWidget* adminPage_ = nullptr;
    QWidget* adminGroups_ = nullptr;
    // The command buttons of the mode panel, and which of them an option hides.
    QHash<QString, QPushButton*> commandButtons_;
    QSet<QString> hiddenButtons_;
    WindowPlacement* placement_ = nullptr;
    QTimer* midnightTimer_ = nullptr;
    QTimer* dayCheckTimer_ = nullptr;
    QTimer* numLockTimer_ = nullptr;
    TimeChangeNotifier* timeChange_ = nullptr;
    TYMsg* tymsg_ = nullptr;
    PunchDialogService* punchDialog_ = nullptr;
    PunchEngine engine_;
};
