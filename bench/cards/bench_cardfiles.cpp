// TCJ00.csv for 108 full cards (each card loaded, its grid filled, formatted, encoded, the file
// written) against loading the same 108 cards through LoadCard plus a bare write of a file of
// the same size. The first must stay within three times the second.
#include "base/FileIO.h"
#include "BenchState.h"
#include "base/Clock.h"
#include "base/DateTimeValue.h"
#include "base/Settings.h"
#include "cards/CardFiles.h"
#include "timeclock/SetSection.h"
#include "cards/CorrectionLog.h"
#include "timeclock/DayRoutine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    RecorderState s(dir.path());
    if (!bench::FillState(s, QDate(2012, 3, 31))) // 31 days, the longest block
        return 1;
    ManualClock clock(s.now);
    MemorySettingsStore settings;
    CorrectionLog log(s, clock, dir.path());
    const SetValues set = SetValues::Read(settings, dir.path());
    CardFiles files(s, log, clock, set);

    const QString tcj = dir.filePath(u"TCJ00.csv"_s);
    const double hand = bench::MedianMs(31, [&] {
        s.card.Clear();
        files.WriteAllCards(CardExportRange::CurrentMonth, tcj);
    });
    QFile written(tcj);
    written.open(QIODevice::ReadOnly);
    const QByteArray bytes = written.readAll();
    written.close();

    qint64 sink = 0;
    const QString bare = dir.filePath(u"bare.csv"_s);
    const double base = bench::MedianMs(31, [&] {
        CardBuffer b(dir.path());
        for (int n = 101; n <= 208; ++n)
            sink += b.LoadCard(n);
        // The same durable write as every data file: the file and its folder synced.
        sink += SaveFileBytes(bare, bytes).ok ? 0 : 1;
    });
    std::printf("TCJ00.csv of 108 full cards: %lld bytes, %lld lines\n", (long long)bytes.size(),
                (long long)bytes.count("\r\n"));
    std::printf("write TCJ00.csv %.3f ms; LoadCard x108 + durable write of its bytes %.3f ms\n", hand, base);
    std::printf("bench_cardfiles TCJ00.csv ratio %.2f (target <= 3)\n", hand / base);
    return sink < 0;
}
