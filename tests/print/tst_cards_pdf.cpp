// The printable time cards read back as text and as a picture.
#include "cards/CardsFixture.h"
#include "print/PdfText.h"
#include "cards/CardFiles.h"
#include "print/CardPdf.h"
#include "print/CardPrint.h"
#include "ui/Fonts.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QPageSize>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTest>

namespace {
void SetTime(CardRecord& c, bool previous, int day, int column, int hhmm) {
    (previous ? c.Previous() : c.Current()).Time(column, day) = quint16(hhmm ? 10000 + hhmm : 0);
}

// Fields of a printed row: runs of text separated by two blanks or more.
QStringList Fields(const QString& line) {
    static const QRegularExpression gap(u"\\s{2,}"_s);
    return line.trimmed().split(gap);
}

// The totals under the table: their captions and values hold no blanks, and the row sets them
// closer than two blanks apart.
QStringList TotalsFields(const QString& line) {
    static const QRegularExpression blanks(u"\\s+"_s);
    return line.trimmed().split(blanks);
}

bool HasPixel(const QImage& img, const QRect& area, bool (*test)(QColor)) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(img.pixelColor(x, y)))
                return true;
    return false;
}
} // namespace

class TestCardsPdf : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        RegisterFontSubstitutes();
        if (!HavePoppler())
            QFAIL("pdftotext and pdftoppm are needed (poppler-utils, see scripts/deps.sh)");
    }
    void everyEmployeeInBoardOrder_data();
    void everyEmployeeInBoardOrder();
    void holidayDeletedValueTwoPairs();
    void longRemark_data();
    void longRemark();
    void pageNamesStampsAndText_data();
    void pageNamesStampsAndText();
    void threeEmployeesMonth();
    void printedAsThePdf();
    void noPrinterNoDialog();
    void printPaperWatch();
    void unreadableCardLeftOut();
    void footPast60ManagerAndMissing_data();
    void footPast60ManagerAndMissing();
    void writeFailure();
};

void TestCardsPdf::everyEmployeeInBoardOrder_data() {
    QTest::addColumn<bool>("twoPairs");
    QTest::addColumn<CardPdfMonth>("month");
    QTest::newRow("one pair, current month") << false << CardPdfMonth::Current;
    QTest::newRow("two pairs, previous month") << true << CardPdfMonth::Previous;
}

void TestCardsPdf::everyEmployeeInBoardOrder() {
    QFETCH(bool, twoPairs);
    QFETCH(CardPdfMonth, month);
    const bool prev = month == CardPdfMonth::Previous;
    CardsFixture f(twoPairs); // 山田 at column 0, row 1
    // Board order is by column, then row: 佐藤 (0,2) before 鈴木 (1,1), though registered last.
    f.PutEmployee(106, u"鈴木　一郎"_s, 1, 1);
    f.PutEmployee(107, u"佐藤"_s, 0, 2);
    const QList<int> order = BoardOrder(f.state);
    QCOMPARE(order, (QList<int>{105, 107, 106}));
    // Each employee a different day with different times, the last day of the month too;
    // 勤務 the working time, the automatic break taken off (8:45 less 45 minutes).
    const int days = prev ? f.state.calendar.prevDays : f.state.calendar.daysInMonth;
    const struct {
        int n, day, in, out;
        const char16_t* work;
        const char16_t* night;
    } sample[] = {{105, 1, 900, 1800, u"8:00", u"0:00"},
                  {106, 2, 830, 1715, u"8:00", u"0:00"},
                  {107, days, 2200, 2359, u"1:59", u"1:59"}};
    for (const auto& e : sample) {
        QVERIFY(f.state.card.Ensure(e.n));
        SetTime(f.state.card.Card(), prev, e.day, 1, e.in);
        SetTime(f.state.card.Card(), prev, e.day, 2, e.out);
        QVERIFY(f.state.card.SaveCard());
    }
    const QString path = f.tmp.filePath(u"cards.pdf"_s);
    QList<int> unreadable;
    QVERIFY(SaveCardsPdf(path, f.state, month, order, f.clock.Now(), {}, &unreadable));
    QVERIFY(unreadable.isEmpty());

    const QList<QStringList> pages = PdfPages(path);
    QCOMPARE(pages.size(), 3);
    const QStringList names{u"山田"_s, u"佐藤"_s, u"鈴木　一郎"_s};
    const QDate first = prev ? f.state.calendar.prevFirstDay : f.state.calendar.firstDay;
    for (int i = 0; i < 3; ++i) {
        const QStringList& page = pages[i];
        // pdftotext turns the ideographic space inside a name into blanks.
        QString name = names[i];
        QVERIFY2(QString(page[0]).remove(u' ').contains(name.remove(u'　')), qPrintable(page[0]));
        QVERIFY(page[0].contains(prev ? u"2012年2月分"_s : u"2012年3月分"_s));
        const QString heading = LineStartingWith(page, u"日"_s);
        QCOMPARE(Fields(heading),
                 twoPairs ? QStringList({u"日"_s, u"メモ"_s, u"出勤"_s, u"退勤"_s, u"出"_s, u"退"_s,
                                         u"勤務"_s, u"備考"_s})
                          : QStringList({u"日"_s, u"メモ"_s, u"出勤"_s, u"退勤"_s, u"勤務"_s,
                                         u"備考"_s}));
        // Every date of the month on a line of its own, in order, and no other month's.
        int at = -1;
        for (int d = 0; d < days; ++d) {
            const QString label = DateLabel(first.addDays(d));
            const int line = int(page.indexOf(QRegularExpression(
                u"^\\s*"_s + QRegularExpression::escape(label) + u"(\\s.*)?$"_s)));
            QVERIFY2(line > at, qPrintable(label));
            at = line;
        }
        QVERIFY(LineStartingWith(page, DateLabel(first.addDays(-1))).isNull());
        QVERIFY(LineStartingWith(page, DateLabel(first.addDays(days))).isNull());
        // This employee's times in the row of their day, nobody else's.
        const auto& e = *std::find_if(std::begin(sample), std::end(sample),
                                      [&](const auto& x) { return x.n == order[i]; });
        const auto hhmm = [](int v) {
            return u"%1:%2"_s.arg(v / 100, 2, 10, QChar(u'0')).arg(v % 100, 2, 10, QChar(u'0'));
        };
        QCOMPARE(Fields(LineStartingWith(page, DateLabel(first.addDays(e.day - 1)))),
                 QStringList({DateLabel(first.addDays(e.day - 1)), hhmm(e.in), hhmm(e.out),
                              QString::fromUtf16(e.work)}));
        int timeLines = 0;
        for (const QString& l : page)
            timeLines += l.contains(u':') && l.contains(u'/');
        QCOMPARE(timeLines, 1);
        QCOMPARE(TotalsFields(LineStartingWith(page, u"出勤日数"_s)),
                 QStringList({u"出勤日数"_s, u"1日"_s, u"勤務時間合計"_s,
                              QString::fromUtf16(e.work), u"打刻漏れ"_s, u"0日"_s, u"時間外"_s,
                              u"0:00"_s, u"時間外60h超"_s, u"0:00"_s, u"深夜"_s, QString::fromUtf16(e.night), u"休日"_s,
                              u"0:00"_s}));
    }
}

