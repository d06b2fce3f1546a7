/*
 * Shows a CardGrid in a QTableView whose model is the grid without its heading row and date
 * column: model row r, column c is grid cell (c+1, r+1). Grid row 0 and column 0 feed the headers
 * and the corner. All painting goes through DrawCardCell with a look built from the view's marks,
 * background and focus. The view is read-only and reports moves through SelectionMoved and
 * Entered. After the grid changes, Reload or RefreshCell makes the view show it. SetCardFont
 * recomputes the grid's widths, which reach the view at the next ApplyWidths.
 */
#include "cards/CardGridView.h"

#include "cards/CardCellPainter.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

using namespace Qt::StringLiterals;

class CardTableModel : public QAbstractTableModel {
public:
    explicit CardTableModel(CardGrid& grid, QObject* parent)
        : QAbstractTableModel(parent), grid_(grid) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        // The heading row is not a model row; a grid with no rows gives 0 instead of -1.
        return parent.isValid() ? 0 : std::max(grid_.RowCount() - 1, 0);
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : std::max(grid_.ColumnCount() - 1, 0);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Model indexes are shifted by one to skip the heading row and date column.
        if (role == Qt::DisplayRole)
            return grid_.Cell(index.column() + 1, index.row() + 1);
        if (role == Qt::AccessibleTextRole) {
            // A screen reader says what a cell holds, and of an empty one that it is empty.
            const QString text = grid_.Cell(index.column() + 1, index.row() + 1);
            return text.trimmed().isEmpty() ? u"空き"_s : text;
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        // Horizontal sections read grid row 0, vertical ones the date labels in column 0.
        return o == Qt::Horizontal ? grid_.Cell(section + 1, 0) : grid_.Cell(0, section + 1);
    }
    // The reset has nothing in between: the grid has already changed, and the view only reads it
    // again.
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    void Changed(int column, int row) {
        // Takes grid coordinates and converts them to model ones.
        const QModelIndex i = index(row - 1, column - 1);
        emit dataChanged(i, i);
    }

private:
    CardGrid& grid_;
};

namespace {
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(CardGridView* view) : QStyledItemDelegate(view), view_(view) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        CardCellLook look;
        // The mark is asked for in grid coordinates; with no mark function set it is Unchanged.
        look.mark = view_->MarkAt(index.column() + 1, index.row() + 1);
        look.background = view_->CellBackground();
        look.fontColor = view_->palette().color(QPalette::Text);
        look.lineInset = view_->LineInset();
        // Focus is drawn from the current index, which is why the old current cell is repainted
        // when it moves.
        look.focused = view_->currentIndex() == index;
        p->setFont(view_->font());
        DrawCardCell(*p, option.rect, index.data().toString(), look);
    }

private:
    CardGridView* view_;
};

// The heading row and the date column, painted as fixed cells.
class FixedHeader : public QHeaderView {
public:
    FixedHeader(Qt::Orientation o, QWidget* parent) : QHeaderView(o, parent) {}

protected:
    void paintSection(QPainter* p, const QRect& rect, int section) const override {
        if (!rect.isValid())
            return;
        CardCellLook look;
        look.fixed = true;
        // The vertical header holds the date labels and gets the date-label look.
        look.dateLabel = orientation() == Qt::Vertical;
        look.fontColor = palette().color(QPalette::Text);
        p->setFont(font());
        DrawCardCell(*p, rect, model()->headerData(section, orientation()).toString(), look);
    }
};

// The corner above the date column carries the heading of column 0.
class CornerPainter : public QObject {
public:
    CornerPainter(CardGrid& grid, QObject* parent) : QObject(parent), grid_(grid) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return false;
        // The filter is installed only on the corner button, which is a widget.
        auto* w = static_cast<QWidget*>(watched);
        QPainter p(w);
        CardCellLook look;
        look.fixed = true;
        look.fontColor = w->palette().color(QPalette::Text);
        DrawCardCell(p, w->rect(), grid_.Cell(0, 0), look);
        // Returning true stops the button's own painting.
        return true;
    }

private:
    CardGrid& grid_;
};
} // namespace

