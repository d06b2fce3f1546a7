#include "browse/UTabulo.h"

#include "base/Csv.h"
#include "browse/UHHyo.h"
#include "base/Helpers.h"
#include "base/FileIO.h"
#include "base/Settings.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include "browse/TabStrip.h"
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kSection = u"Tool"_s;
constexpr int kDefaultFontHeight = -16;
constexpr int kDesignWidth = 345;
constexpr int kDesignHeight = 382;

QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath(); }
} // namespace

TJR::TJR(const StartArgs& start, BrowseContext& context)
    : context_(context), lastColumn_(start.lastColumn), blockRows_(start.blockRows),
      cardPath_(start.cardPath), notices_(start.notices) {
    setObjectName(u"TJR"_s);
    setWindowTitle(u"タイムカード縦覧"_s);
    BuildActions();
    BuildMenus();
    BuildControls();

    // Window values and the grid font of the last run.
    placement_ = new WindowPlacement(
        *this, context_.settings, {kSection, u"JRL"_s, u"JRT"_s, u"JRW"_s, u"JRH"_s});
    placement_->Restore(QPoint(50, 50), QSize(kDesignWidth, kDesignHeight));
    placement_->Fit();
    ReadSettings();

    // The grid of one card: row 0 of the card is the header with the column letters.
    dg_->setColumnCount(lastColumn_ + 1);
    dg_->setRowCount(blockRows_ - 1);
    QStringList letters;
    for (int j = 0; j <= lastColumn_; ++j)
        letters << QString(QChar(u'A' + j));
    dg_->setHorizontalHeaderLabels(letters);
    for (int r = 0; r < dg_->rowCount(); ++r)
        for (int c = 0; c < dg_->columnCount(); ++c)
            dg_->setItem(r, c, new QTableWidgetItem);
    ApplyGridFont();

    if (start.cardMissing)
        ShowHowToMakeCardFile();
    else
        ReadCardFile(cardPath_);
    {
        const QSignalBlocker block(tabCtrl_);
        for (const QString& caption : blocks_.TabCaptions())
            tabCtrl_->addTab(caption);
    }
    actNextTab_->setEnabled(TabCount() > 0);
    actPreviousTab_->setEnabled(TabCount() > 0);
    if (TabCount() > 0) {
        tabCtrl_->setCurrentIndex(0);
        ShowTab();
    }
    dg_->setCurrentCell(0, 0);

    // Tables of the list are kept beside the card file; the tool always starts without one.
    listFolder_ = FolderOf(cardPath_);
    tables_ = TableList::Read(listFolder_ + u"/TCJ0H.dat"_s);
    {
        const QSignalBlocker block(fileCBox_);
        for (const TableEntry& e : tables_.Entries())
            fileCBox_->addItem(e.name);
        fileCBox_->setCurrentIndex(-1);
    }
    actFileRun_->setEnabled(false);

    hyo_ = std::make_unique<THyo>(*this, context_);
    noticeText_->setText(notices_.join(u' '));
    noticeText_->setVisible(!notices_.isEmpty());
    copyCount_ = 0;
    UpdateCaption();
}

TJR::~TJR() {
    hyo_.reset();
    WriteSettings();
}

QAction* TJR::MakeAction(const char* name, const QString& caption, const QKeySequence& key,
                         int helpContext) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        action->setShortcut(key);
    if (helpContext > 0)
        action->setWhatsThis(QString::number(helpContext));
    addAction(action);
    return action;
}

