// The month's summary (月次集計) of 108 employees with their five earlier months: every card
// read, paired, added up by the day, the week and the month, and checked against the 36
// agreement, against reading the same card files through LoadCard alone. The summary of
// September 2026 (the cards' previous month) with an agreement year from April reads the 108
// cards and the 108 cards of each of April..August; those earlier months are snapshots of the
// archive, written as a month shift writes them and read (and checked) as the summary window
// reads them when it opens. The first must stay within three times the second.
#include "BenchState.h"
#include "archive/Archive.h"
#include "archive/ArchiveMonths.h"
#include "cards/CardMonths.h"
#include "payroll/MonthSummary.h"
#include "store/MasterFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString data = dir.filePath(u"DAT"_s), kept = dir.filePath(u"Archive"_s);
    QDir().mkpath(data);
    RecorderState s(data);
    // Today 15 October 2026: the cards hold September and October.
    if (!bench::FillState(s, QDate(2026, 10, 15)))
        return 1;
    for (int n = bench::kFirstEmployee; n < bench::kFirstEmployee + bench::kEmployees; ++n)
        s.names[n] = u"山田%1"_s.arg(n);
    // April..August kept as the shifts keep them: each month the current month of its cards.
    QList<YearMonth> earlier;
    for (int m = 8; m >= 4; --m) {
        const YearMonth ym{2026, m};
        earlier << ym;
        const QString folder = dir.filePath(u"DAT-%1"_s.arg(m));
        QDir().mkpath(folder);
        RecorderState then(folder);
        then.master.year = quint16(ym.year);
        then.master.month = quint16(ym.month);
        if (!bench::FillState(then, ym.First().addDays(14)) || !SaveMaster(folder, then.master))
            return 1;
        QString error;
        const auto files = MonthSnapshotFiles(then, ym.First(), &error);
        if (!files || !SaveFolderWhole(kept, MonthFolderName(ym.First()), *files))
            return 1;
    }
    const WorkRules rules;
    const YearMonth september{2026, 9};

    qsizetype rows = 0;
    QString flags;
    const double summary = bench::MedianMs(21, [&] {
        s.card.Clear();
        ArchiveMonths archive(kept);
        CardMonths months = RecorderCardMonths(s, &archive);
        const MonthSummary m = SummarizeMonth(s, months, september, rules, s.now);
        rows = m.rows.size();
        flags = FlagsText(m.rows.value(0).work.agreement);
    });
    qint64 sink = 0;
    const double load = bench::MedianMs(21, [&] {
        CardBuffer cards(data);
        for (int n = bench::kFirstEmployee; n < bench::kFirstEmployee + bench::kEmployees; ++n)
            sink += cards.LoadCard(n);
        for (const YearMonth& ym : earlier) {
            CardBuffer b(QDir(kept).filePath(MonthFolderName(ym.First())));
            for (int n = bench::kFirstEmployee; n < bench::kFirstEmployee + bench::kEmployees; ++n)
                sink += b.LoadCard(n);
        }
    });
    if (rows != bench::kEmployees)
        return 1;
    std::printf("summary of September 2026: %lld employees, the first flagged %s\n",
                (long long)rows, qPrintable(flags));
    std::printf("summary %.3f ms; LoadCard of the %d cards it reads %.3f ms\n", summary,
                bench::kEmployees * 6, load);
    std::printf("bench_summary ratio %.2f (target <= 3)\n", summary / load);
    return sink < 0;
}
