#include "payroll/MonthSummary.h"

#include "cards/CardFiles.h"
#include "cards/CardWork.h"
#include "worktime/MissingMonths.h"

using namespace Qt::StringLiterals;

QString YearMonthText(YearMonth month) {
    return u"%1年%2月"_s.arg(month.year).arg(month.month);
}

QString FlagsText(const AgreementCheck& check) {
    return check.flags.join(u"・"_s);
}

MonthSummary SummarizeMonth(RecorderState& s, MonthSource& source, YearMonth month,
                            const WorkRules& rules, const QDateTime& now) {
    MonthSummary summary;
    summary.month = month;
    const auto add = [&](SummaryRow row, MonthSource& months) {
        row.work = SummarizeEmployeeMonth(months, row.employeeNo, month, rules, now, true);
        // Figures without a month they need are computed from what is readable, and said.
        row.missing = MissingMonthsNote(row.work, rules);
        if (row.Incomplete())
            summary.unreadable << row.displayName + u"（"_s + row.missing + u"）"_s;
        summary.rows << row;
    };
    for (const int n : BoardOrder(s)) {
        // The names come from the card, which the cards' months read in any case; a card that
        // cannot be read has the board's name.
        if (s.card.Ensure(n)) {
            const TTCA& h = s.card.Card().header;
            add(SummaryRow{n, h.displayName, h.legalName, {}, {}, {}}, source);
        } else {
            add(SummaryRow{n, s.names[n], QString(), {}, {}, {}}, source);
        }
    }
    for (const Leaver& l : source.Leavers(month))
        if (MonthSource* months = source.LeaverMonths(l.key))
            add(SummaryRow{l.employeeNo, l.displayName, l.legalName, {}, l.deletedOn, {}},
                *months);
    return summary;
}

QString SummaryNote(const SummaryRow& row) {
    QStringList parts;
    if (row.deletedOn.isValid())
        parts << u"削除 "_s + row.deletedOn.toString(u"yyyy/MM/dd"_s);
    if (row.Incomplete())
        parts << row.missing;
    return parts.join(u"。"_s);
}

QString AgreementExplanation(const EmployeeMonth& work, const WorkRules& rules) {
    const AgreementCheck& c = work.agreement;
    const AgreementLimits& l = rules.limits;
    QStringList parts;
    parts << u"協定年度（%1から）の時間外 %2（限度 年%3時間）、月%4時間超 %5回"_s
                 .arg(YearMonthText(c.yearStart), HoursText(c.yearOvertime))
                 .arg(rules.specialClause ? l.specialYearOvertime : l.yearOvertime)
                 .arg(l.monthOvertime)
                 .arg(c.monthsOver);
    parts << u"今月の時間外と休日労働 %1（%2時間未満）"_s
                 .arg(HoursText(work.figures.OvertimeAndHoliday()))
                 .arg(l.monthWithHoliday);
    // An average is shown rounded up to the minute: over the limit exactly when it shows more.
    QStringList averages;
    for (int k = 2; k <= 6; ++k)
        averages << u"%1か月 %2"_s.arg(k).arg(HoursText((c.sums[k] + k - 1) / k));
    parts << u"平均（%1時間以内）：%2"_s.arg(l.averageWithHoliday).arg(averages.join(u"、"_s));
    return parts.join(u"。"_s) + u"。"_s;
}

QStringList DayDetailHeadings() {
    return {u"日付"_s, u"組"_s,           u"拘束"_s,         u"休憩"_s,     u"労働"_s,    u"深夜"_s,
            u"休日"_s, u"時間外（日）"_s, u"時間外（週）"_s, u"週の累計"_s, u"打刻漏れ"_s};
}

QStringList DayDetailCells(const DayFigures& d) {
    static constexpr char16_t kWeekdays[] = u"月火水木金土日";
    const QString date =
        d.date.toString(u"MM/dd"_s) + u' ' + QChar(kWeekdays[d.date.dayOfWeek() - 1]);
    // A day without a pair shows only the week's time so far.
    const bool any = d.pairs > 0;
    const auto hours = [any](int minutes) { return any ? HoursText(minutes) : QString(); };
    return {date,
            any ? QString::number(d.pairs) : QString(),
            hours(d.span),
            hours(d.breakMinutes),
            hours(d.work),
            hours(d.night),
            hours(d.holiday),
            hours(d.dailyOvertime),
            hours(d.weeklyOvertime),
            HoursText(d.weekRegular),
            d.missingPunch ? u"打刻漏れ"_s : QString()};
}

QStringList SummaryHeadings() {
    return {u"表示名"_s, u"出勤日数"_s, u"労働時間"_s, u"時間外"_s,
            u"深夜"_s,   u"休日"_s,     u"打刻漏れ"_s, u"36協定"_s};
}

QStringList SummaryCells(const SummaryRow& row) {
    const MonthFigures& f = row.work.figures;
    return {row.displayName,
            QString::number(f.daysWorked),
            HoursText(f.work),
            HoursText(f.overtime),
            HoursText(f.night),
            HoursText(f.holiday),
            QString::number(f.missingDays),
            FlagsText(row.work.agreement)};
}

QStringList SummaryCsvLines(const MonthSummary& summary) {
    QStringList lines{
        u"番号,表示名,書類上の氏名,出勤日数,労働時間,時間外,深夜,休日,打刻漏れ,36協定"_s};
    for (const SummaryRow& row : summary.rows) {
        const MonthFigures& f = row.work.figures;
        lines << QStringList{QString::number(row.employeeNo),
                             CsvField(row.displayName),
                             CsvField(row.legalName),
                             QString::number(f.daysWorked),
                             HoursText(f.work),
                             HoursText(f.overtime),
                             HoursText(f.night),
                             HoursText(f.holiday),
                             QString::number(f.missingDays),
                             CsvField(FlagsText(row.work.agreement))}
                     .join(u',');
    }
    return lines;
}

SaveResult SaveSummaryCsv(const QString& path, const MonthSummary& summary) {
    return SaveFileBytes(path, EncodeCardFile(SummaryCsvLines(summary)));
}
