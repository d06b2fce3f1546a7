// What the benchmarks of the main window share: an installation of 108 employees with full
// cards and the services that answer without a screen.
#pragma once

#include "BenchCards.h"
#include "BenchSilent.h"
#include "store/MasterFile.h"
#include "timeclock/KeyTable.h"
#include "timeclock/UYMSG.h"

#include <QDir>
#include <QStringList>

namespace bench {

class SilentDialog : public PunchDialogService {
public:
    bool Ask(const PunchMessage&) override { return true; }
    void Tell(const PunchMessage&) override {}
};

// A full card whose 16th of the current month is still to be punched.
inline CardRecord OpenCard(int n, int key) {
    CardRecord c = FullCard(n, key);
    for (int col = 1; col <= 4; ++col)
        c.Current().Time(col, 16) = 0;
    return c;
}

// 108 employees owning the 108 keys in table order, every card open on the 16th, in
// `folder`, the master at the month given; groups: six named groups.
inline void WriteInstallation(const QString& folder, int year, int month, bool groups = false) {
    using namespace Qt::StringLiterals;
    QDir().mkpath(folder);
    TTCH m;
    m.year = quint16(year);
    m.month = quint16(month);
    m.numPadKeys = m.shiftKeys = true;
    if (groups)
        for (int g = 0; g < 6; ++g)
            m.groupNames[g] = u"グループ%1"_s.arg(g + 1);
    CardBuffer b(folder);
    const QStringList keys = KeyTableEntries();
    for (int i = 0; i < kEmployees; ++i) {
        const int n = kFirstEmployee + i;
        m.SetInUse(n, true);
        b.Put(OpenCard(n, keys[i].left(3).trimmed().toInt()));
        b.SaveCard();
    }
    SaveMaster(folder, m);
}

} // namespace bench
