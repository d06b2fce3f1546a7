// The month's summary (月次集計) of 108 employees with their five earlier months: every card
// read, paired, added up by the day, the week and the month, and checked against the 36
// agreement, against reading the same card files through LoadCard alone. The summary of
// September 2026 (the cards' previous month) with an agreement year from April reads the 108
// cards and the 108 cards of each of April..August; those earlier months lie in folders of
// card files here, one folder a month, as the months kept before the cards will. The first
// must stay within three times the second.
#include "BenchState.h"
#include "cards/CardMonths.h"
#include "cards/MonthSummary.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
// Earlier months as folders "yyyy-MM" of card files, the month in each card's current month.
class FolderMonths : public MonthSource {
  public:
    FolderMonths(QString root, QList<YearMonth> months)
        : root_(std::move(root)), months_(std::move(months)) {}
    static QString Folder(const QString& root, YearMonth m) {
        return QDir(root).filePath(u"%1-%2"_s.arg(m.year).arg(m.month, 2, 10, QChar(u'0')));
    }
    QList<YearMonth> MonthsKept() const override { return months_; }
    MonthPunches Punches(int n, YearMonth m) override {
        if (!months_.contains(m))
            return {};
        CardBuffer b(Folder(root_, m));
        if (!b.LoadCard(n))
            return {MonthPunches::Unreadable, {}, CardFileName(n)};
        return {MonthPunches::Kept, CardPunches(b.Card(), 0, m.Days(), true), {}};
    }

  private:
    QString root_;
    QList<YearMonth> months_;
};
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString data = dir.filePath(u"DAT"_s);
    QDir().mkpath(data);
    RecorderState s(data);
    // Today 15 October 2026: the cards hold September and October.
    if (!bench::FillState(s, QDate(2026, 10, 15)))
        return 1;
    for (int n = bench::kFirstEmployee; n < bench::kFirstEmployee + bench::kEmployees; ++n)
        s.names[n] = u"山田%1"_s.arg(n);
    QList<YearMonth> earlier;
    for (int m = 8; m >= 4; --m) {
        const YearMonth ym{2026, m};
        earlier << ym;
        QDir().mkpath(FolderMonths::Folder(dir.path(), ym));
        CardBuffer b(FolderMonths::Folder(dir.path(), ym));
        for (int n = bench::kFirstEmployee; n < bench::kFirstEmployee + bench::kEmployees; ++n) {
            b.Put(bench::FullCard(n));
            if (!b.SaveCard().ok)
                return 1;
        }
    }
    FolderMonths archive(dir.path(), earlier);
    const WorkRules rules;
    const YearMonth september{2026, 9};

    qsizetype rows = 0;
    QString flags;
    const double summary = bench::MedianMs(21, [&] {
        s.card.Clear();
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
            CardBuffer b(FolderMonths::Folder(dir.path(), ym));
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
