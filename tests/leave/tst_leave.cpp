// Annual paid leave: the grants by the tables and their dates, the journal's lines and file, and
// the ledger computed from them (carry-over, expiry, oldest grant first, hours, the five days,
// corrections) with the refusals of a day to be taken.
#include "leave/LeaveLedger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// Tests the annual-leave module by driving its free functions with small literal cases: grant
// dates and sizes from the hire date and weekly schedule, expiry and duty deadlines, typed dates,
// attendance, journal lines and files, appends to the journal file, and the ledger with its
// refusals and summaries. The anonymous-namespace helpers turn short text into LeaveEntry lists
// and render ledger rows back into compact strings, so each data-driven case compares plain string
// lists. Journal stamps entries a minute apart from one fixed time, which keeps encoded output
// predictable. FileSizeLimit simulates a full disk. The metatype declaration lets LeaveConditions
// be a QTest column.
Q_DECLARE_METATYPE(LeaveConditions)

namespace {
// Strict ISO parse; any other text yields an invalid QDate, which the cases use to mean "no date".
QDate D(const QString& iso) {
    return QDate::fromString(iso, Qt::ISODate);
}

// Defaults describe a full-time schedule: 5 days and 2400 minutes a week.
LeaveConditions Conditions(const QString& hired, int days = 5, int minutes = 40 * 60) {
    return {D(hired), days, minutes};
}

// Journal lines in short: "2024-11-01 全日", "2024-11-02 時間単位 3", "2024-11-01 取消 全日",
// "2024-07-01 付与訂正 12 理由", "2024-10-01 出勤率8割未満"; "#2 …" for employee 2. Recorded a
// minute apart in the order given.
QList<LeaveEntry> Journal(const QStringList& lines) {
    QList<LeaveEntry> entries;
    // Fixed base time, so the first entry encodes as 2030-01-01T09:00:00 and the second as
    // 09:01:00; the append test relies on these stamps.
    QDateTime recorded(QDate(2030, 1, 1), QTime(9, 0));
    for (QString line : lines) {
        LeaveEntry e;
        e.employeeNo = 1;
        // For "#2 2024-01-15 全日", mid(1, 2 - 1) gives "2" and the line continues as "2024-01-15
        // 全日".
        if (line.startsWith(u'#')) {
            e.employeeNo = line.mid(1, line.indexOf(u' ') - 1).toInt();
            line = line.mid(line.indexOf(u' ') + 1);
        }
        const QStringList w = line.split(u' ');
        e.recorded = recorded;
        recorded = recorded.addSecs(60);
        e.date = D(w[0]);
        e.kind = *LeaveKindFromText(w[1]);
        // Amounts are in half days: a full day is 2, a half day 1, and a correction of "12" days
        // becomes 24. Hourly lines carry hours and no half days.
        switch (e.kind) {
        case LeaveKind::FullDay:
            e.halfDays = 2;
            break;
        case LeaveKind::MorningHalf:
        case LeaveKind::AfternoonHalf:
            e.halfDays = 1;
            break;
        case LeaveKind::Hourly:
            e.hours = w[2].toInt();
            break;
        case LeaveKind::Cancel:
            // The words after 取消 form the reason, and its first word names the kind being
            // cancelled, e.g. "取消 全日 入力誤り" gives the reason "全日 入力誤り".
            e.reason = w.mid(2).join(u' ');
            break;
        case LeaveKind::GrantCorrection:
            e.halfDays = 2 * w[2].toInt();
            e.reason = w.mid(3).join(u' ');
            break;
        case LeaveKind::BelowEightyPercent:
            e.reason = w.mid(2).join(u' ');
            break;
        }
        entries << e;
    }
    return entries;
}

// A run of full days from the first date, one a day.
QStringList FullDays(const QString& first, int count) {
    // Consecutive calendar days, weekends included; FullDays("2024-11-01", 9) covers the 1st to
    // the 9th.
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << D(first).addDays(i).toString(Qt::ISODate) + u" 全日"_s;
    return lines;
}

// Needed amounts go through HalfDaysText, so 1 needed half day shows as "未0.5" or "指定0.5".
QString DutyText(const LeaveDuty& d) {
    switch (d.state) {
    case LeaveDutyState::NotApplicable:
        return u"-"_s;
    case LeaveDutyState::Met:
        return u"済"_s;
    case LeaveDutyState::Open:
        return u"未"_s + HalfDaysText(d.neededHalfDays);
    case LeaveDutyState::NeedsDesignation:
        return u"指定"_s + HalfDaysText(d.neededHalfDays);
    case LeaveDutyState::Missed:
        return u"違反"_s + HalfDaysText(d.neededHalfDays);
    }
    return {};
}

// A grant as "基準日 付与 繰越 使用 残 時効 自分の残/失効 義務".
QString GrantText(const LeaveGrantRow& g) {
    // The seventh field shows the lapsed amount once the grant has expired and its own unused days
    // otherwise; the two trailing markers appear only when their flags are set.
    return QStringList{g.date.toString(Qt::ISODate),
                       QString::number(g.days),
                       u"繰越"_s + LeaveAmountText(g.carried),
                       u"使用"_s + LeaveAmountText(g.taken),
                       u"残"_s + LeaveAmountText(g.left),
                       u"時効"_s + g.expires.toString(Qt::ISODate),
                       g.expired ? u"失効"_s + LeaveAmountText(g.lapsed)
                                 : u"保有"_s + LeaveAmountText(g.ownLeft),
                       DutyText(g.duty)}
               .join(u' ') +
           (g.corrected ? u" 訂正"_s : QString()) +
           (g.belowEightyPercent ? u" 8割未満"_s : QString());
}

QStringList GrantTexts(const LeaveLedger& l) {
    QStringList out;
    for (const LeaveGrantRow& g : l.grants)
        out << GrantText(g);
    return out;
}

// A day taken as "日付 種類 ← 基準日:日数/時間 …", "不足" when no grant could hold it.
QString TakingText(const LeaveLedger& l, const LeaveTakingRow& t) {
    QString s = t.date.toString(Qt::ISODate) + u' ' + LeaveKindText(t.kind);
    // A taking that no grant could hold has no parts, so only the marker follows.
    if (t.shortOfDays)
        return s + u" 不足"_s;
    s += u" ←"_s;
    for (const LeaveTakingPart& p : t.parts) {
        // p.grant is an index into l.grants, and the row shows that grant's date.
        s += u' ' + l.grants[p.grant].date.toString(Qt::ISODate) + u':';
        // Hourly parts print as hours ("8h"); day parts print in days from half days ("1", "0.5").
        s += p.hours ? QString::number(p.hours) + u'h' : HalfDaysText(p.halfDays);
    }
    return s + (t.overHourlyCap ? u" 上限超"_s : QString());
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    // A marker on open failure makes a comparison fail visibly instead of matching empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Makes writes past `bytes` fail as on a full disk, for the life of the object.
class FileSizeLimit {
  public:
    // Only the soft limit is changed. SIGXFSZ is ignored so that a write past the limit fails with
    // an error rather than ending the process.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    // Restored when the object leaves scope, so later writes in the same test have room again.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
    // Copies are deleted so the old limit is restored exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
};
} // namespace

// Each name_data slot fills the rows that QTest feeds, one at a time, to the slot of the same
// name.
class TestLeave : public QObject {
    Q_OBJECT
  private slots:
    void grantDates_data();
    void grantDates();
    void grantDays_data();
    void grantDays();
    void periods_data();
    void periods();
    void typedDate_data();
    void typedDate();
    void hoursPerDay_data();
    void hoursPerDay();
    void attendance();
    void journalLine_data();
    void journalLine();
    void journalFile();
    void append();
    void append_failureKeepsTheOldFile();
    void ledger_data();
    void ledger();
    void hoursHeld_data();
    void hoursHeld();
    void duty_data();
    void duty();
    void refusals_data();
    void refusals();
    void cardAndMonth();
    void csvLines();
};

// The first grant falls six months after hire and each later one a year after it, e.g. a hire on
// 2024-04-01 gives 2024-10-01, then 2025-10-01.
void TestLeave::grantDates_data() {
    QTest::addColumn<QString>("hired");
    QTest::addColumn<QStringList>("grants"); // the first five
    QTest::newRow("1 April") << u"2024-04-01"_s
                             << QStringList{u"2024-10-01"_s, u"2025-10-01"_s, u"2026-10-01"_s,
                                            u"2027-10-01"_s, u"2028-10-01"_s};
    // No 31 February: the month's end, then the same date every year, 29 February in the
    // leap year only when the first grant was on it.
    QTest::newRow("31 August, first in a common year")
        << u"2024-08-31"_s
        << QStringList{u"2025-02-28"_s, u"2026-02-28"_s, u"2027-02-28"_s, u"2028-02-28"_s,
                       u"2029-02-28"_s};
    // Six months after 2023-08-31 is the end of February 2024, the 29th; the series then stays on
    // the 28th until the next leap year.
    QTest::newRow("31 August, first in a leap year")
        << u"2023-08-31"_s
        << QStringList{u"2024-02-29"_s, u"2025-02-28"_s, u"2026-02-28"_s, u"2027-02-28"_s,
                       u"2028-02-29"_s};
    // Hired on 29 February, the grants fall on 29 August, a date every year has.
    QTest::newRow("29 February hire")
        << u"2024-02-29"_s
        << QStringList{u"2024-08-29"_s, u"2025-08-29"_s, u"2026-08-29"_s, u"2027-08-29"_s,
                       u"2028-08-29"_s};
    // A month-end hire is clamped to the end of a shorter month: 31 March gives 30 September.
    QTest::newRow("31 March: 30 September")
        << u"2024-03-31"_s
        << QStringList{u"2024-09-30"_s, u"2025-09-30"_s, u"2026-09-30"_s, u"2027-09-30"_s,
                       u"2028-09-30"_s};
}

// Index i is the grant's number, 0 being the first; an invalid hire date gives an invalid grant
// date.
void TestLeave::grantDates() {
    QFETCH(QString, hired);
    QFETCH(QStringList, grants);
    QStringList got;
    for (int i = 0; i < grants.size(); ++i)
        got << ScheduledGrantDate(D(hired), i).toString(Qt::ISODate);
    QCOMPARE(got, grants);
    QVERIFY(!ScheduledGrantDate(QDate(), 0).isValid());
}

// The full row applies at 5 or more days or at 30 hours a week; one minute under 30 hours with 4
// days falls to the proportional row. From the seventh grant on, the count stays at its top value.
void TestLeave::grantDays_data() {
    QTest::addColumn<int>("weeklyDays");
    QTest::addColumn<int>("weeklyMinutes");
    QTest::addColumn<QList<int>>("days"); // grants 0 to 8: 0.5 to 8.5 years of service
    const QList<int> full{10, 11, 12, 14, 16, 18, 20, 20, 20};
    QTest::newRow("5 days 40 h") << 5 << 40 * 60 << full;
    QTest::newRow("4 days 30 h: full") << 4 << 30 * 60 << full;
    QTest::newRow("6 days 24 h: full") << 6 << 24 * 60 << full;
    QTest::newRow("4 days 29:59") << 4 << 30 * 60 - 1
                                  << QList<int>{7, 8, 9, 10, 12, 13, 15, 15, 15};
    QTest::newRow("3 days") << 3 << 18 * 60 << QList<int>{5, 6, 6, 8, 9, 10, 11, 11, 11};
    QTest::newRow("2 days") << 2 << 12 * 60 << QList<int>{3, 4, 4, 5, 6, 6, 7, 7, 7};
    QTest::newRow("1 day") << 1 << 8 * 60 << QList<int>{1, 2, 2, 2, 3, 3, 3, 3, 3};
    QTest::newRow("no days") << 0 << 0 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0};
}

