/*
 * Helpers for the board cell settings. The count bounds come from the highest used column and row
 * of the recorder state, the sample and whole-cell results are pixel arithmetic, and the geometry
 * is put into the master record, saved, and taken back when saving fails.
 */
#include "admin/CellSettings.h"

#include <algorithm>

using namespace Qt::StringLiterals;

CellCountBounds CellCountBoundsFor(const RecorderState& s) {
    CellCountBounds b;
    b.minColumns = s.highestColumn + 1;
    b.minRows = s.highestRow + 1;
    // A highest used column of 120 gives minColumns 121 and maxColumns 121, above the usual 107.
    b.maxColumns = std::max(kCellMaxColumns, b.minColumns);
    b.maxRows = std::max(kCellMaxRows, b.minRows);
    return b;
}

bool SampleCellAt(int x, int y, int* width, int* height) {
    if (x < kSampleMinCorner || y < kSampleMinCorner)
        return false;
    *width = x - kSampleLeft;
    *height = y - kSampleTop;
    return true;
}

QString WholeCellsText(int boardWidth, int boardHeight, int cellWidth, int cellHeight) {
    // Each cell takes its size plus one grid pixel: a 520-pixel board of 64-pixel cells fits 520 /
    // 65 = 8; max(1, ...) keeps a -1 size from dividing by zero.
    const int across = boardWidth / std::max(1, cellWidth + 1);
    const int down = boardHeight / std::max(1, cellHeight + 1);
    return u"横 "_s + QString::number(across) + u" 列 × 縦 "_s + QString::number(down) + u" 行"_s;
}

BoardGeometry GeometryOf(const TTCH& m) {
    return {m.boardColumns, m.boardRows, m.cellWidth, m.cellHeight,
            m.fontName,     m.fontSize,  m.fontStyle};
}

SaveResult ApplyBoardGeometry(TTCH& m, const QString& dataFolder, const BoardGeometry& g) {
    const BoardGeometry old = GeometryOf(m);
    auto put = [&m](const BoardGeometry& v) {
        m.boardColumns = v.columns;
        m.boardRows = v.rows;
        m.cellWidth = v.cellWidth;
        m.cellHeight = v.cellHeight;
        m.fontName = v.fontName;
        m.fontSize = v.fontSize;
        m.fontStyle = v.fontStyle;
    };
    put(g);
    const SaveResult r = SaveMaster(dataFolder, m);
    if (!r)
        put(old);
    return r;
}
