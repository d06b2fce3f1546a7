// The hours a printed card adds up, from the card as stored: the payroll figures of the month
// printed (worktime/WorkMonths), computed over the card's two months and the month before
// them, so that a night shift or a week over the month's end counts as the month's summary
// counts it, and the paper shows the same figures as the summary.
#pragma once

#include "cards/CardMonths.h"
#include "timeclock/RecorderState.h"
#include "worktime/WorkDay.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct MonthWork {
    QList<DayFigures> days; // one per day of the month, in order
    int daysWorked = 0;     // days with a punch of their own (出勤日数)
    int totalMinutes = 0;   // the working time, breaks taken off (勤務時間合計)
    int missingDays = 0;    // days marked 打刻漏れ
    int overtime = 0;       // 時間外
    int overtimePast60 = 0; // 時間外60h超: the part of it past the month's 60:00
    bool manager = false; // 管理監督者: 時間外, 時間外60h超 and 休日 do not apply ("—")
    int night = 0;        // 深夜
    int holiday = 0;      // 休日
};

// The month of grid rows first..last of the card in the buffer, as stored (pending
// corrections of a window are no part of it). now: the moment the card is read; a clock-in
// with nothing after it is still open, not missing, for 24 hours.
MonthWork CardMonthWork(const RecorderState& s, int first, int last, const QDateTime& now,
                        const WorkBasis& basis = {});

// Minutes as h:mm, the hours in full past 24 (249:09).
QString HoursText(int minutes);
// A day's 勤務 text: its working time, 打刻漏れ when a pair lacks an end, empty without either.
QString DayWorkText(const DayFigures& day);
