// The wage ledger's figures as tables of days, weeks and months: the break at its thresholds,
// late-night and holiday work over midnight, overtime by the day and by the week, a week
// across a month's end, and every flag of the 36 agreement at its edge. The expected figures
// are worked out by hand in each row's comment.
#include "worktime/WorkMonths.h"

#include <QMap>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// A day as the card holds it, "in out in out": hh:mm, "-" for an empty cell.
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

QString Hm(int minutes) {
    return u"%1:%2"_s.arg(minutes / 60).arg(minutes % 60, 2, 10, QChar(u'0'));
}

int Minutes(const QString& hm) {
    const qsizetype colon = hm.indexOf(u':');
    return hm.left(colon).toInt() * 60 + hm.mid(colon + 1).toInt();
}

// A day's figures as "S B W N H O" (O: by the day and the week together); "-" for a day
// without a pair.
QString Figures(const DayFigures& d) {
    if (d.pairs == 0)
        return u"-"_s;
    return QStringList{Hm(d.span),  Hm(d.breakMinutes), Hm(d.work),
                       Hm(d.night), Hm(d.holiday),      Hm(d.Overtime())}
        .join(u' ');
}

// A month's overtime and holiday work for the agreement's checks.
MonthFigures Month(YearMonth m, const QString& overtime, const QString& holiday = u"0:00"_s) {
    MonthFigures f;
    f.month = m;
    f.kept = true;
    f.overtime = Minutes(overtime);
    f.holiday = Minutes(holiday);
    return f;
}

// Months kept in memory: employee and month to the month's days.
class FakeMonths : public MonthSource {
  public:
    QMap<std::pair<int, int>, QList<DayPunches>> months;
    QList<std::pair<int, int>> unreadable;
    QList<std::pair<int, int>> asked;

    void Put(int n, YearMonth m, const QStringList& days) {
        months.insert({n, m.Index()}, Days(days));
    }
    // The days of a month from its first, by day of the month ("d:punches").
    void PutDays(int n, YearMonth m, const QMap<int, QString>& days) {
        QList<DayPunches> list(m.Days());
        for (auto it = days.cbegin(); it != days.cend(); ++it)
            list[it.key() - 1] = Day(it.value());
        months.insert({n, m.Index()}, list);
    }
    QList<YearMonth> MonthsKept() const override {
        QList<YearMonth> kept;
        for (auto it = months.cbegin(); it != months.cend(); ++it)
            if (!kept.contains(YearMonth::FromIndex(it.key().second)))
                kept.prepend(YearMonth::FromIndex(it.key().second));
        return kept;
    }
    MonthPunches Punches(int n, YearMonth m) override {
        asked << std::pair{n, m.Index()};
        if (unreadable.contains(std::pair{n, m.Index()}))
            return {MonthPunches::Unreadable, {}, u"壊れています"_s};
        const auto it = months.constFind({n, m.Index()});
        if (it == months.cend())
            return {};
        return {MonthPunches::Kept, *it, {}};
    }
};

const QDateTime kLongAfter(QDate(2030, 1, 1), QTime(12, 0));
} // namespace

class TestWorkHours : public QObject {
    Q_OBJECT
  private slots:
    void days_data();
    void days();
    void workNeverFallsAsTheSpanGrows();
    void weeks_data();
    void weeks();
    void overtimePast60_data();
    void overtimePast60();
    void agreement_data();
    void agreement();
    void agreementYearStart_data();
    void agreementYearStart();
    void weekAcrossTheMonthEnd();
    void nightAcrossTheMonthEnd();
    void monthsFromTheSource();
    void unreadableMonth();
    void manager();
};

