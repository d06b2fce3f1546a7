/*
 * Connects the administration commands of the recorder's main window to their dialogs, and builds
 * each dialog or module only the first time it is needed. Defs lists each command's action name,
 * caption, class, help context and hint. The constructor links the host's actions to these
 * handlers. Most handlers act only in Admin mode and end with SuppressInputMethod. The Add* calls
 * must come before the commands that rely on options_, shukei_, roster_ or the key list, because
 * until then those commands return without doing anything. The *Runner_ and prompt hooks, when
 * set, take the place of the dialogs.
 */
#include "admin/AdminCommands.h"

#include "admin/BackupCommands.h"
#include "admin/BackupModule.h"
#include "admin/Roster.h"
#include "admin/UAboutDlg.h"
#include "admin/UEntryDlg.h"
#include "admin/UPassWord.h"
#include "admin/USettei.h"
#include "payroll/ShukeiSettings.h"
#include "payroll/UShukeiSettei.h"
#include "admin/UfCell.h"
#include "admin/UfKey.h"
#include "timeclock/Board.h"
#include "timeclock/BoardGrid.h"
#include "timeclock/Startup.h"
#include "ui/FileDialogs.h"
#include "ui/FontDialog.h"
#include "ui/Sound.h"

#include <QAction>
#include <QDir>
#include <QScreen>
#include <QWidget>

using namespace Qt::StringLiterals;

// The table is a function-local static, so the returned span stays valid for the whole program;
// only the key list and the version command are CmdClass::Always, and every other command is
// AdminOnly.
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
        {u"ActShukeiSettei", u"集計の設定(&S)...", K(), CmdClass::AdminOnly, kShukeiSetteiHelp,
         u"休憩、法定休日、週の起算日、36協定の限度"},
        {u"ActBackup", u"データのバックアップ(&A)...", K(), CmdClass::AdminOnly, kBackupHelpContext,
         u"全データを一つのzipファイルに保存"},
        {u"ActRestore", u"バックアップから復元(&L)...", K(), CmdClass::AdminOnly,
         kBackupHelpContext, u"バックアップのzipファイルから全データを戻す"},
        {u"ActVer", u"バージョン情報(&V)...", K(), CmdClass::Always, 380, u""},
    };
    return defs;
}

AdminCommands::AdminCommands(RecorderHost& host) : host_(host), marks_(host) {
    // Roster modes 0 to 3 are group, employee, delete and sample, in that order; RunRosterCommand
    // and EntryMode both depend on these numbers.
    const std::pair<const char16_t*, int> roster[] = {
        {u"ActGroup", 0}, {u"ActShain", 1}, {u"ActDelShain", 2}, {u"ActSample", 3}};
    for (const auto& [name, mode] : roster)
        connect(host_.Action(QString::fromUtf16(name)), &QAction::triggered, this,
                [this, m = mode] { RunRosterCommand(m); });
    connect(host_.Action(u"ActSetPW"_s), &QAction::triggered, this, [this] {
        // The commands are re-enabled only when RunSettings reports true; the input method is
        // suppressed in every case.
        if (TPassWordDlg* d = PasswordDialog(); d && d->RunSettings())
            host_.EnableCommands();
        host_.SuppressInputMethod();
    });
    connect(host_.Action(u"ActBackup"_s), &QAction::triggered, this, [this] {
        if (host_.State().mode == Mode::Admin) {
            // Backup returns null when the module cannot be loaded, and it has already shown the
            // error by then.
            if (BackupRunner* b = Backup())
                b->RunBackup(host_.Window());
        }
        host_.SuppressInputMethod();
    });
    connect(host_.Action(u"ActRestore"_s), &QAction::triggered, this, [this] {
        if (host_.State().mode == Mode::Admin) {
            BackupRunner* b = Backup();
            // An empty path from RunRestore means nothing was restored, so there is no reload.
            if (const QString zip = b ? b->RunRestore(host_.Window()) : QString(); !zip.isEmpty())
                ReloadAfterRestore(zip);
        }
        host_.SuppressInputMethod();
    });
    connect(host_.Action(u"ActVer"_s), &QAction::triggered, this, [this] {
        if (TAboutDlg* d = AboutDialog())
            d->ShowOver();
        host_.SuppressInputMethod();
    });
    connect(host_.Action(u"ActOption"_s), &QAction::triggered, this, &AdminCommands::RunOptions);
    connect(host_.Action(u"ActShukeiSettei"_s), &QAction::triggered, this,
            &AdminCommands::RunShukeiSettings);
    connect(host_.Action(u"ActKeyList"_s), &QAction::triggered, this, &AdminCommands::ShowKeyList);
    connect(host_.Action(u"ActCell"_s), &QAction::triggered, this, &AdminCommands::RunCellCommand);
}

