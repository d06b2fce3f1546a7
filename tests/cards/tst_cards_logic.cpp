/*
 * Tests the card logic without a window: how a card's two months become grid rows, cells and
 * column widths, how a month's work hours are summed, how PDF glyph text is added as an update,
 * and how the correction log keeps, scans, prunes, encodes and lists its entries. CardsFixture
 * supplies the shared state for employee 105 (山田) on a clock that starts at 09:15:30 on 6 March
 * 2012, with February and March 2012 as the card's months unless another date is given. The
 * correction tests drive CardCorrection in the order the window uses it: Open, then SetCorrection,
 * Hazusu, Modosu or Kosin, then Close, after which the log and the card on disk are read back.
 */
#include "CardsFixture.h"
#include "cards/CardCorrection.h"
#include "cards/CardFiles.h"
#include "cards/CardGrid.h"
#include "cards/CardWork.h"
#include "cards/LogFile.h"
#include "print/PdfUnicode.h"
#include "cards/LogListing.h"
#include "store/CardFile.h"
#include "base/CodePage.h"
#include "base/DateTimeValue.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace {
// An unreadable or missing file gives an empty array, which decodes as no lines.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// A correction entry as the log writes it.
QString Entry(const QString& head, int kind, const QString& old, const QString& now,
              const QString& stamp = u"120306091530"_s) {
    // Builds the form the log writes: head, a yymmddhhmmss stamp, the kind, a tab, the old value
    // in brackets, a tab and the new value; Entry(u"1052012/03/05 月2", 1, "", "08:30") gives
    // "1052012/03/05 月2120306091530" + "1\t[]\t08:30".
    return head + stamp + QString::number(kind) + u"\t["_s + old + u"]\t"_s + now;
}
} // namespace

class TestCardsLogic : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void layout_rowsAndLabels();
    void layout_headings_data();
    void layout_headings();
    void cellTexts_data();
    void cellTexts();
    void widths();
    void markColors();
    void work_month_data();
    void work_month();
    void work_acrossTheMonthEnd_data();
    void work_acrossTheMonthEnd();
    void pdfGlyphText();

    void log_entryForms();
    void log_sortedWithoutDuplicates();
    void log_scanByKindAndLayout();
    void log_scanStopsAtBadEntry_data();
    void log_scanStopsAtBadEntry();
    void log_deleteAndPrune();
    void log_todayRequestsMarked();
    void logFile_exactBytesAndRoundTrip();
    void logFile_damagedKeepsTheRest_data();
    void logFile_damagedKeepsTheRest();
    void log_writtenAfterEveryChange();
    void listing();

    void correction_inquiryThenApply();
    void correction_requestsSurviveAKill_data();
    void correction_requestsSurviveAKill();
    void correction_marks_data();
    void correction_marks();
    void correction_heldBackAndDeleted();
    void correction_editableRows();
    void correction_boardOnly();
};

// Row 0 holds the headings, rows 1 to 28 the days of February 2015 and rows 29 to 59 March, with
// no blank row between, hence 60 rows; today, 10 March, is row 29 + 9 = 38, the last row that
// takes times.
void TestCardsLogic::layout_rowsAndLabels() {
    CardsFixture f(true, QDate(2015, 3, 10)); // February 2015: 28 days
    CardGrid g;
    BuildCardLayout(g, f.state);
    QCOMPARE(g.RowCount(), 60);
    QCOMPARE(g.Cell(0, 1), u"02/01 日"_s);
    QCOMPARE(g.Cell(0, 29), u"03/01 日"_s);
    QCOMPARE(g.Cell(0, 33), u"03/05 木"_s);
    QCOMPARE(g.Cell(0, 59), u"03/31 火"_s);
    // A label is always seven characters: "MM/DD", a space and the weekday.
    QCOMPARE(g.Cell(0, 29).size(), 7);
    QCOMPARE(RowDate(f.state, 29), QDate(2015, 3, 1));
    QCOMPARE(LastTimeRow(f.state), 38);
    QCOMPARE(DateLabel(QDate(2012, 3, 5)), u"03/05 月"_s);
    QVERIFY(g.BuiltFor(f.state));
    // The layout remembers what it was built for, so a change in the number of pairs means it has
    // to be built again.
    f.state.master.twoPairs = false;
    QVERIFY(!g.BuiltFor(f.state));
}

// Two pairs add the second in/out columns, so the remarks column is 6 with two pairs and 4 with
// one.
void TestCardsLogic::layout_headings_data() {
    QTest::addColumn<bool>("twoPairs");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QList<int>>("widths");
    QTest::newRow("two pairs") << true
                               << QStringList{u"　 日"_s, u"メモ"_s, u"出勤"_s, u"退勤"_s,
                                              u"出"_s, u"退"_s, u"備考"_s}
                               << QList<int>{81, 64, 64, 64, 64, 64, 149};
    QTest::newRow("one pair") << false
                              << QStringList{u"　 日"_s, u"メモ"_s, u"出勤"_s, u"退勤"_s,
                                             u"備考"_s}
                              << QList<int>{81, 64, 64, 64, 149};
}

void TestCardsLogic::layout_headings() {
    QFETCH(bool, twoPairs);
    QFETCH(QStringList, headings);
    QFETCH(QList<int>, widths);
    CardsFixture f(twoPairs);
    CardGrid g;
    BuildCardLayout(g, f.state);
    QCOMPARE(g.ColumnCount(), headings.size());
    for (int c = 0; c < g.ColumnCount(); ++c) {
        QCOMPARE(g.Cell(c, 0), headings[c]);
        QCOMPARE(g.ColumnWidth(c), widths[c]);
    }
}

void TestCardsLogic::cellTexts_data() {
    QTest::addColumn<bool>("twoPairs");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    // The cell text "8:30" has four characters, is not taken as a time and is stored as 2400,
    // which the cell then shows as empty.
    QTest::addColumn<int>("stored"); // TimeCode in the card, -1 for a text column
    QTest::newRow("time") << true << 2 << u"23:59"_s << 12359;
    QTest::newRow("empty time") << true << 3 << u""_s << 0;
    QTest::newRow("no time") << true << 5 << u"8:30"_s << 2400;
    QTest::newRow("memo") << true << 1 << u"休"_s << -1;
    QTest::newRow("remarks two pairs") << true << 6 << u"出張"_s << -1;
    QTest::newRow("remarks one pair") << false << 4 << u"出張"_s << -1;
}

