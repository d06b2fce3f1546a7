// The months of working time the recorder keeps, for the payroll figures: the two months the
// cards hold, and before them the months of an earlier source. The earlier source is where
// the archive's months plug in (the months the month shift has cleared from the cards); until
// one is handed in, only the cards' two months are kept.
#pragma once

#include "timeclock/RecorderState.h"
#include "worktime/WorkMonths.h"
#include "worktime/WorkRules.h"
#include "worktime/WorkingConditions.h"

#include <functional>

class CardMonths : public MonthSource {
  public:
    // The card of an employee, read; nullptr when it cannot be read.
    using CardOf = std::function<const CardRecord*(int employeeNo)>;

    // calendar: the months the cards hold; twoPairs: whether columns 3 and 4 are the cards'.
    // Made for one run of reads (a month's figures, a card's): earlier begins one.
    CardMonths(const CalendarValues& calendar, bool twoPairs, CardOf cardOf,
               MonthSource* earlier = nullptr);

    // The cards' current and previous month, then the earlier source's months before them.
    QList<YearMonth> MonthsKept() const override;
    // A month of the cards from the employee's card (Unreadable when it cannot be read); an
    // earlier month from the earlier source; any other month is not kept.
    MonthPunches Punches(int employeeNo, YearMonth month) override;
    // The earlier source's deleted employees (their cards are no longer the cards').
    QList<Leaver> Leavers(YearMonth month) override;
    MonthSource* LeaverMonths(const QString& key) override;

  private:
    CalendarValues calendar_;
    bool twoPairs_;
    CardOf cardOf_;
    MonthSource* earlier_;
};

// Every card of the recorder, each loaded into the card buffer when one of its months is
// asked for (a card already there is not read again).
CardMonths RecorderCardMonths(RecorderState& s, MonthSource* earlier);
// The card in the buffer only, as stored: the printed card's own.
CardMonths BufferCardMonths(const RecorderState& s, MonthSource* earlier);

// What the payroll figures of the cards are computed with: the workplace's rules as they are
// set when a command runs, and the months before the cards' two.
struct WorkBasis {
    WorkRules rules;
    MonthSource* earlier = nullptr; // the archive's months; nullptr: none
    WorkingConditions conditions;   // who is a manager (Ledger/employees.csv)
};

// The month of a card (previous or current) as a YearMonth.
YearMonth CardYearMonth(const CalendarValues& c, bool previous);
