/*
 * Sums day figures into month totals, checks the overtime agreement's limits against the latest
 * months, and builds one employee's month from a source of punches. SummarizeEmployeeMonth reads
 * each month from the source and joins their days into one run, from the month before the first
 * needed to the month after the one asked for. It computes day figures over the whole run, slices
 * them per month through SumMonth, and hands the resulting history to CheckAgreement. The flag
 * texts put the configured limits, in hours, into the labels the check adds.
 */
#include "worktime/WorkMonths.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString MonthOverFlagText(const AgreementLimits& l) {
    return u"月%1h超"_s.arg(l.monthOvertime);
}
QString YearOverFlagText(const AgreementLimits& l) {
    return u"年%1h超"_s.arg(l.yearOvertime);
}
QString MonthWithHolidayFlagText(const AgreementLimits& l) {
    return u"月%1h以上"_s.arg(l.monthWithHoliday);
}
QString AverageFlagText(const AgreementLimits& l) {
    return u"平均%1h超"_s.arg(l.averageWithHoliday);
}
QString SpecialYearFlagText(const AgreementLimits& l) {
    return u"年%1h超"_s.arg(l.specialYearOvertime);
}
QString TimesOverFlagText(const AgreementLimits& l) {
    // The label names the occurrence past the allowed count. Example: a 45h limit allowed 6 times
    // gives "45h超7回目".
    return u"%1h超%2回目"_s.arg(l.monthOvertime).arg(l.monthsOverAllowed + 1);
}

MonthFigures SumMonth(YearMonth month, const QList<DayFigures>& days) {
    MonthFigures m;
    m.month = month;
    for (const DayFigures& d : days) {
        m.daysWorked += d.worked;
        m.work += d.work;
        m.overtime += d.Overtime();
        m.overtimePast60 += d.overtimePast60;
        m.night += d.night;
        m.holiday += d.holiday;
        m.missingDays += d.missingPunch;
    }
    return m;
}

YearMonth AgreementYearStart(YearMonth month, const WorkRules& rules) {
    // How many months back the agreement year began. Example: a start month of 4 and a month of 2
    // give (2 - 4 + 12) % 12 = 10, so the year began ten months earlier. The +12 keeps the
    // remainder from going negative.
    const int back = (month.month - rules.agreementStartMonth + 12) % 12;
    return month.Plus(-back);
}

AgreementCheck CheckAgreement(const QList<MonthFigures>& months, const WorkRules& rules) {
    AgreementCheck c;
    // An empty list gives a check with no flags.
    if (months.isEmpty())
        return c;
    const AgreementLimits& l = rules.limits;
    const MonthFigures& m = months.last();
    c.yearStart = AgreementYearStart(m.month, rules);
    const int monthLimit = l.monthOvertime * 60;
    // The last entry is the month being checked. Only months from its agreement year's start add
    // to the year's overtime and to the count of months over the monthly limit. Limits are in
    // hours and figures in minutes, hence the factor of 60.
    for (const MonthFigures& f : months) {
        if (f.month < c.yearStart)
            continue;
        c.yearOvertime += f.overtime;
        c.monthsOver += f.overtime > monthLimit;
    }
    // Months missing from the list count 0: the sums only take those that are there.
    const auto at = [&](int back) -> const MonthFigures* {
        const YearMonth wanted = m.month.Plus(-back);
        for (const MonthFigures& f : months)
            if (f.month == wanted)
                return &f;
        return nullptr;
    };
    int worst = 0;
    // sums[k] holds the overtime and holiday of the last k months, this one included. worst keeps
    // the span with the highest average among those over the limit, compared by cross-multiplying.
    // Example with an 80h limit: 2 months at 170h and 3 months at 250h are both over, but 250·2 =
    // 500 is not above 170·3 = 510, so worst stays 2.
    for (int k = 1; k <= 6; ++k) {
        const MonthFigures* f = at(k - 1);
        c.sums[k] = c.sums[k - 1] + (f ? f->OvertimeAndHoliday() : 0);
        // Over the limit on average: the sum over k times it (no rounding of an average).
        if (k >= 2 && c.sums[k] > k * l.averageWithHoliday * 60 &&
            (!worst || c.sums[k] * worst > c.sums[worst] * k))
            worst = k;
    }
    c.worstMonths = worst;

    const bool monthOver = m.overtime > monthLimit;
    // Under the special clause, a month over the limit is flagged only when it pushes the year's
    // count of such months past the allowed number. Without the clause, the plain monthly and
    // yearly limits apply.
    if (rules.specialClause) {
        if (monthOver && c.monthsOver > l.monthsOverAllowed)
            c.flags << TimesOverFlagText(l);
        if (c.yearOvertime > l.specialYearOvertime * 60)
            c.flags << SpecialYearFlagText(l);
    } else {
        if (monthOver)
            c.flags << MonthOverFlagText(l);
        if (c.yearOvertime > l.yearOvertime * 60)
            c.flags << YearOverFlagText(l);
    }
    // This limit is met at equality, unlike the others, which must be exceeded.
    if (m.OvertimeAndHoliday() >= l.monthWithHoliday * 60)
        c.flags << MonthWithHolidayFlagText(l);
    if (worst)
        c.flags << AverageFlagText(l);
    return c;
}

