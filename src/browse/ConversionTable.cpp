/*
 * Normalises clock texts to "HH:MM" and checks and looks up a time conversion table. Load splits
 * each line as CSV and normalises its first field. It tracks the "00:00" and "他" rows and collects
 * errors as it goes. ConvertTime then scans the rows from the "00:00" row up to the row before "他"
 * for the range holding a time. StepMinute and TimeFromClipboard pass through the same
 * NormalizeTime, so every time compared is zero-padded and plain string order is clock order.
 */
#include "browse/ConversionTable.h"

#include "base/Csv.h"
#include "base/Helpers.h"
#include "base/CodePage.h"
#include "base/FileIO.h"

using namespace Qt::StringLiterals;

namespace {
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int TwoDigits(QChar a, QChar b) { return (a.unicode() - u'0') * 10 + (b.unicode() - u'0'); }

QString TimeText(int minutes) {
    return u"%1:%2"_s.arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

// Minutes since midnight of a normalised time, or -1.
int MinutesOf(const QString& time) {
    if (time.size() != 5)
        return -1;
    // Expects the normalised form from NormalizeTime; index 2, the colon, is skipped.
    return TwoDigits(time[0], time[1]) * 60 + TwoDigits(time[3], time[4]);
}
} // namespace

namespace {
bool IsBlankEnd(QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x3000; }

// H:MM or HH:MM without blanks around it, as "HH:MM"; otherwise empty.
QString StrictTime(QStringView t) {
    if (t.size() != 4 && t.size() != 5)
        return QString();
    // A four-character text has a one-digit hour: "8:30" gets h1 '0' and rest "8:30", giving
    // "08:30".
    const QChar h1 = t.size() == 5 ? t[0] : QChar(u'0');
    const QStringView rest = t.right(4);
    if (rest[1] != u':' || !IsDigit(h1) || !IsDigit(rest[0]) || !IsDigit(rest[2]) ||
        !IsDigit(rest[3]))
        return QString();
    if (TwoDigits(h1, rest[0]) > 23 || TwoDigits(rest[2], rest[3]) > 59)
        return QString();
    QString time(5, Qt::Uninitialized);
    time[0] = h1;
    time[1] = rest[0];
    time[2] = u':';
    time[3] = rest[2];
    time[4] = rest[3];
    return time;
}
} // namespace

QString NormalizeTime(const QString& text) {
    // Most texts have no blanks around them; trimming (which allocates) is only needed for
    // the others. A time holds no blank inside, so both ways give the same result.
    if (!text.isEmpty() && !IsBlankEnd(text.front()) && !IsBlankEnd(text.back()))
        return StrictTime(text);
    return StrictTime(TrimBlanks(text));
}

QString StepMinute(const QString& text, int delta) {
    const int minutes = MinutesOf(NormalizeTime(text));
    if (minutes < 0)
        return QString();
    constexpr int kDay = 24 * 60;
    // Adding kDay before the second modulo keeps a negative sum in range: "00:00" with delta -1
    // gives ((-1 % 1440) + 1440) % 1440 = 1439, "23:59".
    return TimeText(((minutes + delta) % kDay + kDay) % kDay);
}

QString TimeFromClipboard(const QString& text) {
    const QStringView first(text);
    qsizetype end = 0;
    // Cuts at the first CR, LF or TAB, so "08:30\t9\r\n" gives "08:30".
    while (end < first.size() && first[end] != u'\r' && first[end] != u'\n' && first[end] != u'\t')
        ++end;
    return NormalizeTime(first.left(end).toString());
}

void ConversionTable::Clear() {
    rows_.clear();
    errors_.clear();
    usedColumns_ = zeroRow_ = otherRow_ = 0;
}

void ConversionTable::SetUnreadable() {
    Clear();
    errors_ << u"[エラー] ファイルが開けず"_s;
}

void ConversionTable::AddError(int row, const QString& message) {
    if (row > 0)
        errors_ << u"[エラー] "_s + QString::number(row) + u" 行目: "_s + message;
    else
        errors_ << u"[エラー] "_s + message;
}

bool ConversionTable::LoadFile(const QString& path, QString* error) {
    const auto bytes = ReadFileBytes(path, error);
    if (!bytes) {
        SetUnreadable();
        return false;
    }
    Load(SplitLines(DecodeTextFile(*bytes)));
    return true;
}

void ConversionTable::Load(const QStringList& lines) {
    Clear();
    rows_.reserve(lines.size());
    const QString other = u"他"_s;
    QString previous;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int r = int(i + 1);
        QStringList fields = SplitCsvLine(lines[i]);
        const QString first = fields.isEmpty() ? QString() : fields.first();
        const QString t = NormalizeTime(first);
        QString column1;
        if (!t.isEmpty()) {
            if (t == u"00:00"_s) {
                if (zeroRow_ > 0)
                    AddError(r, u"『0:00』が２個"_s);
                zeroRow_ = r;
            } else if (zeroRow_ == 0) {
                AddError(r, u"上に『0:00』がない"_s);
            } else if (t < previous) {
                AddError(r, u"上より前の時刻"_s);
            } else if (t == previous) {
                AddError(r, u"上と同じ時刻"_s);
            }
            // previous is updated even after an error, so each time is checked against the time
            // line just above it.
            previous = t;
            column1 = t;
        } else {
            column1 = TrimBlanks(first);
            if (column1 == other) {
                if (zeroRow_ == 0)
                    AddError(r, u"『0:00』がない"_s);
                if (otherRow_ > 0)
                    AddError(r, u"『他』が２個"_s);
                otherRow_ = r;
            }
            // Only lines after "00:00" and before "他" are flagged here; the "他" line has already
            // set otherRow_, so it and the lines after it pass.
            if (zeroRow_ > 0 && otherRow_ == 0)
                AddError(r, u"時刻でない"_s);
        }
        if (fields.size() > kMaxColumns) {
            AddError(0, u"変換値の列が多過ぎる"_s);
            // Columns past 26 are dropped, and the error is added once for each such line.
            fields.resize(kMaxColumns);
        }
        usedColumns_ = std::max(usedColumns_, int(fields.size()));
        // Column 1 is replaced by the checked text: a normalised time, or the trimmed field.
        if (fields.isEmpty())
            fields << column1;
        else
            fields.first() = column1;
        rows_ << fields;
    }
    if (usedColumns_ < 2)
        AddError(0, u"変換値の列がない"_s);
    if (otherRow_ == 0)
        AddError(0, zeroRow_ > 0 ? u"『他』がない"_s : u"『0:00』も『他』もない"_s);
}

