/*
 * Draws the board as a grid of fixed-size cells taken from RecorderState and the master's geometry
 * and font, and turns mouse, key and drag input into selection changes and signals for the window.
 * Layout is plain arithmetic: each cell takes cellWidth + 1 by cellHeight + 1 pixels, offset by
 * the scroll bar values, and CellRect, CellAt and the scroll ranges all use that pitch. Painting
 * also serves as change detection for screen readers: each painted cell's spoken text and in flag
 * are compared with the values from its last paint, and any difference goes out as an
 * accessibility event. A drag carries the source cell, but the drop only emits CellDropped and
 * leaves the move to the receiver.
 */
#include "timeclock/BoardGrid.h"

#include "timeclock/Board.h"
#include "timeclock/BoardAccessible.h"

#include <QAccessible>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
// The drag and drop handlers also require this widget as the source, so only drags started on this
// board are accepted.
const QString kDragMime = u"application/x-pontrec-board-cell"_s;
}

BoardGrid::BoardGrid(RecorderState& state, QWidget* parent)
    : QAbstractScrollArea(parent), s_(state) {
    setObjectName(u"NameG"_s);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // In a scroll area the drops arrive at the viewport.
    viewport()->setAcceptDrops(true);
    // Every pixel is painted here: nothing underneath needs painting first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Reads font and geometry from the master and sets the real scroll bar policy.
    ApplyGeometry();
    InstallBoardAccessibility();
}

// The configured size is clamped into the range that OnBoard and the state arrays accept, so a
// stored 0 columns gives 1.
int BoardGrid::Columns() const { return std::clamp(s_.master.boardColumns, 1, kBoardMaxColumns); }
int BoardGrid::Rows() const { return std::clamp(s_.master.boardRows, 1, kBoardMaxRows); }

QFont BoardGrid::MakeFont(const QString& name, int pointSize, quint8 style) {
    QFont f(name);
    // Point size clamped to 1..200; style bits as described for the master's fontStyle field.
    f.setPointSize(std::clamp(pointSize, 1, 200));
    f.setBold(style & 1);
    f.setItalic(style & 2);
    f.setUnderline(style & 4);
    f.setStrikeOut(style & 8);
    return f;
}

// Half the height left over around a digit, at least 2 pixels: a 24-pixel cell with 14-pixel text
// gives 5. paintEvent uses it as the left indent.
int BoardGrid::TextOffsetFor(const QFont& font, int cellHeight) {
    const int textHeight = QFontMetrics(font).boundingRect(u"1"_s).height();
    return std::max(2, (cellHeight - textHeight) / 2);
}

// Needed after the master's font or geometry changes; it refreshes the font, the indent and the
// scroll ranges, then repaints.
void BoardGrid::ApplyGeometry() {
    font_ = MakeFont(s_.master.fontName, s_.master.fontSize, s_.master.fontStyle);
    textOffset_ = TextOffsetFor(font_, s_.master.cellHeight);
    UpdateScrollBars();
    viewport()->update();
}

void BoardGrid::SetAdminMode(bool admin) {
    admin_ = admin;
    viewport()->update();
}

void BoardGrid::SetScrollBars(bool on) {
    scrollBars_ = on;
    UpdateScrollBars(); // back to the origin when they go
}

