/*
 * The recorder's main window: the side panel with its employee and admin tabs, the board, the
 * menus and the status bar, plus the start-up and shut-down sequence around them. The constructor
 * builds widgets and one QAction per command-table entry; Start() then restores the window
 * settings, recovers an interrupted restore, loads the installation, picks the mode and makes the
 * sub-windows. Keys are caught by an application-wide event filter, translated, and sent as punch
 * or undo signals to the engine with the clock's current time. state_.mode holds the mode.
 * SetMode, EnterAdmin and OnTabChanged keep the tab, the board and the commands' enabled state in
 * step, and tabGuard_ stops their own tab switches from re-entering OnTabChanged.
 */
#include "recorder/UeTC.h"

#include "admin/AdminCommands.h"
#include "admin/RestoreSwap.h"
#include "archive/ArchiveCommands.h"
#include "calendar/CalendarCommands.h"
#include "cards/CardCommands.h"
#include "cards/CardFiles.h"
#include "cards/CorrectionLog.h"
#include "htmlout/HtmlCommands.h"
#include "payroll/PayrollCommands.h"
#include "print/PrintCommands.h"
#include "recorder/Leftovers.h"
#include "base/Helpers.h"
#include "timeclock/BoardGrid.h"
#include "timeclock/KeyTable.h"
#include "timeclock/Startup.h"
#include "timeclock/UYMSG.h"
#include "ui/KeyMap.h"
#include "ui/WindowPlacement.h"
#include "ui/TimeChangeNotifier.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Settings section for the window's placement, splitter width, collapsed admin groups and status
// bar visibility.
const QString kWnd = u"Wnd"_s;

// An 18 by 18 key cap drawn in code: a light grey rounded square with a white face. The half-pixel
// offsets put the 1-pixel lines on pixel centres, so antialiasing keeps them sharp.
QPixmap KeyCapPixmap() {
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(235, 235, 235));
    p.drawRoundedRect(QRectF(1.5, 1.5, 15, 15), 3, 3);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(4.5, 3.5, 9, 9), 2, 2);
    return pm;
}
} // namespace


