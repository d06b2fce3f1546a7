#include "worktime/PunchPairing.h"

#include <optional>

PunchPairing PairPunches(const QList<DayPunches>& days, PunchMoment now) {
    PunchPairing out;
    out.spans.reserve(days.size() * 2);
    std::optional<PunchPlace> open; // the clock-in no clock-out has ended yet
    int openMinute = 0;
    for (int d = 0; d < int(days.size()); ++d) {
        for (int column = 1; column <= 4; ++column) {
            const int minute = days[d].At(column);
            if (minute == kNoPunch)
                continue;
            const PunchPlace here{d, column};
            if (column % 2 == 1) {
                // A second clock-in before any clock-out: the first one lacks its end.
                if (open)
                    out.lone << LonePunch{*open, false};
                open = here;
                openMinute = minute;
                continue;
            }
            // A clock-out ends the open clock-in of its own day (earlier than it: the next
            // morning's, written in the clock-in's row), or that of the day before when it
            // is the next day's, at most 24:00 after it (written in its own row): a 24-hour
            // duty ends on the clock-in's minute. Anything further back would be more than
            // a day, which the recorder never pairs.
            const bool sameDay = open && open->day == d;
            const bool nextMorning = open && open->day == d - 1 && minute <= openMinute;
            if (sameDay || nextMorning) {
                const bool overnight = nextMorning || minute < openMinute;
                out.spans << WorkSpan{*open, here, openMinute,
                                      minute + (overnight ? kMinutesPerDay : 0)};
            } else {
                if (open)
                    out.lone << LonePunch{*open, false};
                out.lone << LonePunch{here, false};
            }
            open.reset();
        }
    }
    if (open) {
        const int elapsed = (now.day - open->day) * kMinutesPerDay + now.minute - openMinute;
        out.lone << LonePunch{*open, elapsed <= kMinutesPerDay};
    }
    return out;
}

QList<DayWork> WorkByDay(const QList<DayPunches>& days, const PunchPairing& pairing) {
    QList<DayWork> work(days.size());
    QList<int> ownPunches(days.size(), 0);
    for (qsizetype d = 0; d < days.size(); ++d)
        for (const int minute : days[d].minute)
            ownPunches[d] += minute != kNoPunch;
    for (const WorkSpan& span : pairing.spans) {
        DayWork& day = work[span.in.day];
        day.minutes += span.Minutes();
        day.spans += 1;
        if (span.out.day != span.in.day)
            ownPunches[span.out.day] -= 1; // the morning tail of the day before's night shift
    }
    for (const LonePunch& lone : pairing.lone)
        if (!lone.stillOpen)
            work[lone.at.day].missingPunch = true;
    for (qsizetype d = 0; d < days.size(); ++d)
        work[d].worked = ownPunches[d] > 0;
    return work;
}

WorkTotals SumWork(const QList<DayWork>& days) {
    WorkTotals t;
    for (const DayWork& d : days) {
        t.daysWorked += d.worked;
        t.minutes += d.minutes;
        t.missingDays += d.missingPunch;
    }
    return t;
}

int PunchMinute(int timeCode) {
    if (timeCode < 10000)
        return kNoPunch;
    const int hhmm = timeCode - 10000;
    const int hours = hhmm / 100, minutes = hhmm % 100;
    if (hours > 23 || minutes > 59)
        return kNoPunch;
    return hours * 60 + minutes;
}

QList<DayPunches> CardPunches(const CardRecord& card, int prevDays, int days, bool twoPairs) {
    QList<DayPunches> list;
    list.reserve(prevDays + days);
    const auto add = [&](const TTCB& month, int count) {
        for (int day = 1; day <= count; ++day) {
            DayPunches p;
            for (int column = 1; column <= (twoPairs ? 4 : 2); ++column)
                p.At(column) = PunchMinute(month.Time(column, day));
            list << p;
        }
    };
    add(card.Previous(), prevDays);
    add(card.Current(), days);
    return list;
}
