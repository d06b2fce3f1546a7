// What the window "年次有給休暇" and its paper show of the leave ledgers: the employees it
// lists, the cells of its two tables, the employees who need 時季指定, the ledgers of every
// employee, the CSV file's bytes and whether a card holds punches on a day. Qt Core only.
#pragma once

#include "leave/LeaveLedger.h"
#include "timeclock/RecorderState.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class MonthSource;

// Where the window finds what it does not keep itself.
// The working conditions of an employee; nullopt while none are set.
using LeaveConditionsOf = std::function<std::optional<LeaveConditions>(int employeeNo)>;
// Whether the employee's card holds a punch on the day.
using PunchedDayOf = std::function<bool(int employeeNo, const QDate& date)>;

struct LeaveEmployee {
    int employeeNo = 0;
    QString name;
    bool deleted = false;
    bool operator==(const LeaveEmployee&) const = default;
};

// The employees the window lists: those on the board in board order, then the deleted ones,
// by number: those named in `deleted` (number and name) and those the journal names that
// are neither on the board nor in `deleted` (without a name).
QList<LeaveEmployee> LeaveEmployees(const QList<LeaveEmployee>& board,
                                    const QList<LeaveEmployee>& deleted,
                                    const QList<LeaveEntry>& entries);
// The board's employees of the recorder, in board order, with their display names.
QList<LeaveEmployee> BoardLeaveEmployees(const RecorderState& s);

// "山田（3）", "番号3" without a name; "（削除）" after a deleted employee.
QString LeaveEmployeeLabel(const LeaveEmployee& e);

// The ledgers of the employees with working conditions, in the order given, on asOf.
QList<NamedLeaveLedger> LeaveLedgersOf(const QList<LeaveEmployee>& employees,
                                       const LeaveConditionsOf& conditionsOf,
                                       const QList<LeaveEntry>& entries, const QDate& asOf);

// One line per grant that needs 時季指定 of the employees not deleted:
// "山田（3）　あと2.5日（期限 2025/03/31）".
QStringList LeaveDutyLines(const QList<LeaveEmployee>& employees,
                           const QList<NamedLeaveLedger>& ledgers);

// The grants table: 基準日, 付与日数, 繰越, 使用, 残, 時効, 備考 (訂正, 出勤率8割未満, 時効,
// the five days' state).
QStringList LeaveGrantHeadings();
QStringList LeaveGrantCells(const LeaveGrantRow& row);
// The days taken: 日付, 種類, 日数/時間, 付与 (the 基準日 of the grants it came from).
QStringList LeaveTakingHeadings();
QStringList LeaveTakingCells(const LeaveLedger& ledger, const LeaveTakingRow& row);
// The five days' state of a grant in words: "対象外", "取得済（5日）", "取得中（2日、期限
// 2025/03/31）", "時季指定：あと2.5日（期限 2025/03/31）", "未達（3日）".
QString LeaveDutyStateText(const LeaveDuty& duty);
// The days taken in a grant's year: "2024/05/01 全日、2024/06/03 時間単位 2時間".
QString LeaveDaysTakenText(const LeaveLedger& ledger, const LeaveGrantRow& row);

// The CSV file's bytes: code page 932 with CR LF, or UTF-8 with a byte order mark and CR LF.
QByteArray LeaveCsvBytes(const QStringList& lines, bool utf8);

// Whether the employee's card (or the earlier months) holds a punch on the day; the card is
// read into the buffer when needed. False for a day not kept.
bool CardHasPunches(RecorderState& s, MonthSource* earlier, int employeeNo, const QDate& date);