void TJR::BuildActions() {
    actFileOpen_ = MakeAction("ActFileOpen", u"ファイルを開いてセットする(&O)..."_s,
                              QKeySequence(u"Ctrl+O"_s), 750);
    actReload_ = MakeAction("ActReload", u"更新した同じファイルを読む(&R)"_s, {}, 750);
    actHyoShow_ = MakeAction("ActHyoShow", u"時刻変換表ウィンドウ(&W)..."_s,
                             QKeySequence(u"Ctrl+W"_s), 760);
    actDel_ = MakeAction("ActDel", u"時刻変換表の一覧から削除(&D)..."_s, {}, 750);
    actFileRun_ = MakeAction("ActFileRun", u"表計算ソフト等で開く(&E)"_s, {}, 750);
    actExit_ = MakeAction("ActExit", u"縦覧の終了(&X)"_s, {}, 0);
    actXX_ = MakeAction("ActXX", u"X.. ⇒ X..  無変換（普通のコピー）(&N)"_s, {}, 740);
    actXY_ = MakeAction("ActXY", u"X ⇒ Y.. １列を変換値の列にする(&Y)"_s, {}, 740);
    actXXY_ = MakeAction("ActXXY", u"X ⇒ X Y.. 右に変換値の列を加える(&A)"_s, {}, 740);
    actSpc_ = MakeAction("ActSpc", u"→ a b ..  空白で結合した１行にする(&B)"_s, {}, 740);
    actNextTab_ =
        MakeAction("ActNextTab", u"右(次)の社員へ(&R)"_s, QKeySequence(u"Ctrl+R"_s), 710);
    actPreviousTab_ = MakeAction("ActPreviousTab", u"左の社員に戻る(&L)"_s, {}, 710);
    actCopy_ = MakeAction("ActCopy", u"コピー（転記）(&C)"_s, QKeySequence(u"Ctrl+C"_s), 720);
    actFontL_ = MakeAction("ActFontL", u"拡大 (&L)"_s, QKeySequence(u"Ctrl+L"_s), 710);
    actFontS_ = MakeAction("ActFontS", u"縮小 (&S)"_s, QKeySequence(u"Ctrl+S"_s), 710);
    actFontD_ = MakeAction("ActFontD", u"初期の大きさ (&M)"_s, QKeySequence(u"Ctrl+M"_s), 710);
    actShowStsB_ = MakeAction("ActShowStsB", u"ステータスバーを表示する(&S)"_s, {}, 710);
    actHelpTabulo_ = MakeAction("ActHelpTabulo", u"ヘルプを表示(&H)"_s, QKeySequence(Qt::Key_F1), 0);

    modeGroup_ = new QActionGroup(this);
    for (QAction* a : {actXX_, actXY_, actXXY_}) {
        a->setCheckable(true);
        modeGroup_->addAction(a);
    }
    actXX_->setChecked(true);
    actXY_->setEnabled(false);
    actXXY_->setEnabled(false);
    actSpc_->setCheckable(true);
    actShowStsB_->setCheckable(true);
    actShowStsB_->setChecked(true);

    connect(actFileOpen_, &QAction::triggered, this, &TJR::OpenTableFile);
    connect(actReload_, &QAction::triggered, this, &TJR::ReloadTable);
    connect(actHyoShow_, &QAction::triggered, this, &TJR::ShowHyoWindow);
    connect(actDel_, &QAction::triggered, this, &TJR::DeleteTableEntry);
    connect(actFileRun_, &QAction::triggered, this, &TJR::RunTableFile);
    connect(actExit_, &QAction::triggered, this, &QWidget::close);
    for (QAction* a : {actXX_, actXY_, actXXY_, actSpc_})
        connect(a, &QAction::triggered, this, &TJR::UpdateCopyButton);
    connect(actNextTab_, &QAction::triggered, this, [this] { MoveTab(1); });
    connect(actPreviousTab_, &QAction::triggered, this, [this] { MoveTab(-1); });
    connect(actCopy_, &QAction::triggered, this, &TJR::CopySelection);
    connect(actFontL_, &QAction::triggered, this, [this] {
        if (fontHeight_ >= -32)
            SetFontHeight(fontHeight_ - 1);
    });
    connect(actFontS_, &QAction::triggered, this, [this] {
        if (fontHeight_ <= -10)
            SetFontHeight(fontHeight_ + 1);
    });
    connect(actFontD_, &QAction::triggered, this, [this] {
        if (fontHeight_ != kDefaultFontHeight)
            SetFontHeight(kDefaultFontHeight);
    });
    connect(actShowStsB_, &QAction::toggled, this,
            [this](bool on) { statusBar()->setVisible(on); });
    connect(actHelpTabulo_, &QAction::triggered, this, [this] { context_.help.ShowHelp(700); });
}

