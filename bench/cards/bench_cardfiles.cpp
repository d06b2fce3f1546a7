// TCJ00.csv for 108 full cards (each card loaded, its grid filled, formatted, encoded, the file
// written) against loading the same 108 cards through LoadCard plus a bare write of a file of
// the same size. The first must stay within three times the second.
#include "base/Clock.h"
#include "base/DateTimeValue.h"
#include "base/Settings.h"
#include "cards/CardFiles.h"
#include "cards/CorrectionLog.h"
#include "timeclock/DayRoutine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
CardRecord FullCard(int n) {
    CardRecord c;
    c.header.employeeNo = quint8(n);
    c.header.keyCode = quint16(48 + n - 101);
    c.header.column = (n - 101) / 20;
    c.header.row = (n - 101) % 20 + 1;
    c.header.displayName = u"山田 %1"_s.arg(n);
    c.header.legalName = u"山田 太郎 営業部主任"_s;
    c.header.memo = u"社員番号 %1, 内線 2%1"_s.arg(n);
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

template <typename F> double MedianMs(int rounds, F f) {
    std::vector<double> t;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        t.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    RecorderState s(dir.path());
    s.master.twoPairs = true;
    SetCalendarValues(s, QDate(2012, 3, 31)); // 31 days, the longest block
    s.now = QDateTime(QDate(2012, 3, 31), QTime(12, 0));
    for (int n = 101; n <= 208; ++n) {
        const CardRecord c = FullCard(n);
        s.card.Put(c);
        if (!s.card.SaveCard().ok)
            return 1;
        s.master.SetInUse(n, true);
        s.cellEmployee[c.header.column][c.header.row] = n;
        s.employeeCell[n] = {c.header.column, c.header.row};
        s.highestColumn = std::max(s.highestColumn, c.header.column);
        s.highestRow = std::max(s.highestRow, c.header.row);
    }
    s.card.Clear();
    ManualClock clock(s.now);
    MemorySettingsStore settings;
    CorrectionLog log(s, clock, dir.path());
    CardFiles files(s, log, clock, settings, dir.path());

    const QString tcj = dir.filePath(u"TCJ00.csv"_s);
    const double hand = MedianMs(31, [&] {
        s.card.Clear();
        files.WriteAllCards(CardExportRange::CurrentMonth, tcj);
    });
    QFile written(tcj);
    written.open(QIODevice::ReadOnly);
    const QByteArray bytes = written.readAll();
    written.close();

    qint64 sink = 0;
    const QString bare = dir.filePath(u"bare.csv"_s);
    const double base = MedianMs(31, [&] {
        CardBuffer b(dir.path());
        for (int n = 101; n <= 208; ++n)
            sink += b.LoadCard(n);
        QSaveFile f(bare);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.commit();
    });
    std::printf("TCJ00.csv of 108 full cards: %lld bytes, %lld lines\n", (long long)bytes.size(),
                (long long)bytes.count("\r\n"));
    std::printf("write TCJ00.csv %.3f ms; LoadCard x108 + bare write %.3f ms; ratio %.2f "
                "(target <= 3)\n",
                hand, base, hand / base);
    return sink < 0;
}