void TestLeave::grantDays() {
    QFETCH(int, weeklyDays);
    QFETCH(int, weeklyMinutes);
    QFETCH(QList<int>, days);
    // The hire date is fixed; only the weekly days and minutes vary between rows.
    const LeaveConditions c{D(u"2020-04-01"_s), weeklyDays, weeklyMinutes};
    QList<int> got;
    for (int i = 0; i < days.size(); ++i)
        got << StatutoryGrantDays(c, i);
    QCOMPARE(got, days);
}

// Expiry is the day before the second anniversary of the grant, and the duty deadline the day
// before the first. An anniversary of 29 February in a common year counts as 1 March, so
// 2024-02-29 expires 2026-02-28, while 2025-02-28 expires 2027-02-27.
void TestLeave::periods_data() {
    QTest::addColumn<QString>("grant");
    QTest::addColumn<QString>("expires");
    QTest::addColumn<QString>("dutyDeadline");
    QTest::newRow("1 April") << u"2024-04-01"_s << u"2026-03-31"_s << u"2025-03-31"_s;
    QTest::newRow("29 February") << u"2024-02-29"_s << u"2026-02-28"_s << u"2025-02-28"_s;
    QTest::newRow("28 February") << u"2025-02-28"_s << u"2027-02-27"_s << u"2026-02-27"_s;
    QTest::newRow("1 March before a leap day")
        << u"2023-03-01"_s << u"2025-02-28"_s << u"2024-02-29"_s;
}

void TestLeave::periods() {
    QFETCH(QString, grant);
    QFETCH(QString, expires);
    QFETCH(QString, dutyDeadline);
    QCOMPARE(GrantExpiry(D(grant)), D(expires));
    QCOMPARE(DutyDeadline(D(grant)), D(dutyDeadline));
}

// Full-width digits and slashes are accepted like ASCII; mixed separators, two-digit years,
// trailing text and impossible dates give an invalid date.
void TestLeave::typedDate_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date"); // invalid: not a date
    QTest::newRow("slashes") << u"2025/02/10"_s << QDate(2025, 2, 10);
    QTest::newRow("one-digit month and day") << u"2025/2/9"_s << QDate(2025, 2, 9);
    QTest::newRow("hyphens, blanks around") << u" 2024-12-31 "_s << QDate(2024, 12, 31);
    QTest::newRow("digits only") << u"20240229"_s << QDate(2024, 2, 29);
    QTest::newRow("full-width") << u"２０２５／０２／１０"_s << QDate(2025, 2, 10);
    QTest::newRow("no such day") << u"2025/02/29"_s << QDate();
    QTest::newRow("month 13") << u"20251301"_s << QDate();
    QTest::newRow("separators mixed") << u"2025/02-10"_s << QDate();
    QTest::newRow("two-digit year") << u"25/02/10"_s << QDate();
    QTest::newRow("text after") << u"2025/02/10日"_s << QDate();
    QTest::newRow("empty") << QString() << QDate();
}

