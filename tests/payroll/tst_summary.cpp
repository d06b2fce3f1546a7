// The window "月次集計" over a fixture of cards and earlier months: its CSV file line for line
// against summary/summary_reference.py, a computation of the same rules written apart from
// the program; the months on offer, the red rows, the days of a row, the print and what an
// unreadable card does.
#include "base/Clock.h"
#include "base/CodePage.h"
#include "print/CardPrinter.h"
#include "cards/CardWork.h"
#include "payroll/SummaryPrint.h"
#include "payroll/UShukei.h"
#include "support/Fakes.h"
#include "timeclock/DayRoutine.h"
#include "ui/Fonts.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

#include "print/PdfText.h"

namespace {
const QString kFixtureDir = QStringLiteral(SUMMARY_FIXTURE_DIR);

// The months before the cards': what summary/fixture.txt holds before November 2026, every
// month from its first to October kept.
class FixtureMonths : public MonthSource {
  public:
    QMap<std::pair<int, int>, QList<DayPunches>> days; // employee, month index
    YearMonth first{9999, 12}, last{0, 1};

    QList<YearMonth> MonthsKept() const override {
        QList<YearMonth> kept;
        for (YearMonth m = last; m >= first; m = m.Plus(-1))
            kept << m;
        return kept;
    }
    MonthPunches Punches(int n, YearMonth m) override {
        if (m < first || m > last)
            return {};
        return {MonthPunches::Kept, days.value({n, m.Index()}), {}};
    }
};

DayPunches Cells(const QStringList& words) {
    DayPunches p;
    for (int i = 0; i < words.size() && i < 4; ++i)
        if (words[i] != u"-"_s)
            p.minute[i] = words[i].left(2).toInt() * 60 + words[i].mid(3, 2).toInt();
    return p;
}

struct Employee {
    int n = 0, column = 0, row = 0;
    QString display, legal;
    QMap<QDate, DayPunches> rows;
};

// The fixture as the reference reads it (the format is described at its top).
QList<Employee> ReadFixture(const QString& path, QDateTime* today) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<Employee> list;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
        if (line.startsWith(u"today "_s)) {
            *today = QDateTime(QDate::fromString(w[1], Qt::ISODate),
                               QTime::fromString(w[2], u"HH:mm"_s));
        } else if (line.startsWith(u"employee\t"_s)) {
            const QStringList t = line.split(u'\t');
            list << Employee{t[1].toInt(), t[2].toInt(), t[3].toInt(), t[4], t[5], {}};
        } else if (line.startsWith(u"fill "_s)) {
            const QDate from = QDate::fromString(w[1], Qt::ISODate);
            const QDate to = QDate::fromString(w[2], Qt::ISODate);
            for (QDate d = from; d <= to; d = d.addDays(1)) {
                const int wd = d.dayOfWeek();
                if (w[3] == u"all"_s || (w[3] == u"weekdays"_s && wd <= 5) ||
                    (w[3] == u"saturdays"_s && wd == 6) || (w[3] == u"sundays"_s && wd == 7))
                    list.last().rows.insert(d, Cells(w.mid(4)));
            }
        } else {
            list.last().rows.insert(QDate::fromString(w[0], Qt::ISODate), Cells(w.mid(1)));
        }
    }
    return list;
}

quint16 Code(int minute) {
    return minute == kNoPunch ? 0 : quint16(10000 + minute / 60 * 100 + minute % 60);
}

// A printer that keeps the pages it was given.
class KeepingPrinter : public CardPrinter {
  public:
    PrintOutcome::Result answer = PrintOutcome::Printed;
    QList<PrintJob> jobs;
    int pageCount = 0;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    PrintOutcome Print(QWidget*, const PrintPages& pages, const PrintJob& job) override {
        jobs << job;
        pageCount = pages.PageCount();
        orientation = pages.Orientation();
        return {answer, {}};
    }
};

