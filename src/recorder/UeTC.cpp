#include "recorder/UeTC.h"

#include "admin/UAboutDlg.h"
#include "admin/Roster.h"
#include "admin/UEntryDlg.h"
#include "admin/UPassWord.h"
#include "calendar/HolidayHooks.h"
#include "calendar/Holidays.h"
#include "calendar/UCalender.h"
#include "cards/CorrectionLog.h"
#include "cards/QtTextClipboard.h"
#include "cards/ULogs.h"
#include "cards/UfTCR.h"
#include "base/FileIO.h"
#include "timeclock/BoardGrid.h"
#include "base/Helpers.h"
#include "timeclock/KeyTable.h"
#include "timeclock/Startup.h"
#include "timeclock/UYMSG.h"
#include "ui/KeyMap.h"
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
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
enum class CmdClass { Always, NormalOnly, AdminOnly };

struct CommandDef {
    const char16_t* name;
    const char16_t* caption;
    QKeySequence shortcut;
    CmdClass cls;
    int help;
    const char16_t* hint;
};

const QString kWnd = u"Wnd"_s;

// A menu entry or button standing for a command is enabled and shown as the command is.
template <typename Follower> void FollowCommand(Follower* follower, QAction* command) {
    auto sync = [follower, command] {
        follower->setEnabled(command->isEnabled());
        follower->setVisible(command->isVisible());
    };
    QObject::connect(command, &QAction::changed, follower, sync);
    sync();
}

// The day routine's hooks of the running recorder: the holidays, and the log for pruning
// and for what automatic work could not do.
class RecorderDayHooks : public HolidayHooks {
public:
    RecorderDayHooks(Holidays& holidays, CorrectionLog* log) : HolidayHooks(holidays), log_(log) {}
    void PruneLog(const QDate& keepFrom) override {
        if (log_)
            log_->PruneLog(keepFrom);
    }
    void ReportError(const QString& text) override {
        if (log_)
            log_->AddOperationEntry(text);
    }

private:
    CorrectionLog* log_;
};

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

TfTC::TfTC(RecorderContext& context, QWidget* parent)
    : QMainWindow(parent), ctx_(context), state_(context.folders.data),
      engine_(state_, *this, this) {
    setObjectName(u"TfTC"_s);
    setWindowTitle(u"ポントレック"_s);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(200, 200);
    setAttribute(Qt::WA_InputMethodEnabled, false);

    BuildCommands();
    BuildMenus();

    splitter_ = new QSplitter(Qt::Horizontal);
    tabs_ = new QTabWidget;
    tabs_->setObjectName(u"PageControl"_s);
    tabs_->addTab(BuildEmployeeTab(), u"出退"_s);
    tabs_->addTab(BuildAdminTab(), u"管理"_s);
    tabs_->setMinimumWidth(129);
    tabs_->setMaximumWidth(245);
    tabs_->setMinimumHeight(220);
    tabs_->setFocusPolicy(Qt::NoFocus);
    tabs_->tabBar()->setFocusPolicy(Qt::NoFocus);
    connect(tabs_, &QTabWidget::currentChanged, this, &TfTC::OnTabChanged);
    board_ = new BoardGrid(state_);
    board_->setMinimumWidth(1);
    connect(board_, &BoardGrid::SelectionChanged, this, &TfTC::OnSelectionChanged);
    connect(board_, &BoardGrid::CellDropped, this, &TfTC::DropCell);
    connect(board_, &BoardGrid::CellDoubleClicked, this, &TfTC::DoubleClickCell);
    connect(this, &TfTC::PunchKeyPressed, this,
            [this](int code) { engine_.PunchKey(code, ctx_.clock->Now()); });
    connect(this, &TfTC::UndoRequested, this,
            [this] { engine_.UndoLastPunch(ctx_.clock->Now()); });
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
    splitter_->setStretchFactor(1, 1);
    splitter_->setChildrenCollapsible(false);
    setCentralWidget(splitter_);
    BuildStatusBar();
    resize(549, 375 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());

    qApp->installEventFilter(this);
    numLockTimer_ = new QTimer(this);
    connect(numLockTimer_, &QTimer::timeout, this, &TfTC::UpdateNumLock);
    numLockTimer_->start(250);
}

TfTC::~TfTC() {
    qApp->removeEventFilter(this);
    if (log_ && !logClosed_) {
        logClosed_ = true;
        log_->Finish();
    }
    // The windows go in the reverse order of their making, before the log they use.
    delete tftcr_;
    tftcr_ = nullptr;
    logs_.reset();
    log_.reset();
}

QAction* TfTC::Action(const QString& name) const { return findChild<QAction*>(name); }

