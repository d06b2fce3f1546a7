/*
 * Tests the holiday calendar logic: reading and writing the share folder's dates file (weekly
 * pattern plus listed dates) and rules file, turning fixed-date and n-th weekday rules into dates,
 * editing both, putting holiday marks into the memo columns of employee cards, saving and
 * cancelling, the day routine's month-change hooks, and the month page model. Each test builds a
 * CalendarFixture, often writes share files straight to disk, then constructs Holidays over the
 * share folder and calls LoadHolidays for the parts it needs before any query or edit.
 * ChangedParts records which files hold unsaved edits, and SaveHolidays writes only those before
 * marking cards. Every test calls ComputeMonthMarks before putting or applying marks.
 */
#include "CalendarFixture.h"

#include "calendar/CalenderMonth.h"
#include "calendar/HolidayHooks.h"
#include "calendar/Holidays.h"
#include "base/FileIO.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Rule suffix: the applyRulesToYear rows show that a fixed-date rule carrying it also lists the
// following Monday when the date falls on a Sunday, and only that Monday when Sunday is already a
// weekly holiday.
const QString kS = u" 日曜なら翌月曜も休日"_s;

// Takes the list by value and sorts the copy, giving the order Holidays keeps its rules in, so
// expected lists can be written in any order.
QStringList Sorted(QStringList list) {
    list.sort();
    return list;
}
} // namespace

class TestCalendarLogic : public QObject {
    Q_OBJECT

  private slots:
    // Test mode points QStandardPaths at separate test locations, so no run touches the user's
    // real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void fileBytes();
    void loadDates_data();
    void loadDates();
    void loadRules_data();
    void loadRules();
    void garbageIsNotWrittenBack();
    void nthWeekdayDay_data();
    void nthWeekdayDay();
    void applyRulesToYear_data();
    void applyRulesToYear();
    void toggleWeekday();
    void toggleDate();
    void addRule_data();
    void addRule();
    void deleteRules();
    void applyMarks_data();
    void applyMarks();
    void applyMarksSkipsUnreadableCard();
    void putMonthMarks();
    void saveWritesChangedPartsOnly();
    void saveFailureKeepsCardsAndChange();
    void cancelReloadsChangedParts();
    void dayRoutineMarksNewMonths_data();
    void dayRoutineMarksNewMonths();
    void monthCells();
    void monthNavigation_data();
    void monthNavigation();
    void monthListedAndToday();
    void monthFollowsToday();
};

