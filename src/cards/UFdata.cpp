/*
 * The file correction window builds its commands, menus, tool bar and status bar once. Each use
 * then reads and matches a card file, prepares the grid through FileCorrection, and passes each
 * command on to it. ReadCardFile fills file_, which Prepare needs before it opens the correction.
 * CloseOpening settles the blue and purple cells with one question. The actions are kept in
 * actions_ under their names; the menus, the tool bar, the icons and UpdateActions all look them
 * up by those names.
 */
#include "cards/UFdata.h"

#include "cards/CardGridView.h"
#include "cards/CardPersonPanel.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>

using namespace Qt::StringLiterals;

// The base class is built first, from the services before services_ takes them by move.
// correction_ is built on the grid data data_, which it fills and marks.
TFdata::TFdata(RecorderState& state, CorrectionLog& log, FileCorrectionServices services,
               QWidget* parent)
    : CardDialog(state,
                 {services.settings, services.messages, u"FDTL"_s, u"FDTT"_s, u"FDTH"_s, u"FDTFH"_s,
                  u"月が替わったため、この画面の訂正は行えません。\n"_s
                  u"ファイルを読ませ直してください。"_s,
                  kFileCorrectionHelp},
                 parent),
      log_(log), services_(std::move(services)), correction_(state, log, data_) {
    setObjectName(u"TFdata"_s);
    setWindowTitle(u"ファイルで訂正"_s);
    setModal(true);

    BuildCommands();
    BuildMenus();
    // The grid takes each cell's colour from the correction's mark for it through this lambda, so
    // it always paints the current marks.
    BuildFrame(toolBar_, popup_, actions_[u"ActPersonF"_s],
               [this](int c, int r) { return correction_.Mark(c, r); });
    grid_->setObjectName(u"FSG"_s);
    grid_->SetLineInset(2);

    // The help button runs the same help action as F1.
    btnClose_ = BuildStatusBar({u"閉じる(&C)"_s, QRect(3, 3, 86, 22), u"ヘルプ(&H)"_s,
                                QRect(92, 3, 86, 22), QSize(184, 28)},
                               actions_[u"ActFDataHelp"_s]);
    btnClose_->setToolTip(u"未訂正のデータがあれば、措置を問合せて閉じる"_s);

    BuildCardLayout(data_, s_);
    ApplyFont();
}

TFdata::~TFdata() = default;

QAction* TFdata::AddAction(const QString& name, const QString& caption, const QKeySequence& key,
                           const QString& hint) {
    QAction* a = NewCommand(name, caption, key, hint);
    // A second command with the same name would replace the first in the hash.
    actions_.insert(name, a);
    return a;
}

void TFdata::BuildCommands() {
    connect(AddAction(u"ActFKirikae"_s, u"訂正データの青⇔紫の切替え(&K)"_s,
                      QKeySequence(u"Ctrl+K"_s),
                      u"訂正候補（青の字）と訂正保留（紫の字）を切り替える"_s),
            &QAction::triggered, this, &TFdata::ActFKirikae);
    connect(AddAction(u"ActFTeisei"_s, u"青の訂正データで訂正を行う(&T)"_s,
                      QKeySequence(u"Ctrl+T"_s), u"訂正候補（青の字）で更新する"_s),
            &QAction::triggered, this, &TFdata::ActFTeisei);
    // Ctrl+L belongs to the larger font; the log is reached through the menu.
    connect(AddAction(u"ActLog"_s, u"訂正済みログを表示(&L)..."_s, QKeySequence()),
            &QAction::triggered, this, &TFdata::ActLog);
    connect(AddAction(u"ActFInfo"_s, u"ファイルの更新日時(&I)..."_s, QKeySequence(u"Ctrl+I"_s)),
            &QAction::triggered, this, &TFdata::ActFInfo);
    QAction* person = AddAction(u"ActPersonF"_s, u"社員名・メモ(&P)"_s, QKeySequence(u"Ctrl+P"_s),
                                u"社員の登録情報の表示"_s);
    person->setCheckable(true);
    connect(person, &QAction::triggered, this, &TFdata::ActPersonF);
    // The font commands are kept under their object names, like the commands added here.
    for (QAction* font : AddFontCommands(u"ActFontLF"_s, u"ActFontSF"_s, u"ActFontMF"_s))
        actions_.insert(font->objectName(), font);
    connect(AddAction(u"ActFDataHelp"_s, u"ヘルプ(&H)"_s, Qt::Key_F1), &QAction::triggered, this,
            [this] { services_.help.ShowHelp(kFileCorrectionHelp); });

}

// The style's icons are image files to decode: they are taken when the window is first
// prepared, not at start-up, where the window stays hidden.
void TFdata::SetCommandIcons() {
    if (iconsSet_)
        return;
    // The flag is set at once, so only the first Prepare loads the icons.
    iconsSet_ = true;
    QStyle* st = style();
    actions_[u"ActFKirikae"_s]->setIcon(st->standardIcon(QStyle::SP_BrowserReload));
    actions_[u"ActFTeisei"_s]->setIcon(st->standardIcon(QStyle::SP_DialogApplyButton));
    actions_[u"ActPersonF"_s]->setIcon(st->standardIcon(QStyle::SP_FileDialogInfoView));
}

