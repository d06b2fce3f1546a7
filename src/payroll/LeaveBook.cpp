/*
 * Gathers the employees whose leave can be shown and turns each one's ledger into table cells,
 * notices and file bytes. LeaveEmployees puts the board first, then deleted employees and numbers
 * found only in the journal. LeaveLedgersOf computes a ledger for each employee that has
 * conditions and a hire date. The cell, notice and text builders only read those ledgers.
 * LeaveCsvBytes encodes lines for export, and CardHasPunches checks a card's month for a punch on
 * one day.
 */
#include "payroll/LeaveBook.h"

#include "base/CodePage.h"
#include "cards/CardFiles.h"
#include "cards/CardMonths.h"

#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

QList<LeaveEmployee> LeaveEmployees(const QList<LeaveEmployee>& board,
                                    const QList<LeaveEmployee>& deleted,
                                    const QList<LeaveEntry>& entries) {
    QList<LeaveEmployee> out = board;
    QSet<int> known;
    for (const LeaveEmployee& e : board)
        known.insert(e.employeeNo);
    QList<LeaveEmployee> gone;
    // Each number is listed once: a deleted employee already on the board, or already seen, is
    // skipped, and numbers of zero or below are dropped.
    for (LeaveEmployee e : deleted) {
        if (e.employeeNo <= 0 || known.contains(e.employeeNo))
            continue;
        known.insert(e.employeeNo);
        e.deleted = true;
        gone << e;
    }
    // Numbers that appear only in the journal get no name and are marked deleted.
    for (const LeaveEntry& entry : entries) {
        if (entry.employeeNo <= 0 || known.contains(entry.employeeNo))
            continue;
        known.insert(entry.employeeNo);
        gone << LeaveEmployee{entry.employeeNo, QString(), true};
    }
    // The board keeps its own order; only the employees after it are sorted by number.
    std::stable_sort(gone.begin(), gone.end(), [](const LeaveEmployee& a, const LeaveEmployee& b) {
        return a.employeeNo < b.employeeNo;
    });
    return out + gone;
}

QList<LeaveEmployee> BoardLeaveEmployees(const RecorderState& s) {
    QList<LeaveEmployee> out;
    for (const int n : BoardOrder(s))
        out << LeaveEmployee{n, s.names[n], false};
    return out;
}

QString LeaveEmployeeLabel(const LeaveEmployee& e) {
    // For example "山田（3）", or "番号3" without a name, followed by "（削除）" when deleted.
    const QString name = e.name.isEmpty() ? u"番号%1"_s.arg(e.employeeNo)
                                          : u"%1（%2）"_s.arg(e.name).arg(e.employeeNo);
    return name + (e.deleted ? u"（削除）"_s : QString());
}

QList<NamedLeaveLedger> LeaveLedgersOf(const QList<LeaveEmployee>& employees,
                                       const LeaveConditionsOf& conditionsOf,
                                       const QList<LeaveEntry>& entries, const QDate& asOf) {
    QList<NamedLeaveLedger> out;
    // An employee with no conditions or no hire date gets no ledger, because grants are scheduled
    // from the hire date.
    if (!conditionsOf)
        return out;
    for (const LeaveEmployee& e : employees) {
        const std::optional<LeaveConditions> c = conditionsOf(e.employeeNo);
        if (!c || !c->hired.isValid())
            continue;
        out << NamedLeaveLedger{e.name, ComputeLeaveLedger(*c, e.employeeNo, entries, asOf)};
    }
    return out;
}

QStringList LeaveDutyLines(const QList<LeaveEmployee>& employees,
                           const QList<NamedLeaveLedger>& ledgers) {
    QStringList lines;
    for (const NamedLeaveLedger& n : ledgers) {
        // Ledgers are matched back to employees by number. Deleted employees and unmatched ledgers
        // add no notice, and a grant adds a line only when DutyNoticeText returns text.
        const auto e = std::find_if(employees.cbegin(), employees.cend(), [&](const LeaveEmployee& x) {
            return x.employeeNo == n.ledger.employeeNo;
        });
        if (e == employees.cend() || e->deleted)
            continue;
        for (const LeaveGrantRow& g : n.ledger.grants)
            if (const QString text = DutyNoticeText(g); !text.isEmpty())
                lines << LeaveEmployeeLabel(*e) + u"　"_s + text;
    }
    return lines;
}

QStringList LeaveGrantHeadings() {
    return {u"基準日"_s, u"付与日数"_s, u"繰越"_s, u"使用"_s, u"残"_s, u"時効"_s, u"備考"_s};
}