void TestCardsPdf::holidayDeletedValueTwoPairs() {
    CardsFixture f(true);
    RecorderState& s = f.state;
    QVERIFY(s.card.Ensure(105));
    CardRecord& c = s.card.Card();
    c.header.legalName = u"山田 太郎 主任"_s;
    c.header.memo = u"第二工場"_s;
    c.Current().memoColumn[19] = u"休"_s; // 20 March, a holiday
    c.Current().remarksColumn[19] = u"休日出勤"_s;
    SetTime(c, false, 20, 1, 900);
    SetTime(c, false, 20, 2, 1200);
    SetTime(c, false, 5, 1, 830);
    SetTime(c, false, 5, 2, 1200);
    SetTime(c, false, 5, 3, 1300);
    SetTime(c, false, 5, 4, 1730);
    // A sign the card font lacks comes from another font.
    c.Current().remarksColumn[4] = u"打合せ\u263A"_s;
    SetTime(c, false, 6, 1, 845);
    SetTime(c, false, 6, 2, 1200); // deleted by a pending correction below
    SetTime(c, false, 6, 3, 1310);
    SetTime(c, false, 6, 4, 1800);
    c.Current().Time(2, 7) = 2400; // an unparsable value prints as nothing

    CardGrid grid;
    BuildCardLayout(grid, s);
    FillCardGrid(grid, s);
    const int deletedRow = f.Row(QDate(2012, 3, 6));
    grid.SetCell(3, deletedRow, QString()); // as the card window shows the deletion
    CardPages pdf(f.clock.Now());
    pdf.Add(s, grid, CardPdfMonth::Current, [&](int column, int row) {
        return column == 3 && row == deletedRow ? CardMark::Candidate : CardMark::Unchanged;
    });
    QCOMPARE(pdf.PageCount(), 1);
    const QString path = f.tmp.filePath(u"one.pdf"_s);
    QVERIFY(SaveFileBytes(path, pdf.Pdf()));

    const QList<QStringList> pages = PdfPages(path);
    QCOMPARE(pages.size(), 1);
    const QStringList& page = pages[0];
    QVERIFY(page.join(u'\n').contains(u"山田 太郎 主任"_s));
    QVERIFY(page.join(u'\n').contains(u"第二工場"_s));
    QCOMPARE(Fields(LineStartingWith(page, u"03/20 火"_s)),
             QStringList({u"03/20 火"_s, u"休"_s, u"09:00"_s, u"12:00"_s, u"3:00"_s,
                          u"休日出勤"_s}));
    QCOMPARE(Fields(LineStartingWith(page, u"03/05 月"_s)),
             QStringList({u"03/05 月"_s, u"08:30"_s, u"12:00"_s, u"13:00"_s, u"17:30"_s,
                          u"8:00"_s, u"打合せ\u263A"_s}));
    // Today, its first clock-out's deletion pending: the stored 12:00 on the page (struck
    // through), the hours those of the card as stored, and a note that says so.
    QCOMPARE(Fields(LineStartingWith(page, u"03/06 火"_s)),
             QStringList({u"03/06 火"_s, u"08:45"_s, u"12:00"_s, u"13:10"_s, u"18:00"_s,
                          u"8:05"_s}));
    // Two pairs a day: no automatic break; 03/06's 8:05 is 0:05 over the day.
    QCOMPARE(TotalsFields(LineStartingWith(page, u"出勤日数"_s)),
             QStringList({u"出勤日数"_s, u"3日"_s, u"勤務時間合計"_s, u"19:05"_s, u"打刻漏れ"_s,
                          u"0日"_s, u"時間外"_s, u"0:05"_s, u"時間外60h超"_s, u"0:00"_s, u"深夜"_s, u"0:00"_s, u"休日"_s,
                          u"0:00"_s}));
    QVERIFY(LineStartingWith(page, u"※ 未確定の訂正"_s).contains(u"訂正前の記録"_s));
    QCOMPARE(Fields(LineStartingWith(page, u"03/07 水"_s)), QStringList({u"03/07 水"_s}));

    // The picture: one pixel per 0.1 mm. The table starts 43 mm down, rows 7.2 mm high.
    const QImage img = PdfPageImage(path, 1, f.tmp.filePath(u"page"_s));
    QVERIFY(!img.isNull());
    const auto rowArea = [](int day, int x0, int x1) {
        const int top = 430 + 72 * day;
        return QRect(x0, top + 6, x1 - x0, 60);
    };
    const auto pink = [](QColor c) { return c.red() > 245 && c.green() < 240 && c.blue() < 240; };
    const auto white = [](QColor c) { return c.red() > 250 && c.green() > 250 && c.blue() > 250; };
    const auto red = [](QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; };
    const auto blue = [](QColor c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; };
    // The holiday row is shaded across, an ordinary day is not; its date is red.
    QVERIFY(pink(img.pixelColor(1900, 430 + 72 * 20 + 30)));
    QVERIFY(white(img.pixelColor(1900, 430 + 72 * 21 + 30)));
    QVERIFY(HasPixel(img, rowArea(20, 160, 370), red));
    // Sunday 4 March red, Saturday 3 March blue, Monday 5 March neither.
    QVERIFY(HasPixel(img, rowArea(4, 160, 370), red));
    QVERIFY(HasPixel(img, rowArea(3, 160, 370), blue));
    QVERIFY(!HasPixel(img, rowArea(5, 160, 370), red) &&
            !HasPixel(img, rowArea(5, 160, 370), blue));
    // The pending deletion struck through in blue in its cell (column 3: 80 to 97 mm).
    QVERIFY(HasPixel(img, rowArea(6, 810, 960), blue));
    QVERIFY(!HasPixel(img, rowArea(5, 810, 960), blue));
}

