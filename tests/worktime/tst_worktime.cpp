// The pairing of punches into spans of work, and what each day adds to a month: tables of
// days as the card stores them, for both overnight layouts (the clock-out in the clock-in's
// row, or in the next day's) and both pair counts.
#include "worktime/PunchPairing.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// A day as "in out in out": times as hh:mm, "-" for an empty cell; missing words are empty.
DayPunches Day(const QString& text) {
    DayPunches p;
    const QStringList cells = text.split(u' ', Qt::SkipEmptyParts);
    for (int i = 0; i < cells.size() && i < 4; ++i)
        if (cells[i] != u"-"_s)
            p.minute[i] = cells[i].left(2).toInt() * 60 + cells[i].mid(3, 2).toInt();
    return p;
}

QList<DayPunches> Days(const QStringList& texts) {
    QList<DayPunches> days;
    for (const QString& t : texts)
        days << Day(t);
    return days;
}

// A day's result as "hours/flags": the hours of the spans counted on it ("-" without one),
// then w when it is a day worked and m when it is marked 打刻漏れ.
QString Summary(const DayWork& d) {
    const QString hours =
        d.spans ? u"%1:%2"_s.arg(d.minutes / 60).arg(d.minutes % 60, 2, 10, QChar(u'0')) : u"-"_s;
    return hours + u'/' + (d.worked ? u"w"_s : u""_s) + (d.missingPunch ? u"m"_s : u""_s);
}
} // namespace

class TestWorktime : public QObject {
    Q_OBJECT
  private slots:
    void days_data();
    void days();
    void spans_data();
    void spans();
    void monthTotals();
    void punchMinute_data();
    void punchMinute();
    void cardAcrossTheMonthEnd_data();
    void cardAcrossTheMonthEnd();
};

