// The window "月次集計" over a fixture of cards and earlier months: its CSV file line for line
// against summary/summary_reference.py, a computation of the same rules written apart from
// the program; the months on offer, the red rows, the days of a row, the print and what an
// unreadable card does.
#include "base/Clock.h"
#include "base/CodePage.h"
#include "cards/CardWork.h"
#include "payroll/SummaryPrint.h"
#include "payroll/UShukei.h"
#include "print/CardPrinter.h"
#include "support/Fakes.h"
#include "timeclock/DayRoutine.h"
#include "ui/Fonts.h"

#include <QApplication>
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
// A string literal macro given when compiling. It names the folder that holds fixture.txt and the
// reference script.
const QString kFixtureDir = QStringLiteral(SUMMARY_FIXTURE_DIR);

// The months before the cards': what summary/fixture.txt holds before November 2026, every
// month from its first to October kept.
class FixtureMonths : public MonthSource {
  public:
    // Keyed by employee number and month index. Each list is as long as its month, one DayPunches
    // per day.
    QMap<std::pair<int, int>, QList<DayPunches>> days; // employee, month index
    // The bounds start crossed, so the first real month sets both through min and max. With no
    // earlier month, first stays after last: MonthsKept is empty and Punches returns nothing for
    // any month.
    YearMonth first{9999, 12}, last{0, 1};

    // Walks back from last to first one month at a time, so the newest month comes first.
    QList<YearMonth> MonthsKept() const override {
        QList<YearMonth> kept;
        for (YearMonth m = last; m >= first; m = m.Plus(-1))
            kept << m;
        return kept;
    }
    // A month outside the kept range gives an empty result. Inside it, an employee with no rows
    // that month gets an empty list through days.value.
    MonthPunches Punches(int n, YearMonth m) override {
        if (m < first || m > last)
            return {};
        return {MonthPunches::Kept, days.value({n, m.Index()}), {}};
    }
};

// Reads at most four "HH:MM" words, in the order of the card's four columns, into minutes: "09:15"
// gives 9*60+15 = 555. "-" leaves that punch unset, and words past the fourth are ignored.
DayPunches Cells(const QStringList& words) {
    DayPunches p;
    for (int i = 0; i < words.size() && i < 4; ++i)
        if (words[i] != u"-"_s)
            p.minute[i] = words[i].left(2).toInt() * 60 + words[i].mid(3, 2).toInt();
    return p;
}

struct Employee {
    // n is the employee number; column and row place the employee on the board.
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
        // Blank lines and lines starting with # are skipped.
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
        if (line.startsWith(u"today "_s)) {
            *today = QDateTime(QDate::fromString(w[1], Qt::ISODate),
                               QTime::fromString(w[2], u"HH:mm"_s));
        } else if (line.startsWith(u"employee\t"_s)) {
            // Employee lines are split on tabs, not spaces, because names such as the legal names
            // hold spaces.
            const QStringList t = line.split(u'\t');
            // Fields after the keyword: number, column, row, display name, legal name. The rows
            // start empty.
            list << Employee{t[1].toInt(), t[2].toInt(), t[3].toInt(), t[4], t[5], {}};
        } else if (line.startsWith(u"fill "_s)) {
            // The range is inclusive. The third word chooses the days by Qt's dayOfWeek, where 1
            // to 5 are Monday to Friday, 6 is Saturday and 7 is Sunday. Every chosen day gets the
            // same punches.
            const QDate from = QDate::fromString(w[1], Qt::ISODate);
            const QDate to = QDate::fromString(w[2], Qt::ISODate);
            for (QDate d = from; d <= to; d = d.addDays(1)) {
                const int wd = d.dayOfWeek();
                if (w[3] == u"all"_s || (w[3] == u"weekdays"_s && wd <= 5) ||
                    (w[3] == u"saturdays"_s && wd == 6) || (w[3] == u"sundays"_s && wd == 7))
                    list.last().rows.insert(d, Cells(w.mid(4)));
            }
        } else {
            // Any other line is one date and its punches for the last employee. QMap::insert
            // replaces, so a single date line after a fill overrides that day.
            list.last().rows.insert(QDate::fromString(w[0], Qt::ISODate), Cells(w.mid(1)));
        }
    }
    return list;
}

