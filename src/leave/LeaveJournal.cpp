/*
 * Reads and writes the leave journal one line at a time. EncodeLeaveEntry turns an entry into one
 * CSV line, and ParseLeaveEntry checks a line back field by field; the kKinds table gives each
 * kind its text in both directions. ParseLeaveJournal splits raw bytes into lines, decodes each
 * line on its own and collects entries and numbered problems side by side, so one bad line does
 * not stop the rest. AppendLeaveEntry rebuilds the whole file from its old bytes plus the new
 * line, saves it in one write, then syncs any folder it created.
 */
#include "leave/LeaveJournal.h"

#include "base/Csv.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
// LeaveKindText, LeaveKindFromText and CancelledKind all read this one table. A kind missing from
// it would encode as an empty field and never parse back.
const std::array<std::pair<LeaveKind, const char16_t*>, 7> kKinds{{
    {LeaveKind::FullDay, u"全日"},
    {LeaveKind::MorningHalf, u"午前半休"},
    {LeaveKind::AfternoonHalf, u"午後半休"},
    {LeaveKind::Hourly, u"時間単位"},
    {LeaveKind::Cancel, u"取消"},
    {LeaveKind::GrantCorrection, u"付与訂正"},
    {LeaveKind::BelowEightyPercent, u"出勤率8割未満"},
}};

// Writes to the second. ParseLeaveEntry compares this formatting with the field, so only text in
// exactly this form reads back.
QString RecordedText(const QDateTime& t) {
    return t.toString(u"yyyy-MM-ddTHH:mm:ss"_s);
}

// Half days as the journal writes them: "1", "0.5", "12".
QString HalfDaysField(int halves) {
    // 3 halves gives "1" + ".5" = "1.5", 4 gives "2" and 1 gives "0.5".
    return QString::number(halves / 2) + (halves % 2 ? u".5"_s : u""_s);
}

} // namespace

QString LeaveCsvField(const QString& text) {
    bool enclose = false;
    for (const QChar ch : text)
        if (ch == u'"' || ch == u',' || ch.unicode() <= 32) {
            enclose = true;
            break;
        }
    if (!enclose)
        return text;
    QString out = text;
    // a"b becomes a""b here and then "a""b" with the outer quotes.
    out.replace(u'"', u"\"\""_s);
    return u'"' + out + u'"';
}

namespace {
// Only 1 to 6 plain digits pass, so a sign, a blank or a decimal point is refused and int cannot
// overflow. Leading zeros pass: "007" is 7.
std::optional<int> WholeNumber(const QString& text, int max) {
    static const QRegularExpression digits(u"^[0-9]{1,6}$"_s);
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int n = text.toInt();
    return n <= max ? std::optional<int>(n) : std::nullopt;
}

// "1", "0.5", "12": half days; nullopt for anything else.
std::optional<int> HalfDaysFromField(const QString& text) {
    static const QRegularExpression form(u"^([0-9]{1,3})(\\.5)?$"_s);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // "12.5" gives 12 * 2 + 1 = 25 half days, and "3" gives 6.
    return m.captured(1).toInt() * 2 + (m.capturedLength(2) > 0 ? 1 : 0);
}
} // namespace

QString LeaveKindText(LeaveKind kind) {
    for (const auto& [k, text] : kKinds)
        if (k == kind)
            return QString::fromUtf16(text);
    return {};
}

std::optional<LeaveKind> LeaveKindFromText(QStringView text) {
    for (const auto& [k, name] : kKinds)
        if (text == QStringView(name))
            return k;
    return std::nullopt;
}

bool IsTaking(LeaveKind kind) {
    return kind == LeaveKind::FullDay || kind == LeaveKind::MorningHalf ||
           kind == LeaveKind::AfternoonHalf || kind == LeaveKind::Hourly;
}

QString LeaveJournalHeader() {
    return u"記録日時,番号,種類,日付,日数,時間,理由"_s;
}

QString LeaveJournalPath(const QString& dataFolder) {
    return QFileInfo(QDir::cleanPath(dataFolder)).absolutePath() + u"/Ledger/leave.csv"_s;
}

QString CancelReason(LeaveKind kind, const QString& note) {
    return note.isEmpty() ? LeaveKindText(kind) : LeaveKindText(kind) + u' ' + note;
}