// The exact bytes of both files: code page 932, CR LF after every line.
void TestCalendarLogic::fileBytes() {
    CalendarFixture f;
    Holidays h(f.share);
    h.LoadHolidays(BothParts);
    // Sixteen indices, one for each default rule, empty the list that the missing rules file
    // produced, so the saved file holds only the two rules added below.
    h.DeleteRules({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    QVERIFY(h.HolidayRules().isEmpty());
    QVERIFY(h.AddRule(RuleEditor{.fixedDate = true, .ed1Month = 2, .ed1Day = 11, .furikae = true}));
    // The n-th weekday form takes its month from ed2Month; here it is the 2nd weekday 2, Monday,
    // of January.
    QVERIFY(h.AddRule(RuleEditor{.fixedDate = false, .ed2Month = 1, .nth = 2, .weekday = 2}));
    // Both dates are Mondays, so toggling lists them; they are given out of order and come out
    // sorted in the file.
    QVERIFY(h.ToggleDate(2012, 1, 9));
    QVERIFY(h.ToggleDate(2012, 1, 2));
    // Weekday 7 is Saturday, the last place of the weekly line, which becomes 1000001.
    h.ToggleWeekday(7, true);
    QVERIFY(h.SaveHolidays(*f.state).ok());

    // The first line is the seven-place weekly pattern, Sunday first; the dates follow in
    // yyyy/MM/dd, sorted.
    QCOMPARE(ReadBytes(h.DatesPath()), QByteArray("1000001\r\n2012/01/02\r\n2012/01/09\r\n"));
    // The rules file holds non-ASCII text, so it is compared as raw bytes written in hex; the n-th
    // weekday rule sorts ahead of the fixed one.
    QCOMPARE(ReadBytes(h.RulesPath()),
             QByteArray::fromHex("2020312f20202091e62032208c8e976a93fa0d0a"
                                 "2020322f31312093fa976a82c882e797828c8e976a82e08b7893fa0d0a"));
}

void TestCalendarLogic::loadDates_data() {
    // A null QByteArray means no file, while QByteArray("") is an empty file; loadDates tells them
    // apart with isNull.
    QTest::addColumn<QByteArray>("file"); // null: no file
    QTest::addColumn<QString>("weekly");
    QTest::addColumn<QStringList>("dates");

    // With no file, the weekly pattern defaults to Sunday only and no dates are listed.
    QTest::newRow("missing") << QByteArray() << u"1000000"_s << QStringList{};
    QTest::newRow("no lines") << QByteArray("") << u"1000000"_s << QStringList{};
    QTest::newRow("sorted, duplicates dropped")
        << QByteArray("0000011\r\n2012/01/09\r\n2011/12/31\r\n2012/01/09\r\n") << u"0000011"_s
        << QStringList{u"2011/12/31"_s, u"2012/01/09"_s};
    // A weekly line shorter than seven places is replaced by the default, yet the date after it is
    // still read.
    QTest::newRow("short weekly line")
        << QByteArray("10000\r\n2012/05/03\r\n") << u"1000000"_s << QStringList{u"2012/05/03"_s};
    QTest::newRow("weekly line of other characters")
        << QByteArray("1000002\r\n2012/05/03\r\n") << u"1000000"_s << QStringList{u"2012/05/03"_s};
    // When the first line is a date, the weekly pattern takes its default and that line is kept as
    // a listed date.
    QTest::newRow("first line a date") << QByteArray("2012/05/04\r\n2012/05/03") << u"1000000"_s
                                       << QStringList{u"2012/05/03"_s, u"2012/05/04"_s};
    // Kept: the leap day 2012/02/29, and 2012/05/05 despite surrounding spaces and a bare LF.
    // Dropped: month 13, plain text, unpadded fields, February 30th, an empty line, 2011/02/29 in
    // a non-leap year, a line of stray bytes and the hyphen form.
    QTest::newRow("garbage dates")
        << QByteArray("1000001\r\n2012/13/01\r\nabc\r\n2012/1/9\r\n2012/02/30\r\n\r\n"
                      "2012/02/29\r\n2011/02/29\r\n\x81\x01\xff\r\n 2012/05/05 \n2012-05-06\r\n")
        << u"1000001"_s << QStringList{u"2012/02/29"_s, u"2012/05/05"_s};
}

void TestCalendarLogic::loadDates() {
    QFETCH(QByteArray, file);
    QFETCH(QString, weekly);
    QFETCH(QStringList, dates);
    CalendarFixture f;
    if (!file.isNull())
        f.WriteShareFile(kHolidayDatesFileName, file);
    Holidays h(f.share);
    h.LoadHolidays(DatesPart);
    QCOMPARE(h.WeeklyHolidays(), weekly);
    QCOMPARE(h.HolidayDates(), dates);
    // Lines dropped while loading do not count as a change, so loading alone never rewrites the
    // file.
    QCOMPARE(h.ChangedParts(), 0);
}

void TestCalendarLogic::loadRules_data() {
    QTest::addColumn<QByteArray>("file"); // null: no file
    QTest::addColumn<QStringList>("rules");

    // Only a missing file falls back to the defaults; an empty file yields no rules at all.
    QTest::newRow("missing: the sixteen defaults, sorted")
        << QByteArray() << Sorted(DefaultHolidayRules());
    QTest::newRow("no lines") << QByteArray("") << QStringList{};
    // Kept: padded fixed dates, the suffixed 2/11 and the 2nd weekday line. Dropped: unpadded 1/1,
    // 2/30, 2/29, an unknown suffix, a 6th weekday, a weekday line with a bad ending, months 13
    // and 0, an empty line and an unknown weekday word; the second "  1/ 1" is a duplicate.
    // Sorting as strings puts the weekday line, with a space after its slash, ahead of "  1/ 1".
    QTest::newRow("known forms kept, the rest left out")
        << EncodeTextLines({u"  5/ 5"_s, u"1/1"_s, u"  2/30"_s, u"  2/29"_s, u"  2/11"_s + kS,
                            u"  2/11 X"_s, u"  1/   第 2 月曜日"_s, u"  1/   第 6 月曜日"_s,
                            u"  1/   第 2 月曜 "_s, u" 13/ 1"_s, u"  0/ 1"_s, u""_s, u"  1/ 1"_s,
                            u" 12/31"_s, u"  1/ 1"_s, u" 10/   第 2 祝曜日"_s})
        << QStringList{u"  1/   第 2 月曜日"_s, u"  1/ 1"_s, u"  2/11"_s + kS, u"  5/ 5"_s,
                       u" 12/31"_s};
}

void TestCalendarLogic::loadRules() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rules);
    CalendarFixture f;
    if (!file.isNull())
        f.WriteShareFile(kHolidayRulesFileName, file);
    Holidays h(f.share);
    h.LoadHolidays(RulesPart);
    QCOMPARE(h.HolidayRules(), rules);
}

// What could not be read is not written back when the user saves.
void TestCalendarLogic::garbageIsNotWrittenBack() {
    CalendarFixture f;
    f.WriteShareFile(kHolidayDatesFileName, "1x\r\n2012/05/03\r\n2012/5/4\r\n\xff\xfe\r\n");
    f.WriteShareFile(kHolidayRulesFileName, EncodeTextLines({u"  5/ 5"_s, u"junk"_s}));
    Holidays h(f.share);
    h.LoadHolidays(BothParts);
    QVERIFY(h.ToggleDate(2012, 5, 4));
    // The added 5/3 rule sorts ahead of 5/5, and the junk line is gone from the saved file.
    QVERIFY(h.AddRule(RuleEditor{.fixedDate = true, .ed1Month = 5, .ed1Day = 3}));
    QVERIFY(h.SaveHolidays(*f.state).ok());
    QCOMPARE(ReadBytes(h.DatesPath()), QByteArray("1000000\r\n2012/05/03\r\n2012/05/04\r\n"));
    QCOMPARE(ReadBytes(h.RulesPath()), QByteArray("  5/ 3\r\n  5/ 5\r\n"));
}