AdminCommands::~AdminCommands() {
    // The dialogs go before the roster they use.
    delete aboutDlg_;
    delete passwordDlg_;
    delete cellDlg_;
    delete entryDlg_;
    KeyList();        // a list never used is made now, so that it writes its "SubWnd"
    keyList_.reset(); // values at exit as it always has
    // The dialogs are deleted here in the body, so options_, which is destroyed after the body, is
    // still alive for WriteSetValues below.
    delete settei_;
    delete shukeiDlg_;
    if (options_) // the "Set" values a last time
        options_->WriteSetValues();
}

BackupRunner* AdminCommands::Backup() {
    // The runner is made once and kept in backup_; later calls return it without loading the
    // module again.
    if (backup_)
        return backup_.get();
    // The zip library is loaded with the commands' module, the first time one of them runs.
    RecorderContext& ctx = host_.Context();
    ModuleLoader& modules = *ctx.modules;
    BackupModule* m = modules.Load<BackupModule>(u"backup"_s);
    if (!m) {
        ctx.messages->Show(u"バックアップと復元の機能を読み込めません。\n\n"_s + modules.ErrorText(),
                           MsgKind::Error, MsgOk, kBackupHelpContext, host_.Window());
        return nullptr;
    }
    const Folders& folders = ctx.folders;
    backup_ = m->CreateBackupCommands(
        folders.data, folders.share,
        folders.documents.isEmpty() ? QDir::homePath() : folders.documents, *ctx.clock,
        *ctx.messages, *ctx.files,
        [this](QByteArrayView bytes) { return !logCheck_ || logCheck_(bytes); });
    // While a restore replaces the data the board takes no punch, and says why.
    backup_->SetReplacingWatch([this](bool replacing) {
        // The flag is set when a restore starts and cleared when it ends; an empty string removes
        // the note.
        host_.State().restoring = replacing;
        host_.ShowWorkNote(replacing ? u"バックアップから復元しています。終わるまで出退勤は記録できません。"_s
                                     : QString());
    });
    return backup_.get();
}

void AdminCommands::AddKeyList() {
    // This only marks the key list as wanted and records its place; the window itself is created
    // by KeyList on first use.
    keyListAdded_ = true;
    // Its first place is beside the main window as it stands at start-up, wherever the main
    // window has gone by the first use.
    if (const QWidget* w = host_.Window())
        keyListBeside_ = w->frameGeometry().topLeft();
}

TfKey* AdminCommands::KeyList() {
    // Without AddKeyList this stays null, so ShowKeyList does nothing and CloseKeyList finds
    // nothing to close.
    if (!keyList_ && keyListAdded_) {
        RecorderContext& ctx = host_.Context();
        keyList_ = std::make_unique<TfKey>(host_.State(), *ctx.settings, ctx.help, keyListBeside_);
    }
    return keyList_.get();
}

TfCell* AdminCommands::CellDialog() {
    // The dialog is made once; the raw pointer is deleted in the destructor.
    if (!cellDlg_) {
        RecorderContext& ctx = host_.Context();
        cellDlg_ = new TfCell(host_.State(), *host_.Board(), *ctx.fonts, *ctx.messages, ctx.help,
                              host_.Window());
    }
    return cellDlg_;
}

void AdminCommands::ShowKeyList() {
    if (TfKey* k = KeyList())
        k->ShowList();
}

void AdminCommands::CloseKeyList() {
    if (keyList_)
        keyList_->CloseList();
}

void AdminCommands::RunCellCommand() {
    // Outside Admin mode no dialog is built and the command does nothing.
    TfCell* dialog = host_.State().mode == Mode::Admin ? CellDialog() : nullptr;
    if (!dialog)
        return;
    // A set cellRunner_ replaces the dialog, and its result, like Run's, tells whether the cell
    // layout changed.
    const bool changed = cellRunner_ ? cellRunner_(*dialog) : dialog->Run();
    host_.SuppressInputMethod();
    if (!changed)
        return;
    // Fewer columns or rows may have left the selection outside the board.
    BoardGrid* board = host_.Board();
    board->Select(board->SelectedColumn(), board->SelectedRow());
    host_.EnableCommands();
}

