// The board as the HTML page shows it: used columns and rows, each cell's text and whether its
// employee is in, the group headings, and the counts. Taken fresh for every output.
#pragma once

#include <QList>
#include <QString>

class RecorderState;

struct BoardCell {
    QString text;
    bool in = false;
};

struct BoardSnapshot {
    int lastColumn = 0; // columns 0 … lastColumn
    int lastRow = 0;    // row 0 the headings, rows 1 … lastRow employees
    // Column by column, rows 0 … lastRow each; row 0 holds the group heading.
    QList<QList<BoardCell>> columns;
    int employees = 0; // registered employees on the board
    int in = 0;        // of them, in

    // An empty cell where the snapshot holds none.
    BoardCell Cell(int column, int row) const {
        if (column < 0 || column >= columns.size() || row < 0 || row >= columns[column].size())
            return {};
        return columns[column][row];
    }
};

// The board of the main window as it stands (after its last recount).
BoardSnapshot SnapshotOfBoard(const RecorderState& s);