// The fixture's cards in a data folder, its earlier months, and the window over them.
struct SummaryFixture {
    QTemporaryDir tmp;
    QDateTime today;
    ManualClock clock;
    RecorderState state{tmp.path()};
    FixtureMonths earlier;
    WorkRules rules;
    FakeMessages messages;
    FakeHelp help;
    FakeFileDialogs files;
    QWidget mainWindow;
    std::unique_ptr<TShukei> window;

    SummaryFixture() {
        const QList<Employee> employees =
            ReadFixture(QDir(kFixtureDir).filePath(u"fixture.txt"_s), &today);
        clock.Set(today);
        state.master.twoPairs = true;
        state.master.year = quint16(today.date().year());
        state.master.month = quint16(today.date().month());
        SetCalendarValues(state, today.date());
        const CalendarValues& c = state.calendar;
        for (const Employee& e : employees) {
            CardRecord card;
            card.header.employeeNo = quint8(e.n);
            card.header.displayName = e.display;
            card.header.legalName = e.legal;
            card.header.column = e.column;
            card.header.row = e.row;
            card.header.keyCode = quint16(65 + e.n - 101);
            for (auto it = e.rows.cbegin(); it != e.rows.cend(); ++it) {
                const CardDay day = c.DayOf(it.key());
                if (day.OnCards()) {
                    for (int col = 1; col <= 4; ++col)
                        MonthOf(card, day).Time(col, day.day) = Code(it.value().At(col));
                    continue;
                }
                const YearMonth m = YearMonth::Of(it.key());
                QList<DayPunches>& month = earlier.days[{e.n, m.Index()}];
                month.resize(m.Days());
                month[it.key().day() - 1] = it.value();
                earlier.first = std::min(earlier.first, m);
                earlier.last = std::max(earlier.last, m);
            }
            state.master.SetInUse(e.n, true);
            state.card.Put(card);
            state.card.SaveCard();
            state.cellEmployee[e.column][e.row] = e.n;
            state.employeeCell[e.n] = {e.column, e.row};
            state.names[e.n] = e.display;
            state.highestColumn = std::max(state.highestColumn, e.column);
            state.highestRow = std::max(state.highestRow, e.row);
            state.onBoard += 1;
        }
        state.card.Clear();
        window = std::make_unique<TShukei>(
            state, ShukeiServices{messages, help, &files, clock, tmp.filePath(u"docs"_s)},
            [this] {
                return WorkBasis{rules, &earlier};
            },
            &mainWindow);
    }
    void Open() {
        window->Prepare();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("summary window not shown");
    }
    void Choose(const QString& month) {
        QComboBox* box = window->MonthBox();
        box->setCurrentIndex(box->findText(month));
    }
};

// The reference's CSV file for a month under rules given as key=value.
QByteArray Reference(const QString& month, const QStringList& rules) {
    QProcess p;
    p.start(u"python3"_s, QStringList{QDir(kFixtureDir).filePath(u"summary_reference.py"_s),
                                      QDir(kFixtureDir).filePath(u"fixture.txt"_s), month} +
                              rules);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestSummary : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        RegisterFontSubstitutes();
        QProcess p;
        p.start(u"python3"_s, {u"--version"_s});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            QFAIL("python3 is needed for the reference computation (see scripts/deps.sh)");
    }
    void csvAgainstTheReference_data();
    void csvAgainstTheReference();
    void monthsRowsAndDays();
    void printed();
    void noPrinterOffersThePdf();
    void unreadableCardLeftOut();
    void csvWriteFailure();
};

void TestSummary::csvAgainstTheReference_data() {
    QTest::addColumn<QString>("month");
    QTest::addColumn<QStringList>("rules");
    QTest::newRow("November, the rules' defaults") << u"2026-11"_s << QStringList{};
    // October: from the months before the cards, its night into November's first row.
    QTest::newRow("October, the rules' defaults") << u"2026-10"_s << QStringList{};
    QTest::newRow("November, every setting changed")
        << u"2026-11"_s
        << QStringList{u"autobreak=0"_s, u"rest=6"_s, u"weekstart=1"_s, u"start=1"_s,
                       u"special=1"_s};
    QTest::newRow("November, other limits")
        << u"2026-11"_s << QStringList{u"m45=42"_s,    u"y360=300"_s, u"m100=90"_s, u"a80=70"_s,
                                       u"special=1"_s, u"y720=600"_s, u"times=5"_s};
}

