// The board cell settings: how far the column and row counts may go, the sample cell chosen by
// a click on its bottom-right corner, how many whole cells fit the board, and confirming a new
// board geometry into the master record and TC100.dat.
#pragma once

#include "base/FileIO.h"
#include "store/MasterFile.h"
#include "timeclock/RecorderState.h"

#include <QString>

// Upper bounds of the two counts.
inline constexpr int kCellMaxColumns = 107;
inline constexpr int kCellMaxRows = 108;
// A click nearer than this to the sample area's left or top edge chooses nothing.
inline constexpr int kSampleMinCorner = 8;
// The sample cell's top-left corner in the sample area.
inline constexpr int kSampleLeft = 2;
inline constexpr int kSampleTop = 2;

struct CellCountBounds {
    int minColumns = 1, maxColumns = kCellMaxColumns;
    int minRows = 1, maxRows = kCellMaxRows;
};
// The counts never fall to or below the highest used column and row: a column holding a group
// or an employee, or a row holding an employee, stays on the board. Where the highest used
// column or row lies beyond the usual upper bound, that bound gives way.
CellCountBounds CellCountBoundsFor(const RecorderState& s);

// The cell size chosen by a press at (x, y) in the sample area, the point becoming the sample
// rectangle's bottom-right corner; false for a press too near the left or top edge.
bool SampleCellAt(int x, int y, int* width, int* height);

// "横 c 列 × 縦 r 行": how many whole cells of the size, each with its one-pixel grid line,
// fit a board of the given pixel size.
QString WholeCellsText(int boardWidth, int boardHeight, int cellWidth, int cellHeight);

// What the dialog confirms.
struct BoardGeometry {
    int columns = 8;
    int rows = 21;
    int cellWidth = 64;
    int cellHeight = 24;
    QString fontName;
    int fontSize = 11; // points
    quint8 fontStyle = 0;
};
BoardGeometry GeometryOf(const TTCH& m);

// Puts the geometry into the master record and writes TC100.dat. When the file cannot be
// written the record keeps its former geometry, so memory and file never disagree.
SaveResult ApplyBoardGeometry(TTCH& m, const QString& dataFolder, const BoardGeometry& g);
