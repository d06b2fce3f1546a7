/*
 * Keeps the log as one list sorted case-insensitively, with no duplicates, and reads it from and
 * writes it to the log file. Every add or removal ends in Changed, which writes the whole file at
 * once unless a Batch is open; then the write waits for the outermost batch to end. Callers walk
 * one employee's correction entries with the cursor scan_. Inserts and removals before the cursor
 * shift it, so an open scan neither repeats nor skips an entry. Start loads the file, marks
 * today's requests and logs the start; Finish logs the end and writes.
 */
#include "cards/CorrectionLog.h"

#include "cards/CardGrid.h"
#include "cards/LogFile.h"
#include "base/Clock.h"
#include "base/DateTimeValue.h"

#include <QFile>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The same case-insensitive order serves both for sorting and for equality, so entries that differ
// only in letter case count as duplicates.
int CompareEntries(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive);
}

bool IsCorrectionEntry(const QString& e) {
    return !e.isEmpty() && (e[0] == u'1' || e[0] == u'2');
}

// Kind k (position 29) in the set; kinds above 7 never are.
bool KindInSet(const QString& e, int kinds) {
    if (e.size() < 29)
        return false;
    const int k = e[28].digitValue();
    return k >= 0 && k <= 7 && (kinds >> k) & 1;
}

const QString kDateFormat = u"yyyy/MM/dd"_s;
} // namespace

CorrectionLog::CorrectionLog(RecorderState& state, const Clock& clock, QString dataFolder)
    : s_(state), clock_(clock), folder_(std::move(dataFolder)) {}

QString CorrectionLog::FilePath() const { return folder_ + u'/' + kLogFileName; }

CorrectionLog::Batch::~Batch() {
    // Only the end of the outermost batch writes, and only if a change was held back meanwhile.
    if (--log_.batch_ == 0 && log_.dirty_)
        log_.Changed();
}

void CorrectionLog::Changed() {
    // Inside a batch only the flag is set. Outside one, it is cleared before the write, so each
    // change is written once.
    dirty_ = true;
    if (batch_ > 0)
        return;
    dirty_ = false;
    SaveLogFile();
}

bool CorrectionLog::AddEntry(const QString& entry) {
    // A binary search finds the sorted place. An equal entry there is a duplicate, and nothing
    // changes.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), entry,
                               [](const QString& a, const QString& b) {
                                   return CompareEntries(a, b) < 0;
                               });
    if (it != entries_.end() && CompareEntries(*it, entry) == 0)
        return false;
    const qsizetype at = it - entries_.begin();
    entries_.insert(at, entry);
    // An insert before the cursor moves the cursor forward, so the next scan step still reads the
    // entry it would have read.
    if (at < scan_)
        ++scan_;
    return true;
}

QString CorrectionLog::CorrectionEntryText(int kind, int column, int row,
                                           const QString& newText) const {
    const int n = s_.card.Card().header.employeeNo;
    // An out-of-range number gives an empty text, which AddCorrectionEntry takes as nothing to
    // add.
    if (n < kFirstEmployeeNo || n > kLastEmployeeNo)
        return QString();
    const QDate date = RowDate(s_, row);
    // The last column is written as digit 6 whatever its index; NextCorrectionEntry maps 6 back to
    // LastColumn. The layout is: number 0..2, date 3..12, space, weekday 14, column 15, stamp
    // 16..27, kind 28, then the card's current text in brackets and the new text.
    const int digit = column == s_.LastColumn() ? 6 : column;
    return QString::number(n).rightJustified(3, u'0') + date.toString(kDateFormat) + u' ' +
           WeekdayChar(date) + QString::number(digit) + clock_.Now().toString(u"yyMMddHHmmss"_s) +
           QString::number(kind) + u"\t["_s + CardCellText(s_, column, row) + u"]\t"_s + newText;
}

void CorrectionLog::AddCorrectionEntry(int kind, int column, int row, const QString& newText) {
    const QString entry = CorrectionEntryText(kind, column, row, newText);
    if (!entry.isEmpty() && AddEntry(entry))
        Changed();
}

