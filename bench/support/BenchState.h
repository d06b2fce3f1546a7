// A recorder state holding the 108 full cards: saved into its folder and placed on its board.
#pragma once

#include "BenchCards.h"
#include "timeclock/DayRoutine.h"
#include "timeclock/RecorderState.h"

#include <algorithm>

namespace bench {

// Two pairs a day, today being `today` at noon; false when a card could not be saved.
inline bool FillState(RecorderState& s, const QDate& today) {
    s.master.twoPairs = true;
    SetCalendarValues(s, today);
    s.now = QDateTime(today, QTime(12, 0));
    for (int n = kFirstEmployee; n < kFirstEmployee + kEmployees; ++n) {
        const CardRecord c = FullCard(n);
        s.card.Put(c);
        if (!s.card.SaveCard().ok)
            return false;
        s.master.SetInUse(n, true);
        s.cellEmployee[c.header.column][c.header.row] = n;
        s.employeeCell[n] = {c.header.column, c.header.row};
        s.highestColumn = std::max(s.highestColumn, c.header.column);
        s.highestRow = std::max(s.highestRow, c.header.row);
    }
    s.card.Clear();
    return true;
}

} // namespace bench
