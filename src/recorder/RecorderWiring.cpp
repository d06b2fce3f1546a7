// The wiring of the main window: which commands it hosts, where each sits in the menus and
// the admin tab, and the order in which the windows around it are made. Adding a subsystem's
// command touches that subsystem and, at most, one line here.
#include "recorder/UeTC.h"

#include "admin/AdminCommands.h"
#include "archive/Archive.h"
#include "archive/ArchiveCommands.h"
#include "admin/Roster.h"
#include "admin/USettei.h"
#include "calendar/CalendarCommands.h"
#include "calendar/Holidays.h"
#include "cards/CardCommands.h"
#include "cards/CorrectionLog.h"
#include "cards/LogFile.h"
#include "cards/UfTCR.h"
#include "htmlout/HtmlCommands.h"
#include "payroll/PayrollCommands.h"
#include "payroll/ShukeiSettings.h"
#include "print/PrintCommands.h"
#include "base/FileIO.h"
#include "timeclock/UYMSG.h"
#include "worktime/WorkingConditions.h"
#include "ui/IdleClose.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The main window's own commands: the modes, undo, entering admin mode, the frame's views.
std::span<const CommandDef> FrameCommands() {
    using K = QKeySequence;
    static const CommandDef defs[] = {
        {u"ActDe", u"出勤の記入と表示(&S)", K(Qt::Key_F2), CmdClass::Always, 90,
         u"割当てキーを押すと、出勤の記入と表示"},
        {u"ActTai", u"退勤の記入と表示(&E)", K(Qt::Key_F3), CmdClass::Always, 90,
         u"割当てキーを押すと、退勤の記入と表示"},
        {u"ActShokai", u"タイムカード照会(&I)...", K(Qt::Key_F4), CmdClass::Always, 95,
         u"割当てキーを押すと、タイムカードが出る"},
        {u"ActDel", u"割当てキー押下の取消し(&D)...", K(Qt::Key_Delete), CmdClass::NormalOnly, 0,
         u"割当てキーを間違えとき、直ぐなら取消せます。"},
        {u"ActToKanri", u"管理の操作開始(&M)", K(Qt::Key_F5), CmdClass::NormalOnly, 100,
         u"パスワード無しで管理モードへ"},
        {u"ActToKanriPW", u"管理へのパスワード入力(&P)...", K(), CmdClass::NormalOnly, 100,
         u"パスワードを入力してから管理モードへ"},
        {u"ActStsBarV", u"ステータスバーを表示(&B)", K(), CmdClass::AdminOnly, 140,
         u"下のステータスバーの表示・非表示"},
        {u"ActHelp", u"ヘルプを表示(&H)", K(Qt::Key_F1), CmdClass::Always, 0, u""},
        {u"ActClose", u"終了(&X)", K(Qt::Key_F9), CmdClass::Always, 0, u"ポントレックを終了"},
    };
    return defs;
}

template <typename Follower> void FollowCommand(Follower* follower, QAction* command) {
    auto sync = [follower, command] {
        follower->setEnabled(command->isEnabled());
        follower->setVisible(command->isVisible());
    };
    QObject::connect(command, &QAction::changed, follower, sync);
    sync();
}
} // namespace

std::vector<std::span<const CommandDef>> TfTC::CommandTables() {
    return {FrameCommands(),         AdminCommands::Defs(),   CardCommands::Defs(),
            PrintCommands::Defs(),   PayrollCommands::Defs(), ArchiveCommands::Defs(),
            CalendarCommands::Defs(), HtmlCommands::Defs()};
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
    auto add = [this](QMenu* menu, std::initializer_list<const char16_t*> names) {
        for (const char16_t* n : names)
            menu->addAction(Action(QString::fromUtf16(n)));
    };
    QMenu* rec = bar->addMenu(u"タイムレコーダー(&R)"_s);
    add(rec->addMenu(u"割当てキーを押すと(&K)"_s), {u"ActDe", u"ActTai", u"ActShokai"});
    add(rec, {u"ActDel", u"ActKeyList"});
    rec->addSeparator();
    proxy(rec, u"ActZenTC"_s, u"前月分タイムカード縦覧(&Y)..."_s);
    add(rec, {u"ActKonTC"});
    rec->addSeparator();
    add(rec, {u"ActHTMLsave"});
    rec->addSeparator();
    proxy(rec, u"ActCalender"_s, u"月間カレンダー(&Z)..."_s);
    rec->addSeparator();
    add(rec, {u"ActToKanri", u"ActToKanriPW"});
    rec->addSeparator();
    add(rec, {u"ActClose"});

    QMenu* tc = bar->addMenu(u"タイムカード管理(&T)"_s);
    add(tc, {u"ActGroup", u"ActShain", u"ActDelShain", u"ActSample"});
    tc->addSeparator();
    add(tc, {u"ActTeisei", u"ActFileTeisei", u"ActTeiseiLog", u"ActZenPDF", u"ActKonPDF",
             u"ActZenPrint", u"ActKonPrint", u"ActKako"});
    proxy(tc, u"ActUnyoLog"_s, u"運用ログ(&Z)..."_s);
    tc->addSeparator();
    add(tc, {u"ActShukei"});
    add(tc, {u"ActYukyu"});

    QMenu* set = bar->addMenu(u"設定管理(&M)"_s);
    add(set, {u"ActSetPW", u"ActCell", u"ActKyujitu", u"ActOption", u"ActShukeiSettei",
              u"ActJoken", u"ActBackup", u"ActRestore", u"ActStsBarV"});

    QMenu* help = bar->addMenu(u"ヘルプ(&H)"_s);
    add(help, {u"ActHelp", u"ActVer"});

    // A menu left open at the board would take every employee's key: on the employees' side
    // it closes after the idle time, as the windows opened there do.
    new MenuIdleClose(*this, [this] { return state_.mode != Mode::Admin; });
}

