#include "cards/UFdata.h"

#include "base/Helpers.h"
#include "base/Settings.h"
#include "cards/CardGridView.h"
#include "cards/CardPersonPanel.h"
#include "cards/ULogs.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kSection = u"SubWnd"_s;
constexpr int kDesignHeight = 560;
const QString kMonthChanged = u"月が替わったため、この画面の訂正は行えません。\n"_s
                              u"ファイルを読ませ直してください。"_s;
} // namespace

TFdata::TFdata(RecorderState& state, CorrectionLog& log, FileCorrectionServices services,
               QWidget* parent)
    : QDialog(parent), s_(state), log_(log), services_(std::move(services)),
      correction_(state, log, data_) {
    setObjectName(u"TFdata"_s);
    setWindowTitle(u"ファイルで訂正"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    BuildCommands();
    BuildMenus();
    layout->addWidget(toolBar_);

    panelPerson_ = new CardPersonPanel(this);
    connect(panelPerson_, &CardPersonPanel::Closed, this,
            [this] { actions_[u"ActPersonF"_s]->setChecked(false); });
    layout->addWidget(panelPerson_);

    grid_ = new CardGridView(data_, this);
    grid_->setObjectName(u"FSG"_s);
    grid_->SetMarks([this](int c, int r) { return correction_.Mark(c, r); });
    grid_->SetLineInset(2);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        UpdateActions();
        popup_->popup(grid_->viewport()->mapToGlobal(pos));
    });
    connect(grid_, &CardGridView::SelectionMoved, this, [this] {
        ShowSelectionStatus();
        UpdateActions();
    });
    layout->addWidget(grid_, 1);

    auto* bar = new QStatusBar(this);
    BuildStatusBar(bar);
    layout->addWidget(bar);

    ReadSettings();
    BuildCardLayout(data_, s_);
    ApplyFont();
}

TFdata::~TFdata() {
    WriteSettings();
}

QAction* TFdata::AddAction(const QString& name, const QString& caption, const QKeySequence& key,
                           const QString& hint) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    if (!key.isEmpty())
        a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    if (!hint.isEmpty()) {
        a->setToolTip(hint);
        a->setStatusTip(hint);
    }
    addAction(a);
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
    connect(AddAction(u"ActFontLF"_s, u"大きくする(&L)"_s, QKeySequence(u"Ctrl+L"_s)),
            &QAction::triggered, this, [this] {
                if (fontHeight_ < kCardFontMax)
                    ChangeFont(fontHeight_ + 1);
            });
    connect(AddAction(u"ActFontSF"_s, u"小さくする(&S)"_s, QKeySequence(u"Ctrl+S"_s)),
            &QAction::triggered, this, [this] {
                if (fontHeight_ > kCardFontMin)
                    ChangeFont(fontHeight_ - 1);
            });
    connect(AddAction(u"ActFontMF"_s, u"初期の大きさにする(&M)"_s, QKeySequence(u"Ctrl+M"_s)),
            &QAction::triggered, this, [this] {
                if (fontHeight_ != kCardFontDefault)
                    ChangeFont(kCardFontDefault);
            });
    connect(AddAction(u"ActFDataHelp"_s, u"ヘルプ(&H)"_s, Qt::Key_F1), &QAction::triggered, this,
            [this] { services_.help.ShowHelp(kFileCorrectionHelp); });

}

// The style's icons are image files to decode: they are taken when the window is first
// prepared, not at start-up, where the window stays hidden.
void TFdata::SetCommandIcons() {
    if (iconsSet_)
        return;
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
    QMenu* other = menuBar->addMenu(u"その他(&S)"_s);
    other->addAction(a(u"ActPersonF"));
    QMenu* fonts = other->addMenu(u"文字の大きさ(&M)"_s);
    fonts->addActions({a(u"ActFontLF"), a(u"ActFontSF"), a(u"ActFontMF")});
    other->addAction(a(u"ActFDataHelp"));

    popup_ = new QMenu(this);
    popup_->addAction(a(u"ActFKirikae"));

    toolBar_ = new QToolBar(this);
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar_->addActions({a(u"ActFKirikae"), a(u"ActFTeisei"), a(u"ActPersonF")});
}

