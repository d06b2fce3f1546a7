// The board NameG: group headings in row 0, one employee per cell below, green when in.
#pragma once

class QAccessibleEvent;

#include "timeclock/RecorderState.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QHash>

class BoardGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    BoardGrid(RecorderState& state, QWidget* parent = nullptr);

    // Geometry and font from the master record.
    void ApplyGeometry();
    // The board font of a face, a size in points and the style bits the master keeps
    // (bit 0 bold, 1 italic, 2 underline, 3 strike-out).
    static QFont MakeFont(const QString& name, int pointSize, quint8 style);
    // The left margin of the cell texts: half of what the text "1" leaves of the cell
    // height, at least 2 pixels.
    static int TextOffsetFor(const QFont& font, int cellHeight);
    // Admin mode: the selection is shown and cells can be dragged.
    void SetAdminMode(bool admin);
    bool AdminMode() const { return admin_; }
    // Both scroll bars (the tab "管理" clicked), or none, scrolled back to the top-left.
    void SetScrollBars(bool on);
    bool ScrollBars() const { return scrollBars_; }

    int SelectedColumn() const { return selColumn_; }
    int SelectedRow() const { return selRow_; }
    void Select(int column, int row);
    // Cells that fit wholly in the view.
    int VisibleColumns() const;
    int VisibleRows() const;
    // Rectangle of a cell in viewport coordinates.
    QRect CellRect(int column, int row) const;
    // The cell under a viewport point; false outside the grid.
    bool CellAt(const QPoint& p, int* column, int* row) const;
    int TextOffset() const { return textOffset_; }
    // The font the cells are drawn in.
    const QFont& BoardFont() const { return font_; }
    void ScrollToOrigin();
    // The board's columns and rows (the heading row among them), as the master sets them.
    int Columns() const;
    int Rows() const;
    const RecorderState& State() const { return s_; }

signals:
    void SelectionChanged(int column, int row);
    // What the board told the screen reader (a QAccessible::Event, the cell's child index):
    // also sent when no reader listens, so that what the board tells can be checked.
    void AccessibleEventSent(int type, int child);
    void CellDoubleClicked(int column, int row);
    void CellDropped(int fromColumn, int fromRow, int toColumn, int toRow);
    void ContextMenuAt(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dropEvent(QDropEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    void UpdateScrollBars();
    // A screen reader is told of a cell drawn with another name or state than it was last:
    // every change of the board reaches the screen through a repaint of its cells.
    void TellChangedCell(int column, int row);
    // Hands the event to the screen reader, if one listens, and reports it.
    void TellReader(QAccessibleEvent& event);

    RecorderState& s_;
    QFont font_;
    int textOffset_ = 2;
    bool admin_ = false;
    bool scrollBars_ = false;
    int selColumn_ = 0;
    int selRow_ = 0;
    int dragColumn_ = -1;
    int dragRow_ = -1;
    struct Told {
        QString name;
        bool in = false;
    };
    QHash<int, Told> told_; // by column * kBoardMaxRows + row
};