void TestWorkHours::days_data() {
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QString>("options"); // "nobreak", "rest6" (Saturday), as needed
    QTest::addColumn<QStringList>("expected");
    // 2026-11-03 is a Tuesday, 2026-11-07 a Saturday, 2026-11-08 a Sunday.
    const QDate tue(2026, 11, 3), sat(2026, 11, 7), sun(2026, 11, 8);
    const auto row = [](const char* name, const QDate& first, const QStringList& days,
                        const QStringList& expected, const QString& options = {}) {
        QTest::newRow(name) << first << days << options << expected;
    };
    // The least break: work past 6:00 needs 45 minutes, past 8:00 an hour; between the steps
    // the break keeps the work at 6:00 or 8:00.
    row("6:00 exactly: no break", tue, {u"09:00 15:00"_s}, {u"6:00 0:00 6:00 0:00 0:00 0:00"_s});
    row("6:01: a minute, 6:00 of work", tue, {u"09:00 15:01"_s},
        {u"6:01 0:01 6:00 0:00 0:00 0:00"_s});
    row("6:45: 45 minutes, 6:00 of work", tue, {u"09:00 15:45"_s},
        {u"6:45 0:45 6:00 0:00 0:00 0:00"_s});
    row("6:46: 45 minutes, 6:01 of work", tue, {u"09:00 15:46"_s},
        {u"6:46 0:45 6:01 0:00 0:00 0:00"_s});
    row("8:00 exactly: 45 minutes", tue, {u"09:00 17:00"_s}, {u"8:00 0:45 7:15 0:00 0:00 0:00"_s});
    row("8:01: 45 minutes", tue, {u"09:00 17:01"_s}, {u"8:01 0:45 7:16 0:00 0:00 0:00"_s});
    row("8:45: 45 minutes, 8:00 of work", tue, {u"09:00 17:45"_s},
        {u"8:45 0:45 8:00 0:00 0:00 0:00"_s});
    row("8:46: 46 minutes, 8:00 of work", tue, {u"09:00 17:46"_s},
        {u"8:46 0:46 8:00 0:00 0:00 0:00"_s});
    row("9:01: an hour, 8:01 of work", tue, {u"09:00 18:01"_s},
        {u"9:01 1:00 8:01 0:00 0:00 0:01"_s});
    // 11:00 less 1:00 is 10:00, of which 2:00 past the day's 8:00.
    row("long day: daily overtime", tue, {u"08:00 19:00"_s},
        {u"11:00 1:00 10:00 0:00 0:00 2:00"_s});
    row("9:00 exactly: 8:00, no overtime", tue, {u"09:00 18:00"_s},
        {u"9:00 1:00 8:00 0:00 0:00 0:00"_s});
    // Two pairs: the gap between them is the break.
    row("two pairs: no automatic break", tue, {u"08:00 12:00 13:00 19:00"_s},
        {u"10:00 0:00 10:00 0:00 0:00 2:00"_s});
    row("break switched off", tue, {u"09:00 18:00"_s}, {u"9:00 0:00 9:00 0:00 0:00 1:00"_s},
        u"nobreak"_s);
    // Late night: 22:00 to 05:00; the break comes off the daytime part first.
    row("evening into the night", tue, {u"17:00 23:30"_s}, {u"6:30 0:30 6:00 1:30 0:00 0:00"_s});
    row("early morning", tue, {u"04:00 10:00"_s}, {u"6:00 0:00 6:00 1:00 0:00 0:00"_s});
    row("night shift, break from the daytime part", tue, {u"20:00 05:00"_s, u""_s},
        {u"9:00 1:00 8:00 7:00 0:00 0:00"_s, u"-"_s});
    row("all in the night: the break comes off it", tue, {u"22:00 05:00"_s, u""_s},
        {u"7:00 0:45 6:15 6:15 0:00 0:00"_s, u"-"_s});
    row("overnight, the clock-out in the next row", tue, {u"22:00 -"_s, u"- 06:00"_s},
        {u"8:00 0:45 7:15 7:00 0:00 0:00"_s, u"-"_s});
    // A 24-hour duty: 23:00 of work, 7:00 of it in the night, 15:00 past the day's 8:00.
    row("24 hours, the clock-out in the next row", tue, {u"09:00 -"_s, u"- 09:00"_s},
        {u"24:00 1:00 23:00 7:00 0:00 15:00"_s, u"-"_s});
    row("night to the next night's edge", tue, {u"05:00 23:00"_s},
        {u"18:00 1:00 17:00 1:00 0:00 9:00"_s});
    // The legal rest day (Sunday): the minutes on its date, whichever day the shift began.
    // 22:00-06:00 from Saturday: 2:00 on Saturday, 6:00 on Sunday; the 45 minutes come off
    // Saturday's 2:00, so all of Sunday's 6:00 are holiday work.
    row("Saturday night into the rest day", sat, {u"22:00 06:00"_s, u""_s},
        {u"8:00 0:45 7:15 7:00 6:00 0:00"_s, u"-"_s});
    row("rest day night into Monday", sun, {u"22:00 -"_s, u"- 06:00"_s},
        {u"8:00 0:45 7:15 7:00 2:00 0:00"_s, u"-"_s});
    // The whole day on the rest day: holiday work, never overtime.
    row("rest day, 9 hours", sun, {u"09:00 18:00"_s}, {u"9:00 1:00 8:00 0:00 8:00 0:00"_s});
    row("rest day, 12 hours", sun, {u"08:00 20:00"_s}, {u"12:00 1:00 11:00 0:00 11:00 0:00"_s});
    // 13:00-01:00: 11:00 on Saturday less the hour's break, 1:00 on Sunday; 10:00 of
    // Saturday's is 2:00 past the day's 8:00.
    row("long Saturday into the rest day", sat, {u"13:00 01:00"_s, u""_s},
        {u"12:00 1:00 11:00 3:00 1:00 2:00"_s, u"-"_s});
    // The break larger than the other minutes: the rest is taken off the rest day's.
    row("Saturday's last half hour", sat, {u"23:30 07:00"_s, u""_s},
        {u"7:30 0:45 6:45 5:30 6:45 0:00"_s, u"-"_s});
    row("two pairs over the rest day's midnight", sat, {u"08:00 12:00 22:00 02:00"_s, u""_s},
        {u"8:00 0:00 8:00 4:00 2:00 0:00"_s, u"-"_s});
    row("rest day set to Saturday", sat, {u"09:00 18:00"_s, u"09:00 18:00"_s},
        {u"9:00 1:00 8:00 0:00 8:00 0:00"_s, u"9:00 1:00 8:00 0:00 0:00 0:00"_s}, u"rest6"_s);
}

