#include "timeclock/DayRoutine.h"

#include "base/DateTimeValue.h"
#include "base/Helpers.h"

#include <cmath>

using namespace Qt::StringLiterals;

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return days[month - 1] + (month == 2 && leap ? 1 : 0);
}

DayPanel DayPanelFor(const QDate& today, const DayRoutineHooks& hooks) {
    const int weekday = today.dayOfWeek() % 7 + 1; // 1 Sunday .. 7 Saturday
    DayPanel p;
    const int day = today.day();
    p.dayText = day < 10 ? u"  "_s + QString::number(day) : QString::number(day);
    p.weekText = u"("_s + WeekdayChar(today) + u")"_s;
    const QColor navy(0, 0, 128), red(255, 0, 0), blue(0, 0, 255), purple(128, 0, 128);
    p.weekColor = weekday == 1 ? red : weekday == 7 ? blue : navy;
    if (hooks.IsWeeklyHoliday(weekday))
        p.dayColor = weekday == 1 ? red : purple;
    else
        p.dayColor = navy;
    return p;
}

int MidnightIntervalMs(const QDateTime& now) {
    const double fraction = double(now.time().msecsSinceStartOfDay()) / 86400000.0;
    return int(std::llround((1.0 - fraction) * 86400000.0)) + 50;
}

namespace {
int MonthIndex(int year, int month) { return year * 12 + (month - 1); }

bool MasterHoldsMonth(const TTCH& m) { return m.year > 0 && m.month >= 1 && m.month <= 12; }

void SetMonths(CalendarValues& c, int year, int month) {
    c.year = year;
    c.month = month;
    c.firstDay = QDate(c.year, c.month, 1);
    c.daysInMonth = DaysInMonth(c.year, c.month);
    c.prevYear = c.month == 1 ? c.year - 1 : c.year;
    c.prevMonth = c.month == 1 ? 12 : c.month - 1;
    c.prevFirstDay = QDate(c.prevYear, c.prevMonth, 1);
    c.prevDays = DaysInMonth(c.prevYear, c.prevMonth);
}

void ClearMonth(TTCB& m) {
    m = TTCB{};
}
} // namespace

void SetCalendarValues(RecorderState& s, const QDate& today) {
    CalendarValues& c = s.calendar;
    c.today = today;
    c.day = today.day();
    if (MasterHoldsMonth(s.master))
        SetMonths(c, s.master.year, s.master.month);
    else
        SetMonths(c, today.year(), today.month());
}

MonthShift PlanMonthShift(const TTCH& master, const QDate& today) {
    MonthShift shift;
    shift.year = today.year();
    shift.month = today.month();
    const int to = MonthIndex(shift.year, shift.month);
    if (!MasterHoldsMonth(master)) {
        // A new installation: no month is held yet, nothing leaves.
        shift.due = true;
        return shift;
    }
    const int from = MonthIndex(master.year, master.month);
    if (to <= from)
        return shift;
    shift.due = true;
    shift.nextMonth = to == from + 1;
    const QDate current(master.year, master.month, 1);
    shift.leaving << current.addMonths(-1);
    if (!shift.nextMonth)
        shift.leaving << current;
    return shift;
}

bool MonthChange(RecorderState& s, const MonthShift& shift, DayRoutineHooks& hooks) {
    if (!shift.due)
        return false;
    s.master.year = quint16(shift.year);
    s.master.month = quint16(shift.month);
    if (const SaveResult r = SaveMaster(s.card.Folder(), s.master); !r)
        hooks.ReportError(r.error);
    for (int n = kFirstEmployeeNo; n <= kLastEmployeeNo; ++n) {
        if (!s.master.InUse(n))
            continue;
        // A card that cannot be read now is left alone: the buffer may hold another's card.
        if (!s.card.Ensure(n)) {
            hooks.ReportError(CardFileName(n));
            continue;
        }
        CardRecord& card = s.card.Card();
        if (shift.nextMonth) {
            card.Previous() = card.Current();
        } else {
            ClearMonth(card.Previous());
            hooks.PutPreviousMonthMarks(card.Previous());
        }
        ClearMonth(card.Current());
        hooks.PutCurrentMonthMarks(card.Current());
        s.todayFlags[n] = 0;
        if (const SaveResult r = s.card.SaveCard(); !r) {
            hooks.ReportError(r.error);
            s.card.Clear(); // the file still holds the old months; read it again next time
        }
    }
    return true;
}

void ResetStaleStates(RecorderState& s, const QDateTime& now, BoardView* view) {
    s.now = now;
    const double nowValue = DateTimeToValue(now);
    for (int n = kFirstEmployeeNo; n <= kLastEmployeeNo; ++n) {
        if (!s.master.InUse(n))
            continue;
        if (s.punchState[n] == 1 && nowValue - s.lastPunch[n] >= 1.0) {
            const CellPos p = s.employeeCell[n];
            if (p.column >= 0 && p.column < kBoardMaxColumns && p.row >= 0 &&
                p.row < kBoardMaxRows)
                s.cellState[p.column][p.row] = 0;
            s.punchState[n] = 0;
        } else if (s.punchState[n] == 2) {
            const QDateTime last = ValueToDateTime(s.lastPunch[n]);
            if (!last.isValid() || last.date() < now.date())
                s.punchState[n] = 0;
        }
    }
    UpdateCounts(s, view);
    if (view)
        view->RepaintBoard();
}

DayPanel DayRoutine(RecorderState& s, const QDateTime& now, DayRoutineHooks& hooks,
                    BoardView* view) {
    // A clock set back leaves today where it was: the flags of today's columns, and the
    // rows that are past, stay those of the later day.
    QDate today = now.date();
    if (s.calendar.today.isValid() && s.calendar.today > today)
        today = s.calendar.today;
    if (const MonthShift shift = PlanMonthShift(s.master, today); shift.due) {
        // The holiday marks the shifted cards get are those of the new months.
        SetCalendarValues(s, today);
        SetMonths(s.calendar, shift.year, shift.month);
        hooks.ComputeMonthMarks(s);
        if (MonthChange(s, shift, hooks))
            hooks.PruneLog(s.calendar.prevFirstDay);
    }
    SetCalendarValues(s, today);
    hooks.ComputeMonthMarks(s);
    ResetStaleStates(s, now, view);
    return DayPanelFor(now.date(), hooks);
}

bool DayHasTurned(const RecorderState& s, const QDateTime& now) {
    return s.calendar.today.isValid() && now.isValid() && now.date() > s.calendar.today;
}

DayPanel MidnightEvent(RecorderState& s, const QDateTime& now, DayRoutineHooks& hooks,
                       BoardView* view) {
    s.todayFlags.fill(0);
    return DayRoutine(s, now, hooks, view);
}