void TFdata::BuildMenus() {
    auto* menuBar = new QMenuBar(this);
    layout()->setMenuBar(menuBar);
    auto a = [this](const char16_t* name) { return actions_[QString::fromUtf16(name)]; };
    QMenu* correction = menuBar->addMenu(u"管理-訂正実行(&U)"_s);
    correction->addActions({a(u"ActFKirikae"), a(u"ActFTeisei"), a(u"ActLog"), a(u"ActFInfo")});
    AddOtherMenu(menuBar, a(u"ActPersonF"), a(u"ActFDataHelp"));

    // The right-click menu offers only the blue/purple switch.
    popup_ = new QMenu(this);
    popup_->addAction(a(u"ActFKirikae"));

    toolBar_ = new QToolBar(this);
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar_->addActions({a(u"ActFKirikae"), a(u"ActFTeisei"), a(u"ActPersonF")});
}

bool TFdata::ReadCardFile(const CardFileMatchContext& match) {
    // Without a file dialog service no file is ever read, and the window is never shown.
    if (!services_.files)
        return false;
    const QString path = services_.files->OpenFileName(
        parentWidget(), u"前月または今月のタイムカードファイルを開く"_s, services_.documents,
        u"ＣＳＶファイル(*.csv)|*.csv"_s);
    // Cancelling the dialog returns false with no box.
    if (path.isEmpty())
        return false;
    QString error;
    std::optional<CardFileData> file = ::ReadCardFile(path, &error);
    if (!file) {
        // The reading error appears over the window given by the match context, since this window
        // is not shown yet.
        match.messages.Show(error, MsgKind::Error, MsgOk, kFileCorrectionHelp, match.over);
        return false;
    }
    // file_ is replaced only after a match, so a failed read leaves the previous file in place.
    if (!MatchCardFile(s_, *file, match))
        return false;
    file_ = std::move(*file);
    setWindowTitle(u" "_s + file_.displayName + u" - "_s + file_.fileName + u" ファイルで訂正"_s);
    return true;
}

bool TFdata::Prepare() {
    // A file must have been matched, and the card buffer must hold that file's employee.
    if (file_.employeeNo == 0 || !s_.card.Holds(file_.employeeNo))
        return false;
    SetCommandIcons();
    // The person panel is hidden and its command unchecked at each opening, so the grid starts
    // alone.
    panelPerson_->hide();
    actions_[u"ActPersonF"_s]->setChecked(false);
    // Open comes before ShowOpening and UpdateActions, which read the marks it sets.
    correction_.Open(file_);

    ShowOpening();
    status_->clear();
    grid_->viewport()->update();
    grid_->setFocus();
    UpdateActions();
    return true;
}

std::optional<SaveResult> TFdata::CloseOpening() {
    bool keep = false;
    // With no blue or purple cells nothing is asked, and Close runs with keep false.
    if (correction_.HasUnsettled()) {
        const int answer = services_.messages.Show(
            correction_.CloseQuestion(), MsgKind::Confirmation,
            MsgYes | MsgNo | MsgCancel | MsgHelp, kFileCorrectionHelp, this);
        // Any answer other than Yes or No, such as Cancel or Help, returns no result, and Close is
        // not called.
        if (answer != MsgYes && answer != MsgNo)
            return std::nullopt;
        // Yes keeps the cells as pending requests; No drops them.
        keep = answer == MsgYes;
    }
    return correction_.Close(keep);
}

void TFdata::ShowSelectionStatus() {
    status_->setText(correction_.StatusFor(grid_->SelectedColumn(), grid_->SelectedRow()));
}

void TFdata::ActFKirikae() {
    const int c = grid_->SelectedColumn(), r = grid_->SelectedRow();
    const CardMark m = correction_.Mark(c, r);
    // Only blue and purple cells switch. Red and unmarked cells are ignored, which matches what
    // UpdateActions enables.
    if (m != CardMark::Candidate && m != CardMark::OnHold)
        return;
    correction_.Kirikae(c, r);
    grid_->viewport()->update();
    UpdateActions();
}

void TFdata::ActFTeisei() {
    // Does nothing before an opening or when no blue cell is left.
    if (!correction_.IsOpen() || correction_.Candidates() == 0)
        return;
    // When ApplyAfterQuestion returns false, the status and the commands are left as they are.
    if (!ApplyAfterQuestion(correction_.TeiseiQuestion(), [this] { return correction_.Teisei(); }))
        return;
    // The selected cell may have lost its mark in the apply, so its status text is read again.
    ShowSelectionStatus();
    UpdateActions();
}

void TFdata::ActLog() { ShowLog(); }

void TFdata::ActFInfo() {
    services_.messages.Show(FileInfoText(file_), MsgKind::Information, MsgOk, kFileCorrectionHelp,
                            this);
}

void TFdata::ActPersonF() { ShowPerson(actions_[u"ActPersonF"_s]->isChecked()); }

void TFdata::UpdateActions() {
    const CardMark m = correction_.Mark(grid_->SelectedColumn(), grid_->SelectedRow());
    actions_[u"ActFKirikae"_s]->setEnabled(m == CardMark::Candidate || m == CardMark::OnHold);
    // Applying is enabled while at least one blue cell remains, whichever cell is selected.
    actions_[u"ActFTeisei"_s]->setEnabled(correction_.Candidates() > 0);
}