void TestLeave::typedDate() {
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    QCOMPARE(ParseLeaveDate(typed), date);
}

// Hours per day are the weekly minutes divided by the days, rounded up to a whole hour: 2250 / 5 =
// 450 minutes, or 7:30, gives 8; 2100 / 5 = 420 gives exactly 7; 1261 / 3 is just over 7 hours and
// gives 8. Zero days or zero minutes give 0.
void TestLeave::hoursPerDay_data() {
    QTest::addColumn<int>("weeklyDays");
    QTest::addColumn<int>("weeklyMinutes");
    QTest::addColumn<int>("hours");
    QTest::newRow("40 h / 5") << 5 << 40 * 60 << 8;
    QTest::newRow("37:30 / 5: 7:30 up") << 5 << 37 * 60 + 30 << 8;
    QTest::newRow("35 h / 5: exactly 7") << 5 << 35 * 60 << 7;
    QTest::newRow("20 h / 3: 6:40 up") << 3 << 20 * 60 << 7;
    QTest::newRow("21 h + 1 min / 3") << 3 << 21 * 60 + 1 << 8;
    QTest::newRow("no days") << 0 << 30 * 60 << 0;
    QTest::newRow("no hours") << 5 << 0 << 0;
}

void TestLeave::hoursPerDay() {
    QFETCH(int, weeklyDays);
    QFETCH(int, weeklyMinutes);
    QFETCH(int, hours);
    const LeaveConditions c{D(u"2020-04-01"_s), weeklyDays, weeklyMinutes};
    QCOMPARE(HoursPerLeaveDay(c), hours);
    // The yearly hourly cap is five days' worth: 8 hours a day gives 40.
    QCOMPARE(HourlyLeaveCap(c), 5 * hours);
}

void TestLeave::attendance() {
    // First grant: from the hire; later ones from the grant before.
    const DatePeriod first = AttendancePeriod(D(u"2024-04-01"_s), {}, D(u"2024-10-01"_s));
    QCOMPARE(first.first, D(u"2024-04-01"_s));
    QCOMPARE(first.last, D(u"2024-09-30"_s));
    const DatePeriod later =
        AttendancePeriod(D(u"2024-04-01"_s), D(u"2024-10-01"_s), D(u"2025-10-01"_s));
    QCOMPARE(later.first, D(u"2024-10-01"_s));
    QCOMPARE(later.last, D(u"2025-09-30"_s));

    // April 2024: weekdays are working days (22), attended on all but the listed ones.
    const auto weekday = [](const QDate& d) { return d.dayOfWeek() <= 5; };
    // April 2024 has 22 weekdays: 4 absences give 18/22, or 81.8%; 5 give 17/22, or 77.3%, below
    // eighty percent.
    const struct {
        int absent;
        int attended;
        QString percent;
        bool eighty;
    } cases[] = {{0, 22, u"100.0%"_s, true}, {4, 18, u"81.8%"_s, true}, {5, 17, u"77.3%"_s, false}};
    for (const auto& c : cases) {
        // The first working days are the ones missed; only working days are asked about.
        int absentLeft = c.absent;
        const AttendanceCount n =
            CountAttendance({D(u"2024-04-01"_s), D(u"2024-04-30"_s)}, weekday, [&](const QDate& d) {
                Q_UNUSED(d);
                return absentLeft-- <= 0;
            });
        QCOMPARE(n.working, 22);
        QCOMPARE(n.attended, c.attended);
        QCOMPARE(n.PercentText(), c.percent);
        QCOMPARE(n.ReachesEightyPercent(), c.eighty);
    }
    // The edge: exactly 8 in 10 is enough; no working days counts as enough.
    QVERIFY((AttendanceCount{8, 10}).ReachesEightyPercent());
    QVERIFY(!(AttendanceCount{799, 1000}).ReachesEightyPercent());
    QCOMPARE((AttendanceCount{2, 3}).PercentText(), u"66.7%"_s);
    // With no working days the percent text is a dash rather than a division by zero.
    QCOMPARE((AttendanceCount{0, 0}).PercentText(), u"-"_s);
}

void TestLeave::journalLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("problem"); // empty: the line reads and encodes back the same
    // ok rows must read and encode back to the same text; bad rows give a problem text that must
    // begin with the given prefix.
    const auto ok = [](const char* name, const QString& line) {
        QTest::newRow(name) << line << QString();
    };
    const auto bad = [](const char* name, const QString& line, const QString& problem) {
        QTest::newRow(name) << line << problem;
    };
    // Seven comma fields: recorded time with seconds, employee number, kind, date, days (1 or 0.5,
    // blank for hours, cancellations and 8-割 lines), whole hours, reason.
    ok("full day", u"2025-01-10T09:15:00,12,全日,2025-01-09,1,,"_s);
    ok("morning half", u"2025-01-10T09:15:00,12,午前半休,2025-01-09,0.5,,通院"_s);
    ok("afternoon half", u"2025-01-10T09:15:00,12,午後半休,2025-01-09,0.5,,"_s);
    ok("hours", u"2025-01-10T09:15:00,3,時間単位,2025-01-09,,3,"_s);
    // A reason containing a space is quoted on encoding; in the correction row, a comma or a quote
    // is quoted too, with inner quotes doubled.
    ok("cancel with a note", u"2025-01-10T09:15:00,3,取消,2025-01-09,,,\"時間単位 入力誤り\""_s);
    ok("correction",
       u"2025-01-10T09:15:00,3,付与訂正,2024-04-01,12,,\"基準日統一, 前倒し\"\"1\"\"\""_s);
    ok("below 80 %", u"2025-01-10T09:15:00,3,出勤率8割未満,2024-10-01,,,"_s);
    bad("six fields", u"2025-01-10T09:15:00,3,全日,2025-01-09,1,"_s, u"項目の数が 6 です"_s);
    bad("reason unquoted comma", u"2025-01-10T09:15:00,3,全日,2025-01-09,1,,a,b"_s,
        u"項目の数が 8 です"_s);
    bad("recorded without seconds", u"2025-01-10T09:15,3,全日,2025-01-09,1,,"_s,
        u"記録日時「2025-01-10T09:15」"_s);
    bad("number zero", u"2025-01-10T09:15:00,0,全日,2025-01-09,1,,"_s, u"番号「0」"_s);
    bad("unknown kind", u"2025-01-10T09:15:00,3,特別休暇,2025-01-09,1,,"_s, u"種類「特別休暇」"_s);
    bad("31 February", u"2025-01-10T09:15:00,3,全日,2025-02-31,1,,"_s, u"日付「2025-02-31」"_s);
    bad("full day of 0.5", u"2025-01-10T09:15:00,3,全日,2025-01-09,0.5,,"_s, u"全日の日数"_s);
    bad("half day with hours", u"2025-01-10T09:15:00,3,午前半休,2025-01-09,0.5,4,"_s,
        u"半休の日数"_s);
    bad("hours of 1.5", u"2025-01-10T09:15:00,3,時間単位,2025-01-09,,1.5,"_s,
        u"時間単位の時間「1.5」"_s);
    bad("hours of 0", u"2025-01-10T09:15:00,3,時間単位,2025-01-09,,0,"_s, u"時間単位の時間「0」"_s);
    // A cancellation's reason must begin with a kind that can be cancelled; a bare word or 取消
    // itself is refused.
    bad("cancel of nothing named", u"2025-01-10T09:15:00,3,取消,2025-01-09,,,間違い"_s,
        u"取消の理由「間違い」"_s);
    bad("cancel of a cancel", u"2025-01-10T09:15:00,3,取消,2025-01-09,,,取消"_s,
        u"取消の理由「取消」"_s);
    bad("correction of half a day", u"2025-01-10T09:15:00,3,付与訂正,2024-04-01,10.5,,"_s,
        u"付与訂正の日数「10.5」"_s);
}