void TestSummary::csvAgainstTheReference() {
    QFETCH(QString, month);
    QFETCH(QStringList, rules);
    SummaryFixture f;
    for (const QString& r : rules) {
        const QString key = r.section(u'=', 0, 0);
        const int v = r.section(u'=', 1).toInt();
        WorkRules& w = f.rules;
        AgreementLimits& l = w.limits;
        int* field = key == u"autobreak"_s   ? nullptr
                     : key == u"rest"_s      ? &w.restDay
                     : key == u"weekstart"_s ? &w.weekStart
                     : key == u"start"_s     ? &w.agreementStartMonth
                     : key == u"m45"_s       ? &l.monthOvertime
                     : key == u"y360"_s      ? &l.yearOvertime
                     : key == u"m100"_s      ? &l.monthWithHoliday
                     : key == u"a80"_s       ? &l.averageWithHoliday
                     : key == u"y720"_s      ? &l.specialYearOvertime
                     : key == u"times"_s     ? &l.monthsOverAllowed
                                             : nullptr;
        if (key == u"autobreak"_s)
            w.autoBreak = v != 0;
        else if (key == u"special"_s)
            w.specialClause = v != 0;
        else
            QVERIFY2(field, qPrintable(key));
        if (field)
            *field = v;
    }
    f.Open();
    f.Choose(u"%1年%2月"_s.arg(month.left(4)).arg(month.mid(5).toInt()));
    const QString path = f.tmp.filePath(u"summary.csv"_s);
    f.files.answers << path;
    QVERIFY(f.window->SaveCsv());

    const QByteArray expected = Reference(month, rules);
    QVERIFY2(!expected.isEmpty(), "the reference computation failed");
    const QByteArray got = FileBytes(path);
    const QList<QByteArray> want = expected.split('\n'), have = got.split('\n');
    for (qsizetype i = 0; i < std::max(want.size(), have.size()); ++i)
        QCOMPARE(DecodeText(have.value(i)), DecodeText(want.value(i)));
    QCOMPARE(got, expected); // code page 932, CR LF after every line
    QVERIFY(got.endsWith("\r\n"));
    QCOMPARE(f.window->Summary().rows.size(), 5);
}

