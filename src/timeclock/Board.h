// The board's rules: placing a card in the master data, counting who is in, and what the
// administrator's commands may do with the selected cell.
#pragma once

#include "timeclock/RecorderState.h"

// What the board logic asks of whoever shows the board.
class BoardView {
public:
    virtual ~BoardView() = default;
    // The first status-bar panel.
    virtual void ShowCounts(const QString& text) = 0;
    virtual void RepaintBoard() = 0;
    // One cell changed colour; the whole board unless the view can do better.
    virtual void RepaintCell(int /*column*/, int /*row*/) { RepaintBoard(); }
    // Called after every count; the HTML output hangs here.
    virtual void CountsUpdated() {}
};

// Enters the card in the buffer into the master data and the board.
void PlaceCard(RecorderState& s);
// Recomputes the highest used column and row and the number on the board, then the counts.
void RecountBoard(RecorderState& s, BoardView* view);
// Recomputes the number in and shows the counts.
void UpdateCounts(RecorderState& s, BoardView* view);
QString CountsText(int in, int out);

// The text a board cell shows: the group name in row 0, else the employee's name.
QString CellText(const RecorderState& s, int column, int row);
// What a screen reader says of a cell: the group's name in row 0, else the employee's name
// and whether they are in or out in the words of the counts ("山田 太郎 出勤", "山田 太郎
// 退勤"); "空き" for a cell without a name.
QString CellSpokenText(const RecorderState& s, int column, int row);

// The administrator's commands for a cell, narrowed to it.
struct CellCommands {
    bool group = false;
    bool employee = false;
    bool deleteEmployee = false;
    bool sample = false;
    bool correct = false;
};
CellCommands CellCommandsFor(const RecorderState& s, int column, int row);

// The administrator drops the cell (fromColumn, fromRow) on (toColumn, toRow): a heading
// moves onto an empty heading (TC100.dat saved), an employee onto an empty cell (only that
// card saved). False when nothing moved; a failed save is put back and its text returned.
bool DropBoardCell(RecorderState& s, CellPos from, CellPos to, BoardView* view,
                   QString* error);