// Writes through StoreCardCell and reads back through CardCellText and the filled grid, for a
// previous-month row and a current-month row.
void TestCardsLogic::cellTexts() {
    QFETCH(bool, twoPairs);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, stored);
    CardsFixture f(twoPairs);
    // Row 5 is 5 February (previous month), row 34 is 5 March (current month).
    for (int row : {5, 34}) {
        StoreCardCell(f.state, column, row, text);
        const TTCB& m = row == 5 ? f.state.card.Card().Previous() : f.state.card.Card().Current();
        const TTCB& other =
            row == 5 ? f.state.card.Card().Current() : f.state.card.Card().Previous();
        if (stored >= 0) {
            // Grid column c is time column c - 1 of the month, so column 2 is Time(1, day).
            QCOMPARE(int(m.Time(column - 1, 5)), stored);
            if (row == 5)
                QCOMPARE(int(other.Time(column - 1, 5)), 0);
        } else if (column == 1) {
            // Memo and remarks are held per day from index 0, so the 5th is index 4.
            QCOMPARE(m.memoColumn[4], text);
        } else {
            QCOMPARE(m.remarksColumn[4], text);
            QVERIFY(row == 34 || other.remarksColumn[4].isEmpty());
        }
        QCOMPARE(CardCellText(f.state, column, row), stored == 2400 ? QString() : text);
    }
    CardGrid g;
    BuildCardLayout(g, f.state);
    FillCardGrid(g, f.state);
    QCOMPARE(g.Cell(column, 34), stored == 2400 ? QString() : text);
}

// Fitting the columns: empty columns take their default widths and the remarks column fills up to
// 338 pixels; filled columns grow with their widest text.
void TestCardsLogic::widths() {
    CardsFixture f(false);
    CardGrid g;
    BuildCardLayout(g, f.state);
    ApplyCardFont(g, 9, 18);
    QCOMPARE(g.DefaultColumnWidth(), 52);
    QCOMPARE(g.ColumnWidth(0), 78);
    QCOMPARE(g.RowHeight(), 22);
    QCOMPARE(g.ColumnWidth(4), 52);
    // Nothing in the columns: the remarks column fills the table up to 338 pixels.
    int width = FitCardColumns(g, f.state);
    // Date column 78, memo 52 and two time columns of 53, so remarks get 338 - 236 = 102; the
    // returned window width adds 50.
    const int sum = 78 + 52 + 2 * 53;
    QCOMPARE(g.ColumnWidth(4), 338 - sum);
    QCOMPARE(width, 338 + 50);
    // Ten full-width characters in a memo count as 20 half widths.
    g.SetCell(1, 3, u"あいうえおかきくけこ"_s);
    g.SetCell(4, 40, QString(60, u'x'));
    width = FitCardColumns(g, f.state);
    // Each half width takes 9 pixels plus 6: the memo's 20 half widths give 186 and 60 x's in the
    // remarks give 546.
    QCOMPARE(g.ColumnWidth(1), 20 * 9 + 6);
    QCOMPARE(g.ColumnWidth(4), 60 * 9 + 6);
    QCOMPARE(width, 60 * 9 + 6 + 78 + 186 + 2 * 53 + 50);
    // Two pairs and a wide font: the remarks column keeps the default width at least.
    CardsFixture two(true);
    BuildCardLayout(g, two.state);
    ApplyCardFont(g, 12, 18);
    FitCardColumns(g, two.state);
    QCOMPARE(g.ColumnWidth(6), 67);
}

// Unchanged cells keep the font colour; candidates are blue, held-back changes purple and invalid
// entries red.
void TestCardsLogic::markColors() {
    const QColor font(Qt::black);
    QCOMPARE(MarkColor(CardMark::Unchanged, font), font);
    QCOMPARE(MarkColor(CardMark::Candidate, font), QColor(0, 0, 255));
    QCOMPARE(MarkColor(CardMark::OnHold, font), QColor(128, 0, 128));
    QCOMPARE(MarkColor(CardMark::Invalid, font), QColor(255, 0, 0));
}

// 08:00 to 16:03 is 8:03; less the 45-minute break it is 7:18 a day, and 31 days give 13578
// minutes, 226:18.
void TestCardsLogic::work_month_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("daysWorked");
    QTest::addColumn<QString>("total");
    // March 2012, every day 08:00-16:03: 8:03 less 45 minutes (7:18 of work asks no more),
    // 7:18.
    QTest::newRow("31-day month") << QDate(2012, 4, 10) << true << 31 << 31 << u"226:18"_s;
    // April 2012 starts on a Sunday; weekdays 09:00-18:09 (8:09 worked), today (the 30th)
    // still in.
    QTest::newRow("starts on a Sunday") << QDate(2012, 4, 30) << false << 30 << 21
                                        << u"163:00"_s;
}

// Fills one month of the card and sums it through the row range that export uses, at noon today.
void TestCardsLogic::work_month() {
    QFETCH(QDate, today);
    QFETCH(bool, previous);
    QFETCH(int, days);
    QFETCH(int, daysWorked);
    QFETCH(QString, total);
    CardsFixture f(false, today);
    RecorderState& s = f.state;
    QVERIFY(s.card.Ensure(105));
    const QDate first = previous ? s.calendar.prevFirstDay : s.calendar.firstDay;
    TTCB& m = previous ? s.card.Card().Previous() : s.card.Card().Current();
    for (int d = 1; d <= days; ++d) {
        const QDate date = first.addDays(d - 1);
        if (previous) {
            // 10800 is 08:00 and 11603 is 16:03.
            m.Time(1, d) = 10800;
            m.Time(2, d) = 11603;
        } else if (date.dayOfWeek() <= 5) {
            m.Time(1, d) = 10900;
            m.Time(2, d) = date == today ? 0 : 11809;
        }
    }
    // The neighbouring month's day is not counted: a pair of its own.
    if (previous)
        s.card.Card().Current().Time(1, 1) = 10700;
    else
        s.card.Card().Previous().Time(1, 1) = 10700;
    const CardRowRange rows =
        RowsOf(s, previous ? CardExportRange::PreviousMonth : CardExportRange::CurrentMonth);
    const MonthWork w = CardMonthWork(s, rows.first, rows.last, QDateTime(today, QTime(12, 0)));
    QCOMPARE(w.days.size(), days);
    QCOMPARE(w.daysWorked, daysWorked);
    QCOMPARE(HoursText(w.totalMinutes), total);
    QCOMPARE(w.missingDays, 0);
    // The first row is the 1st: a Sunday without work when the month starts on one.
    QCOMPARE(DayWorkText(w.days[0]), first.dayOfWeek() == 7 ? QString() : u"7:18"_s);
    QCOMPARE(DayWorkText(w.days.last()), previous ? u"7:18"_s : QString());
}