void TFdata::BuildStatusBar(QWidget* barWidget) {
    auto* bar = static_cast<QStatusBar*>(barWidget);
    bar->setSizeGripEnabled(true);
    auto* panel = new QWidget(bar);
    panel->setFixedSize(184, 28);
    btnClose_ = new QPushButton(u"閉じる(&C)"_s, panel);
    btnClose_->setObjectName(u"BtnClose"_s);
    btnClose_->setToolTip(u"未訂正のデータがあれば、措置を問合せて閉じる"_s);
    btnClose_->setGeometry(3, 3, 86, 22);
    connect(btnClose_, &QPushButton::clicked, this, [this] { accept(); });
    auto* help = new QPushButton(u"ヘルプ(&H)"_s, panel);
    help->setObjectName(u"BtnHelp"_s);
    help->setToolTip(u"解説ページへ"_s);
    help->setGeometry(92, 3, 86, 22);
    connect(help, &QPushButton::clicked, actions_[u"ActFDataHelp"_s], &QAction::trigger);
    for (QPushButton* b : {btnClose_, help}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    bar->addWidget(panel);
    status_ = new QLabel(bar);
    status_->setObjectName(u"StsB1"_s);
    status_->setToolTip(u"選択セルの元のデータ"_s);
    bar->addWidget(status_, 1);
}

void TFdata::ReadSettings() {
    SettingsStore& st = services_.settings;
    placement_ = new WindowPlacement(*this, st, {kSection, u"FDTL"_s, u"FDTT"_s, {}, u"FDTH"_s});
    fontHeight_ = std::clamp(-st.ReadInt(kSection, u"FDTFH"_s, -kCardFontDefault), kCardFontMin,
                             kCardFontMax);
}

void TFdata::WriteSettings() {
    SettingsStore& st = services_.settings;
    placement_->Save(); // a window never shown keeps what it read
    st.SetValue(kSection, u"FDTFH"_s, -fontHeight_);
}

void TFdata::ApplyFont() {
    grid_->SetCardFont(fontHeight_);
}

void TFdata::ChangeFont(int height) {
    fontHeight_ = height;
    ApplyFont();
    FitCardColumns(data_, s_);
    grid_->ApplyWidths();
}

bool TFdata::ReadCardFile(const CardFileMatchContext& match) {
    if (!services_.files)
        return false;
    const QString path = services_.files->OpenFileName(
        parentWidget(), u"前月または今月のタイムカードファイルを開く"_s, services_.documents,
        u"ＣＳＶファイル(*.csv)|*.csv"_s);
    if (path.isEmpty())
        return false;
    QString error;
    std::optional<CardFileData> file = ::ReadCardFile(path, &error);
    if (!file) {
        match.messages.Show(error, MsgKind::Error, MsgOk, kFileCorrectionHelp, match.over);
        return false;
    }
    if (!MatchCardFile(s_, log_, *file, match))
        return false;
    file_ = std::move(*file);
    setWindowTitle(u" "_s + file_.displayName + u" - "_s + file_.fileName + u" ファイルで訂正"_s);
    return true;
}

bool TFdata::Prepare() {
    if (file_.employeeNo == 0 || !s_.card.Holds(file_.employeeNo))
        return false;
    SetCommandIcons();
    panelPerson_->hide();
    actions_[u"ActPersonF"_s]->setChecked(false);
    correction_.Open(file_);

    grid_->Reload();
    const int width = FitCardColumns(data_, s_);
    grid_->ApplyWidths();
    // The first showing goes 20 pixels right and below the main window, unless it stood
    // somewhere before; the width always follows the columns.
    const QRect parentFrame = parentWidget() ? parentWidget()->frameGeometry() : QRect();
    placement_->Restore(parentFrame.topLeft() + QPoint(20, 20), QSize(width, kDesignHeight));
    resize(width, height());
    placement_->Fit();

    const int last = correction_.LastTimeRow();
    grid_->Select(1, last);
    grid_->ScrollRowToBottom(last);
    status_->clear();
    grid_->viewport()->update();
    grid_->setFocus();
    UpdateActions();
    return true;
}

int TFdata::ShowModal() {
    if (!Prepare())
        return QDialog::Rejected;
    return exec();
}

void TFdata::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The viewport has its real height only now: today's row goes to the bottom again.
    if (correction_.IsOpen())
        grid_->ScrollRowToBottom(correction_.LastTimeRow());
}