// Comparing the encoded entry with the input shows that each accepted line is already in the
// encoder's canonical form.
void TestLeave::journalLine() {
    QFETCH(QString, line);
    QFETCH(QString, problem);
    QString why;
    const std::optional<LeaveEntry> e = ParseLeaveEntry(line, &why);
    if (problem.isEmpty()) {
        QVERIFY2(e, qPrintable(why));
        QCOMPARE(EncodeLeaveEntry(*e), line);
    } else {
        QVERIFY(!e);
        // Problems are matched by prefix, since the message may go on after the offending value.
        QVERIFY2(why.startsWith(problem), qPrintable(why));
    }
}

void TestLeave::journalFile() {
    // A reason with a line break stays on one line.
    LeaveEntry e = Journal({u"2025-01-09 全日"_s}).first();
    e.reason = u"家族の\n用事"_s;
    // A line break in the reason becomes a space, and the space makes the encoder quote the field.
    QCOMPARE(EncodeLeaveEntry(e), u"2030-01-01T09:00:00,1,全日,2025-01-09,1,,\"家族の 用事\""_s);

    const QByteArray bytes = "\xEF\xBB\xBF" + LeaveJournalHeader().toUtf8() +
                             "\n"
                             "2025-01-10T09:15:00,12,全日,2025-01-09,1,,\n"
                             "2025-01-10T09:16:00,12,全日,2025-01-0x,1,,\n"
                             "\n"
                             "2025-01-10T09:17:00,12,時間単位,2025-01-10,,2,\r\n"
                             "2025-01-10T09:18:00,12,午前半休,2025-01-11,0.5,,\xff\n"
                             "2025-01-10T09:19:00,13,午後半休,2025-01-12,0.5,,\"未完";
    const LeaveJournal j = ParseLeaveJournal(bytes);
    QStringList got;
    for (const LeaveEntry& x : j.entries)
        got << EncodeLeaveEntry(x);
    QCOMPARE(got, (QStringList{u"2025-01-10T09:15:00,12,全日,2025-01-09,1,,"_s,
                               u"2025-01-10T09:17:00,12,時間単位,2025-01-10,,2,"_s,
                               u"2025-01-10T09:19:00,13,午後半休,2025-01-12,0.5,,未完"_s}));
    QCOMPARE(j.problems.size(), 2);
    QCOMPARE(j.problems[0].line, 3);
    QVERIFY(j.problems[0].text.startsWith(u"日付「2025-01-0x」"_s));
    QCOMPARE(j.problems[1].line, 6);
    QCOMPARE(j.problems[1].text, u"UTF-8 として読めません"_s);

    // A foreign header is reported, the lines under it still read.
    const LeaveJournal foreign =
        ParseLeaveJournal("a,b\n2025-01-10T09:15:00,12,全日,2025-01-09,1,,\n");
    QCOMPARE(foreign.entries.size(), 1);
    QCOMPARE(foreign.problems.size(), 1);
    QCOMPARE(foreign.problems[0].line, 1);
    // Empty input gives neither entries nor problems.
    QVERIFY(ParseLeaveJournal({}).entries.isEmpty() && ParseLeaveJournal({}).problems.isEmpty());
}

void TestLeave::append() {
    QTemporaryDir tmp;
    // The journal goes in a Ledger folder in the same directory as the given path, not under it.
    const QString path = LeaveJournalPath(tmp.filePath(u"DAT"_s));
    QCOMPARE(path, tmp.filePath(u"Ledger/leave.csv"_s));
    const QList<LeaveEntry> entries =
        Journal({u"2025-01-09 全日"_s, u"2025-01-09 取消 全日 入力誤り"_s});

    // A missing journal is made, folder and header first.
    QVERIFY(!QFileInfo::exists(tmp.filePath(u"Ledger"_s)));
    // The new file starts with a header line, without a byte-order mark.
    QVERIFY(AppendLeaveEntry(path, entries[0]));
    QCOMPARE(FileBytes(path), QByteArray("記録日時,番号,種類,日付,日数,時間,理由\n"
                                         "2030-01-01T09:00:00,1,全日,2025-01-09,1,,\n"));

    // The lines there stay byte for byte, a damaged one and a last one without LF too, and
    // the file is replaced whole: a new file under the name, not the old one grown.
    const QByteArray old = "記録日時,番号,種類,日付,日数,時間,理由\n"
                           "damaged\n"
                           "2030-01-01T09:00:00,1,全日,2025-01-09,1,,";
    // Old content with a damaged line and no final newline, to show that append neither repairs
    // nor drops anything.
    QVERIFY(SaveFileBytes(path, old));
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    QVERIFY(AppendLeaveEntry(path, entries[1]));
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    // A different inode shows that the name now points to a new file rather than to the old one
    // extended.
    QVERIFY(before.st_ino != after.st_ino);
    // A newline is inserted first, since the old last line lacked one.
    QCOMPARE(FileBytes(path),
             old + QByteArray("\n2030-01-01T09:01:00,1,取消,2025-01-09,,,\"全日 入力誤り\"\n"));
    const std::optional<LeaveJournal> read = ReadLeaveJournal(path);
    QVERIFY(read);
    QCOMPARE(read->entries, entries);
    QCOMPARE(read->problems.size(), 1);
    QCOMPARE(read->problems[0].line, 2);

    // A journal that exists but cannot be read is never replaced.
    const QString folderInstead = tmp.filePath(u"other/leave.csv"_s);
    QVERIFY(QDir().mkpath(folderInstead));
    QVERIFY(!AppendLeaveEntry(folderInstead, entries[0]));
    QVERIFY(QFileInfo(folderInstead).isDir());
    QVERIFY(!ReadLeaveJournal(folderInstead));
    // A journal that does not exist reads as empty.
    const std::optional<LeaveJournal> none = ReadLeaveJournal(tmp.filePath(u"none.csv"_s));
    QVERIFY(none && none->entries.isEmpty());
}

