/*
 * Runs the options dialog: seven tabs, the first five built here, for keys, quick clock-in, undo,
 * card format and card texts. Prepare loads the committed options and file paths into the widgets,
 * and ShowModal adds the modal loop. The sound and folder browsers change only the working copy of
 * the paths. PressOk gathers the widgets into an OptionsInput, hands it with the working paths to
 * Options::ApplyOptions, reports refusals and errors, emits Accepted and closes; any other close
 * emits Cancelled.
 */
#include "admin/USettei.h"

#include "base/FileIO.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/PathLabel.h"
#include "ui/Sound.h"
#include "ui/DialogKeys.h"
#include "ui/WavFile.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kSoundFilter = u"サウンド (*.wav)|*.wav"_s;

// A word list as the edit shows it: every word on a line of its own, each line ended, so
// that an empty word (an empty line) survives the way back through SplitLines.
QString WordsText(const QStringList& words) {
    // For the words A and an empty word the text is A, a line end, then a second line end standing
    // for the empty line.
    QString text;
    for (const QString& w : words)
        text += w + u'\n';
    return text;
}

// Enabled labels get a white background and disabled ones the application's button colour, besides
// the enabled state itself.
void SetLabelFace(QLabel* label, bool enabled) {
    QPalette p = label->palette();
    p.setColor(QPalette::Window,
               enabled ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button));
    label->setPalette(p);
    label->setEnabled(enabled);
}
} // namespace

TSettei::TSettei(Options& options, OptionsServices services, QWidget* mainWindow)
    : QDialog(mainWindow), options_(options), services_(services), mainWindow_(mainWindow) {
    setObjectName(u"TSettei"_s);
    setWindowTitle(u"オプション機能"_s);

    pageCtrl_ = new QTabWidget;
    pageCtrl_->setObjectName(u"PageCtrl"_s);
    pages_[0] = BuildKeysPage();
    pages_[1] = BuildQuickPage();
    pages_[2] = BuildUndoPage();
    pages_[3] = BuildCardFormPage();
    pages_[4] = BuildCardTextPage();
    pages_[5] = new QWidget;
    pages_[6] = new QWidget;
    const QString captions[7] = {u"社員向けキー"_s,       u"出退勤の迅速化"_s,
                                 u"誤入力の取消"_s,       u"タイムカードの形式"_s,
                                 u"タイムカードの文字"_s, u"出退表示ボードのHTML出力"_s,
                                 u"変換元.html"_s};
    // Object names TabSheet1 to TabSheet7 follow the tab order, the same 1-based numbering Page
    // uses.
    for (int i = 0; i < 7; ++i) {
        pages_[i]->setObjectName(u"TabSheet%1"_s.arg(i + 1));
        pageCtrl_->addTab(pages_[i], captions[i]);
    }
    // All seven captions show at once, whole, in the dialog's font: the tab control asks for
    // the width of its captions instead of hiding pages 6 and 7 behind scroll arrows.
    pageCtrl_->setUsesScrollButtons(false);
    pageCtrl_->setElideMode(Qt::ElideNone);
    connect(pageCtrl_, &QTabWidget::currentChanged, this, &TSettei::OnPageChanged);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"BtnOK"_s);
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(u"キャンセル"_s, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"BtnCancel"_s);
    QPushButton* help = buttons->addButton(u"ヘルプ(&H)"_s, QDialogButtonBox::HelpRole);
    help->setObjectName(u"BtnHelp"_s);
    help->setToolTip(u"表示中のタブの解説ページへ"_s);
    connect(ok, &QPushButton::clicked, this, &TSettei::PressOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this,
            [this] { services_.help.ShowHelp(PageHelpContext()); });
    // F1 anywhere in the dialog opens the same page-specific help as the Help button.
    auto* f1 = new QAction(this);
    f1->setShortcut(Qt::Key_F1);
    f1->setShortcutContext(Qt::WindowShortcut);
    connect(f1, &QAction::triggered, this, [this] { services_.help.ShowHelp(PageHelpContext()); });
    addAction(f1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pageCtrl_);
    layout->addWidget(buttons);
    pageCtrl_->setCurrentIndex(0);
    // Called directly because setting index 0 on a tab widget already at 0 emits no change, and
    // the input method flags must be set before the first showing.
    OnPageChanged(0);
    KeepEnterForDefault(*this);
}

QWidget* TSettei::Page(int number) const {
    // Page numbers count from 1 like the tab captions; anything outside 1 to 7 gives null.
    return number >= 1 && number <= 7 ? pages_[number - 1] : nullptr;
}

