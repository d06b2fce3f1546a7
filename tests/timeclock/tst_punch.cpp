#include "store/ValueStream.h"
#include "timeclock/CorrectionState.h"
#include "timeclock/DayRoutine.h"
#include "timeclock/PunchEngine.h"
#include "timeclock/Startup.h"
#include "base/Clock.h"
#include "base/DateTimeValue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
class FakeUi : public PunchUi {
public:
    QList<bool> answers; // for the next questions; No when none is left
    QList<PunchMessage> asked, told;
    QList<int> opened;
    QList<bool> sounds;
    QStringList errors;
    QStringList logged; // operation log entries
    // What happens in the world while a question is up (the clock moves on).
    std::function<void()> whileAsking;
    // The window's turn of the day before dated work.
    std::function<void(const QDateTime&)> catchUp;
    bool Ask(const PunchMessage& m) override {
        asked << m;
        if (whileAsking)
            whileAsking();
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    void CatchUpDay(const QDateTime& now) override {
        if (catchUp)
            catchUp(now);
    }
    void Tell(const PunchMessage& m) override { told << m; }
    void OpenCard(int n) override { opened << n; }
    void PlaySound(bool in) override { sounds << in; }
    void ReportSaveError(const QString& e) override { errors << e; }
    void LogOperation(const QString& t) override { logged << t; }
};

class CountingView : public BoardView {
public:
    QString counts;
    void ShowCounts(const QString& t) override { counts = t; }
    void RepaintBoard() override {}
};

QDateTime At(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// Employees 101 (key A, "青木"), 102 (key B, "井上") and 103 (key C) on a board, the month
// December 2026, and an engine over them.
struct Rig {
    QTemporaryDir tmp;
    std::unique_ptr<RecorderState> s;
    FakeUi ui;
    CountingView view;
    std::unique_ptr<PunchEngine> engine;
    DayRoutineHooks hooks;
    ManualClock clock; // not set: presses keep the time they were made

    explicit Rig(bool twoPairs = true, int overnightRule = 0, QDateTime start = At(2026, 12, 10, 6, 0)) {
        TTCH m;
        m.year = quint16(start.date().year());
        m.month = quint16(start.date().month());
        m.twoPairs = twoPairs;
        m.overnightRule = quint8(overnightRule);
        CardBuffer b(tmp.path());
        const char16_t* names[] = {u"青木", u"井上", u"上田"};
        for (int i = 0; i < 3; ++i) {
            CardRecord c;
            c.header.employeeNo = quint8(101 + i);
            c.header.keyCode = quint16('A' + i);
            c.header.column = 0;
            c.header.row = 1 + i;
            c.header.displayName = QString::fromUtf16(names[i]);
            b.Put(c);
            b.SaveCard();
            m.SetInUse(101 + i, true);
        }
        SaveMaster(tmp.path(), m);
        Restart(start);
    }
    void Restart(const QDateTime& now) {
        s = std::make_unique<RecorderState>(tmp.path());
        LoadInstallation(*s, now);
        RecountBoard(*s, &view);
        DayRoutine(*s, now, hooks, &view);
        engine = std::make_unique<PunchEngine>(*s, ui, &view, &clock);
    }
    // The window's part: a day that has turned is turned as midnight turns it.
    void TurnDaysLikeTheWindow(int* turns) {
        ui.catchUp = [this, turns](const QDateTime& now) {
            if (DayHasTurned(*s, now)) {
                MidnightEvent(*s, now, hooks, &view);
                ++*turns;
            }
        };
    }
    void Midnight(const QDate& day) { MidnightEvent(*s, QDateTime(day, QTime(0, 0, 0, 50)), hooks, &view); }
    // The wall clock set to t, as the window takes it: a later day is turned as midnight turns
    // it, anything else runs the day routine only.
    void SetClock(const QDateTime& t) {
        clock.Set(t);
        if (DayHasTurned(*s, t))
            MidnightEvent(*s, t, hooks, &view);
        else
            DayRoutine(*s, t, hooks, &view);
    }
    void Press(Mode mode, QChar key, const QDateTime& now) {
        s->mode = mode;
        engine->PunchKey(key.unicode(), now);
    }
    CardRecord Disk(int n) const {
        CardBuffer b(tmp.path());
        b.LoadCard(n);
        return b.Card();
    }
};
} // namespace

class TestPunch : public QObject {
    Q_OBJECT
private slots:
    void twoPairDay();
    void onePairDay();
    void unusualPresses_data();
    void unusualPresses();
    void repeatGuard();
    void forgottenPunches();
    void overnight_data();
    void overnight();
    void overnightOnFirstOfMonth();
    void sameMinuteNextDayIsToday();
    void inquiryAndAdmin();
    void undo();
    void undoWindow_data();
    void undoWindow();
    void cardGoneNeverWritesAnother();
    void saveFailureRestoresTables();
    void monthOfPunches();
    void pressAfterSleep_data();
    void pressAfterSleep();
    void dayTurnsBehindQuestion_data();
    void dayTurnsBehindQuestion();
    void clockSetBack_data();
    void clockSetBack();
    void earlierRowNeverOverwritten();
    void derivePunchState_data();
    void derivePunchState();
    void correctionState();
    void whileRestoring_data();
    void whileRestoring();
};

void TestPunch::twoPairDay() {
    Rig r;
    const QDate d(2026, 12, 10);
    r.Press(Mode::ClockIn, u'A', QDateTime(d, QTime(8, 59, 59)));
    QCOMPARE(r.s->punchState[101], quint8(1));
    QCOMPARE(r.view.counts, u" 出勤 ： 1 　退勤 ： 2"_s);
    r.Press(Mode::ClockOut, u'A', QDateTime(d, QTime(12, 0)));
    QCOMPARE(r.s->punchState[101], quint8(0));
    r.Press(Mode::ClockIn, u'A', QDateTime(d, QTime(13, 0)));
    QCOMPARE(r.s->punchState[101], quint8(1));
    r.Press(Mode::ClockOut, u'A', QDateTime(d, QTime(18, 0)));
    QCOMPARE(r.s->punchState[101], quint8(2));
    QCOMPARE(r.s->todayFlags[101], quint8(0x78));
    r.Press(Mode::ClockIn, u'A', QDateTime(d, QTime(18, 5)));
    QCOMPARE(r.ui.told.size(), 1);
    QCOMPARE(r.ui.told[0].line1, u"今日は既に勤務終了です。入力が無かったことにします。"_s);
    QCOMPARE(r.ui.told[0].header, u"青木 さんの 出勤 の入力について"_s);
    const CardRecord c = r.Disk(101);
    QCOMPARE(c.Current().Time(1, 10), quint16(10859));
    QCOMPARE(c.Current().Time(2, 10), quint16(11200));
    QCOMPARE(c.Current().Time(3, 10), quint16(11300));
    QCOMPARE(c.Current().Time(4, 10), quint16(11800));
    QCOMPARE(c.header.punchState, quint8(2));
    QCOMPARE(c.header.cellState, false);
    QCOMPARE(c.header.lastPunch, DateTimeToValue(QDateTime(d, QTime(18, 0))));
    QCOMPARE(r.ui.sounds, (QList<bool>{true, false, true, false}));
}

void TestPunch::onePairDay() {
    Rig r(false);
    const QDate d(2026, 12, 10);
    r.Press(Mode::ClockIn, u'B', QDateTime(d, QTime(9, 0)));
    r.Press(Mode::ClockIn, u'B', QDateTime(d, QTime(9, 5)));
    QCOMPARE(r.ui.told.last().line1, u"既に出勤済みです。入力が無かったことにします。"_s);
    r.Press(Mode::ClockOut, u'B', QDateTime(d, QTime(17, 0)));
    QCOMPARE(r.s->punchState[102], quint8(2));
    r.Press(Mode::ClockIn, u'B', QDateTime(d, QTime(17, 30)));
    QCOMPARE(r.ui.told.last().line1, u"今日は既に勤務終了です。入力が無かったことにします。"_s);
    const CardRecord c = r.Disk(102);
    QCOMPARE(c.Current().Time(1, 10), quint16(10900));
    QCOMPARE(c.Current().Time(2, 10), quint16(11700));
    QCOMPARE(c.Current().Time(3, 10), quint16(0));
    QVERIFY(r.ui.asked.isEmpty());
}

void TestPunch::unusualPresses_data() {
    QTest::addColumn<bool>("twoPairs");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("secondMode"); // the second press, after a clock-in at 09:00
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("column"); // written by the second press; 0 none
    QTest::newRow("in twice, two pairs, yes")
        << true << true << 0 << u"１度目の退勤の記録が無い、２度目の出勤でイイですか？。"_s << 3;
    QTest::newRow("in twice, two pairs, no")
        << true << false << 0 << u"１度目の退勤の記録が無い、２度目の出勤でイイですか？。"_s << 0;
}

void TestPunch::unusualPresses() {
    QFETCH(bool, twoPairs);
    QFETCH(bool, answer);
    QFETCH(int, secondMode);
    QFETCH(QString, question);
    QFETCH(int, column);
    Rig r(twoPairs);
    const QDate d(2026, 12, 10);
    r.Press(Mode::ClockIn, u'A', QDateTime(d, QTime(9, 0)));
    r.ui.answers = {answer};
    r.Press(Mode(secondMode), u'A', QDateTime(d, QTime(9, 30)));
    QCOMPARE(r.ui.asked.size(), 1);
    QCOMPARE(r.ui.asked[0].line1, question);
    QCOMPARE(r.ui.asked[0].line2, u"[いいえ]なら、入力が無かったことにします。"_s);
    const CardRecord c = r.Disk(101);
    if (column)
        QCOMPARE(c.Current().Time(column, 10), quint16(10930));
    else
        QCOMPARE(c.Current().Time(3, 10), quint16(0));
    // A declined press leaves the undo target on the first punch.
    QCOMPARE(r.s->undo.column, answer ? column : 1);
}

void TestPunch::repeatGuard() {
    Rig r;
    const QDateTime t0 = At(2026, 12, 10, 9, 0, 0);
    r.Press(Mode::ClockIn, u'C', t0);
    r.Press(Mode::ClockIn, u'C', t0.addMSecs(1700)); // ignored silently
    QVERIFY(r.ui.asked.isEmpty() && r.ui.told.isEmpty());
    r.Press(Mode::ClockIn, u'C', t0.addMSecs(3500)); // 1.8 s after the last that passed
    QCOMPARE(r.ui.asked.size(), 1);                  // already in: questioned
    // Another mode within a second is processed.
    r.Press(Mode::ClockOut, u'C', t0.addMSecs(4000));
    QCOMPARE(r.s->punchState[103], quint8(0));
    QCOMPARE(r.Disk(103).Current().Time(2, 10), quint16(10900));
    // Clock-out with no clock-in: questioned, and Yes writes column 2 without the overnight rule.
    r.ui.answers = {true};
    r.Press(Mode::ClockOut, u'B', At(2026, 12, 10, 10, 0));
    QCOMPARE(r.ui.asked.last().line1, u"出勤の記録が無い、退勤でイイですか？。"_s);
    QCOMPARE(r.Disk(102).Current().Time(2, 10), quint16(11000));
}

void TestPunch::forgottenPunches() {
    Rig r;
    // In yesterday and never out: today's clock-in asks, and Yes writes today's first column.
    r.Press(Mode::ClockIn, u'A', At(2026, 12, 10, 9, 0));
    r.Midnight(QDate(2026, 12, 11));
    r.ui.answers = {true};
    r.Press(Mode::ClockIn, u'A', At(2026, 12, 11, 9, 0));
    QCOMPARE(r.ui.asked.last().line1, u"昨日の退勤の記録が無い、今日の出勤でイイですか？。"_s);
    QCOMPARE(r.Disk(101).Current().Time(1, 11), quint16(10900));
    QCOMPARE(r.s->punchState[101], quint8(1));
    // Out at noon, then out again without the second clock-in: asked, written into column 4.
    r.Press(Mode::ClockOut, u'A', At(2026, 12, 11, 12, 0));
    r.ui.answers = {true};
    r.Press(Mode::ClockOut, u'A', At(2026, 12, 11, 18, 0));
    QCOMPARE(r.ui.asked.last().line1, u"出勤の記録が無い、退勤でイイですか？。"_s);
    const CardRecord c = r.Disk(101);
    QCOMPARE(c.Current().Time(2, 11), quint16(11200));
    QCOMPARE(c.Current().Time(4, 11), quint16(11800));
    QCOMPARE(r.s->punchState[101], quint8(2));
}

void TestPunch::overnight_data() {
    QTest::addColumn<int>("rule");
    QTest::addColumn<bool>("twoPairs");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("dayWritten");
    QTest::addColumn<int>("state");
    QTest::newRow("rule 0") << 0 << true << QList<bool>{} << 10 << 0;
    QTest::newRow("rule 1, one pair") << 1 << false << QList<bool>{} << 11 << 2;
    QTest::newRow("rule 1, two pairs") << 1 << true << QList<bool>{} << 11 << 0;
    QTest::newRow("rule 2, yes") << 2 << true << QList<bool>{true} << 10 << 0;
    QTest::newRow("rule 2, no") << 2 << false << QList<bool>{false} << 11 << 2;
}

void TestPunch::overnight() {
    QFETCH(int, rule);
    QFETCH(bool, twoPairs);
    QFETCH(QList<bool>, answers);
    QFETCH(int, dayWritten);
    QFETCH(int, state);
    Rig r(twoPairs, rule);
    r.Press(Mode::ClockIn, u'A', At(2026, 12, 10, 22, 0));
    r.Midnight(QDate(2026, 12, 11));
    r.ui.answers = answers;
    r.Press(Mode::ClockOut, u'A', At(2026, 12, 11, 6, 0));
    if (rule == 2)
        QCOMPARE(r.ui.asked.last().line1, u"お疲れ様でした！。昨日の退勤欄に記入しますか？"_s);
    const CardRecord c = r.Disk(101);
    QCOMPARE(c.Current().Time(2, dayWritten), quint16(10600));
    QCOMPARE(c.Current().Time(2, dayWritten == 10 ? 11 : 10), quint16(0));
    QCOMPARE(r.s->punchState[101], quint8(state));
    QCOMPARE(c.header.cellState, false);
    // Written into yesterday: too late to take back at once.
    r.engine->UndoLastPunch(At(2026, 12, 11, 6, 0, 5));
    if (dayWritten == 10)
        QCOMPARE(r.ui.told.last().line1, u"取消せません。取消しが設定時間より遅れました。"_s);
    else
        QCOMPARE(r.ui.asked.last().line1, u"06:00 の入力を取り消しますか？"_s);
}

void TestPunch::overnightOnFirstOfMonth() {
    Rig r(true, 0, At(2026, 11, 30, 6, 0));
    r.Press(Mode::ClockIn, u'A', At(2026, 11, 30, 21, 0));
    r.Midnight(QDate(2026, 12, 1)); // the month changes under the employee
    r.Press(Mode::ClockOut, u'A', At(2026, 12, 1, 5, 30));
    const CardRecord c = r.Disk(101);
    QCOMPARE(c.Previous().Time(1, 30), quint16(12100));
    QCOMPARE(c.Previous().Time(2, 30), quint16(10530));
    QCOMPARE(c.Current().Time(2, 1), quint16(0));
}

void TestPunch::sameMinuteNextDayIsToday() {
    Rig r(false, 0);
    r.Press(Mode::ClockIn, u'A', At(2026, 12, 10, 22, 0, 30));
    r.Midnight(QDate(2026, 12, 11));
    r.Press(Mode::ClockOut, u'A', At(2026, 12, 11, 22, 0, 10));
    const CardRecord c = r.Disk(101);
    QCOMPARE(c.Current().Time(2, 11), quint16(12200));
    QCOMPARE(c.Current().Time(2, 10), quint16(0));
}

void TestPunch::inquiryAndAdmin() {
    Rig r;
    r.Press(Mode::Inquiry, u'A', At(2026, 12, 10, 9, 0));
    QCOMPARE(r.ui.opened, QList<int>{101});
    QVERIFY(r.s->card.Holds(101));
    r.Press(Mode::Admin, u'A', At(2026, 12, 10, 9, 1));
    r.Press(Mode::ClockIn, u'Z', At(2026, 12, 10, 9, 2)); // nobody's key
    QCOMPARE(r.Disk(101).Current().Time(1, 10), quint16(0));
    QVERIFY(r.ui.asked.isEmpty() && r.ui.told.isEmpty());
    QCOMPARE(r.s->undo.employeeNo, 0);
}

void TestPunch::undo() {
    Rig r;
    const QDateTime t = At(2026, 12, 10, 8, 30);
    r.engine->UndoLastPunch(t);
    QCOMPARE(r.ui.told.last().header, u"取消しの入力について"_s);
    QCOMPARE(r.ui.told.last().line1, u"出退勤の入力に連続してないと、取消せません。"_s);

    r.Press(Mode::ClockIn, u'B', t);
    r.s->mode = Mode::ClockOut; // switching between clock-in and clock-out keeps the target
    r.ui.answers = {false};
    r.engine->UndoLastPunch(t.addSecs(30));
    QCOMPARE(r.ui.asked.last().header, u"井上 さんの 出勤 の入力について"_s);
    QCOMPARE(r.ui.asked.last().line1, u"08:30 の入力を取り消しますか？"_s);
    QCOMPARE(r.ui.asked.last().line2, u"[いいえ]ならそのままです。"_s);
    QCOMPARE(r.Disk(102).Current().Time(1, 10), quint16(10830));
    r.ui.answers = {true};
    r.engine->UndoLastPunch(t.addSecs(60));
    const CardRecord c = r.Disk(102);
    QCOMPARE(c.Current().Time(1, 10), quint16(0));
    QCOMPARE(c.header.punchState, quint8(0));
    QCOMPARE(c.header.cellState, false);
    QCOMPARE(c.header.lastPunch, DateTimeToValue(t));
    QCOMPARE(r.s->todayFlags[102], quint8(0));
    QCOMPARE(r.s->cellState[0][2], quint8(0));
    QCOMPARE(r.view.counts, u" 出勤 ： 0 　退勤 ： 3"_s);
    r.engine->UndoLastPunch(t.addSecs(61));
    QCOMPARE(r.ui.told.last().line1, u"出退勤の入力に連続してないと、取消せません。"_s);

    // Inquiry mode clears the target (the window does so when switching).
    r.Press(Mode::ClockIn, u'B', t.addSecs(120));
    QCOMPARE(r.s->undo.employeeNo, 102);
}

void TestPunch::undoWindow_data() {
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("after"); // seconds after the punch
    QTest::addColumn<bool>("allowed");
    QTest::newRow("3 min, 3:59") << 3 << 239 << true;
    QTest::newRow("3 min, 4:00") << 3 << 240 << false;
    QTest::newRow("0 min, 0:59") << 0 << 59 << true;
    QTest::newRow("0 min, 1:00") << 0 << 60 << false;
}

void TestPunch::undoWindow() {
    QFETCH(int, minutes);
    QFETCH(int, after);
    QFETCH(bool, allowed);
    Rig r;
    r.s->master.undoMinutes = quint16(minutes);
    const QDateTime t = At(2026, 12, 10, 8, 30);
    r.Press(Mode::ClockIn, u'A', t);
    r.ui.answers = {true};
    r.engine->UndoLastPunch(t.addSecs(after));
    if (allowed) {
        QCOMPARE(r.Disk(101).Current().Time(1, 10), quint16(0));
    } else {
        QCOMPARE(r.ui.told.last().line1, u"取消せません。取消しが設定時間より遅れました。"_s);
        QCOMPARE(r.Disk(101).Current().Time(1, 10), quint16(10830));
    }
}

void TestPunch::cardGoneNeverWritesAnother() {
    Rig r;
    r.Press(Mode::ClockIn, u'A', At(2026, 12, 10, 9, 0)); // 101's card in the buffer
    const QByteArray card101 = [&] {
        QFile f(r.tmp.filePath(u"TC101.dat"_s));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QVERIFY(QFile::remove(r.tmp.filePath(u"TC102.dat"_s)));
    r.Press(Mode::ClockIn, u'B', At(2026, 12, 10, 9, 5));
    QFile f(r.tmp.filePath(u"TC101.dat"_s));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), card101);
    QVERIFY(!QFile::exists(r.tmp.filePath(u"TC102.dat"_s)));
    QCOMPARE(r.s->punchState[102], quint8(0));
    QCOMPARE(r.s->undo.employeeNo, 101);
    // The undo of 101 still works; the board counts only what is saved.
    r.ui.answers = {true};
    r.engine->UndoLastPunch(At(2026, 12, 10, 9, 2));
    QCOMPARE(r.Disk(101).Current().Time(1, 10), quint16(0));
}