void TestCardsLogic::work_acrossTheMonthEnd_data() {
    QTest::addColumn<bool>("twoPairs");
    QTest::addColumn<int>("inColumn");
    QTest::addColumn<bool>("nextRow"); // the clock-out in the 1st's row, else in the 29th's
    QTest::newRow("one pair, the clock-out on the 1st") << false << 1 << true;
    QTest::newRow("one pair, the clock-out on the 29th") << false << 1 << false;
    QTest::newRow("two pairs, second pair, the clock-out on the 1st") << true << 3 << true;
}

// A night shift from 22:00 on 29 February to 06:00 on 1 March, with the clock-out either on the
// 1st's row or in the 29th's own row, belongs to February in both cases.
void TestCardsLogic::work_acrossTheMonthEnd() {
    QFETCH(bool, twoPairs);
    QFETCH(int, inColumn);
    QFETCH(bool, nextRow);
    // In at 22:00 on 29 February, out at 06:00 on 1 March; an ordinary 2 March after it.
    CardsFixture f(twoPairs); // today 6 March 2012
    RecorderState& s = f.state;
    TTCB& feb = s.card.Card().Previous();
    TTCB& mar = s.card.Card().Current();
    // The two-pair row also holds 08:00 to 12:00 in the first pair, so the night shift goes in the
    // second.
    if (inColumn == 3) {
        feb.Time(1, 29) = 10800;
        feb.Time(2, 29) = 11200;
    }
    feb.Time(inColumn, 29) = 12200;
    if (nextRow)
        mar.Time(2, 1) = 10600;
    else
        feb.Time(inColumn + 1, 29) = 10600;
    mar.Time(1, 2) = 10900;
    mar.Time(2, 2) = 11800;
    const QDateTime now(QDate(2012, 3, 6), QTime(10, 0));
    const CardRowRange fr = RowsOf(s, CardExportRange::PreviousMonth);
    const MonthWork february = CardMonthWork(s, fr.first, fr.last, now);
    // One pair: 8:00 less 0:45; two pairs (08:00-12:00 too): 12:00, no automatic break.
    const int minutes = inColumn == 3 ? 12 * 60 : 7 * 60 + 15;
    QCOMPARE(DayWorkText(february.days.last()), HoursText(minutes));
    QCOMPARE(february.totalMinutes, minutes);
    QCOMPARE(february.night, 7 * 60);
    QCOMPARE(february.daysWorked, 1);
    QCOMPARE(february.missingDays, 0);
    // The 1st holds the night's morning only: no hours, no mark, not a day worked.
    const CardRowRange mr = RowsOf(s, CardExportRange::CurrentMonth);
    const MonthWork march = CardMonthWork(s, mr.first, mr.last, now);
    // The 1st's row holds only the night's clock-out, so it is not a day worked and not a missing
    // day.
    QCOMPARE(DayWorkText(march.days[0]), QString());
    QCOMPARE(DayWorkText(march.days[1]), u"8:00"_s);
    QCOMPARE(march.daysWorked, 1);
    QCOMPARE(march.totalMinutes, 8 * 60);
    QCOMPARE(march.missingDays, 0);
}

// AddPdfGlyphText appends an incremental update with a new ToUnicode object and leaves the written
// bytes untouched.
void TestCardsLogic::pdfGlyphText() {
    // A document as the PDF writer ends one: a font whose ToUnicode map gives text to glyphs
    // 0 to 2, its cross-references at 500.
    const QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                            "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
                            "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0002> [<7530> <0041> ]\n"
                            "endbfrange\nendcmap\nend\nend\n";
    const QByteArray pdf = "%PDF-1.4\n7 0 obj\n<<\n/Type /Font\n/Subtype /Type0\n/BaseFont "
                           "/NotoSansCJKjp-Regular\n/Encoding /Identity-H\n/DescendantFonts [8 0 R]"
                           "\n/ToUnicode 9 0 R>>\nendobj\n9 0 obj\n<< /Length " +
                           QByteArray::number(cmap.size()) + " >>\nstream\n" + cmap +
                           "endstream\nendobj\nxref\n0 10\ntrailer\n<<\n/Size 10 \n/Info 1 0 R\n"
                           "/Root 2 0 R\n>>\nstartxref\n500 \n%%EOF\n";
    // Glyph 3 is 𠮷; glyph 1 already has its text (田), which stays.
    const PdfGlyphText extra{{"NotoSansCJKjp-Regular", {{1, U'\U00020BB7'}, {3, U'\U00020BB7'}}},
                             {"IPAGothic", {{4, U'\U00020BB7'}}}};
    const QByteArray out = AddPdfGlyphText(pdf, extra);
    QVERIFY(out.startsWith(pdf)); // every byte as written, the update after it
    const QByteArray update = out.mid(pdf.size());
    const qsizetype object = update.indexOf("9 0 obj\n<< /Length ");
    QVERIFY(object >= 0);
    // U+20BB7 is outside the BMP and is written as its UTF-16 surrogate pair D842 DFB7.
    QVERIFY(update.contains("1 beginbfchar\n<0003> <D842DFB7>\nendbfchar\nendcmap"));
    QVERIFY(!update.contains("<0001> <D842DFB7>"));
    // The cross-reference entry points at the new object; the trailer chains to the old one.
    const qsizetype xref = update.indexOf("xref\n");
    // Offsets are counted from the start of the file, so the object's offset in the update is
    // added to the original size and padded to ten digits.
    const QByteArray entry =
        QByteArray::number(pdf.size() + object).rightJustified(10, '0') + " 00000 n \n";
    const QByteArray section = "xref\n0 1\n0000000000 65535 f \n9 1\n" + entry;
    QVERIFY(update.mid(xref).startsWith(section));
    // /Prev 500 is the old startxref, which chains the new section to the previous one.
    const QByteArray trailer = "trailer\n<< /Size 10 /Root 2 0 R /Info 1 0 R /Prev 500 >>\n"
                               "startxref\n" +
                               QByteArray::number(pdf.size() + xref) + "\n%%EOF\n";
    QVERIFY(update.endsWith(trailer));
    // Nothing to add, or nothing laid out as the writer lays it out: the document as it was.
    QCOMPARE(AddPdfGlyphText(pdf, {{"NotoSansCJKjp-Regular", {{2, U'\U00020BB7'}}}}), pdf);
    QCOMPARE(AddPdfGlyphText(pdf.left(pdf.indexOf("trailer")), extra),
             pdf.left(pdf.indexOf("trailer")));
}

