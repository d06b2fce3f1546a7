/*
 * Copies the board out of the recorder state: the used columns and rows, clamped to the board's
 * size, each cell's text, whether its employee is in, and the two counts.
 */
#include "htmlout/BoardSnapshot.h"

#include "timeclock/Board.h"

BoardSnapshot SnapshotOfBoard(const RecorderState& s) {
    BoardSnapshot b;
    b.lastColumn = std::clamp(s.highestColumn, 0, kBoardMaxColumns - 1);
    b.lastRow = std::clamp(s.highestRow, 0, kBoardMaxRows - 1);
    b.employees = s.onBoard;
    b.in = s.inCount;
    b.columns.resize(b.lastColumn + 1);
    for (int c = 0; c <= b.lastColumn; ++c) {
        QList<BoardCell>& column = b.columns[c];
        column.resize(b.lastRow + 1);
        for (int r = 0; r <= b.lastRow; ++r) {
            column[r].text = CellText(s, c, r);
            // Row 0 holds the heading, so it is never marked in.
            column[r].in = r > 0 && s.cellState[c][r] != 0;
        }
    }
    return b;
}