namespace {
// The words of a page between two heights (tenths of a millimetre), joined without blanks.
QString WordsBetween(const QList<PdfWord>& words, int page, qreal top, qreal bottom) {
    QString text;
    for (const PdfWord& w : words)
        if (w.page == page && w.box.top() >= top && w.box.bottom() <= bottom)
            text += w.text;
    return text;
}

const PdfWord* FindWord(const QList<PdfWord>& words, const QString& text) {
    const auto it = std::find_if(words.cbegin(), words.cend(),
                                 [&](const PdfWord& w) { return w.text == text; });
    return it == words.cend() ? nullptr : &*it;
}

// 6 pt in tenths of a millimetre: pdftotext's box of a word of the card font is as high as
// the type is large.
constexpr qreal kSixPoints = 6 * 254.0 / 72;
} // namespace

void TestCardsPdf::longRemark_data() {
    QTest::addColumn<bool>("twoPairs");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<int>("lines"); // in the cell; 0: the whole remark in a note
    QTest::newRow("fits one line") << true << u"休日出勤"_s << 1;
    QTest::newRow("Japanese, two pairs")
        << true << u"午前中は本社で打合せ、午後から第二工場で検品作業"_s << 2;
    QTest::newRow("Latin words, one pair")
        << false << u"Meeting with the customer at the Osaka branch office, then inspection"_s << 2;
    QTest::newRow("far too long for two lines")
        << true
        << u"午前中は本社で打合せ、午後から第二工場で検品作業、夕方に営業所へ移動して翌週の"
           u"出荷予定を確認し、帰社後に報告書を作成した"_s
        << 0;
    QTest::newRow("150 characters, one pair")
        << false << QString(u"検品作業と出荷確認、"_s).repeated(15) << 0;
}