void TestSummary::monthsRowsAndDays() {
    SummaryFixture f;
    f.Open();
    // Every month kept, newest first; the previous month chosen.
    QComboBox* box = f.window->MonthBox();
    QStringList months;
    for (int i = 0; i < box->count(); ++i)
        months << box->itemText(i);
    QCOMPARE(months, (QStringList{u"2026年12月"_s, u"2026年11月"_s, u"2026年10月"_s, u"2026年9月"_s,
                                  u"2026年8月"_s, u"2026年7月"_s, u"2026年6月"_s, u"2026年5月"_s,
                                  u"2026年4月"_s}));
    QCOMPARE(box->currentText(), u"2026年11月"_s);
    QCOMPARE(f.window->Summary().month, (YearMonth{2026, 11}));

    // One row per employee in board order; the flagged ones red, the others not.
    QTableWidget* t = f.window->Table();
    QCOMPARE(t->rowCount(), 5);
    QStringList headings, names;
    for (int c = 0; c < t->columnCount(); ++c)
        headings << t->horizontalHeaderItem(c)->text();
    QCOMPARE(headings, (QStringList{u"表示名"_s, u"出勤日数"_s, u"労働時間"_s, u"時間外"_s,
                                    u"深夜"_s, u"休日"_s, u"打刻漏れ"_s, u"36協定"_s}));
    for (int r = 0; r < t->rowCount(); ++r) {
        names << t->item(r, 0)->text();
        const bool flagged = !t->item(r, 7)->text().isEmpty();
        for (int c = 0; c < t->columnCount(); ++c)
            QCOMPARE(t->item(r, c)->foreground().color() == QColor(255, 0, 0), flagged);
    }
    QCOMPARE(names, (QStringList{u"山田"_s, u"佐藤"_s, u"鈴木,一郎"_s, u"高橋"_s, u"𠮷田"_s}));
    QCOMPARE(t->item(1, 7)->text(), u"月45h超・年360h超・月100h以上・平均80h超"_s);

    // The first row's days: Friday 6 November, two pairs over 11:00; Saturday the 7th, 1:00
    // over the day and 1:32 over the week's 40:00.
    QCOMPARE(t->currentRow(), 0);
    QTableWidget* days = f.window->DaysTable();
    QCOMPARE(days->rowCount(), 30);
    const auto rowTexts = [&](int r) {
        QStringList cells;
        for (int c = 0; c < days->columnCount(); ++c)
            cells << (days->item(r, c) ? days->item(r, c)->text() : QString());
        return cells;
    };
    QCOMPARE(rowTexts(5),
             (QStringList{u"11/06 金"_s, u"2"_s, u"11:00"_s, u"0:00"_s, u"11:00"_s, u"0:00"_s,
                          u"0:00"_s, u"3:00"_s, u"0:00"_s, u"33:32"_s, QString()}));
    QCOMPARE(rowTexts(6),
             (QStringList{u"11/07 土"_s, u"1"_s, u"10:00"_s, u"1:00"_s, u"9:00"_s, u"0:00"_s,
                          u"0:00"_s, u"1:00"_s, u"1:32"_s, u"41:32"_s, QString()}));
    QCOMPARE(rowTexts(8).last(), u"打刻漏れ"_s);
    // The second row, and why it is flagged.
    t->selectRow(1);
    QCOMPARE(days->item(1, 0)->text(), u"11/02 月"_s);
    QVERIFY2(f.window->Explanation()->text().contains(u"協定年度（2026年4月から）の時間外"_s),
             qPrintable(f.window->Explanation()->text()));

    // Another month: October, from the months before the cards.
    f.Choose(u"2026年10月"_s);
    QCOMPARE(f.window->Summary().month, (YearMonth{2026, 10}));
    QCOMPARE(t->item(0, 3)->text(), u"1:15"_s); // 山田's week passing 40:00 on the 31st
}

void TestSummary::printed() {
    SummaryFixture f;
    f.Open();
    KeepingPrinter printer;
    f.window->SetCardPrinter(&printer);
    QVERIFY(f.window->Print());
    QCOMPARE(printer.jobs.size(), 1);
    QCOMPARE(printer.jobs[0].name, u"月次集計 2026年11月"_s);
    QCOMPARE(printer.jobs[0].fileFolder, f.tmp.filePath(u"docs"_s));
    QCOMPARE(printer.orientation, QPageLayout::Landscape);
    QCOMPARE(printer.pageCount, 1);
    QVERIFY(f.messages.shown.isEmpty());

    // The paper: the month, the rules, the rows, the day of printing and the page's number.
    const SummaryPages pages(f.window->Summary(), f.rules, f.clock.Now());
    const QString path = f.tmp.filePath(u"summary.pdf"_s);
    QVERIFY(SaveFileBytes(path, pages.Pdf()));
    const QList<QStringList> text = PdfLineWords(PdfPages(path));
    QCOMPARE(text.size(), 1);
    const QString all = text[0].join(u'\n');
    QVERIFY2(all.contains(u"月次集計 2026年11月分"_s), qPrintable(all));
    QVERIFY(all.contains(u"法定休日：日曜日"_s));
    QVERIFY(all.contains(u"101 山田 山田 太郎 10 65:32 13:32 7:00 4:00 2"_s));
    QVERIFY(all.contains(u"21 152:15 0:00 147:00 0:00 0"_s));
    QVERIFY(all.contains(u"月45h超"_s));
    QVERIFY(all.contains(u"印刷日 2026/12/16"_s));
    QVERIFY(all.contains(u"1 / 1"_s));
    QProcess info;
    info.start(u"pdfinfo"_s, {path});
    QVERIFY(info.waitForFinished(60000));
    // A4 landscape: wider than high.
    const QRegularExpressionMatch size =
        QRegularExpression(u"Page size:\\s+([\\d.]+) x ([\\d.]+) pts \\(A4\\)"_s)
            .match(QString::fromUtf8(info.readAllStandardOutput()));
    QVERIFY(size.hasMatch());
    QVERIFY(size.captured(1).toDouble() > size.captured(2).toDouble());

    // Many rows: more pages, each with the heading row and its number.
    MonthSummary many = f.window->Summary();
    while (many.rows.size() < 120)
        many.rows << many.rows.first();
    const SummaryPages long_(many, f.rules, f.clock.Now());
    QVERIFY(long_.PageCount() > 1);
    QVERIFY(SaveFileBytes(path, long_.Pdf()));
    const QList<QStringList> longText = PdfLineWords(PdfPages(path));
    QCOMPARE(longText.size(), long_.PageCount());
    for (int i = 0; i < longText.size(); ++i) {
        const QString page = longText[i].join(u'\n');
        QVERIFY2(
            page.contains(
                u"番号 表示名 書類上の氏名 出勤日数 労働時間 時間外 深夜 休日 打刻漏れ 36協定"_s),
            qPrintable(page));
        QVERIFY(page.contains(u"%1 / %2"_s.arg(i + 1).arg(long_.PageCount())));
    }

    printer.answer = PrintOutcome::Failed;
    QVERIFY(!f.window->Print());
    QCOMPARE(f.messages.Texts().last().left(13), u"月次集計を印刷出来ません。"_s);
}

