// The annual paid leave ledger of one employee, computed from the journal's lines and the
// working conditions on a given date: the grants with what each year carried in, took and
// left, the days taken and the grants they came from, and the five days the employer must see
// taken within a year of every grant of ten days or more. Pure functions (Qt Core only).
//
// How leave is held: a grant holds half days and loose hours. A full day takes two half days, a
// half day one; hours are taken from the loose hours first, then a day is broken into the hours
// of a day (HoursPerLeaveDay), a lone half day first into half of them when that is a whole
// number of hours. Loose hours are taken only by the hour: they never make up a day or a half
// day. Every amount is a whole number of half days and of hours, so nothing is rounded.
// Days are taken from the oldest grant still valid on the day first; a day may take one half
// from the older grant and one from the newer.
#pragma once

#include "leave/LeaveJournal.h"
#include "leave/LeaveRules.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct LeaveAmount {
    int halfDays = 0;
    int hours = 0;
    bool operator==(const LeaveAmount&) const = default;
    LeaveAmount& operator+=(const LeaveAmount& o) {
        halfDays += o.halfDays;
        hours += o.hours;
        return *this;
    }
};
// "3日", "2.5日", "3日2時間", "5時間", "0日".
QString LeaveAmountText(const LeaveAmount& a);
// Half days as a number of days: "3", "2.5".
QString HalfDaysText(int halfDays);

// A day taken, where it came from.
struct LeaveTakingPart {
    int grant = 0;          // index into LeaveLedger::grants
    int halfDays = 0;       // half days taken as days
    int hours = 0;          // hours taken by the hour
    int brokenHalfDays = 0; // half days broken into hours for them
    int brokenHours = 0;    // the hours they became
};

struct LeaveTakingRow {
    int entry = -1; // index of its line in the entries given
    QDate date;
    LeaveKind kind = LeaveKind::FullDay;
    int halfDays = 0; // 2, 1, or 0 by the hour
    int hours = 0;    // by the hour
    QString reason;
    QList<LeaveTakingPart> parts;
    bool shortOfDays = false;   // more than the grants held: taken from none
    bool overHourlyCap = false; // past the year's hours by the hour
};

enum class LeaveDutyState {
    NotApplicable,    // a grant of fewer than ten days
    Met,              // five days taken in the year
    Open,             // fewer so far, the year's end more than three months away
    NeedsDesignation, // fewer, the year ending within three months: 時季指定
    Missed,           // the year ended with fewer
};

struct LeaveDuty {
    LeaveDutyState state = LeaveDutyState::NotApplicable;
    int takenHalfDays = 0;  // full and half days taken in the year (not by the hour)
    int neededHalfDays = 0; // still to take: 10 less takenHalfDays, never below 0
    QDate deadline;         // the year's last day
};

struct LeaveGrantRow {
    int scheduled = 0;               // which grant of the schedule (0 the first)
    QDate date;                      // 基準日
    QDate yearEnd;                   // the last day before the next grant
    QDate expires;                   // 時効: the last day it can be used
    int days = 0;                    // 付与日数
    int statutoryDays = 0;           // by the tables
    bool corrected = false;          // 付与訂正
    bool belowEightyPercent = false; // 出勤率8割未満: nothing granted
    QString reason;                  // of the correction or the mark
    LeaveAmount carried;             // 繰越: what earlier grants still held on its date
    LeaveAmount taken;   // 使用: taken in its year (from its date to yearEnd), any grant
    LeaveAmount left;    // 残: what the grants valid at the year's end (or now) hold
    LeaveAmount ownUsed; // taken from this grant
    LeaveAmount ownLeft; // what this grant still holds (nothing once it has lapsed)
    LeaveAmount lapsed;  // what it held when it lapsed
    bool expired = false;
    int hourlyTaken = 0; // hours by the hour taken in its year
    LeaveDuty duty;
};

struct LeaveLedger {
    int employeeNo = 0;
    LeaveConditions conditions;
    QDate asOf;
    int hoursPerDay = 0;
    QList<LeaveGrantRow> grants;   // by date: every grant up to asOf or the last day taken
    QList<LeaveTakingRow> takings; // by date, then the journal's order; cancelled ones left out
    QStringList notes;             // lines that fit nothing: a cancellation without its day
    // What the grants valid on asOf hold, after every day recorded (those ahead of asOf too).
    LeaveAmount Balance() const;
    // The grant whose year holds date; -1 before the first.
    int YearOf(const QDate& date) const;
};

// The ledger of employeeNo on asOf from the journal's entries (other employees' lines are
// skipped). Grants are shown up to asOf or the last day taken, whichever is later; days taken
// after asOf (recorded ahead) count as taken.
LeaveLedger ComputeLeaveLedger(const LeaveConditions& conditions, int employeeNo,
                               const QList<LeaveEntry>& entries, const QDate& asOf);

// A day to be taken, as the window asks for it.
struct LeaveRequest {
    QDate date;
    LeaveKind kind = LeaveKind::FullDay;
    int hours = 0;              // by the hour
    bool dayHasPunches = false; // the card holds punches on date
};
// Empty when the day can be taken; else why not, in a sentence for the user.
QString CheckLeaveRequest(const LeaveConditions& conditions, int employeeNo,
                          const QList<LeaveEntry>& entries, const LeaveRequest& request,
                          const QDate& asOf);
// The journal's line for a request.
LeaveEntry RequestEntry(const QDateTime& recorded, int employeeNo, const LeaveRequest& request,
                        const QString& reason = {});

// What the card shows for a day's leave in its 勤務 column: "有給" for a full day, "午前半休",
// "午後半休", "有給 2h" by the hour, several joined by a space; empty without leave. Days that
// found no grant to hold them show nothing.
QString LeaveDayLabel(const LeaveLedger& ledger, const QDate& date);
// The leave taken from first to last, both included: full and half days, and hours by the
// hour (a month's 有給日数 and 有給時間).
LeaveAmount LeaveTakenBetween(const LeaveLedger& ledger, const QDate& first, const QDate& last);

// "あと2.5日（期限 2025/03/31）" for a grant that needs 時季指定; empty otherwise.
QString DutyNoticeText(const LeaveGrantRow& row);

// The ledger as a file for every employee: the header
//   番号,氏名,基準日,付与日数,繰越日数,取得日数,取得時間,残日数,時効,時季指定
// then one line per employee and grant whose year runs on asOf or ended within the year before
// it; 時季指定 the days still needed when they need 時季指定 or were missed, else empty.
struct NamedLeaveLedger {
    QString name;
    LeaveLedger ledger;
};
QStringList LeaveCsvLines(const QList<NamedLeaveLedger>& ledgers);