void TestCardsPdf::longRemark() {
    QFETCH(bool, twoPairs);
    QFETCH(QString, remark);
    QFETCH(int, lines);
    CardsFixture f(twoPairs);
    RecorderState& s = f.state;
    QVERIFY(s.card.Ensure(105));
    s.card.Card().Current().remarksColumn[4] = remark; // 5 March
    SetTime(s.card.Card(), false, 5, 1, 830);
    SetTime(s.card.Card(), false, 5, 2, 1730);
    CardGrid grid;
    BuildCardLayout(grid, s);
    FillCardGrid(grid, s);
    CardPages pdf(f.clock.Now());
    pdf.Add(s, grid, CardPdfMonth::Current);
    QCOMPARE(pdf.PageCount(), 1);
    const QString path = f.tmp.filePath(u"remark.pdf"_s);
    QVERIFY(SaveFileBytes(path, pdf.Pdf()));

    const QList<PdfWord> words = PdfWords(path);
    QVERIFY(!words.isEmpty());
    // The remark's cell: the row of 5 March (up to half-way to the next row's label), from
    // the remarks heading to the table's right edge at 195 mm.
    const PdfWord *day5 = FindWord(words, u"03/05"_s), *day6 = FindWord(words, u"03/06"_s),
                  *heading = FindWord(words, u"備考"_s), *totals = FindWord(words, u"出勤日数"_s),
                  *printed = FindWord(words, u"印刷日"_s);
    QVERIFY(day5 && day6 && heading && totals && printed);
    const qreal half = (day6->box.center().y() - day5->box.center().y()) / 2;
    const qreal cellLeft = heading->box.left() - 20;
    QString inCell;
    QList<qreal> lineTops;
    for (const PdfWord& w : words) {
        // Readable: 6 pt or larger, everywhere on the page.
        QVERIFY2(w.box.height() >= kSixPoints - 0.1,
                 qPrintable(w.text + u' ' + QString::number(w.box.height())));
        if (w.box.left() < cellLeft || qAbs(w.box.center().y() - day5->box.center().y()) > half)
            continue;
        QVERIFY2(w.box.right() <= 1950 &&
                     qAbs(w.box.center().y() - day5->box.center().y()) < half - 3,
                 qPrintable(w.text));
        inCell += w.text;
        if (!lineTops.contains(std::round(w.box.top())))
            lineTops << std::round(w.box.top());
    }
    const QString whole = QString(remark).remove(u' ');
    // Below the totals, above the footer: the notes.
    const QString notes =
        WordsBetween(words, 1, totals->box.bottom() + 10, printed->box.top() - 5);
    if (lines > 0) {
        QCOMPARE(inCell, whole);
        QCOMPARE(lineTops.size(), lines);
        QVERIFY2(notes.isEmpty(), qPrintable(notes));
    } else {
        // The cell holds the remark's beginning and the reference of the note that holds it
        // all.
        QCOMPARE(lineTops.size(), 1);
        QVERIFY2(inCell.endsWith(u"※1"_s) && inCell.size() > 4 &&
                     whole.startsWith(inCell.chopped(2)),
                 qPrintable(inCell));
        QVERIFY2(notes.startsWith(u"※103/05月備考"_s) && notes.endsWith(whole),
                 qPrintable(notes));
    }
    for (const PdfWord& w : words)
        QVERIFY(!w.text.contains(u'\u2026'));
}

void TestCardsPdf::pageNamesStampsAndText_data() {
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("legalName");
    QTest::addColumn<bool>("legalNameInNote");
    // A legal name of 45 characters, as the audit found it, and far longer ones.
    const QString legal45 =
        u"株式会社𠮷田製作所　第二工場製造部品質管理課　主任技師　𠮷田　太郎兵衛門之助様（しゅにん）"_s;
    QTest::newRow("45 characters, 𠮷 in both names") << u"𠮷田"_s << legal45 << false;
    QTest::newRow("Latin, 60 characters")
        << u"Yoshida"_s << u"Yoshida Taro, Chief Engineer, Quality Control, Second Plant"_s
        << false;
    QTest::newRow("long display name too")
        << u"𠮷田太郎兵衛門之助（第二工場・夜勤担当）"_s << legal45 << false;
    QTest::newRow("far too long for two lines") << u"𠮷田"_s << legal45.repeated(4) << true;
}

