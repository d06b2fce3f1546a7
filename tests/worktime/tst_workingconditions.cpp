// The employees' working conditions file: its lines read as a workplace may write them by
// hand (a bad line reported with its number, the others read), its exact bytes, the file on
// the disk, and a deletion that keeps the line.
#include "worktime/WorkingConditions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QByteArray kHeading = "番号,入社日,週所定労働日数,週所定労働時間,管理監督者,削除日\n";

// The lines read, each as the file writes it.
QStringList Written(const WorkingConditions& c) {
    QStringList lines = QString::fromUtf8(EncodeWorkingConditions(c)).split(u'\n');
    lines.removeFirst(); // the heading
    lines.removeLast();  // after the last line feed
    return lines;
}
} // namespace

class TestWorkingConditions : public QObject {
    Q_OBJECT
  private slots:
    void parse_data();
    void parse();
    void encodedBytes();
    void holders();
    void fileOnDisk();
};

void TestWorkingConditions::parse_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("problems");
    QTest::newRow("empty file") << QByteArray() << QStringList{} << QStringList{};
    QTest::newRow("heading only") << kHeading << QStringList{} << QStringList{};
    QTest::newRow("every field") << kHeading +
                                        "101,2019-04-01,4,32:30,1,\n102,,5,40:00,0,2026-12-16\n"
                                 << QStringList{u"101,2019-04-01,4,32:30,1,"_s,
                                                u"102,,5,40:00,0,2026-12-16"_s}
                                 << QStringList{};
    QTest::newRow("empty fields take the defaults")
        << kHeading + "103,,,,,\n"
        << QStringList{u"103,,5,40:00,0,"_s} << QStringList{};
    // As a spreadsheet saves it: a byte order mark, CR LF, blanks around a field, no final
    // line break, a blank line.
    QTest::newRow("from a spreadsheet")
        << "\xEF\xBB\xBF" + kHeading.chopped(1) +
               "\r\n104, 2020-10-01 ,3,24:00,0,\r\n\r\n105,,7,"
               "168:00,1,"
        << QStringList{u"104,2020-10-01,3,24:00,0,"_s, u"105,,7,168:00,1,"_s} << QStringList{};
    // Each bad line alone is left out, said with its number; the lines around it are read.
    QTest::newRow("a hand-prepared file with bad lines")
        << kHeading + "101,2019-04-01,5,40:00,0,\n"
                      "102,2019-02-30,5,40:00,0,\n" // no such date
                      "103,2019/04/01,5,40:00,0,\n" // the wrong separators
                      "104,,8,40:00,0,\n"
                      "105,,0,40:00,0,\n"
                      "106,,5,40:60,0,\n"
                      "107,,5,168:01,0,\n"
                      "108,,5,0:00,0,\n"
                      "109,,5,40:00,2,\n"
                      "110,,5,40:00,0,16.12.2026\n"
                      "100,,5,40:00,0,\n"
                      "209,,5,40:00,0,\n"
                      "11x,,5,40:00,0,\n"
                      "111,,5,40:00,0\n"
                      "101,2024-01-01,5,40:00,0,\n" // a second holder without a deletion date
                      "112,2021-07-15,2,16:00,0,\n"
        << QStringList{u"101,2019-04-01,5,40:00,0,"_s, u"112,2021-07-15,2,16:00,0,"_s}
        << QStringList{u"3行目：入社日は日付（YYYY-MM-DD）か空です"_s,
                       u"4行目：入社日は日付（YYYY-MM-DD）か空です"_s,
                       u"5行目：週所定労働日数は1～7です"_s,
                       u"6行目：週所定労働日数は1～7です"_s,
                       u"7行目：週所定労働時間は0:01～168:00（時:分）です"_s,
                       u"8行目：週所定労働時間は0:01～168:00（時:分）です"_s,
                       u"9行目：週所定労働時間は0:01～168:00（時:分）です"_s,
                       u"10行目：管理監督者は0か1です"_s,
                       u"11行目：削除日は日付（YYYY-MM-DD）か空です"_s,
                       u"12行目：番号は101～208です"_s,
                       u"13行目：番号は101～208です"_s,
                       u"14行目：番号は101～208です"_s,
                       u"15行目：項目が6つではありません（5つ）"_s,
                       u"16行目：番号101の削除日のない行が先にあります"_s};
    // A number given again after a deletion: the old holder's line and the new one.
    QTest::newRow("a number's old and new holder")
        << kHeading + "120,2018-04-01,5,40:00,0,2025-03-31\n120,2025-06-01,5,40:00,1,\n"
        << QStringList{u"120,2018-04-01,5,40:00,0,2025-03-31"_s, u"120,2025-06-01,5,40:00,1,"_s}
        << QStringList{};
    // Without the heading: said, and the first line read as an employee's.
    QTest::newRow("no heading") << QByteArray("121,,5,40:00,0,\n")
                                << QStringList{u"121,,5,40:00,0,"_s}
                                << QStringList{
                                       u"1行目：見出しの行（番号,入社日,週所定労働日数,"
                                       u"週所定労働時間,管理監督者,削除日）ではありません"_s};
}

