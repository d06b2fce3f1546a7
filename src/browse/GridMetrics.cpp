/*
 * Measures texts in code page 932 bytes and widens the memo and remarks columns of a browse grid
 * to their widest day line.
 */
#include "browse/GridMetrics.h"

int AnsiByteLength(QStringView text) {
    int bytes = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        bytes += (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F)) ? 1 : 2;
    }
    return bytes;
}

QList<int> FitColumnWidths(const QList<QStringList>& rows, int lastColumn, int blockRows,
                           const GridMetrics& metrics) {
    QList<int> widths(lastColumn + 1, metrics.DefaultColumnWidth());
    widths[0] = metrics.FirstColumnWidth();
    if (blockRows < 6 || lastColumn < 1)
        return widths;
    for (const int column : {1, lastColumn}) {
        int width = metrics.DefaultColumnWidth();
        // Widths never drop below the default: with charWidth 8, "山田" is 4 bytes, 36 pixels, so
        // the column keeps 44.
        for (int k = 5; k < blockRows && k <= rows.size(); ++k)
            width = std::max(width, metrics.TextWidth(rows[k - 1].value(column)));
        widths[column] = width;
    }
    return widths;
}