void TestPunch::saveFailureRestoresTables() {
    Rig r;
    r.Press(Mode::ClockIn, u'A', At(2026, 12, 10, 9, 0));
    QVERIFY(r.s->card.Holds(101));
    // TC101.dat can no longer be replaced.
    const QString path = r.tmp.filePath(u"TC101.dat"_s);
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));
    r.Press(Mode::ClockOut, u'A', At(2026, 12, 10, 17, 0));
    QCOMPARE(r.ui.errors.size(), 1);
    QVERIFY(r.ui.errors[0].startsWith(u"TC101.dat"_s));
    QCOMPARE(r.s->punchState[101], quint8(1)); // still in, as on disk
    QCOMPARE(r.s->cellState[0][1], quint8(1));
    QCOMPARE(r.view.counts, u" 出勤 ： 1 　退勤 ： 2"_s);
    QCOMPARE(r.s->undo.column, 1); // the last saved punch stays the one to undo
    QVERIFY(!r.s->card.Holds(101));
}

void TestPunch::monthOfPunches() {
    // A full day of punches on the last day of the month, its midnight and the month end.
    Rig r(true, 0, At(2026, 12, 31, 6, 0));
    QElapsedTimer timer;
    timer.start();
    const QDate d(2026, 12, 31);
    for (int round = 0; round < 2; ++round)
        for (QChar key : {u'A', u'B', u'C'}) {
            r.Press(Mode::ClockIn, key, QDateTime(d, QTime(8 + 5 * round, key.unicode() - 'A')));
            r.Press(Mode::ClockOut, key, QDateTime(d, QTime(12 + 5 * round, key.unicode() - 'A')));
        }
    r.Midnight(QDate(2027, 1, 1));
    const qint64 elapsed = timer.elapsed();
    QVERIFY(r.ui.asked.isEmpty() && r.ui.told.isEmpty());
    TTCH m;
    LoadMaster(r.tmp.path(), m);
    QCOMPARE(m.year, quint16(2027));
    QCOMPARE(m.month, quint16(1));
    const CardRecord c = r.Disk(102);
    QCOMPARE(c.Previous().Time(1, 31), quint16(10801));
    QCOMPARE(c.Previous().Time(4, 31), quint16(11701));
    QCOMPARE(c.Current().Time(1, 1), quint16(0));
    QCOMPARE(r.s->punchState[102], quint8(0)); // finished yesterday: free to clock in
    QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
}