// Only widgets and commands are built here; nothing is loaded. Start() must follow. started_ is
// set only at the end of a successful Start, and until then eventFilter passes every key through.
TfTC::TfTC(RecorderContext& context, QWidget* parent)
    : QMainWindow(parent), ctx_(context), state_(context.folders.data),
      engine_(state_, *this, this, context.clock) {
    setObjectName(u"TfTC"_s);
    setWindowTitle(u"ポントレック"_s);
    // No maximise button: the title bar offers only minimise and close.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(200, 200);
    // Input method off from the first moment. SuppressInputMethod repeats this on each activation.
    setAttribute(Qt::WA_InputMethodEnabled, false);

    // Commands come first: ConnectFrameCommands, BuildMenus and both tab builders look actions up
    // by name through Action(), which finds nothing before BuildCommands has run.
    BuildCommands();
    ConnectFrameCommands();
    BuildMenus();

    splitter_ = new QSplitter(Qt::Horizontal, this);
    tabs_ = new QTabWidget(splitter_);
    tabs_->setObjectName(u"PageControl"_s);
    tabs_->addTab(BuildEmployeeTab(), u"出退"_s);
    tabs_->addTab(BuildAdminTab(), u"管理"_s);
    // The same 129 to 245 range that ReadWindowSettings clamps the stored widths to.
    tabs_->setMinimumWidth(129);
    tabs_->setMaximumWidth(245);
    tabs_->setMinimumHeight(220);
    // Neither the tabs nor their bar take keyboard focus, so arrows and Enter reach the board
    // rather than the side panel.
    tabs_->setFocusPolicy(Qt::NoFocus);
    tabs_->tabBar()->setFocusPolicy(Qt::NoFocus);
    connect(tabs_, &QTabWidget::currentChanged, this, &TfTC::OnTabChanged);
    board_ = new BoardGrid(state_, splitter_);
    board_->setMinimumWidth(1);
    // The selection only affects commands in admin mode, so in the other modes the recount of
    // commands is skipped.
    connect(board_, &BoardGrid::SelectionChanged, this, [this] {
        if (state_.mode == Mode::Admin)
            EnableCommands();
    });
    connect(board_, &BoardGrid::CellDropped, this, &TfTC::DropCell);
    connect(board_, &BoardGrid::CellDoubleClicked, this, &TfTC::DoubleClickCell);
    // Both signals are emitted by HandleKey; the undo one also comes from ActDel. The engine gets
    // the time at the moment the signal is handled.
    connect(this, &TfTC::PunchKeyPressed, this,
            [this](int code) { engine_.PunchKey(code, ctx_.clock->Now()); });
    connect(this, &TfTC::UndoRequested, this,
            [this] { engine_.UndoLastPunch(ctx_.clock->Now()); });
    // The shared actions are used, so each entry is enabled exactly as the menus' are. exec blocks
    // until the menu closes, and the menu on the stack is then destroyed.
    connect(board_, &BoardGrid::ContextMenuAt, this, [this](const QPoint& pos) {
        QMenu menu(this);
        for (const char16_t* n : {u"ActGroup", u"ActShain", u"ActDelShain", u"ActSample"})
            menu.addAction(Action(QString::fromUtf16(n)));
        menu.addSeparator();
        menu.addAction(Action(u"ActTeisei"_s));
        menu.addAction(Action(u"ActFileTeisei"_s));
        menu.exec(pos);
    });
    splitter_->addWidget(tabs_);
    splitter_->addWidget(board_);
    // Extra width goes to the board; the side panel keeps its size. No pane can be dragged down to
    // nothing.
    splitter_->setStretchFactor(1, 1);
    splitter_->setChildrenCollapsible(false);
    setCentralWidget(splitter_);
    BuildStatusBar();
    // 375 plus the two bars' own heights, so the area between the bars is 375 high whatever height
    // the platform gives its bars.
    resize(549, 375 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());

    // Application-wide, so key presses reach eventFilter whichever widget has focus. The admin
    // page's Show event also arrives only through this filter, since nothing installs one on that
    // page itself.
    qApp->installEventFilter(this);
    // Num Lock is polled four times a second; UpdateNumLock only touches the panel when its text
    // changes.
    numLockTimer_ = new QTimer(this);
    connect(numLockTimer_, &QTimer::timeout, this, &TfTC::UpdateNumLock);
    numLockTimer_->start(250);
}

TfTC::~TfTC() {
    // The filter goes first, so no event reaches eventFilter while the modules and their windows
    // are torn down.
    qApp->removeEventFilter(this);
    DestroySubWindows();
}

// Looks the command up by object name among the window's children and returns null for an unknown
// name. Most callers dereference the result at once, so each name they pass must be in a command
// table.
QAction* TfTC::Action(const QString& name) const { return findChild<QAction*>(name); }

// hiddenButtons_ hides a button independently of its action: SyncCommandButton shows a button only
// when the action is visible and the command is not in that set.
void TfTC::ShowCommandButton(const QString& command, bool shown) {
    if (shown)
        hiddenButtons_.remove(command);
    else
        hiddenButtons_.insert(command);
    SyncCommandButton(command);
}

// Returns without effect for commands that have no button. Only the six made in BuildEmployeeTab
// are in commandButtons_.
void TfTC::SyncCommandButton(const QString& command) {
    QPushButton* b = commandButtons_.value(command);
    const QAction* a = Action(command);
    if (!b || !a)
        return;
    b->setEnabled(a->isEnabled());
    b->setVisible(a->isVisible() && !hiddenButtons_.contains(command));
}

