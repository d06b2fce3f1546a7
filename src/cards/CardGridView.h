// The card grid on screen (TCSG, FSG): a table over a CardGrid whose heading row and date
// column stay fixed, every cell painted by DrawCardCell. Grid coordinates are those of the
// CardGrid: row 0 the heading, column 0 the date labels.
#pragma once

#include "cards/CardGrid.h"

#include <QTableView>
#include <functional>

class CardTableModel;

class CardGridView : public QTableView {
    Q_OBJECT
public:
    explicit CardGridView(CardGrid& grid, QWidget* parent = nullptr);

    // The mark of a cell, asked for while painting.
    void SetMarks(std::function<CardMark(int column, int row)> marks);
    void SetCellBackground(const QColor& color);
    void SetLineInset(int inset) { lineInset_ = inset; }
    int LineInset() const { return lineInset_; }
    QColor CellBackground() const { return background_; }

    // The card's fixed-pitch font (ＭＳ ゴシック) at a pixel height for the cells and both
    // headers, the grid's widths and row height following it. Returns the font, for the
    // editors over the grid.
    QFont SetCardFont(int pixelHeight);

    // After the grid's layout, texts or widths changed.
    void Reload();
    void ApplyWidths();
    void RefreshCell(int column, int row);

    int SelectedColumn() const;
    int SelectedRow() const;
    void Select(int column, int row);
    // The rectangle of a cell in the viewport's coordinates.
    QRect CellRect(int column, int row) const;
    // Scrolls so that the row is the lowest one visible.
    void ScrollRowToBottom(int row);
    CardMark MarkAt(int column, int row) const;

signals:
    void SelectionMoved(int column, int row);
    void Entered(); // Enter on the grid, after the selection moved down

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CardGrid& grid_;
    CardTableModel* model_;
    std::function<CardMark(int, int)> marks_;
    QColor background_ = Qt::white;
    int lineInset_ = 4;
};