void TestCardsPdf::pageNamesStampsAndText() {
    QFETCH(QString, displayName);
    QFETCH(QString, legalName);
    QFETCH(bool, legalNameInNote);
    CardsFixture f(true);
    RecorderState& s = f.state;
    QVERIFY(s.card.Ensure(105));
    CardRecord& c = s.card.Card();
    c.header.displayName = displayName;
    c.header.legalName = legalName;
    c.header.memo = u"第二工場 夜勤 内線 1234"_s;
    c.Current().remarksColumn[1] = u"𠮷田さんと交代"_s;
    SetTime(c, false, 2, 1, 2200);
    SetTime(c, false, 3, 2, 600); // the night's clock-out in the next day's row
    SetTime(c, false, 5, 1, 830);
    SetTime(c, false, 5, 2, 1730);
    CardGrid grid;
    BuildCardLayout(grid, s);
    FillCardGrid(grid, s);
    // 5 March's clock-out deleted in the card window, not yet applied.
    const int row5 = f.Row(QDate(2012, 3, 5));
    grid.SetCell(3, row5, QString());
    CardPages pdf(f.clock.Now());
    pdf.Add(s, grid, CardPdfMonth::Current, [&](int column, int row) {
        return column == 3 && row == row5 ? CardMark::OnHold : CardMark::Unchanged;
    });
    const QString path = f.tmp.filePath(u"names.pdf"_s);
    QVERIFY(SaveFileBytes(path, pdf.Pdf()));
    QCOMPARE(pdf.PageCount(), 1);

    const QList<PdfWord> words = PdfWords(path);
    QVERIFY(!words.isEmpty());
    // The stamp boxes: 36 mm wide at the right margin, from 15 mm down, 23 mm high. Nothing
    // but their captions inside.
    const QRectF stamps(1590, 150, 360, 230);
    for (const PdfWord& w : words)
        if (w.text != u"本人"_s && w.text != u"承認"_s)
            QVERIFY2(!w.box.intersects(stamps), qPrintable(w.text));
    QVERIFY(FindWord(words, u"本人"_s) && FindWord(words, u"承認"_s));
    for (const PdfWord& w : words)
        QVERIFY2(w.box.height() >= kSixPoints - 0.1,
                 qPrintable(w.text + u' ' + QString::number(w.box.height())));

    // Every character in the text: the names whole, 𠮷 with them.
    const PdfWord* table = FindWord(words, u"メモ"_s);
    const PdfWord* totals = FindWord(words, u"出勤日数"_s);
    QVERIFY(table && totals);
    // The heading's names, in reading order, without the month and the stamp captions
    // that pdftotext reads between their lines.
    const QString heading = WordsBetween(words, 1, 0, table->box.top() - 5)
                                .remove(u"2012年3月分"_s)
                                .remove(u"本人"_s)
                                .remove(u"承認"_s);
    const QString notes = WordsBetween(words, 1, totals->box.bottom() + 10, 2850);
    const QString bare = QString(legalName).remove(u' ').remove(u'　');
    QVERIFY2(heading.contains(QString(displayName).remove(u' ')), qPrintable(heading));
    if (legalNameInNote) {
        QVERIFY2(heading.contains(u"※1"_s), qPrintable(heading));
        QVERIFY2(notes.contains(u"※1書類上の氏名"_s + bare), qPrintable(notes));
    } else {
        QVERIFY2(heading.contains(bare), qPrintable(heading));
    }
    const QList<QStringList> pages = PdfPages(path);
    QCOMPARE(pages.size(), 1);
    const QString all = pages[0].join(u'\n');
    QVERIFY2(all.contains(u"𠮷田さんと交代"_s), qPrintable(all));

    // The night of 2 March counts there (8:00 less 0:45), the 3rd's morning row holds no
    // mark; the pending deletion prints its stored value, and the figures are the card's as
    // stored.
    QCOMPARE(Fields(LineStartingWith(pages[0], u"03/02 金"_s)),
             QStringList({u"03/02 金"_s, u"22:00"_s, u"7:15"_s, u"𠮷田さんと交代"_s}));
    QCOMPARE(Fields(LineStartingWith(pages[0], u"03/03 土"_s)),
             QStringList({u"03/03 土"_s, u"06:00"_s}));
    QCOMPARE(Fields(LineStartingWith(pages[0], u"03/05 月"_s)),
             QStringList({u"03/05 月"_s, u"08:30"_s, u"17:30"_s, u"8:00"_s}));
    QCOMPARE(TotalsFields(LineStartingWith(pages[0], u"出勤日数"_s)),
             QStringList({u"出勤日数"_s, u"2日"_s, u"勤務時間合計"_s, u"15:15"_s, u"打刻漏れ"_s,
                          u"0日"_s, u"時間外"_s, u"0:00"_s, u"時間外60h超"_s, u"0:00"_s, u"深夜"_s, u"7:00"_s, u"休日"_s,
                          u"0:00"_s}));
    QVERIFY(all.contains(u"未確定の訂正"_s));
}

namespace {
// Three employees on the board, two pairs, today 6 March 2012: 山田 with a whole day, an
// overnight pair, a missing clock-out and today's open pair; 佐藤 without a time; 鈴木 with
// two pairs on one day.
QList<int> ThreeEmployees(CardsFixture& f) {
    f.PutEmployee(106, u"鈴木"_s, 1, 1);
    f.PutEmployee(107, u"佐藤"_s, 0, 2);
    const struct {
        int n, day, column, hhmm;
    } times[] = {{105, 1, 1, 852},  {105, 1, 2, 1756}, {105, 2, 1, 2200}, {105, 2, 2, 615},
                 {105, 5, 1, 830},  {105, 6, 1, 845},  {106, 2, 1, 800},  {106, 2, 2, 1200},
                 {106, 2, 3, 1300}, {106, 2, 4, 1730}};
    for (const auto& t : times) {
        f.state.card.Ensure(t.n);
        SetTime(f.state.card.Card(), false, t.day, t.column, t.hhmm);
        f.state.card.SaveCard();
    }
    return BoardOrder(f.state);
}
} // namespace

