// The month's summary on paper: one table on A4 landscape, a row per employee in board order,
// the month and the rules it was counted by above it. Rows with a flag of the 36 agreement
// print red.
#pragma once

#include "payroll/MonthSummary.h"
#include "print/TablePdf.h"

// The table of a summary: 番号, the window's columns with 書類上の氏名 after 表示名, as the
// CSV file has them.
PrintTable SummaryTable(const MonthSummary& summary, const WorkRules& rules);

class SummaryPages : public TablePages {
  public:
    SummaryPages(const MonthSummary& summary, const WorkRules& rules, QDateTime printedAt)
        : TablePages(SummaryTable(summary, rules), std::move(printedAt)) {}
};