CardGridView::CardGridView(CardGrid& grid, QWidget* parent)
    : QTableView(parent), grid_(grid), model_(new CardTableModel(grid, this)) {
    setHorizontalHeader(new FixedHeader(Qt::Horizontal, this));
    setVerticalHeader(new FixedHeader(Qt::Vertical, this));
    setModel(model_);
    setItemDelegate(new CellDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Editing triggers are off and the model has no setData, so texts change only through the
    // grid.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The corner button between the two headers is found as a QAbstractButton child; without one,
    // the corner keeps its default look.
    if (auto* corner = findChild<QAbstractButton*>())
        corner->installEventFilter(new CornerPainter(grid_, this));
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // The previous cell is repainted to drop its focus look; the new position is
                // emitted in grid coordinates.
                if (previous.isValid())
                    update(previous);
                if (current.isValid())
                    emit SelectionMoved(current.column() + 1, current.row() + 1);
            });
}

QFont CardGridView::SetCardFont(int pixelHeight) {
    // A fixed-pitch family, with the TypeWriter hint for when it is missing.
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(pixelHeight);
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);
    horizontalHeader()->setFont(font);
    verticalHeader()->setFont(font);
    const QFontMetrics fm(font);
    // The width of "1" and the line height set the grid's default widths and row height.
    ApplyCardFont(grid_, fm.horizontalAdvance(u'1'), fm.height());
    return font;
}

void CardGridView::SetMarks(std::function<CardMark(int, int)> marks) { marks_ = std::move(marks); }

CardMark CardGridView::MarkAt(int column, int row) const {
    return marks_ ? marks_(column, row) : CardMark::Unchanged;
}

void CardGridView::SetCellBackground(const QColor& color) {
    background_ = color;
    viewport()->update();
}

void CardGridView::Reload() {
    // Read before the reset, which loses the current index, and put back afterwards.
    const int column = SelectedColumn(), row = SelectedRow();
    model_->Reset();
    ApplyWidths();
    if (column >= 1 && row >= 1)
        Select(column, row);
}

void CardGridView::ApplyWidths() {
    // Grid column 0 is the vertical header; grid column c maps to view column c-1.
    verticalHeader()->setFixedWidth(grid_.ColumnWidth(0));
    verticalHeader()->setDefaultSectionSize(grid_.RowHeight());
    // A minimum of 1 lets narrow grid widths apply unchanged.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setFixedHeight(grid_.RowHeight());
    horizontalHeader()->setMinimumSectionSize(1);
    for (int c = 1; c < grid_.ColumnCount(); ++c)
        setColumnWidth(c - 1, grid_.ColumnWidth(c));
}

void CardGridView::RefreshCell(int column, int row) { model_->Changed(column, row); }

int CardGridView::SelectedColumn() const {
    return currentIndex().isValid() ? currentIndex().column() + 1 : 0;
}

int CardGridView::SelectedRow() const {
    return currentIndex().isValid() ? currentIndex().row() + 1 : 0;
}

void CardGridView::Select(int column, int row) {
    setCurrentIndex(model_->index(row - 1, column - 1));
}

QRect CardGridView::CellRect(int column, int row) const {
    return visualRect(model_->index(row - 1, column - 1));
}

void CardGridView::ScrollRowToBottom(int row) {
    scrollTo(model_->index(row - 1, 0), QAbstractItemView::PositionAtBottom);
}

void CardGridView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        const int row = SelectedRow();
        // Enter moves down one day row unless on the last one, grid row RowCount-1. Entered is
        // emitted either way, and Enter with a modifier goes to the table as usual.
        if (row >= 1 && row < grid_.RowCount() - 1)
            Select(SelectedColumn(), row + 1);
        emit Entered();
        return;
    }
    QTableView::keyPressEvent(event);
}

void CardGridView::mousePressEvent(QMouseEvent* event) {
    // The right button selects the cell under the pointer before the pop-up menu opens.
    if (event->button() == Qt::RightButton) {
        // A press outside any cell leaves the current cell as it is.
        const QModelIndex i = indexAt(event->position().toPoint());
        if (i.isValid())
            setCurrentIndex(i);
    }
    QTableView::mousePressEvent(event);
}
