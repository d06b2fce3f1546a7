/*
 * Builds the printable table of a month's summary: a title with the month, one heading line with
 * the break rule, rest day, week start and 36 agreement limits, then a row per summary row and a
 * closing note naming employees whose cards could not be read. Columns and cells are widened the
 * same way, so they stay aligned.
 */
#include "payroll/SummaryPrint.h"

using namespace Qt::StringLiterals;

namespace {
// Maps 1 to 7 onto the seven characters of the table, so 1 gives 月曜日 and 7 gives 日曜日; any other
// day gives an empty string.
QString WeekdayName(int day) {
    static constexpr char16_t names[] = u"月火水木金土日";
    return day >= 1 && day <= 7 ? QString(QChar(names[day - 1])) + u"曜日"_s : QString();
}
} // namespace

PrintTable SummaryTable(const MonthSummary& summary, const WorkRules& rules) {
    PrintTable t;
    t.documentTitle = u"月次集計"_s;
    t.title = u"月次集計　"_s + YearMonthText(summary.month) + u"分"_s;
    const AgreementLimits& l = rules.limits;
    QString agreement = u"36協定：%1月起算、"_s.arg(rules.agreementStartMonth);
    agreement +=
        rules.specialClause
            ? u"特別条項あり（年%1時間、月%2時間超は年%3回まで）"_s.arg(l.specialYearOvertime)
                  .arg(l.monthOvertime)
                  .arg(l.monthsOverAllowed)
            : u"月%1時間・年%2時間"_s.arg(l.monthOvertime).arg(l.yearOvertime);
    agreement +=
        u"、時間外と休日労働 月%1時間未満・2～6か月平均%2時間以内"_s.arg(l.monthWithHoliday)
            .arg(l.averageWithHoliday);
    t.headingLines << u"休憩：%1　法定休日：%2　週の起算日：%3　%4"_s
                          .arg(rules.autoBreak
                                   ? u"1組の日は自動（法定の最低限：労働6時間超45分、8時間超60分）"_s
                                   : u"自動で差し引かない"_s)
                          .arg(WeekdayName(rules.restDay), WeekdayName(rules.weekStart), agreement);

    // Inserting at 1 before prepending puts 書類上の氏名 after the first heading; each row's cells are
    // shifted in the same order below.
    t.columns = SummaryHeadings();
    t.columns.insert(1, u"書類上の氏名"_s);
    t.columns.prepend(u"番号"_s);
    // 番号, 表示名, 書類上の氏名, 出勤日数, 労働時間, 時間外, 時間外60h超, 深夜, 休日, 打刻漏れ,
    // 36協定; 注記 takes the rest.
    t.widths = {110, 320, 400, 155, 170, 150, 200, 150, 150, 155, 380};
    t.numeric.fill(false, t.columns.size());
    t.numeric[0] = true;
    // Columns 3 to 9 are the counts to the right of the two name columns; the size check keeps a
    // shorter heading list from indexing past its end.
    for (int c = 3; c <= 9 && c < t.columns.size(); ++c)
        t.numeric[c] = true;
    for (const SummaryRow& r : summary.rows) {
        QStringList cells = SummaryCells(r);
        cells.insert(1, r.legalName);
        cells.prepend(QString::number(r.employeeNo));
        t.rows << PrintTable::Row{cells, r.Flagged()};
    }
    if (!summary.unreadable.isEmpty())
        t.notes << u"※ 読めないカードがあるため、次の社員の集計は不完全です：%1"_s.arg(
            summary.unreadable.join(u"　"_s));
    return t;
}
