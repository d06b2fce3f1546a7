// The PDF of every card of one month (108 full cards, two pairs) against the cheapest PDF Qt
// makes of the same text: every text of every page shaped once and drawn as one glyph run a
// page, without rules, shading or colours. Both load every card, fill the card grid and write
// their file whole; the card PDF must stay within 1.5 times that floor and under 2 ms of
// processor time a page.
#include "BenchState.h"
#include "cards/CardFiles.h"
#include "print/CardPdf.h"
#include "ui/Fonts.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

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

// Two measurements taken in turns, round by round, so that a change of the machine's pace
// during the run weighs on both alike; the medians of each.
template <typename F, typename G>
std::pair<double, double> MedianCpuMsInTurns(int rounds, F f, G g) {
    std::vector<double> a, b;
    for (int i = 0; i < rounds; ++i) {
        std::clock_t start = std::clock();
        f();
        a.push_back(double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC);
        start = std::clock();
        g();
        b.push_back(double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC);
    }
    return {bench::Median(a), bench::Median(b)};
}

// Every text a card's page shows, in reading order.
QStringList PageTexts(const CardSheet& sheet, const QDate& printed, int number, int count) {
    QStringList texts{sheet.displayName, sheet.monthText, sheet.legalName,
                      sheet.memo,        u"本人"_s,       u"承認"_s};
    const int lastColumn = sheet.grid.ColumnCount() - 1;
    for (int c = 0; c <= lastColumn; ++c)
        texts << sheet.grid.Cell(c, 0);
    texts << u"勤務"_s;
    for (int r = sheet.first; r <= sheet.last; ++r) {
        for (int c = 0; c <= lastColumn; ++c)
            texts << sheet.grid.Cell(c, r);
        texts << DayWorkText(sheet.work.days.value(r - sheet.first));
    }
    texts << u"出勤日数"_s << QString::number(sheet.work.daysWorked) + u"日"_s << u"勤務時間合計"_s
          << HoursText(sheet.work.totalMinutes) << u"打刻漏れ"_s
          << QString::number(sheet.work.missingDays) + u"日"_s
          << u"印刷日 "_s + printed.toString(u"yyyy/MM/dd"_s)
          << u"%1 / %2"_s.arg(number).arg(count);
    return texts;
}

// The floor: the same texts, one font, one glyph run a page, each text on a line of its own
// at whole-dot positions, every text shaped once.
QByteArray FloorPdf(const CardPages& pages, const QDate& printed) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    SetUpCardPdfWriter(writer);
    QFont font(u"ＭＳ ゴシック"_s);
    font.setPixelSize(38);
    const QRawFont raw = QRawFont::fromFont(font);
    QHash<QString, std::pair<QList<quint32>, QList<QPointF>>> shaped;
    QPainter p(&writer);
    const QList<CardSheet>& sheets = pages.Sheets();
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        if (i > 0)
            writer.newPage();
        QList<quint32> glyphs;
        QList<QPointF> positions;
        qreal x = 150, y = 200;
        for (const QString& text : PageTexts(sheets[i], printed, int(i + 1), int(sheets.size()))) {
            auto it = shaped.find(text);
            if (it == shaped.end()) {
                const QList<quint32> g = raw.glyphIndexesForString(text);
                QList<QPointF> at;
                qreal advance = 0;
                for (const QPointF& a : raw.advancesForGlyphIndexes(g)) {
                    at << QPointF(advance, 0);
                    advance += a.x();
                }
                it = shaped.insert(text, {g, at});
            }
            glyphs.append(it->first);
            for (const QPointF& pos : it->second)
                positions << QPointF(qRound(x + pos.x()), y);
            x += 230;
            if (x > 1800) {
                x = 150;
                y += 72;
            }
        }
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        p.drawGlyphRun(QPointF(0, 0), run);
    }
    p.end();
    return bytes;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterFontSubstitutes();
    // The folder to work in may be given (the PDFs stay there to be looked at).
    QTemporaryDir tmp(argc > 1 ? QString::fromLocal8Bit(argv[1]) + u"/bench_pdf-XXXXXX"_s
                               : QDir::tempPath() + u"/bench_pdf-XXXXXX"_s);
    tmp.setAutoRemove(argc <= 1);
    RecorderState s(tmp.path());
    if (!bench::FillState(s, QDate(2012, 3, 31))) // 31 days, the longest month
        return 1;
    const QList<int> employees = BoardOrder(s);
    if (employees.size() != bench::kEmployees)
        return 1;
    const QString pdfPath = QDir(tmp.path()).filePath(u"cards.pdf"_s);
    const QDateTime now(s.calendar.today, QTime(18, 0));
    const QString floorPath = QDir(tmp.path()).filePath(u"floor.pdf"_s);
    constexpr int kRounds = 11;

    const auto writeFloor = [&] {
        s.card.Clear();
        const CardPages pages = CollectCardPages(s, CardPdfMonth::Current, employees, now);
        if (!SaveFileBytes(floorPath, FloorPdf(pages, s.calendar.today)))
            std::exit(1);
    };
    const auto writePdf = [&] {
        s.card.Clear();
        QList<int> unreadable;
        if (!SaveCardsPdf(pdfPath, s, CardPdfMonth::Current, employees, now, {}, &unreadable) ||
            !unreadable.isEmpty())
            std::exit(1);
    };
    // The figures, printed last: the ratio to the floor, and the time a page against 2 ms.
    std::vector<std::pair<QByteArray, double>> ratios, pageBudgets;
    const auto measure = [&](const char* what, const char* name) {
        writeFloor(); // warm: fonts found, files cached
        writePdf();
        const auto [floorCpu, pdfCpu] = MedianCpuMsInTurns(kRounds, writeFloor, writePdf);
        std::printf("%s\n", what);
        std::printf("  floor PDF, %d pages: processor %7.1f ms (%lld bytes)\n", bench::kEmployees,
                    floorCpu, QFileInfo(floorPath).size());
        std::printf("  card PDF, %d pages:  processor %7.1f ms (%lld bytes), %.2f ms a page\n",
                    bench::kEmployees, pdfCpu, QFileInfo(pdfPath).size(),
                    pdfCpu / bench::kEmployees);
        std::printf("  ratio card PDF / floor: %.2f (target at most 1.5; under 2 ms a page)\n",
                    pdfCpu / floorCpu);
        ratios.emplace_back(name, pdfCpu / floorCpu);
        pageBudgets.emplace_back(name, pdfCpu / bench::kEmployees / 2.0);
    };
    measure("full cards (two pairs every day, a memo and a remark every day):", "full");

    // What both need: every card loaded, its grid filled and its spans added up.
    const double loadCpu = MedianCpuMs(kRounds, [&] {
        s.card.Clear();
        CollectCardPages(s, CardPdfMonth::Current, employees, now);
    });
    std::printf("  every card loaded, grid filled, spans added: processor %7.1f ms\n", loadCpu);

    // The same for cards of an ordinary month: two pairs on weekdays, weekends empty, a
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
    measure("ordinary month:", "ordinary");
    if (argc > 1)
        std::printf("PDFs kept: %s, %s\n", qPrintable(pdfPath), qPrintable(floorPath));
    for (const auto& [name, r] : ratios)
        std::printf("bench_pdf %s card/floor ratio %.2f (target <= 1.5)\n", name.constData(), r);
    for (const auto& [name, r] : pageBudgets)
        std::printf("bench_pdf %s page/2ms ratio %.2f (target <= 1)\n", name.constData(), r);
    return 0;
}