// Correction entries sort before operation entries, since they start with 1 and operations with
// 300, and by date among themselves.
void TestCardsLogic::log_entryForms() {
    CardsFixture f;
    f.state.card.Card().Current().Time(1, 5) = 10815;
    // An applied entry (kind 2) records the card's old value, 10815 shown as 08:15; the remarks
    // request (kind 1) has nothing old to record.
    f.log.AddCorrectionEntry(kKindApplied, 2, f.Row(QDate(2012, 3, 5)), u"08:30"_s);
    f.log.AddCorrectionEntry(kKindRequest, 6, f.Row(QDate(2012, 2, 29)), u"出張"_s);
    f.clock.Set(QDateTime(QDate(2012, 3, 6), QTime(12, 0)));
    f.log.AddOperationEntry(u"起動"_s);
    f.clock.Set(QDateTime(QDate(2012, 3, 6), QTime(9, 15, 30)));
    f.log.AddOperationEntry(u"日時変更"_s);
    QCOMPARE(f.log.Entries(),
             (QStringList{u"1052012/02/29 水6120306091530"_s + u"1\t[]\t出張"_s,
                          u"1052012/03/05 月2120306091530"_s + u"2\t[08:15]\t08:30"_s,
                          u"300"_s + QString::number(DateTimeToValue(f.clock.Now()), 'g', 15) +
                              u"\t日時変更"_s,
                          u"30040974.5\t起動"_s}));
    // The value is written with 15 significant digits, so 09:15:30 begins 40974.38.
    QCOMPARE(f.log.Entries()[2].mid(0, 11), u"30040974.38"_s);
}

// AddEntry keeps the list sorted and drops duplicates; "10ab" is dropped as equal to "10AB", so
// case is ignored and the first one stays.
void TestCardsLogic::log_sortedWithoutDuplicates() {
    CardsFixture f;
    for (const QString& e : {u"3004.5\tb"_s, u"2081x"_s, u"1052012"_s, u"1032012"_s,
                             u"1052012"_s, u"10AB"_s, u"10ab"_s})
        f.log.AddEntry(e);
    QCOMPARE(f.log.Entries(),
             (QStringList{u"1032012"_s, u"1052012"_s, u"10AB"_s, u"2081x"_s, u"3004.5\tb"_s}));
    f.log.AddCorrectionEntry(kKindRequest, 2, 35, u"08:30"_s);
    // The identical second request is dropped like any duplicate, so only one entry is added.
    f.log.AddCorrectionEntry(kKindRequest, 2, 35, u"08:30"_s);
    QCOMPARE(f.Corrections().size(), 5);
}

// The scan yields one employee's entries of the chosen kinds and maps each stored column to the
// current layout; entries dated outside the card's two months are skipped.
void TestCardsLogic::log_scanByKindAndLayout() {
    CardsFixture f(false);
    const QString day = u"1052012/03/05 月"_s;
    f.log.AddEntry(Entry(day + u'2', 1, u""_s, u"08:30"_s));
    f.log.AddEntry(Entry(day + u'2', 2, u""_s, u"08:30"_s, u"120306091531"_s));
    f.log.AddEntry(Entry(day + u'4', 1, u""_s, u"13:00"_s));
    f.log.AddEntry(Entry(day + u'6', 1, u"a"_s, u"b"_s));
    // 31 January and 1 April fall outside February and March, so the scan passes over them.
    f.log.AddEntry(Entry(u"1052012/01/31 火2"_s, 1, u""_s, u"09:00"_s)); // before the card
    f.log.AddEntry(Entry(u"1052012/04/01 日2"_s, 1, u""_s, u"09:00"_s)); // after it
    f.log.AddEntry(Entry(u"1062012/03/05 月2"_s, 1, u""_s, u"07:00"_s));
    // Kind 9 belongs to no kind set, so no scan returns it.
    f.log.AddEntry(u"1052012/03/05 月2120306091530"_s + u"9\t[]\tx"_s); // kind 9: never
    auto scan = [&](int n, int kinds) {
        QStringList found;
        f.log.ResetScan();
        CorrectionEntryFields e;
        while (f.log.NextCorrectionEntry(n, kinds, &e) == ScanResult::Found)
            found << u"%1,%2,%3,%4,%5,%6"_s.arg(e.column).arg(e.row).arg(e.dateLabel, e.oldValue,
                                                                        e.newValue)
                         .arg(e.kind);
        return found;
    };
    // One pair: the second clock-in is skipped, the remarks come back in column 4.
    QCOMPARE(scan(105, kKindsRequests),
             (QStringList{u"2,34,03/05 月,,08:30,1"_s, u"4,34,03/05 月,a,b,1"_s}));
    QCOMPARE(scan(105, kKindsApplied), QStringList{u"2,34,03/05 月,,08:30,2"_s});
    QCOMPARE(scan(105, kKindsBoth).size(), 3);
    f.state.master.twoPairs = true;
    QCOMPARE(scan(105, kKindsRequests),
             (QStringList{u"2,34,03/05 月,,08:30,1"_s, u"4,34,03/05 月,,13:00,1"_s,
                          u"6,34,03/05 月,a,b,1"_s}));
    QCOMPARE(scan(106, kKindsBoth), QStringList{u"2,34,03/05 月,,07:00,1"_s});
    QCOMPARE(scan(104, kKindsBoth), QStringList());
}

// Each bad entry sorts between the two good ones, so the scan reaches it after the first.
void TestCardsLogic::log_scanStopsAtBadEntry_data() {
    QTest::addColumn<QString>("bad");
    QTest::newRow("date") << Entry(u"1052012/02/3x 月2"_s, 1, u""_s, u"08:00"_s);
    QTest::newRow("column 7") << Entry(u"1052012/03/01 木7"_s, 1, u""_s, u"08:00"_s);
    QTest::newRow("column x") << Entry(u"1052012/03/01 木x"_s, 1, u""_s, u"08:00"_s);
    QTest::newRow("markers") << u"1052012/03/01 木2120306091530"_s + u"1 [] 08:00"_s;
}

// The scan stops at the bad entry with DataError and calls the handler once; the good entry after
// it is not returned.
void TestCardsLogic::log_scanStopsAtBadEntry() {
    QFETCH(QString, bad);
    CardsFixture f;
    int errors = 0;
    f.log.SetDataErrorHandler([&] { ++errors; });
    f.log.AddEntry(Entry(u"1052012/02/01 水2"_s, 1, u""_s, u"08:00"_s));
    f.log.AddEntry(bad);
    f.log.AddEntry(Entry(u"1052012/03/05 月2"_s, 1, u""_s, u"08:30"_s));
    f.log.ResetScan();
    CorrectionEntryFields e;
    QCOMPARE(f.log.NextCorrectionEntry(105, kKindsRequests, &e), ScanResult::Found);
    // Row 1 is 1 February.
    QCOMPARE(e.row, 1);
    QCOMPARE(f.log.NextCorrectionEntry(105, kKindsRequests, &e), ScanResult::DataError);
    QCOMPARE(errors, 1);
}

