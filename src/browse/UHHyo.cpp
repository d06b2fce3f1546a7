/*
 * This is the conversion-table window that goes with the browse window. It has a time field with
 * paste and up/down stepping, and a convert button whose menu picks the copy mode. It also shows
 * the table grid with an error list under it and a status panel. TJR drives it through LoadTable,
 * ForgetTable and ShowBesideBrowse. Each of these ends in UpdateTableState, which enables or
 * disables the conversion controls and reports back through SetConvertModesEnabled, SetTableStatus
 * and FallBackToPlainCopy. Convert runs the field's time through ConvertOneTime with table_, shows
 * the image, may copy the text to the clipboard and selects the found row. Closing the window
 * releases TJR's window button.
 */
#include "browse/UHHyo.h"

#include "browse/HyoGrid.h"
#include "browse/UTabulo.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// There is one grid column for each possible table column, labelled with letters from A onward.
constexpr int kGridColumns = ConversionTable::kMaxColumns; // table columns 1 … 26
// This is the row count before any table is loaded.
constexpr int kInitialRows = 19;
// This is the starting window size. kClientHeight is also the grid's share handed to the splitter,
// so the grid takes whatever the error list leaves.
constexpr int kClientWidth = 388;
constexpr int kClientHeight = 320;
constexpr int kErrorListLines = 2; // start height of the error list

// A line edit just wide enough for a text such as "00:00", as QLineEdit measures its own
// size hint: the text, its inner margins, the frame.
int LineEditWidthFor(const QLineEdit* edit, const QString& text) {
    constexpr int kInnerMargin = 2; // QLineEdit's horizontal margin on each side
    // One pixel is added for the text cursor, as in QLineEdit's own hint.
    constexpr int kCursor = 1;
    QStyleOptionFrame option;
    option.initFrom(edit);
    // The frame width comes from the style, so sizeFromContents adds the same frame that QLineEdit
    // would.
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QMargins margins = edit->textMargins();
    // For example, a text advance of 30 px with no text margins gives 30 + 4 + 1 = 35 px, before
    // the style adds the frame.
    const int w = edit->fontMetrics().horizontalAdvance(text) + 2 * kInnerMargin + kCursor +
                  margins.left() + margins.right();
    return edit->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(w, edit->fontMetrics().height()),
                           edit)
        .width();
}
} // namespace

// The window has no parent, so it is a top-level window of its own. BuildControls must come before
// FillGrid and UpdateTableState, which use the widgets it creates. With no path yet,
// UpdateTableState starts in the no-table state.
THyo::THyo(TJR& browse, BrowseContext& context) : QWidget(nullptr), browse_(browse), context_(context) {
    setObjectName(u"THyo"_s);
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(u"時刻変換表"_s);
    BuildControls();
    resize(kClientWidth, kClientHeight);
    FillGrid(kInitialRows);
    UpdateTableState();
}