void TestCardsPdf::threeEmployeesMonth() {
    CardsFixture f(true);
    const QList<int> order = ThreeEmployees(f);
    QCOMPARE(order, (QList<int>{105, 107, 106}));
    const QString path = f.tmp.filePath(u"month.pdf"_s);
    QVERIFY(SaveCardsPdf(path, f.state, CardPdfMonth::Current, order, f.clock.Now()));

    const QList<QStringList> pages = PdfPages(path);
    QCOMPARE(pages.size(), 3);
    const struct {
        QString name;
        QStringList totals;
    } expected[] = {
        // 9:04 less an hour, 0:04 over the day; 8:15 less 45 minutes, 7:00 of it at night.
        {u"山田"_s,
         {u"出勤日数"_s, u"4日"_s, u"勤務時間合計"_s, u"15:34"_s, u"打刻漏れ"_s, u"1日"_s,
          u"時間外"_s, u"0:04"_s, u"時間外60h超"_s, u"0:00"_s, u"深夜"_s, u"7:00"_s, u"休日"_s, u"0:00"_s}},
        {u"佐藤"_s,
         {u"出勤日数"_s, u"0日"_s, u"勤務時間合計"_s, u"0:00"_s, u"打刻漏れ"_s, u"0日"_s,
          u"時間外"_s, u"0:00"_s, u"時間外60h超"_s, u"0:00"_s, u"深夜"_s, u"0:00"_s, u"休日"_s, u"0:00"_s}},
        // Two pairs: no automatic break, 0:30 over the day.
        {u"鈴木"_s,
         {u"出勤日数"_s, u"1日"_s, u"勤務時間合計"_s, u"8:30"_s, u"打刻漏れ"_s, u"0日"_s,
          u"時間外"_s, u"0:30"_s, u"時間外60h超"_s, u"0:00"_s, u"深夜"_s, u"0:00"_s, u"休日"_s, u"0:00"_s}},
    };
    for (int i = 0; i < 3; ++i) {
        const QStringList& page = pages[i];
        QVERIFY2(page[0].contains(expected[i].name), qPrintable(page[0]));
        QVERIFY(page[0].contains(u"2012年3月分"_s));
        // The stamp boxes' captions, beside each other at the top right.
        QVERIFY(page.join(u'\n').contains(QRegularExpression(u"本人\\s+承認"_s)));
        QCOMPARE(Fields(LineStartingWith(page, u"日"_s)),
                 QStringList({u"日"_s, u"メモ"_s, u"出勤"_s, u"退勤"_s, u"出"_s, u"退"_s,
                              u"勤務"_s, u"備考"_s}));
        QCOMPARE(TotalsFields(LineStartingWith(page, u"出勤日数"_s)), expected[i].totals);
        // The footer: the day of printing by the program's clock, the page of the document.
        QCOMPARE(Fields(page.last()),
                 QStringList({u"印刷日 2012/03/06"_s, u"%1 / 3"_s.arg(i + 1)}));
    }
    const QStringList& yamada = pages[0];
    QCOMPARE(Fields(LineStartingWith(yamada, u"03/01 木"_s)),
             QStringList({u"03/01 木"_s, u"08:52"_s, u"17:56"_s, u"8:04"_s}));
    QCOMPARE(Fields(LineStartingWith(yamada, u"03/02 金"_s)),
             QStringList({u"03/02 金"_s, u"22:00"_s, u"06:15"_s, u"7:30"_s}));
    QCOMPARE(Fields(LineStartingWith(yamada, u"03/05 月"_s)),
             QStringList({u"03/05 月"_s, u"08:30"_s, u"打刻漏れ"_s}));
    QCOMPARE(Fields(LineStartingWith(yamada, u"03/06 火"_s)),
             QStringList({u"03/06 火"_s, u"08:45"_s}));
    QCOMPARE(Fields(LineStartingWith(pages[2], u"03/02 金"_s)),
             QStringList({u"03/02 金"_s, u"08:00"_s, u"12:00"_s, u"13:00"_s, u"17:30"_s,
                          u"8:30"_s}));
}