void TestPunch::pressAfterSleep_data() {
    QTest::addColumn<QDateTime>("evening");
    QTest::addColumn<QDateTime>("morning");
    QTest::newRow("over midnight") << At(2026, 12, 10, 23, 50) << At(2026, 12, 11, 8, 0);
    QTest::newRow("over the month end") << At(2026, 11, 30, 23, 50) << At(2026, 12, 1, 8, 0);
}

void TestPunch::pressAfterSleep() {
    // The PC slept from the evening to the morning and no timer fired: the first press turns
    // the day before anything is written, and its undo stays on the new day.
    QFETCH(QDateTime, evening);
    QFETCH(QDateTime, morning);
    Rig r(true, 0, evening.addSecs(-12 * 3600));
    int turns = 0;
    r.TurnDaysLikeTheWindow(&turns);
    r.Press(Mode::ClockIn, u'A', evening.addSecs(-9 * 3600));
    r.Press(Mode::ClockOut, u'A', evening.addSecs(-3600));
    r.Press(Mode::ClockIn, u'A', morning);
    QCOMPARE(turns, 1);
    QVERIFY(r.ui.asked.isEmpty());
    const int d = evening.date().day();
    const bool monthEnded = morning.date().day() == 1;
    const CardRecord c = r.Disk(101);
    const TTCB& yesterday = monthEnded ? c.Previous() : c.Current();
    QCOMPARE(yesterday.Time(1, d), quint16(11450));
    QCOMPARE(yesterday.Time(2, d), quint16(12250));
    QCOMPARE(yesterday.Time(3, d), quint16(0)); // yesterday's flags did not make a second pair
    QCOMPARE(c.Current().Time(1, morning.date().day()), quint16(10800));
    QCOMPARE(r.s->calendar.today, morning.date());
    QCOMPARE(r.s->todayFlags[101], quint8(0x40));
    TTCH m;
    LoadMaster(r.tmp.path(), m);
    QCOMPARE(int(m.month), morning.date().month());
    // The undo takes back the morning's press only.
    r.ui.answers = {true};
    r.engine->UndoLastPunch(morning.addSecs(30));
    QCOMPARE(turns, 1);
    const CardRecord after = r.Disk(101);
    QCOMPARE(after.Current().Time(1, morning.date().day()), quint16(0));
    QCOMPARE((monthEnded ? after.Previous() : after.Current()).Time(1, d), quint16(11450));
}