void TJR::BuildMenus() {
    QMenu* file = menuBar()->addMenu(u"時刻変換表(&F)"_s);
    file->addActions({actFileOpen_, actReload_, actHyoShow_, actDel_, actFileRun_});
    file->addSeparator();
    file->addAction(actExit_);
    QMenu* modes = menuBar()->addMenu(u"転記方法(&H)"_s);
    modes->addActions({actXX_, actXY_, actXXY_});
    modes->addSeparator();
    modes->addAction(actSpc_);
    QMenu* edit = menuBar()->addMenu(u"編集(&E)"_s);
    edit->addActions({actNextTab_, actPreviousTab_});
    edit->addSeparator();
    edit->addAction(actCopy_);
    QMenu* other = menuBar()->addMenu(u"その他(&O)"_s);
    QMenu* font = other->addMenu(u"フォントの大きさ(&F)"_s);
    font->addActions({actFontL_, actFontS_, actFontD_});
    other->addAction(actShowStsB_);
    other->addAction(actHelpTabulo_);
}

void TJR::BuildControls() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(2, 2, 2, 0);
    column->setSpacing(2);

    auto* top = new QHBoxLayout;
    tugiBtn_ = new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), u"(&R)"_s, central);
    tugiBtn_->setObjectName(u"TugiBtn"_s);
    tugiBtn_->setToolTip(actNextTab_->text());
    connect(tugiBtn_, &QPushButton::clicked, actNextTab_, &QAction::trigger);
    copyBtn_ = new QPushButton(u"コピー(&C)"_s, central);
    copyBtn_->setObjectName(u"CopyBtn"_s);
    copyBtn_->setToolTip(u"コピーまたは変換後に転記する"_s);
    copyBtn_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    connect(copyBtn_, &QPushButton::clicked, this, &TJR::CopySelection);

    auto* tablePanel = new QWidget(central);
    auto* tableLayout = new QVBoxLayout(tablePanel);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    auto* tableRow = new QHBoxLayout;
    tableRow->addWidget(new QLabel(u"時刻変換表"_s, tablePanel));
    btnHenkanHyo_ = new QToolButton(tablePanel);
    btnHenkanHyo_->setObjectName(u"BtnHenkanHyo"_s);
    btnHenkanHyo_->setText(u"ウィンドウ"_s);
    btnHenkanHyo_->setToolTip(u"時刻変換表のウィンドウを出す"_s);
    btnHenkanHyo_->setCheckable(true);
    connect(btnHenkanHyo_, &QToolButton::toggled, this, [this](bool down) {
        if (down)
            ShowHyoWindow();
        else
            hyo_->close();
    });
    tableRow->addWidget(btnHenkanHyo_);
    tableRow->addStretch();
    tableLayout->addLayout(tableRow);
    fileCBox_ = new QComboBox(tablePanel);
    fileCBox_->setObjectName(u"FileCBox"_s);
    fileCBox_->setMaxVisibleItems(10);
    fileCBox_->setToolTip(u"時刻の種別に応じて選択してください。"_s);
    connect(fileCBox_, &QComboBox::activated, this, &TJR::ChooseTable);
    tableLayout->addWidget(fileCBox_);

    top->addWidget(tugiBtn_);
    top->addWidget(copyBtn_);
    top->addWidget(tablePanel, 1);
    column->addLayout(top);

    tabCtrl_ = new TabStrip(central);
    tabCtrl_->setObjectName(u"TabCtrl"_s);
    tabCtrl_->setToolTip(u"横一列に並び、幅が狭いとスクロールボタンが出ます。"_s);
    connect(tabCtrl_, &TabStrip::currentChanged, this, [this](int index) {
        if (index >= 0)
            ShowTab();
    });
    column->addWidget(tabCtrl_);

    dg_ = new QTableWidget(central);
    dg_->setObjectName(u"DG"_s);
    dg_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dg_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    dg_->verticalHeader()->hide();
    dg_->verticalHeader()->setMinimumSectionSize(1);
    dg_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    dg_->horizontalHeader()->setMinimumSectionSize(1);
    dg_->setWordWrap(false);
    // Columns are measured for their text plus a few pixels, as the cards are: no elision
    // and no extra item padding.
    dg_->setTextElideMode(Qt::ElideNone);
    dg_->setStyleSheet(u"QTableView::item { padding: 0px 2px 0px 2px; }"_s);
    dg_->setContextMenuPolicy(Qt::ActionsContextMenu);
    dg_->addActions({actXX_, actXY_, actXXY_, actSpc_, actCopy_});
    column->addWidget(dg_, 1);
    howTo_ = new QLabel(central);
    howTo_->setObjectName(u"HowTo"_s);
    howTo_->setWordWrap(true);
    howTo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    howTo_->setMargin(12);
    howTo_->hide();
    column->addWidget(howTo_, 1);

    setCentralWidget(central);
    stsText_ = new QLabel(this);
    stsText_->setObjectName(u"StsB"_s);
    statusBar()->addWidget(stsText_, 1);
    noticeText_ = new QLabel(this);
    noticeText_->setObjectName(u"Notices"_s);
    statusBar()->addPermanentWidget(noticeText_);
}