void THyo::BuildControls() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 0);

    conversionGroup_ = new QGroupBox(u" 時刻の変換 "_s, this);
    auto* groupRow = new QHBoxLayout(conversionGroup_);
    groupRow->setContentsMargins(4, 2, 4, 4);
    auto* timeGroup = new QGroupBox(u" 時刻 "_s, conversionGroup_);
    timeGroup->setToolTip(u"変換される時刻です"_s);
    auto* timeRow = new QHBoxLayout(timeGroup);
    timeRow->setContentsMargins(4, 2, 4, 4);
    timeRow->setSpacing(2);
    btnPaste_ = new QToolButton(timeGroup);
    btnPaste_->setText(u"貼付"_s);
    btnPaste_->setObjectName(u"BtnPaste"_s);
    btnPaste_->setToolTip(u"隣の時刻欄に貼り付ける"_s);
    connect(btnPaste_, &QToolButton::clicked, this, &THyo::Paste);
    edHHMM_ = new QLineEdit(timeGroup);
    edHHMM_->setObjectName(u"EdHHMM"_s);
    edHHMM_->setInputMask(u"99:99"_s);
    edHHMM_->setMaxLength(5);
    // Input methods are off for this field, so only direct key input reaches the 99:99 mask.
    edHHMM_->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The filter handles Enter, the arrow keys and paste in the field; see eventFilter.
    edHHMM_->installEventFilter(this);
    // The field shows all five characters whatever else the row has to give up.
    edHHMM_->setFixedWidth(LineEditWidthFor(edHHMM_, u"00:00"_s));
    // Any edit of the time clears the last message in the status panel.
    connect(edHHMM_, &QLineEdit::textChanged, this, [this] { panel1_->clear(); });
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    auto* up = new QToolButton(timeGroup);
    up->setArrowType(Qt::UpArrow);
    up->setToolTip(u"左の時刻を増減します"_s);
    connect(up, &QToolButton::clicked, this, [this] { StepTime(1); });
    auto* down = new QToolButton(timeGroup);
    down->setArrowType(Qt::DownArrow);
    down->setToolTip(u"左の時刻を増減します"_s);
    connect(down, &QToolButton::clicked, this, [this] { StepTime(-1); });
    // The two arrows share the field's height, as one up-down control.
    const int half = edHHMM_->sizeHint().height() / 2;
    for (QToolButton* b : {up, down}) {
        b->setFixedSize(2 * half - 2, half);
        // Holding an arrow keeps stepping the time.
        b->setAutoRepeat(true);
        arrows->addWidget(b);
    }
    timeRow->addWidget(btnPaste_);
    timeRow->addWidget(edHHMM_);
    timeRow->addLayout(arrows);
    groupRow->addWidget(timeGroup);

    auto* popHMenu = new QMenu(this);
    popHMenu->setObjectName(u"PopHMenu"_s);
    m0_ = popHMenu->addAction(u"X ⇒ X  無変換(&N)"_s);
    m1_ = popHMenu->addAction(u"X ⇒ Y.. １列を変換値の列にする(&Y)"_s);
    m2_ = popHMenu->addAction(u"X ⇒ X Y.. 右に変換値の列を加える(&A)"_s);
    auto* modes = new QActionGroup(this);
    for (QAction* a : {m0_, m1_, m2_}) {
        a->setCheckable(true);
        modes->addAction(a);
    }
    // This window starts in the one-column conversion mode, while TJR's own menu starts in plain
    // copy.
    m1_->setChecked(true);
    popHMenu->addSeparator();
    mSpc_ = popHMenu->addAction(u"→ a b ..  空白で結合した１行にする(&B)"_s);
    mSpc_->setCheckable(true);
    mClipB_ = popHMenu->addAction(u"クリップボードにもコピーする(&T)"_s);
    mClipB_->setCheckable(true);
    // Clipboard copying starts on. The lambda below shows its state through the image label's
    // frame.
    mClipB_->setChecked(true);
    m0_->setObjectName(u"m0"_s);
    m1_->setObjectName(u"m1"_s);
    m2_->setObjectName(u"m2"_s);
    mSpc_->setObjectName(u"mSpc"_s);
    mClipB_->setObjectName(u"mClipB"_s);

    btnCopyImage_ = new QToolButton(conversionGroup_);
    btnCopyImage_->setObjectName(u"BtnCopyImage"_s);
    btnCopyImage_->setText(u"⇒"_s);
    btnCopyImage_->setToolTip(u"左の時刻を時刻変換表で変換する"_s);
    btnCopyImage_->setMenu(popHMenu);
    // A click on the main part converts, and the arrow part opens the mode menu.
    btnCopyImage_->setPopupMode(QToolButton::MenuButtonPopup);
    connect(btnCopyImage_, &QToolButton::clicked, this, &THyo::Convert);
    groupRow->addWidget(btnCopyImage_);

    auto* imageGroup = new QGroupBox(u" コピーデータのイメージ "_s, conversionGroup_);
    imageGroup->setToolTip(u"変換した結果のイメージです"_s);
    auto* imageRow = new QHBoxLayout(imageGroup);
    imageRow->setContentsMargins(4, 2, 4, 4);
    cnvDT_ = new QLabel(u" "_s, imageGroup);
    cnvDT_->setObjectName(u"CnvDT"_s);
    cnvDT_->setAlignment(Qt::AlignCenter);
    cnvDT_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    cnvDT_->setMinimumWidth(1); // a long image is cut, the window stays as it is
    connect(mClipB_, &QAction::toggled, this, [this](bool on) {
        cnvDT_->setFrameStyle(on ? QFrame::Panel | QFrame::Sunken : QFrame::Box | QFrame::Plain);
    });
    imageRow->addWidget(cnvDT_);
    groupRow->addWidget(imageGroup, 1);
    column->addWidget(conversionGroup_);

    // Ctrl+B and Ctrl+V act like the two buttons while those are enabled.
    convertKey_ = new QAction(this);
    convertKey_->setShortcut(QKeySequence(u"Ctrl+B"_s));
    // The shortcut actions themselves stay enabled. The check against the button is what turns the
    // key off.
    connect(convertKey_, &QAction::triggered, this, [this] {
        if (btnCopyImage_->isEnabled())
            Convert();
    });
    pasteKey_ = new QAction(this);
    pasteKey_->setShortcut(QKeySequence(u"Ctrl+V"_s));
    connect(pasteKey_, &QAction::triggered, this, [this] {
        if (btnPaste_->isEnabled())
            Paste();
    });
    addActions({convertKey_, pasteKey_});

    splitter_ = new QSplitter(Qt::Vertical, this);
    hg_ = new QTableWidget(kInitialRows, kGridColumns, splitter_);
    hg_->setObjectName(u"HG"_s);
    hg_->setHorizontalHeader(new HyoHeader(Qt::Horizontal, hg_));
    hg_->setVerticalHeader(new HyoHeader(Qt::Vertical, hg_));
    hg_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    hg_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    hg_->setWordWrap(false);
    hg_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The delegate is given table_ and draws the cells from it.
    hg_->setItemDelegate(new HyoCellDelegate(table_, hg_));
    hg_->horizontalHeader()->setMinimumSectionSize(1);
    hg_->verticalHeader()->setMinimumSectionSize(1);
    QStringList letters;
    for (int c = 0; c < kGridColumns; ++c)
        letters << QString(QChar(u'A' + c));
    hg_->setHorizontalHeaderLabels(letters);
    msgLBox_ = new QListWidget(splitter_);
    msgLBox_->setObjectName(u"MsgLBox"_s);
    splitter_->addWidget(hg_);
    splitter_->addWidget(msgLBox_);
    // The table keeps the room; the error list starts a few lines high.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    splitter_->setChildrenCollapsible(false);
    // For example, a 15 px font line and a 1 px frame give 2·15 + 2 + 4 = 36 px.
    const int listHeight = kErrorListLines * msgLBox_->fontMetrics().height() +
                           2 * msgLBox_->frameWidth() + 4;
    msgLBox_->setMinimumHeight(listHeight); // below a list's own minimum (its scroll bar's)
    // setSizes treats these as the grid's and the list's shares and scales them to the space the
    // splitter has.
    splitter_->setSizes({kClientHeight, listHeight});
    column->addWidget(splitter_, 1);

    auto* statusRow = new QHBoxLayout;
    auto* panel0 = new QWidget(this);
    panel0->setFixedWidth(162);
    auto* panel0Row = new QHBoxLayout(panel0);
    panel0Row->setContentsMargins(3, 3, 3, 3);
    panel0Row->setSpacing(3);
    // The two buttons share the panel's 162 pixels, narrower than the style's least width
    // of a push button.
    auto* btnClose = new QPushButton(u"閉じる(&X)"_s, panel0);
    btnClose->setMinimumWidth(1);
    btnClose->setObjectName(u"BtnClose"_s);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    auto* btnHelp = new QPushButton(u"ヘルプ(&H)"_s, panel0);
    btnHelp->setObjectName(u"BtnHelp"_s);
    btnHelp->setMinimumWidth(1);
    connect(btnHelp, &QPushButton::clicked, this, [this] { context_.help.ShowHelp(760); });
    // TJR's F1 action belongs to the other window, so this window has its own, with the same
    // context as the Help button.
    auto* helpKey = new QAction(this);
    helpKey->setShortcut(QKeySequence(Qt::Key_F1));
    connect(helpKey, &QAction::triggered, this, [this] { context_.help.ShowHelp(760); });
    addAction(helpKey);
    panel0Row->addWidget(btnClose);
    panel0Row->addWidget(btnHelp);
    panel1_ = new QLabel(this);
    panel1_->setObjectName(u"StsBarPanel1"_s);
    panel1_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel1_->setMinimumWidth(1); // a message longer than the panel is cut, as a status panel's
    statusRow->addWidget(panel0);
    statusRow->addWidget(panel1_, 1);
    column->addLayout(statusRow);
}

