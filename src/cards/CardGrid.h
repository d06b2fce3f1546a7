// The card laid out as one table: heading row, the previous month's days, then the current
// month's. The grid holds texts and widths only; the card buffer stays the truth.
#pragma once

#include "base/Helpers.h"
#include "timeclock/RecorderState.h"

#include <QColor>
#include <QList>
#include <QString>

// The mark a correction gives a cell, drawn as its text colour.
enum class CardMark : quint8 { Unchanged, Candidate, OnHold, Invalid };
QColor MarkColor(CardMark mark, const QColor& fontColor);

inline constexpr int kCardMaxColumns = 7;
inline constexpr int kCardMaxRows = 63;
inline constexpr int kCardFontDefault = 18;
inline constexpr int kCardFontMin = 11;
inline constexpr int kCardFontMax = 27;

class CardGrid {
public:
    int RowCount() const { return rows_; }
    int ColumnCount() const { return columns_; }
    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);

    int DefaultColumnWidth() const { return defaultWidth_; }
    int RowHeight() const { return rowHeight_; }
    int CharWidth() const { return charWidth_; }

    // What the layout was built for, so a window knows when to build it again.
    bool BuiltFor(const RecorderState& s) const;

private:
    friend void BuildCardLayout(CardGrid&, const RecorderState&);
    friend void ApplyCardFont(CardGrid&, int, int);
    void Resize(int columns, int rows);

    int rows_ = 0;
    int columns_ = 0;
    QList<QString> cells_; // row-major
    QList<int> widths_;
    int defaultWidth_ = 64;
    int rowHeight_ = 24;
    int charWidth_ = 8;
    int builtMonth_ = 0;
    int builtYear_ = 0;
    bool builtTwoPairs_ = false;
};

// "mm/dd" + blank + one-character weekday: always 7 characters.
QString DateLabel(const QDate& date);

// The date of a day row (1..P+C) and the row of a date (0 when outside the two months).
QDate RowDate(const RecorderState& s, int row);
int LastTimeRow(const RecorderState& s);
// Column heading of a grid column.
QString CardHeading(const RecorderState& s, int column);

void BuildCardLayout(CardGrid& grid, const RecorderState& s);
void FillCardGrid(CardGrid& grid, const RecorderState& s);
// w and h are the width and height of "1" in the grid's font.
void ApplyCardFont(CardGrid& grid, int charWidth, int charHeight);
// Widths of columns 1..LastColumn from their contents; returns the window width to use.
int FitCardColumns(CardGrid& grid, const RecorderState& s);

// The stored value of a cell (column 1..LastColumn, row 1..P+C) in text form.
QString CardCellText(const RecorderState& s, int column, int row);
// Writes a text into the card buffer; the caller decides about saving.
void StoreCardCell(RecorderState& s, int column, int row, const QString& text);