// DeleteCorrectionEntries only removes the kinds given for the employee in the card buffer, 105;
// employee 106's request stays.
void TestCardsLogic::log_deleteAndPrune() {
    CardsFixture f;
    f.log.AddEntry(Entry(u"1052012/02/01 水2"_s, 1, u""_s, u"08:00"_s));
    f.log.AddEntry(Entry(u"1052012/03/05 月2"_s, 2, u""_s, u"08:30"_s));
    f.log.AddEntry(Entry(u"1062012/03/05 月2"_s, 1, u""_s, u"07:00"_s));
    f.log.AddEntry(u"30040939.5\told"_s);  // 2012/01/31 12:00
    f.log.AddEntry(u"30040940.25\tnew"_s); // 2012/02/01 06:00
    f.log.DeleteCorrectionEntries(kKindsRequests); // employee 105 is in the buffer
    QCOMPARE(f.Corrections(), (QStringList{Entry(u"1052012/03/05 月2"_s, 2, u""_s, u"08:30"_s),
                                           Entry(u"1062012/03/05 月2"_s, 1, u""_s, u"07:00"_s)}));
    // Pruning at 1 March drops both operation entries, which are older, and keeps the March
    // corrections.
    f.log.PruneLog(QDate(2012, 3, 1));
    QCOMPARE(f.log.Entries(), QStringList(f.Corrections()));
    QCOMPARE(f.Corrections().size(), 2);
    f.log.AddEntry(u"30040939.5\told"_s);
    f.log.AddEntry(u"30040940.25\tnew"_s);
    f.log.AddEntry(Entry(u"1052012/01/31 火2"_s, 1, u""_s, u"08:00"_s));
    // At 1 February the 31 January operation and correction go and the one at 06:00 on 1 February
    // stays, last since operations sort after corrections.
    f.log.PruneLog(QDate(2012, 2, 1));
    QCOMPARE(f.log.Entries().size(), 3);
    QCOMPARE(f.log.Entries().last(), u"30040940.25\tnew"_s);
    f.log.DeleteCorrectionEntries(kKindsBoth);
    QCOMPARE(f.Corrections(), QStringList{Entry(u"1062012/03/05 月2"_s, 1, u""_s, u"07:00"_s)});
}

// MarkTodayRequests sets flags only for today's requests (kind 1) in time columns: column 2 gives
// 0x40 and column 5 gives 0x08, so remarks, applied entries, yesterday's requests and unknown
// employees set nothing.
void TestCardsLogic::log_todayRequestsMarked() {
    CardsFixture f(true);
    const QString today = u"2012/03/06 火"_s;
    f.log.AddEntry(Entry(u"105"_s + today + u'2', 1, u""_s, u"08:00"_s));
    f.log.AddEntry(Entry(u"105"_s + today + u'5', 1, u""_s, u"17:00"_s));
    f.log.AddEntry(Entry(u"105"_s + today + u'6', 1, u""_s, u"x"_s));   // remarks: no flag
    f.log.AddEntry(Entry(u"106"_s + today + u'3', 2, u""_s, u"12:00"_s)); // applied: no flag
    f.log.AddEntry(Entry(u"1072012/03/05 月2"_s, 1, u""_s, u"08:00"_s)); // yesterday
    f.log.AddEntry(Entry(u"999"_s + today + u'2', 1, u""_s, u"08:00"_s)); // no such employee
    f.log.MarkTodayRequests();
    QCOMPARE(int(f.state.todayFlags[105]), 0x40 | 0x08);
    QCOMPARE(int(f.state.todayFlags[106]), 0);
    QCOMPARE(int(f.state.todayFlags[107]), 0);
    f.state.todayFlags.fill(0);
    // With one pair columns 4 and 5 are not time columns, so the column 5 request no longer sets
    // 0x08.
    f.state.master.twoPairs = false; // columns 4 and 5 are not time columns then
    f.log.MarkTodayRequests();
    QCOMPARE(int(f.state.todayFlags[105]), 0x40);
}

void TestCardsLogic::logFile_exactBytesAndRoundTrip() {
    // Every character, the line's CR and LF included, is written as four upper-case hex digits of
    // its code masked with kLogFileMask, and each line ends in a plain CR LF.
    QCOMPARE(EncodeLogFile({u"A"_s}), QByteArray("5A825ACE5AC9\r\n"));
    QCOMPARE(EncodeLogFile({u"休"_s}).left(4), QByteArray::number(0x4F11 ^ kLogFileMask, 16)
                                                   .toUpper());
    CardsFixture f;
    f.log.AddEntry(Entry(u"1052012/03/05 月2"_s, 1, u""_s, u"08:30"_s));
    f.log.AddEntry(Entry(u"1052012/03/05 月6"_s, 2, u"旧"_s, u"新　メモ"_s));
    f.log.AddEntry(u"30040974.5\t起動"_s);
    QVERIFY(f.log.SaveLogFile().ok);
    const QByteArray bytes = FileBytes(f.log.FilePath());
    QVERIFY(bytes.endsWith("\r\n"));
    for (char c : bytes.chopped(2))
        QVERIFY2(QByteArrayView("0123456789ABCDEF").contains(c), &c);
    // A second log reading the same folder gets back every entry exactly.
    CorrectionLog again(f.state, f.clock, f.tmp.path());
    QVERIFY(again.LoadLogFile());
    QCOMPARE(again.Entries(), f.log.Entries());
}

// An empty damage adds two digits to the end, giving an odd count; "5G82" is not hex; lower-case
// hex is read without counting as damage.
void TestCardsLogic::logFile_damagedKeepsTheRest_data() {
    QTest::addColumn<QByteArray>("damage"); // replaces the first four digits of line two
    QTest::addColumn<int>("kept");
    QTest::newRow("odd length") << QByteArray() << 3;
    QTest::newRow("not hex") << QByteArray("5G82") << 2;
    QTest::newRow("lower case") << QByteArray("5a82") << 3;
}

