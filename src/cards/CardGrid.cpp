/*
 * Keeps the card as a flat table of texts and column widths and moves values between that table
 * and the card buffer. BuildCardLayout sizes the grid for the calendar and writes the headings and
 * date labels. FillCardGrid copies each day cell from the buffer through CardCellText, and
 * StoreCardCell writes an edited text back. ApplyCardFont and FitCardColumns derive pixel widths
 * from the font. Row 0 and column 0 are headings; a day row maps to the previous month up to
 * prevDays and to the current month after that.
 */
#include "cards/CardGrid.h"

#include "base/Helpers.h"
#include "base/CodePage.h"

using namespace Qt::StringLiterals;

QColor MarkColor(CardMark mark, const QColor& fontColor) {
    switch (mark) {
    case CardMark::Candidate:
        return QColor(0, 0, 255);
    case CardMark::OnHold:
        return QColor(128, 0, 128);
    case CardMark::Invalid:
        return QColor(255, 0, 0);
    case CardMark::Unchanged:
        break;
    }
    // Unchanged keeps the given font colour.
    return fontColor;
}

void CardGrid::Resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    // Resizing discards all texts and resets every width to the default, so a layout must be
    // rebuilt and refilled after it.
    cells_ = QList<QString>(qsizetype(columns) * rows);
    widths_.resize(columns);
    for (int& w : widths_)
        w = defaultWidth_;
}

QString CardGrid::Cell(int column, int row) const {
    // Out-of-range reads give an empty string and out-of-range writes are ignored, so callers may
    // reach past the grid's edge.
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_)
        return QString();
    return cells_[qsizetype(row) * columns_ + column];
}

void CardGrid::SetCell(int column, int row, const QString& text) {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_)
        return;
    cells_[qsizetype(row) * columns_ + column] = text;
}

int CardGrid::ColumnWidth(int column) const {
    return column >= 0 && column < widths_.size() ? widths_[column] : defaultWidth_;
}

void CardGrid::SetColumnWidth(int column, int width) {
    if (column >= 0 && column < widths_.size())
        widths_[column] = width;
}

bool CardGrid::BuiltFor(const RecorderState& s) const {
    // A grid never built has rows_ 0 and so matches no state.
    return rows_ > 0 && builtYear_ == s.calendar.year && builtMonth_ == s.calendar.month &&
           builtTwoPairs_ == s.master.twoPairs;
}

QString DateLabel(const QDate& date) {
    return date.toString(u"MM/dd"_s) + u' ' + WeekdayChar(date);
}

// Row 1 is the previous month's first day; with 30 days in that month, row 31 is the current
// month's first day.
QDate RowDate(const RecorderState& s, int row) { return s.calendar.prevFirstDay.addDays(row - 1); }

int LastTimeRow(const RecorderState& s) { return s.calendar.LastTimeRow(); }

QString CardHeading(const RecorderState& s, int column) {
    const int last = s.LastColumn();
    if (column == last)
        return u"備考"_s;
    switch (column) {
    case 0:
        return u"　 日"_s;
    case 1:
        return u"メモ"_s;
    case 2:
        return u"出勤"_s;
    case 3:
        return u"退勤"_s;
    case 4:
        return u"出"_s;
    case 5:
        return u"退"_s;
    default:
        return QString();
    }
}

void BuildCardLayout(CardGrid& g, const RecorderState& s) {
    const int last = s.LastColumn();
    // One heading row plus a row per day: 30 + 31 days give 62 rows.
    g.Resize(last + 1, s.calendar.prevDays + s.calendar.daysInMonth + 1);
    for (int c = 0; c <= last; ++c)
        g.SetCell(c, 0, CardHeading(s, c));
    g.SetColumnWidth(0, 81);
    if (last == 6)
        g.SetColumnWidth(4, g.defaultWidth_);
    g.SetColumnWidth(last, 149);
    for (int r = 1; r < g.RowCount(); ++r)
        g.SetCell(0, r, DateLabel(RowDate(s, r)));
    // Recorded so BuiltFor can tell when the month or the column layout changes.
    g.builtYear_ = s.calendar.year;
    g.builtMonth_ = s.calendar.month;
    g.builtTwoPairs_ = s.master.twoPairs;
}

