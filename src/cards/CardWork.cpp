#include "cards/CardWork.h"

#include "base/Helpers.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int kMinutesPerDay = 24 * 60;

// Minutes since midnight of a grid time text; -1 for an empty, deleted or unreadable one.
int MinuteOf(const QString& text) {
    const int code = TextToTimeCode(text);
    if (code < 10000)
        return -1;
    return (code - 10000) / 100 * 60 + code % 100;
}
} // namespace

MonthWork ComputeMonthWork(const CardGrid& grid, int first, int last, int todayRow) {
    MonthWork month;
    const int pairs = grid.ColumnCount() >= 7 ? 2 : 1;
    for (int row = first; row <= last; ++row) {
        DayWork day;
        for (int pair = 0; pair < pairs; ++pair) {
            const int in = MinuteOf(grid.Cell(2 + 2 * pair, row));
            const int out = MinuteOf(grid.Cell(3 + 2 * pair, row));
            day.clockedIn = day.clockedIn || in >= 0;
            if (in >= 0 && out >= 0) {
                // A clock-out earlier than its clock-in is the next morning's.
                day.complete = true;
                day.minutes += out >= in ? out - in : out + kMinutesPerDay - in;
            } else if ((in >= 0) != (out >= 0) && row < todayRow) {
                day.missingPunch = true;
            }
        }
        month.days << day;
        month.daysWorked += day.clockedIn;
        month.totalMinutes += day.minutes;
        month.missingDays += day.missingPunch;
    }
    return month;
}

int TodayRow(const RecorderState& s) {
    return s.calendar.LastTimeRow();
}

QString HoursText(int minutes) {
    return u"%1:%2"_s.arg(minutes / 60).arg(minutes % 60, 2, 10, QChar(u'0'));
}

QString DayWorkText(const DayWork& day) {
    QString text = day.complete ? HoursText(day.minutes) : QString();
    if (day.missingPunch)
        text += (text.isEmpty() ? u""_s : u" "_s) + u"打刻漏れ"_s;
    return text;
}