// Each definition becomes an action owned by the window and added to it, which lets its
// WindowShortcut work anywhere in the window. With an empty hint the tooltip is the caption
// without its ampersand: "終了(&X)" gives "終了(X)".
void TfTC::BuildCommands() {
    for (std::span<const CommandDef> table : CommandTables()) {
        for (const CommandDef& d : table) {
            auto* a = new QAction(QString::fromUtf16(d.caption), this);
            a->setObjectName(QString::fromUtf16(d.name));
            a->setShortcut(d.shortcut);
            a->setShortcutContext(Qt::WindowShortcut);
            const QString hint = QString::fromUtf16(d.hint);
            a->setToolTip(hint.isEmpty() ? a->text().remove(u'&') : hint);
            // Hints are balloons only: a status tip would hide the status bar's panels.
            a->setProperty("helpContext", d.help);
            a->setProperty("commandClass", int(d.cls));
            // Connected before the command's own handler: whatever a command does with dates
            // (cards, exports, the page) it does on today's date.
            connect(a, &QAction::triggered, this, &TfTC::CheckTheDay);
            addAction(a);
        }
    }
    // Checked to match the status bar shown by default; ReadWindowSettings then applies the stored
    // choice.
    Action(u"ActStsBarV"_s)->setCheckable(true);
    Action(u"ActStsBarV"_s)->setChecked(true);
    Action(u"ActHTMLsave"_s)->setVisible(false); // until the HTML output option is on
}

void TfTC::ConnectFrameCommands() {
    connect(Action(u"ActDe"_s), &QAction::triggered, this, [this] { SetMode(Mode::ClockIn); });
    connect(Action(u"ActTai"_s), &QAction::triggered, this, [this] { SetMode(Mode::ClockOut); });
    connect(Action(u"ActShokai"_s), &QAction::triggered, this,
            [this] { SetMode(Mode::Inquiry); });
    connect(Action(u"ActDel"_s), &QAction::triggered, this, &TfTC::UndoRequested);
    // Both entries go through EnterAdmin, where admin_->AskPassword decides whether to proceed.
    // With fromTab false the board's selection and scroll bars stay as they are.
    connect(Action(u"ActToKanri"_s), &QAction::triggered, this, [this] { EnterAdmin(false); });
    connect(Action(u"ActToKanriPW"_s), &QAction::triggered, this, [this] { EnterAdmin(false); });
    // Closing goes through closeEvent, which finishes the log and writes the window settings.
    connect(Action(u"ActClose"_s), &QAction::triggered, this, &QWidget::close);
    connect(Action(u"ActHelp"_s), &QAction::triggered, this, &TfTC::ShowHelpForF1);
    connect(Action(u"ActStsBarV"_s), &QAction::toggled, this,
            [this](bool on) { statusBar()->setVisible(on); });
}

QWidget* TfTC::BuildEmployeeTab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);

    modePanel_ = new QFrame(page);
    modePanel_->setObjectName(u"ModePanel"_s);
    modePanel_->setFrameShape(QFrame::Panel);
    modePanel_->setFrameShadow(QFrame::Sunken);
    modePanel_->setAutoFillBackground(true);
    modePanel_->setToolTip(u"割当てキーを押したときの処理"_s);
    modePanel_->setFixedHeight(44);
    keyPicture_ = new QLabel(modePanel_);
    keyPicture_->setPixmap(KeyCapPixmap());
    modeCaption_ = new QLabel(modePanel_);
    modeCaption_->setObjectName(u"ModeCaption"_s);
    QFont f = modeCaption_->font();
    f.setPixelSize(20);
    f.setBold(true);
    modeCaption_->setFont(f);
    auto* mh = new QHBoxLayout(modePanel_);
    mh->setContentsMargins(4, 2, 4, 2);
    mh->addWidget(keyPicture_);
    mh->addWidget(modeCaption_, 1);
    v->addWidget(modePanel_);

    // Each button triggers its action and follows it: the action's changed signal resyncs the
    // button's enabled and visible state. The entry in commandButtons_ lets ShowCommandButton
    // reach the button later.
    auto button = [&](const QString& caption, const QString& action, const QString& hint) {
        QAction* a = Action(action);
        auto* b = new QPushButton(caption, page);
        b->setObjectName(u"Btn"_s + action);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(hint.isEmpty() ? a->toolTip() : hint);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::changed, b, [this, action] { SyncCommandButton(action); });
        commandButtons_.insert(action, b);
        SyncCommandButton(action);
        v->addWidget(b);
        return b;
    };
    button(u"出 勤 (F２)"_s, u"ActDe"_s, QString());
    button(u"退 勤 (F３)"_s, u"ActTai"_s, QString());
    button(u"照 会 (F４)"_s, u"ActShokai"_s, QString());
    button(u"取　消  (Del)"_s, u"ActDel"_s, u"出退勤の誤入力、直ぐなら取消し"_s);
    button(u"終　了   (F９)"_s, u"ActClose"_s, u"ポントレックの終了"_s);
    // Entered before the button is made, so its first sync already hides it. It stays hidden even
    // when the action turns visible, until ShowCommandButton is called with shown true.
    hiddenButtons_.insert(u"ActHTMLsave"_s); // until the HTML options say otherwise
    button(u"HTML（F6）"_s, u"ActHTMLsave"_s, QString());
    v->addStretch(1);

    dayPanel_ = new QFrame(page);
    dayPanel_->setObjectName(u"DayPanel"_s);
    dayPanel_->setToolTip(u"クリックすると月のカレンダー"_s);
    dayPanel_->setCursor(Qt::PointingHandCursor);
    // A click on the date opens the calendar: eventFilter triggers ActCalender on the mouse
    // release.
    dayPanel_->installEventFilter(this);
    dayLabel_ = new QLabel(dayPanel_);
    weekLabel_ = new QLabel(dayPanel_);
    QFont df = dayLabel_->font();
    df.setPixelSize(28);
    df.setBold(true);
    dayLabel_->setFont(df);
    QFont wf = weekLabel_->font();
    wf.setPixelSize(18);
    weekLabel_->setFont(wf);
    auto* dh = new QHBoxLayout(dayPanel_);
    dh->addStretch(1);
    dh->addWidget(dayLabel_);
    dh->addWidget(weekLabel_);
    dh->addStretch(1);
    v->addWidget(dayPanel_);
    return page;
}

