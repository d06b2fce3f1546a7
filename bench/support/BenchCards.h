// The cards the benchmarks build their installations from: 108 full cards (both months, two
// pairs on every day, memo and remarks filled).
#pragma once

#include "BenchTiming.h"
#include "store/CardFile.h"

#include <QString>

namespace bench {

inline constexpr int kFirstEmployee = 101;
inline constexpr int kEmployees = 108;

// The card of employee n, on the board at column (n - 101) / 20, row (n - 101) % 20 + 1; key:
// the owner's key code (default: one after another from "0").
inline CardRecord FullCard(int n, int key = -1) {
    using namespace Qt::StringLiterals;
    CardRecord c;
    c.header.employeeNo = quint8(n);
    c.header.keyCode = quint16(key >= 0 ? key : 48 + n - kFirstEmployee);
    c.header.column = (n - kFirstEmployee) / 20;
    c.header.row = (n - kFirstEmployee) % 20 + 1;
    c.header.displayName = u"山田%1"_s.arg(n);
    c.header.legalName = u"山田 太郎 営業部主任"_s;
    c.header.memo = u"社員番号 %1 内線 2%1"_s.arg(n);
    for (auto& m : c.months)
        for (int d = 1; d <= 31; ++d) {
            m.Time(1, d) = 10830;
            m.Time(2, d) = 11745;
            m.Time(3, d) = 11900;
            m.Time(4, d) = 12130;
            m.memoColumn[d - 1] = d % 7 ? u"有休"_s : u"休"_s;
            m.remarksColumn[d - 1] = u"外出 %1件"_s.arg(d);
        }
    return c;
}

} // namespace bench