void TfTC::BuildCommands() {
    using K = QKeySequence;
    const CommandDef defs[] = {
        {u"ActDe", u"出勤の記入と表示(&S)", K(Qt::Key_F2), CmdClass::Always, 90,
         u"割当てキーを押すと、出勤の記入と表示"},
        {u"ActTai", u"退勤の記入と表示(&E)", K(Qt::Key_F3), CmdClass::Always, 90,
         u"割当てキーを押すと、退勤の記入と表示"},
        {u"ActShokai", u"タイムカード照会(&I)...", K(Qt::Key_F4), CmdClass::Always, 95,
         u"割当てキーを押すと、タイムカードが出る"},
        {u"ActDel", u"割当てキー押下の取消し(&D)...", K(Qt::Key_Delete), CmdClass::NormalOnly, 0,
         u"割当てキーを間違えとき、直ぐなら取消せます。"},
        {u"ActKeyList", u"社員向けキーの一覧(&L)...", K(), CmdClass::Always, 190, u""},
        {u"ActZenTC", u"前月分タイムカード縦覧(&Z)...", K(Qt::CTRL | Qt::Key_L), CmdClass::Always,
         700, u"縦覧ツールで前月分タイムカードを使用"},
        {u"ActKonTC", u"今月分タイムカード縦覧(&N)...", K(Qt::CTRL | Qt::Key_N), CmdClass::Always,
         700, u"縦覧ツールで今月分タイムカードを使用"},
        {u"ActHTMLsave", u"出退表示ボードのHTML出力(&H)", K(Qt::Key_F6), CmdClass::Always, 500,
         u"出退表示ボードをＨＴＭＬ文書にする"},
        {u"ActCalender", u"月間カレンダー(&D)...", K(Qt::Key_F7), CmdClass::Always, 170,
         u"月ごとのカレンダーを表示"},
        {u"ActToKanri", u"管理の操作開始(&M)", K(Qt::Key_F5), CmdClass::NormalOnly, 100,
         u"パスワード無しで管理モードへ"},
        {u"ActToKanriPW", u"管理へのパスワード入力(&P)...", K(), CmdClass::NormalOnly, 100,
         u"パスワードを入力してから管理モードへ"},
        {u"ActGroup", u"グループ名の登録・変更・削除(&G)...", K(), CmdClass::AdminOnly, 120,
         u"茶色のセルの表示内容を編集"},
        {u"ActShain", u"社員の登録・変更(&R)...", K(), CmdClass::AdminOnly, 120,
         u"社員の表示とタイムカード登録"},
        {u"ActDelShain", u"登録社員の削除(&D)...", K(), CmdClass::AdminOnly, 120,
         u"登録済み社員のタイムカードを削除"},
        {u"ActSample", u"サンプルの登録(&S)...", K(), CmdClass::AdminOnly, 120,
         u"出退勤の時刻付きサンプルデータを登録"},
        {u"ActTeisei", u"タイムカード訂正(&M)...", K(), CmdClass::AdminOnly, 150,
         u"選択した社員のタイムカードを訂正"},
        {u"ActFileTeisei", u"ファイルで訂正(&F)...", K(), CmdClass::AdminOnly, 160,
         u"タイムカードファイルを読ませて差分を訂正"},
        {u"ActTeiseiLog", u"タイムカード訂正ログ(&W)...", K(), CmdClass::AdminOnly, 165,
         u"タイムカード訂正データの履歴"},
        {u"ActUnyoLog", u"運用ログ(&U)...", K(), CmdClass::AdminOnly, 340,
         u"起動、終了、自動出力のエラーの履歴"},
        {u"ActSetPW", u"管理用パスワード(&P)...", K(), CmdClass::AdminOnly, 100,
         u"管理のパスワードを設定する"},
        {u"ActCell", u"セルの表示の設定(&C)...", K(), CmdClass::AdminOnly, 140,
         u"セルの数と表示方法を設定"},
        {u"ActKyujitu", u"職場の休日の設定(&Y)...", K(), CmdClass::AdminOnly, 180,
         u"指定した休日はカレンダー等に反映"},
        {u"ActOption", u"オプション機能(&O)...", K(), CmdClass::AdminOnly, 110, u"各種機能の設定"},
        {u"ActStsBarV", u"ステータスバーを表示(&B)", K(), CmdClass::AdminOnly, 140,
         u"下のステータスバーの表示・非表示"},
        {u"ActHelp", u"ヘルプを表示(&H)", K(Qt::Key_F1), CmdClass::Always, 0, u""},
        {u"ActVer", u"バージョン情報(&V)...", K(), CmdClass::Always, 380, u""},
        {u"ActClose", u"終了(&X)", K(Qt::Key_F9), CmdClass::Always, 0, u"ポントレックを終了"},
    };
    for (const CommandDef& d : defs) {
        auto* a = new QAction(QString::fromUtf16(d.caption), this);
        a->setObjectName(QString::fromUtf16(d.name));
        a->setShortcut(d.shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        const QString hint = QString::fromUtf16(d.hint);
        a->setToolTip(hint.isEmpty() ? a->text().remove(u'&') : hint);
        // Hints are balloons only: a status tip would hide the status bar's panels.
        a->setProperty("helpContext", d.help);
        a->setProperty("commandClass", int(d.cls));
        addAction(a);
    }
    Action(u"ActStsBarV"_s)->setCheckable(true);
    Action(u"ActStsBarV"_s)->setChecked(true);
    Action(u"ActHTMLsave"_s)->setVisible(false); // until the HTML output option is on

    connect(Action(u"ActDe"_s), &QAction::triggered, this, [this] { SetMode(Mode::ClockIn); });
    connect(Action(u"ActTai"_s), &QAction::triggered, this, [this] { SetMode(Mode::ClockOut); });
    connect(Action(u"ActShokai"_s), &QAction::triggered, this,
            [this] { SetMode(Mode::Inquiry); });
    connect(Action(u"ActDel"_s), &QAction::triggered, this, &TfTC::UndoRequested);
    connect(Action(u"ActToKanri"_s), &QAction::triggered, this, [this] { EnterAdmin(false); });
    connect(Action(u"ActToKanriPW"_s), &QAction::triggered, this, [this] { EnterAdmin(false); });
    connect(Action(u"ActClose"_s), &QAction::triggered, this, &QWidget::close);
    connect(Action(u"ActHelp"_s), &QAction::triggered, this, &TfTC::ShowHelpForF1);
    connect(Action(u"ActStsBarV"_s), &QAction::toggled, this,
            [this](bool on) { statusBar()->setVisible(on); });
    connect(Action(u"ActSetPW"_s), &QAction::triggered, this, [this] {
        if (passwordDlg_ && passwordDlg_->RunSettings())
            UpdatePasswordCommands();
        SuppressInputMethod();
    });
    connect(Action(u"ActCalender"_s), &QAction::triggered, this, [this] {
        if (calender_)
            calender_->ShowModal(CalenderMode::MonthCalendar, frameGeometry());
        SuppressInputMethod();
    });
    connect(Action(u"ActKyujitu"_s), &QAction::triggered, this, [this] {
        if (calender_) {
            calender_->ShowModal(CalenderMode::HolidaySetting, frameGeometry());
            // The day panel's colours follow the weekly holidays.
            ShowDayPanel(DayPanelFor(ctx_.clock->Now().date(), *dayHooks_));
        }
        SuppressInputMethod();
    });
    connect(Action(u"ActGroup"_s), &QAction::triggered, this, [this] { RunRosterCommand(0); });
    connect(Action(u"ActShain"_s), &QAction::triggered, this, [this] { RunRosterCommand(1); });
    connect(Action(u"ActDelShain"_s), &QAction::triggered, this, [this] { RunRosterCommand(2); });
    connect(Action(u"ActSample"_s), &QAction::triggered, this, [this] { RunRosterCommand(3); });
    connect(Action(u"ActTeisei"_s), &QAction::triggered, this, &TfTC::CorrectSelectedCard);
    connect(Action(u"ActTeiseiLog"_s), &QAction::triggered, this, [this] {
        if (logs_)
            logs_->ShowTab(LogTab::Corrections);
        SuppressInputMethod();
    });
    connect(Action(u"ActUnyoLog"_s), &QAction::triggered, this, [this] {
        if (logs_)
            logs_->ShowTab(LogTab::Operations);
        SuppressInputMethod();
    });
    connect(Action(u"ActVer"_s), &QAction::triggered, this, [this] {
        if (aboutDlg_)
            aboutDlg_->ShowOver();
        SuppressInputMethod();
    });
}

void TfTC::BuildMenus() {
    QMenuBar* bar = menuBar();
    // A menu entry whose caption differs from its command's, following the command otherwise.
    auto proxy = [this](QMenu* menu, const QString& name, const QString& caption) {
        QAction* target = Action(name);
        auto* p = new QAction(caption, menu);
        p->setObjectName(name + u"Menu"_s);
        p->setShortcut(target->shortcut());
        p->setShortcutContext(Qt::WidgetShortcut); // the command itself owns the shortcut
        connect(p, &QAction::triggered, target, &QAction::trigger);
        FollowCommand(p, target);
        menu->addAction(p);
    };
    QMenu* rec = bar->addMenu(u"タイムレコーダー(&R)"_s);
    QMenu* keys = rec->addMenu(u"割当てキーを押すと(&K)"_s);
    keys->addAction(Action(u"ActDe"_s));
    keys->addAction(Action(u"ActTai"_s));
    keys->addAction(Action(u"ActShokai"_s));
    rec->addAction(Action(u"ActDel"_s));
    rec->addAction(Action(u"ActKeyList"_s));
    rec->addSeparator();
    proxy(rec, u"ActZenTC"_s, u"前月分タイムカード縦覧(&Y)..."_s);
    rec->addAction(Action(u"ActKonTC"_s));
    rec->addSeparator();
    rec->addAction(Action(u"ActHTMLsave"_s));
    rec->addSeparator();
    proxy(rec, u"ActCalender"_s, u"月間カレンダー(&Z)..."_s);
    rec->addSeparator();
    rec->addAction(Action(u"ActToKanri"_s));
    rec->addAction(Action(u"ActToKanriPW"_s));
    rec->addSeparator();
    rec->addAction(Action(u"ActClose"_s));

    QMenu* tc = bar->addMenu(u"タイムカード管理(&T)"_s);
    for (const char16_t* n : {u"ActGroup", u"ActShain", u"ActDelShain", u"ActSample"})
        tc->addAction(Action(QString::fromUtf16(n)));
    tc->addSeparator();
    for (const char16_t* n : {u"ActTeisei", u"ActFileTeisei", u"ActTeiseiLog"})
        tc->addAction(Action(QString::fromUtf16(n)));
    proxy(tc, u"ActUnyoLog"_s, u"運用ログ(&Z)..."_s);

    QMenu* set = bar->addMenu(u"設定管理(&M)"_s);
    for (const char16_t* n : {u"ActSetPW", u"ActCell", u"ActKyujitu", u"ActOption", u"ActStsBarV"})
        set->addAction(Action(QString::fromUtf16(n)));

    QMenu* help = bar->addMenu(u"ヘルプ(&H)"_s);
    help->addAction(Action(u"ActHelp"_s));
    help->addAction(Action(u"ActVer"_s));
}

QWidget* TfTC::BuildEmployeeTab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);

    modePanel_ = new QFrame;
    modePanel_->setObjectName(u"ModePanel"_s);
    modePanel_->setFrameShape(QFrame::Panel);
    modePanel_->setFrameShadow(QFrame::Sunken);
    modePanel_->setAutoFillBackground(true);
    modePanel_->setToolTip(u"割当てキーを押したときの処理"_s);
    modePanel_->setFixedHeight(44);
    keyPicture_ = new QLabel;
    keyPicture_->setPixmap(KeyCapPixmap());
    modeCaption_ = new QLabel;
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

    auto button = [&](const QString& caption, const QString& action, const QString& hint) {
        QAction* a = Action(action);
        auto* b = new QPushButton(caption);
        b->setObjectName(u"Btn"_s + action);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(hint.isEmpty() ? a->toolTip() : hint);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        FollowCommand(b, a);
        v->addWidget(b);
        return b;
    };
    button(u"出 勤 (F２)"_s, u"ActDe"_s, QString());
    button(u"退 勤 (F３)"_s, u"ActTai"_s, QString());
    button(u"照 会 (F４)"_s, u"ActShokai"_s, QString());
    button(u"取　消  (Del)"_s, u"ActDel"_s, u"出退勤の誤入力、直ぐなら取消し"_s);
    button(u"終　了   (F９)"_s, u"ActClose"_s, u"ポントレックの終了"_s);
    htmlButton_ = button(u"HTML（F6）"_s, u"ActHTMLsave"_s, QString());
    htmlButton_->setVisible(false);
    v->addStretch(1);

    dayPanel_ = new QFrame;
    dayPanel_->setObjectName(u"DayPanel"_s);
    dayPanel_->setToolTip(u"クリックすると月のカレンダー"_s);
    dayPanel_->setCursor(Qt::PointingHandCursor);
    dayPanel_->installEventFilter(this);
    dayLabel_ = new QLabel;
    weekLabel_ = new QLabel;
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