void TJR::ReadSettings() {
    const SettingsStore& s = context_.settings;
    // A damaged height falls back into the range the font commands keep to.
    fontHeight_ = std::clamp(s.ReadInt(kSection, u"JRFH"_s, kDefaultFontHeight), -33, -9);
    openFolder_ = s.ReadString(kSection, u"JRO"_s, context_.documents);
    dialogFolder_ = openFolder_;
}

void TJR::WriteSettings() {
    if (!tables_.Write(listFolder_ + u"/TCJ0H.dat"_s))
        qWarning("TCJ0H.dat could not be written");
    SettingsStore& s = context_.settings;
    placement_->Save();
    s.SetValue(kSection, u"JRFH"_s, fontHeight_);
    s.SetValue(kSection, u"JRO"_s, openFolder_);
    s.Sync();
}

void TJR::ReadCardFile(const QString& path) {
    QString error;
    const auto lines = ReadTextFile(path, &error);
    if (!lines) {
        ShowMessage(path + u" が開けません。\n\n"_s + error, MsgKind::Error, 700);
        notices_ << u"タイムカードのファイルが読めません。"_s;
        return;
    }
    blocks_ = CardBlocks(*lines, blockRows_);
    if (blocks_.TabCount() == 0)
        notices_ << u"ファイルに社員のデータがありません。"_s;
    else if (blocks_.LastBlockIncomplete())
        notices_ << u"最後の社員のデータが途中で切れています。"_s;
}

void TJR::ShowHowToMakeCardFile() {
    // Started from the desktop menu before the recorder has written a card file: not an
    // error, just the way to get one.
    howTo_->setText(
        u"縦覧するタイムカードのファイルは、まだありません。\n\n"
        "ポントレックで「前月分タイムカード縦覧」（Ctrl+L）または「今月分タイムカード縦覧」"
        "（Ctrl+N）を選ぶと、その月の全員のタイムカードがファイルになり、この縦覧で開きます。\n\n"
        "その後は、このメニューから開いても、最後に作ったファイルが表示されます。"_s);
    howTo_->show();
    tabCtrl_->hide();
    dg_->hide();
}

void TJR::ShowMessage(const QString& text, MsgKind kind, int helpContext) {
    context_.messages.Show(text, kind, MsgOk | MsgHelp, helpContext, this);
}

void TJR::ShowTab() {
    const int t = CurrentTab();
    // Every cell is emptied first: a short or missing line must not leave the previous
    // employee's values on this employee's card.
    for (int r = 0; r < dg_->rowCount(); ++r)
        for (int c = 0; c < dg_->columnCount(); ++c)
            dg_->item(r, c)->setText(QString());
    const QList<QStringList> rows = blocks_.BlockFields(t);
    for (int k = 1; k <= rows.size() && k < blockRows_; ++k) {
        const QStringList& fields = rows[k - 1];
        for (int j = 0; j < fields.size() && j <= lastColumn_; ++j)
            dg_->item(k - 1, j)->setText(fields[j]);
    }
    FitColumns();
    copyCount_ = 0;
    UpdateCaption();
}

void TJR::FitColumns() {
    QList<QStringList> rows;
    rows.reserve(dg_->rowCount());
    for (int r = 0; r < dg_->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < dg_->columnCount(); ++c)
            cells << dg_->item(r, c)->text();
        rows << cells;
    }
    const QList<int> widths = FitColumnWidths(rows, lastColumn_, blockRows_, metrics_);
    for (int c = 0; c < widths.size(); ++c)
        dg_->setColumnWidth(c, widths[c]);
}

