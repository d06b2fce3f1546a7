/*
 * Builds the printable annual paid leave ledger from ledgers already computed. Each employee's
 * grants inside the window set by asOf become one row. LeaveBook's text functions supply the cells
 * for amounts, dates, the five days' state and the days taken. When no row qualifies, the table
 * carries a note instead.
 */
#include "payroll/LeavePrint.h"

#include "payroll/LeaveBook.h"

using namespace Qt::StringLiterals;

PrintTable LeaveBookTable(const QList<NamedLeaveLedger>& ledgers, const QDate& asOf) {
    PrintTable t;
    t.documentTitle = u"年次有給休暇管理簿"_s;
    t.title = u"年次有給休暇管理簿"_s;
    t.headingLines << u"%1 現在　取得の種類：全日・午前半休・午後半休・時間単位　"
                      u"5日：年10日以上の付与について、基準日から1年以内に取得させる5日"_s
                          .arg(LeaveDateText(asOf));
    t.columns = {u"番号"_s,     u"氏名"_s,     u"基準日"_s,   u"付与日数"_s, u"繰越日数"_s,
                 u"取得日数"_s, u"残日数"_s,   u"時効"_s,     u"5日の取得"_s,
                 u"取得した日と種類"_s};
    // A date (2024/10/01) and 付与日数 each on one line of the cell type.
    t.widths = {110, 330, 260, 180, 200, 200, 200, 260, 430};
    t.numeric = {true, false, false, true, true, true, true, false, false, false};
    for (const NamedLeaveLedger& n : ledgers) {
        const LeaveLedger& l = n.ledger;
        for (const LeaveGrantRow& g : l.grants) {
            // The window is inclusive at its far end. With asOf 2025/04/01 the cutoff is
            // 2020/04/01: a grant whose yearEnd is 2020/03/31 is dropped, while one ending
            // 2020/04/01 is kept. A grant dated after asOf is never shown.
            if (g.date > asOf || g.yearEnd < asOf.addYears(-5))
                continue;
            QString days = QString::number(g.days) + u"日"_s;
            // A year below the 80 percent attendance rate shows 0 days whatever g.days holds. Its
            // 訂正 mark is then not shown, since the branches exclude each other.
            if (g.belowEightyPercent)
                days = u"0日（出勤率8割未満）"_s;
            else if (g.corrected)
                days += u"（訂正）"_s;
            // The second member marks the row red: a grant that still needs 時季指定, or one whose
            // five days were missed.
            t.rows << PrintTable::Row{
                {QString::number(l.employeeNo), n.name, LeaveDateText(g.date), days,
                 LeaveAmountText(g.carried), LeaveAmountText(g.taken), LeaveAmountText(g.left),
                 LeaveDateText(g.expires), LeaveDutyStateText(g.duty),
                 LeaveDaysTakenText(l, g)},
                g.duty.state == LeaveDutyState::NeedsDesignation ||
                    g.duty.state == LeaveDutyState::Missed};
        }
    }
    // An empty table gets this note, so the page never prints with headings alone.
    if (t.rows.isEmpty())
        t.notes << u"※ 入社日が設定された社員がいないか、付与がまだありません。"_s;
    return t;
}