QWidget* TfTC::BuildAdminTab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    const struct {
        const char16_t* title;
        const char16_t* hint;
        std::initializer_list<const char16_t*> actions;
    } groups[] = {
        {u"登録", u"出退表示ボードの登録", {u"ActGroup", u"ActShain", u"ActDelShain", u"ActSample"}},
        {u"訂正", u"タイムカードデータの訂正",
         {u"ActZenTC", u"ActKonTC", u"ActTeisei", u"ActFileTeisei", u"ActTeiseiLog",
          u"ActUnyoLog"}},
        {u"設定", u"運用の設定", {u"ActSetPW", u"ActCell", u"ActKyujitu", u"ActOption"}},
    };
    int i = 0;
    for (const auto& g : groups) {
        auto* header = new QToolButton;
        header->setObjectName(u"GroupHeader%1"_s.arg(i + 1));
        header->setText(QString::fromUtf16(g.title));
        header->setToolTip(QString::fromUtf16(g.hint));
        header->setCheckable(true);
        header->setChecked(true); // checked: expanded
        header->setArrowType(Qt::DownArrow);
        header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        header->setFocusPolicy(Qt::NoFocus);
        auto* body = new QWidget;
        auto* bv = new QVBoxLayout(body);
        bv->setContentsMargins(6, 0, 0, 0);
        bv->setSpacing(1);
        for (const char16_t* n : g.actions) {
            auto* b = new QToolButton;
            b->setDefaultAction(Action(QString::fromUtf16(n)));
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            b->setFocusPolicy(Qt::NoFocus);
            bv->addWidget(b);
        }
        connect(header, &QToolButton::toggled, body, [header, body](bool expanded) {
            body->setVisible(expanded);
            header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
        });
        v->addWidget(header);
        v->addWidget(body);
        groupHeaders_[i] = header;
        groupBodies_[i] = body;
        ++i;
    }
    v->addStretch(1);
    return page;
}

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
        // The two text panels keep their widths, so a new count never lays the bar out anew.
        if (i < 2)
            status_[i]->setFixedWidth(widths[i]);
        else
            status_[i]->setMinimumWidth(widths[i]);
        sb->addWidget(status_[i], i == 2 ? 1 : 0);
    }
}

