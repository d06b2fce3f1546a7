#include "cards/CardWork.h"

using namespace Qt::StringLiterals;

MonthWork CardMonthWork(const RecorderState& s, int first, int last, const QDateTime& now) {
    const CalendarValues& c = s.calendar;
    // Grid row r is day r - 1 of the card's list: the previous month's days, then the
    // current month's.
    const QList<DayPunches> days =
        CardPunches(s.card.Card(), c.prevDays, c.daysInMonth, s.master.twoPairs);
    const PunchMoment moment{int(c.prevFirstDay.daysTo(now.date())),
                             now.time().hour() * 60 + now.time().minute()};
    const QList<DayWork> all = WorkByDay(days, PairPunches(days, moment));
    MonthWork month;
    month.days = all.mid(first - 1, last - first + 1);
    const WorkTotals totals = SumWork(month.days);
    month.daysWorked = totals.daysWorked;
    month.totalMinutes = totals.minutes;
    month.missingDays = totals.missingDays;
    return month;
}

QString HoursText(int minutes) {
    return u"%1:%2"_s.arg(minutes / 60).arg(minutes % 60, 2, 10, QChar(u'0'));
}

QString DayWorkText(const DayWork& day) {
    QString text = day.spans > 0 ? HoursText(day.minutes) : QString();
    if (day.missingPunch)
        text += (text.isEmpty() ? u""_s : u" "_s) + u"打刻漏れ"_s;
    return text;
}