int TSettei::PageHelpContext() const {
    const int i = pageCtrl_->currentIndex();
    // With no current tab (index −1) the first page's help context is used.
    return i >= 0 && i < 7 ? kOptionsPageHelp[i] : kOptionsPageHelp[0];
}

int TSettei::ItemIndex(const QString& group) const {
    const QButtonGroup* g = groups_.value(group);
    // Radio groups are found by name in groups_; an unknown name or a group with nothing checked
    // gives −1.
    return g ? g->checkedId() : -1;
}

void TSettei::SetItemIndex(const QString& group, int item) {
    // Unknown groups and ids with no button are ignored, leaving the group as it was.
    if (QButtonGroup* g = groups_.value(group); g && g->button(item))
        g->button(item)->setChecked(true);
}

void TSettei::FollowSound() {
    const bool on = cbxOtoPlay_->isChecked();
    gBoxOto_->setEnabled(on);
    SetLabelFace(lbOtoFde_, on);
    SetLabelFace(lbOtoFtai_, on);
}

void TSettei::FollowSaveAll() {
    const bool on = chkSaveAll_->isChecked();
    lbAllTCdirCaption_->setEnabled(on);
    SetLabelFace(lbAllTCdir_, on);
    btnAllTCdir_->setEnabled(on);
}

void TSettei::FollowHolidayMark() {
    const bool on = cbxUseKyu_->isChecked();
    lbKyuChr_->setEnabled(on);
    edKyuChr_->setEnabled(on);
}