void TfTC::ReadWindowSettings() {
    SettingsStore& s = *ctx_.settings;
    const int w = s.ReadInt(kWnd, u"fTCW"_s, width());
    const int h = s.ReadInt(kWnd, u"fTCH"_s, height());
    const int l = s.ReadInt(kWnd, u"fTCL"_s, 20);
    const int t = s.ReadInt(kWnd, u"fTCT"_s, 20);
    resize(std::max(200, w), std::max(200, h));
    move(l, t);
    const int pc = std::clamp(s.ReadInt(kWnd, u"fTCPC"_s, 161), 129, 245);
    const int sg = std::clamp(s.ReadInt(kWnd, u"fTCSG"_s, pc), 129, 245);
    splitter_->setSizes({sg, std::max(1, width() - sg)});
    const bool collapsed[] = {s.ReadBool(kWnd, u"fTCP1"_s, false),
                              s.ReadBool(kWnd, u"fTCP2"_s, true),
                              s.ReadBool(kWnd, u"fTCP3"_s, false)};
    for (int i = 0; i < 3; ++i)
        groupHeaders_[i]->setChecked(!collapsed[i]);
    const bool bar = s.ReadBool(kWnd, u"fTCSB"_s, true);
    Action(u"ActStsBarV"_s)->setChecked(bar);
    statusBar()->setVisible(bar);

    FitIntoWorkArea();
}