// Turns minutes into the card's time code: 555 gives 10000 + 9*100 + 15 = 10915. No punch is
// stored as 0.
quint16 Code(int minute) {
    return minute == kNoPunch ? 0 : quint16(10000 + minute / 60 * 100 + minute % 60);
}

// A printer that keeps the pages it was given.
class KeepingPrinter : public CardPrinter {
  public:
    // What Print reports. Tests set it to Failed or NoPrinter to drive the window's other paths.
    PrintOutcome::Result answer = PrintOutcome::Printed;
    QList<PrintJob> jobs;
    int pageCount = 0;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // Keeps the job, the page count and the orientation, prints nothing, and reports answer.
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
    // Members are built in declaration order, so tmp exists before state is given its path. The
    // cards are saved in that temporary folder.
    RecorderState state{tmp.path()};
    FixtureMonths earlier;
    WorkRules rules;
    WorkingConditions conditions;
    FakeMessages messages;
    FakeHelp help;
    FakeFileDialogs files;
    QWidget mainWindow;
    std::unique_ptr<TShukei> window;

    // The clock and the master's year and month come from the fixture's today line. The calendar
    // is set from it before the loop, because DayOf needs it.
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
            // Numbers from 101 get key codes from 65 on: 101 gets 65, 102 gets 66.
            card.header.keyCode = quint16(65 + e.n - 101);
            for (auto it = e.rows.cbegin(); it != e.rows.cend(); ++it) {
                const CardDay day = c.DayOf(it.key());
                // A day the calendar puts on the cards is written as four time codes into that
                // card's month.
                if (day.OnCards()) {
                    for (int col = 1; col <= 4; ++col)
                        MonthOf(card, day).Time(col, day.day) = Code(it.value().At(col));
                    continue;
                }
                const YearMonth m = YearMonth::Of(it.key());
                // Any other day goes to the earlier months, its list sized to the month and
                // indexed by day - 1. The kept range widens to include its month.
                QList<DayPunches>& month = earlier.days[{e.n, m.Index()}];
                month.resize(m.Days());
                month[it.key().day() - 1] = it.value();
                earlier.first = std::min(earlier.first, m);
                earlier.last = std::max(earlier.last, m);
            }
            state.master.SetInUse(e.n, true);
            state.card.Put(card);
            // Each card is saved as soon as it is built, and the buffer is cleared afterwards.
            // What the window sees is therefore the files on disk, which the test of an unreadable
            // card overwrites before Open.
            state.card.SaveCard();
            state.cellEmployee[e.column][e.row] = e.n;
            state.employeeCell[e.n] = {e.column, e.row};
            state.names[e.n] = e.display;
            state.highestColumn = std::max(state.highestColumn, e.column);
            state.highestRow = std::max(state.highestRow, e.row);
            state.onBoard += 1;
        }
        state.card.Clear();
        // The basis is built each time it is asked for, from the fixture's rules and conditions.
        // Tests can therefore change f.rules or f.conditions after construction, as long as they
        // do it before Open.
        window = std::make_unique<TShukei>(
            state, ShukeiServices{messages, help, &files, clock, tmp.filePath(u"docs"_s)},
            [this] {
                return WorkBasis{rules, &earlier, conditions};
            },
            &mainWindow);
    }
    // Failing to show only warns; the tests that depend on focus check the active window
    // themselves.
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

// A file that cannot be opened reads as empty.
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
        // Substitute fonts are registered before any table or page is drawn.
        RegisterFontSubstitutes();
        QProcess p;
        p.start(u"python3"_s, {u"--version"_s});
        // A failure in initTestCase stops every test in the class, so a missing python3 is
        // reported once and not in every reference row.
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            QFAIL("python3 is needed for the reference computation (see scripts/deps.sh)");
    }
    void csvAgainstTheReference_data();
    void csvAgainstTheReference();
    void monthsRowsAndDays();
    void printed();
    void noPrinterOffersThePdf();
    void unreadableCardListed();
    void csvWriteFailure();
    void managerRow();
    void csvEncodings_data();
    void csvEncodings();
    void csvSaveDialog_data();
    void csvSaveDialog();
    void tableIsOneTabStop();
};