void BoardGrid::UpdateScrollBars() {
    // Cell sizes of at least 1 keep the pitch above 1.
    const int cw = std::max(1, s_.master.cellWidth), ch = std::max(1, s_.master.cellHeight);
    const Qt::ScrollBarPolicy p = scrollBars_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(p);
    setVerticalScrollBarPolicy(p);
    // Scrollable extent is the content size minus the viewport: 8 columns of 65 pixels in a
    // 400-pixel viewport give 0..120.
    horizontalScrollBar()->setRange(0, std::max(0, Columns() * (cw + 1) - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, Rows() * (ch + 1) - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setSingleStep(cw + 1);
    verticalScrollBar()->setSingleStep(ch + 1);
    if (!scrollBars_)
        ScrollToOrigin();
}

void BoardGrid::ScrollToOrigin() {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

// Nothing is moved pixel by pixel: CellRect subtracts the scroll values, so a full repaint shows
// the new position. Without scroll bars, any nonzero value (from a wheel, for example) is sent
// back to the origin, and that change repaints.
void BoardGrid::scrollContentsBy(int, int) {
    if (!scrollBars_ && (horizontalScrollBar()->value() || verticalScrollBar()->value())) {
        ScrollToOrigin();
        return;
    }
    viewport()->update();
}

int BoardGrid::VisibleColumns() const {
    // Only whole cells count: 400 pixels with 65-pixel pitch give 6.
    return viewport()->width() / (std::max(1, s_.master.cellWidth) + 1);
}
int BoardGrid::VisibleRows() const {
    return viewport()->height() / (std::max(1, s_.master.cellHeight) + 1);
}

QRect BoardGrid::CellRect(int column, int row) const {
    const int cw = s_.master.cellWidth, ch = s_.master.cellHeight;
    // The pixel right of and below each cell is left to the darker background, forming the grid
    // lines.
    return QRect(column * (cw + 1) - horizontalScrollBar()->value(),
                 row * (ch + 1) - verticalScrollBar()->value(), cw, ch);
}

bool BoardGrid::CellAt(const QPoint& p, int* column, int* row) const {
    const int cw = std::max(1, s_.master.cellWidth), ch = std::max(1, s_.master.cellHeight);
    const int x = p.x() + horizontalScrollBar()->value();
    const int y = p.y() + verticalScrollBar()->value();
    if (x < 0 || y < 0)
        return false;
    // A point on a gap pixel belongs to the cell left of or above it: with width 64, x = 64 is
    // column 0 and x = 65 is column 1.
    const int c = x / (cw + 1), r = y / (ch + 1);
    if (c >= Columns() || r >= Rows())
        return false;
    *column = c;
    *row = r;
    return true;
}

void BoardGrid::Select(int column, int row) {
    column = std::clamp(column, 0, Columns() - 1);
    row = std::clamp(row, 0, Rows() - 1);
    // Without scroll bars, a move past the visible count is dropped and the selection stays; with
    // 6 visible columns, column 6 is still accepted and column 7 is not.
    if (!scrollBars_ && (column > VisibleColumns() || row > VisibleRows()))
        return;
    selColumn_ = column;
    selRow_ = row;
    viewport()->update();
    // The screen reader hears of the move only while the board has keyboard focus.
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(BoardAccessibleChild(*this, column, row));
        TellReader(focus);
    }
    // Emitted even when the cell did not change.
    emit SelectionChanged(column, row);
}

void BoardGrid::paintEvent(QPaintEvent* e) {
    QPainter p(viewport());
    p.fillRect(e->rect(), palette().color(QPalette::Window).darker(115));
    p.setFont(font_);
    const int cols = Columns(), rows = Rows();
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            const QRect rect = CellRect(c, r);
            // Only cells touching the dirty rectangle are drawn and checked for changes, so a
            // change in a cell that is not repainted is reported at its next paint.
            if (!rect.intersects(e->rect()))
                continue;
            QColor back = Qt::white, fore = Qt::black;
            if (r == 0) {
                back = QColor(128, 0, 0);
                fore = Qt::white;
            } else if (s_.cellState[c][r]) {
                back = QColor(0, 128, 0);
                fore = Qt::white;
            }
            // In admin mode the selection's black overrides the heading and in colours.
            if (admin_ && c == selColumn_ && r == selRow_) {
                back = Qt::black;
                fore = Qt::white;
            }
            p.fillRect(rect, back);
            p.setPen(fore);
            p.save();
            // Clipping keeps a long name from spilling into the next cell.
            p.setClipRect(rect);
            p.drawText(rect.adjusted(textOffset_, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       CellText(s_, c, r));
            p.restore();
            TellChangedCell(c, r);
        }
    }
}

void BoardGrid::TellChangedCell(int column, int row) {
    const Told now{CellSpokenText(s_, column, row), row > 0 && s_.cellState[column][row] != 0};
    // Keyed by the array layout, independent of the board's width, unlike the accessible child
    // number.
    const auto it = told_.find(column * kBoardMaxRows + row);
    if (it == told_.end()) {
        told_.insert(column * kBoardMaxRows + row, now); // first drawn: nothing changed
        return;
    }
    const int child = BoardAccessibleChild(*this, column, row);
    // Stores the new values and keeps the old ones for comparison.
    const Told before = std::exchange(*it, now);
    // A change between in and out is announced as a change of the checked state.
    if (before.in != now.in) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        event.setChild(child);
        TellReader(event);
    }
    if (before.name != now.name) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        event.setChild(child);
        TellReader(event);
    }
}