void TfTC::FitIntoWorkArea() {
    // Pull the window into the work area of the screen it is on.
    QScreen* screen = QGuiApplication::screenAt(frameGeometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect frame = frameGeometry();
    const QRect fitted = FitToWorkArea(frame, screen->availableGeometry());
    if (fitted != frame) {
        resize(width() - (frame.width() - fitted.width()),
               height() - (frame.height() - fitted.height()));
        move(fitted.topLeft());
    }
}

void TfTC::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The frame is known only once the window is shown: fit again with it.
    if (!fittedShown_) {
        fittedShown_ = true;
        FitIntoWorkArea();
    }
}

void TfTC::WriteWindowSettings() {
    SettingsStore& s = *ctx_.settings;
    s.SetValue(kWnd, u"fTCW"_s, width());
    s.SetValue(kWnd, u"fTCH"_s, height());
    s.SetValue(kWnd, u"fTCL"_s, frameGeometry().x());
    s.SetValue(kWnd, u"fTCT"_s, frameGeometry().y());
    s.SetValue(kWnd, u"fTCSG"_s, splitter_->sizes().value(0, 161));
    s.SetValue(kWnd, u"fTCPC"_s, tabs_->width());
    for (int i = 0; i < 3; ++i)
        s.SetValue(kWnd, u"fTCP%1"_s.arg(i + 1), !groupHeaders_[i]->isChecked());
    s.SetValue(kWnd, u"fTCSB"_s, Action(u"ActStsBarV"_s)->isChecked());
    s.Sync();
}

bool TfTC::Start() {
    ReadWindowSettings();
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
    Action(u"ActZenTC"_s)->setEnabled(state_.onBoard > 0);
    Action(u"ActKonTC"_s)->setEnabled(state_.onBoard > 0);
    SetMode(StartMode(now.time().hour()));
    EnableCommands();
    SuppressInputMethod();
    CreateSubWindows();
    started_ = true;
    return true;
}