std::optional<LeaveKind> CancelledKind(const QString& reason) {
    for (const auto& [k, name] : kKinds) {
        const QString text = QString::fromUtf16(name);
        // The kind's text must be followed by the end or a blank. So "午前半休 通院" names 午前半休, while
        // text running straight on from the kind names nothing. 取消 is never itself a cancelled
        // kind.
        if (k != LeaveKind::Cancel && reason.startsWith(text) &&
            (reason.size() == text.size() || reason[text.size()].isSpace()))
            return k;
    }
    return std::nullopt;
}

QString EncodeLeaveEntry(const LeaveEntry& e) {
    QString reason = e.reason;
    // CRLF is replaced before lone CR and LF, so one Windows line break turns into one space, not
    // two.
    reason.replace(u"\r\n"_s, u" "_s);
    reason.replace(u'\r', u' ');
    reason.replace(u'\n', u' ');
    // Only the reason goes through LeaveCsvField, since the other fields come from fixed formats
    // and numbers. An absent halfDays or hours leaves its field empty.
    return QStringList{RecordedText(e.recorded),
                       QString::number(e.employeeNo),
                       LeaveKindText(e.kind),
                       e.date.toString(Qt::ISODate),
                       e.halfDays ? HalfDaysField(*e.halfDays) : QString(),
                       e.hours ? QString::number(*e.hours) : QString(),
                       LeaveCsvField(reason)}
        .join(u',');
}

std::optional<LeaveEntry> ParseLeaveEntry(QStringView line, QString* problem) {
    // The lambda returns std::nullopt_t, which each return fail(...) turns into an empty
    // optional<LeaveEntry>.
    const auto fail = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    const QStringList f = SplitCsvLine(line);
    if (f.size() != 7)
        return fail(u"項目の数が %1 です（7 のはずです）"_s.arg(f.size()));
    LeaveEntry e;
    e.recorded = QDateTime::fromString(f[0], u"yyyy-MM-ddTHH:mm:ss"_s);
    // The round trip refuses text that QDateTime would read but never writes this way, such as
    // fractional seconds.
    if (!e.recorded.isValid() || RecordedText(e.recorded) != f[0])
        return fail(u"記録日時「%1」が読めません"_s.arg(f[0]));
    const std::optional<int> no = WholeNumber(f[1], 999999);
    // Employee numbers run from 1 to 999999; 0 passes WholeNumber but is refused here.
    if (!no || *no <= 0)
        return fail(u"番号「%1」が読めません"_s.arg(f[1]));
    e.employeeNo = *no;
    const std::optional<LeaveKind> kind = LeaveKindFromText(f[2]);
    if (!kind)
        return fail(u"種類「%1」が読めません"_s.arg(f[2]));
    e.kind = *kind;
    e.date = QDate::fromString(f[3], u"yyyy-MM-dd"_s);
    if (!e.date.isValid())
        return fail(u"日付「%1」が読めません"_s.arg(f[3]));
    const QString& days = f[4];
    const QString& hours = f[5];
    e.reason = f[6];
    const auto noDays = [&] { return days.isEmpty(); };
    const auto noHours = [&] { return hours.isEmpty(); };
    switch (e.kind) {
    case LeaveKind::FullDay:
        // An empty 日数 stands for the kind's own amount, so halfDays is always 2 here, whatever the
        // field held.
        if (!(days.isEmpty() || days == u"1"_s) || !noHours())
            return fail(u"全日の日数は 1、時間は空です"_s);
        e.halfDays = 2;
        break;
    case LeaveKind::MorningHalf:
    case LeaveKind::AfternoonHalf:
        if (!(days.isEmpty() || days == u"0.5"_s) || !noHours())
            return fail(u"半休の日数は 0.5、時間は空です"_s);
        e.halfDays = 1;
        break;
    case LeaveKind::Hourly:
        // More than 6 digits or a value over 24 comes back nullopt. 0 passes WholeNumber and is
        // refused by the test below.
        e.hours = WholeNumber(hours, 24);
        if (!noDays() || !e.hours || *e.hours < 1)
            return fail(u"時間単位の時間「%1」が読めません（1～24 の整数）"_s.arg(hours));
        break;
    case LeaveKind::Cancel:
        if (!noDays() || !noHours())
            return fail(u"取消の日数と時間は空です"_s);
        // The reason must name a kind, but this line does not check that a matching line exists;
        // StandingEntries in the ledger notes that.
        if (!CancelledKind(e.reason))
            return fail(u"取消の理由「%1」が取り消す種類で始まっていません"_s.arg(e.reason));
        break;
    case LeaveKind::GrantCorrection: {
        e.halfDays = HalfDaysFromField(days);
        // Only whole days pass: "12" is 24 half days and is accepted, while "12.5" is 25 and is
        // refused.
        if (!e.halfDays || *e.halfDays % 2 != 0 || !noHours())
            return fail(u"付与訂正の日数「%1」が読めません（整数の日数）"_s.arg(days));
        break;
    }
    case LeaveKind::BelowEightyPercent:
        if (!noDays() || !noHours())
            return fail(u"出勤率8割未満の日数と時間は空です"_s);
        break;
    }
    return e;
}

