// The hours a printed card adds up, from the card as stored: the pairing of its punches
// (worktime/PunchPairing) over both months of the card, so that a night shift over the
// month's end counts on its clock-in's day, sliced to the days of the month printed.
#pragma once

#include "timeclock/RecorderState.h"
#include "worktime/PunchPairing.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct MonthWork {
    QList<DayWork> days; // one per day of the month, in order
    int daysWorked = 0;  // days with a punch of their own (出勤日数)
    int totalMinutes = 0;
    int missingDays = 0; // days marked 打刻漏れ
};

// The month of grid rows first..last of the card in the buffer, as stored (pending
// corrections of a window are no part of it). now: the moment the card is read; a clock-in
// with nothing after it is still open, not missing, for 24 hours.
MonthWork CardMonthWork(const RecorderState& s, int first, int last, const QDateTime& now);

// Minutes as h:mm, the hours in full past 24 (249:09).
QString HoursText(int minutes);
// A day's 勤務 text: its span, 打刻漏れ when a pair lacks an end, empty without either.
QString DayWorkText(const DayWork& day);