void TestCardsLogic::logFile_damagedKeepsTheRest() {
    QFETCH(QByteArray, damage);
    QFETCH(int, kept);
    const QStringList entries{u"1012012/03/05 月2"_s, u"1022012/03/05 月2"_s, u"3001\tX"_s};
    QByteArray bytes = EncodeLogFile(entries);
    bytes.chop(2);
    // The second line starts after the first line's characters plus its CR and LF, four digits
    // each.
    const qsizetype second = (entries[0].size() + 2) * 4;
    if (damage.isEmpty())
        bytes.append("5A");
    else
        bytes.replace(second, 4, damage);
    bool damaged = false;
    const QStringList lines = DecodeLogFile(bytes, &damaged);
    // An odd tail still leaves all three lines, while a bad digit loses only the line that holds
    // it.
    QCOMPARE(lines.size(), kept);
    QCOMPARE(lines.first(), entries.first());
    QCOMPARE(lines.last(), entries.last());
    QCOMPARE(damaged, damage != "5a82");

    // Through the log: the program starts with what could be read and keeps the damaged
    // file aside before the next write replaces it.
    CardsFixture f;
    QFile file(f.log.FilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes + "\r\n");
    file.close();
    // Start reads what it can, adds "起動" (hence kept + 1), keeps the damaged file as ErrTC300.dat
    // and then rewrites the log file.
    f.log.Start();
    QCOMPARE(f.log.Entries().size(), kept + 1);
    QCOMPARE(QFile::exists(f.tmp.filePath(u"ErrTC300.dat"_s)), damaged);
    QCOMPARE(DecodeLogFile(FileBytes(f.log.FilePath())), f.log.Entries());
}

// Each change writes the whole log file at once, except inside a Batch, which defers the write
// until the batch ends.
void TestCardsLogic::log_writtenAfterEveryChange() {
    CardsFixture f;
    QVERIFY(!QFile::exists(f.log.FilePath()));
    // With no file Start begins with an empty log, adds "起動" and writes it.
    f.log.Start(); // no file: an empty log and "起動"
    QCOMPARE(DecodeLogFile(FileBytes(f.log.FilePath())), f.log.Entries());
    QCOMPARE(OperationText(f.log.Entries().constFirst()), u"起動"_s);
    f.log.AddCorrectionEntry(kKindRequest, 2, 35, u"08:30"_s);
    QCOMPARE(DecodeLogFile(FileBytes(f.log.FilePath())).size(), 2);
    {
        CorrectionLog::Batch batch(f.log);
        f.log.AddCorrectionEntry(kKindRequest, 3, 35, u"17:30"_s);
        QCOMPARE(DecodeLogFile(FileBytes(f.log.FilePath())).size(), 2);
    }
    QCOMPARE(DecodeLogFile(FileBytes(f.log.FilePath())).size(), 3);
    // Deleting the requests leaves only "起動" in the file.
    f.log.DeleteCorrectionEntries(kKindsRequests);
    QCOMPARE(DecodeLogFile(FileBytes(f.log.FilePath())).size(), 1);
    f.clock.Advance(60000);
    // Finish appends "終了" and writes the file a last time.
    QVERIFY(f.log.Finish().ok);
    const QStringList last = DecodeLogFile(FileBytes(f.log.FilePath()));
    QCOMPARE(last.size(), 2);
    QCOMPARE(OperationText(last.last()), u"終了"_s);
}

// Board names follow the board's cells rather than employee numbers; a name not on the board maps
// to 0.
void TestCardsLogic::listing() {
    CardsFixture f(false);
    f.PutEmployee(106, u"佐藤"_s, 1, 1);
    f.PutEmployee(107, u"鈴木"_s, 0, 2);
    QCOMPARE(BoardNames(f.state), (QStringList{u"山田"_s, u"鈴木"_s, u"佐藤"_s}));
    QCOMPARE(EmployeeOfName(f.state, u"佐藤"_s), 106);
    QCOMPARE(EmployeeOfName(f.state, u"誰"_s), 0);
    f.log.AddEntry(Entry(u"1052012/03/05 月2"_s, 1, u""_s, u"08:30"_s));
    f.log.AddEntry(Entry(u"1052012/03/05 月2"_s, 2, u""_s, u"08:30"_s, u"120306091531"_s));
    f.log.AddEntry(Entry(u"1052012/03/05 月6"_s, 2, u"a"_s, u""_s));
    QStringList lines;
    QVERIFY(ListCorrections(f.log, f.state, u"山田"_s, kKindsRequests, &lines));
    // An empty old value is shown as 空欄; a request shows its new value as (申請) and an applied
    // change as (新).
    QCOMPARE(lines, QStringList{u"山田 | 03/05 月 | 出勤 | (旧) 空欄 → (申請) 08:30"_s});
    lines.clear();
    QVERIFY(ListCorrections(f.log, f.state, u"山田"_s, kKindsApplied, &lines));
    QCOMPARE(lines, (QStringList{u"山田 | 03/05 月 | 出勤 | (旧) 空欄 → (新) 08:30"_s,
                                 u"山田 | 03/05 月 | 備考 | (旧) a → (新) 空欄"_s}));
    lines.clear();
    QVERIFY(ListCorrections(f.log, f.state, u"山田"_s, kKindsBoth, &lines));
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].contains(u"(申請)"_s) && lines[1].contains(u"(新) 08:30"_s));

    const QDateTime at(QDate(2012, 3, 6), QTime(9, 15, 30));
    // OperationLines passes over correction entries and turns each operation's day value into
    // date, weekday and time.
    QCOMPARE(OperationLines({u"1052012"_s, u"300"_s + QString::number(DateTimeToValue(at), 'g',
                                                                      15) + u"\t起動"_s}),
             QStringList{u"03/06 火 09:15:30 起動"_s});
    // A listing file is the title with the output time, a line of 70 dashes and then the listing
    // lines.
    const QStringList file = ListingFileLines(kKindsApplied, u"全員"_s, at, lines);
    QCOMPARE(file[0], u"〔 訂正済ログ 〕  対象：全員  出力日時：03/06 火 09:15"_s);
    QCOMPARE(file[1], QString(70, u'-'));
    QCOMPARE(file.mid(2), lines);
    QVERIFY(ListingTitle(kKindsBoth, u"山田"_s, at).startsWith(u"〔 申請中＋訂正済ログ 〕  対象：山田"_s));
    QVERIFY(ListingTitle(kKindsRequests, u"山田"_s, at).startsWith(u"〔 申請中の訂正ログ 〕  "_s));
}

