// The recorder's shared state: the master record, the in-memory master data rebuilt from
// the cards, the one card buffer, the calendar values of the day routine, and the engine's
// own memory. One object, owned by the main window and handed by reference to the logic.
#pragma once

#include "store/CardFile.h"
#include "store/MasterFile.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>

inline constexpr int kMinKeyCode = 48;
inline constexpr int kMaxKeyCode = 477;
inline constexpr int kBoardMaxColumns = 108;
inline constexpr int kBoardMaxRows = 109; // heading row 0 and up to 108 employee rows

enum class Mode : quint8 { ClockIn = 0, ClockOut = 1, Inquiry = 2, Admin = 3 };

struct CellPos {
    int column = -1;
    int row = -1;
    bool operator==(const CellPos&) const = default;
};

// What one punch changed, so that it can be taken back.
struct UndoTarget {
    int employeeNo = 0; // 0: nothing to undo
    int keyCode = 0;
    int column = 0; // time column 1..4 written
    // The date of the row written (yesterday's, overnight). Kept as a date, not as a day of
    // a month: a month shift between the punch and its undo moves the row into the previous
    // month, and the undo still finds it.
    QDate date;
    quint8 punchStateBefore = 0;
    bool cellStateBefore = false;
    quint8 columnFlagsBefore = 0;
    double lastPunchBefore = 0.0;
    QDateTime referenceTime;
};

struct RepeatGuard {
    int keyCode = 0;
    Mode mode = Mode::ClockIn;
    QDateTime time;
};

// Where a date falls on the cards: a day of the previous or of the current month they
// hold, or outside both.
struct CardDay {
    enum Place : quint8 { Before, Previous, Current, After };
    Place place = Before;
    int day = 0; // 1..31 while on the cards
    bool OnCards() const { return place == Previous || place == Current; }
};

// Dates set by the day routine. The months are those the cards hold (the master's month and
// the one before), which the clock does not move back: a clock set back over a month end
// leaves them where they are. today is the day the routine last turned to (today's column
// flags are that day's); it does not go back with the clock either.
struct CalendarValues {
    QDate today;
    int year = 0, month = 0, day = 0; // the cards' current month; day: today's day
    int daysInMonth = 0;
    QDate firstDay;
    int prevYear = 0, prevMonth = 0, prevDays = 0;
    QDate prevFirstDay;

    CardDay DayOf(const QDate& date) const {
        if (!date.isValid() || !prevFirstDay.isValid() || date < prevFirstDay)
            return {CardDay::Before, 0};
        if (date < firstDay)
            return {CardDay::Previous, date.day()};
        if (firstDay.daysTo(date) < daysInMonth)
            return {CardDay::Current, date.day()};
        return {CardDay::After, 0};
    }
    // The card grid's row of a date (1..P+C), 0 when the date is not on the cards.
    int RowOf(const QDate& date) const {
        return DayOf(date).OnCards() ? int(prevFirstDay.daysTo(date)) + 1 : 0;
    }
    // The last row whose times are no longer to come: today's; none while today lies before
    // the cards' months, every one after them.
    int LastTimeRow() const {
        const CardDay d = DayOf(today);
        return d.place == CardDay::After ? prevDays + daysInMonth : RowOf(today);
    }
};

// The month of a card that a day on the cards is in.
inline TTCB& MonthOf(CardRecord& card, const CardDay& d) {
    return d.place == CardDay::Previous ? card.Previous() : card.Current();
}
inline const TTCB& MonthOf(const CardRecord& card, const CardDay& d) {
    return d.place == CardDay::Previous ? card.Previous() : card.Current();
}

class RecorderState {
public:
    explicit RecorderState(const QString& dataFolder) : card(dataFolder) { ClearMasterData(); }

    TTCH master;
    CardBuffer card;
    CalendarValues calendar;
    Mode mode = Mode::ClockIn;
    UndoTarget undo;
    RepeatGuard repeat;
    QDateTime now; // the current date-time as last noted
    // Why the month shift that is due did not happen (the months leaving the cards could not
    // be kept, or the shifted cards not written): the cards keep their months meanwhile, and
    // a punch of the new month is refused with this text. Empty while no shift waits.
    QString monthShiftStopped;
    // A restore from a backup is replacing the data folder: the employees' keys are refused
    // with a box that says why, and the day waits to be turned until it has ended.
    bool restoring = false;

    // In-memory master data.
    std::array<int, kMaxKeyCode + 1> keyOwner{};
    std::array<std::array<int, kBoardMaxRows>, kBoardMaxColumns> cellEmployee{};
    std::array<std::array<quint8, kBoardMaxRows>, kBoardMaxColumns> cellState{};
    std::array<CellPos, kLastEmployeeNo + 1> employeeCell{};
    std::array<QString, kLastEmployeeNo + 1> names;
    std::array<quint8, kLastEmployeeNo + 1> punchState{};
    std::array<double, kLastEmployeeNo + 1> lastPunch{};
    std::array<quint8, kLastEmployeeNo + 1> todayFlags{};

    // Derived values.
    int highestColumn = 0;
    int highestRow = 0;
    int onBoard = 0;
    int inCount = 0;

    int TimeColumns() const { return master.twoPairs ? 4 : 2; }
    // LastColumn of the card grid: the remarks column.
    int LastColumn() const { return master.twoPairs ? 6 : 4; }

    int OwnerOfKey(int keyCode) const {
        return keyCode >= 0 && keyCode <= kMaxKeyCode ? keyOwner[keyCode] : 0;
    }

    void ClearMasterData() {
        keyOwner.fill(0);
        for (auto& c : cellEmployee)
            c.fill(0);
        for (auto& c : cellState)
            c.fill(0);
        employeeCell.fill(CellPos{});
        names.fill(QString());
        punchState.fill(0);
        lastPunch.fill(0.0);
        todayFlags.fill(0);
    }
};