void TestCalendarLogic::nthWeekdayDay_data() {
    QTest::addColumn<QString>("weekly");
    QTest::addColumn<int>("w1");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("weekday");
    QTest::addColumn<int>("day");

    // w1 is the weekday of the 1st, 1 Sunday to 7 Saturday, and weekday 2 is Monday. With the 1st
    // a Sunday the first Monday is the 2nd and the second Monday the 9th.
    QTest::newRow("2nd Monday, 1st a Sunday") << u"1000000"_s << 1 << 1 << 2 << 2 << 9;
    QTest::newRow("1st Monday, 1st a Monday") << u"1000000"_s << 2 << 10 << 1 << 2 << 1;
    // With the 1st a Saturday, Mondays fall on 3, 10 and 17, so the third is the 17th.
    QTest::newRow("3rd Monday, 1st a Saturday") << u"1000000"_s << 7 << 9 << 3 << 2 << 17;
    // April's Mondays are 2, 9, 16, 23 and 30, so the fifth fits in 30 days.
    QTest::newRow("5th Monday in a 30-day month") << u"1000000"_s << 1 << 4 << 5 << 2 << 30;
    // A 0 means no such day: with the 1st a Wednesday, February's Mondays are 6, 13, 20 and 27.
    QTest::newRow("5th Monday, only four") << u"1000000"_s << 4 << 2 << 5 << 2 << 0;
    // With the 1st a Monday a fifth Monday would be the 29th, yet 0 is expected, so that day is
    // not produced for February.
    QTest::newRow("5th Monday of February on the 29th") << u"1000000"_s << 2 << 2 << 5 << 2 << 0;
    QTest::newRow("4th Monday of February") << u"1000000"_s << 2 << 2 << 4 << 2 << 22;
    // Monday is a weekly holiday in 1100000, so the rule yields no day.
    QTest::newRow("weekly holiday") << u"1100000"_s << 1 << 1 << 2 << 2 << 0;
}

void TestCalendarLogic::nthWeekdayDay() {
    QFETCH(QString, weekly);
    QFETCH(int, w1);
    QFETCH(int, month);
    QFETCH(int, n);
    QFETCH(int, weekday);
    QFETCH(int, day);
    CalendarFixture f;
    f.WriteShareFile(kHolidayDatesFileName, EncodeTextLines({weekly}));
    Holidays h(f.share);
    h.LoadHolidays(DatesPart);
    QCOMPARE(h.NthWeekdayDay(w1, month, n, weekday), day);
}

void TestCalendarLogic::applyRulesToYear_data() {
    QTest::addColumn<QString>("weekly");
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<int>("todayYear");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QStringList>("dates");

    const QString s211 = u"  2/11"_s + kS;
    // 2018/02/11 is a Sunday, already red through the weekly pattern, so only Monday the 12th is
    // listed.
    QTest::newRow("2/11 on a weekly Sunday: only the Monday")
        << u"1000000"_s << QStringList{s211} << 2018 << 0 << QStringList{u"2018/02/12"_s};
    // With no weekly holidays the Sunday itself is listed too.
    QTest::newRow("2/11 on a working Sunday: both")
        << u"0000000"_s << QStringList{s211} << 2018 << 0
        << QStringList{u"2018/02/11"_s, u"2018/02/12"_s};
    QTest::newRow("2/11 on a Sunday, Monday a weekly holiday")
        << u"1100000"_s << QStringList{s211} << 2018 << 0 << QStringList{};
    // Without the suffix no Monday is added, and the Sunday is already a weekly holiday.
    QTest::newRow("2/11 without the suffix on a Sunday")
        << u"1000000"_s << QStringList{u"  2/11"_s} << 2018 << 0 << QStringList{};
    // 2012/02/11 is a Saturday, a weekly holiday in 1000001, so nothing is listed.
    QTest::newRow("2/11 on a weekly Saturday")
        << u"1000001"_s << QStringList{s211} << 2012 << 0 << QStringList{};
    // The rules apply to todayYear plus offset: 2015/05/31 is a Sunday, so Monday June 1st is
    // listed.
    QTest::newRow("5/31 on a Sunday gives June 1st, next year")
        << u"1000000"_s << QStringList{u"  5/31"_s + kS} << 2014 << 1
        << QStringList{u"2015/06/01"_s};
    // The rules apply to 2017, whose 12/31 is a Sunday; the Monday after it, in 2018, is still
    // listed.
    QTest::newRow("12/31 on a Sunday gives January 1st, last year")
        << u"1000000"_s << QStringList{u" 12/31"_s + kS} << 2018 << -1
        << QStringList{u"2018/01/01"_s};
    QTest::newRow("5th Monday of a month with only four")
        << u"1000000"_s << QStringList{u"  2/   第 5 月曜日"_s} << 2012 << 0 << QStringList{};
    // 2016/02/29 is a Monday, yet no fifth Monday is produced for February.
    QTest::newRow("5th Monday of February in a leap year")
        << u"1000000"_s << QStringList{u"  2/   第 5 月曜日"_s} << 2016 << 0 << QStringList{};
    QTest::newRow("5th Monday of April 2012")
        << u"1000000"_s << QStringList{u"  4/   第 5 月曜日"_s} << 2012 << 0
        << QStringList{u"2012/04/30"_s};
    // The 2nd Sunday falls on a weekly holiday, so nothing is listed.
    QTest::newRow("n-th weekday on a weekly holiday")
        << u"1000000"_s << QStringList{u"  1/   第 2 日曜日"_s} << 2012 << 0 << QStringList{};
    // Two rules landing on 2012/01/09 list it only once.
    QTest::newRow("two rules, one date")
        << u"1000000"_s << QStringList{u"  1/   第 2 月曜日"_s, u"  1/ 9"_s} << 2012 << 0
        << QStringList{u"2012/01/09"_s};
    QTest::newRow("the defaults for 2012")
        << u"1000000"_s << DefaultHolidayRules() << 2012 << 0
        << QStringList{u"2012/01/02"_s, u"2012/01/03"_s, u"2012/01/09"_s, u"2012/02/11"_s,
                       u"2012/04/30"_s, u"2012/05/03"_s, u"2012/05/04"_s, u"2012/05/05"_s,
                       u"2012/07/16"_s, u"2012/09/17"_s, u"2012/10/08"_s, u"2012/11/03"_s,
                       u"2012/11/23"_s, u"2012/12/24"_s, u"2012/12/31"_s};
}