void TestPunch::dayTurnsBehindQuestion_data() {
    QTest::addColumn<QDateTime>("pressed");
    QTest::addColumn<int>("overnightRule");
    QTest::addColumn<QDateTime>("answered");
    QTest::newRow("clock-out without clock-in, mid-month")
        << At(2026, 12, 10, 23, 59, 50) << 0 << At(2026, 12, 11, 0, 0, 10);
    QTest::newRow("clock-out without clock-in, month end")
        << At(2026, 11, 30, 23, 59, 50) << 0 << At(2026, 12, 1, 0, 0, 10);
    // In since 23:59:30 of the day before: under a day, and not the same minute.
    QTest::newRow("overnight question, month end")
        << At(2026, 11, 30, 23, 58, 50) << 2 << At(2026, 12, 1, 0, 0, 10);
}

void TestPunch::dayTurnsBehindQuestion() {
    // A question is answered Yes after midnight: the day is turned behind it, and the press
    // is written at the time of the answer on the new day; the same question is not asked
    // twice, and nothing is written into the day that ended.
    QFETCH(QDateTime, pressed);
    QFETCH(int, overnightRule);
    QFETCH(QDateTime, answered);
    Rig r(true, overnightRule, pressed.addSecs(-26 * 3600));
    QString expectedQuestion = u"出勤の記録が無い、退勤でイイですか？。"_s;
    if (overnightRule == 2) {
        // In since just before the last midnight: the clock-out asks about yesterday's row.
        r.Press(Mode::ClockIn, u'B', QDateTime(pressed.date().addDays(-1), QTime(23, 59, 30)));
        expectedQuestion = u"お疲れ様でした！。昨日の退勤欄に記入しますか？"_s;
    }
    r.Midnight(pressed.date());
    int turns = 0;
    r.TurnDaysLikeTheWindow(&turns);
    r.clock.Set(pressed);
    r.ui.whileAsking = [&] { r.clock.Set(answered); };
    r.ui.answers = {true, true};
    r.Press(Mode::ClockOut, u'B', pressed);
    QCOMPARE(turns, 1);
    QCOMPARE(r.ui.asked.size(), overnightRule == 2 ? 2 : 1);
    QCOMPARE(r.ui.asked[0].line1, expectedQuestion);
    const CardRecord c = r.Disk(102);
    const TTCB& ended = answered.date().day() == 1 ? c.Previous() : c.Current();
    for (int column = 2; column <= 4; column += 2)
        QCOMPARE(ended.Time(column, pressed.date().day()), quint16(0));
    QCOMPARE(c.Current().Time(2, answered.date().day()), quint16(10000));
    QCOMPARE(c.header.lastPunch, DateTimeToValue(answered));
    QCOMPARE(r.s->undo.date, answered.date());
    // The month change behind the question read every card into the buffer: none of them
    // got this press.
    for (int n : {101, 103})
        QCOMPARE(r.Disk(n).Current().Time(2, answered.date().day()), quint16(0));
}

