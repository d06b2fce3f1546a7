/*
 * Presents BoardGrid to Qt's accessibility framework as a table. A factory gives each BoardGrid a
 * BoardTable, which creates BoardCell interfaces when first asked, registers them with QAccessible
 * and caches their ids by child number. Child numbers include the heading row, row by row, while
 * the table interface hides row 0 and shifts rows up by one, so headings appear as column headers.
 * Each cell holds only a QPointer to the board and its position, and reads the live RecorderState
 * on every query. The cache is emptied whenever the column count changes, since a child number
 * would then denote another cell.
 */
#include "timeclock/BoardAccessible.h"

#include "timeclock/Board.h"
#include "timeclock/BoardGrid.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {
class BoardTable;

// One cell: a heading (a column header) or an employee's cell. Made when first asked for and
// kept by the table until the board goes.
class BoardCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    BoardCell(BoardGrid* board, int column, int row) : board_(board), column_(column), row_(row) {}

    // A cached cell turns invalid when the board is destroyed or shrinks below its position.
    bool isValid() const override {
        return board_ && column_ < board_->Columns() && row_ < board_->Rows();
    }
    // A cell has no QObject of its own; parent() leads to the table.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return board_ ? board_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(board_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    // Every answer is computed from the current state, so the text follows the board without any
    // cell being updated.
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            return CellSpokenText(board_->State(), column_, row_);
        case QAccessible::Description:
            // An employee's cell: the group of its column.
            return row_ > 0 ? CellText(board_->State(), column_, 0) : QString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        // CellRect is in viewport coordinates after scrolling; accessibility wants screen
        // coordinates.
        const QRect r = board_->CellRect(column_, row_);
        return QRect(board_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        return row_ == 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // Selection follows the board's selected cell; focus also needs the board to hold keyboard
        // focus.
        const bool selected = board_->SelectedColumn() == column_ && board_->SelectedRow() == row_;
        s.focusable = true;
        s.selectable = true;
        s.selected = selected;
        s.focused = selected && board_->hasFocus();
        // A cell scrolled out of view, or beyond the viewport's edge, is offscreen.
        if (!board_->viewport()->rect().intersects(board_->CellRect(column_, row_)))
            s.offscreen = true;
        // Only an employee cell with a name is checkable, and checked means in.
        if (row_ > 0 && !CellText(board_->State(), column_, row_).isEmpty()) {
            // In or out: a cell that is checked is in.
            s.checkable = true;
            s.checked = board_->State().cellState[column_][row_] != 0;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // Heading cells are column headers only, so they do not offer the table-cell interface.
        return t == QAccessible::TableCellInterface && row_ > 0
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    // QAccessibleTableCellInterface: the employees' rows, below the heading row.
    bool isSelected() const override {
        return board_ && board_->SelectedColumn() == column_ && board_->SelectedRow() == row_;
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    // The table interface's row 0 is board row 1.
    int rowIndex() const override { return row_ - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    int Column() const { return column_; }
    int Row() const { return row_; }
    const BoardGrid* Board() const { return board_.data(); }

private:
    // Turns null when the board is destroyed, which isValid relies on.
    QPointer<BoardGrid> board_;
    int column_;
    int row_;
};

class BoardTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit BoardTable(BoardGrid* board) : QAccessibleWidget(board, QAccessible::Table) {}
    // The cells are registered with QAccessible, so they are removed through their ids rather than
    // deleted directly.
    ~BoardTable() override {
        for (const QAccessible::Id id : std::as_const(cells_))
            QAccessible::deleteAccessibleInterface(id);
    }

    BoardGrid* Board() const { return static_cast<BoardGrid*>(widget()); }

    // Its cells, the heading row's first.
    int childCount() const override { return Board()->Columns() * Board()->Rows(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Inverse of BoardAccessibleChild: with 8 columns, index 19 is column 3, row 2.
        return Cell(index % Board()->Columns(), index / Board()->Columns());
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* cell = dynamic_cast<const BoardCell*>(child);
        // Only a still-valid cell of this same board has a number.
        if (!cell || cell->Board() != Board() || !cell->isValid())
            return -1;
        return BoardAccessibleChild(*Board(), cell->Column(), cell->Row());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        int column = 0, row = 0;
        // The screen point is mapped into the viewport; points outside it, or past the last cell,
        // have no child.
        const QPoint local = Board()->viewport()->mapFromGlobal(QPoint(x, y));
        if (!Board()->viewport()->rect().contains(local) || !Board()->CellAt(local, &column, &row))
            return nullptr;
        return Cell(column, row);
    }
    QAccessibleInterface* focusChild() const override {
        // The focus is the selected cell, a heading included, but only while the board has
        // keyboard focus.
        if (!Board()->hasFocus())
            return nullptr;
        return Cell(Board()->SelectedColumn(), Board()->SelectedRow());
    }
    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        // Used when the widget itself has no accessible name.
        if (t == QAccessible::Name && text.isEmpty())
            text = u"出退表示ボード"_s;
        return text;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // QAccessibleTableInterface: the employees' rows; the headings are the column headers.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        // Table rows start under the headings, so table row r is board row r + 1.
        return Cell(column, row + 1);
    }
    // A selected heading does not count as a selected cell of the table.
    int selectedCellCount() const override { return Board()->SelectedRow() > 0 ? 1 : 0; }
    QList<QAccessibleInterface*> selectedCells() const override {
        if (Board()->SelectedRow() <= 0)
            return {};
        return {Cell(Board()->SelectedColumn(), Board()->SelectedRow())};
    }
    QString columnDescription(int column) const override {
        return column >= 0 && column < columnCount() ? CellText(Board()->State(), column, 0)
                                                     : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return Board()->Columns(); }
    // Heading row excluded; a one-row board has no table rows.
    int rowCount() const override { return Board()->Rows() - 1; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // One cell is selected at a time, never a whole row or column.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    QAccessibleInterface* Cell(int column, int row) const {
        // Out-of-board requests get no cell and nothing is cached.
        if (column < 0 || row < 0 || column >= Board()->Columns() || row >= Board()->Rows())
            return nullptr;
        const int index = BoardAccessibleChild(*Board(), column, row);
        // The numbering follows the board's columns: a board of another width numbers anew.
        if (columnsNumbered_ != Board()->Columns()) {
            for (const QAccessible::Id id : std::as_const(cells_))
                QAccessible::deleteAccessibleInterface(id);
            cells_.clear();
            columnsNumbered_ = Board()->Columns();
        }
        // A cached id gives back the same interface, so a screen reader sees one object per cell.
        if (const auto it = cells_.constFind(index); it != cells_.cend())
            return QAccessible::accessibleInterface(it.value());
        auto* cell = new BoardCell(Board(), column, row);
        // QAccessible takes the cell over; only its id is kept here.
        cells_.insert(index, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

private:
    // Mutable because const overrides such as child() and cellAt() create cells.
    mutable QHash<int, QAccessible::Id> cells_;
    // Starts at 0, below any column count, so the first Cell call runs the reset on the empty
    // cache.
    mutable int columnsNumbered_ = 0;
};

QList<QAccessibleInterface*> BoardCell::columnHeaderCells() const {
    // The header is the same column's cell in row 0, reached through the table's cache.
    auto* table = dynamic_cast<BoardTable*>(parent());
    if (!table || !isValid())
        return {};
    return {table->Cell(column_, 0)};
}

QAccessibleInterface* MakeBoardTable(const QString& key, QObject* object) {
    // Qt passes the class name; any other object gets null and is left to other factories.
    if (key == u"BoardGrid"_s)
        if (auto* board = qobject_cast<BoardGrid*>(object))
            return new BoardTable(board);
    return nullptr;
}
} // namespace

// Called from every BoardGrid constructor.
void InstallBoardAccessibility() {
    // Taken out first, so that it is in the list once.
    QAccessible::removeFactory(MakeBoardTable);
    QAccessible::installFactory(MakeBoardTable);
}

int BoardAccessibleChild(const BoardGrid& board, int column, int row) {
    // Row-major with the heading row first: column 2, row 1 on an 8-column board is child 10.
    return row * board.Columns() + column;
}