// Three panels: the counts (ShowCounts), a second text panel, and the Num Lock note, which takes
// whatever width is left.
void TfTC::BuildStatusBar() {
    QStatusBar* sb = statusBar();
    sb->setToolTip(u"出退の数、HTML更新時間、Num Lock オンの表示"_s);
    sb->setSizeGripEnabled(false);
    const int widths[] = {150, 190, 50};
    for (int i = 0; i < 3; ++i) {
        status_[i] = new QLabel;
        status_[i]->setObjectName(u"StatusPanel%1"_s.arg(i + 1));
        status_[i]->setFrameShape(QFrame::Panel);
        status_[i]->setFrameShadow(QFrame::Sunken);
        // The two text panels keep their sizes, so a new count or output time (at every
        // punch) never lays the bar out anew: a widget of fixed size asks for no layout.
        if (i < 2)
            status_[i]->setFixedSize(widths[i], status_[i]->sizeHint().height());
        else
            status_[i]->setMinimumWidth(widths[i]);
        sb->addWidget(status_[i], i == 2 ? 1 : 0);
    }
}

// Stored widths are clamped to 129..245. A stored fTCSG of 300 becomes 245, and the board gets the
// rest of the width, at least 1. With nothing stored, both widths are 161 and only the second
// admin group starts collapsed.
void TfTC::ReadWindowSettings() {
    SettingsStore& s = *ctx_.settings;
    placement_ = new WindowPlacement(*this, s, {kWnd, u"fTCL"_s, u"fTCT"_s, u"fTCW"_s, u"fTCH"_s});
    placement_->Restore(QPoint(20, 20), size()); // never below the minimum size of 200 x 200
    const int pc = std::clamp(s.ReadInt(kWnd, u"fTCPC"_s, 161), 129, 245);
    const int sg = std::clamp(s.ReadInt(kWnd, u"fTCSG"_s, pc), 129, 245);
    splitter_->setSizes({sg, std::max(1, width() - sg)});
    const bool collapsed[] = {s.ReadBool(kWnd, u"fTCP1"_s, false),
                              s.ReadBool(kWnd, u"fTCP2"_s, true),
                              s.ReadBool(kWnd, u"fTCP3"_s, false)};
    // setChecked only emits toggled when the state changes, and that toggle is what hides or shows
    // the group's body and turns its arrow.
    for (int i = 0; i < 3; ++i)
        groupHeaders_[i]->setChecked(!collapsed[i]);
    const bool bar = s.ReadBool(kWnd, u"fTCSB"_s, true);
    Action(u"ActStsBarV"_s)->setChecked(bar);
    statusBar()->setVisible(bar);
    placement_->Fit();
}

