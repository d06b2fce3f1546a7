#include "admin/AdminCommands.h"

#include "admin/Roster.h"
#include "admin/UAboutDlg.h"
#include "admin/UEntryDlg.h"
#include "admin/UPassWord.h"
#include "admin/USettei.h"
#include "timeclock/Board.h"
#include "timeclock/BoardGrid.h"
#include "ui/FileDialogs.h"
#include "ui/Sound.h"

#include <QAction>
#include <QScreen>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {
// Where the program runs without a sound service, the play buttons stay silent.
class NoSound : public SoundService {
public:
    void Play(const QString&) override {}
};
} // namespace

std::span<const CommandDef> AdminCommands::Defs() {
    using K = QKeySequence;
    static const CommandDef defs[] = {
        {u"ActKeyList", u"社員向けキーの一覧(&L)...", K(), CmdClass::Always, 190, u""},
        {u"ActGroup", u"グループ名の登録・変更・削除(&G)...", K(), CmdClass::AdminOnly, 120,
         u"茶色のセルの表示内容を編集"},
        {u"ActShain", u"社員の登録・変更(&R)...", K(), CmdClass::AdminOnly, 120,
         u"社員の表示とタイムカード登録"},
        {u"ActDelShain", u"登録社員の削除(&D)...", K(), CmdClass::AdminOnly, 120,
         u"登録済み社員のタイムカードを削除"},
        {u"ActSample", u"サンプルの登録(&S)...", K(), CmdClass::AdminOnly, 120,
         u"出退勤の時刻付きサンプルデータを登録"},
        {u"ActSetPW", u"管理用パスワード(&P)...", K(), CmdClass::AdminOnly, 100,
         u"管理のパスワードを設定する"},
        {u"ActCell", u"セルの表示の設定(&C)...", K(), CmdClass::AdminOnly, 140,
         u"セルの数と表示方法を設定"},
        {u"ActOption", u"オプション機能(&O)...", K(), CmdClass::AdminOnly, 110, u"各種機能の設定"},
        {u"ActVer", u"バージョン情報(&V)...", K(), CmdClass::Always, 380, u""},
    };
    return defs;
}

AdminCommands::AdminCommands(RecorderHost& host) : host_(host), marks_(host) {
    const std::pair<const char16_t*, int> roster[] = {
        {u"ActGroup", 0}, {u"ActShain", 1}, {u"ActDelShain", 2}, {u"ActSample", 3}};
    for (const auto& [name, mode] : roster)
        connect(host_.Action(QString::fromUtf16(name)), &QAction::triggered, this,
                [this, m = mode] { RunRosterCommand(m); });
    connect(host_.Action(u"ActSetPW"_s), &QAction::triggered, this, [this] {
        if (passwordDlg_ && passwordDlg_->RunSettings())
            host_.EnableCommands();
        host_.SuppressInputMethod();
    });
    connect(host_.Action(u"ActVer"_s), &QAction::triggered, this, [this] {
        if (aboutDlg_)
            aboutDlg_->ShowOver();
        host_.SuppressInputMethod();
    });
    connect(host_.Action(u"ActOption"_s), &QAction::triggered, this, &AdminCommands::RunOptions);
}

AdminCommands::~AdminCommands() {
    // The dialogs go before the roster they use.
    delete aboutDlg_;
    delete passwordDlg_;
    delete entryDlg_;
    delete settei_; // writes the "Set" values a last time
}

void AdminCommands::AddOptionsDialog(std::function<Holidays*()> holidays) {
    RecorderContext& ctx = host_.Context();
    if (!ctx.files)
        ownFiles_ = std::make_unique<QtFileDialogService>();
    if (!ctx.sound)
        noSound_ = std::make_unique<NoSound>();
    OptionsServices services{*ctx.messages, *ctx.help, ctx.sound ? *ctx.sound : *noSound_,
                             ctx.files ? *ctx.files : *ownFiles_};
    settei_ = new TSettei(host_.State(), *ctx.settings, ctx.folders, std::move(holidays), services,
                          host_.Window());
    // The key list is its own command; the options page only offers a button for it.
    settei_->showKeyList = [this] { host_.Action(u"ActKeyList"_s)->trigger(); };
    // The button follows its command, and then the option that may hide it.
    connect(host_.Action(u"ActHTMLsave"_s), &QAction::changed, this,
            &AdminCommands::FollowHtmlButton);
    settei_->Start(this, ctx.keyboard);
}