// The disk fills during the write: the call fails and the old journal stays whole, with
// nothing beside it.
void TestLeave::append_failureKeepsTheOldFile() {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(u"Ledger/leave.csv"_s);
    const QList<LeaveEntry> entries = Journal(FullDays(u"2025-01-06"_s, 3));
    for (const LeaveEntry& e : entries.first(2))
        QVERIFY(AppendLeaveEntry(path, e));
    const QByteArray old = FileBytes(path);
    SaveResult r;
    {
        // The limit is the old size plus 10 bytes, too small for the old content plus a new line,
        // so the replacement cannot be written in full.
        FileSizeLimit full(qsizetype(old.size()) + 10);
        r = AppendLeaveEntry(path, entries[2]);
    }
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(FileBytes(path), old);
    // Hidden files are listed too, so a leftover temporary file would show here.
    QCOMPARE(QDir(tmp.filePath(u"Ledger"_s)).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"leave.csv"_s});
    // With room again the same line goes in.
    QVERIFY(AppendLeaveEntry(path, entries[2]));
    QCOMPARE(ReadLeaveJournal(path)->entries, entries);
}

void TestLeave::ledger_data() {
    QTest::addColumn<LeaveConditions>("conditions");
    QTest::addColumn<QStringList>("journal");
    QTest::addColumn<QDate>("asOf");
    QTest::addColumn<QStringList>("grants");
    QTest::addColumn<QStringList>("takings");
    // Hired 2023-04-01 full time: grants of 10, 11 and 12 days on 1 October of 2023, 2024 and
    // 2025.
    const LeaveConditions full = Conditions(u"2023-04-01"_s);

    // Three days leave 7, carried into the next grant (11 + 7 = 18) and lapsed on 2025-09-30. The
    // first duty year saw 3 of the 5 days (2 missed), the second none (5 missed); the third is not
    // yet due.
    QTest::newRow("carry-over and expiry")
        << full << FullDays(u"2024-01-10"_s, 3) << D(u"2025-10-15"_s)
        << QStringList{u"2023-10-01 10 繰越0日 使用3日 残7日 時効2025-09-30 失効7日 違反2"_s,
                       u"2024-10-01 11 繰越7日 使用0日 残18日 時効2026-09-30 保有11日 違反5"_s,
                       u"2025-10-01 12 繰越11日 使用0日 残23日 時効2027-09-30 保有12日 未5"_s}
        << QStringList{u"2024-01-10 全日 ← 2023-10-01:1"_s, u"2024-01-11 全日 ← 2023-10-01:1"_s,
                       u"2024-01-12 全日 ← 2023-10-01:1"_s};

    // The half day and nine November days all come from the 2023 grant, which is still valid,
    // leaving it 0.5; the 20th takes that half and half a day from 2024. A grant's "used" counts
    // takings dated in its own year, whatever grant pays for them, so the 2024 row shows 10.
    QStringList oldest{u"2024-01-05 午前半休"_s};
    oldest << FullDays(u"2024-11-01"_s, 9) << u"2024-11-20 全日"_s;
    QStringList oldestTaken{u"2024-01-05 午前半休 ← 2023-10-01:0.5"_s};
    for (int i = 1; i <= 9; ++i)
        oldestTaken << u"2024-11-0%1 全日 ← 2023-10-01:1"_s.arg(i);
    oldestTaken << u"2024-11-20 全日 ← 2023-10-01:0.5 2024-10-01:0.5"_s;
    QTest::newRow("oldest grant first, a day from two")
        << full << oldest << D(u"2024-12-01"_s)
        << QStringList{u"2023-10-01 10 繰越0日 使用0.5日 残9.5日 時効2025-09-30 保有0日 違反4.5"_s,
                       u"2024-10-01 11 繰越9.5日 使用10日 残10.5日 時効2026-09-30 保有10.5日 済"_s}
        << oldestTaken;

    // A lapsed grant gives nothing: the days after it come from the two valid ones, then none.
    QStringList lapsedTaken;
    for (int i = 0; i < 24; ++i)
        lapsedTaken << D(u"2025-10-01"_s).addDays(i).toString(Qt::ISODate) +
                           (i < 11   ? u" 全日 ← 2024-10-01:1"_s
                            : i < 23 ? u" 全日 ← 2025-10-01:1"_s
                                     : u" 全日 不足"_s);
    // The 2025 grant's carry-over is the 2024 grant's own unused 11 days; the 10 it had carried
    // from 2023 are gone.
    QTest::newRow("a lapsed grant, then too few days")
        << full << FullDays(u"2025-10-01"_s, 24) << D(u"2025-12-01"_s)
        << QStringList{u"2023-10-01 10 繰越0日 使用0日 残10日 時効2025-09-30 失効10日 違反5"_s,
                       u"2024-10-01 11 繰越10日 使用0日 残21日 時効2026-09-30 保有0日 違反5"_s,
                       u"2025-10-01 12 繰越11日 使用23日 残0日 時効2027-09-30 保有0日 済"_s}
        << lapsedTaken;

    // The below-eighty line dated on the grant day makes that grant 0 days with no duty. Ten days
    // still come from 2023, the eleventh is short, and the 2025 grant follows the service length,
    // 12 days.
    QStringList below{u"2024-10-01 出勤率8割未満 欠勤が多い"_s};
    below << FullDays(u"2024-10-01"_s, 11);
    QStringList belowTaken;
    for (int i = 1; i <= 10; ++i)
        belowTaken << u"2024-10-%1 全日 ← 2023-10-01:1"_s.arg(i, 2, 10, QChar(u'0'));
    belowTaken << u"2024-10-11 全日 不足"_s;
    QTest::newRow("出勤率8割未満: no grant that year, the next by the service")
        << full << below << D(u"2025-11-01"_s)
        << QStringList{u"2023-10-01 10 繰越0日 使用0日 残10日 時効2025-09-30 失効0日 違反5"_s,
                       u"2024-10-01 0 繰越10日 使用10日 残0日 時効2026-09-30 保有0日 - 8割未満"_s,
                       u"2025-10-01 12 繰越0日 使用0日 残12日 時効2027-09-30 保有12日 未5"_s}
        << belowTaken;

    // The correction moves the 2024 grant to 2024-07-01 and sets it to 12 days, ending the first
    // grant's year on 06-30, so only that day is in its "used". Both days count toward the first
    // duty, whose deadline stays 2024-09-30: 5 - 2 = 3 needed.
    const QStringList correctedGrants{
        u"2023-10-01 10 繰越0日 使用1日 残9日 時効2025-09-30 保有8日 指定3"_s,
        u"2024-07-01 12 繰越9日 使用1日 残20日 時効2026-06-30 保有12日 未4 訂正"_s};
    const QStringList correctedTaken{u"2024-06-30 全日 ← 2023-10-01:1"_s,
                                     u"2024-07-01 全日 ← 2023-10-01:1"_s};
    QTest::newRow("corrected grant: date and days")
        << full
        << QStringList{u"2024-07-01 付与訂正 12 基準日の前倒し"_s, u"2024-06-30 全日"_s,
                       u"2024-07-01 全日"_s}
        << D(u"2024-08-01"_s) << correctedGrants << correctedTaken;
    // The cancellation on 2024-08-01 removes the second correction, so the result matches a single
    // correction.
    QTest::newRow("corrected twice, the second cancelled")
        << full
        << QStringList{u"2024-07-01 付与訂正 12"_s, u"2024-08-01 付与訂正 15"_s,
                       u"2024-08-01 取消 付与訂正"_s, u"2024-06-30 全日"_s, u"2024-07-01 全日"_s}
        << D(u"2024-08-01"_s) << correctedGrants << correctedTaken;

    // The cancelled full day and hours drop out, and only the morning half remains; 2024-01-12 has
    // nothing to cancel, and employee 2's line is left out of employee 1's ledger.
    QTest::newRow("cancellations, another employee's line")
        << full << QStringList{u"2024-01-10 全日"_s,
                               u"2024-01-11 午前半休"_s,
                               u"2024-01-11 時間単位 2"_s,
                               u"2024-01-11 取消 時間単位"_s,
                               u"2024-01-10 取消 全日 誤入力"_s,
                               u"2024-01-12 取消 全日"_s,
                               u"#2 2024-01-15 全日"_s}
        << D(u"2024-02-01"_s)
        << QStringList{u"2023-10-01 10 繰越0日 使用0.5日 残9.5日 時効2025-09-30 保有9.5日 未4.5"_s}
        << QStringList{u"2024-01-11 午前半休 ← 2023-10-01:0.5"_s};

    // Hours by the hour: past five days' worth in a year the line is marked; the next year
    // starts again.
    QStringList hourly;
    for (int i = 9; i <= 13; ++i)
        hourly << u"2024-01-%1 時間単位 8"_s.arg(i, 2, 10, QChar(u'0'));
    hourly << u"2024-01-14 時間単位 1"_s << u"2024-10-02 時間単位 1"_s;
    QStringList hourlyTaken;
    for (int i = 9; i <= 13; ++i)
        hourlyTaken << u"2024-01-%1 時間単位 ← 2023-10-01:8h"_s.arg(i, 2, 10, QChar(u'0'));
    hourlyTaken << u"2024-01-14 時間単位 ← 2023-10-01:1h 上限超"_s
                << u"2024-10-02 時間単位 ← 2023-10-01:1h"_s;
    QTest::newRow("hours by the hour, the yearly cap")
        << full << hourly << D(u"2024-11-01"_s)
        << QStringList{u"2023-10-01 10 繰越0日 使用41時間 残4日7時間 時効2025-09-30 保有4日6時間 違反5"_s,
                       u"2024-10-01 11 繰越4日7時間 使用1時間 残15日6時間 時効2026-09-30 保有11日 未5"_s}
        << hourlyTaken;

    // A part-timer at 3 days a week over seven years: the proportional row, each grant
    // carried one year, then lapsed.
    QTest::newRow("3 days a week, seven years")
        << Conditions(u"2017-04-01"_s, 3, 18 * 60) << QStringList() << D(u"2024-10-01"_s)
        << QStringList{u"2017-10-01 5 繰越0日 使用0日 残5日 時効2019-09-30 失効5日 -"_s,
                       u"2018-10-01 6 繰越5日 使用0日 残11日 時効2020-09-30 失効6日 -"_s,
                       u"2019-10-01 6 繰越6日 使用0日 残12日 時効2021-09-30 失効6日 -"_s,
                       u"2020-10-01 8 繰越6日 使用0日 残14日 時効2022-09-30 失効8日 -"_s,
                       u"2021-10-01 9 繰越8日 使用0日 残17日 時効2023-09-30 失効9日 -"_s,
                       u"2022-10-01 10 繰越9日 使用0日 残19日 時効2024-09-30 失効10日 違反5"_s,
                       u"2023-10-01 11 繰越10日 使用0日 残21日 時効2025-09-30 保有11日 違反5"_s,
                       u"2024-10-01 11 繰越11日 使用0日 残22日 時効2026-09-30 保有11日 未5"_s}
        << QStringList();

    QTest::newRow("before the first grant: nothing")
        << full << QStringList() << D(u"2023-09-30"_s) << QStringList() << QStringList();
}