void THyo::LoadTable(const QString& path) {
    // The table is marked unusable before the load, so a failed load leaves the controls disabled.
    // The title names the file even when the load fails.
    tableUsable_ = false;
    tablePath_ = path;
    const QFileInfo info(path);
    setWindowTitle(info.fileName() + u" - 時刻変換表"_s);
    QString error;
    if (!table_.LoadFile(path, &error)) {
        // The rows stay as they were, emptied: there are no lines to number.
        EmptyValueCells();
        browse_.ShowMessage(info.fileName() + u" が開けません。\n\n"_s + error,
                            MsgKind::Error, 750);
        // An invalid time makes ReloadTable read the file again next time, whatever its date.
        tableTime_ = QDateTime();
        UpdateTableState();
        return;
    }
    // The file time is kept for ReloadTable's comparison. The dialog folder follows the table only
    // after a successful load.
    tableTime_ = info.lastModified();
    browse_.SetDialogFolder(info.absolutePath());
    FillGrid(table_.RowCount());
    // A table that loads but has errors is unusable, and UpdateTableState lists its errors.
    tableUsable_ = !table_.HasErrors();
    UpdateTableState();
}

// With the path cleared, UpdateTableState takes the no-table branch, which clears table_, the
// cells and the title.
void THyo::ForgetTable() {
    tableUsable_ = false;
    tablePath_.clear();
    UpdateTableState();
}

