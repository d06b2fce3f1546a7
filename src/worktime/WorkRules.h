// What the workplace sets for its payroll figures (集計の設定): the automatic break, the legal
// weekly rest day, the day a week starts on, and the 36 agreement's year and limits. Plain
// values; the settings store keeps them in a section of their own, read and written in one
// place (admin/ShukeiSettings).
#pragma once

#include <QString>

// The limits of a 36 agreement, in whole hours.
struct AgreementLimits {
    int monthOvertime = 45;     // 月45h超: the month's overtime over it
    int yearOvertime = 360;     // 年360h超: the agreement year's overtime so far over it
    int monthWithHoliday = 100; // 月100h以上: the month's overtime and holiday work at it or over
    int averageWithHoliday = 80;   // 平均80h超: their average over 2 to 6 months over it
    int specialYearOvertime = 720; // with the special clause, 年720h超 in place of 年360h超
    // With the special clause, the months a year may go over monthOvertime; the one after
    // them is flagged (45h超7回目) in place of every month over it.
    int monthsOverAllowed = 6;
    bool operator==(const AgreementLimits&) const = default;
};

struct WorkRules {
    // The least break the law asks, taken off a day of one pair: 45 minutes once the work
    // passes 6 hours, 60 once it passes 8, and between the steps only what keeps the work at
    // 6:00 or 8:00 (LeastBreak). A day of two pairs has its break between them.
    bool autoBreak = true;
    // The legal weekly rest day (法定休日), 1 Monday .. 7 Sunday as QDate::dayOfWeek counts:
    // the work on its calendar date is holiday work. It is its own setting, apart from the
    // workplace's holidays of the calendar, which may be more than one a week.
    int restDay = 7;
    // The first day of the calendar week that the 40 hours are counted over.
    int weekStart = 7;
    // The month the agreement year begins with (1..12).
    int agreementStartMonth = 4;
    bool specialClause = false;
    AgreementLimits limits;
    bool operator==(const WorkRules&) const = default;
};

// The statutory limits of working time: overtime past them, by the day and by the week.
inline constexpr int kDailyLimitMinutes = 8 * 60;
inline constexpr int kWeeklyLimitMinutes = 40 * 60;
// The month's overtime past it is paid at the higher rate (時間外60h超).
inline constexpr int kMonthlyHigherRateMinutes = 60 * 60;

// The texts of the agreement's flags, from the limits set ("月45h超", ...).
QString MonthOverFlagText(const AgreementLimits& l);        // 月45h超
QString YearOverFlagText(const AgreementLimits& l);         // 年360h超
QString MonthWithHolidayFlagText(const AgreementLimits& l); // 月100h以上
QString AverageFlagText(const AgreementLimits& l);          // 平均80h超
QString SpecialYearFlagText(const AgreementLimits& l);      // 年720h超
QString TimesOverFlagText(const AgreementLimits& l);        // 45h超7回目