QString LeaveDutyStateText(const LeaveDuty& duty) {
    // The taken days are shown for Met, Open and Missed; NeedsDesignation shows the days still
    // needed instead.
    const QString taken = HalfDaysText(duty.takenHalfDays) + u"日"_s;
    const QString deadline = LeaveDateText(duty.deadline);
    switch (duty.state) {
    case LeaveDutyState::NotApplicable:
        return u"対象外"_s;
    case LeaveDutyState::Met:
        return u"取得済（%1）"_s.arg(taken);
    case LeaveDutyState::Open:
        return u"取得中（%1、期限 %2）"_s.arg(taken, deadline);
    case LeaveDutyState::NeedsDesignation:
        return u"時季指定：あと%1日（期限 %2）"_s.arg(HalfDaysText(duty.neededHalfDays), deadline);
    case LeaveDutyState::Missed:
        return u"未達（%1）"_s.arg(taken);
    }
    return {};
}

QStringList LeaveGrantCells(const LeaveGrantRow& row) {
    QStringList notes;
    // The below-80% mark replaces the correction note, and the reason follows either one. The
    // five-day note appears only for grants of ten days or more, which are the grants with a duty.
    if (row.belowEightyPercent)
        notes << u"出勤率8割未満"_s;
    else if (row.corrected)
        notes << u"訂正（法定 %1日）"_s.arg(row.statutoryDays);
    if (!row.reason.isEmpty())
        notes << row.reason;
    if (row.expired)
        notes << u"時効"_s;
    if (row.days >= 10)
        notes << u"5日：%1"_s.arg(LeaveDutyStateText(row.duty));
    return {LeaveDateText(row.date),           QString::number(row.days) + u"日"_s,
            LeaveAmountText(row.carried),      LeaveAmountText(row.taken),
            LeaveAmountText(row.left),         LeaveDateText(row.expires),
            notes.join(u"　"_s)};
}

QStringList LeaveTakingHeadings() {
    return {u"日付"_s, u"種類"_s, u"日数/時間"_s, u"付与"_s};
}

QStringList LeaveTakingCells(const LeaveLedger& ledger, const LeaveTakingRow& row) {
    // A by-the-hour taking shows hours; a half day shows as "0.5日".
    const QString amount = row.kind == LeaveKind::Hourly
                               ? QString::number(row.hours) + u"時間"_s
                               : HalfDaysText(row.halfDays) + u"日"_s;
    QStringList from;
    // Parts with an out-of-range grant index are skipped. A day split over two grants shows both
    // dates, and two parts from the same grant show its date once.
    for (const LeaveTakingPart& p : row.parts)
        if (p.grant >= 0 && p.grant < ledger.grants.size())
            from << LeaveDateText(ledger.grants[p.grant].date);
    from.removeDuplicates();
    QString source = from.join(u"・"_s);
    // A day short of grants came from none, so the marker replaces the dates; a day over the
    // hourly cap keeps its dates and adds the note.
    if (row.shortOfDays)
        source = u"残日数不足"_s;
    else if (row.overHourlyCap)
        source += u"（時間単位の上限超）"_s;
    return {LeaveDateText(row.date), LeaveKindText(row.kind), amount, source};
}

QString LeaveDaysTakenText(const LeaveLedger& ledger, const LeaveGrantRow& row) {
    QStringList days;
    for (const LeaveTakingRow& t : ledger.takings) {
        // The grant's year includes both its date and yearEnd.
        if (t.date < row.date || t.date > row.yearEnd)
            continue;
        QString text = LeaveDateText(t.date) + u' ' + LeaveKindText(t.kind);
        if (t.kind == LeaveKind::Hourly)
            text += u' ' + QString::number(t.hours) + u"時間"_s;
        days << text;
    }
    return days.join(u"、"_s);
}

QByteArray LeaveCsvBytes(const QStringList& lines, bool utf8) {
    if (!utf8)
        return EncodeCardFile(lines);
    // The UTF-8 form starts with a byte-order mark and ends each line with CRLF; otherwise the
    // lines go through EncodeCardFile.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

bool CardHasPunches(RecorderState& s, MonthSource* earlier, int employeeNo, const QDate& date) {
    if (!date.isValid())
        return false;
    CardMonths months = RecorderCardMonths(s, earlier);
    const MonthPunches p = months.Punches(employeeNo, YearMonth::Of(date));
    // Only a month with status Kept is read, and a date past the days the month holds reads as
    // having no punches.
    if (p.status != MonthPunches::Kept || date.day() > p.days.size())
        return false;
    const DayPunches& day = p.days[date.day() - 1];
    // Any minute slot not equal to kNoPunch counts as a punch.
    return std::any_of(day.minute.cbegin(), day.minute.cend(),
                       [](int m) { return m != kNoPunch; });
}