void TestSummary::csvAgainstTheReference_data() {
    QTest::addColumn<QString>("month");
    // The rule words go unchanged both to the script and to the parser below, so each key must be
    // one that both understand.
    QTest::addColumn<QStringList>("rules");
    QTest::newRow("November, the rules' defaults") << u"2026-11"_s << QStringList{};
    // October: from the months before the cards, its night into November's first row.
    QTest::newRow("October, the rules' defaults") << u"2026-10"_s << QStringList{};
    QTest::newRow("November, every setting changed")
        << u"2026-11"_s
        << QStringList{u"autobreak=0"_s, u"rest=6"_s, u"weekstart=1"_s, u"start=1"_s,
                       u"special=1"_s};
    // A manager's overtime, its part past 60 hours and holiday work do not apply.
    QTest::newRow("November, a manager") << u"2026-11"_s << QStringList{u"manager=102"_s};
    QTest::newRow("November, other limits")
        << u"2026-11"_s << QStringList{u"m45=42"_s,    u"y360=300"_s, u"m100=90"_s, u"a80=70"_s,
                                       u"special=1"_s, u"y720=600"_s, u"times=5"_s};
}

void TestSummary::csvAgainstTheReference() {
    QFETCH(QString, month);
    QFETCH(QStringList, rules);
    SummaryFixture f;
    for (const QString& r : rules) {
        // The key is the text before '='. The value after it goes through toInt, so text that is
        // not a number becomes 0.
        const QString key = r.section(u'=', 0, 0);
        const int v = r.section(u'=', 1).toInt();
        WorkRules& w = f.rules;
        AgreementLimits& l = w.limits;
        // Only int fields get a pointer. autobreak, special and manager are set by the branches
        // below, and any other key leaves the pointer null and fails the check, which names the
        // key.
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
        if (key == u"manager"_s)
            f.conditions.Set({v, {}, 5, 40 * 60, true, {}});
        else if (key == u"autobreak"_s)
            w.autoBreak = v != 0;
        else if (key == u"special"_s)
            w.specialClause = v != 0;
        else if (key != u"manager"_s)
            QVERIFY2(field, qPrintable(key));
        if (field)
            *field = v;
    }
    f.Open();
    // Turns "2026-11" into "2026年11月". toInt drops any leading zero, so the text matches the box's
    // items, which are not zero-padded.
    f.Choose(u"%1年%2月"_s.arg(month.left(4)).arg(month.mid(5).toInt()));
    const QString path = f.tmp.filePath(u"summary.csv"_s);
    // The fake file dialog answers with this path.
    f.files.answers << path;
    f.messages.answers << MsgNo; // Shift_JIS as chosen, 𠮷 lost
    QVERIFY(f.window->SaveCsv());

    const QByteArray expected = Reference(month, rules);
    QVERIFY2(!expected.isEmpty(), "the reference computation failed");
    const QByteArray got = FileBytes(path);
    // Compares decoded lines first, so a failure shows the first differing line as text. The raw
    // bytes are compared afterwards. Each piece keeps its '\r', because the split is on '\n'
    // alone.
    const QList<QByteArray> want = expected.split('\n'), have = got.split('\n');
    for (qsizetype i = 0; i < std::max(want.size(), have.size()); ++i)
        QCOMPARE(DecodeText(have.value(i)), DecodeText(want.value(i)));
    QCOMPARE(got, expected); // code page 932, CR LF after every line
    QVERIFY(got.endsWith("\r\n"));
    // One row for each of the fixture's five employees.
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
    // From the last card month back to the first of the earlier months the fixture holds.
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
    QCOMPARE(headings,
             (QStringList{u"表示名"_s, u"出勤日数"_s, u"労働時間"_s, u"時間外"_s, u"時間外60h超"_s,
                          u"深夜"_s, u"休日"_s, u"打刻漏れ"_s, u"36協定"_s, u"注記"_s}));
    for (int r = 0; r < t->rowCount(); ++r) {
        names << t->item(r, 0)->text();
        // A row counts as flagged when its 36協定 cell is not empty. Then every cell must be red
        // exactly when the row is flagged.
        const bool flagged = !t->item(r, 8)->text().isEmpty();
        for (int c = 0; c < t->columnCount(); ++c)
            QCOMPARE(t->item(r, c)->foreground().color() == QColor(255, 0, 0), flagged);
    }
    QCOMPARE(names, (QStringList{u"山田"_s, u"佐藤"_s, u"鈴木,一郎"_s, u"高橋"_s, u"𠮷田"_s}));
    QCOMPARE(t->item(1, 8)->text(), u"月45h超・年360h超・月100h以上・平均80h超"_s);
    // Of the 100:00 of overtime, the part past 60 hours is 100 - 60 = 40:00.
    QCOMPARE(t->item(1, 3)->text(), u"100:00"_s);
    QCOMPARE(t->item(1, 4)->text(), u"40:00"_s); // 時間外60h超

    // The first row's days: Friday 6 November, two pairs over 11:00; Saturday the 7th, 1:00
    // over the day and 2:31 over the week's 40:00.
    QCOMPARE(t->currentRow(), 0);
    QTableWidget* days = f.window->DaysTable();
    // One row per day of the chosen month: November has 30.
    QCOMPARE(days->rowCount(), 30);
    // Cells without an item count as empty text, so a blank cell compares equal to QString().
    const auto rowTexts = [&](int r) {
        QStringList cells;
        for (int c = 0; c < days->columnCount(); ++c)
            cells << (days->item(r, c) ? days->item(r, c)->text() : QString());
        return cells;
    };
    // Day rows are indexed by day - 1: the 6th is row 5.
    QCOMPARE(rowTexts(5),
             (QStringList{u"11/06 金"_s, u"2"_s, u"11:00"_s, u"0:00"_s, u"11:00"_s, u"0:00"_s,
                          u"0:00"_s, u"3:00"_s, u"0:00"_s, u"0:00"_s, u"34:31"_s, QString()}));
    QCOMPARE(rowTexts(6),
             (QStringList{u"11/07 土"_s, u"1"_s, u"10:00"_s, u"1:00"_s, u"9:00"_s, u"0:00"_s,
                          u"0:00"_s, u"1:00"_s, u"2:31"_s, u"0:00"_s, u"42:31"_s, QString()}));
    // The 9th day, row 8, has a punch missing; its last cell says so.
    QCOMPARE(rowTexts(8).last(), u"打刻漏れ"_s);
    // The second row, and why it is flagged. Twelve hours a weekday and four on Saturdays:
    // 24:00 of overtime a week, 60:00 reached on Wednesday the 18th, passed on the 19th.
    t->selectRow(1);
    QCOMPARE(days->item(1, 0)->text(), u"11/02 月"_s);
    // The three cells from column 7. On the day 60:00 is reached only the first holds 4:00; on the
    // next day the third holds 4:00 too, the hours past 60.
    QCOMPARE(rowTexts(17).mid(7, 3), (QStringList{u"4:00"_s, u"0:00"_s, u"0:00"_s}));
    QCOMPARE(rowTexts(18).mid(7, 3), (QStringList{u"4:00"_s, u"0:00"_s, u"4:00"_s}));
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
    // The window prints through this printer, so the job's name, folder, title and page layout can
    // be checked without a real printer.
    f.window->SetCardPrinter(&printer);
    QVERIFY(f.window->Print());
    QCOMPARE(printer.jobs.size(), 1);
    QCOMPARE(printer.jobs[0].name, u"月次集計 2026年11月"_s);
    QCOMPARE(printer.jobs[0].fileFolder, f.tmp.filePath(u"docs"_s));
    QCOMPARE(printer.jobs[0].title, u"月次集計の印刷"_s);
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
    // A row's words in order: number, display name, legal name, days, then the times, the missed
    // punches count last; the same order as the heading below.
    QVERIFY(all.contains(u"101 山田 山田 太郎 10 66:31 14:31 0:00 7:00 4:00 2"_s));
    QVERIFY2(all.contains(u"102 佐藤 佐藤 花子 25 268:00 100:00 40:00 0:00 0:00 0"_s),
             qPrintable(all));
    // Every character in the text: 𠮷, past the Basic Multilingual Plane, too.
    QVERIFY(all.contains(u"105 𠮷田 𠮷田 一 21 152:15 0:00 0:00 147:00 0:00 0"_s));
    QVERIFY(all.contains(u"月45h超"_s));
    QVERIFY(all.contains(u"印刷日 2026/12/16"_s));
    QVERIFY(all.contains(u"1 / 1"_s));
    // pdfinfo reports the size in points. Width is captured first and height second, so a
    // landscape page has the first number larger.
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
    // Copies of the first row until there are 120, enough for more than one page.
    while (many.rows.size() < 120)
        many.rows << many.rows.first();
    const SummaryPages long_(many, f.rules, f.clock.Now());
    QVERIFY(long_.PageCount() > 1);
    QVERIFY(SaveFileBytes(path, long_.Pdf()));
    const QList<QStringList> longText = PdfLineWords(PdfPages(path));
    // One text page for each page the pages object counts.
    QCOMPARE(longText.size(), long_.PageCount());
    for (int i = 0; i < longText.size(); ++i) {
        const QString page = longText[i].join(u'\n');
        QVERIFY2(
            page.contains(
                u"番号 表示名 書類上の氏名 出勤日数 労働時間 時間外 時間外60h超 深夜 休日 打刻漏れ "
                u"36協定 注記"_s),
            qPrintable(page));
        QVERIFY(page.contains(u"%1 / %2"_s.arg(i + 1).arg(long_.PageCount())));
    }

    printer.answer = PrintOutcome::Failed;
    QVERIFY(!f.window->Print());
    // Only the first 13 characters, the fixed start of the message, are compared.
    QCOMPARE(f.messages.Texts().last().left(13), u"月次集計を印刷出来ません。"_s);
}

