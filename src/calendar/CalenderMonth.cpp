/*
 * Keeps the shown year and month relative to today. For each month it rebuilds 31 listed-holiday
 * flags and today's day. Every change goes through ShowMonth, which DayOfCell, IsRed and TodayCell
 * then read for the grid.
 */
#include "calendar/CalenderMonth.h"

using namespace Qt::StringLiterals;

void CalenderMonth::Reset(const QDate& today, const Holidays& holidays) {
    today_ = today;
    year_ = today.year();
    month_ = today.month();
    ShowMonth(holidays);
}

void CalenderMonth::FollowToday(const QDate& today, const Holidays& holidays) {
    // Checked against the old today_ before it is replaced, so only a page that showed the old
    // current month moves.
    if (IsCurrentMonth()) {
        year_ = today.year();
        month_ = today.month();
    }
    today_ = today;
    ShowMonth(holidays);
}

void CalenderMonth::ShowMonth(const Holidays& holidays) {
    // If WeekdayOf gives 4 for the 1st, offset_ is -2, and DayOfCell(3, 1) = -2 + 3 + 0 = 1.
    offset_ = 2 - WeekdayOf(QDate(year_, month_, 1));
    listed_ = QString(31, u' ');
    todayCell_ = IsCurrentMonth() ? today_.day() : 99;
    const QString prefix =
        u"%1/%2"_s.arg(year_, 4, 10, QChar(u'0')).arg(month_, 2, 10, QChar(u'0'));
    for (const QString& key : holidays.HolidayDates()) {
        const QString head = key.left(7);
        // Stops at the first key of a later month, so only keys in ascending order up to it are
        // seen. Characters 8–9 of the key give the day.
        if (head > prefix)
            break;
        if (head == prefix) {
            const int day = key.mid(8, 2).toInt();
            if (day >= 1 && day <= 31)
                listed_[day - 1] = u'1';
        }
    }
}

bool CalenderMonth::NextMonth(const Holidays& holidays) {
    if (month_ == 12) {
        // From December of today's year paging continues through next year, and December of next
        // year is the last page.
        if (year_ > today_.year())
            return false;
        ++year_;
        month_ = 1;
    } else {
        ++month_;
    }
    ShowMonth(holidays);
    return true;
}

bool CalenderMonth::PreviousMonth(const Holidays& holidays) {
    if (month_ == 1) {
        // January of last year is the first page.
        if (year_ < today_.year())
            return false;
        --year_;
        month_ = 12;
    } else {
        --month_;
    }
    ShowMonth(holidays);
    return true;
}

QString CalenderMonth::Caption() const {
    return QString::number(year_) + u"年 "_s + QString::number(month_) + u"月"_s;
}

int CalenderMonth::DayOfCell(int column, int row) const {
    const int day = offset_ + column + 7 * (row - 1);
    return day < 1 || day > QDate(year_, month_, 1).daysInMonth() ? -1 : day;
}