void AdminCommands::AddOptionsDialog(std::function<Holidays*()> holidays) {
    // Any earlier Options object is replaced; Start receives this object and the context keyboard.
    RecorderContext& ctx = host_.Context();
    options_ = std::make_unique<Options>(host_.State(), *ctx.settings, ctx.folders,
                                         std::move(holidays));
    options_->Start(this, ctx.keyboard);
}

TSettei* AdminCommands::OptionsDialog() {
    // Without AddOptionsDialog there is no dialog and RunOptions returns early.
    if (!settei_ && options_) {
        RecorderContext& ctx = host_.Context();
        settei_ = new TSettei(*options_, {*ctx.messages, *ctx.help, *ctx.sound, *ctx.files},
                              host_.Window());
        // The key list is its own command; the options page only offers a button for it.
        settei_->showKeyList = [this] { host_.Action(u"ActKeyList"_s)->trigger(); };
        // Modal to the main window only: the key list its button opens is a window of its own
        // and must take clicks and keys while the options stay open.
        settei_->setWindowModality(Qt::WindowModal);
        // The hook runs once, just after the dialog is built, so it can adjust the dialog before
        // its first showing.
        if (optionsDialogMade_)
            optionsDialogMade_(*settei_);
    }
    return settei_;
}

void AdminCommands::AddShukeiSettings() {
    // ShukeiSettings reads and writes the context settings store; the dialog below is built around
    // it.
    shukei_ = std::make_unique<ShukeiSettings>(*host_.Context().settings);
}

TShukeiSettei* AdminCommands::ShukeiDialog() {
    if (!shukeiDlg_ && shukei_)
        shukeiDlg_ = new TShukeiSettei(*shukei_, host_.Context().help, host_.Context().messages,
                                       host_.Window());
    return shukeiDlg_;
}

void AdminCommands::RunShukeiSettings() {
    // Without AddShukeiSettings, or outside Admin mode, nothing happens.
    if (!shukei_ || host_.State().mode != Mode::Admin)
        return;
    if (shukeiRunner_)
        shukeiRunner_();
    else if (TShukeiSettei* dialog = ShukeiDialog())
        dialog->ShowModal();
    host_.SuppressInputMethod();
}

void AdminCommands::AddEntryDialog() {
    RecorderContext& ctx = host_.Context();
    // The generator is seeded from the clock in milliseconds, truncated to 32 bits, before the
    // roster that uses it is made.
    rng_.seed(quint32(ctx.clock->Now().toMSecsSinceEpoch()));
    roster_ = std::make_unique<Roster>(host_.State(), host_.View(), marks_, rng_);
}

TEntryDlg* AdminCommands::EntryDialog() {
    // The entry dialog needs the roster, so it stays null until AddEntryDialog has run.
    if (!entryDlg_ && roster_) {
        RecorderContext& ctx = host_.Context();
        entryDlg_ = new TEntryDlg(host_.State(), *roster_, ctx.messages, ctx.help, host_.Window());
    }
    return entryDlg_;
}

void AdminCommands::HandWordLists(
    std::function<void(const QStringList&, const QStringList&)> receive) {
    // With no options or no receiver, nothing is handed over and any earlier receiver stays in
    // place.
    if (!options_ || !receive)
        return;
    Options& o = *options_;
    // The receiver gets the current memo and remarks lists at once, then stays stored as
    // wordListsChanged for later changes, replacing any earlier receiver.
    receive(o.MemoWords(), o.RemarksWords());
    o.wordListsChanged = std::move(receive);
}

void AdminCommands::RunOptions() {
    if (!options_ || host_.State().mode != Mode::Admin)
        return;
    // The options may change the keys on offer: the list is opened anew from the dialog.
    CloseKeyList();
    if (optionsRunner_)
        optionsRunner_();
    else if (TSettei* dialog = OptionsDialog())
        dialog->ShowModal();
    host_.SuppressInputMethod();
    // Commands and the board are refreshed after the options whether or not anything changed.
    host_.EnableCommands();
    host_.View()->RepaintBoard();
}

void AdminCommands::ApplyMainWindowOptions(const MainWindowOptions& options) {
    shownOptions_ = options;
    host_.Action(u"ActHelp"_s)->setText(options.HelpCaption());
    QAction* html = host_.Action(u"ActHTMLsave"_s);
    // The HTML command's visibility and enabled state follow htmlCommandEnabled; its button
    // follows htmlButtonVisible separately.
    html->setVisible(options.htmlCommandEnabled);
    html->setEnabled(options.htmlCommandEnabled);
    host_.ShowCommandButton(u"ActHTMLsave"_s, options.htmlButtonVisible);
}