void TestSummary::noPrinterOffersThePdf() {
    SummaryFixture f;
    f.Open();
    KeepingPrinter printer;
    // NoPrinter makes the window ask whether to save a PDF. MsgNo declines, no save dialog opens,
    // and Print reports false.
    printer.answer = PrintOutcome::NoPrinter;
    f.window->SetCardPrinter(&printer);
    f.messages.answers << MsgNo;
    QVERIFY(!f.window->Print());
    QVERIFY(f.files.saves.isEmpty());
    f.messages.answers << MsgYes;
    const QString path = f.tmp.filePath(u"summary.pdf"_s);
    f.files.answers << path;
    // MsgYes opens the save dialog with a name made from the month, and the PDF is written to the
    // path given.
    QVERIFY(f.window->Print());
    QCOMPARE(f.files.saves.size(), 1);
    QCOMPARE(f.files.saves[0].name, u"月次集計 2026年11月.pdf"_s);
    QVERIFY(FileBytes(path).startsWith("%PDF"));
    // The message names the file without its folder.
    QCOMPARE(f.messages.Texts().last(), u"月次集計\n\nsummary.pdf 作成完。"_s);
}

void TestSummary::unreadableCardListed() {
    SummaryFixture f;
    // Overwrites 103's saved card after the fixture is built and before Open, which is when the
    // window reads the cards.
    QVERIFY(SaveFileBytes(f.tmp.filePath(CardFileName(103)), QByteArray("broken")));
    f.Open();
    // Listed all the same, with the board's name, nothing counted of the cards' months, and
    // the row saying so.
    QCOMPARE(f.window->Table()->rowCount(), 5);
    const QStringList incomplete = f.window->Summary().unreadable;
    QCOMPARE(incomplete.size(), 1);
    QVERIFY2(incomplete[0].startsWith(u"鈴木,一郎（"_s), qPrintable(incomplete[0]));
    QVERIFY2(incomplete[0].contains(u"月のカードを読めません：この月の集計・36協定は不完全"_s),
             qPrintable(incomplete[0]));
    const SummaryRow* row = nullptr;
    for (const SummaryRow& r : f.window->Summary().rows)
        if (r.employeeNo == 103)
            row = &r;
    // The row is there, flagged, with no work counted.
    QVERIFY(row && row->Flagged() && row->work.figures.work == 0);
    const QString path = f.tmp.filePath(u"summary.csv"_s);
    f.files.answers << path;
    // Filter 2 is the second filter offered, CSV (UTF-8), so no question about lost characters
    // comes first.
    f.files.filterAnswers << 2; // UTF-8: no question about 𠮷
    QVERIFY(f.window->SaveCsv());
    // The incomplete row is still written to the file.
    QVERIFY(FileBytes(path).contains("103,"));
    // The box after saving says how many rows are incomplete: one here, two with 104's card
    // broken too.
    QCOMPARE(f.messages.Texts(),
             QStringList{
                 u"月次集計\n\nsummary.csv 作成完。\n\n不完全な行が1行あります（注記を参照）。"_s});
    SummaryFixture two;
    for (int n : {103, 104})
        QVERIFY(SaveFileBytes(two.tmp.filePath(CardFileName(n)), QByteArray("broken")));
    two.Open();
    two.files.answers << two.tmp.filePath(u"summary.csv"_s);
    two.files.filterAnswers << 2;
    QVERIFY(two.window->SaveCsv());
    QCOMPARE(two.messages.Texts().last(),
             u"月次集計\n\nsummary.csv 作成完。\n\n不完全な行が2行あります（注記を参照）。"_s);
}