void TestCardsPdf::printedAsThePdf() {
    CardsFixture f(true);
    const QList<int> order = ThreeEmployees(f);
    // A character past the BMP: the printer's file has it in its text too.
    QVERIFY(f.state.card.Ensure(105));
    f.state.card.Card().header.legalName = u"𠮷田 太郎"_s;
    QVERIFY(f.state.card.SaveCard());
    const CardPages pages = CollectCardPages(f.state, CardPdfMonth::Current, order, f.clock.Now());
    QCOMPARE(pages.PageCount(), 3);
    const QString pdf = f.tmp.filePath(u"cards.pdf"_s), printed = f.tmp.filePath(u"printed.pdf"_s);
    QVERIFY(SaveFileBytes(pdf, pages.Pdf()));
    QtCardPrinter printer(printed);
    const PrintOutcome out = printer.Print(nullptr, pages, PrintJob{u"タイムカード"_s, f.tmp.path(), {}});
    QCOMPARE(out.result, PrintOutcome::Printed);
    const QList<QStringList> expected = PdfLineWords(PdfPages(pdf));
    QCOMPARE(expected.size(), 3);
    QCOMPARE(PdfLineWords(PdfPages(printed)), expected);
    QVERIFY(expected[0].join(u'\n').contains(u"𠮷田 太郎"_s));
    // A4 portrait, as the PDF.
    QProcess info;
    info.start(u"pdfinfo"_s, {printed});
    QVERIFY(info.waitForFinished(60000));
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(u"(A4)"_s));

    // A printer that cannot be written to says so.
    QtCardPrinter blocked(f.tmp.filePath(u"no/such/folder/printed.pdf"_s));
    const PrintOutcome failed = blocked.Print(nullptr, pages, PrintJob{u"タイムカード"_s, f.tmp.path(), {}});
    QCOMPARE(failed.result, PrintOutcome::Failed);
    QVERIFY(failed.error.contains(u"printed.pdf"_s));
}

void TestCardsPdf::noPrinterNoDialog() {
    // Where the printing system knows no printer (no CUPS server running, as on a build
    // machine), the printer says so before it would show its dialog.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("a printer is set up on this machine: the print dialog would open");
    CardsFixture f(true);
    const CardPages pages =
        CollectCardPages(f.state, CardPdfMonth::Current, {105}, f.clock.Now());
    QtCardPrinter printer;
    const PrintOutcome out = printer.Print(nullptr, pages, PrintJob{u"山田"_s, f.tmp.path(), {}});
    QCOMPARE(out.result, PrintOutcome::NoPrinter);
    QVERIFY(QDir(f.tmp.path()).entryList({u"*.pdf"_s}).isEmpty());
}

void TestCardsPdf::printPaperWatch() {
    // Printer properties as the print dialog makes them: a dialog of its own inside it, with
    // a paper list named pageSizeCombo, opened on the queue's default paper (Letter here).
    const auto properties = [](QDialog& print) {
        auto* dialog = new QDialog(&print);
        auto* page = new QGroupBox(dialog);
        auto* sizes = new QComboBox(page);
        sizes->setObjectName(u"pageSizeCombo"_s);
        for (const auto id : {QPageSize::Letter, QPageSize::A4, QPageSize::A5})
            sizes->addItem(QPageSize(id).name(), QVariant::fromValue(QPageSize(id)));
        return std::pair{dialog, sizes};
    };
    const auto paper = [](QComboBox* sizes) {
        return sizes->currentData().value<QPageSize>().id();
    };

    // Made with the print dialog and never shown: the printer gets A4 after the dialog.
    QDialog print;
    const auto [early, earlySizes] = properties(print);
    PrintPaperWatch watch(print);
    QVERIFY(!watch.PropertiesShown());
    QCOMPARE(paper(earlySizes), QPageSize::Letter);

    // Made when another printer is chosen, then shown: they open on A4, and the paper the
    // user picks there stays, also when they are shown again.
    delete early;
    const auto [later, sizes] = properties(print);
    later->show();
    QVERIFY(watch.PropertiesShown());
    QCOMPARE(paper(sizes), QPageSize::A4);
    sizes->setCurrentIndex(2);
    later->hide();
    later->show();
    QCOMPARE(paper(sizes), QPageSize::A5);
}

void TestCardsPdf::unreadableCardLeftOut() {
    CardsFixture f(false);
    f.PutEmployee(106, u"鈴木"_s, 0, 2);
    QVERIFY(SaveFileBytes(f.tmp.filePath(CardFileName(105)), QByteArray("broken")));
    f.state.card.Clear();
    QList<int> unreadable;
    const QString path = f.tmp.filePath(u"cards.pdf"_s);
    QVERIFY(SaveCardsPdf(path, f.state, CardPdfMonth::Current, BoardOrder(f.state),
                         f.clock.Now(), {}, &unreadable));
    QCOMPARE(unreadable, QList<int>{105});
    const QList<QStringList> pages = PdfPages(path);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0][0].contains(u"鈴木"_s));
}

namespace {
// Months before the cards: one that cannot be read.
class UnreadableMonth : public MonthSource {
  public:
    YearMonth month;
    explicit UnreadableMonth(YearMonth m) : month(m) {}
    QList<YearMonth> MonthsKept() const override { return {month}; }
    MonthPunches Punches(int, YearMonth m) override {
        if (m != month)
            return {};
        return {MonthPunches::Unreadable, {}, u"TC105.dat を読めません。"_s};
    }
};
} // namespace

