// The board as a screen reader sees it: a table whose column headers are the groups and
// whose cells say who sits there and whether they are in ("山田 太郎 出勤"). The selected cell
// is the focus. Cells are numbered row by row over the whole board, the heading row first.
#pragma once

class BoardGrid;
class QAccessibleInterface;

// Makes the board's accessible table for a screen reader that asks for it; once per process,
// however many boards there are.
void InstallBoardAccessibility();

// The child number of a cell in the board's accessible table.
int BoardAccessibleChild(const BoardGrid& board, int column, int row);