void TestSummary::csvWriteFailure() {
    SummaryFixture f;
    f.Open();
    const QString before = f.tmp.filePath(u"summary.csv"_s);
    QVERIFY(SaveFileBytes(before, QByteArray("old")));
    // A folder that does not exist, so writing the file fails.
    f.files.answers << f.tmp.filePath(u"no/such/folder/summary.csv"_s);
    f.files.filterAnswers << 2; // UTF-8: nothing to ask before writing
    QVERIFY(!f.window->SaveCsv());
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.messages.shown[0].text.startsWith(u"summary.csv に保存出来ません。"_s));
    QCOMPARE(f.messages.shown[0].kind, MsgKind::Error);
    // Cancelled: nothing written, nothing said.
    QVERIFY(!f.window->SaveCsv());
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.files.saves.last().title, u"月次集計を、CSVで保存"_s);
    // Both attempts opened the save dialog, with the same title and a file name made from the
    // month.
    QCOMPARE(f.files.saves.last().name, u"月次集計 2026年11月.csv"_s);
}

void TestSummary::managerRow() {
    SummaryFixture f;
    // Set before Open; the basis reads conditions when the window prepares.
    f.conditions.Set({102, {}, 5, 40 * 60, true, {}});
    f.Open();
    // 時間外, 時間外60h超 and 休日 do not apply, no flags and not red; the working time and
    // the days counted.
    QTableWidget* t = f.window->Table();
    QStringList cells;
    for (int c = 0; c < t->columnCount(); ++c) {
        cells << t->item(1, c)->text();
        QVERIFY(t->item(1, c)->foreground().color() != QColor(255, 0, 0));
    }
    // The three cells that do not apply to a manager show "—". The flags and the note are empty.
    QCOMPARE(cells, (QStringList{u"佐藤"_s, u"25"_s, u"268:00"_s, u"—"_s, u"—"_s, u"0:00"_s, u"—"_s,
                                 u"0"_s, QString(), QString()}));
    t->selectRow(1);
    QTableWidget* days = f.window->DaysTable();
    QStringList day;
    // Row 18, the month's 19th day.
    for (int c = 0; c < days->columnCount(); ++c)
        day << (days->item(18, c) ? days->item(18, c)->text() : QString());
    QCOMPARE(day, (QStringList{u"11/19 木"_s, u"1"_s, u"13:00"_s, u"1:00"_s, u"12:00"_s, u"0:00"_s,
                               u"—"_s, u"—"_s, u"—"_s, u"—"_s, u"32:00"_s, QString()}));
    // The others as before.
    QCOMPARE(t->item(0, 3)->text(), u"14:31"_s);
}

