// The holiday marks: computed for the two months of the cards and put into their memo column.
#include "calendar/Holidays.h"

namespace {
void MarkMonth(const Holidays& h, const QDate& firstDay, int days, const QString& mark,
               std::array<QString, 31>& marks) {
    for (int day = 1; day <= days && day <= 31; ++day)
        if (h.IsHoliday(firstDay.addDays(day - 1)))
            marks[day - 1] = mark;
}

// A user's memo text stays; only empty cells and cells holding the old character follow.
void ApplyMarks(const std::array<QString, 31>& marks, int days, const QString& oldChar,
                TTCB& month) {
    for (int day = 1; day <= days && day <= 31; ++day) {
        QString& cell = month.memoColumn[day - 1];
        const QString& mark = marks[day - 1];
        if (cell == mark)
            continue;
        if ((!mark.isEmpty() && (cell.isEmpty() || cell == oldChar)) ||
            (mark.isEmpty() && cell == oldChar))
            cell = mark;
    }
}
} // namespace

void Holidays::ComputeMonthMarks(const RecorderState& state) {
    marks_ = HolidayMarks{};
    if (!state.master.holidayMark)
        return;
    const CalendarValues& c = state.calendar;
    const QString& mark = state.master.holidayChar;
    if (c.prevFirstDay.isValid())
        MarkMonth(*this, c.prevFirstDay, c.prevDays, mark, marks_.previous);
    if (c.firstDay.isValid())
        MarkMonth(*this, c.firstDay, c.daysInMonth, mark, marks_.current);
}

MarksResult Holidays::ApplyMarksToAllCards(RecorderState& state, const QString& oldChar) const {
    MarksResult result;
    CardBuffer& buffer = state.card;
    for (int n = kFirstEmployeeNo; n <= kLastEmployeeNo; ++n) {
        if (!state.master.InUse(n))
            continue;
        // A card that cannot be read is not written back from a partly filled buffer.
        if (!buffer.Ensure(n)) {
            result.skipped << n;
            continue;
        }
        CardRecord& card = buffer.Card();
        ApplyMarks(marks_.previous, state.calendar.prevDays, oldChar, card.Previous());
        ApplyMarks(marks_.current, state.calendar.daysInMonth, oldChar, card.Current());
        const SaveResult saved = buffer.SaveCard();
        if (!saved) {
            result.errors << saved.error;
            buffer.Clear(); // the file keeps the old marks; read it again next time
        }
    }
    return result;
}
