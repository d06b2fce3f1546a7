#include "worktime/WorkDay.h"

#include <QDateTime>
#include <algorithm>

int Overlap(int from, int to, int lo, int hi) {
    return std::max(0, std::min(to, hi) - std::max(from, lo));
}

int LeastBreak(int span) {
    // The working time left decides the break: past 6:00 of work 45 minutes, past 8:00 an
    // hour. Between the steps the break is what keeps the work at 6:00 or 8:00, so that a
    // longer span never leaves less working time.
    constexpr int six = 6 * 60, eight = 8 * 60, shortBreak = 45, longBreak = 60;
    if (span <= six)
        return 0;
    if (span <= six + shortBreak)
        return span - six;
    if (span <= eight + shortBreak)
        return shortBreak;
    if (span <= eight + longBreak)
        return span - eight;
    return longBreak;
}

DayFigures FiguresOfDay(const QDate& date, const QList<WorkSpan>& spans, const WorkRules& rules) {
    DayFigures d;
    d.date = date;
    d.pairs = int(spans.size());
    for (const WorkSpan& s : spans) {
        d.span += s.Minutes();
        // A pair lasts less than a day: it touches the clock-in's night, the one before it
        // (from midnight to 05:00) and the next one's first hours.
        for (int midnight = 0; midnight <= 2 * kMinutesPerDay; midnight += kMinutesPerDay)
            d.night += Overlap(s.start, s.end, midnight - kMinutesPerDay + kNightStartMinute,
                               midnight + kNightEndMinute);
        // The legal rest day's calendar date: the clock-in's day or the next one.
        for (int k = 0; k < 2; ++k)
            if (date.addDays(k).dayOfWeek() == rules.restDay)
                d.restDayMinutes +=
                    Overlap(s.start, s.end, k * kMinutesPerDay, (k + 1) * kMinutesPerDay);
    }
    // The least break of a day in one piece; a second pair has its break before it.
    if (rules.autoBreak && d.pairs == 1)
        d.breakMinutes = LeastBreak(d.span);
    d.work = d.span - d.breakMinutes;
    // The break is taken where it costs the employee least: from the daytime part before the
    // night, from the other minutes before the rest day's.
    d.night = std::min(d.night, d.work);
    d.holiday = std::min(d.restDayMinutes, d.work);
    d.dailyOvertime = std::max(0, d.work - d.holiday - kDailyLimitMinutes);
    return d;
}

void AddWeeklyOvertime(QList<DayFigures>& days, const WorkRules& rules) {
    int regular = 0;
    for (qsizetype i = 0; i < days.size(); ++i) {
        DayFigures& d = days[i];
        if (i > 0 && d.date.dayOfWeek() == rules.weekStart)
            regular = 0;
        const int before = regular;
        regular += d.Regular();
        d.weeklyOvertime =
            std::max(0, regular - kWeeklyLimitMinutes) - std::max(0, before - kWeeklyLimitMinutes);
        d.weekRegular = regular;
    }
}

void AddMonthlyOvertimePast60(QList<DayFigures>& days) {
    int overtime = 0;
    for (qsizetype i = 0; i < days.size(); ++i) {
        DayFigures& d = days[i];
        if (i > 0 && d.date.day() == 1)
            overtime = 0;
        const int before = overtime;
        overtime += d.Overtime();
        d.overtimePast60 = std::max(0, overtime - kMonthlyHigherRateMinutes) -
                           std::max(0, before - kMonthlyHigherRateMinutes);
    }
}

QList<DayFigures> FiguresOfDays(const QDate& first, const QList<DayPunches>& days,
                                const QDateTime& now, const WorkRules& rules) {
    const PunchMoment moment{int(first.daysTo(now.date())),
                             now.time().hour() * 60 + now.time().minute()};
    const PunchPairing pairing = PairPunches(days, moment);
    const QList<DayWork> work = WorkByDay(days, pairing);
    // The pairing lists its spans in the order of their clock-ins' days; each day's are
    // handed over in one list, reused from day to day.
    QList<WorkSpan> daySpans;
    daySpans.reserve(2);
    qsizetype next = 0;
    QList<DayFigures> out;
    out.reserve(days.size());
    for (qsizetype i = 0; i < days.size(); ++i) {
        daySpans.clear();
        while (next < pairing.spans.size() && pairing.spans[next].in.day == i)
            daySpans << pairing.spans[next++];
        DayFigures d = FiguresOfDay(first.addDays(i), daySpans, rules);
        d.worked = work[i].worked;
        d.missingPunch = work[i].missingPunch;
        out << d;
    }
    AddWeeklyOvertime(out, rules);
    AddMonthlyOvertimePast60(out);
    return out;
}