void TestSummary::csvEncodings_data() {
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("filterName");
    QTest::addColumn<QByteArray>("start");   // the first bytes
    QTest::addColumn<QByteArray>("yoshida"); // 105's row's start
    QTest::newRow("Shift_JIS") << int(SummaryCsvEncoding::ShiftJis) << u"CSV (Shift_JIS)"_s
                               << EncodeText(u"番号,"_s) << EncodeText(u"105,〓田,\"〓田 一\","_s);
    QTest::newRow("UTF-8") << int(SummaryCsvEncoding::Utf8) << u"CSV (UTF-8)"_s
                           << QByteArray(QByteArray("\xEF\xBB\xBF") + u"番号,"_s.toUtf8())
                           << u"105,𠮷田,\"𠮷田 一\","_s.toUtf8();
}

void TestSummary::csvEncodings() {
    QFETCH(int, encoding);
    QFETCH(QString, filterName);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, yoshida);
    const auto e = SummaryCsvEncoding(encoding);
    QCOMPARE(SummaryCsvFilterName(e), filterName);
    SummaryFixture f;
    // A manager's dashes in both: code page 932 writes its own form of the dash (81 5C).
    f.conditions.Set({102, {}, 5, 40 * 60, true, {}});
    f.Open();
    const QString path = f.tmp.filePath(u"summary.csv"_s);
    QVERIFY(SaveSummaryCsv(path, f.window->Summary(), e));
    const QByteArray bytes = FileBytes(path);
    // The saved file is exactly the encoded bytes, with nothing added by saving.
    QCOMPARE(bytes, EncodeSummaryCsv(f.window->Summary(), e));
    QVERIFY(bytes.startsWith(start));
    const QList<QByteArray> lines = bytes.split('\n');
    QCOMPARE(lines.size(), 7); // the heading, five rows, nothing after the last line break
    // Every line except the empty piece after the last break ends with CR.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        QVERIFY(lines[i].endsWith('\r'));
    QVERIFY2(lines[5].startsWith(yoshida), lines[5].constData());
    const QString manager =
        e == SummaryCsvEncoding::Utf8 ? QString::fromUtf8(lines[2]) : DecodeText(lines[2]);
    QVERIFY2(manager.startsWith(u"102,佐藤,\"佐藤 花子\",25,268:00,"_s), qPrintable(manager));
    // The manager's three dashes, decoded from Shift_JIS as "―".
    QCOMPARE(manager.count(e == SummaryCsvEncoding::Utf8 ? u"—"_s : u"―"_s), 3);
    // Whose name Shift_JIS would lose a character of, for the save box to name.
    QCOMPARE(NamesShiftJisLoses(f.window->Summary()), QStringList{u"𠮷田"_s});
    MonthSummary plain = f.window->Summary();
    // Removing 105, the last row, leaves no name that Shift_JIS would lose.
    plain.rows.removeLast();
    QVERIFY(NamesShiftJisLoses(plain).isEmpty());
    // A row's note is its last field, and an incomplete row is red.
    const QString note = u"2026年9月のカードを読めません：週の時間外・36協定は不完全"_s;
    // rows[3] is 104. A missing note alone makes a row flagged.
    plain.rows[3].missing = note;
    QVERIFY(plain.rows[3].Flagged() && plain.rows[2].Flagged() &&
            !plain.rows[1].Flagged()); // 102: a manager
    QCOMPARE(SummaryCells(plain.rows[3]).last(), note);
    QVERIFY(SummaryCsvLines(plain)[4].startsWith(u"104,"_s));
    QVERIFY(SummaryCsvLines(plain)[4].endsWith(u",7:00,0:00,2,,"_s + note));
}