LeaveJournal ParseLeaveJournal(const QByteArray& bytes) {
    LeaveJournal journal;
    if (bytes.isEmpty())
        return journal;
    QByteArrayView rest(bytes);
    // The byte order mark is skipped only at the very start of the bytes.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    int number = 0;
    while (!rest.isEmpty()) {
        const qsizetype lf = rest.indexOf('\n');
        QByteArrayView raw = lf < 0 ? rest : rest.first(lf);
        // A final LF leaves rest empty and ends the loop, so no empty line is counted after it.
        rest = lf < 0 ? QByteArrayView() : rest.sliced(lf + 1);
        // Every line gets a number before any check, including the header, blank lines and
        // undecodable lines, so problem numbers match the file.
        ++number;
        if (raw.endsWith('\r'))
            raw.chop(1);
        // A fresh decoder for each line keeps a decoding error from carrying into the next line.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString line = decoder.decode(raw);
        if (decoder.hasError()) {
            journal.problems.append({number, u"UTF-8 として読めません"_s});
            continue;
        }
        if (number == 1) {
            if (line != LeaveJournalHeader())
                journal.problems.append(
                    {number, u"見出しが「%1」ではありません"_s.arg(LeaveJournalHeader())});
            continue;
        }
        // Blank lines are skipped without a problem; this includes a line holding only CR once the
        // CR is dropped.
        if (line.isEmpty())
            continue;
        QString why;
        if (const std::optional<LeaveEntry> e = ParseLeaveEntry(line, &why))
            journal.entries.append(*e);
        else
            journal.problems.append({number, why});
    }
    return journal;
}

std::optional<LeaveJournal> ReadLeaveJournal(const QString& path, QString* error) {
    // Only a missing file counts as an empty journal. A file that exists but fails to read gives
    // nullopt, so callers can tell the two cases apart.
    if (!QFileInfo::exists(path))
        return LeaveJournal{};
    const std::optional<QByteArray> bytes = ReadFileBytes(path, error);
    if (!bytes)
        return std::nullopt;
    return ParseLeaveJournal(*bytes);
}

SaveResult AppendLeaveEntry(const QString& path, const LeaveEntry& entry) {
    const QFileInfo info(path);
    QByteArray bytes;
    // This is checked before mkpath, so it still tells whether this call made the folder.
    const bool newFolder = !QFileInfo::exists(info.absolutePath());
    if (info.exists()) {
        QString error;
        const std::optional<QByteArray> old = ReadFileBytes(path, &error);
        // An existing journal that cannot be read stops the append. Writing anyway would leave
        // only the header and the new line.
        if (!old)
            return {false, info.fileName() + u": "_s + error, error};
        bytes = *old;
    } else if (!QDir().mkpath(info.absolutePath())) {
        return {false, info.fileName() + u": "_s + u"フォルダを作れません"_s,
                u"フォルダを作れません"_s};
    }
    // Empty covers both a new file and an existing zero-byte file; both get the header first.
    if (bytes.isEmpty())
        bytes = LeaveJournalHeader().toUtf8() + '\n';
    else if (!bytes.endsWith('\n'))
        bytes += '\n';
    bytes += EncodeLeaveEntry(entry).toUtf8() + '\n';
    // This is checked before SaveFileBytes, so it says whether the file existed before this call.
    const bool newFile = !info.exists();
    SaveResult saved = SaveFileBytes(path, bytes);
    // A new file, and a new folder, reach the disk with the folders that hold them.
    QString error;
    // A new file's entry lives in its folder, and a new folder's entry lives in the folder above
    // it. So each folder is synced only when this call created what it holds.
    if (saved && newFile && !SyncFolder(info.absolutePath(), &error))
        saved = {false, info.fileName() + u": "_s + error, error};
    if (saved && newFolder && !SyncFolder(QFileInfo(info.absolutePath()).absolutePath(), &error))
        saved = {false, info.fileName() + u": "_s + error, error};
    return saved;
}