void TFdata::done(int result) {
    if (correction_.IsOpen() && !correction_.StillValid()) {
        services_.messages.Show(kMonthChanged, MsgKind::Information, MsgOk, kFileCorrectionHelp,
                                this);
        correction_.Close(false);
    }
    if (correction_.IsOpen()) {
        bool keep = false;
        if (correction_.HasUnsettled()) {
            const int answer = services_.messages.Show(
                correction_.CloseQuestion(), MsgKind::Confirmation,
                MsgYes | MsgNo | MsgCancel | MsgHelp, kFileCorrectionHelp, this);
            if (answer != MsgYes && answer != MsgNo)
                return; // the window stays open
            keep = answer == MsgYes;
        }
        const SaveResult saved = correction_.Close(keep);
        if (!saved.ok) {
            // The card on disk is the older one: read it again next time.
            s_.card.Clear();
            services_.messages.Show(saved.error, MsgKind::Error, MsgOk, 0, this);
        }
    }
    QDialog::done(result);
}

void TFdata::ShowSelectionStatus() {
    status_->setText(correction_.StatusFor(grid_->SelectedColumn(), grid_->SelectedRow()));
}

void TFdata::ActFKirikae() {
    const int c = grid_->SelectedColumn(), r = grid_->SelectedRow();
    const CardMark m = correction_.Mark(c, r);
    if (m != CardMark::Candidate && m != CardMark::OnHold)
        return;
    correction_.Kirikae(c, r);
    grid_->viewport()->update();
    UpdateActions();
}

void TFdata::ActFTeisei() {
    if (!correction_.IsOpen() || correction_.Candidates() == 0)
        return;
    if (!correction_.StillValid()) {
        services_.messages.Show(kMonthChanged, MsgKind::Information, MsgOk, kFileCorrectionHelp,
                                this);
        return;
    }
    const int answer =
        services_.messages.Show(correction_.TeiseiQuestion(), MsgKind::Confirmation,
                                MsgOk | MsgCancel | MsgHelp, kFileCorrectionHelp, this);
    if (answer != MsgOk)
        return;
    const CorrectionMarks::Applied applied = correction_.Teisei();
    if (!applied.saved)
        services_.messages.Show(CardNotSavedText(s_.card.Card().header.employeeNo, applied.saved),
                                MsgKind::Error, MsgOk | MsgHelp, kFileCorrectionHelp, this);
    grid_->viewport()->update();
    ShowSelectionStatus();
    UpdateActions();
}

void TFdata::ActLog() {
    if (logs_)
        logs_->ShowAppliedOfBufferedEmployee();
}

void TFdata::ActFInfo() {
    services_.messages.Show(FileInfoText(file_), MsgKind::Information, MsgOk, kFileCorrectionHelp,
                            this);
}

QLabel* TFdata::PersonLabel(int i) const { return panelPerson_->Label(i); }

void TFdata::ActPersonF() {
    const TTCA& h = s_.card.Card().header;
    panelPerson_->SetCard(h);
    panelPerson_->setVisible(actions_[u"ActPersonF"_s]->isChecked());
}

void TFdata::UpdateActions() {
    const CardMark m = correction_.Mark(grid_->SelectedColumn(), grid_->SelectedRow());
    actions_[u"ActFKirikae"_s]->setEnabled(m == CardMark::Candidate || m == CardMark::OnHold);
    actions_[u"ActFTeisei"_s]->setEnabled(correction_.Candidates() > 0);
}