void TestSummary::csvSaveDialog_data() {
    QTest::addColumn<bool>("yoshida"); // 105 named 𠮷田 (else 吉田)
    QTest::addColumn<int>("filter");   // chosen in the save dialog, from 1
    QTest::addColumn<int>("answer");   // to the box that names whose characters are lost
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("written"); // the encoding of the file; -1: no file
    const int sjis = int(SummaryCsvEncoding::ShiftJis), utf8 = int(SummaryCsvEncoding::Utf8);
    // Shift_JIS chosen with a character to lose raises a question. Yes writes UTF-8, No writes
    // Shift_JIS, and Cancel writes nothing. Choosing UTF-8, or a name that Shift_JIS can hold,
    // raises no question.
    QTest::newRow("Shift_JIS, UTF-8 taken") << true << 1 << int(MsgYes) << true << utf8;
    QTest::newRow("Shift_JIS kept") << true << 1 << int(MsgNo) << true << sjis;
    QTest::newRow("Shift_JIS, cancelled") << true << 1 << int(MsgCancel) << true << -1;
    QTest::newRow("UTF-8 chosen") << true << 2 << int(MsgOk) << false << utf8;
    QTest::newRow("Shift_JIS, nothing lost") << false << 1 << int(MsgOk) << false << sjis;
}