QWidget* TfTC::BuildAdminTab() {
    adminPage_ = new QWidget;
    // The captions were made for the side panel's default width of 161 pixels in the
    // workplace's small proportional Gothic.
    QFont small(u"ＭＳ Ｐゴシック"_s);
    small.setPixelSize(10);
    adminPage_->setFont(small);
    // The groups stay hidden until the tab is first shown (eventFilter): the tab widget asks
    // every page for its sizes, and those of twenty buttons in a font of their own would load
    // that font and lay out every caption at start, for a tab no one sees before entering
    // admin mode. A hidden widget counts for nothing in its page's sizes.
    auto* outer = new QVBoxLayout(adminPage_);
    outer->setContentsMargins(0, 0, 0, 0);
    adminGroups_ = new QWidget(adminPage_);
    adminGroups_->hide();
    outer->addWidget(adminGroups_);
    QWidget* page = adminGroups_;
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
          u"ActUnyoLog", u"ActZenPDF", u"ActKonPDF", u"ActZenPrint", u"ActKonPrint",
          u"ActKako", u"ActYukyu"}},
        {u"設定", u"運用の設定",
         {u"ActSetPW", u"ActCell", u"ActKyujitu", u"ActOption", u"ActJoken", u"ActBackup",
          u"ActRestore"}},
    };
    int i = 0;
    for (const auto& g : groups) {
        auto* header = new QToolButton(page);
        header->setObjectName(u"GroupHeader%1"_s.arg(i + 1));
        header->setText(QString::fromUtf16(g.title));
        header->setToolTip(QString::fromUtf16(g.hint));
        header->setCheckable(true);
        header->setChecked(true); // checked: expanded
        header->setArrowType(Qt::DownArrow);
        header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        header->setFocusPolicy(Qt::NoFocus);
        auto* body = new QWidget(page);
        auto* bv = new QVBoxLayout(body);
        bv->setContentsMargins(2, 0, 0, 0);
        bv->setSpacing(1);
        for (const char16_t* n : g.actions) {
            auto* b = new QToolButton(body);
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
        ++i;
    }
    v->addStretch(1);
    return adminPage_;
}