void TJR::UpdateCaption() {
    // Without any employee there is no name to show; the start caption stays.
    if (TabCount() == 0)
        return;
    setWindowTitle(BrowseTitle(CellText(1, 0), copyCount_));
    if (copyCount_ > 0)
        stsText_->setText(CopyStatusText(TabCaption(CurrentTab()), copyCount_, CurrentCopyMode()));
}

CopyMode TJR::CurrentCopyMode() const {
    if (actXY_->isChecked())
        return CopyMode::Convert;
    if (actXXY_->isChecked())
        return CopyMode::AddConverted;
    return CopyMode::Plain;
}

void TJR::CopySelection() {
    copyBtn_->setFocus();
    int top = dg_->currentRow(), left = dg_->currentColumn();
    int bottom = top, right = left;
    const auto ranges = dg_->selectedRanges();
    if (!ranges.isEmpty()) {
        top = ranges.first().topRow();
        left = ranges.first().leftColumn();
        bottom = ranges.first().bottomRow();
        right = ranges.first().rightColumn();
    }
    if (top < 0 || left < 0)
        return;
    QList<QStringList> rows;
    for (int r = top; r <= bottom; ++r) {
        QStringList cells;
        for (int c = left; c <= right; ++c)
            cells << dg_->item(r, c)->text();
        rows << cells;
    }
    context_.clipboard.SetText(
        BuildCopyText(rows, CurrentCopyMode(), actSpc_->isChecked(), &hyo_->Table()));
    ++copyCount_;
    UpdateCaption();
}

void TJR::SelectCells(int top, int left, int bottom, int right) {
    dg_->clearSelection();
    dg_->setCurrentCell(top - 1, left, QItemSelectionModel::NoUpdate);
    dg_->setRangeSelected(QTableWidgetSelectionRange(top - 1, left, bottom - 1, right), true);
}

void TJR::UpdateCopyButton() {
    QString caption = CopyButtonCaption(CurrentCopyMode());
    caption.replace(u"\r\n"_s, u"\n"_s);
    copyBtn_->setText(caption);
}

void TJR::MoveTab(int step) {
    const int n = TabCount();
    if (n == 0)
        return;
    tabCtrl_->setCurrentIndex(((CurrentTab() + step) % n + n) % n);
}

QString TJR::CellText(int row, int column) const {
    const QTableWidgetItem* item = dg_->item(row - 1, column);
    return item ? item->text() : QString();
}

int TJR::GridRows() const { return dg_->rowCount() + 1; }
int TJR::GridColumns() const { return dg_->columnCount(); }
int TJR::TabCount() const { return tabCtrl_->count(); }
int TJR::CurrentTab() const { return tabCtrl_->currentIndex(); }
QString TJR::TabCaption(int index) const { return tabCtrl_->tabText(index); }
QString TJR::StatusText() const { return stsText_->text(); }
QString TJR::NoticeText() const { return noticeText_->text(); }

void TJR::ApplyGridFont() {
    gridFont_ = QFont(u"ＭＳ ゴシック"_s);
    gridFont_.setPixelSize(-fontHeight_);
    dg_->setFont(gridFont_);
    // Row 0 with the column letters does not follow the grid's font by itself: set by hand.
    dg_->horizontalHeader()->setFont(gridFont_);
    const QFontMetrics fm(gridFont_);
    metrics_.charWidth = fm.horizontalAdvance(u'1');
    metrics_.rowHeight = fm.height() + 4;
    dg_->verticalHeader()->setDefaultSectionSize(metrics_.rowHeight);
    dg_->horizontalHeader()->setDefaultSectionSize(metrics_.DefaultColumnWidth());
    for (int c = 0; c < dg_->columnCount(); ++c)
        dg_->setColumnWidth(c, c == 0 ? metrics_.FirstColumnWidth() : metrics_.DefaultColumnWidth());
}

void TJR::SetFontHeight(int height) {
    fontHeight_ = height;
    ApplyGridFont();
}

void TJR::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!fitted_) {
        fitted_ = true;
        FitColumns();
    }
}