void TestLeave::ledger() {
    QFETCH(LeaveConditions, conditions);
    QFETCH(QStringList, journal);
    QFETCH(QDate, asOf);
    QFETCH(QStringList, grants);
    QFETCH(QStringList, takings);
    // The ledger is for employee 1; the journal's "#2" lines belong to someone else.
    const LeaveLedger l = ComputeLeaveLedger(conditions, 1, Journal(journal), asOf);
    QCOMPARE(GrantTexts(l), grants);
    QStringList got;
    for (const LeaveTakingRow& t : l.takings)
        got << TakingText(l, t);
    QCOMPARE(got, takings);
    // A cancellation that finds nothing earlier to cancel is told.
    const bool unmatched = journal.contains(u"2024-01-12 取消 全日"_s);
    QCOMPARE(l.notes, unmatched
                          ? QStringList{u"2024/01/12 の取消（全日）に当たる記録がありません"_s}
                          : QStringList());
    // The balance is what the last grant's year leaves.
    if (!l.grants.isEmpty() && l.grants.last().yearEnd >= asOf)
        QCOMPARE(l.Balance(), l.grants.last().left);
}

void TestLeave::hoursHeld_data() {
    QTest::addColumn<int>("weeklyMinutes");
    QTest::addColumn<QStringList>("journal");
    // With 10 days at 7 hours a half day is 3.5 hours, so 2 hours taken from 8.5 days break a
    // whole day: 7.5 days + 7 hours - 2 = 7.5 days 5 hours.
    QTest::addColumn<QStringList>("balances"); // after each line; 不足 when it found no room
    const QStringList steps{u"2024-01-09 時間単位 3"_s, u"2024-01-10 時間単位 5"_s,
                            u"2024-01-11 午前半休"_s,   u"2024-01-12 時間単位 2"_s,
                            u"2024-01-15 全日"_s,       u"2024-01-16 時間単位 3"_s};
    // 8 hours a day: half a day is 4 hours, so a lone half day is broken first.
    QTest::newRow("8 h a day") << 40 * 60 << steps
                               << QStringList{u"9日5時間"_s, u"9日"_s,      u"8.5日"_s,
                                              u"8日2時間"_s, u"7日2時間"_s, u"6日7時間"_s};
    // 7 hours a day: half a day is no whole number of hours, so a whole day is broken.
    QTest::newRow("7 h a day") << 35 * 60 << QStringList{u"2024-01-09 時間単位 3"_s,
                                                         u"2024-01-10 時間単位 4"_s,
                                                         u"2024-01-11 午前半休"_s,
                                                         u"2024-01-12 時間単位 2"_s,
                                                         u"2024-01-15 全日"_s,
                                                         u"2024-01-16 時間単位 6"_s}
                               << QStringList{u"9日4時間"_s,   u"9日"_s,        u"8.5日"_s,
                                              u"7.5日5時間"_s, u"6.5日5時間"_s, u"5.5日6時間"_s};
}