void TSettei::OnPageChanged(int index) {
    // The card texts are Japanese words: the input method is on for that page only.
    const bool on = index == 4;
    for (QWidget* w : {static_cast<QWidget*>(edKyuChr_), static_cast<QWidget*>(memoKyu_),
                       static_cast<QWidget*>(memoMemo_)})
        w->setAttribute(Qt::WA_InputMethodEnabled, on);
    // Updating ImEnabled makes the input method reread the flag for the focused widget now rather
    // than at the next focus change.
    if (QGuiApplication::inputMethod())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

void TSettei::Prepare() {
    if (firstShowing_ && mainWindow_) {
        move(mainWindow_->frameGeometry().topLeft() + QPoint(20, 20));
        firstShowing_ = false;
    }
    const Options& o = options_;
    const OptionsInput in = o.CurrentInput();
    // A fresh copy of the committed paths, so browsing in an earlier, cancelled run leaves no
    // trace.
    working_ = o.CommittedPaths();

    cbxUseNumLock_->setChecked(in.numPadKeys);
    // Each of the two key options stays locked while Options reports those keys in use, so it can
    // be seen but not changed.
    cbxUseNumLock_->setEnabled(!o.NumPadKeysInUse());
    cbxUseShift_->setChecked(in.shiftKeys);
    cbxUseShift_->setEnabled(!o.ShiftKeysInUse());
    cbxNumLockSOn_->setChecked(in.numLockAtStart);
    cbxDblClick_->setChecked(in.doubleClick);

    SetItemIndex(u"RG_ShainF1"_s, in.employeeManualOnF1 ? 1 : 0);
    cbxOtoPlay_->setChecked(in.sound);
    ShowPath(lbOtoFde_, working_.clockInSound);
    ShowPath(lbOtoFtai_, working_.clockOutSound);
    FollowSound();

    edMinTorikesi_->setValue(in.undoMinutes);

    SetItemIndex(u"RG_UseRan2"_s, in.twoPairs ? 1 : 0);
    SetItemIndex(u"RG_Tetuya"_s, in.overnightRule);
    // Button 0 of ChkTCext means the text extension is on and button 1 off; Input reads any other
    // value, even nothing checked, as on.
    SetItemIndex(u"ChkTCext"_s, in.textExtension ? 0 : 1);
    chkSaveAll_->setChecked(in.saveAll);
    ShowPath(lbAllTCdir_, working_.saveAllFolder);
    FollowSaveAll();

    cbxUseKyu_->setChecked(in.holidayMark);
    edKyuChr_->setText(in.holidayChar);
    FollowHolidayMark();
    shownMemo_ = in.memoWords;
    shownRemarks_ = in.remarksWords;
    memoKyu_->setPlainText(WordsText(shownMemo_));
    memoMemo_->setPlainText(WordsText(shownRemarks_));
    // The modified flags are cleared after filling, so Input can tell an untouched list from an
    // edited one.
    memoKyu_->document()->setModified(false);
    memoMemo_->document()->setModified(false);

    // Reapplied for whichever tab the last run left current, since the dialog keeps it.
    OnPageChanged(pageCtrl_->currentIndex());
    emit Opened();
    KeepEnterForDefault(*this); // also the buttons of the HTML pages, made after the dialog
}

int TSettei::ShowModal() {
    Prepare();
    return exec();
}

OptionsInput TSettei::Input() const {
    OptionsInput in;
    in.numPadKeys = cbxUseNumLock_->isChecked();
    in.shiftKeys = cbxUseShift_->isChecked();
    in.doubleClick = cbxDblClick_->isChecked();
    in.employeeManualOnF1 = ItemIndex(u"RG_ShainF1"_s) == 1;
    in.undoMinutes = edMinTorikesi_->value();
    in.twoPairs = ItemIndex(u"RG_UseRan2"_s) == 1;
    // No checked button reads as rule 0 rather than −1.
    in.overnightRule = std::max(0, ItemIndex(u"RG_Tetuya"_s));
    in.holidayMark = cbxUseKyu_->isChecked();
    in.holidayChar = edKyuChr_->text();
    in.numLockAtStart = cbxNumLockSOn_->isChecked();
    in.sound = cbxOtoPlay_->isChecked();
    in.saveAll = chkSaveAll_->isChecked();
    in.textExtension = ItemIndex(u"ChkTCext"_s) != 1;
    // An untouched list stays as it is, word for word.
    in.memoWords =
        memoKyu_->document()->isModified() ? SplitLines(memoKyu_->toPlainText()) : shownMemo_;
    in.remarksWords =
        memoMemo_->document()->isModified() ? SplitLines(memoMemo_->toPlainText()) : shownRemarks_;
    return in;
}

void TSettei::PressOk() {
    // ApplyOptions gets the working paths apart from the widget values, since only the browse
    // buttons change them.
    const ApplyReport report = options_.ApplyOptions(Input(), working_);
    ShowReport(report);
    emit Accepted();
    accept();
}

void TSettei::ShowReport(const ApplyReport& report) {
    // A refused switch of the pair count is shown as information with its own help page; all
    // errors are joined, a blank line between each, into one error message.
    if (report.pairs.outcome == PairSwitch::Refused)
        services_.messages.Show(report.pairs.message, MsgKind::Information, MsgOk | MsgHelp,
                                kPairCountHelp, this);
    if (!report.errors.isEmpty())
        services_.messages.Show(report.errors.join(u"\n\n"_s), MsgKind::Error, MsgOk, 0, this);
}

void TSettei::done(int result) {
    // Every close but Accepted (Cancel, Esc or the window's close button) emits Cancelled; PressOk
    // comes here through accept, so it emits only Accepted.
    if (result != QDialog::Accepted)
        emit Cancelled();
    QDialog::done(result);
}

void TSettei::BrowseSound(bool clockIn) {
    const QString committed =
        clockIn ? options_.Set().clockInSound : options_.Set().clockOutSound;
    // Browsing starts at the committed file, not at one chosen earlier in this run, or at the
    // documents folder when none is set.
    const QString start = committed.isEmpty() ? options_.Documents() : committed;
    const QString caption = clockIn ? u"参照 - ［開く］と出勤時の音に設定します。"_s
                                    : u"参照 - ［開く］と退勤時の音に設定します。"_s;
    const QString chosen = services_.files.OpenFileName(this, caption, start, kSoundFilter);
    // A cancelled file dialog or a file that CheckWavFile rejects leaves the working path and
    // label unchanged; for a rejected file Playable has already shown why.
    if (chosen.isEmpty() || !Playable(chosen))
        return;
    (clockIn ? working_.clockInSound : working_.clockOutSound) = chosen;
    ShowPath(clockIn ? lbOtoFde_ : lbOtoFtai_, chosen);
}

bool TSettei::Playable(const QString& wavPath) {
    const WavCheck check = CheckWavFile(wavPath);
    if (!check.playable)
        services_.messages.Show(UnplayableWavText(check), MsgKind::Error, MsgOk, 0, this);
    return check.playable;
}

void TSettei::PlaySound(const QString& wavPath) {
    // An empty path plays nothing and shows no message.
    if (!wavPath.isEmpty() && Playable(wavPath))
        services_.sound.Play(wavPath);
}

void TSettei::BrowseSaveAllFolder() {
    const QString chosen = services_.files.FolderName(
        this, u"選択したフォルダを「保存フォルダ」にします。"_s, options_.Set().saveAllFolder);
    // A cancelled folder choice keeps the previous folder.
    if (chosen.isEmpty())
        return;
    working_.saveAllFolder = chosen;
    ShowPath(lbAllTCdir_, chosen);
}