// The grid gets the given number of numbered rows (one per line of a loaded table) and the
// browse grid's font and metrics; a column grows where its texts need more than the default
// width.
void THyo::FillGrid(int rows) {
    const GridMetrics& metrics = browse_.Metrics();
    // Painting is off during the refill, so the grid is not repainted after each item.
    hg_->setUpdatesEnabled(false);
    hg_->clearContents();
    hg_->setRowCount(rows);
    hg_->setFont(browse_.GridFont());
    hg_->verticalHeader()->setDefaultSectionSize(metrics.rowHeight);
    hg_->horizontalHeader()->setDefaultSectionSize(metrics.DefaultColumnWidth());
    QStringList numbers;
    numbers.reserve(rows);
    for (int r = 1; r <= rows; ++r)
        numbers << QString::number(r);
    hg_->setVerticalHeaderLabels(numbers);
    // The header width comes from the digit count of the row count. For example, 120 rows at a
    // charWidth of 8 give 3 · 8 + 12 = 36 px.
    hg_->verticalHeader()->setFixedWidth(
        std::max(1, int(QString::number(rows).size())) * metrics.charWidth + 12);
    QList<int> widths(kGridColumns, metrics.DefaultColumnWidth());
    // Only used, non-empty cells of table_ get items. An empty table_ leaves the grid blank.
    for (int r = 1; r <= table_.RowCount(); ++r)
        for (int c = 1; c <= table_.UsedColumns(); ++c) {
            const QString text = table_.Cell(r, c);
            if (text.isEmpty())
                continue;
            hg_->setItem(r - 1, c - 1, new QTableWidgetItem(text));
            // The default width is a floor, and a column only grows to fit its widest text.
            widths[c - 1] = std::max(widths[c - 1], metrics.TextWidth(text));
        }
    for (int c = 0; c < kGridColumns; ++c)
        hg_->setColumnWidth(c, widths[c]);
    hg_->setUpdatesEnabled(true);
}

