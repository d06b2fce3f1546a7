// The annual paid leave ledger (年次有給休暇管理簿) on paper: one table on A4 landscape, a row
// per employee and leave year with its 基準日, 付与日数, 繰越日数, the days taken with their
// kind, 取得日数, 残日数, 時効 and the five days' state; rows that need 時季指定 print red.
#pragma once

#include "leave/LeaveLedger.h"
#include "print/TablePdf.h"

// The years shown: every grant up to asOf whose year ended less than five years before it.
PrintTable LeaveBookTable(const QList<NamedLeaveLedger>& ledgers, const QDate& asOf);

class LeaveBookPages : public TablePages {
  public:
    LeaveBookPages(const QList<NamedLeaveLedger>& ledgers, QDateTime printedAt)
        : TablePages(LeaveBookTable(ledgers, printedAt.date()), printedAt) {}
};
