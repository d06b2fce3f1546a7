// The note of figures computed without a month they needed: which months are named, and what
// each leaves incomplete, by where the month lies and what the month's days show.
#include "worktime/MissingMonths.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Employee 1's months in memory: the months named unreadable cannot be read; every other one
// is kept, without punches but the days given.
class Months : public MonthSource {
  public:
    QList<YearMonth> unreadable;
    QMap<int, QList<DayPunches>> days; // YearMonth::Index() to the month's days
    QList<YearMonth> MonthsKept() const override { return {}; }
    MonthPunches Punches(int, YearMonth m) override {
        if (unreadable.contains(m))
            return {MonthPunches::Unreadable, {}, u"読めません"_s};
        return {MonthPunches::Kept, days.value(m.Index()), {}};
    }
};

DayPunches InOut(int in, int out) {
    DayPunches d;
    d.At(1) = in;
    d.At(2) = out;
    return d;
}
} // namespace

class TestMissingMonths : public QObject {
    Q_OBJECT
private slots:
    void note_data();
    void note();
};

using Months_ = QList<YearMonth>;

void TestMissingMonths::note_data() {
    QTest::addColumn<YearMonth>("month");
    QTest::addColumn<Months_>("unreadable");
    QTest::addColumn<bool>("agreement");
    // "night": a night shift from the last day of September 2026 to 1 October, 22:00-06:00.
    QTest::addColumn<bool>("night");
    QTest::addColumn<QString>("note");
    const YearMonth sep{2026, 9}, oct{2026, 10}, nov{2026, 11};
    // 1 October 2026 is a Thursday: its first week began in September. 1 November is a
    // Sunday, the week's first day (as set by default).
    QTest::newRow("nothing missing") << oct << Months_{} << true << false << QString();
    QTest::newRow("the month itself")
        << sep << Months_{sep} << true << false
        << u"2026年9月のカードを読めません：この月の集計・36協定は不完全"_s;
    QTest::newRow("the month itself, card alone")
        << sep << Months_{sep} << false << false
        << u"2026年9月のカードを読めません：この月の集計は不完全"_s;
    QTest::newRow("a week reaching into the month before")
        << oct << Months_{sep} << true << false
        << u"2026年9月のカードを読めません：週の時間外・36協定は不完全"_s;
    QTest::newRow("a week reaching into it, card alone")
        << oct << Months_{sep} << false << false
        << u"2026年9月のカードを読めません：週の時間外は不完全"_s;
    QTest::newRow("the month before, a week of its own")
        << nov << Months_{oct} << true << false
        << u"2026年10月のカードを読めません：36協定は不完全"_s;
    QTest::newRow("the month before, a week of its own, card alone")
        << nov << Months_{oct} << false << false << QString();
    QTest::newRow("a night's clock-out on the 1st")
        << oct << Months_{sep} << false << true
        << u"2026年9月のカードを読めません：週の時間外・1日の打刻漏れは不完全"_s;
    QTest::newRow("a night's clock-in on the last day")
        << sep << Months_{oct} << false << true
        << u"2026年10月のカードを読めません：末日の勤務・打刻漏れは不完全"_s;
    QTest::newRow("the month after, nothing open")
        << sep << Months_{oct} << true << false << QString();
    QTest::newRow("an earlier month of the agreement")
        << nov << Months_{{2026, 6}} << true << false
        << u"2026年6月のカードを読めません：36協定は不完全"_s;
    // November's agreement reaches back to April (the agreement year) and its first week
    // into March (1 April 2026 is a Wednesday); February is no part of it.
    QTest::newRow("the month before the agreement's first")
        << nov << Months_{{2026, 3}} << true << false
        << u"2026年3月のカードを読めません：36協定は不完全"_s;
    QTest::newRow("two months")
        << nov << Months_{{2026, 6}, oct} << true << false
        << u"2026年6月のカードを読めません：36協定は不完全。2026年10月のカードを読めません：36協定は不完全"_s;
}

void TestMissingMonths::note() {
    QFETCH(YearMonth, month);
    QFETCH(Months_, unreadable);
    QFETCH(bool, agreement);
    QFETCH(bool, night);
    QFETCH(QString, note);
    Months source;
    source.unreadable = unreadable;
    if (night) {
        QList<DayPunches> sep(30);
        sep[29] = InOut(22 * 60, kNoPunch);
        QList<DayPunches> oct(31);
        oct[0] = InOut(kNoPunch, 6 * 60);
        source.days.insert(YearMonth{2026, 9}.Index(), sep);
        source.days.insert(YearMonth{2026, 10}.Index(), oct);
    }
    const WorkRules rules;
    const EmployeeMonth work = SummarizeEmployeeMonth(
        source, 1, month, rules, QDateTime(QDate(2027, 1, 1), QTime(12, 0)), agreement);
    QCOMPARE(MissingMonthsNote(work, rules), note);
}

QTEST_GUILESS_MAIN(TestMissingMonths)
#include "tst_missingmonths.moc"