// Three cases follow: usable; loaded with errors, where the path is set; or no table, where the
// path is empty. Each sets every control, the field's text and TJR's status.
void THyo::UpdateTableState() {
    const bool usable = tableUsable_;
    conversionGroup_->setEnabled(usable);
    btnPaste_->setEnabled(usable);
    btnCopyImage_->setEnabled(usable);
    cnvDT_->setVisible(usable);
    msgLBox_->setVisible(!usable);
    browse_.SetConvertModesEnabled(usable);
    QPalette palette = edHHMM_->palette();
    if (usable) {
        palette.setColor(QPalette::Base, Qt::white);
        edHHMM_->setPalette(palette);
        edHHMM_->setText(u"00:00"_s);
        cnvDT_->setText(u" "_s);
        panel1_->setText(u" 使用可。白抜きの部分で時刻を変換。"_s);
        browse_.SetTableStatus(u"時刻変換可"_s);
    } else {
        // An unusable field takes the button colour as its background.
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        edHHMM_->setPalette(palette);
        edHHMM_->setText(u"  :  "_s);
        msgLBox_->clear();
        if (!tablePath_.isEmpty()) {
            msgLBox_->addItems(table_.Errors());
            panel1_->setText(u" エラーあり。時刻の変換不可。"_s);
            browse_.SetTableStatus(u"時刻変換不可：指定した時刻変換表にエラー有り。"_s);
        } else {
            setWindowTitle(u"時刻変換表"_s);
            table_.Clear();
            EmptyValueCells();
            msgLBox_->addItem(u" 時刻変換表の指定無し。"_s);
            panel1_->setText(u" 時刻変換表の指定無し。"_s);
            browse_.SetTableStatus(u"時刻変換不可：時刻変換表の指定無し。"_s);
        }
        // Once the table is unusable, TJR falls back to plain copy, since its converting modes
        // were disabled above.
        browse_.FallBackToPlainCopy();
    }
    // The current cell returns to the top-left, and the viewport is repainted so the delegate
    // draws with the new table.
    hg_->setCurrentCell(0, 0);
    hg_->viewport()->update();
}

void THyo::ShowBesideBrowse() {
    // The window is placed only on its first showing, offset from the browse window. Later
    // showings keep wherever the user moved it.
    if (!placed_) {
        placed_ = true;
        move(browse_.pos() + QPoint(10, 120));
    }
    show();
    raise();
    activateWindow();
}

CopyMode THyo::ConvertMode() const {
    // The no-conversion mode wins, then adding a column. Otherwise the mode is Convert.
    if (m0_->isChecked())
        return CopyMode::Plain;
    return m2_->isChecked() ? CopyMode::AddConverted : CopyMode::Convert;
}