namespace {
// Both months of a card as the file stores them, without the header.
QByteArray MonthBytes(CardRecord c) {
    c.header = TTCA{};
    return EncodeCard(c);
}
// The time cell of a date on a card whose current month is `current`.
quint16& TimeOn(CardRecord& c, const QDate& current, const QDate& d, int column) {
    TTCB& month = d.month() == current.month() && d.year() == current.year() ? c.Current()
                                                                              : c.Previous();
    return month.Time(column, d.day());
}
int MasterMonth(const Rig& r) {
    TTCH m;
    LoadMaster(r.tmp.path(), m);
    return m.year * 100 + m.month;
}
} // namespace

void TestPunch::clockSetBack_data() {
    QTest::addColumn<QDateTime>("turned"); // just after the midnight that turned the day
    QTest::addColumn<QDateTime>("back");   // where the clock is set back to
    QTest::addColumn<bool>("onCards");     // whether that date is a row of the cards
    QTest::newRow("back 7 minutes over a month end")
        << At(2026, 12, 1, 0, 5) << At(2026, 11, 30, 23, 58) << true;
    QTest::newRow("back over a year end")
        << At(2027, 1, 1, 0, 5) << At(2026, 12, 31, 23, 58) << true;
    QTest::newRow("back over an ordinary midnight")
        << At(2026, 12, 11, 0, 5) << At(2026, 12, 10, 23, 58) << true;
    QTest::newRow("back some days into the previous month")
        << At(2026, 12, 11, 0, 5) << At(2026, 11, 20, 9, 0) << true;
    QTest::newRow("back by two months")
        << At(2026, 12, 11, 0, 5) << At(2026, 10, 11, 0, 5) << false;
}

