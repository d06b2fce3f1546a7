// The PDF of every card of one month (108 full cards, two pairs) against writing TCJ00.csv of
// the same month with the card files' own writer. Both load every card, fill the card grid
// and write their file whole; the PDF must stay within five times the CSV.
#include "BenchState.h"
#include "base/Clock.h"
#include "base/Settings.h"
#include "cards/CardFiles.h"
#include "cards/CardPdf.h"
#include "cards/CorrectionLog.h"
#include "timeclock/DayRoutine.h"
#include "ui/Fonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {
// Processor time of this process, median of the rounds: wall time on a shared machine also
// counts the neighbours.
template <typename F> double MedianCpuMs(int rounds, F f) {
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const std::clock_t start = std::clock();
        f();
        ms.push_back(double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC);
    }
    return bench::Median(ms);
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterFontSubstitutes();
    // The folder to work in may be given (the PDF stays there to be looked at).
    QTemporaryDir tmp(argc > 1 ? QString::fromLocal8Bit(argv[1]) + u"/bench_pdf-XXXXXX"_s
                               : QDir::tempPath() + u"/bench_pdf-XXXXXX"_s);
    tmp.setAutoRemove(argc <= 1);
    RecorderState s(tmp.path());
    if (!bench::FillState(s, QDate(2012, 3, 31))) // 31 days, the longest month
        return 1;
    const QList<int> employees = BoardOrder(s);
    if (employees.size() != bench::kEmployees)
        return 1;
    ManualClock clock(s.now);
    MemorySettingsStore settings;
    CorrectionLog log(s, clock, tmp.path());
    CardFiles files(s, log, clock, settings, tmp.path());
    const QString pdfPath = QDir(tmp.path()).filePath(u"cards.pdf"_s);
    constexpr int kRounds = 15;

    QString csvPath;
    const auto writeCsv = [&] {
        s.card.Clear();
        const BrowseFile f = files.WriteBrowseFile(CardExportRange::CurrentMonth);
        if (!f.saved)
            std::exit(1);
        csvPath = f.path;
    };
    const auto writePdf = [&] {
        s.card.Clear();
        QList<int> unreadable;
        if (!SaveCardsPdf(pdfPath, s, CardPdfMonth::Current, employees, &unreadable) ||
            !unreadable.isEmpty())
            std::exit(1);
    };
    writeCsv(); // warm: fonts found, files cached
    writePdf();
    const double csvWall = bench::MedianMs(kRounds, writeCsv);
    const double pdfWall = bench::MedianMs(kRounds, writePdf);
    const double csvCpu = MedianCpuMs(kRounds, writeCsv);
    const double pdfCpu = MedianCpuMs(kRounds, writePdf);
    // Where the PDF's time goes: the pages drawn into memory without a file; what both
    // files need (every card loaded and its grid filled); and the drawing without any card
    // work, the page of one card drawn 108 times with every text already shaped (Qt's PDF
    // engine and our page code).
    const double drawCpu = MedianCpuMs(kRounds, [&] {
        s.card.Clear();
        CardsPdf(s, CardPdfMonth::Current, employees);
    });
    const double loadCpu = MedianCpuMs(kRounds, [&] {
        s.card.Clear();
        CardGrid grid;
        BuildCardLayout(grid, s);
        for (const int n : employees) {
            s.card.Ensure(n);
            FillCardGrid(grid, s);
        }
    });
    const double engineCpu = MedianCpuMs(kRounds, [&] {
        s.card.Ensure(employees.first());
        CardGrid grid;
        BuildCardLayout(grid, s);
        FillCardGrid(grid, s);
        CardPdf pdf;
        pdf.AddPage(s, grid, CardPdfMonth::Current); // shapes every text once
        for (int i = 1; i < bench::kEmployees; ++i)
            pdf.AddPage(s, grid, CardPdfMonth::Current);
        pdf.Finish();
    });

    std::printf("TCJ00.csv, %d cards, one month: wall %7.1f ms, processor %7.1f ms (%lld bytes)\n",
                bench::kEmployees, csvWall, csvCpu, QFileInfo(csvPath).size());
    std::printf("PDF, %d pages:                   wall %7.1f ms, processor %7.1f ms (%lld bytes)\n",
                bench::kEmployees, pdfWall, pdfCpu, QFileInfo(pdfPath).size());
    std::printf("  the pages in memory only:      processor %7.1f ms\n", drawCpu);
    std::printf("  every card loaded, grid filled: processor %7.1f ms (both files do this)\n",
                loadCpu);
    std::printf("  one card's page drawn %d times: processor %7.1f ms (drawing only)\n",
                bench::kEmployees, engineCpu);
    std::printf("ratio PDF / TCJ00.csv: wall %.2f, processor %.2f (target at most 5)\n",
                pdfWall / csvWall, pdfCpu / csvCpu);

    // The same against cards of an ordinary month: two pairs on weekdays, weekends empty, a
    // remark one day in five, the memo only on Sundays.
    for (const int n : employees) {
        s.card.Ensure(n);
        TTCB& m = s.card.Card().Current();
        for (int d = 1; d <= 31; ++d) {
            const bool weekend = QDate(2012, 3, d).dayOfWeek() >= 6;
            for (int col = 1; col <= 4; ++col)
                m.Time(col, d) = weekend ? 0 : m.Time(col, d);
            m.memoColumn[d - 1] = QDate(2012, 3, d).dayOfWeek() == 7 ? u"休"_s : QString();
            if (weekend || d % 5)
                m.remarksColumn[d - 1].clear();
        }
        if (!s.card.SaveCard().ok)
            return 1;
    }
    writeCsv();
    writePdf();
    const double csvOrdinary = MedianCpuMs(kRounds, writeCsv);
    const double pdfOrdinary = MedianCpuMs(kRounds, writePdf);
    std::printf("ordinary month: TCJ00.csv processor %.1f ms, PDF %.1f ms, ratio %.2f\n",
                csvOrdinary, pdfOrdinary, pdfOrdinary / csvOrdinary);
    if (argc > 1)
        std::printf("PDF kept: %s\n", qPrintable(pdfPath));
    return 0;
}
