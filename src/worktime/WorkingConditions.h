// The employees' working conditions (社員の勤務条件): the date each joined, the days and hours
// a week they are engaged for, and who is a manager (管理監督者). What the payroll figures and
// the paid leave read besides the cards.
//
// Kept in a text file of ours beside the data folder, Ledger/employees.csv: UTF-8 without a
// byte order mark, LF, the heading line, then one line per employee:
//
//     番号,入社日,週所定労働日数,週所定労働時間,管理監督者,削除日
//     101,2019-04-01,5,40:00,0,
//
// dates as yyyy-MM-dd or empty, hours as h:mm, 管理監督者 0 or 1. A workplace may prepare the
// file by hand: a line that cannot be read is reported with its number and the others are
// read. Nothing is ever taken out of it: an employee's line stays after the deletion, with
// the deletion's date, and a number given again gets a line of its own. Pure functions, and
// the file read and written whole through the durable write (Qt Core only).
#pragma once

#include "base/FileIO.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

inline constexpr int kDefaultWeeklyDays = 5;
inline constexpr int kDefaultWeeklyMinutes = 40 * 60;
inline constexpr int kMaxWeeklyMinutes = 7 * 24 * 60;

struct EmployeeConditions {
    int employeeNo = 0;
    QDate hired;                               // 入社日; null when not given
    int weeklyDays = kDefaultWeeklyDays;       // 週所定労働日数, 1..7
    int weeklyMinutes = kDefaultWeeklyMinutes; // 週所定労働時間, 1 minute .. 168:00
    bool manager = false;                      // 管理監督者
    QDate deleted;                             // 削除日; null while the employee is registered
    bool operator==(const EmployeeConditions&) const = default;
};

struct WorkingConditions {
    QList<EmployeeConditions> lines; // in the file's order

    // The line of employeeNo's holder: the one without a deletion date when deletedOn is
    // null, else the one deleted on that day; the defaults (and the number) without one.
    EmployeeConditions Of(int employeeNo, const QDate& deletedOn = {}) const;
    // The registered holder's line replaced, or added at the end; the deleted lines stay.
    // conditions.deleted is ignored: a deletion is MarkDeleted's.
    void Set(const EmployeeConditions& conditions);
    // The registered holder of employeeNo deleted on date: their line keeps its values and
    // gains the date (a line of the defaults when there was none), so that the number's next
    // holder starts a line of their own.
    void MarkDeleted(int employeeNo, const QDate& date);
    bool operator==(const WorkingConditions&) const = default;
};

// The file's heading line.
QString WorkingConditionsHeading();

struct WorkingConditionsRead {
    WorkingConditions conditions;
    // One text per line that could not be read: "3行目：…" (lines counted from 1, the heading
    // being the first).
    QStringList problems;
};

// The file's bytes read: a byte order mark and CR LF are taken as well.
WorkingConditionsRead ParseWorkingConditions(const QByteArray& bytes);
// The file's bytes: the heading and a line per employee, UTF-8 without a byte order mark, LF.
QByteArray EncodeWorkingConditions(const WorkingConditions& conditions);

// Ledger/employees.csv beside the data folder (the folder "DAT").
QString WorkingConditionsPath(const QString& dataFolder);

struct WorkingConditionsFile {
    WorkingConditionsRead read;
    bool found = false; // the file exists; without it every employee has the defaults
    QString error;      // the system's text when it exists but cannot be read
};
WorkingConditionsFile LoadWorkingConditions(const QString& path);
// Written whole through the durable write; the folder is made when missing.
SaveResult SaveWorkingConditions(const QString& path, const WorkingConditions& conditions);

// The deletion of employeeNo on date written into the file at path: the registered holder's
// line gains the date and the file is saved whole. An employee without a line gets none (the
// file holds only what was entered; no line means the defaults, then as before). Nothing is
// written when the file cannot be read or has a line that cannot be read, as saving it
// would drop what was not read. Empty when done or nothing was to be done, else what the
// user is told.
QString RecordDeletion(const QString& path, int employeeNo, const QDate& date);