void TestCalendarLogic::applyRulesToYear() {
    QFETCH(QString, weekly);
    QFETCH(QStringList, rules);
    QFETCH(int, todayYear);
    QFETCH(int, offset);
    QFETCH(QStringList, dates);
    CalendarFixture f;
    f.WriteShareFile(kHolidayDatesFileName, EncodeTextLines({weekly}));
    f.WriteShareFile(kHolidayRulesFileName, EncodeTextLines(rules));
    Holidays h(f.share);
    h.LoadHolidays(BothParts);
    h.ApplyRulesToYear(todayYear, offset);
    QCOMPARE(h.HolidayDates(), dates);
    // Applying marks only the dates part changed; the rules stay as loaded.
    QCOMPARE(h.ChangedParts(), int(DatesPart));
    // Applying again adds nothing.
    h.ApplyRulesToYear(todayYear, offset);
    QCOMPARE(h.HolidayDates(), dates);
}

// Saturday becoming a weekly holiday drops every listed Saturday of every year for good.
void TestCalendarLogic::toggleWeekday() {
    CalendarFixture f;
    // Three of these dates are Saturdays; 2012/05/03 is a Thursday.
    f.WriteShareFile(kHolidayDatesFileName,
                     "1000000\r\n2011/12/31\r\n2012/02/11\r\n2012/05/03\r\n2013/11/23\r\n");
    Holidays h(f.share);
    h.LoadHolidays(DatesPart);
    h.ToggleWeekday(7, true);
    QCOMPARE(h.WeeklyHolidays(), u"1000001"_s);
    QCOMPARE(h.HolidayDates(), QStringList{u"2012/05/03"_s});
    QCOMPARE(h.ChangedParts(), int(DatesPart));
    // 2012/05/12 is a Saturday, now red through the weekly pattern.
    QVERIFY(h.IsHoliday(QDate(2012, 5, 12)));

    // Turning Saturday back off does not restore the dropped dates, so 2012/02/11 stays a working
    // day.
    h.ToggleWeekday(7, false);
    QCOMPARE(h.WeeklyHolidays(), u"1000000"_s);
    QCOMPARE(h.HolidayDates(), QStringList{u"2012/05/03"_s});
    QVERIFY(!h.IsHoliday(QDate(2012, 2, 11)));
    QVERIFY(h.SaveHolidays(*f.state).ok());
    QCOMPARE(ReadBytes(h.DatesPath()), QByteArray("1000000\r\n2012/05/03\r\n"));
}

void TestCalendarLogic::toggleDate() {
    CalendarFixture f;
    Holidays h(f.share);
    h.LoadHolidays(DatesPart);
    QVERIFY(!h.ToggleDate(2012, 5, 6)); // a Sunday: the weekday rule makes it red already
    QCOMPARE(h.ChangedParts(), 0);
    // Toggling a working day lists it and marks the dates part changed; a second toggle removes it
    // again.
    QVERIFY(h.ToggleDate(2012, 5, 3));
    QVERIFY(h.IsHoliday(QDate(2012, 5, 3)));
    QCOMPARE(h.ChangedParts(), int(DatesPart));
    QVERIFY(h.ToggleDate(2012, 5, 3));
    QVERIFY(!h.IsHoliday(QDate(2012, 5, 3)));
    QVERIFY(h.HolidayDates().isEmpty());
}

void TestCalendarLogic::addRule_data() {
    QTest::addColumn<bool>("fixedDate");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("furikae");
    QTest::addColumn<int>("nth");
    QTest::addColumn<int>("weekday");
    QTest::addColumn<QString>("line"); // empty: refused

    QTest::newRow("fixed") << true << 6 << 15 << false << 0 << 0 << u"  6/15"_s;
    QTest::newRow("fixed with suffix") << true << 6 << 5 << true << 0 << 0 << u"  6/ 5"_s + kS;
    QTest::newRow("two-digit month") << true << 12 << 1 << false << 0 << 0 << u" 12/ 1"_s;
    // A rule on a date that already has one is refused whether or not either of them carries the
    // suffix.
    QTest::newRow("same date as a suffixed line") << true << 2 << 11 << false << 0 << 0 << u""_s;
    QTest::newRow("same date as a plain line") << true << 5 << 5 << true << 0 << 0 << u""_s;
    // February 29th is refused as a fixed rule, as are days a month lacks and months or days out
    // of range.
    QTest::newRow("February 29th") << true << 2 << 29 << false << 0 << 0 << u""_s;
    QTest::newRow("April 31st") << true << 4 << 31 << false << 0 << 0 << u""_s;
    QTest::newRow("month 13") << true << 13 << 1 << false << 0 << 0 << u""_s;
    QTest::newRow("month 0") << true << 0 << 5 << false << 0 << 0 << u""_s;
    QTest::newRow("day 0") << true << 5 << 0 << false << 0 << 0 << u""_s;
    // Non-fixed rows leave day at 0 and take the month from ed2Month, which the test sets together
    // with ed1Month.
    QTest::newRow("n-th weekday") << false << 1 << 0 << false << 3 << 2 << u"  1/   第 3 月曜日"_s;
    QTest::newRow("5th Saturday of November")
        << false << 11 << 0 << false << 5 << 7 << u" 11/   第 5 土曜日"_s;
    // The 2nd Monday of January is already in the list, so it is refused.
    QTest::newRow("identical n-th weekday") << false << 1 << 0 << false << 2 << 2 << u""_s;
    QTest::newRow("n-th weekday, month 13") << false << 13 << 0 << false << 1 << 1 << u""_s;
}

