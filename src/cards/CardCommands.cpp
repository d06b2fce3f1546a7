/*
 * Hosts the time card commands on the main window. The constructor starts the correction log,
 * builds the card files on top of it, and connects the six actions listed in Defs to their
 * handlers. The card window, the file correction window and the log window are made at first use,
 * and both card and file windows are handed the shared log window. Word lists and card output set
 * earlier are passed to the card window when it is made. Finish runs the save-all and finishes the
 * log only once.
 */
#include "cards/CardCommands.h"

#include "base/Modules.h"
#include "cards/CardFiles.h"
#include "cards/CorrectionLog.h"
#include "cards/QtTextClipboard.h"
#include "cards/UFdata.h"
#include "cards/ULogs.h"
#include "cards/UfTCR.h"
#include "timeclock/Board.h"
#include "timeclock/BoardGrid.h"
#include "ui/FileDialogs.h"
#include "ui/ProgramLauncher.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::StringLiterals;

// One row per command: action name, menu text, shortcut, the class deciding when it is offered, a
// number, and a description.
std::span<const CommandDef> CardCommands::Defs() {
    using K = QKeySequence;
    static const CommandDef defs[] = {
        {u"ActZenTC", u"前月分タイムカード縦覧(&Z)...", K(Qt::CTRL | Qt::Key_L), CmdClass::Always,
         700, u"縦覧ツールで前月分タイムカードを使用"},
        {u"ActKonTC", u"今月分タイムカード縦覧(&N)...", K(Qt::CTRL | Qt::Key_N), CmdClass::Always,
         700, u"縦覧ツールで今月分タイムカードを使用"},
        {u"ActTeisei", u"タイムカード訂正(&M)...", K(), CmdClass::AdminOnly, 150,
         u"選択した社員のタイムカードを訂正"},
        {u"ActFileTeisei", u"ファイルで訂正(&F)...", K(), CmdClass::AdminOnly, 160,
         u"タイムカードファイルを読ませて差分を訂正"},
        {u"ActTeiseiLog", u"タイムカード訂正ログ(&W)...", K(), CmdClass::AdminOnly, 165,
         u"タイムカード訂正データの履歴"},
        {u"ActUnyoLog", u"運用ログ(&U)...", K(), CmdClass::AdminOnly, 340,
         u"起動、終了、自動出力のエラーの履歴"},
    };
    return defs;
}

CardCommands::CardCommands(RecorderHost& host, const SetValues& set, const WorkRules& rules)
    : host_(host), set_(set), rules_(rules) {
    RecorderContext& ctx = host_.Context();
    // The log is started before CardFiles is made, because CardFiles takes it.
    log_ = std::make_unique<CorrectionLog>(host_.State(), *ctx.clock, ctx.folders.data);
    log_->Start();
    files_ = std::make_unique<CardFiles>(host_.State(), *log_, *ctx.clock, set_);
    // Both browse actions share BrowseCards and differ only in the month.
    connect(host_.Action(u"ActZenTC"_s), &QAction::triggered, this,
            [this] { BrowseCards(CardExportRange::PreviousMonth); });
    connect(host_.Action(u"ActKonTC"_s), &QAction::triggered, this,
            [this] { BrowseCards(CardExportRange::CurrentMonth); });
    connect(host_.Action(u"ActTeisei"_s), &QAction::triggered, this,
            &CardCommands::CorrectSelectedCard);
    connect(host_.Action(u"ActFileTeisei"_s), &QAction::triggered, this,
            &CardCommands::CorrectFromFile);
    connect(host_.Action(u"ActTeiseiLog"_s), &QAction::triggered, this, [this] {
        LogWindow()->ShowTab(LogTab::Corrections);
        host_.SuppressInputMethod();
    });
    connect(host_.Action(u"ActUnyoLog"_s), &QAction::triggered, this, [this] {
        LogWindow()->ShowTab(LogTab::Operations);
        host_.SuppressInputMethod();
    });
}

WorkBasis CardCommands::Basis() const {
    // The conditions read at each use: a small file the workplace may have changed by hand.
    // A file that cannot be read counts everyone at the defaults; the window of the
    // conditions is where its problems are told.
    const WorkingConditionsFile read =
        LoadWorkingConditions(WorkingConditionsPath(host_.Context().folders.data));
    return WorkBasis{rules_, earlier_, read.read.conditions};
}

void CardCommands::CloseLogWindow() {
    if (logs_)
        logs_->close();
}

// Kept for a card window made later, and also handed to one that already exists.
void CardCommands::SetShownCardOutput(ShownCardOutput* output) {
    output_ = output;
    if (tftcr_)
        tftcr_->SetShownCardOutput(output_);
}

CardCommands::~CardCommands() {
    // A window never used is made now, so that it writes its "SubWnd" values at exit as it
    // always has.
    CardWindow();
    FileCorrectionWindow();
    Finish();
    // The windows go in the reverse order of their making, before the log they use.
    delete fdata_;
    fdata_ = nullptr;
    delete tftcr_;
    tftcr_ = nullptr;
    logs_.reset();
}


// Made at the first call and owned here until the destructor resets it.
TLogs* CardCommands::LogWindow() {
    if (!logs_) {
        RecorderContext& ctx = host_.Context();
        logs_ = std::make_unique<TLogs>(host_.State(), *log_,
                                        LogWindowServices{*ctx.settings, *ctx.messages, *ctx.help,
                                                          *ctx.clock, ctx.folders.documents},
                                        host_.Window());
    }
    return logs_.get();
}