void BoardGrid::TellReader(QAccessibleEvent& event) {
    QAccessible::updateAccessibility(&event);
    // Repeats each event as a signal with its type and child number.
    emit AccessibleEventSent(int(event.type()), event.child());
}

void BoardGrid::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // The base class runs first, and the ranges then use the new viewport size.
    UpdateScrollBars();
}

void BoardGrid::mousePressEvent(QMouseEvent* e) {
    int c = 0, r = 0;
    if (!CellAt(e->position().toPoint(), &c, &r))
        return;
    // Any click on a cell selects it, in any mode, even though only admin mode paints the
    // selection.
    Select(c, r);
    if (!admin_ || e->button() != Qt::LeftButton || CellText(s_, c, r).isEmpty())
        return;
    // The drop handler reads the source from these members, not from the MIME text.
    dragColumn_ = c;
    dragRow_ = r;
    auto* mime = new QMimeData;
    mime->setData(kDragMime, QByteArray::number(c) + ',' + QByteArray::number(r));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // exec runs until the drag ends; the QDrag is parented to the board.
    drag->exec(Qt::MoveAction);
}

void BoardGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    int c = 0, r = 0;
    // Emitted in every mode; the receiver decides what a double click does.
    if (CellAt(e->position().toPoint(), &c, &r))
        emit CellDoubleClicked(c, r);
}

void BoardGrid::dragEnterEvent(QDragEnterEvent* e) {
    if (admin_ && e->source() == this && e->mimeData()->hasFormat(kDragMime))
        e->acceptProposedAction();
}

void BoardGrid::dragMoveEvent(QDragMoveEvent* e) {
    if (admin_ && e->source() == this && e->mimeData()->hasFormat(kDragMime))
        e->acceptProposedAction();
}

void BoardGrid::dropEvent(QDropEvent* e) {
    if (!admin_ || e->source() != this || !e->mimeData()->hasFormat(kDragMime))
        return;
    int c = 0, r = 0;
    if (!CellAt(e->position().toPoint(), &c, &r))
        return;
    e->acceptProposedAction();
    // Carries the remembered source and the target cell; whether anything moves is left to the
    // receiver.
    emit CellDropped(dragColumn_, dragRow_, c, r);
}

void BoardGrid::keyPressEvent(QKeyEvent* e) {
    // Outside admin mode keys pass on to the parent.
    if (!admin_) {
        e->ignore();
        return;
    }
    switch (e->key()) {
    case Qt::Key_Left: Select(selColumn_ - 1, selRow_); break;
    case Qt::Key_Right: Select(selColumn_ + 1, selRow_); break;
    case Qt::Key_Up: Select(selColumn_, selRow_ - 1); break;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Down and Enter stop at the last row; the other keys rely on Select clamping.
        if (selRow_ < Rows() - 1)
            Select(selColumn_, selRow_ + 1);
        break;
    default: e->ignore(); return;
    }
    // Keep the selection in view.
    const QRect rect = CellRect(selColumn_, selRow_);
    // Scrolls by the overshoot: a right edge at 450 in a 400-pixel viewport scrolls 50 further.
    if (rect.right() > viewport()->width())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + rect.right() -
                                        viewport()->width());
    if (rect.left() < 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + rect.left());
    if (rect.bottom() > viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rect.bottom() -
                                      viewport()->height());
    if (rect.top() < 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rect.top());
}

void BoardGrid::contextMenuEvent(QContextMenuEvent* e) {
    // Only the administrator gets a menu.
    if (!admin_)
        return;
    int c = 0, r = 0;
    if (CellAt(e->pos(), &c, &r))
        Select(c, r);
    // Emitted even when the pointer is not over a cell, with the selection left unchanged.
    emit ContextMenuAt(e->globalPos());
}
