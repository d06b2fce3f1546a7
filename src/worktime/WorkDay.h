// What one day's work adds up to for the wage ledger: its span, the automatic break, the
// working time, the late-night and holiday minutes and the overtime by the day and by the
// week. Every figure is kept with the day, so that a test or a window can show how a
// month's totals came about. Pure functions over plain values.
#pragma once

#include "worktime/PunchPairing.h"
#include "worktime/WorkRules.h"

#include <QDate>
#include <QList>

// The late-night hours: 22:00 to 05:00.
inline constexpr int kNightStartMinute = 22 * 60;
inline constexpr int kNightEndMinute = 5 * 60;

struct DayFigures {
    QDate date;
    int pairs = 0;        // complete pairs whose clock-in is on this day
    int span = 0;         // S: their lengths added up (a night shift counts on its clock-in's day)
    int breakMinutes = 0; // B: the automatic break
    int work = 0;         // W = S - B
    int night = 0;        // N: minutes of the pairs inside 22:00-05:00, the break taken off the
                          // daytime part first
    int restDayMinutes = 0; // minutes of the pairs on the calendar date of the legal rest day
    int holiday = 0;        // H: those minutes, the break taken off the other minutes first
    int dailyOvertime = 0;  // max(0, W - H - 8:00)
    // Overtime by the week: the part of the week's regular time (W - H - daily overtime) that
    // passes 40:00 on this day.
    int weeklyOvertime = 0;
    int weekRegular = 0; // the week's regular time through this day
    // The part of the overtime past the calendar month's 60:00 (時間外60h超): what passes it
    // on this day. A part of Overtime(), not added to it.
    int overtimePast60 = 0;
    bool worked = false;       // a day worked (出勤日数): a punch of its own
    bool missingPunch = false; // 打刻漏れ
    int Overtime() const { return dailyOvertime + weeklyOvertime; }
    int Regular() const { return work - holiday - dailyOvertime; }
    bool operator==(const DayFigures&) const = default;
};

// The least break the law asks of a day in one piece of span minutes, for the working time
// that remains: none up to 6:00; to 6:45 what passes 6:00; 45 minutes to 8:45; to 9:00 what
// passes 8:00; an hour past 9:00. The working time never falls as the span grows.
int LeastBreak(int span);

// The minutes of [from, to) inside [lo, hi).
int Overlap(int from, int to, int lo, int hi);

// The figures of a day from the pairs whose clock-in is on it (their start and end on the
// clock of the day's midnight, the end past 1440 for the next morning), except the weekly
// overtime, which needs the week (AddWeeklyOvertime), and the overtime past the month's
// 60:00, which needs the month (AddMonthlyOvertimePast60).
DayFigures FiguresOfDay(const QDate& date, const QList<WorkSpan>& spans, const WorkRules& rules);

// The weekly overtime of a run of consecutive days: each calendar week (from rules.weekStart)
// in order, the regular time summed, and what passes 40:00 overtime of the day it passes on.
// The run's first week counts from its first day: the days before it are taken as not
// worked.
void AddWeeklyOvertime(QList<DayFigures>& days, const WorkRules& rules);

// The overtime past 60:00 of a calendar month (時間外60h超), on the day the month's overtime
// passes it: each calendar month of the run in order, counted from the run's first day.
// Holiday work is no overtime and so no part of it.
void AddMonthlyOvertimePast60(QList<DayFigures>& days);

// Every day of a run of consecutive days from first: paired as the printed card pairs
// (PairPunches), each pair on its clock-in's day, then the figures of each day, the weekly
// overtime and the overtime past the month's 60:00. now: the moment the punches are read at (a
// clock-in with nothing after it is still open, not missing, for 24 hours).
QList<DayFigures> FiguresOfDays(const QDate& first, const QList<DayPunches>& days,
                                const QDateTime& now, const WorkRules& rules);
