// The rules of annual paid leave: when a grant falls due, how many days it gives, how long it
// lasts, how many hours make a day taken by the hour, and the attendance rate. Pure functions
// over plain values (Qt Core only).
#pragma once

#include <QDate>
#include <QString>
#include <functional>

// What the leave rules need to know of an employee's working conditions; the caller fills it
// from wherever the conditions are kept. One set of conditions applies to every grant.
struct LeaveConditions {
    QDate hired;           // 入社日
    int weeklyDays = 0;    // 週所定労働日数
    int weeklyMinutes = 0; // 週所定労働時間, in minutes
};

// The scheduled date of grant `index` (0 the first): six months after the hire, then a year
// after the first on the same date. A day the month lacks becomes the month's last day (a hire
// on 31 August: the end of February; a first grant on 29 February: 28 February in the years
// without one). Each date is counted from the first grant, never from the one before, so a
// clamped date never drifts; no date is later than the day after the period of service the law
// counts, so no grant comes late. Invalid without a hire date or for a negative index.
QDate ScheduledGrantDate(const QDate& hired, int index);

// True when the full table applies: 30 hours a week or more, or 5 days a week or more.
bool FullTimeLeave(const LeaveConditions& c);

// The days grant `index` gives by the tables: 10, 11, 12, 14, 16, 18, then 20 for full time;
// for 1 to 4 days a week under 30 hours, that row of the proportional table; nothing for
// fewer than one day a week.
int StatutoryGrantDays(const LeaveConditions& c, int index);

// The hours of one day taken by the hour: 週所定労働時間 ÷ 週所定労働日数 rounded up to a whole
// hour; 0 when either is unknown (no leave by the hour then).
int HoursPerLeaveDay(const LeaveConditions& c);

// The hours taken by the hour that a leave year allows: five days' worth.
inline int HourlyLeaveCap(const LeaveConditions& c) {
    return 5 * HoursPerLeaveDay(c);
}

// The last day of a period of `years` from `start`, the start counted: the day before the
// same date `years` later, or the month's last day when that month lacks the date.
QDate LastDayOfYears(const QDate& start, int years);

// The last day a grant can be used: it lapses two years after its date.
inline QDate GrantExpiry(const QDate& grant) {
    return LastDayOfYears(grant, 2);
}
// The last day of the year from a grant within which the five days must be taken.
inline QDate DutyDeadline(const QDate& grant) {
    return LastDayOfYears(grant, 1);
}

// The attendance rate before a grant, for information: the days attended (with a punch or
// leave) over the working days of the calendar in the period.
struct AttendanceCount {
    int attended = 0;
    int working = 0;
    // At least 8 in 10 of the working days; true for a period without working days.
    bool ReachesEightyPercent() const { return attended * 10 >= working * 8; }
    // "93.3%", to a tenth, rounded half up; "-" without working days.
    QString PercentText() const;
};
// The period a grant's attendance is counted over: from the hire (first grant) or the previous
// grant's date to the day before this grant's date.
struct DatePeriod {
    QDate first;
    QDate last;
};
DatePeriod AttendancePeriod(const QDate& hired, const QDate& previousGrant, const QDate& grant);
// Counts the period's days through the caller's predicates: a working day of the calendar,
// and a day with a punch or leave (counted only on working days).
AttendanceCount CountAttendance(const DatePeriod& period,
                                const std::function<bool(const QDate&)>& workingDay,
                                const std::function<bool(const QDate&)>& attended);

// A date as the leave ledger shows it: "2024/04/01".
QString LeaveDateText(const QDate& date);
// A date as typed: "2025/02/10", "2025/2/10", "2025-02-10" or "20250210", in half- or
// full-width digits, blanks around it ignored. Invalid when it is none of these or no such day.
QDate ParseLeaveDate(const QString& text);
