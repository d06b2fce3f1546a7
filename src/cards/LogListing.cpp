/*
 * Builds the texts of the log window from the board, the correction log and the log's entries.
 * BoardNames lists the board's names, and EmployeeOfName turns a name back into an employee
 * number. ListCorrections walks the log's scanner for that employee and formats each entry.
 * OperationLines formats the entries that begin with '3', and ListingTitle and ListingFileLines
 * head a saved listing.
 */
#include "cards/LogListing.h"

#include "cards/CardGrid.h"
#include "timeclock/Board.h"
#include "base/DateTimeValue.h"

using namespace Qt::StringLiterals;

QStringList BoardNames(const RecorderState& s) {
    QStringList names;
    // Column 0 is included but row 0 is not, and both loops also stop at the board's limits.
    for (int c = 0; c <= s.highestColumn && c < kBoardMaxColumns; ++c)
        for (int r = 1; r <= s.highestRow && r < kBoardMaxRows; ++r) {
            const QString t = CellText(s, c, r);
            if (!t.isEmpty())
                names << t;
        }
    return names;
}

int EmployeeOfName(const RecorderState& s, const QString& name) {
    // When several employees in use share a name, the lowest number wins. Numbers not in use are
    // never matched.
    for (int n = kFirstEmployeeNo; n <= kLastEmployeeNo; ++n)
        if (s.master.InUse(n) && s.names[n] == name)
            return n;
    return 0;
}

namespace {
QString ColumnLabel(const RecorderState& s, int column) {
    // The card's own headings; the listing pads the short ones of the second pair.
    if (column <= 0)
        return QString();
    const QString heading = CardHeading(s, column);
    // Columns 4 and 5 get an ideographic space added, except when one of them is the card's last
    // column.
    return column != s.LastColumn() && (column == 4 || column == 5) ? heading + u"　"_s
                                                                     : heading;
}

// An empty value is listed as 空欄, so the arrow never stands next to nothing.
QString OrBlank(const QString& v) { return v.isEmpty() ? u"空欄"_s : v; }
} // namespace

bool ListCorrections(CorrectionLog& log, const RecorderState& s, const QString& name, int kinds,
                     QStringList* lines) {
    const int n = EmployeeOfName(s, name);
    if (n == 0)
        return true;
    // The scan position is kept in the log. Without this reset, a second call would start where
    // the last one stopped.
    log.ResetScan();
    CorrectionEntryFields e;
    for (;;) {
        const ScanResult r = log.NextCorrectionEntry(n, kinds, &e);
        // NotFound is the normal end of the entries. DataError stops the listing and keeps the
        // lines that were already added.
        if (r == ScanResult::NotFound)
            return true;
        if (r == ScanResult::DataError)
            return false;
        *lines << name + u" | "_s + e.dateLabel + u" | "_s + ColumnLabel(s, e.column) +
                      u" | (旧) "_s + OrBlank(e.oldValue) +
                      (e.kind == kKindRequest ? u" → (申請) "_s : u" → (新) "_s) +
                      OrBlank(e.newValue);
    }
}

QStringList OperationLines(const QStringList& entries) {
    QStringList lines;
    for (const QString& e : entries) {
        if (!e.startsWith(u'3'))
            continue;
        const auto t = OperationTime(e);
        // An entry without a readable time, or whose time gives no valid date, is listed with an
        // empty stamp, so its line begins with a blank.
        const QDateTime when = t ? ValueToDateTime(*t) : QDateTime();
        const QString stamp = when.isValid() ? when.toString(u"MM/dd "_s) +
                                                   WeekdayChar(when.date()) +
                                                   when.toString(u" HH:mm:ss"_s)
                                             : QString();
        lines << stamp + u' ' + OperationText(e);
    }
    return lines;
}

QString ListingTitle(int kinds, const QString& target, const QDateTime& now) {
    // Any kind set other than the two named ones gets the combined title.
    const QString title = kinds == kKindsRequests  ? u"〔 申請中の訂正ログ 〕"_s
                          : kinds == kKindsApplied ? u"〔 訂正済ログ 〕"_s
                                                   : u"〔 申請中＋訂正済ログ 〕"_s;
    return title + u"  対象："_s + target + u"  出力日時："_s + now.toString(u"MM/dd "_s) +
           WeekdayChar(now.date()) + now.toString(u" HH:mm"_s);
}

QStringList ListingFileLines(int kinds, const QString& target, const QDateTime& now,
                             const QStringList& lines) {
    // The title, a rule of 70 dashes, then the listed lines.
    return QStringList{ListingTitle(kinds, target, now), QString(70, u'-')} + lines;
}