// Mirrors ReadWindowSettings: the group flags are stored as collapsed, the inverse of checked. The
// splitter falls back to 161 if it reports no sizes. Sync flushes the store at once.
void TfTC::WriteWindowSettings() {
    SettingsStore& s = *ctx_.settings;
    placement_->Save();
    s.SetValue(kWnd, u"fTCSG"_s, splitter_->sizes().value(0, 161));
    s.SetValue(kWnd, u"fTCPC"_s, tabs_->width());
    for (int i = 0; i < 3; ++i)
        s.SetValue(kWnd, u"fTCP%1"_s.arg(i + 1), !groupHeaders_[i]->isChecked());
    s.SetValue(kWnd, u"fTCSB"_s, Action(u"ActStsBarV"_s)->isChecked());
    s.Sync();
}

// Returns false when the data cannot be used. The recovery and load failures each show their
// message before returning.
bool TfTC::Start() {
    ReadWindowSettings();
    // A restore cut short (a kill, a power cut) is finished or taken back before anything
    // reads the data, so that the data and the share folder are both old or both new.
    const RecoveryResult recovered = RecoverRestore(ctx_.folders.data, ctx_.folders.share);
    if (recovered.kind == RecoveryResult::Failed) {
        ctx_.messages->Show(RecoveryFailedMessage(recovered), MsgKind::Error, MsgOk, 0, this);
        return false;
    }
    // One instant serves the load, the start mode and the calendar date, so all three agree even
    // when start-up crosses midnight.
    const QDateTime now = ctx_.clock->Now();
    const StartupResult r = LoadInstallation(state_, now);
    switch (r.status) {
    case StartupStatus::NoMasterFile:
        ctx_.messages->Show(r.error, MsgKind::Information, MsgOk | MsgHelp, 380, this);
        return false;
    case StartupStatus::MasterUnreadable:
    case StartupStatus::FolderFailed:
        ctx_.messages->Show(r.error, MsgKind::Error, MsgOk, 0, this);
        return false;
    case StartupStatus::Loaded:
    case StartupStatus::FirstStart:
        break;
    }
    QDir::setCurrent(ctx_.folders.data);
    board_->ApplyGeometry();
    state_.undo = UndoTarget{};
    state_.mode = Mode::Admin;
    RecountBoard(state_, this);
    // StartMode chooses the first mode from the current hour. SetMode also shows the panel and
    // sets the commands.
    SetMode(StartMode(now.time().hour()));
    UpdateHelpCaption();
    SuppressInputMethod();
    // Today's date is noted before the log starts: it marks today's pending requests.
    SetCalendarValues(state_, now.date());
    // The sub-windows need the loaded state and today's calendar values. The log entries below
    // wait for it, because cards_ is made inside it.
    CreateSubWindows();
    if (const QString entry = RecoveryLogText(recovered); !entry.isEmpty())
        cards_->Log()->AddOperationEntry(entry);
    if (!r.note.isEmpty())
        cards_->Log()->AddOperationEntry(r.note);
    // After a finished month shift the log is cut back to what begins at the previous period's
    // first day.
    if (r.shiftFinished)
        cards_->Log()->PruneLog(state_.calendar.prevFirstDay);
    // Runs after CreateSubWindows has filled modules_, so each module sets its own commands too.
    EnableCommands();
    started_ = true;
    // The temporaries of writers killed before their rename are swept up once the window is
    // up and the program idle: nothing on screen needs them gone, and their names are never
    // those of the files read above.
    QTimer::singleShot(kLeftoverSweepDelayMs, this, &TfTC::RemoveLeftovers);
    return true;
}

// Relies on html_ and cards_, which CreateSubWindows made. The lists of removed names are not
// used.
void TfTC::RemoveLeftovers() {
    RemoveDataLeftovers(ctx_.folders);
    RemoveOutputLeftovers(html_->Output().Settings().outputPath, cards_->Files()->SaveAllFolder());
}