// An employee's inquiry stores a request only; the administrator's correction then applies it to
// the card and logs it as applied.
void TestCardsLogic::correction_inquiryThenApply() {
    CardsFixture f;
    CardGrid grid;
    const int today = f.TodayRow();
    {
        CardCorrection inquiry(f.state, f.log, grid);
        inquiry.Open(CardWindowMode::Inquiry);
        // Today, 6 March, is row 29 + 6, the last row that takes times.
        QCOMPARE(inquiry.LastTimeRow(), 29 + 6);
        // The text is taken without its surrounding blanks; the returned status shows the old
        // value, here empty.
        QCOMPARE(inquiry.SetCorrection(2, today, u" 08:30 "_s), u" 訂正前： 空欄"_s);
        QCOMPARE(inquiry.Mark(2, today), CardMark::OnHold);
        QVERIFY(inquiry.Close().ok);
    }
    QCOMPARE(f.Corrections(), QStringList{Entry(u"1052012/03/06 火2"_s, 1, u""_s, u"08:30"_s)});
    // A clock-in requested for today changes the punch state to 1 in the board state and in the
    // card header, while the card's time stays empty until it is applied.
    QCOMPARE(int(f.state.punchState[105]), 1);
    QCOMPARE(int(f.state.card.Card().Current().Time(1, 6)), 0);
    QCOMPARE(int(f.state.card.Card().header.punchState), 1);

    CardBuffer onDisk(f.tmp.path());
    QVERIFY(onDisk.Ensure(105));
    QCOMPARE(int(onDisk.Card().header.punchState), 1); // the state change was saved

    f.state.mode = Mode::Admin;
    f.clock.Advance(3600 * 1000);
    CardCorrection admin(f.state, f.log, grid);
    admin.Open(CardWindowMode::Correction);
    // The pending request shows as a blue candidate holding the requested time.
    QCOMPARE(admin.Mark(2, today), CardMark::Candidate);
    QCOMPARE(grid.Cell(2, today), u"08:30"_s);
    // The request stays in the log while the window shows it: a kill now loses nothing.
    const QStringList request = f.Corrections();
    QCOMPARE(request.size(), 1);
    QCOMPARE(admin.KosinQuestion(),
             u"青の訂正データで訂正を行いますか？。\n\n訂正実施( 青 → 黒 )： 1 セル\n"
             u"訂正無し( 紫 )： 0 セル\nエラー　( 赤 )： 0 セル"_s);
    // Kosin applies the blue cells; today's row was among them.
    QVERIFY(admin.Kosin().todayTouched);
    QCOMPARE(admin.Mark(2, today), CardMark::Unchanged);
    QCOMPARE(int(f.state.card.Card().Current().Time(1, 6)), 10830);
    // Applying today's clock-in also moves the card's last punch to 08:30.
    QCOMPARE(ValueToDateTime(f.state.card.Card().header.lastPunch),
             QDateTime(QDate(2012, 3, 6), QTime(8, 30)));
    const QString applied =
        Entry(u"1052012/03/06 火2"_s, 2, u""_s, u"08:30"_s, u"120306101530"_s);
    QCOMPARE(f.Corrections(), request + QStringList{applied});
    QVERIFY(admin.Close().ok);
    QCOMPARE(f.Corrections(), QStringList{applied}); // the closing took the request out
    CardBuffer fresh(f.tmp.path());
    QVERIFY(fresh.Ensure(105));
    QCOMPARE(int(fresh.Card().Current().Time(1, 6)), 10830);
}

void TestCardsLogic::correction_requestsSurviveAKill_data() {
    QTest::addColumn<bool>("correction");
    QTest::newRow("inquiry: a new request") << false;
    QTest::newRow("correction: applied, held back") << true;
}

// KillPoints snapshots the card and log files on disk; each Take adds one snapshot and CheckEach
// compares the requests between them.
void TestCardsLogic::correction_requestsSurviveAKill() {
    // Requests waiting in TC300.dat stay there while the card window shows them: a kill at
    // any moment, the window open for minutes included, leaves each one as it was or as the
    // closing wrote it.
    QFETCH(bool, correction);
    CardsFixture f;
    f.log.Start();
    const int today = f.TodayRow(), fifth = f.Row(QDate(2012, 3, 5));
    const int remarks = f.state.LastColumn();
    f.log.AddCorrectionEntry(kKindRequest, 2, today, u"08:30"_s);
    f.log.AddCorrectionEntry(kKindRequest, remarks, fifth, u"出張"_s);
    f.clock.Advance(60 * 1000);
    KillPoints kills(f);
    const QStringList before = kills.Requests(0);
    QCOMPARE(before.size(), 2);

    CardGrid grid;
    CardCorrection c(f.state, f.log, grid);
    c.Open(correction ? CardWindowMode::Correction : CardWindowMode::Inquiry);
    kills.Take(); // killed while the window is open
    QCOMPARE(kills.disks.size(), 2);
    // Opening the window must not rewrite the log, so the first two snapshots match.
    QCOMPARE(kills.disks[1].log, kills.disks[0].log); // the opening wrote nothing
    QCOMPARE(grid.Cell(2, today), u"08:30"_s);
    c.SetCorrection(3, today, u"17:30"_s);
    if (correction) {
        // The remarks change is held back and stays a request; only today's clock-in and
        // clock-out, two cells, are applied.
        c.Hazusu(remarks, fifth); // held back, kept as a request
        QCOMPARE(c.Kosin().cells, 2);
        QCOMPARE(int(f.state.card.Card().Current().Time(1, 6)), 10830);
    }
    QVERIFY(c.Close().ok);
    kills.Take();
    const QStringList after = kills.Requests(kills.disks.size() - 1);
    // After a correction only the held-back remarks request remains; after an inquiry the new
    // 17:30 joins the two waiting requests.
    QCOMPARE(after.size(), correction ? 1 : 3);
    QVERIFY(after.last().endsWith(correction ? u"\t[]\t出張"_s : u"\t[]\t17:30"_s));
    kills.CheckEach(before, after);
    // Applying wrote the card and the log; the closing one write of the log, then the card.
    QCOMPARE(kills.disks.size(), correction ? 5 : 4);
}

// Column 3 on 5 March holds 09:00; the mark and status depend on the mode, the column and whether
// the text is a valid time.
void TestCardsLogic::correction_marks_data() {
    QTest::addColumn<bool>("correction");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mark");
    QTest::addColumn<QString>("status");
    const int cand = int(CardMark::Candidate), hold = int(CardMark::OnHold),
              bad = int(CardMark::Invalid), same = int(CardMark::Unchanged);
    QTest::newRow("time, admin") << true << 3 << u"17:00"_s << cand << u" 訂正前：09:00"_s;
    QTest::newRow("time, employee") << false << 3 << u"17:00"_s << hold << u" 訂正前：09:00"_s;
    // Times need five characters and minutes below 60, so "8:30" and "08:60" are invalid.
    QTest::newRow("four characters") << true << 3 << u"8:30"_s << bad << u" 訂正前：09:00"_s;
    QTest::newRow("minutes 60") << true << 3 << u"08:60"_s << bad << u" 訂正前：09:00"_s;
    QTest::newRow("deleted") << true << 3 << u""_s << cand << u" 訂正前：09:00"_s;
    // The text is taken without its tab, equals the stored time and is no correction, so the
    // status is empty.
    QTest::newRow("back to stored") << true << 3 << u"09:00\t"_s << same << u""_s;
    QTest::newRow("memo word") << false << 1 << u"休"_s << hold << u" 訂正前： 空欄"_s;
    // The remarks column takes any text, even one that looks like a time.
    QTest::newRow("remarks any text") << true << 6 << u"8:30"_s << cand << u" 訂正前： 空欄"_s;
}