void TestPunch::clockSetBack() {
    // The cards never move back with the clock: both months keep every time punched, the
    // master keeps its month, a press goes into the row of its own date (or is refused when
    // that date is on neither month), and the clock coming forward again turns nothing twice.
    QFETCH(QDateTime, turned);
    QFETCH(QDateTime, back);
    QFETCH(bool, onCards);
    const QDate day0 = turned.date().addDays(-1);
    Rig r(true, 0, QDateTime(day0, QTime(8, 0)));
    int turns = 0;
    r.TurnDaysLikeTheWindow(&turns);
    CardRecord a = r.Disk(101), b = r.Disk(102);
    QDate current = day0; // the cards' current month, as expected

    // A works the day before, and clocks in just after the midnight that follows it.
    r.Press(Mode::ClockIn, u'A', QDateTime(day0, QTime(9, 0)));
    r.Press(Mode::ClockOut, u'A', QDateTime(day0, QTime(18, 0)));
    TimeOn(a, current, day0, 1) = 10900;
    TimeOn(a, current, day0, 2) = 11800;
    r.SetClock(turned);
    if (turned.date().month() != current.month()) {
        for (CardRecord* c : {&a, &b}) {
            c->Previous() = c->Current();
            c->Current() = TTCB{};
        }
        current = turned.date();
    }
    r.Press(Mode::ClockIn, u'A', turned);
    TimeOn(a, current, turned.date(), 1) = 10005;
    const int master = current.year() * 100 + current.month();
    QCOMPARE(MasterMonth(r), master);
    QCOMPARE(MonthBytes(r.Disk(101)), MonthBytes(a));
    QCOMPARE(r.s->todayFlags[101], quint8(0x40));

    // The clock goes back: nothing is cleared, shifted or turned.
    r.SetClock(back);
    QCOMPARE(turns, 0);
    QCOMPARE(MasterMonth(r), master);
    QCOMPARE(MonthBytes(r.Disk(101)), MonthBytes(a));
    QCOMPARE(MonthBytes(r.Disk(102)), MonthBytes(b));
    QCOMPARE(r.s->calendar.today, turned.date());
    QCOMPARE(r.s->todayFlags[101], quint8(0x40)); // the later day's flags stay
    // A's key in the same mode again, earlier than its last press: no repeat to swallow.
    r.Press(Mode::ClockIn, u'A', back);
    QCOMPARE(r.ui.asked.size() + r.ui.told.size(), 1);
    r.ui.asked.clear();
    r.ui.told.clear();
    r.ui.logged.clear();

    // B clocks in while the clock is behind.
    const QDateTime pressed = back.addSecs(60);
    r.Press(Mode::ClockIn, u'B', pressed);
    if (onCards) {
        QVERIFY(r.ui.told.isEmpty());
        TimeOn(b, current, pressed.date(), 1) =
            quint16(10000 + pressed.time().hour() * 100 + pressed.time().minute());
        QCOMPARE(MonthBytes(r.Disk(102)), MonthBytes(b));
        QCOMPARE(r.s->todayFlags[102], quint8(0)); // not a column of today
        // Taken back: the same row, and nothing else.
        r.ui.answers = {true};
        r.engine->UndoLastPunch(pressed.addSecs(30));
        TimeOn(b, current, pressed.date(), 1) = 0;
        QCOMPARE(MonthBytes(r.Disk(102)), MonthBytes(b));
        QCOMPARE(r.s->todayFlags[101], quint8(0x40));
    } else {
        QCOMPARE(r.ui.told.size(), 1);
        QCOMPARE(r.ui.told[0].header, u"井上 さんの 出勤 の入力について"_s);
        QCOMPARE(r.ui.told[0].line1,
                 u"パソコンの日付（2026/10/11）が、タイムカードの月（2026/11・2026/12）にないため、"
                 u"記録しません。\nパソコンの日付を確認してください。"_s);
        QCOMPARE(r.ui.logged,
                 QStringList{u"井上 さんの出勤を記録しませんでした：パソコンの日付 "
                             u"2026/10/11 00:06 が、タイムカードの期間 2026/11/01〜2026/12/31 "
                             u"の外です。"_s});
        QCOMPARE(MonthBytes(r.Disk(102)), MonthBytes(b));
        QCOMPARE(r.s->punchState[102], quint8(0));
        QCOMPARE(r.s->undo.employeeNo, 101); // the last punch stays the one to take back
    }

    // The clock is right again: the day is not turned a second time, and A clocks out.
    const QDateTime right = turned.addSecs(600);
    r.SetClock(right);
    QCOMPARE(turns, 0);
    QCOMPARE(r.s->todayFlags[101], quint8(0x40));
    r.Press(Mode::ClockOut, u'A', right);
    TimeOn(a, current, right.date(), 2) = 10015;
    r.Press(Mode::ClockIn, u'B', right.addSecs(60));
    TimeOn(b, current, right.date(), 1) = 10016;
    QCOMPARE(MasterMonth(r), master);
    QCOMPARE(MonthBytes(r.Disk(101)), MonthBytes(a));
    QCOMPARE(MonthBytes(r.Disk(102)), MonthBytes(b));
    // The next midnight turns the day once.
    r.SetClock(QDateTime(right.date().addDays(1), QTime(0, 0, 0, 50)));
    QCOMPARE(r.s->todayFlags[101], quint8(0));
    QCOMPARE(MonthBytes(r.Disk(101)), MonthBytes(a));
}