void FillCardGrid(CardGrid& g, const RecorderState& s) {
    for (int r = 1; r < g.RowCount(); ++r)
        for (int c = 1; c <= s.LastColumn(); ++c)
            g.SetCell(c, r, CardCellText(s, c, r));
}

void ApplyCardFont(CardGrid& g, int w, int h) {
    g.charWidth_ = w;
    // With a character width of 9, the default width is 52 and column 0 is 78. Every width,
    // including those BuildCardLayout set, is reset.
    g.defaultWidth_ = 5 * w + 7;
    for (int& width : g.widths_)
        width = g.defaultWidth_;
    g.SetColumnWidth(0, 8 * w + 6);
    g.rowHeight_ = h + 4;
}

namespace {
int ContentWidth(const CardGrid& g, int column) {
    int widest = 0;
    for (int r = 1; r < g.RowCount(); ++r)
        widest = std::max(widest, int(EncodeText(g.Cell(column, r)).size()));
    return std::max(widest * g.CharWidth() + 6, g.DefaultColumnWidth());
}
} // namespace

int FitCardColumns(CardGrid& g, const RecorderState& s) {
    const int last = s.LastColumn();
    const int d = g.DefaultColumnWidth();
    g.SetColumnWidth(1, ContentWidth(g, 1));
    int sum = g.ColumnWidth(1) + g.ColumnWidth(0);
    for (int c = 2; c < last; ++c) {
        g.SetColumnWidth(c, d);
        // Each middle column adds one pixel more than its width to the sum.
        sum += d + 1;
    }
    // The remarks column fills the table out to 338 pixels and never drops below its content; the
    // returned width adds 50 to the total.
    const int remarks = std::max(ContentWidth(g, last), 338 - sum);
    g.SetColumnWidth(last, remarks);
    return remarks + sum + 50;
}

namespace {
// The month record and day a row addresses.
struct RowDay {
    bool previous = false;
    int day = 0;
};
RowDay DayOfRow(const RecorderState& s, int row) {
    // With prevDays 30, row 30 is day 30 of the previous month and row 31 is day 1 of the current
    // one.
    if (row <= s.calendar.prevDays)
        return {true, row};
    return {false, row - s.calendar.prevDays};
}
bool ValidCell(const RecorderState& s, int column, int row, RowDay rd) {
    // Column 0 and row 0 are headings and never map to stored values; days above 31 are rejected
    // before indexing day-1.
    return column >= 1 && column <= s.LastColumn() && row >= 1 && rd.day >= 1 && rd.day <= 31;
}
} // namespace

QString CardCellText(const RecorderState& s, int column, int row) {
    const RowDay rd = DayOfRow(s, row);
    if (!ValidCell(s, column, row, rd))
        return QString();
    const CardRecord& card = s.card.Card();
    const TTCB& m = rd.previous ? card.Previous() : card.Current();
    if (column == 1)
        return m.memoColumn[rd.day - 1];
    if (column == s.LastColumn())
        return m.remarksColumn[rd.day - 1];
    // Column 2 reads time index 1, and so on up to the column before the remarks.
    return TimeCodeToText(m.Time(column - 1, rd.day));
}

void StoreCardCell(RecorderState& s, int column, int row, const QString& text) {
    const RowDay rd = DayOfRow(s, row);
    if (!ValidCell(s, column, row, rd))
        return;
    CardRecord& card = s.card.Card();
    TTCB& m = rd.previous ? card.Previous() : card.Current();
    if (column == 1)
        m.memoColumn[rd.day - 1] = text;
    else if (column == s.LastColumn())
        m.remarksColumn[rd.day - 1] = text;
    else
        m.Time(column - 1, rd.day) = quint16(TextToTimeCode(text));
}