// The windows around the main window, created once, in this order: each may read what the
// ones before it have set up.
void TfTC::CreateSubWindows() {
    // 1. options dialog, 2. key list: not yet part of this program.
    // 3. log window: the log read, "起動", today's pending requests marked.
    log_ = std::make_unique<CorrectionLog>(state_, *ctx_.clock, ctx_.folders.data);
    log_->Start();
    logs_ = std::make_unique<TLogs>(
        state_, *log_,
        LogWindowServices{*ctx_.settings, *ctx_.messages, *ctx_.help, *ctx_.clock,
                          ctx_.folders.documents},
        this);
    // 4. group and employee dialog.
    rng_.seed(quint32(ctx_.clock->Now().toMSecsSinceEpoch()));
    roster_ = std::make_unique<Roster>(state_, this, marksForwarder_, rng_);
    roster_->deleteCorrectionEntries = [this](int n) {
        log_->DeleteCorrectionEntriesOf(n, kKindsBoth);
    };
    roster_->saveCardForDeletion = [this](const CardRecord&) {
        ctx_.messages->Show(u"タイムカードのファイル保存は、この版ではまだ使えません。"
                            u"削除はしていません。\n保存せずに削除するには、チェックを外してください。"_s,
                            MsgKind::Information, MsgOk, 120, this);
        return false;
    };
    entryDlg_ = new TEntryDlg(state_, *roster_, ctx_.messages, ctx_.help, this);
    // 5. cell settings: not yet part of this program.
    // 6. calendar: the holidays, the first day routine (which may shift every card by a
    //    month) and the midnight timer.
    QDir().mkpath(ctx_.folders.share);
    holidays_ = std::make_unique<Holidays>(ctx_.folders.share);
    holidays_->LoadHolidays(BothParts);
    holidayHooks_ = std::make_unique<RecorderDayHooks>(*holidays_, log_.get());
    dayHooks_ = holidayHooks_.get();
    calender_ = new TCalender(*holidays_, state_, *ctx_.messages, *ctx_.help, this);
    midnightTimer_ = new QTimer(this);
    midnightTimer_->setSingleShot(true);
    midnightTimer_->setTimerType(Qt::PreciseTimer);
    connect(midnightTimer_, &QTimer::timeout, this, &TfTC::OnMidnight);
    timeChange_ = new TimeChangeNotifier(this);
    connect(timeChange_, &TimeChangeNotifier::TimeChanged, this, &TfTC::OnTimeChanged);
    RunDayRoutine();
    // 7. password dialog.
    passwordDlg_ = new TPassWordDlg(state_.master, ctx_.folders.data, ctx_.messages, ctx_.help,
                                    this);
    UpdatePasswordCommands();
    // 8. message dialog.
    tymsg_ = new TYMsg(ctx_.help, this);
    if (!punchDialog_)
        punchDialog_ = tymsg_;
    // 9. time card window.
    clipboard_ = std::make_unique<QtTextClipboard>();
    tftcr_ = new TfTCR(state_, *log_,
                       CardWindowServices{*ctx_.settings, *ctx_.messages, *ctx_.help,
                                          *clipboard_, nullptr},
                       this, this);
    tftcr_->SetLogWindow(logs_.get());
    const auto words = [this](const QString& name) {
        return ReadTextFile(QDir(ctx_.folders.share).filePath(name)).value_or(QStringList());
    };
    tftcr_->SetWordLists(words(u"WordsL.dat"_s), words(u"WordsR.dat"_s));
    // 10. file correction: not yet part of this program.
    // 11. version dialog.
    aboutDlg_ = new TAboutDlg(ctx_.version, ctx_.notice, ctx_.homePage, this);
}

void TfTC::RunDayRoutine() {
    ShowDayPanel(DayRoutine(state_, ctx_.clock->Now(), *dayHooks_, this));
    ArmMidnightTimer();
}

void TfTC::ShowDayPanel(const DayPanel& panel) {
    dayLabel_->setText(panel.dayText);
    weekLabel_->setText(panel.weekText);
    QPalette dp = dayLabel_->palette();
    dp.setColor(QPalette::WindowText, panel.dayColor);
    dayLabel_->setPalette(dp);
    QPalette wp = weekLabel_->palette();
    wp.setColor(QPalette::WindowText, panel.weekColor);
    weekLabel_->setPalette(wp);
}

void TfTC::ArmMidnightTimer() {
    if (midnightTimer_)
        midnightTimer_->start(MidnightIntervalMs(ctx_.clock->Now()));
}

void TfTC::OnMidnight() {
    state_.todayFlags.fill(0);
    RunDayRoutine();
}

void TfTC::OnTimeChanged() {
    RunDayRoutine();
    if (log_)
        log_->AddOperationEntry(u"日時変更"_s);
}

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