void TestPunch::earlierRowNeverOverwritten() {
    // One pair a day: the 10th is complete when the clock, set back from the 11th, brings a
    // clock-out onto it. Its own row has no free column: refused, nothing written.
    Rig r(false, 0);
    r.Press(Mode::ClockIn, u'A', At(2026, 12, 10, 9, 0));
    r.Press(Mode::ClockOut, u'A', At(2026, 12, 10, 18, 0));
    r.SetClock(At(2026, 12, 11, 0, 5));
    r.Press(Mode::ClockIn, u'A', At(2026, 12, 11, 0, 5));
    const QByteArray card = EncodeCard(r.Disk(101));
    r.SetClock(At(2026, 12, 10, 23, 58));
    r.Press(Mode::ClockOut, u'A', At(2026, 12, 10, 23, 59));
    QCOMPARE(r.ui.told.size(), 1);
    QCOMPARE(r.ui.told[0].line1, u"12/10 の欄は既に記録済みです。入力が無かったことにします。"_s);
    QCOMPARE(EncodeCard(r.Disk(101)), card);
    QCOMPARE(r.s->punchState[101], quint8(1));
    QCOMPARE(r.s->undo.column, 1); // the clock-in of the 11th stays the one to take back
}

void TestPunch::derivePunchState_data() {
    QTest::addColumn<bool>("twoPairs");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("state");
    QTest::newRow("two pairs, in+out") << true << 0x60 << 0;
    QTest::newRow("two pairs, second in") << true << 0x70 << 1;
    QTest::newRow("two pairs, all") << true << 0x78 << 2;
    QTest::newRow("two pairs, first in") << true << 0x40 << 1;
    QTest::newRow("one pair, in") << false << 0x40 << 1;
    QTest::newRow("one pair, in+out") << false << 0x60 << 2;
    QTest::newRow("one pair, none") << false << 0 << 0;
}

