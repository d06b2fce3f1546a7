// The month the calendar window shows: which day sits in which cell, which days are listed
// holidays, where today is, and how far the window may page (January of last year to
// December of next year).
#pragma once

#include "calendar/Holidays.h"

#include <QDate>
#include <QString>

class CalenderMonth {
  public:
    // Shows today's month; today is the main window's date.
    void Reset(const QDate& today, const Holidays& holidays);
    // The day turned while the calendar is shown: today's cell moves, and the page that
    // showed the current month shows the new current month.
    void FollowToday(const QDate& today, const Holidays& holidays);
    // Rebuilds the listed-holiday flags of the shown month (ShowMonth).
    void ShowMonth(const Holidays& holidays);
    // False (nothing moves) at the ends of the range.
    bool NextMonth(const Holidays& holidays);
    bool PreviousMonth(const Holidays& holidays);

    const QDate& Today() const { return today_; }
    int Year() const { return year_; }
    int Month() const { return month_; }
    bool IsCurrentMonth() const { return year_ == today_.year() && month_ == today_.month(); }
    // "2012年 3月".
    QString Caption() const;
    // The day in column 0..6 (Sunday first), row 1..6; -1 for a cell without a day.
    int DayOfCell(int column, int row) const;
    bool IsListed(int day) const { return day >= 1 && day <= 31 && listed_[day - 1] == u'1'; }
    // Today's day number in the shown month, 99 when another month is shown.
    int TodayCell() const { return todayCell_; }
    // Red in the grid: a weekly holiday's column or a listed day.
    bool IsRed(int column, int day, const Holidays& holidays) const {
        return holidays.IsWeeklyHoliday(column + 1) || IsListed(day);
    }

  private:
    QDate today_;
    int year_ = 0;
    int month_ = 0;
    int offset_ = 0; // 2 - weekday of the 1st
    QString listed_ = QString(31, u' ');
    int todayCell_ = 99;
};