// panelMode_ remembers the last non-admin mode shown; leaving the admin tab returns to it. Clock
// in is green with white text, clock out is white with black text, and any other mode uses the
// button colour.
void TfTC::ShowModePanel(Mode m) {
    panelMode_ = m;
    QPalette pal = modePanel_->palette();
    QPalette cap = modeCaption_->palette();
    switch (m) {
    case Mode::ClockIn:
        modeCaption_->setText(u" 出　勤"_s);
        pal.setColor(QPalette::Window, QColor(0, 128, 0));
        cap.setColor(QPalette::WindowText, Qt::white);
        break;
    case Mode::ClockOut:
        modeCaption_->setText(u" 退　勤"_s);
        pal.setColor(QPalette::Window, Qt::white);
        cap.setColor(QPalette::WindowText, Qt::black);
        break;
    default:
        modeCaption_->setText(u" 照　会"_s);
        pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
        cap.setColor(QPalette::WindowText, Qt::black);
        break;
    }
    modePanel_->setPalette(pal);
    modeCaption_->setPalette(cap);
}

// Any call leaves admin mode. If the admin tab is showing, it is switched back under tabGuard_, so
// OnTabChanged does not act on that change.
void TfTC::SetMode(Mode m) {
    state_.mode = m;
    ShowModePanel(m);
    // An inquiry drops the pending undo, so Del afterwards cannot take back an earlier punch.
    if (m == Mode::Inquiry)
        state_.undo = UndoTarget{};
    if (tabs_->currentIndex() != 0) {
        tabGuard_ = true;
        tabs_->setCurrentIndex(0);
        tabGuard_ = false;
        board_->Select(0, 0);
    }
    board_->SetAdminMode(false);
    board_->SetScrollBars(false);
    RepaintBoard();
    EnableCommands();
}

// True when already in admin mode. False before CreateSubWindows has made admin_, or when the
// password is refused; in either case nothing changes.
bool TfTC::EnterAdmin(bool fromTab) {
    if (state_.mode == Mode::Admin)
        return true;
    if (!admin_ || !admin_->AskPassword())
        return false;
    state_.mode = Mode::Admin;
    if (tabs_->currentIndex() != 1) {
        tabGuard_ = true;
        tabs_->setCurrentIndex(1);
        tabGuard_ = false;
    }
    // Only the tab brings the selection home and the scroll bars: F5 and the menu leave
    // them as they are.
    if (fromTab) {
        board_->Select(0, 0);
        board_->SetScrollBars(true);
    }
    board_->SetAdminMode(true);
    RepaintBoard();
    EnableCommands();
    // Entering admin mode drops the pending undo, as an inquiry does.
    state_.undo = UndoTarget{};
    return true;
}

// Reached only by a user's click, since the code's own switches set tabGuard_. A refused switch to
// the admin tab puts the employee tab back without changing the mode. The employee tab restores
// the mode last shown on the panel.
void TfTC::OnTabChanged(int index) {
    if (tabGuard_)
        return;
    if (index == 1) {
        if (!EnterAdmin(true)) {
            tabGuard_ = true;
            tabs_->setCurrentIndex(0);
            tabGuard_ = false;
            return;
        }
        board_->Select(0, 0);
    } else {
        state_.mode = panelMode_;
        board_->SetAdminMode(false);
        board_->SetScrollBars(false);
        board_->Select(0, 0);
    }
    RepaintBoard();
    EnableCommands();
}

// Commands of class Always are left untouched. After the frame's classes and the admin entries,
// each module adjusts its own commands.
void TfTC::EnableCommands() {
    const bool admin = state_.mode == Mode::Admin;
    for (QAction* a : actions()) {
        const auto cls = CmdClass(a->property("commandClass").toInt());
        if (cls == CmdClass::NormalOnly)
            a->setEnabled(!admin);
        else if (cls == CmdClass::AdminOnly)
            a->setEnabled(admin);
    }
    UpdatePasswordCommands();
    for (CommandModule* m : modules_)
        m->UpdateCommands();
}

