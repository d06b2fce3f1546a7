/*
 * Computes the month's summary of working time and turns it into window cells, day details,
 * explanations and CSV bytes. SummarizeMonth visits the board's employees in board order, then the
 * leavers the source reports. It computes each row through SummarizeEmployeeMonth against the
 * months source that row belongs to and records what could not be read. The cell and CSV functions
 * only format the stored EmployeeMonth. They share FigureCells, so the window, the paper and the
 * file show the same texts for the figures.
 */
#include "payroll/MonthSummary.h"

#include "cards/CardFiles.h"
#include "cards/CardWork.h"
#include "worktime/MissingMonths.h"

#include "base/CodePage.h"

using namespace Qt::StringLiterals;

QString YearMonthText(YearMonth month) {
    return u"%1年%2月"_s.arg(month.year).arg(month.month);
}

QString FlagsText(const AgreementCheck& check) {
    return check.flags.join(u"・"_s);
}

MonthSummary SummarizeMonth(RecorderState& s, MonthSource& source, YearMonth month,
                            const WorkRules& rules, const QDateTime& now,
                            const WorkingConditions& conditions) {
    MonthSummary summary;
    summary.month = month;
    // Board rows are computed against the given source and a leaver's row against its own months.
    // The manager flag is looked up with the row's number and deletion day, which is invalid for
    // board rows. Rows are appended in the order add is called.
    const auto add = [&](SummaryRow row, MonthSource& months) {
        row.work = SummarizeEmployeeMonth(months, row.employeeNo, month, rules, now, true,
                                          conditions.Of(row.employeeNo, row.deletedOn).manager);
        // Figures without a month they need are computed from what is readable, and said.
        row.missing = MissingMonthsNote(row.work, rules);
        // An incomplete row is also listed in unreadable, as its display name followed by the
        // missing note in full-width brackets.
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
    // A leaver for whom the source gives no months of its own is left out of the summary entirely.
    for (const Leaver& l : source.Leavers(month))
        if (MonthSource* months = source.LeaverMonths(l.key))
            add(SummaryRow{l.employeeNo, l.displayName, l.legalName, {}, l.deletedOn, {}},
                *months);
    return summary;
}

QString SummaryNote(const SummaryRow& row) {
    // Parts are joined with 。, so a deleted, incomplete row reads "削除 2026/12/16。" followed by the
    // missing note. A board row with nothing missing has an empty note.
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
    // The year's limit shown follows specialClause: specialYearOvertime when the special clause is
    // on, yearOvertime otherwise.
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
    // (sum + k − 1) / k is the average rounded up to the minute. For k = 3 and sums[3] = 241
    // minutes it gives 243 / 3 = 81, where plain division would give 80.
    for (int k = 2; k <= 6; ++k)
        averages << u"%1か月 %2"_s.arg(k).arg(HoursText((c.sums[k] + k - 1) / k));
    parts << u"平均（%1時間以内）：%2"_s.arg(l.averageWithHoliday).arg(averages.join(u"、"_s));
    return parts.join(u"。"_s) + u"。"_s;
}

QStringList DayDetailHeadings() {
    return {u"日付"_s,         u"組"_s,          u"拘束"_s,     u"休憩"_s,
            u"労働"_s,         u"深夜"_s,        u"休日"_s,     u"時間外（日）"_s,
            u"時間外（週）"_s, u"時間外60h超"_s, u"週の累計"_s, u"打刻漏れ"_s};
}

QStringList DayDetailCells(const DayFigures& d, bool manager) {
    // dayOfWeek() runs from Monday = 1 to Sunday = 7, so index dayOfWeek() − 1 picks 月 for Monday
    // and 日 for Sunday.
    static constexpr char16_t kWeekdays[] = u"月火水木金土日";
    const QString date =
        d.date.toString(u"MM/dd"_s) + u' ' + QChar(kWeekdays[d.date.dayOfWeek() - 1]);
    // A day without a pair shows only the week's time so far.
    const bool any = d.pairs > 0;
    const auto hours = [any](int minutes) { return any ? HoursText(minutes) : QString(); };
    // A day without pairs stays blank even for a manager, because the dash is shown only when any
    // is true.
    const auto applies = [&](int minutes) {
        return any && manager ? NotApplicableText() : hours(minutes);
    };
    return {date,
            any ? QString::number(d.pairs) : QString(),
            hours(d.span),
            hours(d.breakMinutes),
            hours(d.work),
            hours(d.night),
            applies(d.holiday),
            applies(d.dailyOvertime),
            applies(d.weeklyOvertime),
            applies(d.overtimePast60),
            HoursText(d.weekRegular),
            d.missingPunch ? u"打刻漏れ"_s : QString()};
}

QString NotApplicableText() {
    return u"—"_s;
}

namespace {
// The figures from 出勤日数 to 36協定, as the window, the paper and the file show them.
QStringList FigureCells(const EmployeeMonth& work) {
    const MonthFigures& f = work.figures;
    // A manager's overtime and holiday work do not apply.
    const auto applies = [&](int minutes) {
        return work.manager ? NotApplicableText() : HoursText(minutes);
    };
    return {QString::number(f.daysWorked),  HoursText(f.work),        applies(f.overtime),
            applies(f.overtimePast60),      HoursText(f.night),       applies(f.holiday),
            QString::number(f.missingDays), FlagsText(work.agreement)};
}
} // namespace

QStringList SummaryHeadings() {
    return {u"表示名"_s, u"出勤日数"_s, u"労働時間"_s, u"時間外"_s, u"時間外60h超"_s,
            u"深夜"_s,   u"休日"_s,     u"打刻漏れ"_s, u"36協定"_s, u"注記"_s};
}

QStringList SummaryCells(const SummaryRow& row) {
    // The display name, the eight shared figures and the note make the ten cells SummaryHeadings
    // names.
    return QStringList{row.displayName} + FigureCells(row.work) + QStringList{SummaryNote(row)};
}

QStringList SummaryCsvLines(const MonthSummary& summary) {
    QStringList lines{u"番号,表示名,書類上の氏名,出勤日数,労働時間,時間外,時間外60h超,深夜,"
                      u"休日,打刻漏れ,36協定,注記"_s};
    for (const SummaryRow& row : summary.rows) {
        // The CSV adds the number and the legal name in front of the figures, making twelve fields
        // to match its heading. Every field, names included, goes through CsvField before the
        // commas join them.
        QStringList fields{QString::number(row.employeeNo), row.displayName, row.legalName};
        fields << FigureCells(row.work) << SummaryNote(row);
        for (QString& field : fields)
            field = CsvField(field);
        lines << fields.join(u',');
    }
    return lines;
}

QString SummaryCsvFilterName(SummaryCsvEncoding encoding) {
    return encoding == SummaryCsvEncoding::Utf8 ? u"CSV (UTF-8)"_s : u"CSV (Shift_JIS)"_s;
}

QByteArray EncodeSummaryCsv(const MonthSummary& summary, SummaryCsvEncoding encoding) {
    const QStringList lines = SummaryCsvLines(summary);
    // Shift_JIS goes through EncodeCardFile, the same writer the card files use.
    if (encoding == SummaryCsvEncoding::ShiftJis)
        return EncodeCardFile(lines);
    QByteArray bytes("\xEF\xBB\xBF"); // the byte order mark
    // Every line, the last one included, ends with CR LF.
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

SaveResult SaveSummaryCsv(const QString& path, const MonthSummary& summary,
                          SummaryCsvEncoding encoding) {
    return SaveFileBytes(path, EncodeSummaryCsv(summary, encoding));
}

QStringList NamesShiftJisLoses(const MonthSummary& summary) {
    const auto loses = [](const QString& text) {
        return ReplaceUnencodable(text, CodePage::Cp932, u'〓') !=
               CodePageForms(text, CodePage::Cp932);
    };
    QStringList names;
    // A row is listed once, by its display name, even when both of its names lose characters.
    for (const SummaryRow& row : summary.rows)
        if (loses(row.displayName) || loses(row.legalName))
            names << row.displayName;
    return names;
}