TPassWordDlg* AdminCommands::PasswordDialog() {
    if (!passwordDlg_) {
        RecorderContext& ctx = host_.Context();
        passwordDlg_ = new TPassWordDlg(host_.State().master, ctx.folders.data, ctx.messages,
                                        ctx.help, host_.Window());
    }
    return passwordDlg_;
}

TAboutDlg* AdminCommands::AboutDialog() {
    if (!aboutDlg_) {
        RecorderContext& ctx = host_.Context();
        aboutDlg_ = new TAboutDlg(ctx.version, ctx.notice, ctx.homePage, host_.Window());
    }
    return aboutDlg_;
}

bool AdminCommands::AskPassword() {
    // With no password set, admin access is granted without a prompt.
    if (host_.State().master.password.isEmpty())
        return true;
    // The dialog is built only when no passwordPrompt_ hook is set; a null dialog yields false.
    TPassWordDlg* dialog = passwordPrompt_ ? nullptr : PasswordDialog();
    const bool ok = passwordPrompt_ ? passwordPrompt_() : dialog && dialog->RunEntry();
    host_.SuppressInputMethod();
    return ok;
}

void AdminCommands::ReloadAfterRestore(const QString& zip) {
    RecorderState& s = host_.State();
    RecorderContext& ctx = host_.Context();
    const QDateTime now = ctx.clock->Now();
    // Nothing of the data before stays: not the card in the buffer, not a punch to take back.
    s.card.Clear();
    s.undo = UndoTarget{};
    s.repeat = RepeatGuard{};
    const StartupResult r = LoadInstallation(s, now);
    // A failed load is reported, but the reload still carries on with the board, counts and
    // calendar.
    if (r.status != StartupStatus::Loaded)
        ctx.messages->Show(r.error, MsgKind::Error, MsgOk, kBackupHelpContext, host_.Window());
    host_.Board()->ApplyGeometry();
    RecountBoard(s, host_.View());
    SetCalendarValues(s, now.date());
    // reloadOthers_ receives the path of the restored zip.
    if (reloadOthers_)
        reloadOthers_(zip);
    if (options_) {
        options_->ReloadWordLists();
        options_->ApplyMainWindowOptions(); // the help caption follows the master
    }
    // The backup may be of an earlier month: the cards shift as on the first start of a month.
    DayRoutine(s, now, host_.DayHooks(), host_.View());
    host_.RefreshDayPanel();
    host_.View()->RepaintBoard();
    host_.EnableCommands();
}

void AdminCommands::UpdateCommands() {
    const RecorderState& s = host_.State();
    // Outside Admin mode the roster actions keep their current state.
    if (s.mode != Mode::Admin)
        return;
    const BoardGrid* board = host_.Board();
    // Each roster action is enabled according to what CellCommandsFor allows for the selected
    // cell.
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
    // Row 0 is never counted as an empty cell; a cell is empty when its entry is below
    // kFirstEmployeeNo.
    const bool emptyCell = r >= 1 && s.cellEmployee[c][r] < kFirstEmployeeNo;
    RecorderContext& ctx = host_.Context();
    // A sample always needs a free key, and an employee entry needs one only on an empty cell;
    // without one the message appears below the selected cell.
    if ((mode == 3 || (mode == 1 && emptyCell)) && !HasFreeKey(s)) {
        ctx.messages->ShowAt(u"新規登録の社員に割当てるキーがありません。"_s,
                             MsgKind::Information, MsgOk, 200, host_.Window(),
                             host_.PointBelowSelectedCell());
        host_.SuppressInputMethod();
        return;
    }
    if (entryRunner_) {
        entryRunner_(mode);
    } else {
        QScreen* screen = host_.Window()->screen();
        // When the window has no screen, a 1024 by 768 area is assumed, and its bottom limits
        // where the dialog may open.
        const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        // Group mode (0) always passes row 0; the other modes pass the selected row.
        EntryDialog()->Run(EntryMode(mode), c, mode == 0 ? 0 : r, ctx.clock->Now().date(),
                       host_.PointBelowSelectedCell(), work.bottom(), s.master.cellHeight);
    }
    host_.SuppressInputMethod();
    host_.View()->RepaintBoard();
    host_.EnableCommands();
}
