/*
 * Turns the card held in the card buffer into file lines and encodes them as code page 932 with CR
 * LF after each line. The lines are either comma-separated or padded to code-page-932 byte widths.
 * Both block builders read the grid's texts, except cells the UseStoredValue callback picks, which
 * come from the buffer through CardCellText. CardFiles walks the board in BoardOrder, loading each
 * employee's card into the shared buffer, filling its own grid and appending a CSV block, then
 * restores what the buffer held before. Save-all and the browse hand-off both go through
 * WriteAllCards; StartBrowseTool then launches the external tool on the written file.
 */
#include "cards/CardFiles.h"

#include "base/Clock.h"
#include "base/CodePage.h"
#include "cards/CardCorrection.h"
#include "cards/CorrectionLog.h"
#include "timeclock/SetSection.h"
#include "ui/ProgramLauncher.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The text of a day cell as the file carries it.
QString FileCell(const CardGrid& g, const RecorderState& s, int column, int row,
                 const UseStoredValue& useStored) {
    // An empty callback means every cell comes from the grid; otherwise a true answer takes the
    // buffer's stored value instead of the grid's text.
    if (useStored && useStored(column, row))
        return CardCellText(s, column, row);
    return g.Cell(column, row);
}

// Joins already-quoted fields with commas and adds no trailing comma, so a line of n fields has
// n-1 separators.
QString CsvLine(const QStringList& fields) {
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += u',';
        line += CsvField(fields[i]);
    }
    return line;
}

// Pads to a width in bytes of code page 932.
QString Padded(const QString& text, int width) {
    // Width counts encoded bytes, so a double-byte character counts 2: with width 6, "出勤" (4
    // bytes) gets 2 blanks. A text already at or past the width comes back unpadded.
    const int length = Cp932Length(text);
    return length >= width ? text : text + QString(width - length, u' ');
}
} // namespace

UseStoredValue InvalidCellsOf(const CardCorrection& correction) {
    // The lambda keeps a reference to the correction, so the correction must outlive every use of
    // the returned function.
    return [&correction](int column, int row) {
        return correction.Mark(column, row) == CardMark::Invalid;
    };
}

CardRowRange RowsOf(const RecorderState& s, CardExportRange range) {
    // Rows 1..p are the previous month and p+1..p+c the current one. With p = 30 and c = 31,
    // PreviousMonth gives 1..30, CurrentMonth 31..61, and BothMonths 1..61 with a separator after
    // row 30.
    const int p = s.calendar.prevDays;
    const int c = s.calendar.daysInMonth;
    switch (range) {
    case CardExportRange::PreviousMonth:
        return {1, p, 0};
    case CardExportRange::CurrentMonth:
        return {p + 1, p + c, 0};
    case CardExportRange::BothMonths:
        break;
    }
    // BothMonths breaks out of the switch to here, and so does any value outside the listed cases.
    return {1, p + c, p};
}

QString CsvField(const QString& text) {
    bool enclose = false;
    for (const QChar ch : text)
        if (ch == u'"' || ch == u',' || ch.unicode() <= 32) {
            enclose = true;
            break;
        }
    if (!enclose)
        return text;
    QString out = text;
    // Inner quotes are doubled before enclosing: a"b becomes "a""b".
    out.replace(u'"', u"\"\""_s);
    return u'"' + out + u'"';
}

QStringList CsvCardBlock(const CardGrid& g, const RecorderState& s, CardExportRange range,
                         const UseStoredValue& useStored) {
    const int last = s.LastColumn();
    const TTCA& h = s.card.Card().header;
    // last commas give a one-field line the same last+1 fields as the table lines.
    const QString empties(last, u',');
    const CardRowRange rows = RowsOf(s, range);
    QStringList lines;
    // Reserves exactly the day rows plus 5: three header lines, the heading line and at most one
    // separator.
    lines.reserve(rows.last - rows.first + 6);
    lines << CsvField(h.displayName) + empties << CsvField(h.legalName) + empties
          << CsvField(h.memo) + empties;
    QStringList fields;
    for (int c = 0; c <= last; ++c)
        fields << g.Cell(c, 0);
    lines << CsvLine(fields);
    for (int r = rows.first; r <= rows.last; ++r) {
        fields.clear();
        // Column 0 is the date label; only columns 1..last can be swapped for stored values.
        fields << g.Cell(0, r);
        for (int c = 1; c <= last; ++c)
            fields << FileCell(g, s, c, r, useStored);
        lines << CsvLine(fields);
        // separatorAfter is 0 when there is none and day rows start at 1, so this matches only for
        // BothMonths.
        if (r == rows.separatorAfter)
            lines << empties;
    }
    return lines;
}

