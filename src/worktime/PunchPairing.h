// Which clock-out ends which clock-in: the pairing that every figure of working time starts
// from (the printed card's hours and marks, and whatever adds up hours later).
//
// A card keeps each day's punches in up to four columns: first clock-in, first clock-out,
// second clock-in, second clock-out. A night shift's clock-out lands in the clock-in's own
// row or in the next day's row, as the overnight option said when it was punched, and the
// option may change within a month. So the pairing does not ask the option: it walks the
// punches in the order they were made, day after day (the previous month's last day runs
// straight into the current month's 1st), and lets a clock-out end the clock-in still open
// before it, when that clock-in is on the same day, or on the day before and at most 24
// hours earlier (a clock-out exactly 24:00 later ends a 24-hour duty; 24:01 is too late). Pure
// functions over plain values: no files, no windows, no clock.
#pragma once

#include "store/CardFile.h"

#include <QList>
#include <array>

inline constexpr int kMinutesPerDay = 24 * 60;
inline constexpr int kNoPunch = -1;

// The punches of one day: minutes since midnight for the card's time columns 1..4;
// kNoPunch where the cell is empty or holds no time.
struct DayPunches {
    std::array<int, 4> minute{kNoPunch, kNoPunch, kNoPunch, kNoPunch};
    int& At(int column) { return minute[column - 1]; }
    int At(int column) const { return minute[column - 1]; }
};

// Where a punch sits: its day (an index into the list of days) and its column (1..4; odd
// columns are clock-ins, even ones clock-outs).
struct PunchPlace {
    int day = 0;
    int column = 0;
    bool operator==(const PunchPlace&) const = default;
};

// A clock-in with the clock-out that ends it. Its time counts on the clock-in's day.
struct WorkSpan {
    PunchPlace in, out;
    int start = 0; // minutes from the midnight that begins the clock-in's day
    int end = 0;   // on the same clock: past 1440 when the clock-out is the next morning's
    int Minutes() const { return end - start; }
    bool operator==(const WorkSpan&) const = default;
};

// A punch without the other end of its pair.
struct LonePunch {
    PunchPlace at;
    // A clock-in whose clock-out may still come: nothing was punched after it, and the
    // moment of reading is at most 24 hours after it (no later clock-out is paired with it,
    // and the day routine lets it go).
    bool stillOpen = false;
    bool operator==(const LonePunch&) const = default;
};

// The moment the punches are read at: today's index in the list of days (past its end when
// today comes after the last day) and the minute of the day.
struct PunchMoment {
    int day = 0;
    int minute = 0;
};

struct PunchPairing {
    QList<WorkSpan> spans; // in the order of their clock-ins
    QList<LonePunch> lone; // in the order of the punches
};

PunchPairing PairPunches(const QList<DayPunches>& days, PunchMoment now);

// What one day adds to a month.
struct DayWork {
    int minutes = 0; // the spans whose clock-in is on this day
    int spans = 0;   // how many (a span of 0:00 is one: the day has hours, though none)
    // A punch of its own: the day is a day worked (出勤日数). The clock-out that ends the
    // day before's night shift is the day before's, not this day's.
    bool worked = false;
    // A punch of this day lacks the other end of its pair and can no longer get it (打刻漏れ).
    bool missingPunch = false;
};

// One per day of days, from their pairing.
QList<DayWork> WorkByDay(const QList<DayPunches>& days, const PunchPairing& pairing);

struct WorkTotals {
    int daysWorked = 0;
    int minutes = 0;
    int missingDays = 0; // days with a missing punch
};
WorkTotals SumWork(const QList<DayWork>& days);

// Minutes since midnight of a stored TimeCode; kNoPunch for an empty cell and for a value
// that is no time of day (2400, or hours or minutes out of range).
int PunchMinute(int timeCode);

// Every day of a card, the previous month's days then the current month's: prevDays and
// days long. With one pair a day only columns 1 and 2 are the card's; 3 and 4 are kept in
// the file but neither shown nor counted.
QList<DayPunches> CardPunches(const CardRecord& card, int prevDays, int days, bool twoPairs);