EmployeeMonth SummarizeEmployeeMonth(MonthSource& source, int employeeNo, YearMonth month,
                                     const WorkRules& rules, const QDateTime& now,
                                     bool withAgreement, bool manager) {
    // With the agreement, the run reaches back to whichever comes earlier: the agreement year's
    // start or five months back. The year's sums and the six-month averages then both find their
    // months. Example: June with an April start reaches back to January.
    const YearMonth first =
        withAgreement ? std::min(AgreementYearStart(month, rules), month.Plus(-5)) : month;
    // One run of days from the month before the first to the month after this one: the
    // weeks and the night shifts over the months' ends.
    const YearMonth from = first.Plus(-1), to = month.Plus(1);
    EmployeeMonth out;
    QList<DayPunches> days;
    QList<bool> kept;
    for (YearMonth ym = from; ym <= to; ym = ym.Plus(1)) {
        const MonthPunches p = source.Punches(employeeNo, ym);
        // The months around also count: the first week and the last night depend on them.
        if (p.status == MonthPunches::Unreadable)
            out.unreadable << ym;
        const int count = ym.Days();
        for (int d = 0; d < count; ++d)
            days << (p.status == MonthPunches::Kept ? p.days.value(d) : DayPunches{});
        kept << (p.status == MonthPunches::Kept);
    }
    // Figures cover the whole run, so weeks and night shifts that cross a month's end are counted
    // in full. Only the months from first to month are summed below.
    QList<DayFigures> figures = FiguresOfDays(from.First(), days, now, rules);
    out.manager = manager;
    // For a manager, overtime, holiday and past-60 minutes are zeroed before summing, and the
    // agreement is not checked.
    if (manager)
        for (DayFigures& d : figures)
            d.dailyOvertime = d.weeklyOvertime = d.overtimePast60 = d.holiday = 0;
    for (YearMonth ym = first; ym <= month; ym = ym.Plus(1)) {
        const qsizetype offset = from.First().daysTo(ym.First());
        const QList<DayFigures> monthDays = figures.mid(offset, ym.Days());
        MonthFigures f = SumMonth(ym, monthDays);
        // kept has one entry per month from `from` onward, so the month's distance from `from`
        // indexes it.
        f.kept = kept[ym.Index() - from.Index()];
        out.history << f;
        if (ym == month) {
            out.figures = f;
            out.days = monthDays;
        }
    }
    if (withAgreement && !manager)
        out.agreement = CheckAgreement(out.history, rules);
    return out;
}