void TfTC::SetMode(Mode m) {
    state_.mode = m;
    ShowModePanel(m);
    if (m == Mode::Inquiry)
        state_.undo = UndoTarget{};
    if (tabs_->currentIndex() != 0) {
        tabGuard_ = true;
        tabs_->setCurrentIndex(0);
        tabGuard_ = false;
        board_->Select(0, 0);
        board_->ScrollToOrigin();
    }
    board_->SetAdminMode(false);
    RepaintBoard();
    EnableCommands();
}

bool TfTC::EnterAdmin(bool fromTab) {
    if (state_.mode == Mode::Admin)
        return true;
    if (!state_.master.password.isEmpty()) {
        const bool ok = passwordPrompt_ ? passwordPrompt_()
                                        : passwordDlg_ && passwordDlg_->RunEntry();
        SuppressInputMethod();
        if (!ok)
            return false;
    }
    state_.mode = Mode::Admin;
    if (tabs_->currentIndex() != 1) {
        tabGuard_ = true;
        tabs_->setCurrentIndex(1);
        tabGuard_ = false;
    }
    if (fromTab)
        board_->Select(0, 0);
    board_->SetAdminMode(true);
    RepaintBoard();
    EnableCommands();
    state_.undo = UndoTarget{};
    return true;
}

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
        board_->Select(0, 0);
        board_->ScrollToOrigin();
    }
    RepaintBoard();
    EnableCommands();
}

void TfTC::EnableCommands() {
    const bool admin = state_.mode == Mode::Admin;
    for (QAction* a : actions()) {
        const auto cls = CmdClass(a->property("commandClass").toInt());
        if (cls == CmdClass::NormalOnly)
            a->setEnabled(!admin);
        else if (cls == CmdClass::AdminOnly)
            a->setEnabled(admin);
    }
    if (admin)
        OnSelectionChanged(board_->SelectedColumn(), board_->SelectedRow());
}

void TfTC::OnSelectionChanged(int column, int row) {
    if (state_.mode != Mode::Admin)
        return;
    const CellCommands c = CellCommandsFor(state_, column, row);
    Action(u"ActGroup"_s)->setEnabled(c.group);
    Action(u"ActShain"_s)->setEnabled(c.employee);
    Action(u"ActDelShain"_s)->setEnabled(c.deleteEmployee);
    Action(u"ActSample"_s)->setEnabled(c.sample);
    Action(u"ActTeisei"_s)->setEnabled(c.correct);
}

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

void TfTC::RepaintBoard() { board_->viewport()->update(); }

void TfTC::RepaintCell(int column, int row) {
    board_->viewport()->update(board_->CellRect(column, row));
}

void TfTC::HandleKey(int virtualKey, bool shift, bool alt) {
    const TranslatedKey k = TranslateKey(virtualKey, shift, alt, state_.master.numPadKeys,
                                         state_.master.shiftKeys);
    if (k.action == KeyAction::Undo)
        emit UndoRequested();
    else if (k.action == KeyAction::Punch)
        emit PunchKeyPressed(k.code);
}

bool TfTC::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dayPanel_ && event->type() == QEvent::MouseButtonRelease) {
        Action(u"ActCalender"_s)->trigger();
        return true;
    }
    if (event->type() != QEvent::KeyPress || !started_)
        return false;
    // The window sees every key before its controls; only keys of this window, and none
    // while a menu or a dialog has them.
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this || QApplication::activePopupWidget() ||
        QApplication::activeModalWidget())
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    const bool keypad = ke->modifiers() & Qt::KeypadModifier;
    const int vk = VirtualKeyOf(ke->nativeScanCode(), ke->key(), keypad);
    const TranslatedKey k = TranslateKey(vk, ke->modifiers() & Qt::ShiftModifier,
                                         ke->modifiers() & Qt::AltModifier,
                                         state_.master.numPadKeys, state_.master.shiftKeys);
    if (k.action == KeyAction::None)
        return false; // arrows, Enter and the like go on to the board
    if (ke->isAutoRepeat())
        return true;
    HandleKey(vk, ke->modifiers() & Qt::ShiftModifier, ke->modifiers() & Qt::AltModifier);
    return true;
}

void TfTC::closeEvent(QCloseEvent* event) {
    // Every change of a card or the master file was saved when it was made; the log gets
    // its last entry, and the windows' own settings remain.
    if (log_ && !logClosed_) {
        logClosed_ = true;
        if (const SaveResult r = log_->Finish(); !r)
            ReportSaveError(r.error);
    }
    WriteWindowSettings();
    event->accept();
}

bool TfTC::Ask(const PunchMessage& m) { return punchDialog_ && punchDialog_->Ask(m); }

void TfTC::Tell(const PunchMessage& m) {
    if (punchDialog_)
        punchDialog_->Tell(m);
}

void TfTC::OpenCard(int) {
    // Inquiry: the engine has put the employee's card in the buffer.
    RunCardWindow();
}

