#include "worktime/MissingMonths.h"

using namespace Qt::StringLiterals;

QString MissingMonthsNote(const EmployeeMonth& work, const WorkRules& rules) {
    const YearMonth month = work.figures.month;
    // With the agreement's check the history reaches back over its months; without, it is the
    // month alone.
    const bool agreement = work.history.size() > 1;
    const YearMonth first = work.history.isEmpty() ? month : work.history.first().month;
    const auto weekReachesBack = [&rules](YearMonth m) {
        return m.First().dayOfWeek() != rules.weekStart;
    };
    QStringList sentences;
    for (const YearMonth& m : work.unreadable) {
        QStringList parts;
        if (m == month) {
            parts << u"この月の集計"_s;
        } else if (m == month.Plus(-1)) {
            if (weekReachesBack(month))
                parts << u"週の時間外"_s;
            if (!work.days.isEmpty() && work.days.first().missingPunch)
                parts << u"1日の打刻漏れ"_s;
        } else if (m == month.Plus(1)) {
            if (!work.days.isEmpty() && work.days.last().missingPunch)
                parts << u"末日の勤務・打刻漏れ"_s;
        }
        // The agreement counts every month of its history, and the month before the first
        // through the first one's opening week.
        const bool agreementNeeds =
            agreement && m <= month &&
            (m >= first || (m == first.Plus(-1) && weekReachesBack(first)));
        if (agreementNeeds)
            parts << u"36協定"_s;
        if (!parts.isEmpty())
            sentences << u"%1年%2月のカードを読めません：%3は不完全"_s.arg(m.year).arg(m.month).arg(
                             parts.join(u"・"_s));
    }
    return sentences.join(u"。"_s);
}