void TestCardsPdf::footPast60ManagerAndMissing_data() {
    QTest::addColumn<bool>("manager");
    QTest::addColumn<bool>("januaryUnreadable");
    QTest::addColumn<QStringList>("totals");
    const QStringList worked{u"出勤日数"_s, u"16日"_s,     u"勤務時間合計"_s,
                             u"192:00"_s,   u"打刻漏れ"_s, u"0日"_s};
    // Sixteen weekdays of 12:00 (09:00-22:00 less the hour's break): 4:00 over each day,
    // 64:00 in the month, 4:00 of it past 60 hours.
    QTest::newRow("past 60 hours")
        << false << false
        << worked + QStringList{u"時間外"_s, u"64:00"_s, u"時間外60h超"_s, u"4:00"_s,
                                u"深夜"_s,   u"0:00"_s,  u"休日"_s,        u"0:00"_s};
    QTest::newRow("manager") << true << false
                             << worked + QStringList{u"時間外"_s, u"—"_s,    u"時間外60h超"_s,
                                                     u"—"_s,      u"深夜"_s, u"0:00"_s,
                                                     u"休日"_s,   u"—"_s};
    QTest::newRow("month before unreadable")
        << false << true
        << worked + QStringList{u"時間外"_s, u"64:00"_s, u"時間外60h超"_s, u"4:00"_s,
                                u"深夜"_s,   u"0:00"_s,  u"休日"_s,        u"0:00"_s};
}

// The foot of February 2012's card: 時間外60h超 after 時間外, a manager's dashes, every total
// within the table's width; what the figures lack printed whole under the table.
void TestCardsPdf::footPast60ManagerAndMissing() {
    QFETCH(bool, manager);
    QFETCH(bool, januaryUnreadable);
    QFETCH(QStringList, totals);
    CardsFixture f(false);
    QVERIFY(f.state.card.Ensure(105));
    int days = 0;
    for (int d = 1; d <= 29 && days < 16; ++d) {
        if (QDate(2012, 2, d).dayOfWeek() > 5)
            continue;
        SetTime(f.state.card.Card(), true, d, 1, 900);
        SetTime(f.state.card.Card(), true, d, 2, 2200);
        ++days;
    }
    QVERIFY(f.state.card.SaveCard());
    UnreadableMonth january({2012, 1});
    WorkBasis basis;
    if (manager)
        basis.conditions.Set({105, {}, 5, 40 * 60, true, {}});
    if (januaryUnreadable)
        basis.earlier = &january;
    const QString path = f.tmp.filePath(u"card.pdf"_s);
    QVERIFY(SaveCardsPdf(path, f.state, CardPdfMonth::Previous, {105}, f.clock.Now(), basis));
    const QList<QStringList> pages = PdfPages(path);
    QCOMPARE(pages.size(), 1);
    const QStringList& page = pages[0];
    const QString totalsLine = LineStartingWith(page, u"出勤日数"_s);
    QCOMPARE(TotalsFields(totalsLine), totals);

    // Every total within the table's width (15 to 195 mm), none over the next.
    QList<PdfWord> foot;
    qreal footTop = -1;
    for (const PdfWord& w : PdfWords(path)) {
        if (w.text == u"出勤日数"_s)
            footTop = w.box.top();
        if (footTop >= 0 && qAbs(w.box.top() - footTop) < 10)
            foot << w;
    }
    QCOMPARE(foot.size(), totals.size());
    for (qsizetype i = 0; i < foot.size(); ++i) {
        QCOMPARE(foot[i].text, totals[i]);
        QVERIFY2(foot[i].box.left() >= 150 && foot[i].box.right() <= 1950, qPrintable(totals[i]));
        if (i > 0)
            QVERIFY(foot[i].box.left() >= foot[i - 1].box.right());
    }

    // What the figures lack: a line of its own under the totals, not cut.
    const CardPages pagesMade =
        CollectCardPages(f.state, CardPdfMonth::Previous, {105}, f.clock.Now(), basis);
    const QString missing = pagesMade.Sheets().value(0).work.missing;
    const qsizetype totalsAt = page.indexOf(totalsLine);
    const auto without = [](QString line) { return line.remove(u' '); };
    if (!januaryUnreadable) {
        QVERIFY(missing.isEmpty());
        QVERIFY(!page.join(u'\n').contains(u"読めません"_s));
        return;
    }
    QVERIFY2(missing.startsWith(u"2012年1月のカードを読めません："_s), qPrintable(missing));
    QCOMPARE(without(page.value(totalsAt + 1)), without(missing));
}

void TestCardsPdf::writeFailure() {
    CardsFixture f(false);
    const QString blocked = f.tmp.filePath(u"file"_s);
    QVERIFY(SaveFileBytes(blocked, QByteArray("old")));
    // A file where the folder should be: the write fails with the system's text.
    const SaveResult r =
        SaveCardsPdf(blocked + u"/cards.pdf"_s, f.state, CardPdfMonth::Current, {105},
                     f.clock.Now());
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(ReadFileBytes(blocked).value_or(QByteArray()), QByteArray("old"));
}

QTEST_MAIN(TestCardsPdf)
#include "tst_cards_pdf.moc"
