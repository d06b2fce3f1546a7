/*
 * Builds and runs the browse window. The constructor restores the placement and font, sizes a grid
 * of BlockRows − 1 rows by LastColumn + 1 columns, reads the card file into blocks and adds one
 * tab per block. ShowTab puts the current block into the grid and refreshes the widths and the
 * title. CopySelection turns the selected cells into clipboard text in the checked copy mode,
 * using the THyo window's table. That window is made after the table list is read, and it is
 * destroyed before the list and the settings are written back.
 */
#include "browse/UTabulo.h"

#include "base/Csv.h"
#include "browse/UHHyo.h"
#include "base/Helpers.h"
#include "base/FileIO.h"
#include "base/Settings.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include "browse/TabStrip.h"
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {
const QString kSection = u"Tool"_s;
constexpr int kDesignWidth = 345;
constexpr int kDesignHeight = 382;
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
    // The grid shows card rows 1 … BlockRows − 1 as grid rows 0 … BlockRows − 2. With BlockRows 40
    // it has 39 rows, and the card's row 0 becomes the horizontal header.
    dg_->setRowCount(blockRows_ - 1);
    QStringList letters;
    for (int j = 0; j <= lastColumn_; ++j)
        letters << QString(QChar(u'A' + j));
    dg_->setHorizontalHeaderLabels(letters);
    // Every cell gets an item now, because ShowTab, FitColumns and CopySelection call item(r, c)
    // and use the result without checking for null.
    for (int r = 0; r < dg_->rowCount(); ++r)
        for (int c = 0; c < dg_->columnCount(); ++c)
            dg_->setItem(r, c, new QTableWidgetItem);
    ApplyGridFont();

    if (start.cardMissing)
        ShowHowToMakeCardFile();
    else
        ReadCardFile(cardPath_);
    {
        // Tabs are added with the strip's signals blocked. The first tab is then chosen and shown
        // explicitly below.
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
    ReadTableList();

    // Made only after the grid and the table list exist, and it holds a reference to this window.
    hyo_ = std::make_unique<THyo>(*this, context_);
    // Notices from the start arguments and from ReadCardFile are joined with spaces. The label
    // stays hidden when there are none.
    noticeText_->setText(notices_.join(u' '));
    noticeText_->setVisible(!notices_.isEmpty());
    copyCount_ = 0;
    UpdateCaption();
}

TJR::~TJR() {
    hyo_.reset();
    WriteSettings();
}

void TJR::ReadSettings() {
    const SettingsStore& s = context_.settings;
    // A damaged height falls back into the range the font commands keep to.
    fontHeight_ = std::clamp(s.ReadInt(kSection, u"JRFH"_s, kDefaultFontHeight), -33, -9);
    openFolder_ = s.ReadString(kSection, u"JRO"_s, context_.documents);
    dialogFolder_ = openFolder_;
}

void TJR::WriteSettings() {
    // A failed write of the table list only warns, so the window, font and folder values are still
    // saved.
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
    // On a read failure blocks_ is left as it was. A message box with help context 700 and a
    // notice report the failure.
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
    // Block line k goes to grid row k − 1. Lines past BlockRows − 1 and fields past LastColumn are
    // dropped, so with BlockRows 40 a 45-line block shows only its first 39 lines.
    for (int k = 1; k <= rows.size() && k < blockRows_; ++k) {
        const QStringList& fields = rows[k - 1];
        for (int j = 0; j < fields.size() && j <= lastColumn_; ++j)
            dg_->item(k - 1, j)->setText(fields[j]);
    }
    FitColumns();
    // The copy count restarts for each shown tab. With a count of 0, UpdateCaption leaves the
    // status text unchanged.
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
    // The title takes card row 1, column 0 (grid row 0) together with the copy count.
    setWindowTitle(BrowseTitle(CellText(1, 0), copyCount_));
    if (copyCount_ > 0)
        stsText_->setText(CopyStatusText(TabCaption(CurrentTab()), copyCount_, CurrentCopyMode()));
}

CopyMode TJR::CurrentCopyMode() const {
    // Convert is checked before AddConverted. With neither checked, the copy is plain.
    if (actXY_->isChecked())
        return CopyMode::Convert;
    if (actXXY_->isChecked())
        return CopyMode::AddConverted;
    return CopyMode::Plain;
}

void TJR::CopySelection() {
    copyBtn_->setFocus();
    // Without a selection only the current cell is copied. With several ranges only the first one
    // counts.
    int top = dg_->currentRow(), left = dg_->currentColumn();
    int bottom = top, right = left;
    const auto ranges = dg_->selectedRanges();
    if (!ranges.isEmpty()) {
        top = ranges.first().topRow();
        left = ranges.first().leftColumn();
        bottom = ranges.first().bottomRow();
        right = ranges.first().rightColumn();
    }
    // With no current cell and no selection, nothing is copied and the count stays the same.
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
    // Card rows (counted from 1) become grid rows minus 1. NoUpdate moves the current cell without
    // selecting it, so the range set next is the only selection.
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
    // The added n keeps the remainder non-negative, so the tabs wrap both ways. From tab 0 with
    // step -1 and 5 tabs: (-1 % 5 + 5) % 5 = 4, the last tab.
    tabCtrl_->setCurrentIndex(((CurrentTab() + step) % n + n) % n);
}

QString TJR::CellText(int row, int column) const {
    // Card row 1 is grid row 0. Row 0, or any cell outside the grid, has no item and gives an
    // empty string.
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
    // Column widths come from the advance of '1'. The row height is the font height plus 4 pixels,
    // so -16 gives 16-pixel text.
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
    // Columns are fitted only on the first showing. Later showings keep the widths that the last
    // ShowTab set.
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
    // Switches to plain copy only when it is not already checked, and sets the copy button's
    // caption directly.
    if (!actXX_->isChecked()) {
        actXX_->setChecked(true);
        copyBtn_->setText(CopyButtonCaption(CopyMode::Plain));
    }
}