void TestWorkHours::days() {
    QFETCH(QDate, first);
    QFETCH(QStringList, days);
    QFETCH(QString, options);
    QFETCH(QStringList, expected);
    WorkRules rules;
    rules.autoBreak = !options.contains(u"nobreak"_s);
    if (options.contains(u"rest6"_s))
        rules.restDay = 6;
    const QList<DayFigures> figures = FiguresOfDays(first, Days(days), kLongAfter, rules);
    QStringList got;
    for (const DayFigures& d : figures)
        got << Figures(d);
    QCOMPARE(got, expected);
}

void TestWorkHours::workNeverFallsAsTheSpanGrows() {
    int before = 0;
    for (int span = 0; span <= kMinutesPerDay; ++span) {
        const int work = span - LeastBreak(span);
        QVERIFY2(work >= before, qPrintable(Hm(span)));
        // The law's minimum for the work that remains.
        QVERIFY2(LeastBreak(span) >= (work > 8 * 60   ? 60
                                      : work > 6 * 60 ? 45
                                                      : 0),
                 qPrintable(Hm(span)));
        before = work;
    }
}

void TestWorkHours::weeks_data() {
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<int>("weekStart");
    QTest::addColumn<QStringList>("weekly"); // each day's weekly overtime
    QTest::addColumn<QStringList>("total");  // each day's overtime, by the day and the week
    const QDate sun(2026, 11, 1);            // a Sunday
    const QString eight = u"08:00 16:00"_s;  // 8:00 less 0:45: 7:15
    const QString nine = u"09:00 18:00"_s;   // 9:00 less 1:00: 8:00
    // Six days of 7:15: 36:15 by Friday, 43:30 on Saturday, which passes 40:00 by 3:30.
    QTest::newRow("six days, 40 hours passed on Saturday")
        << sun << QStringList{u""_s, eight, eight, eight, eight, eight, eight} << 7
        << QStringList{u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"3:30"_s}
        << QStringList{u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"3:30"_s};
    // Five days of 8:00 reach 40:00 on Friday without passing it; Saturday is all overtime.
    QTest::newRow("40 hours reached on Friday, Saturday all over")
        << sun << QStringList{u""_s, nine, nine, nine, nine, nine, nine} << 7
        << QStringList{u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"8:00"_s}
        << QStringList{u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"8:00"_s};
    // Monday's 10:00 is 2:00 over the day: only its 8:00 count toward the week.
    QTest::newRow("daily overtime is not counted again")
        << sun << QStringList{u""_s, u"08:00 19:00"_s, nine, nine, nine, nine, u"09:00 10:30"_s}
        << 7
        << QStringList{u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"1:30"_s}
        << QStringList{u"0:00"_s, u"2:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"1:30"_s};
    // The rest day's 8:00 are holiday work: the five days of 8:00 do not pass 40:00.
    QTest::newRow("holiday work is not counted toward the week")
        << sun << QStringList{nine, nine, nine, nine, nine, nine, u""_s} << 7
        << QStringList{u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s}
        << QStringList{u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s};
    // Mon..Sat again, the week starting on Monday: the same 48:00 in one week...
    QTest::newRow("week from Monday")
        << sun.addDays(1) << QStringList{nine, nine, nine, nine, nine, nine, u""_s, nine} << 1
        << QStringList{u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s,
                       u"0:00"_s, u"8:00"_s, u"0:00"_s, u"0:00"_s}
        << QStringList{u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s,
                       u"0:00"_s, u"8:00"_s, u"0:00"_s, u"0:00"_s};
    // ...and from Wednesday: Mon and Tue belong to the week before, Wed..Sat make 32:00.
    QTest::newRow("week from Wednesday")
        << sun.addDays(1) << QStringList{nine, nine, nine, nine, nine, nine} << 3
        << QStringList{u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s}
        << QStringList{u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s};
    // A night shift counts on its clock-in's day: Friday's 22:00-08:00 (9:00, 1:00 over the
    // day) brings the week to 40:00 on Friday; Saturday's 4:00 pass it. With the week from
    // Saturday, Saturday starts the next week and nothing passes.
    const QStringList night{u""_s, nine, nine, nine, nine, u"22:00 -"_s, u"- 08:00 13:00 17:00"_s};
    QTest::newRow("a night shift counts on its clock-in's day")
        << sun << night << 7
        << QStringList{u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"4:00"_s}
        << QStringList{u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"1:00"_s, u"4:00"_s};
    QTest::newRow("a night shift before the week from Saturday")
        << sun << night << 6
        << QStringList{u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s}
        << QStringList{u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"0:00"_s, u"1:00"_s, u"0:00"_s};
}

void TestWorkHours::weeks() {
    QFETCH(QDate, first);
    QFETCH(QStringList, days);
    QFETCH(int, weekStart);
    QFETCH(QStringList, weekly);
    QFETCH(QStringList, total);
    WorkRules rules;
    rules.weekStart = weekStart;
    const QList<DayFigures> figures = FiguresOfDays(first, Days(days), kLongAfter, rules);
    QStringList gotWeekly, gotTotal;
    for (const DayFigures& d : figures) {
        gotWeekly << Hm(d.weeklyOvertime);
        gotTotal << Hm(d.Overtime());
    }
    QCOMPARE(gotWeekly, weekly);
    QCOMPARE(gotTotal, total);
}

void TestWorkHours::overtimePast60_data() {
    // Monday 2 to Thursday 19 November 2026: 14 weekdays of 12:00 of work, 4:00 over each
    // day, and each week's regular time at 40:00 at most: 56:00 of overtime by the 19th.
    // A row adds days ("yyyy-MM-dd punches").
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("novemberOvertime");
    QTest::addColumn<QString>("novemberPast60");
    QTest::addColumn<QStringList>("past60Days"); // "MM-dd h:mm" for every day with some
    QTest::newRow("59:59") << QStringList{u"2026-11-20 08:00 20:59"_s} << u"59:59"_s << u"0:00"_s
                           << QStringList{};
    QTest::newRow("60:00") << QStringList{u"2026-11-20 08:00 21:00"_s} << u"60:00"_s << u"0:00"_s
                           << QStringList{};
    QTest::newRow("60:01") << QStringList{u"2026-11-20 08:00 21:01"_s} << u"60:01"_s << u"0:01"_s
                           << QStringList{u"11-20 0:01"_s};
    // The 20th brings 6:00 (56:00 to 62:00): 2:00 past 60:00 on it; Monday the 23rd's 4:00
    // are all past it.
    QTest::newRow("a day that crosses it")
        << QStringList{u"2026-11-20 08:00 23:00"_s, u"2026-11-23 08:00 21:00"_s} << u"66:00"_s
        << u"6:00"_s << QStringList{u"11-20 2:00"_s, u"11-23 4:00"_s};
    // Sunday the 22nd is the legal rest day: its 12:00 are holiday work, not overtime.
    QTest::newRow("holiday work apart")
        << QStringList{u"2026-11-20 08:00 21:00"_s, u"2026-11-22 08:00 21:00"_s} << u"60:00"_s
        << u"0:00"_s << QStringList{};
    // The count starts again with December: its 1st's 4:00 are under December's 60:00.
    QTest::newRow("each calendar month apart")
        << QStringList{u"2026-11-20 08:00 21:30"_s, u"2026-12-01 08:00 21:00"_s} << u"60:30"_s
        << u"0:30"_s << QStringList{u"11-20 0:30"_s};
    // A night shift counts on its clock-in's day: 30 November's night is November's.
    QTest::newRow("the month of the clock-in's day")
        << QStringList{u"2026-11-20 08:00 21:00"_s, u"2026-11-30 20:00 -"_s,
                       u"2026-12-01 - 09:00"_s}
        << u"64:00"_s << u"4:00"_s << QStringList{u"11-30 4:00"_s};
}

void TestWorkHours::overtimePast60() {
    QFETCH(QStringList, extra);
    QFETCH(QString, novemberOvertime);
    QFETCH(QString, novemberPast60);
    QFETCH(QStringList, past60Days);
    const QDate first(2026, 11, 1);
    QList<DayPunches> punches(61);
    for (QDate d(2026, 11, 2); d <= QDate(2026, 11, 19); d = d.addDays(1))
        if (d.dayOfWeek() <= 5)
            punches[first.daysTo(d)] = Day(u"08:00 21:00"_s);
    for (const QString& e : extra)
        punches[first.daysTo(QDate::fromString(e.left(10), Qt::ISODate))] = Day(e.mid(11));
    const QList<DayFigures> figures = FiguresOfDays(first, punches, kLongAfter, WorkRules{});
    const MonthFigures november = SumMonth({2026, 11}, figures.mid(0, 30));
    QCOMPARE(Hm(november.overtime), novemberOvertime);
    QCOMPARE(Hm(november.overtimePast60), novemberPast60);
    QStringList got;
    for (const DayFigures& d : figures)
        if (d.overtimePast60)
            got << d.date.toString(u"MM-dd"_s) + u' ' + Hm(d.overtimePast60);
    QCOMPARE(got, past60Days);
}

void TestWorkHours::agreement_data() {
    QTest::addColumn<QList<MonthFigures>>("months");
    QTest::addColumn<bool>("special");
    QTest::addColumn<QStringList>("flags");
    const YearMonth sep{2026, 9};
    const auto m = [&](int back, const char* o, const char* h = "0:00") {
        return Month(sep.Plus(-back), QString::fromLatin1(o), QString::fromLatin1(h));
    };
    using L = QList<MonthFigures>;
    QTest::newRow("45:00 is not over 45") << L{m(0, "45:00")} << false << QStringList{};
    QTest::newRow("45:01 is") << L{m(0, "45:01")} << false << QStringList{u"月45h超"_s};
    // April..August 63:00 and September 45:00: 360:00 in the agreement year, not over it;
    // March's 45:00 belong to the year before.
    QTest::newRow("360:00 in the year is not over") << L{Month({2026, 3}, u"45:00"_s),
                                                         m(5, "63:00"),
                                                         m(4, "63:00"),
                                                         m(3, "63:00"),
                                                         m(2, "63:00"),
                                                         m(1, "63:00"),
                                                         m(0, "45:00")}
                                                    << false << QStringList{};
    QTest::newRow("360:01 in the year is") << L{Month({2026, 3}, u"45:00"_s),
                                                m(5, "63:01"),
                                                m(4, "63:00"),
                                                m(3, "63:00"),
                                                m(2, "63:00"),
                                                m(1, "63:00"),
                                                m(0, "45:00")}
                                           << false << QStringList{u"年360h超"_s};
    QTest::newRow("100:00 with holiday work")
        << L{m(0, "40:00", "60:00")} << false << QStringList{u"月100h以上"_s};
    QTest::newRow("99:59 with holiday work") << L{m(0, "40:00", "59:59")} << false << QStringList{};
    // Two months of 80:00 average 80:00, not over it; one more minute is.
    QTest::newRow("average 80:00 over 2 months")
        << L{m(1, "40:00", "40:00"), m(0, "40:00", "40:00")} << false << QStringList{};
    QTest::newRow("average over 80 over 2 months")
        << L{m(1, "40:00", "40:01"), m(0, "40:00", "40:00")} << false
        << QStringList{u"平均80h超"_s};
    // Five months at 80:00 exactly; the sixth a minute over: only the 6-month average is.
    QTest::newRow("average over 80 over 6 months only")
        << L{m(5, "40:00", "40:01"), m(4, "40:00", "40:00"), m(3, "40:00", "40:00"),
             m(2, "40:00", "40:00"), m(1, "40:00", "40:00"), m(0, "40:00", "40:00")}
        << false << QStringList{u"平均80h超"_s};
    // A month without data counts as 0: 95:00 after an empty month averages 47:30.
    QTest::newRow("a month without data counts 0")
        << L{m(0, "45:00", "50:00")} << false << QStringList{};
    QTest::newRow("a month kept the month before")
        << L{m(1, "40:00", "25:01"), m(0, "45:00", "50:00")} << false
        << QStringList{u"平均80h超"_s};
    // With the special clause: the 7th month over 45:00 in the agreement year.
    QTest::newRow("special: the 6th month over 45")
        << L{m(5, "46:00"), m(4, "46:00"), m(3, "46:00"),
             m(2, "46:00"), m(1, "46:00"), m(0, "46:00")}
        << true << QStringList{};
    // October after six months over: its own month over makes the 7th.
    QTest::newRow("special: the 7th month over 45") << L{m(5, "46:00"),
                                                         m(4, "46:00"),
                                                         m(3, "46:00"),
                                                         m(2, "46:00"),
                                                         m(1, "46:00"),
                                                         m(0, "46:00"),
                                                         Month(sep.Plus(1), u"45:01"_s)}
                                                    << true << QStringList{u"45h超7回目"_s};
    // April at 45:00 exactly is not over: October is the 6th month over, not the 7th.
    QTest::newRow("special: a month at 45:00 is not counted") << L{m(5, "45:00"),
                                                                   m(4, "46:00"),
                                                                   m(3, "46:00"),
                                                                   m(2, "46:00"),
                                                                   m(1, "46:00"),
                                                                   m(0, "46:00"),
                                                                   Month(sep.Plus(1), u"46:00"_s)}
                                                              << true << QStringList{};
    QTest::newRow("special: a month under 45 after six over") << L{m(5, "46:00"),
                                                                   m(4, "46:00"),
                                                                   m(3, "46:00"),
                                                                   m(2, "46:00"),
                                                                   m(1, "46:00"),
                                                                   m(0, "46:00"),
                                                                   Month(sep.Plus(1), u"45:00"_s)}
                                                              << true << QStringList{};
    // 720:00 in the agreement year is not over it, 720:01 is; the plain limits stay quiet.
    // Six months over 45:00 are allowed: no 45h超7回目 in September.
    QTest::newRow("special: 720:00 in the year")
        << L{m(5, "120:00"), m(4, "120:00"), m(3, "120:00"),
             m(2, "120:00"), m(1, "120:00"), m(0, "120:00")}
        << true << QStringList{u"月100h以上"_s, u"平均80h超"_s};
    QTest::newRow("special: 720:01 in the year")
        << L{m(5, "120:00"), m(4, "120:00"), m(3, "120:00"),
             m(2, "120:00"), m(1, "120:00"), m(0, "120:01")}
        << true << QStringList{u"年720h超"_s, u"月100h以上"_s, u"平均80h超"_s};
    QTest::newRow("without the clause: 720:00 is over 360")
        << L{m(5, "120:00"), m(4, "120:00"), m(3, "120:00"),
             m(2, "120:00"), m(1, "120:00"), m(0, "120:00")}
        << false << QStringList{u"月45h超"_s, u"年360h超"_s, u"月100h以上"_s, u"平均80h超"_s};
}

void TestWorkHours::agreement() {
    QFETCH(QList<MonthFigures>, months);
    QFETCH(bool, special);
    QFETCH(QStringList, flags);
    // Oldest first, as the check takes them.
    std::sort(months.begin(), months.end(),
              [](const MonthFigures& a, const MonthFigures& b) { return a.month < b.month; });
    WorkRules rules;
    rules.specialClause = special;
    QCOMPARE(CheckAgreement(months, rules).flags, flags);
}

void TestWorkHours::agreementYearStart_data() {
    QTest::addColumn<int>("startMonth");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("expectedYear");
    QTest::addColumn<int>("expectedMonth");
    QTest::newRow("April year, September") << 4 << 9 << 2026 << 4;
    QTest::newRow("April year, April") << 4 << 4 << 2026 << 4;
    QTest::newRow("April year, March") << 4 << 3 << 2025 << 4;
    QTest::newRow("January year, December") << 1 << 12 << 2026 << 1;
    QTest::newRow("January year, January") << 1 << 1 << 2026 << 1;
}

void TestWorkHours::agreementYearStart() {
    QFETCH(int, startMonth);
    QFETCH(int, month);
    QFETCH(int, expectedYear);
    QFETCH(int, expectedMonth);
    WorkRules rules;
    rules.agreementStartMonth = startMonth;
    QCOMPARE(AgreementYearStart({2026, month}, rules), (YearMonth{expectedYear, expectedMonth}));
    // The year's overtime starts there: 361 hours before it do not count.
    QList<MonthFigures> months{Month(YearMonth{expectedYear, expectedMonth}.Plus(-1), u"361:00"_s),
                               Month({2026, month}, u"10:00"_s)};
    const AgreementCheck c = CheckAgreement(months, rules);
    QCOMPARE(c.yearOvertime, 600);
    QVERIFY(!c.flags.contains(u"年360h超"_s));
}

void TestWorkHours::weekAcrossTheMonthEnd() {
    // 2026: Wednesday 30 September; the week from Sunday 27 September to Saturday 3 October.
    // Mon..Wed 10:00 a day (2:00 over the day each, 8:00 toward the week), Thu..Sat 8:00:
    // 24:00 in September, 48:00 by Saturday: 8:00 over the week, on 3 October.
    const QString ten = u"08:00 19:00"_s, nine = u"09:00 18:00"_s;
    FakeMonths months;
    months.PutDays(101, {2026, 9}, {{28, ten}, {29, ten}, {30, ten}});
    months.PutDays(101, {2026, 10}, {{1, nine}, {2, nine}, {3, nine}});
    const WorkRules rules;
    const EmployeeMonth october =
        SummarizeEmployeeMonth(months, 101, {2026, 10}, rules, kLongAfter, false);
    QCOMPARE(october.figures.overtime, 8 * 60);
    QCOMPARE(october.figures.work, 24 * 60);
    QCOMPARE(october.days[2].weeklyOvertime, 8 * 60);
    QCOMPARE(october.days[2].weekRegular, 48 * 60);
    const EmployeeMonth september =
        SummarizeEmployeeMonth(months, 101, {2026, 9}, rules, kLongAfter, false);
    QCOMPARE(september.figures.overtime, 6 * 60); // by the day only
    QCOMPARE(september.figures.work, 30 * 60);
    // Without September's days (a month not kept) the week has only October's 24:00.
    months.months.remove({101, YearMonth{2026, 9}.Index()});
    const EmployeeMonth alone =
        SummarizeEmployeeMonth(months, 101, {2026, 10}, rules, kLongAfter, false);
    QCOMPARE(alone.figures.overtime, 0);
    QCOMPARE(alone.days[2].weekRegular, 24 * 60);
}

void TestWorkHours::nightAcrossTheMonthEnd() {
    // In at 22:00 on 30 September, out at 06:00 on 1 October, in October's row: the night
    // is September's, and October's 1st neither a day worked nor a missing punch.
    FakeMonths months;
    months.PutDays(102, {2026, 9}, {{30, u"22:00 -"_s}});
    months.PutDays(102, {2026, 10}, {{1, u"- 06:00"_s}, {2, u"09:00 18:00"_s}});
    const WorkRules rules;
    const EmployeeMonth sep =
        SummarizeEmployeeMonth(months, 102, {2026, 9}, rules, kLongAfter, false);
    QCOMPARE(sep.figures.work, 7 * 60 + 15);
    QCOMPARE(sep.figures.night, 7 * 60);
    QCOMPARE(sep.figures.daysWorked, 1);
    QCOMPARE(sep.figures.missingDays, 0);
    const EmployeeMonth oct =
        SummarizeEmployeeMonth(months, 102, {2026, 10}, rules, kLongAfter, false);
    QCOMPARE(oct.figures.work, 8 * 60);
    QCOMPARE(oct.figures.daysWorked, 1);
    QCOMPARE(oct.figures.missingDays, 0);
    // Read at 03:00 on 1 October, before the clock-out: still open, not missing.
    months.months.remove({102, YearMonth{2026, 10}.Index()});
    const EmployeeMonth open = SummarizeEmployeeMonth(
        months, 102, {2026, 9}, rules, QDateTime(QDate(2026, 10, 1), QTime(3, 0)), false);
    QCOMPARE(open.figures.missingDays, 0);
    QCOMPARE(open.figures.work, 0);
    // At 22:00 a clock-out could still end a 24-hour duty; a minute later it is missing.
    const EmployeeMonth day = SummarizeEmployeeMonth(
        months, 102, {2026, 9}, rules, QDateTime(QDate(2026, 10, 1), QTime(22, 0)), false);
    QCOMPARE(day.figures.missingDays, 0);
    const EmployeeMonth late = SummarizeEmployeeMonth(
        months, 102, {2026, 9}, rules, QDateTime(QDate(2026, 10, 1), QTime(22, 1)), false);
    QCOMPARE(late.figures.missingDays, 1);
}

void TestWorkHours::monthsFromTheSource() {
    // September 2026 with the agreement year from April: April..September and March before
    // it (the first week), October after it; nothing else is asked for.
    FakeMonths months;
    // Every month: weekdays of 08:00-21:00.
    for (int m = 3; m <= 10; ++m) {
        const YearMonth ym{2026, m};
        QMap<int, QString> days;
        for (int d = 1; d <= ym.Days(); ++d)
            if (ym.First().addDays(d - 1).dayOfWeek() <= 5)
                days.insert(d, u"08:00 21:00"_s); // 13:00 less 1:00: 12:00, 4:00 over a day
        months.PutDays(103, ym, days);
    }
    const WorkRules rules;
    const EmployeeMonth e = SummarizeEmployeeMonth(months, 103, {2026, 9}, rules, kLongAfter, true);
    QCOMPARE(months.asked.first(), (std::pair{103, YearMonth{2026, 3}.Index()}));
    QCOMPARE(months.asked.last(), (std::pair{103, YearMonth{2026, 10}.Index()}));
    QCOMPARE(months.asked.size(), 8);
    QCOMPARE(e.history.size(), 6);
    QCOMPARE(e.history.first().month, (YearMonth{2026, 4}));
    // Weekdays of 12:00: 4:00 over each day, and the week's 5 x 8:00 reach 40:00 without
    // passing it. September 2026 has 22 weekdays: 88:00.
    QCOMPARE(e.figures.overtime, 22 * 4 * 60);
    QCOMPARE(e.figures.daysWorked, 22);
    int year = 0;
    for (const MonthFigures& f : e.history)
        year += f.overtime;
    QCOMPARE(e.agreement.yearOvertime, year);
    QCOMPARE(e.agreement.sums[6], year);
    QCOMPARE(e.agreement.flags, (QStringList{u"月45h超"_s, u"年360h超"_s, u"平均80h超"_s}));
    // March belongs to the year before; January, with the agreement year from January,
    // brings in the months from January.
    WorkRules january;
    january.agreementStartMonth = 1;
    months.asked.clear();
    const EmployeeMonth j =
        SummarizeEmployeeMonth(months, 103, {2026, 9}, january, kLongAfter, true);
    QCOMPARE(j.history.first().month, (YearMonth{2026, 1}));
    QVERIFY(!j.history.first().kept);
    QCOMPARE(j.history.first().overtime, 0);
    QCOMPARE(months.asked.first(), (std::pair{103, YearMonth{2025, 12}.Index()}));
}

void TestWorkHours::unreadableMonth() {
    FakeMonths months;
    months.PutDays(104, {2026, 9}, {{1, u"09:00 18:00"_s}});
    months.unreadable << std::pair{104, YearMonth{2026, 8}.Index()};
    const EmployeeMonth e =
        SummarizeEmployeeMonth(months, 104, {2026, 9}, WorkRules{}, kLongAfter, true);
    QCOMPARE(e.unreadable, (QList<YearMonth>{{2026, 8}}));
    QCOMPARE(e.figures.work, 8 * 60);
}

void TestWorkHours::manager() {
    // Every weekday of September 2026 08:00-23:00 (14:00 of work, 6:00 over the day, 1:00 in
    // the night) and Sunday the 6th 09:00-18:00 on the rest day: 22 x 6:00 = 132:00 of
    // overtime, 8:00 of holiday work.
    FakeMonths months;
    QMap<int, QString> days;
    for (int d = 1; d <= 30; ++d)
        if (QDate(2026, 9, d).dayOfWeek() <= 5)
            days.insert(d, u"08:00 23:00"_s);
    days.insert(6, u"09:00 18:00"_s);
    months.PutDays(105, {2026, 9}, days);
    const WorkRules rules;
    const EmployeeMonth staff =
        SummarizeEmployeeMonth(months, 105, {2026, 9}, rules, kLongAfter, true);
    QCOMPARE(Hm(staff.figures.overtime), u"132:00"_s);
    QCOMPARE(Hm(staff.figures.overtimePast60), u"72:00"_s);
    QCOMPARE(Hm(staff.figures.holiday), u"8:00"_s);
    QVERIFY(!staff.manager);
    QVERIFY(staff.agreement.flags.contains(u"月45h超"_s));
    // A manager: the same working time and night, no overtime, holiday work or flags.
    const EmployeeMonth manager =
        SummarizeEmployeeMonth(months, 105, {2026, 9}, rules, kLongAfter, true, true);
    QVERIFY(manager.manager);
    QCOMPARE(manager.figures.work, staff.figures.work);
    QCOMPARE(Hm(manager.figures.night), u"22:00"_s);
    QCOMPARE(manager.figures.night, staff.figures.night);
    QCOMPARE(manager.figures.daysWorked, 23);
    QCOMPARE(manager.figures.overtime, 0);
    QCOMPARE(manager.figures.overtimePast60, 0);
    QCOMPARE(manager.figures.holiday, 0);
    QVERIFY(manager.agreement.flags.isEmpty());
    for (const DayFigures& d : manager.days)
        QVERIFY(d.Overtime() == 0 && d.holiday == 0 && d.overtimePast60 == 0);
}

QTEST_GUILESS_MAIN(TestWorkHours)
#include "tst_workhours.moc"