QStringList TextCardBlock(const CardGrid& g, const RecorderState& s, CardExportRange range,
                          const UseStoredValue& useStored) {
    const int last = s.LastColumn();
    const TTCA& h = s.card.Card().header;
    const CardRowRange rows = RowsOf(s, range);
    // Every width starts at 4 bytes and grows to the widest day cell in the range. Headings are
    // not measured, so a longer heading is written whole by Padded.
    QList<int> widths(last + 1, 4);
    for (int c = 1; c <= last; ++c)
        for (int r = rows.first; r <= rows.last; ++r)
            widths[c] = std::max(widths[c], Cp932Length(FileCell(g, s, c, r, useStored)));

    QStringList lines;
    // The header texts go out as they are, without the quoting the CSV block applies.
    lines << h.displayName << h.legalName << h.memo;
    // "　 日" and three blanks are 8 bytes, as long as a date label.
    QString heading = g.Cell(0, 0) + u"   "_s;
    for (int c = 1; c <= last; ++c)
        heading += u' ' + Padded(g.Cell(c, 0), widths[c]);
    lines << heading;
    for (int r = rows.first; r <= rows.last; ++r) {
        QString line = g.Cell(0, r);
        for (int c = 1; c <= last; ++c)
            line += u' ' + Padded(FileCell(g, s, c, r, useStored), widths[c]);
        lines << line;
        if (r == rows.separatorAfter)
            lines << QString();
    }
    return lines;
}

QByteArray EncodeCardText(const QString& text) {
    // The usual case encodes directly; a copy is made only when zero characters must first become
    // the replacement mark.
    if (!text.contains(QChar(u'\0')))
        return EncodeText(text, CodePage::Cp932, QChar(kCp932Replacement));
    QString carried = text;
    carried.replace(QChar(u'\0'), QChar(kCp932Replacement));
    return EncodeText(carried, CodePage::Cp932, QChar(kCp932Replacement));
}

QString ToCodePage932(const QString& text) {
    // Round-trips through the encoder, so characters the code page lacks come back as the mark.
    return DecodeText(EncodeCardText(text), CodePage::Cp932);
}

int Cp932Length(const QString& text) {
    return int(EncodeCardText(text).size());
}

QByteArray EncodeCardFile(const QStringList& lines) {
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    QString text;
    text.reserve(size);
    for (const QString& line : lines) {
        text += line;
        text += u"\r\n"_s;
    }
    return EncodeCardText(text);
}

CardFileFormat FormatOfName(const QString& path) {
    // Only the ending of the file name counts, so "card.CSV" is Csv and "card.csv.bak" is Unknown.
    const QString suffix = QFileInfo(path).fileName();
    if (suffix.endsWith(u".txt"_s, Qt::CaseInsensitive))
        return CardFileFormat::Text;
    if (suffix.endsWith(u".csv"_s, Qt::CaseInsensitive))
        return CardFileFormat::Csv;
    return CardFileFormat::Unknown;
}

SaveResult WriteCardFile(const QString& path, CardFileFormat format, const CardGrid& grid,
                         const RecorderState& s, CardExportRange range,
                         const UseStoredValue& useStored) {
    // Any format other than Text, Unknown included, is written as CSV.
    const QStringList lines = format == CardFileFormat::Text
                                  ? TextCardBlock(grid, s, range, useStored)
                                  : CsvCardBlock(grid, s, range, useStored);
    return SaveFileBytes(path, EncodeCardFile(lines));
}

QList<int> BoardOrder(const RecorderState& s) {
    QList<int> order;
    // Row 0 of each board column is skipped. Both loops stop at the board's bounds even when
    // highestColumn or highestRow lie beyond them, and numbers outside the employee range count as
    // empty cells.
    for (int c = 0; c <= s.highestColumn && c < kBoardMaxColumns; ++c)
        for (int r = 1; r <= s.highestRow && r < kBoardMaxRows; ++r) {
            const int n = s.cellEmployee[c][r];
            if (n >= kFirstEmployeeNo && n <= kLastEmployeeNo)
                order << n;
        }
    return order;
}

