#include "leave/LeaveRules.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {
// Days by the grant's index (0.5, 1.5, ... 6.5 years of service): the full table, then the
// proportional rows for 4, 3, 2 and 1 days a week.
constexpr std::array<int, 7> kFullTime{10, 11, 12, 14, 16, 18, 20};
constexpr std::array<std::array<int, 7>, 4> kProportional{{
    {1, 2, 2, 2, 3, 3, 3},
    {3, 4, 4, 5, 6, 6, 7},
    {5, 6, 6, 8, 9, 10, 11},
    {7, 8, 9, 10, 12, 13, 15},
}};

// The date `months` after `date`, a missing day becoming the month's last.
QDate AddMonthsClamped(const QDate& date, int months) {
    return date.addMonths(months); // QDate clamps to the month's last day
}
} // namespace

QDate ScheduledGrantDate(const QDate& hired, int index) {
    if (!hired.isValid() || index < 0)
        return {};
    const QDate first = AddMonthsClamped(hired, 6);
    return first.addYears(index); // 29 February becomes 28 February in the other years
}

bool FullTimeLeave(const LeaveConditions& c) {
    return c.weeklyMinutes >= 30 * 60 || c.weeklyDays >= 5;
}

int StatutoryGrantDays(const LeaveConditions& c, int index) {
    if (index < 0)
        return 0;
    const std::size_t i = std::size_t(std::min(index, 6));
    if (FullTimeLeave(c))
        return kFullTime[i];
    if (c.weeklyDays < 1)
        return 0;
    return kProportional[std::size_t(c.weeklyDays - 1)][i];
}

int HoursPerLeaveDay(const LeaveConditions& c) {
    if (c.weeklyDays <= 0 || c.weeklyMinutes <= 0)
        return 0;
    const int perDay = (c.weeklyMinutes + c.weeklyDays - 1) / c.weeklyDays; // minutes, up
    return (perDay + 59) / 60;
}

QDate LastDayOfYears(const QDate& start, int years) {
    if (!start.isValid())
        return {};
    const QDate same(start.year() + years, start.month(), start.day());
    if (same.isValid())
        return same.addDays(-1);
    const QDate monthStart(start.year() + years, start.month(), 1);
    return monthStart.addDays(monthStart.daysInMonth() - 1);
}

QString AttendanceCount::PercentText() const {
    if (working <= 0)
        return u"-"_s;
    // Tenths of a percent, rounded half up, in whole numbers.
    const qint64 tenths = (qint64(attended) * 2000 + working) / (2 * qint64(working));
    return QString::number(tenths / 10) + u'.' + QString::number(tenths % 10) + u'%';
}

DatePeriod AttendancePeriod(const QDate& hired, const QDate& previousGrant, const QDate& grant) {
    return {previousGrant.isValid() ? previousGrant : hired, grant.addDays(-1)};
}

AttendanceCount CountAttendance(const DatePeriod& period,
                                const std::function<bool(const QDate&)>& workingDay,
                                const std::function<bool(const QDate&)>& attended) {
    AttendanceCount count;
    if (!period.first.isValid() || !period.last.isValid())
        return count;
    for (QDate d = period.first; d <= period.last; d = d.addDays(1)) {
        if (!workingDay(d))
            continue;
        ++count.working;
        if (attended(d))
            ++count.attended;
    }
    return count;
}

QString LeaveDateText(const QDate& date) {
    return date.isValid() ? date.toString(u"yyyy/MM/dd"_s) : QString();
}

QDate ParseLeaveDate(const QString& text) {
    // Full-width digits and separators as an input method gives them become their ASCII forms.
    const QString t = text.normalized(QString::NormalizationForm_KC).trimmed();
    static const QRegularExpression separated(u"^([0-9]{4})([/-])([0-9]{1,2})\\2([0-9]{1,2})$"_s);
    static const QRegularExpression joined(u"^([0-9]{4})([0-9]{2})([0-9]{2})$"_s);
    QRegularExpressionMatch m = separated.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    m = joined.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}