QString ConversionTable::Cell(int row, int column) const {
    if (row < 1 || row > rows_.size())
        return QString();
    const QStringList& cells = rows_[row - 1];
    return column >= 1 && column <= cells.size() ? cells[column - 1] : QString();
}

QString ConversionTable::RowValues(int row) const {
    QString values;
    // With fewer than two used columns there are no value columns and the result is empty.
    for (int c = 2; c <= usedColumns_; ++c) {
        if (c > 2)
            values += u'\t';
        values += Cell(row, c);
    }
    return values;
}

QString ConversionTable::ConvertTime(const QString& text, int* foundRow) const {
    const QString t = NormalizeTime(text);
    int row = otherRow_;
    if (!t.isEmpty()) {
        // A time at or after the last range start finds no later start to stop the scan, so it
        // falls into the row just above "他".
        row = otherRow_ - 1;
        for (int r = zeroRow_; r < otherRow_; ++r) {
            const QString start = Cell(r, 1);
            if (start == t) {
                row = r;
                break;
            }
            // E.g. rows "00:00", "09:00", "他": "08:30" is below "09:00" at row 2, so row 1's
            // values are used; "10:00" finds no later start and keeps row 2.
            if (t < start) {
                row = r - 1;
                break;
            }
        }
    }
    if (foundRow)
        *foundRow = row;
    return RowValues(row);
}