void TestSummary::csvSaveDialog() {
    QFETCH(bool, yoshida);
    QFETCH(int, filter);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(int, written);
    SummaryFixture f;
    // 105's card is loaded, renamed to 吉田, a name Shift_JIS can hold, saved, and the buffer
    // cleared, all before Open reads the cards.
    if (!yoshida) {
        QVERIFY(f.state.card.Ensure(105));
        f.state.card.Card().header.displayName = u"吉田"_s;
        f.state.card.Card().header.legalName = u"吉田 一"_s;
        QVERIFY(f.state.card.SaveCard());
        f.state.card.Clear();
    }
    f.Open();
    const QString path = f.tmp.filePath(u"summary.csv"_s);
    f.files.answers << path;
    f.files.filterAnswers << filter;
    f.messages.answers << answer;
    // SaveCsv reports true exactly when a file is expected.
    QCOMPARE(f.window->SaveCsv(), written >= 0);
    // The two encodings offered, Shift_JIS first and chosen at first.
    QCOMPARE(f.files.saves.size(), 1);
    // Caption and pattern pairs separated by |, with index 1 the Shift_JIS entry.
    QCOMPARE(f.files.saves[0].filter, u"CSV (Shift_JIS)|*.csv|CSV (UTF-8)|*.csv"_s);
    QCOMPARE(f.files.saves[0].filterIndex, 1);
    QStringList boxes = f.messages.Texts();
    if (asked) {
        QVERIFY(!boxes.isEmpty());
        // The question is taken off the list, so what remains is only what followed it.
        const QString question = boxes.takeFirst();
        QVERIFY2(question.contains(u"𠮷田"_s) && question.contains(u"UTF-8で保存しますか"_s),
                 qPrintable(question));
        // The question offers three buttons: Yes, No and Cancel.
        QCOMPARE(f.messages.shown[0].buttons, MsgYes | MsgNo | MsgCancel);
    }
    if (written < 0) {
        QVERIFY(boxes.isEmpty());
        QVERIFY(!QFile::exists(path));
        return;
    }
    // Every row complete: the box says only that the file is made.
    QCOMPARE(boxes, QStringList{u"月次集計\n\nsummary.csv 作成完。"_s});
    const QByteArray bytes = FileBytes(path);
    QCOMPARE(bytes, EncodeSummaryCsv(f.window->Summary(), SummaryCsvEncoding(written)));
    const QString name = yoshida ? u"𠮷田"_s : u"吉田"_s;
    if (written == int(SummaryCsvEncoding::Utf8))
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF") && bytes.contains(name.toUtf8()));
    else
        QVERIFY(DecodeText(bytes).contains(yoshida ? u"105,〓田,"_s : u"105,吉田,"_s));
}

// Tab leaves the summary table at once (the arrows move within it), and reaches the buttons.
void TestSummary::tableIsOneTabStop() {
    SummaryFixture f;
    f.Open();
    // The window must be active before key clicks reach the table.
    f.window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(f.window.get()));
    QTableWidget* t = f.window->Table();
    t->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(t));
    // Down moves the current row inside the table and keeps focus there.
    QTest::keyClick(t, Qt::Key_Down);
    QCOMPARE(t->currentRow(), 1);
    // One Tab goes straight to the days table, the next stop after it.
    QTest::keyClick(t, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.window->DaysTable()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The CSV button is found by its objectName.
    QCOMPARE(QApplication::focusWidget()->objectName(), u"BtnCsv"_s);
    // And back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(t));
}

QTEST_MAIN(TestSummary)
#include "tst_summary.moc"
