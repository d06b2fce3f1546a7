// The rule list: generating a year's dates from it, adding and deleting lines.
#include "calendar/Holidays.h"

#include <algorithm>

int Holidays::NthWeekdayDay(int w1, int month, int n, int weekday) const {
    if (IsWeeklyHoliday(weekday))
        return 0;
    // Offset of the first such weekday from the 1st. For example, if the month starts on Wednesday
    // (w1 4) and the wanted day is Monday (2), d is 2-4+1 = -1, plus 7 gives 6, and n 2 gives day
    // 13.
    int d = weekday - w1 + 1;
    if (d <= 0)
        d += 7;
    const int day = (n - 1) * 7 + d;
    // The plain length is used, so a fifth weekday that would fall past the month's end, and any
    // February 29, yields 0.
    return day > PlainDaysOfMonth(month) ? 0 : day;
}

void Holidays::ApplyRulesToYear(int todayYear, int offset) {
    const int year = todayYear + offset;
    for (const QString& line : rules_) {
        const auto rule = ParseRuleLine(line);
        if (!rule)
            continue;
        if (rule->fixedDate) {
            // The rule's day was checked against the plain table, so this date is valid for every
            // year.
            const QDate date(year, rule->month, rule->day);
            const int w = WeekdayOf(date);
            if (!IsWeeklyHoliday(w))
                AddDate(DateKey(date));
            // The Monday after a Sunday is added even when Sunday itself is a weekly holiday and
            // the date was skipped above. It is not added when Monday is a weekly holiday.
            if (w == 1 && rule->substitute && !IsWeeklyHoliday(2))
                AddDate(DateKey(date.addDays(1)));
        } else {
            const int w1 = WeekdayOf(QDate(year, rule->month, 1));
            const int day = NthWeekdayDay(w1, rule->month, rule->n, rule->weekday);
            if (day != 0)
                AddDate(DateKey(QDate(year, rule->month, day)));
        }
    }
    // AddDate skips keys that are already listed, so applying the same year twice adds nothing new
    // but still marks the dates part as changed.
    changed_ |= DatesPart;
}

std::optional<qsizetype> Holidays::AddRule(const RuleEditor& e) {
    QString line;
    if (e.fixedDate) {
        if (e.ed1Month < 1 || e.ed1Month > 12 || e.ed1Day < 1 ||
            e.ed1Day > PlainDaysOfMonth(e.ed1Month))
            return std::nullopt;
        const QString key = FixedDateKey(e.ed1Month, e.ed1Day);
        // A fixed date counts as already present whether or not the existing line has the
        // substitute text, so a date never has two rules.
        if (std::any_of(rules_.begin(), rules_.end(),
                        [&key](const QString& l) { return l.startsWith(key); }))
            return std::nullopt;
        line = FixedDateRule(e.ed1Month, e.ed1Day, e.furikae);
    } else {
        if (e.ed2Month < 1 || e.ed2Month > 12 || e.nth < 1 || e.nth > 5 || e.weekday < 1 ||
            e.weekday > 7)
            return std::nullopt;
        line = NthWeekdayRule(e.ed2Month, e.nth, e.weekday);
        if (rules_.contains(line))
            return std::nullopt;
    }
    // rules_ is kept sorted as text; the returned index is the row the new line takes in the list
    // widget.
    const auto at = std::lower_bound(rules_.begin(), rules_.end(), line);
    const qsizetype index = at - rules_.begin();
    rules_.insert(index, line);
    changed_ |= RulesPart;
    return index;
}

void Holidays::DeleteRules(QList<qsizetype> rows) {
    // Removing from the highest index down keeps the lower indices valid. Removing duplicates
    // keeps one row from being removed twice. Indices out of range are ignored.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        if (*it >= 0 && *it < rules_.size())
            rules_.removeAt(*it);
    changed_ |= RulesPart;
}
