// The PDF of every card of one month, 108 full cards with two pairs, against what writing
// TCJ00.csv of the same month costs: LoadCard of every card, the card grid filled, and a bare
// write of a CSV file of the same rows.
#include "cards/CardPdf.h"
#include "ui/Fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
constexpr int kEmployees = 108;

CardRecord FullCard(int n) {
    CardRecord c;
    c.header.employeeNo = quint8(n);
    c.header.keyCode = quint16(48 + n - 101);
    c.header.column = (n - 101) / 20;
    c.header.row = (n - 101) % 20 + 1;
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

// Processor time of this process: the machine is shared, so wall time says little.
template <typename F> double MedianMs(int rounds, F f) {
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const std::clock_t start = std::clock();
        f();
        ms.push_back(double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The CSV lines of the month for the card in the buffer, as the card file writer lays them out.
QStringList CsvBlock(const RecorderState& s, const CardGrid& g, int first, int last) {
    QStringList lines;
    const TTCA& h = s.card.Card().header;
    const QString commas(g.ColumnCount() - 1, u',');
    lines << h.displayName + commas << h.legalName + commas << h.memo + commas;
    QStringList heading;
    for (int c = 0; c < g.ColumnCount(); ++c)
        heading << g.Cell(c, 0);
    lines << heading.join(u',');
    for (int r = first; r <= last; ++r) {
        QStringList fields;
        for (int c = 0; c < g.ColumnCount(); ++c)
            fields << g.Cell(c, r);
        lines << fields.join(u',');
    }
    lines << QString();
    return lines;
}
} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    RegisterFontSubstitutes();
    QTemporaryDir tmp;
    RecorderState s(tmp.path());
    s.master.twoPairs = true;
    CalendarValues& c = s.calendar;
    c.today = QDate(2012, 3, 6);
    c.year = 2012, c.month = 3, c.day = 6, c.daysInMonth = 31;
    c.firstDay = QDate(2012, 3, 1);
    c.prevYear = 2012, c.prevMonth = 2, c.prevDays = 29;
    c.prevFirstDay = QDate(2012, 2, 1);
    QList<int> employees;
    for (int n = 101; n < 101 + kEmployees; ++n) {
        const CardRecord card = FullCard(n);
        s.card.Put(card);
        if (!s.card.SaveCard())
            return 1;
        s.cellEmployee[card.header.column][card.header.row] = n;
        s.highestColumn = std::max(s.highestColumn, int(card.header.column));
        s.highestRow = std::max(s.highestRow, int(card.header.row));
        employees << n;
    }
    if (EmployeesInBoardOrder(s).size() != kEmployees)
        return 1;
    const auto [first, last] = CardPdfRows(s, CardPdfMonth::Current);
    const QString pdfPath = QDir(tmp.path()).filePath(u"cards.pdf"_s);
    const QString csvPath = QDir(tmp.path()).filePath(u"TCJ00.csv"_s);
    constexpr int kRounds = 5;

    const double csvMs = MedianMs(kRounds, [&] {
        s.card.Clear();
        CardGrid g;
        BuildCardLayout(g, s);
        QStringList lines;
        for (const int n : employees) {
            s.card.Ensure(n);
            FillCardGrid(g, s);
            lines << CsvBlock(s, g, first, last);
        }
        SaveTextFile(csvPath, lines);
    });
    const double pdfMs = MedianMs(kRounds, [&] {
        s.card.Clear();
        QList<int> unreadable;
        if (!SaveCardsPdf(pdfPath, s, CardPdfMonth::Current, employees, &unreadable) ||
            !unreadable.isEmpty())
            std::exit(1);
    });
    // Where the time goes: drawing into memory, and one page drawn over and over.
    const double drawMs = MedianMs(kRounds, [&] {
        s.card.Clear();
        CardsPdf(s, CardPdfMonth::Current, employees);
    });
    const double samePageMs = MedianMs(kRounds, [&] {
        CardGrid g;
        BuildCardLayout(g, s);
        FillCardGrid(g, s);
        CardPdf pdf;
        for (int i = 0; i < kEmployees; ++i)
            pdf.AddPage(s, g, CardPdfMonth::Current);
        pdf.Finish();
    });
    std::printf("PDF in memory only: %.1f ms; one loaded card drawn %d times: %.1f ms\n", drawMs,
                kEmployees, samePageMs);
    std::printf("TCJ00-like CSV, %d cards, one month: %8.1f ms (%lld bytes)\n", kEmployees, csvMs,
                QFileInfo(csvPath).size());
    std::printf("PDF, %d pages:                       %8.1f ms (%lld bytes)\n", kEmployees, pdfMs,
                QFileInfo(pdfPath).size());
    std::printf("ratio PDF / CSV: %.2f (target at most 5)\n", pdfMs / csvMs);
    return 0;
}