QStringList BrowseFile::Arguments() const {
    return {path, QString::number(lastColumn), QString::number(days)};
}

QString BrowseFile::WindowTitle() const {
    return firstName + u" - 縦覧"_s;
}

CardFiles::CardFiles(RecorderState& state, CorrectionLog& log, const Clock& clock,
                     const SetValues& set)
    : s_(state), log_(log), clock_(clock), set_(set) {}

SaveResult CardFiles::WriteAllCards(CardExportRange range, const QString& path,
                                    QString* firstName) {
    CardBuffer& buffer = s_.card;
    // A copy of the buffer's card, and whether the buffer holds that employee's card whole, taken
    // before the loop replaces the buffer's contents.
    const CardRecord kept = buffer.Card();
    const bool keptWhole = buffer.Holds(kept.header.employeeNo);

    // Laid out once for the current calendar; each card then only refills the day cells.
    BuildCardLayout(grid_, s_);
    QStringList lines;
    QString first;
    {
        // The log entries for unreadable cards are made while this Batch exists. It ends at the
        // closing brace, before the buffer is restored and the file written.
        CorrectionLog::Batch batch(log_);
        for (const int n : BoardOrder(s_)) {
            if (!buffer.Ensure(n)) {
                // The buffer holds part of this card or another one's: leave it out.
                log_.AddOperationEntry(
                    CardFileName(n) + u" を読めません。全タイムカードのファイルから外しました。"_s);
                continue;
            }
            FillCardGrid(grid_, s_);
            // No UseStoredValue is passed, so every cell comes from the grid just filled from the
            // buffer.
            lines << CsvCardBlock(grid_, s_, range);
            lines << QString();
            // The name is that of the first card actually written, not of the first board cell.
            if (first.isEmpty())
                first = buffer.Card().header.displayName;
        }
    }

    // A card that was held only in part is not put back; the buffer is cleared instead.
    if (keptWhole)
        buffer.Put(kept);
    else
        buffer.Clear();
    if (firstName)
        *firstName = first;
    // The file is written even when every card was left out; it then has no bytes.
    return SaveFileBytes(path, EncodeCardFile(lines));
}

QString CardFiles::SaveAllFolder() const {
    return set_.saveAllFolder;
}

bool CardFiles::CheckSaveAllFolder() {
    if (!set_.saveAll)
        return false;
    const QString folder = SaveAllFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        log_.AddOperationEntry(u"全タイムカードの保存フォルダが有りません。"_s);
        return false;
    }
    return true;
}

QString CardFiles::SaveAllPath() const {
    // Two-digit year, month and day from the clock at the call, so two saves on one day target the
    // same file.
    return QDir(SaveAllFolder()).filePath(clock_.Now().toString(u"yyMMdd"_s) + u".csv"_s);
}

void CardFiles::SaveAllCards() {
    if (!CheckSaveAllFolder())
        return;
    // Both months, so the file covers every day row a card shows.
    const SaveResult r = WriteAllCards(CardExportRange::BothMonths, SaveAllPath());
    if (!r)
        log_.AddOperationEntry(u"全タイムカードの保存失敗。"_s + SystemErrorText(r));
}

BrowseFile CardFiles::WriteBrowseFile(CardExportRange month) {
    BrowseFile f;
    // Always the same name in the card folder, made absolute because another program opens it.
    f.path = QFileInfo(QDir(s_.card.Folder()).filePath(u"TCJ00.csv"_s)).absoluteFilePath();
    f.lastColumn = s_.LastColumn();
    // days follows the month written: prevDays for the previous month, daysInMonth for any other
    // range.
    f.days =
        month == CardExportRange::PreviousMonth ? s_.calendar.prevDays : s_.calendar.daysInMonth;
    // firstName is taken from the written file so StartBrowseTool can find a window open on it.
    f.saved = WriteAllCards(month, f.path, &f.firstName);
    return f;
}

bool StartBrowseTool(ProgramLauncher& launcher, const QString& programFolder,
                     const BrowseFile& file) {
    if (!launcher.StartDetached(QDir(programFolder).filePath(u"Tabulo"_s), file.Arguments()))
        return false;
    // Each start opens a new browse window; one already open on the same file's first
    // employee comes to the front as well.
    if (!file.firstName.isEmpty())
        launcher.RaiseWindow(file.WindowTitle());
    return true;
}