void TestCalendarLogic::addRule() {
    QFETCH(bool, fixedDate);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(bool, furikae);
    QFETCH(int, nth);
    QFETCH(int, weekday);
    QFETCH(QString, line);
    CalendarFixture f;
    const QStringList before{u"  1/   第 2 月曜日"_s, u"  2/11"_s + kS, u"  5/ 5"_s};
    f.WriteShareFile(kHolidayRulesFileName, EncodeTextLines(before));
    Holidays h(f.share);
    h.LoadHolidays(RulesPart);
    RuleEditor e;
    e.fixedDate = fixedDate;
    e.ed1Month = e.ed2Month = month;
    e.ed1Day = day;
    e.furikae = furikae;
    e.nth = nth;
    e.weekday = weekday;
    // The result is false on refusal; otherwise it dereferences to the new line's index in the
    // sorted list.
    const auto index = h.AddRule(e);
    if (line.isEmpty()) {
        QVERIFY(!index);
        QCOMPARE(h.HolidayRules(), before);
        QCOMPARE(h.ChangedParts(), 0);
        return;
    }
    QVERIFY(index);
    QCOMPARE(h.HolidayRules().at(*index), line);
    QCOMPARE(h.HolidayRules(), Sorted(before + QStringList{line}));
    QCOMPARE(h.ChangedParts(), int(RulesPart));
    QVERIFY(ParseRuleLine(line)); // what is added is read back
}

void TestCalendarLogic::deleteRules() {
    CalendarFixture f;
    f.WriteShareFile(kHolidayRulesFileName,
                     EncodeTextLines({u"  1/ 1"_s, u"  1/ 2"_s, u"  1/ 3"_s, u"  5/ 5"_s}));
    Holidays h(f.share);
    h.LoadHolidays(RulesPart);
    // The indices refer to the list before deletion and may come in any order: removing 2 and 0
    // leaves the original second and fourth lines.
    h.DeleteRules({2, 0});
    QCOMPARE(h.HolidayRules(), (QStringList{u"  1/ 2"_s, u"  5/ 5"_s}));
    QCOMPARE(h.ChangedParts(), int(RulesPart));
}

// One memo cell through ComputeMonthMarks and ApplyMarksToAllCards. Today is 2012/05/15;
// Sundays are weekly holidays, 2012/04/30 and 2012/05/03 are listed.
void TestCalendarLogic::applyMarks_data() {
    QTest::addColumn<bool>("previous");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("option");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("oldChar");
    QTest::addColumn<QString>("expected");

    // k is the mark the cards get when no other character is set, o a second character and e an
    // empty cell.
    const QString k = u"休"_s, o = u"○"_s, e;
    // Each row gives the month, the day, the cell before, the option, the new mark, the mark being
    // replaced and the cell after. An empty cell on a listed day gets the mark.
    QTest::newRow("listed day, empty") << false << 3 << e << true << k << k << k;
    // Text that is neither empty nor the old mark is never overwritten.
    QTest::newRow("listed day, user's text")
        << false << 3 << u"出張"_s << true << k << k << u"出張"_s;
    QTest::newRow("Sunday, empty") << false << 6 << e << true << k << k << k;
    // 2012/05/04 is a Friday, so a cell still holding the old mark is cleared.
    QTest::newRow("no longer a holiday") << false << 4 << k << true << k << k << e;
    QTest::newRow("workday, user's text") << false << 4 << u"出張"_s << true << k << k << u"出張"_s;
    // April 2012 is the previous month: the 30th is listed, the 29th a Sunday and the 27th a
    // Friday.
    QTest::newRow("previous month, listed") << true << 30 << e << true << k << k << k;
    QTest::newRow("previous month, Sunday") << true << 29 << e << true << k << k << k;
    QTest::newRow("previous month, workday") << true << 27 << k << true << k << k << e;
    // A holiday cell holding the old mark takes the new one.
    QTest::newRow("new character on a holiday") << false << 6 << k << true << o << k << o;
    QTest::newRow("new character, previous month") << true << 30 << k << true << o << k << o;
    QTest::newRow("old character on a workday") << false << 4 << k << true << o << k << e;
    // With the option off no day gets a mark, so a cell holding the old mark is cleared.
    QTest::newRow("option off, holiday") << false << 6 << k << false << k << k << e;
    QTest::newRow("option off, user's text")
        << false << 6 << u"出張"_s << false << k << k << u"出張"_s;
}

void TestCalendarLogic::applyMarks() {
    QFETCH(bool, previous);
    QFETCH(int, day);
    QFETCH(QString, cell);
    QFETCH(bool, option);
    QFETCH(QString, mark);
    QFETCH(QString, oldChar);
    QFETCH(QString, expected);
    CalendarFixture f;
    f.WriteShareFile(kHolidayDatesFileName, "1000000\r\n2012/04/30\r\n2012/05/03\r\n");
    Holidays h(f.share);
    h.LoadHolidays(DatesPart);
    CardRecord card = f.MakeCard(101);
    (previous ? card.Previous() : card.Current()).memoColumn[day - 1] = cell;
    // A remarks cell shows that applying marks leaves the other columns alone.
    card.Current().remarksColumn[0] = u"備考"_s;
    f.WriteCard(card);
    // The option and the character live on the master record that ComputeMonthMarks reads.
    f.state->master.holidayMark = option;
    f.state->master.holidayChar = mark;

    h.ComputeMonthMarks(*f.state);
    // oldChar names the mark already put, so cells holding it may be replaced or cleared.
    QVERIFY(h.ApplyMarksToAllCards(*f.state, oldChar).ok());

    const CardRecord after = f.ReadCard(101);
    const TTCB& month = previous ? after.Previous() : after.Current();
    QCOMPARE(month.memoColumn[day - 1], expected);
    QCOMPARE(after.Current().remarksColumn[0], u"備考"_s);
}