void TestWorkingConditions::parse() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, problems);
    const WorkingConditionsRead r = ParseWorkingConditions(bytes);
    QCOMPARE(Written(r.conditions), lines);
    QCOMPARE(r.problems, problems);
}

void TestWorkingConditions::encodedBytes() {
    WorkingConditions c;
    c.lines << EmployeeConditions{101, QDate(2019, 4, 1), 4, 7 * 60 + 5, true, {}}
            << EmployeeConditions{102, {}, 5, 40 * 60, false, QDate(2026, 12, 16)};
    const QByteArray bytes = EncodeWorkingConditions(c);
    // UTF-8 without a byte order mark, LF only, the hours as h:mm.
    QCOMPARE(bytes, kHeading + "101,2019-04-01,4,7:05,1,\n102,,5,40:00,0,2026-12-16\n");
    const WorkingConditionsRead back = ParseWorkingConditions(bytes);
    QCOMPARE(back.conditions, c);
    QVERIFY(back.problems.isEmpty());
}

void TestWorkingConditions::holders() {
    WorkingConditions c;
    // Nobody: the defaults.
    QCOMPARE(c.Of(130), (EmployeeConditions{130, {}, 5, 40 * 60, false, {}}));
    c.Set({130, QDate(2020, 1, 6), 3, 20 * 60, false, QDate(2000, 1, 1)}); // date ignored
    c.Set({131, {}, 5, 40 * 60, true, {}});
    c.Set({130, QDate(2020, 1, 6), 4, 30 * 60, false, {}}); // replaces the line
    QCOMPARE(Written(c), (QStringList{u"130,2020-01-06,4,30:00,0,"_s, u"131,,5,40:00,1,"_s}));
    // Deleted: the line stays with the date; the number's next holder gets a line of its own.
    c.MarkDeleted(130, QDate(2026, 12, 16));
    c.Set({130, QDate(2027, 1, 4), 5, 40 * 60, true, {}});
    // A deletion of an employee without a line keeps one of the defaults.
    c.MarkDeleted(132, QDate(2026, 12, 20));
    QCOMPARE(Written(c),
             (QStringList{u"130,2020-01-06,4,30:00,0,2026-12-16"_s, u"131,,5,40:00,1,"_s,
                          u"130,2027-01-04,5,40:00,1,"_s, u"132,,5,40:00,0,2026-12-20"_s}));
    QCOMPARE(c.Of(130).hired, QDate(2027, 1, 4));
    QCOMPARE(c.Of(130, QDate(2026, 12, 16)).weeklyMinutes, 30 * 60);
    QVERIFY(c.Of(131).manager);
    QVERIFY(!c.Of(130, QDate(2026, 12, 17)).manager); // no such deletion: the defaults
}

void TestWorkingConditions::fileOnDisk() {
    QTemporaryDir tmp;
    const QString data = tmp.filePath(u"DAT"_s);
    const QString path = WorkingConditionsPath(data);
    QCOMPARE(path, tmp.filePath(u"Ledger/employees.csv"_s));
    // No file yet: found false, nothing to say.
    const WorkingConditionsFile none = LoadWorkingConditions(path);
    QVERIFY(!none.found);
    QVERIFY(none.error.isEmpty() && none.read.problems.isEmpty());

    WorkingConditions c;
    c.Set({140, QDate(2022, 4, 1), 5, 40 * 60, true, {}});
    QVERIFY(SaveWorkingConditions(path, c)); // the folder made on the way
    const WorkingConditionsFile back = LoadWorkingConditions(path);
    QVERIFY(back.found && back.error.isEmpty());
    QCOMPARE(back.read.conditions, c);

    // A folder in the file's place cannot be read: said, not taken for an empty file.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    const WorkingConditionsFile broken = LoadWorkingConditions(path);
    QVERIFY(broken.found);
    QVERIFY(!broken.error.isEmpty());
    QVERIFY(!SaveWorkingConditions(path, c));
}

QTEST_GUILESS_MAIN(TestWorkingConditions)
#include "tst_workingconditions.moc"