void TestWorktime::days_data() {
    QTest::addColumn<QStringList>("days");
    // The moment of reading: the day's index and the time; by default long after the days.
    QTest::addColumn<int>("nowDay");
    QTest::addColumn<QString>("nowTime");
    QTest::addColumn<QStringList>("expected");
    const auto row = [](const char* name, const QStringList& days, const QStringList& expected,
                        int nowDay = 40, const QString& nowTime = u"12:00"_s) {
        QTest::newRow(name) << days << nowDay << nowTime << expected;
    };
    row("one pair", {u"08:52 17:56"_s}, {u"9:04/w"_s});
    row("two pairs", {u"08:30 12:00 13:00 17:34"_s}, {u"8:04/w"_s});
    row("same minute: a span of 0:00", {u"09:00 09:00"_s}, {u"0:00/w"_s});
    row("empty day", {u""_s}, {u"-/"_s});

    // The clock-out in the clock-in's row: earlier than the clock-in, the next morning's.
    row("overnight in its own row", {u"22:00 06:15"_s, u""_s}, {u"8:15/w"_s, u"-/"_s});
    row("overnight second pair in its own row", {u"08:00 12:00 21:00 02:30"_s}, {u"9:30/w"_s});

    // The clock-out in the next day's row: the night counts on the clock-in's day, the
    // morning's row is no day worked and lacks nothing.
    row("next row, one pair", {u"22:00 -"_s, u"- 06:00"_s}, {u"8:00/w"_s, u"-/"_s});
    row("next row, second pair", {u"08:00 12:00 21:00 -"_s, u"- 02:30 - -"_s},
        {u"9:30/w"_s, u"-/"_s});
    row("next row, then the day's own pair", {u"22:00 - - -"_s, u"- 06:00 13:00 17:00"_s},
        {u"8:00/w"_s, u"4:00/w"_s});
    row("next row, night after night",
        {u"22:00 - - -"_s, u"- 06:00 22:00 -"_s, u"- 05:30 - -"_s, u""_s},
        {u"8:00/w"_s, u"7:30/w"_s, u"-/"_s, u"-/"_s});
    row("next row, the day before's last clock-in is the open one",
        {u"07:00 11:00 23:00 -"_s, u"- 07:00"_s}, {u"12:00/w"_s, u"-/"_s});

    // A clock-out with no clock-in of its own: a forgotten clock-in, a day worked.
    row("clock-out only", {u"- 17:00"_s}, {u"-/wm"_s});
    row("clock-in only, a day over", {u"08:30 -"_s, u""_s}, {u"-/wm"_s, u"-/"_s});
    row("first clock-out missing, second pair whole", {u"08:30 - 13:00 17:00"_s}, {u"4:00/wm"_s});
    row("clock-out of the next day more than 24 hours later",
        {u"08:00 -"_s, u"- 17:00"_s, u"22:00 -"_s, u"- 22:01"_s},
        {u"-/wm"_s, u"-/wm"_s, u"-/wm"_s, u"-/wm"_s});
    // A 24-hour duty: a clock-out exactly 24:00 after its clock-in ends it.
    row("clock-out 24:00 later, in the next row", {u"22:00 -"_s, u"- 22:00"_s},
        {u"24:00/w"_s, u"-/"_s});
    row("clock-out 24:01 later, in the next row", {u"09:00 -"_s, u"- 09:01"_s},
        {u"-/wm"_s, u"-/wm"_s});
    row("no clock-out two days on", {u"22:00 -"_s, u""_s, u"- 06:00"_s},
        {u"-/wm"_s, u"-/"_s, u"-/wm"_s});
    row("a clock-in of the next day ends the wait", {u"22:00 -"_s, u"08:00 17:00"_s},
        {u"-/wm"_s, u"9:00/w"_s});
    row("a clock-in before the clock-out in a row: that row's own night",
        {u"22:00 -"_s, u"08:00 06:00"_s}, {u"-/wm"_s, u"22:00/w"_s});

    // Still open: nothing after the clock-in, at most 24 hours ago.
    row("today's open pair", {u"08:30 -"_s}, {u"-/w"_s}, 0, u"09:15"_s);
    row("today's second pair open", {u"08:30 12:00 13:00 -"_s}, {u"3:30/w"_s}, 0, u"15:00"_s);
    row("last night's clock-in before its morning", {u"22:00 -"_s, u""_s}, {u"-/w"_s, u"-/"_s}, 1,
        u"03:00"_s);
    row("yesterday's clock-in 24 hours on", {u"08:30 -"_s, u""_s}, {u"-/w"_s, u"-/"_s}, 1,
        u"08:30"_s);
    row("yesterday's clock-in 24:01 on", {u"08:30 -"_s, u""_s}, {u"-/wm"_s, u"-/"_s}, 1,
        u"08:31"_s);
    row("yesterday's clock-in a minute short of 24 hours", {u"08:30 -"_s, u""_s},
        {u"-/w"_s, u"-/"_s}, 1, u"08:29"_s);
}

void TestWorktime::days() {
    QFETCH(QStringList, days);
    QFETCH(int, nowDay);
    QFETCH(QString, nowTime);
    QFETCH(QStringList, expected);
    const QList<DayPunches> punches = Days(days);
    const PunchMoment now{nowDay, nowTime.left(2).toInt() * 60 + nowTime.mid(3, 2).toInt()};
    const QList<DayWork> work = WorkByDay(punches, PairPunches(punches, now));
    QStringList got;
    for (const DayWork& d : work)
        got << Summary(d);
    QCOMPARE(got, expected);
}

void TestWorktime::spans_data() {
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QList<WorkSpan>>("spans");
    const auto span = [](int inDay, int inColumn, int outDay, int outColumn, int start, int end) {
        return WorkSpan{{inDay, inColumn}, {outDay, outColumn}, start, end};
    };
    // The times on the clock-in day's clock: late-night hours can be read off them.
    QTest::newRow("next row") << QStringList{u"22:00 -"_s, u"- 06:00"_s}
                              << QList<WorkSpan>{span(0, 1, 1, 2, 1320, 1800)};
    QTest::newRow("own row") << QStringList{u"22:00 06:00"_s}
                             << QList<WorkSpan>{span(0, 1, 0, 2, 1320, 1800)};
    QTest::newRow("second pair into the next row, then a day pair")
        << QStringList{u"08:00 12:00 21:00 -"_s, u"- 02:30 13:00 17:00"_s}
        << QList<WorkSpan>{span(0, 1, 0, 2, 480, 720), span(0, 3, 1, 2, 1260, 1590),
                           span(1, 3, 1, 4, 780, 1020)};
}

