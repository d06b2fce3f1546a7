// The hours a printed card adds up: the span of every in/out pair of a day, the days worked
// and the month's total, read from the same grid texts the card window and the card files
// show, so the sums always agree with the times beside them.
#pragma once

#include "cards/CardGrid.h"

#include <QList>
#include <QString>

struct DayWork {
    int minutes = 0;           // the complete pairs of the day
    bool complete = false;     // a pair with both ends (0:00 is a span too)
    bool clockedIn = false;    // a clock-in time in any pair
    bool missingPunch = false; // a pair with one end only, on a day already over (打刻漏れ)
};

struct MonthWork {
    QList<DayWork> days; // one per grid row of the month, in order
    int daysWorked = 0;  // days with a clock-in (出勤日数)
    int totalMinutes = 0;
    int missingDays = 0; // days marked 打刻漏れ
};

// Grid rows first..last; todayRow is the grid row of today (rows before it are over, rows
// from it on may still get their clock-out). The pairs are columns 2/3 and, when the grid
// has seven columns, 4/5.
MonthWork ComputeMonthWork(const CardGrid& grid, int first, int last, int todayRow);

// The grid row of today (CalendarValues::LastTimeRow: 0 while today lies before the cards'
// months).
int TodayRow(const RecorderState& s);

// Minutes as h:mm, the hours in full past 24 (249:09).
QString HoursText(int minutes);
// A day's 勤務 text: its span, 打刻漏れ when a pair lacks an end, empty without either.
QString DayWorkText(const DayWork& day);