// A card that cannot be read is set aside and not written back; a card not in use is not
// touched.
void TestCalendarLogic::applyMarksSkipsUnreadableCard() {
    CalendarFixture f;
    Holidays h(f.share);
    h.LoadHolidays(DatesPart);
    f.state->master.holidayMark = true;
    f.WriteCard(f.MakeCard(101));
    // Cutting the encoded card to its first 300 bytes gives a card that is skipped below.
    const QByteArray broken = EncodeCard(f.MakeCard(102)).left(300);
    QVERIFY(WriteBytes(QDir(f.data).filePath(u"TC102.dat"_s), broken));
    CardRecord free = f.MakeCard(103);
    // Card 103 is written but its slot is freed, so its bytes must stay exactly as written.
    f.state->master.SetInUse(103, false);
    f.WriteCard(free);
    const QByteArray freeBytes = ReadBytes(QDir(f.data).filePath(u"TC103.dat"_s));
    f.WriteCard(f.MakeCard(104));

    h.ComputeMonthMarks(*f.state);
    const MarksResult result = h.ApplyMarksToAllCards(*f.state, u"休"_s);
    // The unreadable card is reported as skipped, not as an error.
    QCOMPARE(result.skipped, QList<int>{102});
    QVERIFY(result.errors.isEmpty());
    QCOMPARE(f.ReadCard(101).Current().memoColumn[5], u"休"_s); // 2012/05/06, a Sunday
    QCOMPARE(f.ReadCard(104).Current().memoColumn[5], u"休"_s);
    QCOMPARE(f.ReadCard(104).header.employeeNo, quint8(104));
    // The broken file is moved aside to ErrTC102.dat with its bytes unchanged.
    QVERIFY(!QFile::exists(QDir(f.data).filePath(u"TC102.dat"_s)));
    QCOMPARE(ReadBytes(QDir(f.data).filePath(u"ErrTC102.dat"_s)), broken);
    QCOMPARE(ReadBytes(QDir(f.data).filePath(u"TC103.dat"_s)), freeBytes);
}

// A freshly cleared month takes the marks as they are, days past its end stay empty.
void TestCalendarLogic::putMonthMarks() {
    // With today 2012/03/10, March is current and February 2012, with 29 days, is previous.
    CalendarFixture f(QDate(2012, 3, 10));
    f.WriteShareFile(kHolidayDatesFileName, "1000000\r\n2012/02/29\r\n2012/03/20\r\n");
    Holidays h(f.share);
    h.LoadHolidays(DatesPart);
    f.state->master.holidayMark = true;
    f.state->master.holidayChar = u"○"_s;
    h.ComputeMonthMarks(*f.state);
    CardRecord card;
    // Every cell starts as x; putting marks overwrites each cell, with a mark where one is due and
    // empty text elsewhere.
    card.Current().memoColumn.fill(u"x"_s);
    card.Previous().memoColumn.fill(u"x"_s);
    h.PutCurrentMonthMarks(card.Current());
    h.PutPreviousMonthMarks(card.Previous());
    QStringList current, previous;
    for (int d = 1; d <= 31; ++d) {
        if (!card.Current().memoColumn[d - 1].isEmpty())
            current << QString::number(d);
        if (!card.Previous().memoColumn[d - 1].isEmpty())
            previous << QString::number(d);
    }
    // March gives Sundays 4, 11, 18 and 25 plus the listed 20th; February gives Sundays 5, 12, 19
    // and 26 plus the listed 29th, and its cells for the 30th and 31st are cleared.
    QCOMPARE(current, (QStringList{u"4"_s, u"11"_s, u"18"_s, u"20"_s, u"25"_s}));
    QCOMPARE(previous, (QStringList{u"5"_s, u"12"_s, u"19"_s, u"26"_s, u"29"_s}));
    // Cell 19 is day 20, holding the character set on the master record.
    QCOMPARE(card.Current().memoColumn[19], u"○"_s);

    // With the option off the recomputed marks are all empty, so putting them clears the whole
    // month.
    f.state->master.holidayMark = false;
    h.ComputeMonthMarks(*f.state);
    h.PutCurrentMonthMarks(card.Current());
    QVERIFY(std::all_of(card.Current().memoColumn.begin(), card.Current().memoColumn.end(),
                        [](const QString& s) { return s.isEmpty(); }));
}

void TestCalendarLogic::saveWritesChangedPartsOnly() {
    CalendarFixture f;
    Holidays h(f.share);
    h.LoadHolidays(BothParts);
    f.state->master.holidayMark = true;
    f.WriteCard(f.MakeCard(101));

    QVERIFY(h.SaveHolidays(*f.state).ok()); // nothing changed
    // No file is written and no card is marked, even though the 6th is a Sunday.
    QVERIFY(!QFile::exists(h.DatesPath()));
    QVERIFY(!QFile::exists(h.RulesPath()));
    QVERIFY(f.ReadCard(101).Current().memoColumn[5].isEmpty());

    // After a dates change only the dates file is written, the changed flags are cleared, and
    // cards get marks for both the new date and Sundays.
    QVERIFY(h.ToggleDate(2012, 5, 3));
    QVERIFY(h.SaveHolidays(*f.state).ok());
    QVERIFY(QFile::exists(h.DatesPath()));
    QVERIFY(!QFile::exists(h.RulesPath()));
    QCOMPARE(h.ChangedParts(), 0);
    QCOMPARE(f.ReadCard(101).Current().memoColumn[2], u"休"_s);
    QCOMPARE(f.ReadCard(101).Current().memoColumn[5], u"休"_s);

    // Deleting one of the sixteen defaults writes the rules file with fifteen lines.
    h.DeleteRules({0});
    QVERIFY(h.SaveHolidays(*f.state).ok());
    QCOMPARE(ReadTextFile(h.RulesPath())->size(), 15);
}

