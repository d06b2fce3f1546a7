// What the window "社員の勤務条件" shows and reads: a row per employee on the board, in board
// order, and the fields as typed checked one by one, each refusal naming the field's range.
#pragma once

#include "timeclock/RecorderState.h"
#include "worktime/WorkingConditions.h"

#include <QList>
#include <QString>
#include <optional>

struct ConditionsRow {
    int employeeNo = 0;
    QString displayName;
    EmployeeConditions conditions; // the registered holder's line, or the defaults
};

// The board's employees in board order with their lines (names from the board).
QList<ConditionsRow> ConditionsRows(const RecorderState& s, const WorkingConditions& conditions);

// The fields as the window shows them: 入社日 "2019/04/01" or empty, hours "40:00".
QString HiredText(const QDate& date);
QString WeeklyHoursText(int minutes);

// Which field a refusal concerns.
enum class ConditionsField { None, Hired, Days, Hours };

struct ConditionsInput {
    std::optional<EmployeeConditions> conditions; // set when every field is right
    ConditionsField field = ConditionsField::None;
    QString message; // the refusal, naming the field's range
};

// The typed fields of one employee: 入社日 as yyyy/M/d (or yyyy-MM-dd) or empty, the days 1..7,
// the hours h:mm from 0:01 to 168:00. Blanks around a field do not count.
ConditionsInput ReadConditionsInput(int employeeNo, const QString& hired, const QString& days,
                                    const QString& hours, bool manager);
