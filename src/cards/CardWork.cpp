/*
 * Builds the month figures a printed card adds up. It summarizes the buffered employee's month
 * over the months BufferCardMonths gathers, then copies the summary's totals and note into a
 * MonthWork. It also formats minutes as h:mm and a day's 勤務 text.
 */
#include "cards/CardWork.h"

#include "worktime/MissingMonths.h"

using namespace Qt::StringLiterals;

MonthWork CardMonthWork(const RecorderState& s, int first, int last, const QDateTime& now,
                        const WorkBasis& basis) {
    const CalendarValues& c = s.calendar;
    // Grid rows 1..P are the previous month's days, the rows after them the current month's.
    const bool previous = first <= c.prevDays;
    CardMonths months = BufferCardMonths(s, basis.earlier);
    const int n = s.card.Card().header.employeeNo;
    const EmployeeMonth e =
        SummarizeEmployeeMonth(months, n, CardYearMonth(c, previous), basis.rules, now, false,
                               basis.conditions.Of(n).manager);
    MonthWork month;
    // The day list is cut to last-first+1 entries: rows 31..61 keep the first 31 days of the
    // summary.
    month.days = e.days.mid(0, last - first + 1);
    month.daysWorked = e.figures.daysWorked;
    month.totalMinutes = e.figures.work;
    month.missingDays = e.figures.missingDays;
    month.overtime = e.figures.overtime;
    month.overtimePast60 = e.figures.overtimePast60;
    month.manager = e.manager;
    month.night = e.figures.night;
    month.holiday = e.figures.holiday;
    month.missing = MissingMonthsNote(e, basis.rules);
    return month;
}

QString HoursText(int minutes) {
    // Integer division and remainder: 14949 minutes gives 249:09. Only the minutes are zero-padded
    // to two digits.
    return u"%1:%2"_s.arg(minutes / 60).arg(minutes % 60, 2, 10, QChar(u'0'));
}

QString DayWorkText(const DayFigures& day) {
    // A day without pairs shows no time. The missing-punch word gets a leading space only when a
    // time comes before it.
    QString text = day.pairs > 0 ? HoursText(day.work) : QString();
    if (day.missingPunch)
        text += (text.isEmpty() ? u""_s : u" "_s) + u"打刻漏れ"_s;
    return text;
}