// A dates file that cannot be written is reported; the cards keep the marks of the dates on
// file and the change stays pending.
void TestCalendarLogic::saveFailureKeepsCardsAndChange() {
    CalendarFixture f;
    // Holidays points at a folder that does not exist, so writing the dates file fails.
    Holidays h(QDir(f.share).filePath(u"missing"_s));
    h.LoadHolidays(BothParts);
    f.state->master.holidayMark = true;
    f.WriteCard(f.MakeCard(101));
    QVERIFY(h.ToggleDate(2012, 5, 3));
    h.DeleteRules({0});
    const HolidaysSaveResult result = h.SaveHolidays(*f.state);
    QVERIFY(!result.ok());
    QVERIFY(result.fileError.contains(kHolidayDatesFileName));
    // Both parts stay pending, so a later save tries them again.
    QCOMPARE(h.ChangedParts(), int(BothParts));
    QVERIFY(f.ReadCard(101).Current().memoColumn[2].isEmpty());
}

void TestCalendarLogic::cancelReloadsChangedParts() {
    CalendarFixture f;
    f.WriteShareFile(kHolidayDatesFileName, "1000001\r\n2012/05/03\r\n");
    f.WriteShareFile(kHolidayRulesFileName, EncodeTextLines({u"  5/ 3"_s}));
    Holidays h(f.share);
    h.LoadHolidays(BothParts);
    h.ToggleWeekday(4, true); // drops 2012/05/03, a Thursday
    QVERIFY(h.ToggleDate(2012, 5, 4));
    QVERIFY(h.AddRule(RuleEditor{.fixedDate = true, .ed1Month = 5, .ed1Day = 4}));
    // Reloading only the changed parts from disk discards the edits; ClearChanged then resets the
    // flags.
    h.LoadHolidays(h.ChangedParts());
    h.ClearChanged();
    // The Saturday-only pattern, the dropped date and the rules are back as they are on file.
    QCOMPARE(h.WeeklyHolidays(), u"1000001"_s);
    QCOMPARE(h.HolidayDates(), QStringList{u"2012/05/03"_s});
    QCOMPARE(h.HolidayRules(), QStringList{u"  5/ 3"_s});
}

// The day routine, through the hooks, marks the months a month change clears.
void TestCalendarLogic::dayRoutineMarksNewMonths_data() {
    QTest::addColumn<QDate>("stored"); // the cards' current month
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("previousMemo"); // memo of the previous month's 1st
    QTest::addColumn<QString>("currentMemo");  // memo of the current month's 6th

    // The old current month moves on as it was, the new one takes the marks.
    QTest::newRow("next month") << QDate(2012, 4, 1) << QDate(2012, 5, 1) << u"April"_s << u"休"_s;
    // Both months cleared: April 1st 2012 is a Sunday.
    QTest::newRow("after a gap") << QDate(2012, 2, 1) << QDate(2012, 5, 1) << u"休"_s << u"休"_s;
}

void TestCalendarLogic::dayRoutineMarksNewMonths() {
    QFETCH(QDate, stored);
    QFETCH(QDate, today);
    QFETCH(QString, previousMemo);
    QFETCH(QString, currentMemo);
    // The fixture's date is the stored month, so the day routine sees a month change when it
    // reaches today.
    CalendarFixture f(stored);
    f.state->master.holidayMark = true;
    Holidays h(f.share);
    h.LoadHolidays(BothParts);
    CardRecord card = f.MakeCard(101);
    // The current month's 1st holds text, to show which months the change clears.
    card.Current().memoColumn[0] = u"April"_s;
    f.WriteCard(card);
    HolidayHooks hooks(h);
    // Runs the day routine just after midnight of today, with the hooks that mark the newly
    // cleared months.
    DayRoutine(*f.state, QDateTime(today, QTime(0, 0, 0, 50)), hooks, nullptr);
    const CardRecord after = f.ReadCard(101);
    QCOMPARE(after.Previous().memoColumn[0], previousMemo);
    QCOMPARE(after.Current().memoColumn[5], currentMemo); // 2012/05/06, a Sunday
    // May 1st is empty, because the new current month starts cleared.
    QVERIFY(after.Current().memoColumn[0].isEmpty());
    // The hooks leave May's computed marks on the Holidays object.
    QCOMPARE(h.Marks().current[5], u"休"_s);
}

// October 2011 begins on a Saturday and needs the sixth row.
void TestCalendarLogic::monthCells() {
    CalendarFixture f;
    Holidays h(f.share);
    h.LoadHolidays(BothParts);
    CalenderMonth m;
    // DayOfCell takes a column, 0 Sunday to 6 Saturday, and a row counted from 1, and gives -1 for
    // a cell outside the month.
    m.Reset(QDate(2011, 10, 31), h);
    QCOMPARE(m.Caption(), u"2011年 10月"_s);
    QCOMPARE(m.DayOfCell(6, 1), 1);
    QCOMPARE(m.DayOfCell(5, 1), -1);
    QCOMPARE(m.DayOfCell(0, 2), 2);
    // The 31st is the Monday of row 6, and the cell after it is empty.
    QCOMPARE(m.DayOfCell(1, 6), 31);
    QCOMPARE(m.DayOfCell(2, 6), -1);
    m.Reset(QDate(2012, 2, 1), h); // Wednesday, 29 days
    QCOMPARE(m.DayOfCell(3, 1), 1);
    QCOMPARE(m.DayOfCell(3, 5), 29);
    QCOMPARE(m.DayOfCell(4, 5), -1);
    QCOMPARE(m.DayOfCell(0, 6), -1);
}