void TfTC::RunCardWindow() {
    if (cardRunner_)
        cardRunner_();
    else if (tftcr_)
        tftcr_->ShowModal();
}

void TfTC::CorrectSelectedCard() {
    const int n = state_.cellEmployee[board_->SelectedColumn()][board_->SelectedRow()];
    if (board_->SelectedRow() < 1 || n < kFirstEmployeeNo) {
        ctx_.messages->Show(u"訂正するには、社員のセルをまず選択します。"_s, MsgKind::Information,
                            MsgOk | MsgHelp, 150, this);
        return;
    }
    if (logs_)
        logs_->close();
    if (!state_.card.Ensure(n)) {
        ReportSaveError(CardFileName(n) + u" を読めません。"_s);
        return;
    }
    RunCardWindow();
    SuppressInputMethod();
}

void TfTC::PlaySound(bool clockIn) {
    // The sound settings belong to the options ("Set"): on/off and the two WAV files.
    SettingsStore& s = *ctx_.settings;
    if (!ctx_.sound || !s.ReadBool(u"Set"_s, u"Oto"_s, false))
        return;
    ctx_.sound->Play(s.ReadString(u"Set"_s, clockIn ? u"OFd"_s : u"OFt"_s, QString()));
}

void TfTC::ReportSaveError(const QString& error) {
    ctx_.messages->Show(error, MsgKind::Error, MsgOk, 0, this);
}

void TfTC::DropCell(int fromColumn, int fromRow, int toColumn, int toRow) {
    if (state_.mode != Mode::Admin || fromColumn < 0 || fromRow < 0)
        return;
    if ((fromRow == 0) != (toRow == 0) || !CellText(state_, toColumn, toRow).isEmpty())
        return;
    if (fromColumn == toColumn && fromRow == toRow)
        return;
    if (fromRow == 0) {
        TTCH& m = state_.master;
        const QString moved = m.groupNames[fromColumn];
        m.groupNames[toColumn] = moved;
        m.groupNames[fromColumn].clear();
        if (const SaveResult r = SaveMaster(state_.card.Folder(), m); !r) {
            m.groupNames[fromColumn] = moved;
            m.groupNames[toColumn].clear();
            ReportSaveError(r.error);
        }
        RepaintBoard();
        return;
    }
    const int n = state_.cellEmployee[fromColumn][fromRow];
    if (n < kFirstEmployeeNo || !state_.card.Ensure(n))
        return;
    TTCA& a = state_.card.Header();
    a.column = toColumn;
    a.row = toRow;
    if (const SaveResult r = state_.card.SaveCard(); !r) {
        a.column = fromColumn;
        a.row = fromRow;
        ReportSaveError(r.error);
        return;
    }
    state_.employeeCell[n] = {toColumn, toRow};
    state_.cellEmployee[toColumn][toRow] = n;
    state_.cellEmployee[fromColumn][fromRow] = 0;
    state_.cellState[toColumn][toRow] = state_.cellState[fromColumn][fromRow];
    state_.cellState[fromColumn][fromRow] = 0;
    RecountBoard(state_, this);
    board_->Select(toColumn, toRow);
    RepaintBoard();
}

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

QPoint TfTC::PointBelowSelectedCell() const {
    const int c = board_->SelectedColumn(), r = board_->SelectedRow();
    QPoint local;
    if (c > board_->VisibleColumns() || r > board_->VisibleRows())
        local = QPoint(0, state_.master.cellHeight);
    else
        local = board_->CellRect(c, r).bottomLeft() + QPoint(0, 1);
    return board_->viewport()->mapToGlobal(local);
}

void TfTC::RunRosterCommand(int mode) {
    if (state_.mode != Mode::Admin || !roster_)
        return;
    const int c = board_->SelectedColumn(), r = board_->SelectedRow();
    const bool emptyCell = r >= 1 && state_.cellEmployee[c][r] < kFirstEmployeeNo;
    if ((mode == 3 || (mode == 1 && emptyCell)) && !HasFreeKey(state_)) {
        ctx_.messages->Show(u"新規登録の社員に割当てるキーがありません。"_s, MsgKind::Information,
                            MsgOk, 200, this);
        SuppressInputMethod();
        return;
    }
    if (entryRunner_) {
        entryRunner_(mode);
    } else {
        QScreen* screen = this->screen();
        const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        entryDlg_->Run(EntryMode(mode), c, mode == 0 ? 0 : r, ctx_.clock->Now().date(),
                       PointBelowSelectedCell(), work.bottom(), state_.master.cellHeight);
    }
    SuppressInputMethod();
    RepaintBoard();
    EnableCommands();
    Action(u"ActZenTC"_s)->setEnabled(state_.onBoard > 0);
    Action(u"ActKonTC"_s)->setEnabled(state_.onBoard > 0);
}