void TestLeave::hoursHeld() {
    QFETCH(int, weeklyMinutes);
    QFETCH(QStringList, journal);
    QFETCH(QStringList, balances);
    const LeaveConditions c = Conditions(u"2023-04-01"_s, 5, weeklyMinutes);
    QStringList got;
    // Each prefix of the journal is computed afresh, and the newest taking is the last row.
    for (int i = 1; i <= journal.size(); ++i) {
        const LeaveLedger l =
            ComputeLeaveLedger(c, 1, Journal(journal.first(i)), D(u"2024-02-01"_s));
        got << (l.takings.last().shortOfDays ? u"不足"_s : LeaveAmountText(l.Balance()));
    }
    QCOMPARE(got, balances);

    // Hours left of a broken day make no day: a one-day grant less an hour holds no full day.
    const LeaveConditions oneDay = Conditions(u"2023-04-01"_s, 1, 8 * 60);
    const LeaveLedger l = ComputeLeaveLedger(
        oneDay, 1,
        Journal({u"2024-01-09 時間単位 1"_s, u"2024-01-10 全日"_s, u"2024-01-11 時間単位 7"_s}),
        D(u"2024-02-01"_s));
    QCOMPARE(l.takings.size(), 3);
    QVERIFY(!l.takings[0].shortOfDays);
    QVERIFY(l.takings[1].shortOfDays);
    QVERIFY(!l.takings[2].shortOfDays);
    QCOMPARE(l.Balance(), LeaveAmount());
}

void TestLeave::duty_data() {
    QTest::addColumn<LeaveConditions>("conditions");
    QTest::addColumn<QStringList>("journal");
    QTest::addColumn<QDate>("asOf");
    QTest::addColumn<int>("grant");
    QTest::addColumn<QString>("duty");
    // Hired 1 October 2023: 10 days on 1 April 2024, the five days due by 31 March 2025.
    const LeaveConditions c = Conditions(u"2023-10-01"_s);
    QStringList fourAndHalf = FullDays(u"2024-05-07"_s, 4);
    fourAndHalf << u"2024-06-03 午前半休"_s << u"2024-07-01 時間単位 8"_s;
    QTest::newRow("4.5 days and hours, three months before")
        << c << fourAndHalf << D(u"2025-01-01"_s) << 0 << u"指定0.5"_s;
    // The state turns from open to needing designation on 2024-12-31, three months before the
    // 2025-03-31 deadline, and to missed the day after it.
    QTest::newRow("4.5 days, a day before the three months")
        << c << fourAndHalf << D(u"2024-12-30"_s) << 0 << u"未0.5"_s;
    QTest::newRow("4.5 days, three months to the day")
        << c << fourAndHalf << D(u"2024-12-31"_s) << 0 << u"指定0.5"_s;
    QTest::newRow("4.5 days, at the deadline")
        << c << fourAndHalf << D(u"2025-03-31"_s) << 0 << u"指定0.5"_s;
    QTest::newRow("4.5 days, the year over")
        << c << fourAndHalf << D(u"2025-04-01"_s) << 0 << u"違反0.5"_s;
    QTest::newRow("five days") << c << FullDays(u"2024-05-07"_s, 5) << D(u"2025-01-01"_s) << 0
                               << u"済"_s;
    QStringList halves;
    for (int i = 0; i < 10; ++i)
        halves << D(u"2024-05-07"_s).addDays(i).toString(Qt::ISODate) +
                      (i % 2 ? u" 午後半休"_s : u" 午前半休"_s);
    QTest::newRow("ten half days") << c << halves << D(u"2025-01-01"_s) << 0 << u"済"_s;
    QStringList late = FullDays(u"2024-05-07"_s, 4);
    late << u"2025-04-01 全日"_s;
    // A day taken after the deadline does not count, so 1 is still needed on the deadline itself.
    QTest::newRow("a day after the year does not count")
        << c << late << D(u"2025-03-31"_s) << 0 << u"指定1"_s;
    // Days taken from the carried grant count for the year they are taken in.
    QTest::newRow("carried days count")
        << c << FullDays(u"2025-04-07"_s, 5) << D(u"2025-06-01"_s) << 1 << u"済"_s;
    // 4 days a week: 10 days at 3.5 years of service (the duty), 9 at 2.5 (none).
    const LeaveConditions part = Conditions(u"2020-10-01"_s, 4, 28 * 60);
    QTest::newRow("4 days a week, 10 days")
        << part << QStringList() << D(u"2025-01-01"_s) << 3 << u"指定5"_s;
    QTest::newRow("4 days a week, 9 days")
        << part << QStringList() << D(u"2025-01-01"_s) << 2 << u"-"_s;
}

void TestLeave::duty() {
    QFETCH(LeaveConditions, conditions);
    QFETCH(QStringList, journal);
    QFETCH(QDate, asOf);
    QFETCH(int, grant);
    QFETCH(QString, duty);
    const LeaveLedger l = ComputeLeaveLedger(conditions, 1, Journal(journal), asOf);
    QVERIFY(grant < l.grants.size());
    const LeaveGrantRow& g = l.grants[grant];
    QCOMPARE(DutyText(g.duty), duty);
    QCOMPARE(g.duty.deadline, DutyDeadline(g.date));
    // A notice text exists exactly when the duty needs designation.
    QCOMPARE(DutyNoticeText(g).isEmpty(), !duty.startsWith(u"指定"_s));
}

void TestLeave::refusals_data() {
    QTest::addColumn<LeaveConditions>("conditions");
    QTest::addColumn<QStringList>("journal");
    QTest::addColumn<QString>("request"); // "日付 種類 [時間] [打刻]"
    QTest::addColumn<QString>("refusal"); // empty: allowed
    // Hired 1 October 2023: 10 days on 1 April 2024.
    const LeaveConditions c = Conditions(u"2023-10-01"_s);
    // row takes its own conditions; r uses the 2023-10-01 hire, whose first grant is 2024-04-01.
    const auto row = [&](const char* name, const QStringList& journal, const QString& request,
                         const QString& refusal, const LeaveConditions& cond) {
        QTest::newRow(name) << cond << journal << request << refusal;
    };
    const auto r = [&](const char* name, const QStringList& journal, const QString& request,
                       const QString& refusal = {}) { row(name, journal, request, refusal, c); };
    r("before the first grant", {}, u"2024-03-31 全日"_s,
      u"2024/03/31 は最初の付与日（2024/04/01）より前です。まだ有給休暇がありません。"_s);
    r("the first grant's day", {}, u"2024-04-01 全日"_s);
    // A day with punches may be a half day or hours, but not a full day.
    r("full day on a day with punches", {}, u"2024-05-01 全日 0 打刻"_s,
      u"2024/05/01 には打刻があります。全日の有給休暇にはできません（半休なら取得できます）。"_s);
    r("half day on a day with punches", {}, u"2024-05-01 午後半休 0 打刻"_s);
    r("hours on a day with punches", {}, u"2024-05-01 時間単位 2 打刻"_s);
    const QStringList ten = FullDays(u"2024-04-01"_s, 10);
    r("no days left", ten, u"2024-05-01 全日"_s,
      u"残日数が足りません（2024/05/01 に使える残りは 0日 です）。"_s);
    QStringList nineAndHalf = FullDays(u"2024-04-01"_s, 9);
    nineAndHalf << u"2024-04-20 午前半休"_s;
    r("a full day from half a day", nineAndHalf, u"2024-05-01 全日"_s,
      u"残日数が足りません（2024/05/01 に使える残りは 0.5日 です）。"_s);
    r("the last half day", nineAndHalf, u"2024-05-01 午後半休"_s);
    // The whole journal is considered, not just the days before the request: the ten later days
    // use up the grant, so nothing is left on 04-05.
    r("a day earlier that leaves a later one short", FullDays(u"2024-04-10"_s, 10),
      u"2024-04-05 全日"_s, u"残日数が足りません（2024/04/05 に使える残りは 0日 です）。"_s);
    QStringList forty;
    for (int i = 0; i < 5; ++i)
        forty << D(u"2024-04-08"_s).addDays(i).toString(Qt::ISODate) + u" 時間単位 8"_s;
    // The cap counts hours within the grant year from 2024-04-01; 2025-04-01 opens a new year.
    r("hours past the year's five days", forty, u"2024-06-03 時間単位 1"_s,
      u"時間単位の有給休暇は1年に5日分（40時間）までです。2024/04/01 からの1年にすでに 40時間 取得しています。"_s);
    r("hours in the next year", forty, u"2025-04-01 時間単位 1"_s);
    r("more hours than a day", {}, u"2024-05-01 時間単位 9"_s,
      u"時間単位は 1～8 時間です（1日分は 8 時間）。"_s);
    row("hours without the working hours", {}, u"2024-05-01 時間単位 2"_s,
        u"週所定労働時間と週所定労働日数が登録されていないため、時間単位では取得できません。"_s,
        Conditions(u"2023-10-01"_s, 5, 0));
    row("no hire date", {}, u"2024-05-01 全日"_s, u"入社日が登録されていません。"_s,
        LeaveConditions{});
    r("a half day on a full day", {u"2024-05-01 全日"_s}, u"2024-05-01 午前半休"_s,
      u"2024/05/01 にはすでに全日の有給休暇があります。"_s);
    r("the morning twice", {u"2024-05-01 午前半休"_s}, u"2024-05-01 午前半休"_s,
      u"2024/05/01 にはすでに午前半休の有給休暇があります。"_s);
    r("morning and afternoon", {u"2024-05-01 午前半休"_s}, u"2024-05-01 午後半休"_s);
    r("a cancelled day again", {u"2024-05-01 全日"_s, u"2024-05-01 取消 全日"_s},
      u"2024-05-01 全日"_s);
}

