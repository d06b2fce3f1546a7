// Column widths of the browse grids, measured as the cards measure text: in bytes of code
// page 932, where a double-byte character is two half-width characters wide.
#pragma once

#include <QList>
#include <QStringList>
#include <QStringView>

// Length of a text in code page 932 bytes: ASCII and half-width katakana count 1, every
// other character 2.
int AnsiByteLength(QStringView text);

struct GridMetrics {
    int charWidth = 8; // width of "1" in the grid font
    int rowHeight = 20;

    int DefaultColumnWidth() const { return 5 * charWidth + 4; }
    int FirstColumnWidth() const { return 8 * charWidth + 4; }
    int TextWidth(QStringView text) const { return AnsiByteLength(text) * charWidth + 4; }
};

// Widths of grid columns 0 … lastColumn after fitting: column 0 its own width, the memo
// column 1 and the remarks column lastColumn wide enough for their day lines (grid rows 5 …
// blockRows − 1), the others the default. rows[k − 1] holds the fields of grid row k.
QList<int> FitColumnWidths(const QList<QStringList>& rows, int lastColumn, int blockRows,
                           const GridMetrics& metrics);