void TestPunch::derivePunchState() {
    QFETCH(bool, twoPairs);
    QFETCH(int, flags);
    QFETCH(int, state);
    RecorderState s(QString{});
    s.master.twoPairs = twoPairs;
    s.todayFlags[101] = quint8(flags);
    s.punchState[101] = 1;
    QCOMPARE(DerivePunchState(s, 101), state != 1);
    QCOMPARE(s.punchState[101], quint8(state));
}

void TestPunch::correctionState() {
    Rig r;
    const QDate today(2026, 12, 10);
    r.Press(Mode::ClockIn, u'A', QDateTime(today, QTime(9, 0)));
    QVERIFY(r.s->card.Holds(101));
    CorrectionState cs(*r.s, today);
    // Only the remarks change: nothing to do, nothing to save.
    cs.DeriveTodayFlags();
    QCOMPARE(cs.DerivedFlags(), quint8(0x40));
    cs.MarkCorrectedColumn(1);
    cs.MarkCorrectedColumn(r.s->LastColumn());
    QVERIFY(!cs.ApplyCorrectionToState());
    // Deleting today's only clock-in.
    r.s->card.Card().Current().Time(1, 10) = 0;
    cs.DeriveTodayFlags();
    cs.MarkCorrectedColumn(2);
    QVERIFY(cs.ApplyCorrectionToState());
    QCOMPARE(r.s->card.Header().lastPunch, DateTimeToValue(QDateTime(today, QTime(0, 0))));
    QCOMPARE(r.s->todayFlags[101], quint8(0x40));
    QCOMPARE(r.s->punchState[101], quint8(1));
    // Stamping from today's times.
    r.s->card.Card().Current().Time(1, 10) = 10900;
    r.s->card.Card().Current().Time(2, 10) = 11800;
    cs.StampLastPunchToday();
    QCOMPARE(r.s->card.Header().lastPunch, DateTimeToValue(QDateTime(today, QTime(18, 0))));
    // A last punch yesterday becomes today 00:00 after any correction that reaches it.
    r.s->card.Header().lastPunch = DateTimeToValue(QDateTime(today.addDays(-1), QTime(20, 0)));
    cs.DeriveTodayFlags();
    cs.MarkCorrectedColumn(3);
    QVERIFY(cs.ApplyCorrectionToState());
    QCOMPARE(r.s->lastPunch[101], DateTimeToValue(QDateTime(today, QTime(0, 0))));
    QCOMPARE(r.s->punchState[101], quint8(0));
}

// While a restore replaces the data, every employee key and the undo are refused with a box
// that says why, and nothing is written, turned or opened; once it has ended they work again.
void TestPunch::whileRestoring_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("undo"); // the undo command instead of a key
    QTest::addColumn<QString>("header");
    QTest::newRow("clock-in") << int(Mode::ClockIn) << false << u"井上 さんの 出勤 の入力について"_s;
    QTest::newRow("clock-out") << int(Mode::ClockOut) << false << u"井上 さんの 退勤 の入力について"_s;
    QTest::newRow("inquiry") << int(Mode::Inquiry) << false
                             << u"井上 さんの タイムカード 照会 について"_s;
    QTest::newRow("undo") << int(Mode::ClockIn) << true << u"取消しの入力について"_s;
}

void TestPunch::whileRestoring() {
    QFETCH(int, mode);
    QFETCH(bool, undo);
    QFETCH(QString, header);
    Rig r;
    int turns = 0;
    r.TurnDaysLikeTheWindow(&turns);
    const QDateTime t = At(2026, 12, 10, 8, 30);
    if (undo)
        r.Press(Mode::ClockIn, u'B', t); // a punch to take back
    const CardRecord before = r.Disk(102);
    const auto act = [&](const QDateTime& at) {
        if (undo) {
            r.ui.answers = {true};
            r.engine->UndoLastPunch(at);
        } else {
            r.Press(Mode(mode), u'B', at);
        }
    };
    r.s->restoring = true;
    act(At(2026, 12, 11, 8, 31)); // a day later: not even the day is turned meanwhile
    QCOMPARE(r.ui.told.size(), 1);
    QCOMPARE(r.ui.told.last().header, header);
    QCOMPARE(r.ui.told.last().line1, kRestoringText);
    QVERIFY(r.ui.asked.isEmpty() && r.ui.opened.isEmpty() && r.ui.logged.isEmpty());
    QCOMPARE(turns, 0);
    QCOMPARE(r.Disk(102).Current().Time(1, 10), before.Current().Time(1, 10));
    QCOMPARE(r.Disk(102).Current().Time(1, 11), quint16(0));

    // The restore has ended: the same press is taken.
    r.s->restoring = false;
    act(At(2026, 12, 10, 8, 31));
    QCOMPARE(r.ui.told.size(), 1);
    if (undo)
        QCOMPARE(r.Disk(102).Current().Time(1, 10), quint16(0));
    else if (Mode(mode) == Mode::Inquiry)
        QCOMPARE(r.ui.opened, QList<int>{102});
    else if (Mode(mode) == Mode::ClockIn)
        QCOMPARE(r.Disk(102).Current().Time(1, 10), quint16(10831));
    else // a clock-out without a clock-in asks first
        QCOMPARE(r.ui.asked.size(), 1);
}

QTEST_GUILESS_MAIN(TestPunch)
#include "tst_punch.moc"