void TestSummary::noPrinterOffersThePdf() {
    SummaryFixture f;
    f.Open();
    KeepingPrinter printer;
    printer.answer = PrintOutcome::NoPrinter;
    f.window->SetCardPrinter(&printer);
    f.messages.answers << MsgNo;
    QVERIFY(!f.window->Print());
    QVERIFY(f.files.saves.isEmpty());
    f.messages.answers << MsgYes;
    const QString path = f.tmp.filePath(u"summary.pdf"_s);
    f.files.answers << path;
    QVERIFY(f.window->Print());
    QCOMPARE(f.files.saves.size(), 1);
    QCOMPARE(f.files.saves[0].name, u"月次集計 2026年11月.pdf"_s);
    QVERIFY(FileBytes(path).startsWith("%PDF"));
    QCOMPARE(f.messages.Texts().last(), u"月次集計\n\nsummary.pdf 作成完。"_s);
}

void TestSummary::unreadableCardLeftOut() {
    SummaryFixture f;
    QVERIFY(SaveFileBytes(f.tmp.filePath(CardFileName(103)), QByteArray("broken")));
    f.Open();
    QCOMPARE(f.window->Table()->rowCount(), 4);
    QCOMPARE(f.window->Summary().unreadable, QStringList{u"鈴木,一郎（TC103.dat）"_s});
    const QString path = f.tmp.filePath(u"summary.csv"_s);
    f.files.answers << path;
    QVERIFY(f.window->SaveCsv());
    QVERIFY(!FileBytes(path).contains("103,"));
}

void TestSummary::csvWriteFailure() {
    SummaryFixture f;
    f.Open();
    const QString before = f.tmp.filePath(u"summary.csv"_s);
    QVERIFY(SaveFileBytes(before, QByteArray("old")));
    f.files.answers << f.tmp.filePath(u"no/such/folder/summary.csv"_s);
    QVERIFY(!f.window->SaveCsv());
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.messages.shown[0].text.startsWith(u"summary.csv に保存出来ません。"_s));
    QCOMPARE(f.messages.shown[0].kind, MsgKind::Error);
    // Cancelled: nothing written, nothing said.
    QVERIFY(!f.window->SaveCsv());
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.files.saves.last().title, u"月次集計を、CSVで保存"_s);
    QCOMPARE(f.files.saves.last().name, u"月次集計 2026年11月.csv"_s);
}

QTEST_MAIN(TestSummary)
#include "tst_summary.moc"