// With an empty password the plain entry shows and carries F5. Once a password is set, the entry
// that asks for it takes both.
void TfTC::UpdatePasswordCommands() {
    const bool hasPassword = !state_.master.password.isEmpty();
    QAction* plain = Action(u"ActToKanri"_s);
    QAction* withPw = Action(u"ActToKanriPW"_s);
    plain->setVisible(!hasPassword);
    withPw->setVisible(hasPassword);
    // Only the visible one carries F5, so the key never meets two commands.
    plain->setShortcut(hasPassword ? QKeySequence() : QKeySequence(Qt::Key_F5));
    withPw->setShortcut(hasPassword ? QKeySequence(Qt::Key_F5) : QKeySequence());
}

void TfTC::UpdateHelpCaption() {
    Action(u"ActHelp"_s)->setText(state_.master.employeeManualOnF1 ? u"社員向けマニアル(&H)"_s
                                                                   : u"ヘルプを表示(&H)"_s);
}

// Help topic 90 when the master file chooses the employees' manual for F1, otherwise topic 0.
void TfTC::ShowHelpForF1() {
    if (ctx_.help)
        ctx_.help->ShowHelp(state_.master.employeeManualOnF1 ? 90 : 0);
}

void TfTC::UpdateNumLock() {
    const bool on = ctx_.keyboard && ctx_.keyboard->NumLockOn();
    const QString text = on ? u"Num Lock オン"_s : QString();
    if (status_[2]->text() != text)
        status_[2]->setText(text);
}

void TfTC::SuppressInputMethod() {
    // Employee keys must arrive as plain keys, never through an input method.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    if (QWidget* f = QApplication::focusWidget(); f && f->window() == this)
        f->setAttribute(Qt::WA_InputMethodEnabled, false);
}

// While the window is inactive, the caption turns italic and the key picture disappears.
void TfTC::SetActiveLook(bool active) {
    showsActive_ = active;
    QFont f = modeCaption_->font();
    f.setBold(true);
    f.setItalic(!active);
    modeCaption_->setFont(f);
    keyPicture_->setVisible(active);
}

void TfTC::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        SetActiveLook(isActiveWindow());
        if (isActiveWindow())
            SuppressInputMethod();
    }
    QMainWindow::changeEvent(event);
}

void TfTC::ShowCounts(const QString& text) { status_[0]->setText(text); }