// Request words: date, kind, optional hours ("0" when only punches must follow), and any fourth
// word marks the day as punched. asOf is fixed at 2024-06-01.
void TestLeave::refusals() {
    QFETCH(LeaveConditions, conditions);
    QFETCH(QStringList, journal);
    QFETCH(QString, request);
    QFETCH(QString, refusal);
    const QStringList w = request.split(u' ');
    LeaveRequest q;
    q.date = D(w[0]);
    q.kind = *LeaveKindFromText(w[1]);
    q.hours = w.size() > 2 ? w[2].toInt() : 0;
    q.dayHasPunches = w.size() > 3;
    QCOMPARE(CheckLeaveRequest(conditions, 1, Journal(journal), q, D(u"2024-06-01"_s)), refusal);
}

// What the card and the month's summary take from the ledger.
void TestLeave::cardAndMonth() {
    // The 02-05 full day is cancelled, so it gets no label and does not count in any total.
    const LeaveLedger l = ComputeLeaveLedger(
        Conditions(u"2023-04-01"_s), 1,
        Journal({u"2024-01-31 全日"_s, u"2024-02-01 午前半休"_s, u"2024-02-01 時間単位 2"_s,
                 u"2024-02-02 午後半休"_s, u"2024-02-29 時間単位 3"_s, u"2024-03-01 全日"_s,
                 u"2024-02-05 全日"_s, u"2024-02-05 取消 全日"_s}),
        D(u"2024-03-31"_s));
    // Half days and hours on one date share a label; a date with nothing, or only a cancelled day,
    // gets an empty one.
    const struct {
        const char16_t* date;
        const char16_t* label;
    } days[] = {{u"2024-01-31", u"有給"},     {u"2024-02-01", u"午前半休 有給 2h"},
                {u"2024-02-02", u"午後半休"}, {u"2024-02-05", u""},
                {u"2024-02-29", u"有給 3h"},  {u"2024-02-28", u""}};
    for (const auto& d : days)
        QCOMPARE(LeaveDayLabel(l, D(QString::fromUtf16(d.date))), QString::fromUtf16(d.label));
    // February: two half days, five hours; the days either side stay out.
    QCOMPARE(LeaveTakenBetween(l, D(u"2024-02-01"_s), D(u"2024-02-29"_s)), (LeaveAmount{2, 5}));
    QCOMPARE(LeaveTakenBetween(l, D(u"2024-01-01"_s), D(u"2024-03-31"_s)), (LeaveAmount{6, 5}));
}

void TestLeave::csvLines() {
    // Three employees on 15 October 2024: full time and 3 days a week, both hired seven and a
    // half years before, and one whose first year ends within three months short of 5 days.
    const QDate asOf = D(u"2024-10-15"_s);
    // Three full days and 2 hours in the 2023 grant year for employee 1.
    QStringList first = FullDays(u"2024-01-09"_s, 3);
    first << u"2024-02-01 時間単位 2"_s;
    const QList<NamedLeaveLedger> ledgers{
        {u"山田太郎"_s, ComputeLeaveLedger(Conditions(u"2017-04-01"_s), 1, Journal(first), asOf)},
        {u"佐藤, 花子"_s, ComputeLeaveLedger(Conditions(u"2017-04-01"_s, 3, 18 * 60), 2, {}, asOf)},
        {u"鈴木一郎"_s,
         ComputeLeaveLedger(Conditions(u"2023-07-01"_s), 3,
                            Journal({u"#3 2024-02-01 全日"_s, u"#3 2024-02-02 午前半休"_s}),
                            asOf)}};
    // One row per grant still valid on asOf. 38 days - 3 days - 2 hours = 34 days 6 hours; amounts
    // print as plain numbers when no hours remain. A name with a comma is quoted. The last column
    // shows the days still needed for grants past their deadline or due soon, and stays blank for
    // a grant not yet due.
    QCOMPARE(
        LeaveCsvLines(ledgers),
        (QStringList{u"番号,氏名,基準日,付与日数,繰越日数,取得日数,取得時間,残日数,時効,時季指定"_s,
                     u"1,山田太郎,2023/10/01,20,18,3,2,34日6時間,2025/09/30,2"_s,
                     u"1,山田太郎,2024/10/01,20,20,0,0,40,2026/09/30,"_s,
                     u"2,\"佐藤, 花子\",2023/10/01,11,10,0,0,21,2025/09/30,5"_s,
                     u"2,\"佐藤, 花子\",2024/10/01,11,11,0,0,22,2026/09/30,"_s,
                     u"3,鈴木一郎,2024/01/01,10,0,1.5,0,8.5,2025/12/31,3.5"_s}));
    // Employee 3's first grant, 2024-01-01, has had 1.5 days of its deadline 2024-12-31, which is
    // within three months of asOf, so 3.5 remain.
    QCOMPARE(DutyNoticeText(ledgers[2].ledger.grants[0]), u"あと3.5日（期限 2024/12/31）"_s);
    QCOMPARE(DutyNoticeText(ledgers[0].ledger.grants.last()), QString());
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestLeave)
#include "tst_leave.moc"