// The windows around the main window, made once, in this order: each may read what the ones
// before it have set up. Three of them are made when first used rather than here, as nothing
// before that reads them and their controls and fonts would delay the first paint: the
// calendar window (its holidays are loaded and the day routine run here all the same), the
// time card window and the file correction window (their "SubWnd" values are read when they
// are made and written at exit as before).
void TfTC::CreateSubWindows() {
    // 1. options dialog: the "Set" values, the word lists, the main window's options; and the
    //    settings of the payroll figures (section "Shukei").
    admin_ = std::make_unique<AdminCommands>(*this);
    admin_->AddOptionsDialog([this] { return calendar_ ? &calendar_->HolidayData() : nullptr; });
    admin_->AddShukeiSettings();
    admin_->AddKeyList(); // 2. key list: its place from the settings store.
    // 3. log window: the log read, "起動", today's pending requests marked.
    cards_ = std::make_unique<CardCommands>(*this, admin_->OptionsLogic()->Set(),
                                            admin_->ShukeiLogic()->Rules());
    // The printing commands (every card, and the card window's) and the payroll figures.
    print_ = std::make_unique<PrintCommands>(*this, *cards_);
    payroll_ = std::make_unique<PayrollCommands>(*this, *cards_, *print_);
    // 4. group and employee dialog.
    admin_->AddEntryDialog();
    admin_->RosterLogic()->deleteCorrectionEntries = [this](int n) {
        cards_->Log()->DeleteCorrectionEntriesOf(n, kKindsBoth);
    };
    admin_->RosterLogic()->saveCardForDeletion = [this](const CardRecord&) {
        return cards_->SaveCardForDeletion();
    };
    admin_->RosterLogic()->archiveDeletedCard = [this](int n) {
        QString folder;
        const KeepResult r = KeepDeletedCard(ctx_.folders.archive, state_, n,
                                             ctx_.clock->Now().date(), &folder);
        if (r.ok)
            cards_->Log()->AddOperationEntry(u"削除する社員のタイムカードを保管しました："_s +
                                             QDir::toNativeSeparators(folder));
        return r.ok ? QString() : r.error;
    };
    // A deleted employee's working conditions stay, with the day of the deletion.
    admin_->RosterLogic()->recordDeletion = [this](int n) {
        return RecordDeletion(WorkingConditionsPath(ctx_.folders.data), n,
                              ctx_.clock->Now().date());
    };
    admin_->SetLogFileCheck(LogFileDecodes);
    admin_->SetReloadAfterRestore([this](const QString& zip) {
        cards_->Log()->ReloadLogFile();
        // The restored log says when its data came back and from which backup: punches made
        // since the backup are gone, and whoever reads the log later must be able to see why.
        cards_->Log()->AddOperationEntry(u"バックアップから復元："_s + QDir::toNativeSeparators(zip));
        calendar_->HolidayData().LoadHolidays(BothParts);
    });
    // A card file may register the employee it names.
    cards_->SetRosterHooks({[this] { return HasFreeKey(state_); },
                            [this] { return ListAssignableKeys(state_, false); },
                            [this](int c, int r, const NewEmployeeTexts& e) {
                                const RosterResult res = admin_->RosterLogic()->SaveEmployee(
                                    c, r, {e.displayName, e.keyText, e.legalName, e.memo});
                                return RegisterOutcome{res.ok(), res.message};
                            }});
    // 5. cell settings (made at its first use).
    // 6. calendar: the holidays, the first day routine (which may shift every card by a
    //    month) and the midnight timer.
    calendar_ = std::make_unique<CalendarCommands>(*this);
    MakeDayHooks();
    WatchTheClock();
    RunDayRoutine();
    // The HTML output of the options: once the log can take its errors and the day routine
    // has set the board for today, so that its first page shows today's board. Its pages 6
    // and 7 of the options dialog follow the dialog; what their OK commits goes to the
    // options, which show the command and its button.
    html_ = std::make_unique<HtmlCommands>(
        *this, admin_->OptionsLogic()->Html(),
        HtmlHooks{[this](const QString& t) { cards_->Log()->AddOperationEntry(t); },
                  [this](const QString& t) { status_[1]->setText(t); },
                  [this](const HtmlSettings& h) { admin_->OptionsLogic()->SetHtml(h); }});
    admin_->SetOptionsDialogMade([this](TSettei& settei) {
        html_->AttachOptionsPages(settei.Page(6), settei.Page(7));
        connect(&settei, &TSettei::Opened, html_.get(), &HtmlCommands::LoadOptionsPages);
        connect(&settei, &TSettei::Accepted, html_.get(), &HtmlCommands::ApplyOptionsPages);
    });
    // 7. password dialog (made at its first use).
    // 8. message dialog.
    tymsg_ = new TYMsg(ctx_.help, this);
    if (!punchDialog_)
        punchDialog_ = tymsg_;
    // 9. time card window (made at its first use).
    // Its drop-downs take the options' word lists, now and after every change of them.
    admin_->HandWordLists([this](const QStringList& m, const QStringList& r) {
        cards_->SetCardWordLists(m, r);
    });
    // 10. file correction and 11. version dialog (made at their first use); the window of
    // past time cards (made at its first use).
    archive_ = std::make_unique<ArchiveCommands>(*this);
    // The payroll figures count the archive's months before the cards' two; a kept month's
    // printed cards are figured as the cards' are.
    cards_->SetEarlierMonths(archive_->Months());
    archive_->SetWorkBasis([this] { return cards_->Basis(); });
    modules_ = {cards_.get(),    print_.get(), payroll_.get(), admin_.get(),
                calendar_.get(), html_.get(),  archive_.get()};
}

// Each module with the windows it made; the log gets "終了" on the way and writes its file.
void TfTC::DestroySubWindows() {
    modules_.clear();
    dayHooks_ = &defaultHooks_;
    // The options go last: the HTML output and the time cards read the settings they keep.
    html_.reset();
    if (cards_)
        cards_->SetEarlierMonths(nullptr);
    archive_.reset();
    payroll_.reset();
    print_.reset();
    delete tymsg_;
    tymsg_ = nullptr;
    recorderHooks_.reset();
    calendar_.reset();
    cards_.reset();
    admin_.reset();
}

// Every recount of the board: the automatic HTML output.
void TfTC::CountsUpdated() {
    if (html_)
        html_->BoardChanged();
}