void TestCardsLogic::correction_marks() {
    QFETCH(bool, correction);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, mark);
    QFETCH(QString, status);
    CardsFixture f;
    f.state.card.Card().Current().Time(2, 5) = 10900;
    CardGrid grid;
    CardCorrection c(f.state, f.log, grid);
    c.Open(correction ? CardWindowMode::Correction : CardWindowMode::Inquiry);
    const int row = f.Row(QDate(2012, 3, 5));
    QCOMPARE(c.SetCorrection(column, row, text), status);
    QCOMPARE(int(c.Mark(column, row)), mark);
    QCOMPARE(c.StatusFor(column, row), status);
    c.Recount();
    QCOMPARE(c.Candidates() + c.OnHold() + c.Invalid(), mark == int(CardMark::Unchanged) ? 0 : 1);
    // Modosu restores the stored value in the grid and removes the mark, so no count is left.
    c.Modosu(column, row);
    QCOMPARE(c.Mark(column, row), CardMark::Unchanged);
    QCOMPARE(grid.Cell(column, row), CardCellText(f.state, column, row));
    QCOMPARE(c.Candidates() + c.OnHold() + c.Invalid(), 0);
}

// Of four changes on 5 March, two applied ones, one held back and one invalid: the log gets two
// applied entries and one request, and the invalid one is dropped.
void TestCardsLogic::correction_heldBackAndDeleted() {
    CardsFixture f;
    f.state.card.Card().Current().Time(1, 5) = 10900;
    f.state.card.Card().Current().Time(2, 5) = 11800;
    CardGrid grid;
    const int row = f.Row(QDate(2012, 3, 5));
    {
        CardCorrection c(f.state, f.log, grid);
        c.Open(CardWindowMode::Correction);
        c.SetCorrection(2, row, QString());   // delete 09:00
        c.SetCorrection(3, row, u"19:00"_s);  // held back below
        c.SetCorrection(6, row, u"8:30x"_s);  // remarks: any text
        // Row + 1 is 6 March; "8:30" is red and never logged.
        c.SetCorrection(2, row + 1, u"8:30"_s); // red: dropped
        c.Hazusu(3, row);
        c.Recount();
        QCOMPARE(c.Candidates(), 2);
        QCOMPARE(c.OnHold(), 1);
        QCOMPARE(c.Invalid(), 1);
        // The changes are on 5 March, not today's row, so Kosin does not report today as touched.
        QVERIFY(!c.Kosin().todayTouched); // not today's row
        QCOMPARE(int(f.state.card.Card().Current().Time(1, 5)), 0);
        // 11800 is 18:00; the held-back 19:00 is not applied.
        QCOMPARE(int(f.state.card.Card().Current().Time(2, 5)), 11800);
        QCOMPARE(f.state.card.Card().Current().remarksColumn[4], u"8:30x"_s);
        QCOMPARE(c.Mark(3, row), CardMark::OnHold);
        QCOMPARE(c.Mark(2, row + 1), CardMark::Invalid);
        QVERIFY(c.Close().ok);
    }
    QCOMPARE(f.Corrections().size(), 3);
    QCOMPARE(f.Corrections()[0], Entry(u"1052012/03/05 月2"_s, 2, u"09:00"_s, u""_s));
    QCOMPARE(f.Corrections()[1], Entry(u"1052012/03/05 月3"_s, 1, u"18:00"_s, u"19:00"_s));
    QCOMPARE(f.Corrections()[2], Entry(u"1052012/03/05 月6"_s, 2, u""_s, u"8:30x"_s));
    // Opened by the employee, the held-back change comes back purple.
    CardCorrection again(f.state, f.log, grid);
    again.Open(CardWindowMode::Inquiry);
    QCOMPARE(again.Mark(3, row), CardMark::OnHold);
    QCOMPARE(again.Mark(2, row + 1), CardMark::Unchanged);
    QCOMPARE(f.Corrections()[1], Entry(u"1052012/03/05 月3"_s, 1, u"18:00"_s, u"19:00"_s));
    // Closed without a change, it is the one request still: written back in its place.
    f.clock.Advance(60 * 1000);
    // Closing writes the unchanged request back with the new time stamp, 09:16:30, a minute later.
    QVERIFY(again.Close().ok);
    QCOMPARE(f.Corrections().size(), 3);
    QCOMPARE(f.Corrections()[1],
             Entry(u"1052012/03/05 月3"_s, 1, u"18:00"_s, u"19:00"_s, u"120306091630"_s));
}

// Time columns can be edited only up to today's row; memo and remarks down to the last row; the
// date column, columns beyond the layout and the heading row never.
void TestCardsLogic::correction_editableRows() {
    CardsFixture f(false);
    CardGrid grid;
    CardCorrection c(f.state, f.log, grid);
    c.Open(CardWindowMode::Correction);
    const int today = f.TodayRow(), last = grid.RowCount() - 1;
    QVERIFY(c.Editable(2, today) && c.Editable(3, 1));
    QVERIFY(!c.Editable(2, today + 1) && !c.Editable(3, last));
    QVERIFY(c.Editable(1, last) && c.Editable(4, last));
    QVERIFY(!c.Editable(0, 3) && !c.Editable(5, 3) && !c.Editable(2, 0));
}

// HyojiDake only changes the board: employee 105's cell state becomes 1, the header flag is set
// and the counts are shown with one repaint.
void TestCardsLogic::correction_boardOnly() {
    struct View : BoardView {
        QString counts;
        int repaints = 0;
        void ShowCounts(const QString& t) override { counts = t; }
        void RepaintBoard() override { ++repaints; }
    } view;
    CardsFixture f;
    CardGrid grid;
    CardCorrection c(f.state, f.log, grid);
    c.Open(CardWindowMode::Inquiry);
    QVERIFY(!c.WasIn());
    c.HyojiDake(&view);
    QCOMPARE(int(f.state.cellState[0][1]), 1);
    QVERIFY(f.state.card.Card().header.cellState);
    QCOMPARE(view.counts, u" 出勤 ： 1 　退勤 ： 0"_s);
    QCOMPARE(view.repaints, 1);
    QVERIFY(c.Close().ok);
    // The header flag reaches the file on Close, while today's clock-in stays empty.
    CardBuffer fresh(f.tmp.path());
    QVERIFY(fresh.Ensure(105));
    QVERIFY(fresh.Card().header.cellState);
    QCOMPARE(int(fresh.Card().Current().Time(1, 6)), 0);
}

QTEST_GUILESS_MAIN(TestCardsLogic)
#include "tst_cards_logic.moc"
