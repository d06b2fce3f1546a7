/*
 * Reads and writes the working-conditions CSV. ParseWorkingConditions splits the text into lines,
 * skips the heading and blank lines, and turns each other line into an EmployeeConditions through
 * ParseLine and its field readers, collecting one problem text per rejected line.
 * EncodeWorkingConditions writes every field of every line back out. WorkingConditions keeps the
 * lines in file order; its lookups and updates touch only the line of a number without a deletion
 * date, or the one with a given date, so deleted lines stay. RecordDeletion loads, marks and saves
 * the whole file.
 */
#include "worktime/WorkingConditions.h"

#include "base/Csv.h"
#include "base/Folders.h"
#include "store/MasterFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
// Used both to read and to write, so a date goes through the file unchanged.
const QString kDateFormat = u"yyyy-MM-dd"_s;

// A date field: empty for none; nullopt when it is no date.
std::optional<QDate> DateField(const QString& text) {
    // Empty is an accepted "none": a null QDate inside the optional, which callers keep as is
    // (hired not given, not deleted), apart from nullopt for text that is no date.
    if (text.isEmpty())
        return QDate();
    // The pattern pins the shape to four, two and two digits; fromString then rejects a date that
    // does not exist, such as 2023-02-30.
    static const QRegularExpression shape(u"^\\d{4}-\\d{2}-\\d{2}$"_s);
    const QDate d = QDate::fromString(text, kDateFormat);
    if (!shape.match(text).hasMatch() || !d.isValid())
        return std::nullopt;
    return d;
}

std::optional<int> HoursField(const QString& text) {
    // One to three digits of hours and minutes 00..59, so "40:00" gives 2400.
    static const QRegularExpression shape(u"^(\\d{1,3}):([0-5]\\d)$"_s);
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int minutes = m.captured(1).toInt() * 60 + m.captured(2).toInt();
    // "0:00" and anything past 168:00 (10080 minutes, e.g. "999:59") are refused, keeping
    // weeklyMinutes within 1..kMaxWeeklyMinutes.
    if (minutes < 1 || minutes > kMaxWeeklyMinutes)
        return std::nullopt;
    return minutes;
}

QString HoursText(int minutes) {
    // The inverse of HoursField: 2400 gives "40:00", 90 gives "1:30" (minutes padded to two
    // digits, hours not).
    return u"%1:%2"_s.arg(minutes / 60).arg(minutes % 60, 2, 10, QChar(u'0'));
}

// One line's conditions, or why it cannot be read.
std::optional<EmployeeConditions> ParseLine(const QString& line, QString* why) {
    QStringList f = SplitCsvLine(line);
    // A line with any other field count is rejected whole, and the message gives the count it had.
    if (f.size() != 6) {
        *why = u"項目が6つではありません（%1つ）"_s.arg(f.size());
        return std::nullopt;
    }
    // Trimmed only after the count, so spaces around a value (" 101 ") are accepted, and every
    // check below sees the trimmed text.
    for (QString& field : f)
        field = field.trimmed();
    EmployeeConditions c;
    bool ok = false;
    c.employeeNo = f[0].toInt(&ok);
    // toInt fails on text such as "10a"; a number outside kFirstEmployeeNo..kLastEmployeeNo is
    // refused as well.
    if (!ok || c.employeeNo < kFirstEmployeeNo || c.employeeNo > kLastEmployeeNo) {
        *why = u"番号は%1～%2です"_s.arg(kFirstEmployeeNo).arg(kLastEmployeeNo);
        return std::nullopt;
    }
    const std::optional<QDate> hired = DateField(f[1]);
    if (!hired) {
        *why = u"入社日は日付（YYYY-MM-DD）か空です"_s;
        return std::nullopt;
    }
    c.hired = *hired;
    // An empty field keeps the default of 5 days; a given one must be 1..7.
    if (!f[2].isEmpty()) {
        c.weeklyDays = f[2].toInt(&ok);
        if (!ok || c.weeklyDays < 1 || c.weeklyDays > 7) {
            *why = u"週所定労働日数は1～7です"_s;
            return std::nullopt;
        }
    }
    // An empty field keeps the default of 40:00.
    if (!f[3].isEmpty()) {
        const std::optional<int> minutes = HoursField(f[3]);
        if (!minutes) {
            *why = u"週所定労働時間は0:01～168:00（時:分）です"_s;
            return std::nullopt;
        }
        c.weeklyMinutes = *minutes;
    }
    // Only "0", "1" or empty pass; empty reads as not a manager, the same as "0".
    if (f[4] != u"0"_s && f[4] != u"1"_s && !f[4].isEmpty()) {
        *why = u"管理監督者は0か1です"_s;
        return std::nullopt;
    }
    c.manager = f[4] == u"1"_s;
    const std::optional<QDate> deleted = DateField(f[5]);
    if (!deleted) {
        *why = u"削除日は日付（YYYY-MM-DD）か空です"_s;
        return std::nullopt;
    }
    c.deleted = *deleted;
    return c;
}
} // namespace

EmployeeConditions WorkingConditions::Of(int employeeNo, const QDate& deletedOn) const {
    // A linear search in file order, so with duplicates the first match wins.
    for (const EmployeeConditions& c : lines)
        if (c.employeeNo == employeeNo && c.deleted == deletedOn)
            return c;
    // Without a match the defaults come back carrying the number and the asked date, so the result
    // alone does not show whether a line exists.
    EmployeeConditions defaults;
    defaults.employeeNo = employeeNo;
    defaults.deleted = deletedOn;
    return defaults;
}