TfTCR* CardCommands::CardWindow() {
    if (!tftcr_) {
        RecorderContext& ctx = host_.Context();
        // The clipboard is made together with the card window and outlives it, since the
        // destructor deletes the window in its body before the members go.
        clipboard_ = std::make_unique<QtTextClipboard>();
        tftcr_ = new TfTCR(host_.State(), *log_,
                           CardWindowServices{*ctx.settings, set_, *ctx.messages, *ctx.help,
                                              *clipboard_, ctx.files},
                           host_.View(), host_.Window());
        tftcr_->SetLogWindow(LogWindow());
        tftcr_->SetShownCardOutput(output_);
        // Word lists set before the window existed are applied now.
        if (wordLists_)
            tftcr_->SetWordLists(wordLists_->first, wordLists_->second);
    }
    return tftcr_;
}

void CardCommands::SetCardWordLists(const QStringList& memoWords,
                                    const QStringList& remarksWords) {
    // Stored on every call, replacing the earlier lists.
    wordLists_.emplace(memoWords, remarksWords);
    if (tftcr_)
        tftcr_->SetWordLists(memoWords, remarksWords);
}

TFdata* CardCommands::FileCorrectionWindow() {
    if (!fdata_) {
        RecorderContext& ctx = host_.Context();
        fdata_ = new TFdata(host_.State(), *log_,
                            FileCorrectionServices{*ctx.settings, *ctx.messages, *ctx.help,
                                                   ctx.files, ctx.folders.documents},
                            host_.Window());
        fdata_->SetLogWindow(LogWindow());
    }
    return fdata_;
}

SaveResult CardCommands::Finish() {
    // A second call, such as from the destructor after an explicit Finish, returns an empty result
    // without saving again.
    if (finished_)
        return {};
    finished_ = true;
    // Before "終了": a failure of the save-all reaches the log file written now.
    SaveAllCards();
    return log_->Finish();
}

void CardCommands::SaveAllCards() { files_->SaveAllCards(); }

// May make the card window just for this. Returns false when there is no window or nothing was
// written.
bool CardCommands::SaveCardForDeletion() {
    TfTCR* w = CardWindow();
    return w && w->SaveCardForDeletion();
}

void CardCommands::BrowseCards(CardExportRange month) {
    const BrowseFile file = files_->WriteBrowseFile(month);
    if (!file.saved) {
        // Shown, but the browse tool is started all the same: it may show an older file.
        host_.Context().messages->Show(QFileInfo(file.path).fileName() +
                                           u" の保存が出来ません。\n\n"_s +
                                           SystemErrorText(file.saved),
                                       MsgKind::Error, MsgOk, 95, host_.Window());
    }
    // A missing browse tool is not reported.
    StartBrowseTool(*host_.Context().launcher, QCoreApplication::applicationDirPath(), file);
}

// A runner set through SetCardWindowRunner replaces the modal window, and the card window is then
// not made here.
void CardCommands::RunCardWindow() {
    if (cardRunner_)
        cardRunner_();
    else if (TfTCR* w = CardWindow())
        w->ShowModal();
}

void CardCommands::UpdateCommands() {
    const RecorderState& s = host_.State();
    // Always there, except that the administrator cannot browse an empty board.
    const bool browse = s.mode != Mode::Admin || s.onBoard > 0;
    host_.Action(u"ActZenTC"_s)->setEnabled(browse);
    host_.Action(u"ActKonTC"_s)->setEnabled(browse);
    // Outside admin mode, the correction command's enabled state is left untouched.
    if (s.mode != Mode::Admin)
        return;
    const BoardGrid* board = host_.Board();
    // Enabled only when CellCommandsFor allows correction for the selected board cell.
    host_.Action(u"ActTeisei"_s)
        ->setEnabled(CellCommandsFor(s, board->SelectedColumn(), board->SelectedRow()).correct);
}

void CardCommands::CorrectSelectedCard() {
    RecorderState& s = host_.State();
    const BoardGrid* board = host_.Board();
    // n is the employee in the selected board cell. If the selected row is 0 or n is below
    // kFirstEmployeeNo, a message with help is shown instead of opening anything.
    const int n = s.cellEmployee[board->SelectedColumn()][board->SelectedRow()];
    if (board->SelectedRow() < 1 || n < kFirstEmployeeNo) {
        host_.Context().messages->Show(u"訂正するには、社員のセルをまず選択します。"_s,
                                       MsgKind::Information, MsgOk | MsgHelp, 150,
                                       host_.Window());
        return;
    }
    if (logs_)
        logs_->close();
    // Loads the employee's card into the buffer the card window shows. If the card cannot be read,
    // the error is reported and no window opens.
    if (!s.card.Ensure(n)) {
        host_.ReportSaveError(CardFileName(n) + u" を読めません。"_s);
        return;
    }
    RunCardWindow();
    host_.SuppressInputMethod();
}

void CardCommands::CorrectFromFile() {
    // Does nothing outside admin mode.
    if (host_.State().mode != Mode::Admin)
        return;
    TFdata* fdata = FileCorrectionWindow();
    if (!fdata)
        return;
    const BoardGrid* board = host_.Board();
    const CardFileMatchContext match{*host_.Context().messages, host_.Window(),
                                     CellPos{board->SelectedColumn(), board->SelectedRow()},
                                     host_.PointBelowSelectedCell(), &rosterHooks_};
    // The window opens only when a file was read and matched. The repaint and command update below
    // run in every case.
    if (fdata->ReadCardFile(match)) {
        if (logs_)
            logs_->close();
        if (fileRunner_)
            fileRunner_();
        else
            fdata->ShowModal();
    }
    host_.SuppressInputMethod();
    // A new employee may be on the board now, or an employee's punch state may have changed.
    host_.View()->RepaintBoard();
    host_.EnableCommands();
}