void CorrectionLog::AddEntries(const QStringList& entries) {
    bool added = false;
    for (const QString& e : entries)
        added = (!e.isEmpty() && AddEntry(e)) || added;
    if (added)
        Changed();
}

void CorrectionLog::AddOperationEntry(const QString& text) {
    const double now = DateTimeToValue(clock_.Now());
    // An operation entry is "300", then the moment as a day value with 15 significant digits, then
    // a tab and the text.
    if (AddEntry(u"300"_s + QString::number(now, 'g', 15) + u'\t' + text))
        Changed();
}

// The scan resumes at scan_ and relies on the sort. Lower numbers are skipped, and the first entry
// of a higher number ends the scan with NotFound. Kinds outside the set and dates outside the
// card's two months are passed over. A bad date, column or bracket pair returns DataError without
// moving the cursor, so the next call meets the same entry.
ScanResult CorrectionLog::NextCorrectionEntry(int n, int kinds, CorrectionEntryFields* found) {
    const QString number = QString::number(n).rightJustified(3, u'0');
    auto dataError = [this] {
        if (onDataError_)
            onDataError_();
        return ScanResult::DataError;
    };
    for (; scan_ < entries_.size(); ++scan_) {
        const QString& e = entries_[scan_];
        const QString head = e.left(3);
        if (CompareEntries(head, number) != 0) {
            if (CompareEntries(number, head) < 0)
                return ScanResult::NotFound;
            continue;
        }
        if (!KindInSet(e, kinds))
            continue;
        const QDate date = QDate::fromString(e.mid(3, 10), kDateFormat);
        if (!date.isValid())
            return dataError();
        const QDate last = s_.calendar.firstDay.addDays(s_.calendar.daysInMonth - 1);
        if (date < s_.calendar.prevFirstDay || date > last)
            continue;
        int column = 0;
        switch (e.size() > 15 ? e[15].unicode() : 0) {
        case u'1':
        case u'2':
        case u'3':
            column = e[15].digitValue();
            break;
        case u'4':
        case u'5':
            // Columns 4 and 5 exist only when the master has two pairs; without them such entries
            // are skipped.
            if (!s_.master.twoPairs)
                continue;
            column = e[15].digitValue();
            break;
        case u'6':
            column = s_.LastColumn();
            break;
        default:
            return dataError();
        }
        const qsizetype open = e.indexOf(u"\t["_s);
        const qsizetype close = open < 0 ? -1 : e.indexOf(u"]\t"_s, open + 2);
        if (open < 0 || close < 0)
            return dataError();
        if (found) {
            found->column = column;
            // The row counts days from prevFirstDay, so prevFirstDay itself is row 1. dateLabel is
            // the characters 8..14: month, day, space and weekday.
            found->row = int(s_.calendar.prevFirstDay.daysTo(date)) + 1;
            found->dateLabel = e.mid(8, 7);
            found->oldValue = e.mid(open + 2, close - open - 2);
            found->newValue = e.mid(close + 2);
            found->kind = e[28].digitValue();
        }
        // The cursor moves past a found entry, so the next call continues after it.
        ++scan_;
        return ScanResult::Found;
    }
    return ScanResult::NotFound;
}

void CorrectionLog::DeleteCorrectionEntries(int kinds) {
    DeleteCorrectionEntriesOf(s_.card.Card().header.employeeNo, kinds);
}

void CorrectionLog::DeleteCorrectionEntriesOf(int employeeNo, int kinds) {
    const QString number = QString::number(employeeNo).rightJustified(3, u'0');
    bool removed = false;
    // Walking backwards keeps removeAt from shifting entries still to be checked. Each removal
    // before the cursor pulls it back by one.
    for (qsizetype i = entries_.size() - 1; i >= 0; --i) {
        const QString& e = entries_[i];
        if (CompareEntries(e.left(3), number) == 0 && KindInSet(e, kinds)) {
            entries_.removeAt(i);
            if (i < scan_)
                --scan_;
            removed = true;
        }
    }
    if (removed)
        Changed();
}