void TJR::closeEvent(QCloseEvent* event) {
    hyo_->close();
    QMainWindow::closeEvent(event);
}

void TJR::SetTableStatus(const QString& text) { stsText_->setText(text); }

void TJR::SetConvertModesEnabled(bool enabled) {
    actXY_->setEnabled(enabled);
    actXXY_->setEnabled(enabled);
}

void TJR::FallBackToPlainCopy() {
    if (!actXX_->isChecked()) {
        actXX_->setChecked(true);
        copyBtn_->setText(CopyButtonCaption(CopyMode::Plain));
    }
}

void TJR::ReleaseHyoButton() {
    const QSignalBlocker block(btnHenkanHyo_);
    btnHenkanHyo_->setChecked(false);
}

void TJR::ShowHyoWindow() {
    {
        const QSignalBlocker block(btnHenkanHyo_);
        btnHenkanHyo_->setChecked(true);
    }
    hyo_->ShowBesideBrowse();
}

void TJR::LoadAndReveal(const QString& path) {
    hyo_->LoadTable(path);
    if (!hyo_->TableUsable())
        ShowHyoWindow();
}

void TJR::OpenTableFile() {
    const auto chosen = context_.files.OpenFile(u"時刻変換表のＣＳＶファイルを開く"_s,
                                                u"ＣＳＶファイル （*.csv）|*.csv"_s, dialogFolder_);
    if (!chosen)
        return;
    const QString path = *chosen;
    const QString name = QFileInfo(path).fileName();
    int index = tables_.IndexOfName(name);
    if (index < 0) {
        index = tables_.Add(path);
        fileCBox_->insertItem(index, name);
    }
    fileCBox_->setCurrentIndex(index);
    actFileRun_->setEnabled(true);
    LoadAndReveal(path);
    openFolder_ = FolderOf(path);
}

void TJR::ChooseTable(int index) {
    if (index < 0 || index >= tables_.Count())
        return;
    fileCBox_->setCurrentIndex(index);
    actFileRun_->setEnabled(true);
    const TableEntry entry = tables_.At(index);
    if (QFileInfo::exists(entry.path)) {
        LoadAndReveal(entry.path);
        return;
    }
    ShowMessage(entry.name + u"\nこのファイルはリストから削除します。\n途中で移動・削除等があったようです。"_s,
                MsgKind::Error, 750);
    RemoveTableEntry();
}

void TJR::RemoveTableEntry() {
    const int index = fileCBox_->currentIndex();
    if (index < 0)
        return;
    tables_.Remove(index);
    fileCBox_->removeItem(index);
    fileCBox_->setCurrentIndex(-1);
    actFileRun_->setEnabled(false);
    hyo_->ForgetTable();
}

void TJR::DeleteTableEntry() {
    const int index = fileCBox_->currentIndex();
    if (index < 0)
        return;
    const QString text =
        tables_.At(index).name + u"\n\nこのファイルをリストから削除しますか？"_s;
    if (context_.messages.Show(text, MsgKind::Confirmation, MsgYes | MsgNo | MsgHelp, 750, this) ==
        MsgYes)
        RemoveTableEntry();
}

void TJR::ReloadTable() {
    const QString path = hyo_->TablePath();
    const QFileInfo info(path);
    const QDateTime modified = path.isEmpty() || !info.exists() ? QDateTime() : info.lastModified();
    if (!modified.isValid()) {
        ShowMessage(u"更新時刻が取得できませんでした。"_s, MsgKind::Information, 750);
        return;
    }
    const QDateTime loaded = hyo_->TableTime();
    if (!loaded.isValid() || modified > loaded) {
        hyo_->LoadTable(path);
        ShowMessage(u"再読み込み完了しました。"_s, MsgKind::Information, 750);
        if (!hyo_->TableUsable())
            ShowHyoWindow();
        return;
    }
    ShowMessage(u"更新（上書き保存など）されていません。"_s, MsgKind::Information, 750);
}

void TJR::RunTableFile() {
    const int index = fileCBox_->currentIndex();
    if (index < 0)
        return;
    const TableEntry& entry = tables_.At(index);
    context_.shell.OpenFile(entry.path, FolderOf(entry.path));
}
