/*
 * Rebuilds an employee's today flags, last punch time and punch state after today's card times
 * were corrected. Each flag byte keeps time column i in bit 128 >> i, so column 1 is 0x40 and
 * column 4 is 0x08. DeriveTodayFlags, also run by StampLastPunchToday, fills the derived flags,
 * and MarkCorrectedColumn adds changed ones. ApplyCorrectionToState then merges both into the
 * shared state and re-derives the punch state.
 */
#include "timeclock/CorrectionState.h"

#include "base/DateTimeValue.h"

void CorrectionState::DeriveTodayFlags() {
    derived_ = 0;
    changed_ = 0;
    // Today's row, in whichever month of the card it lies; none when today is on neither.
    const CardDay today = s_.calendar.DayOf(today_);
    if (!today.OnCards())
        return;
    for (int i = 1; i <= s_.TimeColumns(); ++i)
        if (MonthOf(s_.card.Card(), today).Time(i, today.day) != 0)
            derived_ |= quint8(128 >> i);
}

void CorrectionState::MarkCorrectedColumn(int g) {
    if (g <= 1 || g >= s_.LastColumn())
        return;
    // Grid column g shows time column g - 1, so grid column 2 sets 0x40, the bit of time column 1.
    changed_ |= quint8(128 >> (g - 1));
}

void CorrectionState::StampLastPunchToday() {
    DeriveTodayFlags();
    TTCA& a = s_.card.Header();
    const QDateTime midnight(today_, QTime(0, 0));
    a.lastPunch = DateTimeToValue(midnight);
    const CardDay today = s_.calendar.DayOf(today_);
    if (!today.OnCards())
        return;
    for (int i = s_.TimeColumns(); i >= 1; --i) {
        const int t = MonthOf(s_.card.Card(), today).Time(i, today.day);
        // Times are stored as 10000 + hhmm, so 10830 gives 08:30, and smaller values count as no
        // time. Scanning from the last column, the first time found is today's latest.
        if (t >= 10000) {
            const int hh = (t - 10000) / 100, mm = (t - 10000) % 100;
            a.lastPunch = DateTimeToValue(QDateTime(today_, QTime(hh, mm)));
            break;
        }
    }
}

bool CorrectionState::ApplyCorrectionToState() {
    TTCA& a = s_.card.Header();
    const int n = a.employeeNo;
    if (n < kFirstEmployeeNo || n > kLastEmployeeNo)
        return false;
    if (changed_ == 0 && s_.todayFlags[n] == derived_)
        return false;
    bool changed = false;
    const double midnight = DateTimeToValue(QDateTime(today_, QTime(0, 0)));
    if (a.lastPunch > midnight) {
        int highest = 0;
        for (int i = 1; i <= 4; ++i)
            if (derived_ & (128 >> i))
                highest = i;
        bool touched = false;
        // Any changed column at or above the highest punched one among columns 1 to 4 rolls the
        // last punch back to midnight.
        for (int i = std::max(highest, 1); i <= s_.TimeColumns(); ++i)
            if (changed_ & (128 >> i))
                touched = true;
        if (touched) {
            a.lastPunch = midnight;
            s_.lastPunch[n] = midnight;
            changed = true;
        }
    } else if (a.lastPunch < midnight) {
        a.lastPunch = midnight;
        s_.lastPunch[n] = midnight;
        changed = true;
    }
    s_.todayFlags[n] = derived_ | changed_;
    if (DerivePunchState(s_, n)) {
        a.punchState = s_.punchState[n];
        changed = true;
    }
    return changed;
}

bool DerivePunchState(RecorderState& s, int n) {
    const quint8 f = s.todayFlags[n];
    quint8 state = 0;
    // The highest set column decides. With two pairs, column 4 gives 2, column 3 gives 1, column 2
    // gives 0 and column 1 gives 1. Otherwise column 2 gives 2 and column 1 gives 1.
    if (s.master.twoPairs) {
        if (f & 0x08)
            state = 2;
        else if (f & 0x10)
            state = 1;
        else if (f & 0x20)
            state = 0;
        else if (f & 0x40)
            state = 1;
    } else {
        if (f & 0x20)
            state = 2;
        else if (f & 0x40)
            state = 1;
    }
    if (state == s.punchState[n])
        return false;
    s.punchState[n] = state;
    return true;
}
