/*
 * Answers month queries for the payroll figures: the cards' current and previous months come from
 * an employee's card, and older months go to an earlier source when one is given. The constructor
 * starts a read run on that source. Punches gets the card through the cardOf callback and converts
 * it with the card's own conversion. The two factory functions differ only in that callback: one
 * loads each card into the buffer, the other uses only the card already held.
 */
#include "cards/CardMonths.h"

#include "store/CardFile.h"

using namespace Qt::StringLiterals;

CardMonths::CardMonths(const CalendarValues& calendar, bool twoPairs, CardOf cardOf,
                       MonthSource* earlier)
    : calendar_(calendar), twoPairs_(twoPairs), cardOf_(std::move(cardOf)), earlier_(earlier) {
    // Each of these is made for one run of reads.
    if (earlier_)
        earlier_->BeginReading();
}

YearMonth CardYearMonth(const CalendarValues& c, bool previous) {
    return previous ? YearMonth{c.prevYear, c.prevMonth} : YearMonth{c.year, c.month};
}

QList<YearMonth> CardMonths::MonthsKept() const {
    const YearMonth current = CardYearMonth(calendar_, false);
    const YearMonth previous = CardYearMonth(calendar_, true);
    QList<YearMonth> months{current, previous};
    // A month of the cards is the cards' own, whatever an earlier source keeps of it.
    if (earlier_)
        for (const YearMonth& m : earlier_->MonthsKept())
            if (m < previous && !months.contains(m))
                months << m;
    return months;
}

MonthPunches CardMonths::Punches(int employeeNo, YearMonth month) {
    const YearMonth current = CardYearMonth(calendar_, false);
    const YearMonth previous = CardYearMonth(calendar_, true);
    if (month != current && month != previous) {
        // A month after the current one, or any month when there is no earlier source, gives an
        // empty result.
        if (earlier_ && month < previous)
            return earlier_->Punches(employeeNo, month);
        return {};
    }
    const CardRecord* card = cardOf_ ? cardOf_(employeeNo) : nullptr;
    if (!card)
        return {MonthPunches::Unreadable, {}, CardFileName(employeeNo) + u" を読めません。"_s};
    const bool isPrevious = month == previous;
    const int days = isPrevious ? calendar_.prevDays : calendar_.daysInMonth;
    // The card's own conversion, so that these figures pair what the printed card pairs.
    const QList<DayPunches> both =
        CardPunches(*card, isPrevious ? days : 0, isPrevious ? 0 : days, twoPairs_);
    return {MonthPunches::Kept, both, {}};
}

QList<Leaver> CardMonths::Leavers(YearMonth month) {
    return earlier_ ? earlier_->Leavers(month) : QList<Leaver>{};
}

MonthSource* CardMonths::LeaverMonths(const QString& key) {
    return earlier_ ? earlier_->LeaverMonths(key) : nullptr;
}

CardMonths RecorderCardMonths(RecorderState& s, MonthSource* earlier) {
    return CardMonths(
        s.calendar, s.master.twoPairs,
        [&s](int n) -> const CardRecord* {
            if (!s.master.InUse(n) || !s.card.Ensure(n))
                return nullptr;
            return &s.card.Card();
        },
        earlier);
}

CardMonths BufferCardMonths(const RecorderState& s, MonthSource* earlier) {
    return CardMonths(
        s.calendar, s.master.twoPairs,
        [&s](int n) -> const CardRecord* { return s.card.Holds(n) ? &s.card.Card() : nullptr; },
        earlier);
}