void TfTC::ShowWorkNote(const QString& text) {
    // Over the panels while it lasts; they come back as they are now when it ends.
    if (text.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(text);
}

void TfTC::RepaintBoard() { board_->viewport()->update(); }

void TfTC::RepaintCell(int column, int row) {
    board_->viewport()->update(board_->CellRect(column, row));
}

// TranslateKey applies the master file's numeric keypad and shift-key choices; keys that translate
// to neither undo nor punch are dropped.
void TfTC::HandleKey(int virtualKey, bool shift, bool alt) {
    const TranslatedKey k = TranslateKey(virtualKey, shift, alt, state_.master.numPadKeys,
                                         state_.master.shiftKeys);
    if (k.action == KeyAction::Undo)
        emit UndoRequested();
    else if (k.action == KeyAction::Punch)
        emit PunchKeyPressed(k.code);
}

// Handled in order: the admin page's first show, a click on the date panel, and then key presses.
bool TfTC::eventFilter(QObject* watched, QEvent* event) {
    if (watched == adminPage_ && event->type() == QEvent::Show && adminGroups_->isHidden()) {
        // Laid out at once, before the page is drawn or anyone reads its buttons.
        adminGroups_->show();
        // False lets the Show event go on once the groups are laid out.
        adminPage_->layout()->activate();
        return false;
    }
    if (watched == dayPanel_ && event->type() == QEvent::MouseButtonRelease) {
        Action(u"ActCalender"_s)->trigger();
        return true;
    }
    // Before Start has finished, every key goes on untouched.
    if (event->type() != QEvent::KeyPress || !started_)
        return false;
    // The window sees every key before its controls; only keys of this window, and none
    // while a menu or a dialog has them.
    auto* w = qobject_cast<QWidget*>(watched);
    // Keys aimed at other windows, or arriving while a popup or modal dialog is open, are left to
    // them.
    if (!w || w->window() != this || QApplication::activePopupWidget() ||
        QApplication::activeModalWidget())
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    const bool keypad = ke->modifiers() & Qt::KeypadModifier;
    // The virtual key comes from the native scan code and the Qt key, together with the keypad
    // flag.
    const int vk = VirtualKeyOf(ke->nativeScanCode(), ke->key(), keypad);
    const TranslatedKey k = TranslateKey(vk, ke->modifiers() & Qt::ShiftModifier,
                                         ke->modifiers() & Qt::AltModifier,
                                         state_.master.numPadKeys, state_.master.shiftKeys);
    if (k.action == KeyAction::None)
        return false; // arrows, Enter and the like go on to the board
    // Repeats are swallowed, so holding a key down punches once.
    if (ke->isAutoRepeat())
        return true;
    HandleKey(vk, ke->modifiers() & Qt::ShiftModifier, ke->modifiers() & Qt::AltModifier);
    return true;
}

// A failed final save is reported, but the window still closes.
void TfTC::closeEvent(QCloseEvent* event) {
    // Every change of a card or the master file was saved when it was made; the log gets
    // its last entry, and the windows' own settings remain.
    if (cards_) {
        if (const SaveResult r = cards_->Finish(); !r)
            ReportSaveError(r.error);
    }
    WriteWindowSettings();
    event->accept();
}

// With no dialog yet, Ask answers false and Tell does nothing.
bool TfTC::Ask(const PunchMessage& m) { return punchDialog_ && punchDialog_->Ask(m); }

void TfTC::Tell(const PunchMessage& m) {
    if (punchDialog_)
        punchDialog_->Tell(m);
}

// The number is not used; the card is already loaded in the buffer.
void TfTC::OpenCard(int) {
    // Inquiry: the engine has put the employee's card in the buffer.
    if (cards_)
        cards_->RunCardWindow();
}

// Silent when no options exist yet, when no sound path is set, or when no sound service is
// present.
void TfTC::PlaySound(bool clockIn) {
    const Options* options = admin_ ? admin_->OptionsLogic() : nullptr;
    const QString wav = options ? options->PunchSound(clockIn) : QString();
    if (ctx_.sound && !wav.isEmpty())
        ctx_.sound->Play(wav);
}

void TfTC::ReportSaveError(const QString& error) {
    ctx_.messages->Show(error, MsgKind::Error, MsgOk, 0, this);
}

// An error is reported whether or not the move happened. The selection follows the cell only when
// it moved and its source row was above 0.
void TfTC::DropCell(int fromColumn, int fromRow, int toColumn, int toRow) {
    QString error;
    const bool moved =
        DropBoardCell(state_, {fromColumn, fromRow}, {toColumn, toRow}, this, &error);
    if (!error.isEmpty())
        ReportSaveError(error);
    if (moved && fromRow > 0)
        board_->Select(toColumn, toRow);
    RepaintBoard();
}

// Acts only outside admin mode, with the option on, and on the cell already selected, so the first
// click selects and the second punches. Numbers up to 100 and cards that fail to load are skipped.
// The punch then goes through the same engine call as a key.
void TfTC::DoubleClickCell(int column, int row) {
    if (state_.mode == Mode::Admin || !state_.master.doubleClickInput)
        return;
    if (column != board_->SelectedColumn() || row != board_->SelectedRow())
        return;
    const int n = state_.cellEmployee[column][row];
    if (n <= 100 || !state_.card.Ensure(n))
        return;
    engine_.PunchKey(state_.card.Header().keyCode, ctx_.clock->Now());
}

// If the selection lies beyond the visible columns or rows, the point is the board's left edge one
// cell height down. Otherwise it is one pixel below the cell's bottom-left corner. The result is
// in global coordinates.
QPoint TfTC::PointBelowSelectedCell() const {
    const int c = board_->SelectedColumn(), r = board_->SelectedRow();
    QPoint local;
    if (c > board_->VisibleColumns() || r > board_->VisibleRows())
        local = QPoint(0, state_.master.cellHeight);
    else
        local = board_->CellRect(c, r).bottomLeft() + QPoint(0, 1);
    return board_->viewport()->mapToGlobal(local);
}