void TestWorktime::spans() {
    QFETCH(QStringList, days);
    QFETCH(QList<WorkSpan>, spans);
    const PunchPairing p = PairPunches(Days(days), PunchMoment{40, 0});
    QCOMPARE(p.spans, spans);
    QVERIFY(p.lone.isEmpty());
}

void TestWorktime::monthTotals() {
    // 出勤日数 counts every day with a punch of its own: the clock-out-only day too, the
    // night's morning row not.
    const QList<DayPunches> days =
        Days({u"22:00 -"_s, u"- 06:00"_s, u"- 17:00"_s, u""_s, u"09:00 18:00"_s, u"08:00 -"_s});
    const QList<DayWork> work = WorkByDay(days, PairPunches(days, PunchMoment{6, 10 * 60}));
    const WorkTotals all = SumWork(work);
    QCOMPARE(all.daysWorked, 4);
    QCOMPARE(all.minutes, 17 * 60);
    QCOMPARE(all.missingDays, 2);
    // A slice of the days: those of one month.
    const WorkTotals tail = SumWork(work.mid(1, 3));
    QCOMPARE(tail.daysWorked, 1);
    QCOMPARE(tail.minutes, 0);
    QCOMPARE(tail.missingDays, 1);
}

void TestWorktime::punchMinute_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("minute");
    QTest::newRow("empty") << 0 << kNoPunch;
    QTest::newRow("no time") << 2400 << kNoPunch;
    QTest::newRow("midnight") << 10000 << 0;
    QTest::newRow("08:52") << 10852 << 532;
    QTest::newRow("23:59") << 12359 << 1439;
    QTest::newRow("24:00") << 12400 << kNoPunch;
    QTest::newRow("09:60") << 10960 << kNoPunch;
}

void TestWorktime::punchMinute() {
    QFETCH(int, code);
    QFETCH(int, minute);
    QCOMPARE(PunchMinute(code), minute);
}

void TestWorktime::cardAcrossTheMonthEnd_data() {
    QTest::addColumn<bool>("twoPairs");
    QTest::addColumn<int>("inColumn");
    QTest::addColumn<int>("outColumn");
    QTest::newRow("one pair") << false << 1 << 2;
    QTest::newRow("two pairs, second clock-in") << true << 3 << 2;
}

void TestWorktime::cardAcrossTheMonthEnd() {
    QFETCH(bool, twoPairs);
    QFETCH(int, inColumn);
    QFETCH(int, outColumn);
    // February 2012 (29 days), March (31): in on the 29th at 22:00, out on the 1st at 06:00.
    CardRecord card;
    if (inColumn == 3) {
        card.Previous().Time(1, 29) = 10800;
        card.Previous().Time(2, 29) = 11200;
    }
    card.Previous().Time(inColumn, 29) = 12200;
    card.Current().Time(outColumn, 1) = 10600;
    // With one pair, the stored second pair is no part of the card.
    card.Current().Time(3, 2) = 10900;
    const QList<DayPunches> days = CardPunches(card, 29, 31, twoPairs);
    QCOMPARE(days.size(), 60);
    const PunchPairing p = PairPunches(days, PunchMoment{35, 9 * 60});
    QCOMPARE(p.spans.last(), (WorkSpan{{28, inColumn}, {29, outColumn}, 1320, 1800}));
    const QList<DayWork> work = WorkByDay(days, p);
    QCOMPARE(work[28].minutes, (inColumn == 3 ? 4 : 0) * 60 + 8 * 60);
    QVERIFY(!work[28].missingPunch && !work[29].missingPunch);
    QVERIFY(work[28].worked && !work[29].worked);
    // The 2nd: a lone second clock-in with two pairs, nothing with one.
    QCOMPARE(work[30].worked, twoPairs);
    QCOMPARE(work[30].missingPunch, twoPairs);
}

QTEST_GUILESS_MAIN(TestWorktime)
#include "tst_worktime.moc"