void THyo::Convert() {
    const QString x = edHHMM_->text();
    const CopyMode mode = ConvertMode();
    const ConvertedTime result = ConvertOneTime(x, mode, mSpc_->isChecked(), table_);
    cnvDT_->setText(result.image);
    if (mClipB_->isChecked())
        context_.clipboard.SetText(result.text);
    panel1_->setText(u" "_s + x + u" の処理完"_s);
    // In plain mode, or when no row was found (foundRow < 1), focus goes back to the field for the
    // next time.
    if (mode == CopyMode::Plain || result.foundRow < 1) {
        edHHMM_->setFocus();
        return;
    }
    // The found row becomes current without the view's own scrolling (which would put a row
    // above the visible ones at the top); a row out of sight comes in as the lowest row.
    const QModelIndex found = hg_->model()->index(result.foundRow - 1, 0);
    hg_->setAutoScroll(false);
    hg_->setCurrentIndex(found);
    hg_->setAutoScroll(true);
    const int top = TopVisibleRow();
    const int visible = VisibleRows();
    // Grid rows scroll one item per step, so the scroll value is the index of the top row. For
    // example, with top = 1, visible = 10 and foundRow = 25, the value becomes 15, which shows
    // rows 16 to 25.
    if (result.foundRow < top || result.foundRow > top + visible - 1)
        hg_->verticalScrollBar()->setValue(std::max(1, result.foundRow - visible + 1) - 1);
    hg_->setFocus();
}

void THyo::Paste() {
    const auto text = context_.clipboard.Text();
    // With no text or empty text on the clipboard, the field is left as it is.
    if (!text || text->isEmpty()) {
        panel1_->setText(u"「貼り付け」のデータ無し"_s);
        return;
    }
    const QString time = TimeFromClipboard(*text);
    // A clipboard text that yields no time still empties the field, and the message says why.
    edHHMM_->setText(time);
    if (time.isEmpty())
        panel1_->setText(u"時刻以外の「貼り付け」不可"_s);
    edHHMM_->setFocus();
}

void THyo::StepTime(int delta) {
    const QString stepped = StepMinute(edHHMM_->text(), delta);
    // StepMinute gives an empty string when it cannot step the text, and then the field keeps its
    // text.
    if (!stepped.isEmpty())
        edHHMM_->setText(stepped);
}

bool THyo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edHHMM_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter is consumed even when conversion is disabled, so it goes no further.
            if (btnCopyImage_->isEnabled())
                Convert();
            return true;
        case Qt::Key_Up:
            StepTime(1);
            return true;
        case Qt::Key_Down:
            StepTime(-1);
            return true;
        default:
            break;
        }
        // The field itself would paste the clipboard as it is; the window's paste takes the
        // time out of it.
        if (key->matches(QKeySequence::Paste)) {
            if (btnPaste_->isEnabled())
                Paste();
            // The paste key is consumed even while the paste button is disabled, so the field
            // never pastes the raw clipboard.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void THyo::closeEvent(QCloseEvent* event) {
    // Closing the window unchecks TJR's window button without sending its toggled signal.
    browse_.ReleaseHyoButton();
    QWidget::closeEvent(event);
}

QString THyo::TimeText() const { return edHHMM_->text(); }
void THyo::SetTimeText(const QString& text) { edHHMM_->setText(text); }
QString THyo::ImageText() const { return cnvDT_->text(); }
QString THyo::MessageText() const { return panel1_->text(); }

QStringList THyo::ErrorLines() const {
    QStringList lines;
    for (int i = 0; i < msgLBox_->count(); ++i)
        lines << msgLBox_->item(i)->text();
    return lines;
}

// Rows are numbered from 1, like the table's lines; with no current row the result is 0.
int THyo::CurrentTableRow() const { return hg_->currentRow() + 1; }

int THyo::TopVisibleRow() const { return hg_->verticalScrollBar()->value() + 1; }

// Rows shown whole in the grid (at least one).
int THyo::VisibleRows() const {
    // For example, a 200 px viewport with 18 px rows gives 11 rows. A row height of 0 is guarded,
    // to avoid dividing by it.
    const int rowHeight = hg_->verticalHeader()->defaultSectionSize();
    return std::max(1, rowHeight > 0 ? hg_->viewport()->height() / rowHeight : 1);
}

void THyo::EmptyValueCells() { hg_->clearContents(); }

// Row and column count from 1. A cell without an item gives an empty string.
QString THyo::GridCell(int row, int column) const {
    const QTableWidgetItem* item = hg_->item(row - 1, column - 1);
    return item ? item->text() : QString();
}
