// The month's figures of an employee for the wage ledger (労働日数, 労働時間数, 時間外労働時間数,
// 休日労働時間数, 深夜労働時間数) and the flags of the 36 agreement's limits, from the months kept.
//
// Where the months come from is the caller's: the cards hold the current and the previous
// month, the months before them come from wherever the office keeps them (MonthSource). A
// week that crosses a month's end is counted over the days of both months, and a night shift
// over it is paired across it, so the figures of a month are computed over one run of days
// from the month before the first one needed to the month after the last; a month that is not
// kept gives days without punches. Pure functions over plain values, and the source.
#pragma once

#include "worktime/WorkDay.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <compare>

struct YearMonth {
    int year = 0;
    int month = 0; // 1..12

    static YearMonth Of(const QDate& date) { return {date.year(), date.month()}; }
    bool IsValid() const { return year > 0 && month >= 1 && month <= 12; }
    QDate First() const { return QDate(year, month, 1); }
    int Days() const { return First().daysInMonth(); }
    // Months since year 0: the distance between two months.
    int Index() const { return year * 12 + month - 1; }
    static YearMonth FromIndex(int index) { return {index / 12, index % 12 + 1}; }
    YearMonth Plus(int months) const { return FromIndex(Index() + months); }
    auto operator<=>(const YearMonth&) const = default;
};

// The punches of one employee in one month, as a month of a card holds them.
struct MonthPunches {
    enum Status { Kept, NotKept, Unreadable };
    Status status = NotKept;
    // Day 1 first, one per day of the month (fewer: the days after them have no punches).
    QList<DayPunches> days;
    QString error; // why an unreadable month could not be read
};

// An employee deleted from the board whose card is kept, as a source of months knows them.
struct Leaver {
    int employeeNo = 0;
    QDate deletedOn;
    QString displayName; // 表示名
    QString legalName;   // 書類上の氏名 (empty when the card cannot be read)
    QString key;         // which one, in the source's own words (for LeaverMonths)
};

// Where the months come from: the cards, and before them the months the office keeps.
class MonthSource {
  public:
    virtual ~MonthSource() = default;
    // Every month kept, newest first.
    virtual QList<YearMonth> MonthsKept() const = 0;
    // One employee's punches of a month: NotKept when the month, or the employee's card in
    // it, is not kept.
    virtual MonthPunches Punches(int employeeNo, YearMonth month) = 0;
    // A run of reads begins (a month's figures, a card's): what is kept may have changed
    // since the last run, and is looked at again once; within the run it is taken as is.
    virtual void BeginReading() {}
    // The employees deleted with a punch in the month, or whose card of it cannot be read,
    // by date of deletion.
    virtual QList<Leaver> Leavers(YearMonth month) {
        Q_UNUSED(month);
        return {};
    }
    // A leaver's own months, under their employee number (nullptr for one the source does
    // not know); the source owns it, valid as long as the source.
    virtual MonthSource* LeaverMonths(const QString& key) {
        Q_UNUSED(key);
        return nullptr;
    }
};

// What a month adds up to.
struct MonthFigures {
    YearMonth month;
    bool kept = false; // a month with data; one without counts as 0 in the agreement's checks
    int daysWorked = 0;
    int work = 0;           // 労働時間 = ΣW
    int overtime = 0;       // 時間外 = ΣO, by the day and by the week, where it arises
    int overtimePast60 = 0; // 時間外60h超: the part of overtime past the month's 60:00
    int night = 0;          // 深夜 = ΣN
    int holiday = 0;        // 休日 = ΣH
    int missingDays = 0;
    int OvertimeAndHoliday() const { return overtime + holiday; }
    bool operator==(const MonthFigures&) const = default;
};

// The month's days added up (days of the month, in order).
MonthFigures SumMonth(YearMonth month, const QList<DayFigures>& days);

// The first month of the agreement year that month is in.
YearMonth AgreementYearStart(YearMonth month, const WorkRules& rules);

// The 36 agreement's flags of a month, and what they were decided on.
struct AgreementCheck {
    QStringList flags; // in order: the month's, the year's, 100 h, the average
    YearMonth yearStart;
    int yearOvertime = 0; // overtime of the agreement year through the month
    int monthsOver = 0;   // months of the agreement year through the month with overtime over
                          // the month's limit
    // Overtime and holiday work of the k months ending with the month (k = 2..6; months not
    // kept count 0).
    std::array<int, 7> sums{};
    int worstMonths = 0; // the k of the highest average (0 when no k is over the limit)
};

// months: consecutive, oldest first, ending with the month checked, and reaching back to the
// start of its agreement year and five months before it (missing ones count 0).
AgreementCheck CheckAgreement(const QList<MonthFigures>& months, const WorkRules& rules);

// What a month adds up to for one employee, with everything it was computed from.
struct EmployeeMonth {
    MonthFigures figures;
    QList<DayFigures> days;      // the month's days
    QList<MonthFigures> history; // the months checked for the agreement, oldest first,
                                 // ending with this one; this one alone without the check
    AgreementCheck agreement;
    QList<YearMonth> unreadable; // months that could not be read: the figures take them as
                                 // not worked
    // A manager (管理監督者): overtime, its part past 60:00 and holiday work do not apply
    // (0 in the figures and the days) and the agreement is not checked; the working time and
    // the late-night work are counted.
    bool manager = false;
};

// The figures of employeeNo's month. withAgreement: also the months the agreement's checks
// need (the agreement year so far and the five months before this one). now: the moment
// the punches are read at. manager: the employee is a 管理監督者 (EmployeeMonth::manager).
EmployeeMonth SummarizeEmployeeMonth(MonthSource& source, int employeeNo, YearMonth month,
                                     const WorkRules& rules, const QDateTime& now,
                                     bool withAgreement, bool manager = false);