std::optional<double> OperationTime(const QString& entry) {
    const qsizetype tab = entry.indexOf(u'\t');
    bool ok = false;
    // The number lies between the 3-character head and the first tab; with no tab, it is the rest
    // of the entry.
    const double v = entry.mid(3, tab < 0 ? -1 : tab - 3).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QString OperationText(const QString& entry) {
    const qsizetype tab = entry.indexOf(u'\t');
    return tab < 0 ? QString() : entry.mid(tab + 1);
}

void CorrectionLog::PruneLog(const QDate& keepFrom) {
    const QString from = keepFrom.toString(kDateFormat);
    const double fromValue = DateTimeToValue(QDateTime(keepFrom, QTime(0, 0)));
    const qsizetype before = entries_.size();
    // Correction entries compare their yyyy/MM/dd text, which sorts like the dates. Operation
    // entries compare their day value with keepFrom at midnight. Other entries, and operation
    // entries with an unreadable time, stay. Any removal resets the cursor to 0.
    entries_.removeIf([&](const QString& e) {
        if (IsCorrectionEntry(e))
            return CompareEntries(e.mid(3, 10), from) < 0;
        if (e.startsWith(u'3')) {
            const auto t = OperationTime(e);
            return t && *t < fromValue;
        }
        return false;
    });
    if (entries_.size() != before) {
        scan_ = 0;
        Changed();
    }
}

void CorrectionLog::MarkTodayRequests() {
    const QString today = s_.calendar.today.toString(kDateFormat);
    // The loop stops at the first entry not starting with 1 or 2; operation entries begin with 3
    // and sort after those. Applied entries (kind 2) are skipped.
    for (const QString& e : std::as_const(entries_)) {
        if (!IsCorrectionEntry(e))
            break;
        if (e.size() < 29 || e.mid(3, 10) != today || e[28] == u'2')
            continue;
        const int c = e[15].digitValue();
        const int n = e.left(3).toInt();
        // Only columns 2..LastColumn-1 mark. Column c sets bit 128 >> (c-1): column 2 gives 64,
        // column 5 gives 16.
        if (c < 2 || c > s_.LastColumn() - 1 || n < kFirstEmployeeNo || n > kLastEmployeeNo)
            continue;
        s_.todayFlags[n] |= quint8(128 >> (c - 1));
    }
}

bool CorrectionLog::LoadLogFile() {
    const QString path = FilePath();
    // With no file or unreadable bytes, it returns false and leaves the entries as they were.
    if (!QFile::exists(path))
        return false;
    const auto bytes = ReadFileBytes(path);
    if (!bytes)
        return false;
    bool damaged = false;
    const QStringList lines = DecodeLogFile(*bytes, &damaged);
    // The file is rewritten at the next change: keep the damaged one for a closer look.
    if (damaged)
        QFile::copy(path, folder_ + u"/Err"_s + kLogFileName);
    for (const QString& line : lines)
        AddEntry(line);
    scan_ = 0;
    return true;
}

void CorrectionLog::ReloadLogFile() {
    entries_.clear();
    scan_ = 0;
    LoadLogFile();
    MarkTodayRequests();
}

SaveResult CorrectionLog::SaveLogFile() {
    lastSave_ = writer_(FilePath(), EncodeLogFile(entries_));
    return lastSave_;
}

void CorrectionLog::Start() {
    LoadLogFile();
    MarkTodayRequests();
    AddOperationEntry(u"起動"_s);
}

SaveResult CorrectionLog::Finish() {
    // The end entry is added without Changed, and dirty_ is cleared, so exactly one write follows,
    // whatever a batch left pending.
    AddEntry(u"300"_s + QString::number(DateTimeToValue(clock_.Now()), 'g', 15) + u"\t終了"_s);
    dirty_ = false;
    return SaveLogFile();
}