void WorkingConditions::Set(const EmployeeConditions& conditions) {
    EmployeeConditions c = conditions;
    // The date is cleared before matching, so Set only replaces or adds the registered line and
    // never changes a deleted holder's line.
    c.deleted = QDate();
    for (EmployeeConditions& line : lines)
        if (line.employeeNo == c.employeeNo && line.deleted.isNull()) {
            line = c;
            return;
        }
    lines << c;
}

void WorkingConditions::MarkDeleted(int employeeNo, const QDate& date) {
    for (EmployeeConditions& line : lines)
        if (line.employeeNo == employeeNo && line.deleted.isNull()) {
            line.deleted = date;
            return;
        }
    // With no registered line, a line of defaults carrying the date is added. A second call for
    // the same number adds another such line, since the first one now has a date.
    EmployeeConditions c;
    c.employeeNo = employeeNo;
    c.deleted = date;
    lines << c;
}

QString WorkingConditionsHeading() {
    // The exact text that the first line is compared against when reading and that is written
    // first when encoding.
    return u"番号,入社日,週所定労働日数,週所定労働時間,管理監督者,削除日"_s;
}

WorkingConditionsRead ParseWorkingConditions(const QByteArray& bytes) {
    WorkingConditionsRead out;
    QString text = QString::fromUtf8(bytes);
    // A leading byte order mark is dropped so that the heading comparison below can match a file
    // saved with one.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = SplitLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Counted from 1 with the heading included, so the first data line is reported as "2行目".
        const QString number = u"%1行目："_s.arg(i + 1);
        if (i == 0 && line.trimmed() == WorkingConditionsHeading())
            continue;
        if (line.trimmed().isEmpty())
            continue;
        // A first line that is neither the heading nor blank is reported as a missing heading and
        // is still tried as data.
        if (i == 0)
            out.problems << number +
                                u"見出しの行（%1）ではありません"_s.arg(WorkingConditionsHeading());
        QString why;
        const std::optional<EmployeeConditions> c = ParseLine(line, &why);
        if (!c) {
            // A first line that also fails as data is not reported a second time, so it gives one
            // problem, not two.
            if (i > 0)
                out.problems << number + why;
            continue;
        }
        // Two registered holders of one number: the first counts.
        const bool twice =
            c->deleted.isNull() &&
            std::any_of(out.conditions.lines.cbegin(), out.conditions.lines.cend(),
                        [&](const EmployeeConditions& e) {
                            return e.employeeNo == c->employeeNo && e.deleted.isNull();
                        });
        if (twice) {
            out.problems << number + u"番号%1の削除日のない行が先にあります"_s.arg(c->employeeNo);
            continue;
        }
        out.conditions.lines << *c;
    }
    return out;
}

QByteArray EncodeWorkingConditions(const WorkingConditions& conditions) {
    QString text = WorkingConditionsHeading() + u'\n';
    // Every field is written, so a blank optional field of a hand-made file is saved with its
    // default (an empty days field comes back as 5).
    for (const EmployeeConditions& c : conditions.lines)
        text += QStringList{QString::number(c.employeeNo), c.hired.toString(kDateFormat),
                            QString::number(c.weeklyDays), HoursText(c.weeklyMinutes),
                            c.manager ? u"1"_s : u"0"_s,   c.deleted.toString(kDateFormat)}
                    .join(u',') +
                u'\n';
    return text.toUtf8();
}

QString WorkingConditionsPath(const QString& dataFolder) {
    return LedgerFolderFor(dataFolder) + u"/employees.csv"_s;
}

WorkingConditionsFile LoadWorkingConditions(const QString& path) {
    WorkingConditionsFile out;
    // A missing file is no error: found stays false and read is empty, so every employee takes the
    // defaults.
    if (!QFileInfo::exists(path))
        return out;
    out.found = true;
    const std::optional<QByteArray> bytes = ReadFileBytes(path, &out.error);
    // When reading fails, error holds the text and read stays empty.
    if (bytes)
        out.read = ParseWorkingConditions(*bytes);
    return out;
}

SaveResult SaveWorkingConditions(const QString& path, const WorkingConditions& conditions) {
    const QString folder = QFileInfo(path).absolutePath();
    // The folder is made first so that a first save into a new Ledger folder succeeds; mkpath also
    // succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return {false, QDir::toNativeSeparators(folder) + u": フォルダを作れません"_s};
    return SaveFileBytes(path, EncodeWorkingConditions(conditions));
}

QString RecordDeletion(const QString& path, int employeeNo, const QDate& date) {
    const WorkingConditionsFile file = LoadWorkingConditions(path);
    const QString where = QDir::toNativeSeparators(path);
    const QString lead = u"社員の勤務条件のファイルに削除日を記入できませんでした。"_s;
    if (!file.error.isEmpty())
        return lead + u"ファイルを読めません。\n\n"_s + where + u"\n\n"_s + file.error;
    if (!file.read.problems.isEmpty())
        return lead + u"読めない行があります（社員の勤務条件の画面で直してください）。\n\n"_s +
               where + u"\n\n"_s + file.read.problems.join(u'\n');
    WorkingConditions c = file.read.conditions;
    // Checked here rather than left to MarkDeleted, which would add a line of defaults; with no
    // registered line, nothing is written and the result is empty.
    const bool hasLine = std::any_of(c.lines.cbegin(), c.lines.cend(),
                                     [&](const EmployeeConditions& e) {
                                         return e.employeeNo == employeeNo && e.deleted.isNull();
                                     });
    if (!hasLine)
        return {};
    c.MarkDeleted(employeeNo, date);
    if (const SaveResult saved = SaveWorkingConditions(path, c); !saved)
        return lead + u"\n\n"_s + saved.error;
    return {};
}
