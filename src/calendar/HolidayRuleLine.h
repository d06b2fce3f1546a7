// The text forms of a holiday rule line (" 1/ 1", " 2/11 日曜なら翌月曜も休日",
// " 1/   第 2 月曜日"), the default rules, and the month lengths the rules use.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

inline const QString kFurikaeText = QStringLiteral(u"日曜なら翌月曜も休日");
inline const QString kWeekdayLetters = QStringLiteral(u"日月火水木金土");

struct RuleLine {
    bool fixedDate = true;
    int month = 0;           // 1..12
    int day = 0;             // fixed date: 1..days of the month (plain table)
    bool substitute = false; // fixed date: the Monday after a Sunday is free too
    int n = 0;               // n-th weekday: 1..5
    int weekday = 0;         // n-th weekday: 1 Sunday .. 7 Saturday
};

// Days of the month in the plain table: February always counts 28.
int PlainDaysOfMonth(int month);
// 1 Sunday .. 7 Saturday.
int WeekdayOf(const QDate& date);
// "yyyy/mm/dd".
QString DateKey(const QDate& date);
// The date of a key "yyyy/mm/dd"; invalid unless the key has exactly that form.
QDate DateOfKey(const QString& key);

// The first six characters of a fixed-date line: " mm/dd", blank-padded.
QString FixedDateKey(int month, int day);
QString FixedDateRule(int month, int day, bool substitute);
// " mm/   第 n 月曜日".
QString NthWeekdayRule(int month, int n, int weekday);
// A line of one of the three forms with values in range, else nothing.
std::optional<RuleLine> ParseRuleLine(const QString& line);

// The sixteen rules used while no rule file exists, in their original order.
QStringList DefaultHolidayRules();