void TestCalendarLogic::monthNavigation_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("steps"); // > 0 next, < 0 previous
    QTest::addColumn<int>("moved");
    QTest::addColumn<QString>("caption");

    // Paging runs from January of last year to December of next year, and NextMonth and
    // PreviousMonth return false at either end. March 2012 to December 2013 is 21 steps.
    QTest::newRow("to December of next year") << QDate(2012, 3, 31) << 40 << 21 << u"2013年 12月"_s;
    // March 2012 back to January 2011 is 14 steps.
    QTest::newRow("to January of last year") << QDate(2012, 3, 31) << -40 << 14 << u"2011年 1月"_s;
    QTest::newRow("December, over the year") << QDate(2012, 12, 1) << 1 << 1 << u"2013年 1月"_s;
    QTest::newRow("January, back over the year")
        << QDate(2012, 1, 9) << -1 << 1 << u"2011年 12月"_s;
    // January 2012 to December 2013 is 23 steps, seven fewer than the 30 tried.
    QTest::newRow("from January, forward") << QDate(2012, 1, 9) << 30 << 23 << u"2013年 12月"_s;
}

void TestCalendarLogic::monthNavigation() {
    QFETCH(QDate, today);
    QFETCH(int, steps);
    QFETCH(int, moved);
    QFETCH(QString, caption);
    CalendarFixture f;
    Holidays h(f.share);
    h.LoadHolidays(BothParts);
    CalenderMonth m;
    m.Reset(today, h);
    int count = 0;
    for (int i = 0; i < std::abs(steps); ++i)
        count += (steps > 0 ? m.NextMonth(h) : m.PreviousMonth(h)) ? 1 : 0;
    QCOMPARE(count, moved);
    QCOMPARE(m.Caption(), caption);
}

void TestCalendarLogic::monthListedAndToday() {
    CalendarFixture f;
    f.WriteShareFile(kHolidayDatesFileName,
                     "1000001\r\n2012/02/29\r\n2012/03/20\r\n2012/03/31\r\n2012/04/02\r\n");
    Holidays h(f.share);
    h.LoadHolidays(DatesPart);
    CalenderMonth m;
    m.Reset(QDate(2012, 3, 31), h);
    // Today, 2012/03/31, lies in the shown month, so its cell is 31.
    QVERIFY(m.IsCurrentMonth());
    QCOMPARE(m.TodayCell(), 31);
    QVERIFY(m.IsListed(20) && m.IsListed(31));
    // February 29th and April 2nd are listed, but outside March.
    QVERIFY(!m.IsListed(29) && !m.IsListed(2));
    // IsRed takes a column and a day: column 0, Sunday, is red through the weekly pattern, the
    // 20th through the list, and Wednesday the 21st through neither.
    QVERIFY(m.IsRed(0, 4, h));  // a Sunday column
    QVERIFY(m.IsRed(2, 20, h)); // listed
    QVERIFY(!m.IsRed(3, 21, h));
    QVERIFY(m.NextMonth(h));
    QVERIFY(!m.IsCurrentMonth());
    // TodayCell gives 99 when today is not in the shown month.
    QCOMPARE(m.TodayCell(), 99);
    QVERIFY(m.IsListed(2) && !m.IsListed(20));
}

// The day turns while the calendar is up: today's cell moves; a page on the current month
// turns with it into the new month, a page on another month stays where it is.
void TestCalendarLogic::monthFollowsToday() {
    CalendarFixture f;
    f.WriteShareFile(kHolidayDatesFileName, "1000001\r\n2012/04/02\r\n");
    Holidays h(f.share);
    h.LoadHolidays(DatesPart);
    CalenderMonth m;
    m.Reset(QDate(2012, 3, 30), h);
    // Within the same month only today's cell moves.
    m.FollowToday(QDate(2012, 3, 31), h);
    QCOMPARE(m.Caption(), u"2012年 3月"_s);
    QCOMPARE(m.TodayCell(), 31);
    // Crossing into April while the current month is shown turns the page.
    m.FollowToday(QDate(2012, 4, 1), h);
    QCOMPARE(m.Caption(), u"2012年 4月"_s);
    QVERIFY(m.IsCurrentMonth());
    QCOMPARE(m.TodayCell(), 1);
    QVERIFY(m.IsListed(2)); // the new month's holidays with it

    m.Reset(QDate(2012, 12, 31), h);
    // November is not today's month, so the page stays where it is when the day turns.
    QVERIFY(m.PreviousMonth(h)); // November
    m.FollowToday(QDate(2013, 1, 1), h);
    QCOMPARE(m.Caption(), u"2012年 11月"_s);
    QCOMPARE(m.TodayCell(), 99);
    // The paging range follows today's year: January of last year is now 2012's.
    for (int i = 0; i < 30; ++i)
        m.PreviousMonth(h);
    QCOMPARE(m.Caption(), u"2012年 1月"_s);
}

QTEST_GUILESS_MAIN(TestCalendarLogic)
#include "tst_calendar_logic.moc"
