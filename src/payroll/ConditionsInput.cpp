/*
 * Builds the rows of the working-conditions window and reads its typed fields back. ConditionsRows
 * walks the board in board order, pairing each board name with the line conditions.Of gives for
 * that number. ReadConditionsInput checks the hire date, then the days, then the hours, and
 * returns at the first refusal, so each message names exactly one field.
 */
#include "payroll/ConditionsInput.h"

#include "cards/CardFiles.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

QList<ConditionsRow> ConditionsRows(const RecorderState& s, const WorkingConditions& conditions) {
    QList<ConditionsRow> rows;
    for (const int n : BoardOrder(s))
        rows << ConditionsRow{n, s.names[n], conditions.Of(n)};
    return rows;
}

QString HiredText(const QDate& date) {
    return date.isValid() ? date.toString(u"yyyy/MM/dd"_s) : QString();
}

QString WeeklyHoursText(int minutes) {
    // Minutes are zero-padded to two digits: 2400 gives "40:00", 450 gives "7:30".
    return u"%1:%2"_s.arg(minutes / 60).arg(minutes % 60, 2, 10, QChar(u'0'));
}

ConditionsInput ReadConditionsInput(int employeeNo, const QString& hired, const QString& days,
                                    const QString& hours, bool manager) {
    EmployeeConditions c;
    c.employeeNo = employeeNo;
    c.manager = manager;
    const auto refuse = [](ConditionsField field, const QString& text) {
        return ConditionsInput{std::nullopt, field, text};
    };
    const QString h = hired.trimmed();
    if (!h.isEmpty()) {
        static const QRegularExpression date(u"^(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})$"_s);
        const QRegularExpressionMatch m = date.match(h);
        const QDate d = m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(),
                                             m.captured(3).toInt())
                                     : QDate();
        // A typed day the month lacks, such as 2019/02/30, matches the pattern but makes an
        // invalid QDate and is refused; so is any year before 1900.
        if (!d.isValid() || d.year() < 1900)
            return refuse(ConditionsField::Hired,
                          u"入社日は年/月/日（例 2019/04/01）で入力するか、空にしてください。"_s);
        c.hired = d;
    }
    bool ok = false;
    // Empty or non-numeric text leaves ok false and is refused.
    c.weeklyDays = days.trimmed().toInt(&ok);
    if (!ok || c.weeklyDays < 1 || c.weeklyDays > 7)
        return refuse(ConditionsField::Days, u"週所定労働日数は1～7で入力してください。"_s);
    static const QRegularExpression time(u"^(\\d{1,3}):([0-5]\\d)$"_s);
    const QRegularExpressionMatch m = time.match(hours.trimmed());
    // A text that does not match gives -1, so it is refused just like 0:00 or anything past
    // kMaxWeeklyMinutes.
    const int minutes = m.hasMatch() ? m.captured(1).toInt() * 60 + m.captured(2).toInt() : -1;
    if (minutes < 1 || minutes > kMaxWeeklyMinutes)
        return refuse(ConditionsField::Hours,
                      u"週所定労働時間は0:01～168:00（時:分）で入力してください。"_s);
    c.weeklyMinutes = minutes;
    return ConditionsInput{c, ConditionsField::None, {}};
}