void AdminCommands::AddEntryDialog() {
    RecorderContext& ctx = host_.Context();
    rng_.seed(quint32(ctx.clock->Now().toMSecsSinceEpoch()));
    roster_ = std::make_unique<Roster>(host_.State(), host_.View(), marks_, rng_);
    entryDlg_ = new TEntryDlg(host_.State(), *roster_, ctx.messages, ctx.help, host_.Window());
}

void AdminCommands::HandWordLists(
    std::function<void(const QStringList&, const QStringList&)> receive) {
    if (!settei_ || !receive)
        return;
    Options& o = settei_->Logic();
    receive(o.MemoWords(), o.RemarksWords());
    o.wordListsChanged = std::move(receive);
}

void AdminCommands::RunOptions() {
    if (!settei_ || host_.State().mode != Mode::Admin)
        return;
    if (optionsRunner_)
        optionsRunner_();
    else
        settei_->ShowModal();
    host_.SuppressInputMethod();
    host_.EnableCommands();
    host_.View()->RepaintBoard();
}

void AdminCommands::ApplyMainWindowOptions(const MainWindowOptions& options) {
    shownOptions_ = options;
    host_.Action(u"ActHelp"_s)->setText(options.HelpCaption());
    QAction* html = host_.Action(u"ActHTMLsave"_s);
    html->setVisible(options.htmlCommandEnabled);
    html->setEnabled(options.htmlCommandEnabled);
    FollowHtmlButton();
    if (mainWindowOptionsApplied)
        mainWindowOptionsApplied(options);
}

void AdminCommands::FollowHtmlButton() {
    if (auto* button = host_.Window()->findChild<QWidget*>(u"BtnActHTMLsave"_s))
        button->setVisible(shownOptions_.htmlButtonVisible);
}

void AdminCommands::AddPasswordDialog() {
    RecorderContext& ctx = host_.Context();
    passwordDlg_ = new TPassWordDlg(host_.State().master, ctx.folders.data, ctx.messages,
                                    ctx.help, host_.Window());
}

void AdminCommands::AddAboutDialog() {
    RecorderContext& ctx = host_.Context();
    aboutDlg_ = new TAboutDlg(ctx.version, ctx.notice, ctx.homePage, host_.Window());
}

bool AdminCommands::AskPassword() {
    if (host_.State().master.password.isEmpty())
        return true;
    const bool ok = passwordPrompt_ ? passwordPrompt_() : passwordDlg_ && passwordDlg_->RunEntry();
    host_.SuppressInputMethod();
    return ok;
}

void AdminCommands::UpdateCommands() {
    const RecorderState& s = host_.State();
    if (s.mode != Mode::Admin)
        return;
    const BoardGrid* board = host_.Board();
    const CellCommands c = CellCommandsFor(s, board->SelectedColumn(), board->SelectedRow());
    host_.Action(u"ActGroup"_s)->setEnabled(c.group);
    host_.Action(u"ActShain"_s)->setEnabled(c.employee);
    host_.Action(u"ActDelShain"_s)->setEnabled(c.deleteEmployee);
    host_.Action(u"ActSample"_s)->setEnabled(c.sample);
}

void AdminCommands::RunRosterCommand(int mode) {
    RecorderState& s = host_.State();
    if (s.mode != Mode::Admin || !roster_)
        return;
    const BoardGrid* board = host_.Board();
    const int c = board->SelectedColumn(), r = board->SelectedRow();
    const bool emptyCell = r >= 1 && s.cellEmployee[c][r] < kFirstEmployeeNo;
    RecorderContext& ctx = host_.Context();
    if ((mode == 3 || (mode == 1 && emptyCell)) && !HasFreeKey(s)) {
        ctx.messages->Show(u"新規登録の社員に割当てるキーがありません。"_s, MsgKind::Information,
                           MsgOk, 200, host_.Window());
        host_.SuppressInputMethod();
        return;
    }
    if (entryRunner_) {
        entryRunner_(mode);
    } else {
        QScreen* screen = host_.Window()->screen();
        const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        entryDlg_->Run(EntryMode(mode), c, mode == 0 ? 0 : r, ctx.clock->Now().date(),
                       host_.PointBelowSelectedCell(), work.bottom(), s.master.cellHeight);
    }
    host_.SuppressInputMethod();
    host_.View()->RepaintBoard();
    host_.EnableCommands();
}
