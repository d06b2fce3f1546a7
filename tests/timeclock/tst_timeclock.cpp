/*
 * Qt Test suite for the timeclock code. It covers the key table and key translation, start-up
 * loading from a data folder, board counts, cell commands and spoken text, the day routine's month
 * change, and midnight handling. Most tests first build an installation on disk in a temporary
 * folder with WriteInstallation. They then load it into a RecorderState through LoadInstallation,
 * run DayRoutine or MidnightEvent, and read the results back through LoadMaster and CardBuffer.
 * Tests that pass an empty folder string work on the in-memory state alone, and RecordingView and
 * MarkHooks capture what the code under test reports.
 */
#include "timeclock/Board.h"
#include "timeclock/DayRoutine.h"
#include "timeclock/KeyTable.h"
#include "timeclock/Startup.h"
#include "base/DateTimeValue.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// A card for EmployeeNo n at (column, row) with key, as registering would write it.
CardRecord MakeCard(int n, int key, int column, int row, const QString& name) {
    // Only the header is filled in; month tables keep their default-constructed contents unless a
    // test sets times or remarks itself.
    CardRecord c;
    // The number is narrowed to quint8, so callers keep n within 0..255; the tests use 101 to 105.
    c.header.employeeNo = quint8(n);
    c.header.keyCode = quint16(key);
    c.header.column = column;
    c.header.row = row;
    c.header.displayName = name;
    return c;
}

// The master is taken by value, so the caller's TTCH is left as it was. Each card's slot is marked
// in use before the card is saved, and the master is saved last, so it lists the cards written
// here.
void WriteInstallation(const QString& folder, TTCH master, const QList<CardRecord>& cards) {
    // A single CardBuffer is reused: Put loads each record and SaveCard writes it out as
    // TC<n>.dat, which is the file later tests damage or delete.
    CardBuffer b(folder);
    for (const CardRecord& c : cards) {
        master.SetInUse(c.header.employeeNo, true);
        b.Put(c);
        // On failure, QVERIFY inside a helper returns only from this helper; the calling test goes
        // on unless it checks again.
        QVERIFY(b.SaveCard().ok);
    }
    // The master goes to TC100.dat (kMasterFileName), the file whose absence start-up reports as
    // NoMasterFile.
    QVERIFY(SaveMaster(folder, master).ok);
}

// Test view that keeps the last counts text and counts repaint requests, so tests can read what
// RecountBoard or MidnightEvent reported.
class RecordingView : public BoardView {
public:
    QString counts;
    int repaints = 0;
    void ShowCounts(const QString& t) override { counts = t; }
    void RepaintBoard() override { ++repaints; }
};

// Hooks that write 休 into memo column 0 of the current month or column 1 of the previous month,
// and record every date given to PruneLog. The month-change test uses these marks to tell which
// month tables were rebuilt.
class MarkHooks : public DayRoutineHooks {
public:
    QList<QDate> pruned;
    void PutCurrentMonthMarks(TTCB& m) override { m.memoColumn[0] = u"休"_s; }
    void PutPreviousMonthMarks(TTCB& m) override { m.memoColumn[1] = u"休"_s; }
    void PruneLog(const QDate& d) override { pruned << d; }
};

// The default of noon keeps day-level tests away from midnight; the millisecond argument lets
// tests give 00:00:00.050, when the midnight timer fires.
QDateTime At(int y, int mo, int d, int h = 12, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}
} // namespace

class TestTimeclock : public QObject {
    Q_OBJECT
private slots:
    void keyTable();
    void translateKey_data();
    void translateKey();

    void startup_firstStartAndMissingMaster();
    void startup_unreadableMasterAndCards();
    void startMode_data();
    void startMode();
    void placeCard_staleStates();
    void counts();
    void cellCommands();
    void cellSpokenText_data();
    void cellSpokenText();

    void monthChange_data();
    void monthChange();
    void monthShiftPlan_data();
    void monthShiftPlan();
    void monthChange_skipsUnreadableCard();
    void staleStatesOverMidnights();
    void dayPanelAndTimer();
};

void TestTimeclock::keyTable() {
    const QStringList& t = KeyTableEntries();
    // Each of the 108 entries is a three-character right-aligned code, such as " 48" or "304",
    // followed by the key's text.
    QCOMPARE(t.size(), 108);
    QCOMPARE(t[0], u" 48 [0] → 0"_s);
    QCOMPARE(t[47], u" 96 NumLock + テンキーの[0] → 0"_s);
    QCOMPARE(t[62], u"304 [Shift] + [1] → !"_s);
    QCOMPARE(t[46], u"191 [/] → /"_s);
    QCOMPARE(t[63], u"305 [Shift] + [2] → \""_s);
    QCOMPARE(t[107], u"446 [Shift] + [/] → ?"_s);
    QSet<int> codes;
    int main = 0, pad = 0, shift = 0;
    for (const QString& e : t) {
        // left(3) gives the code; mid(3) is the text, which must round-trip through both
        // KeyCodeOfText and KeyTextOfCode.
        const int code = e.left(3).trimmed().toInt();
        QVERIFY(code >= 48 && code <= 477);
        codes.insert(code);
        QCOMPARE(KeyCodeOfText(e.mid(3)), code);
        QCOMPARE(KeyTextOfCode(code), e.mid(3));
        // main counts keys offered with both options off; pad and shift count keys that are
        // offered only once the pad or shift option is on. The three totals add up to 108.
        main += IsOfferedKey(code, false, false);
        pad += IsOfferedKey(code, true, false) && !IsOfferedKey(code, false, false);
        shift += IsOfferedKey(code, false, true) && !IsOfferedKey(code, false, false);
    }
    // Every code in the table is distinct.
    QCOMPARE(codes.size(), 108);
    QCOMPARE(main, 47);
    QCOMPARE(pad, 15);
    QCOMPARE(shift, 46);
}

void TestTimeclock::translateKey_data() {
    QTest::addColumn<int>("vk");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<bool>("padOpt");
    QTest::addColumn<bool>("shiftOpt");
    QTest::addColumn<int>("action"); // 0 none, 1 undo, 2 punch
    QTest::addColumn<int>("code");
    // With both options off, Shift is ignored and pad keys fold to other codes: pad 5 (101)
    // becomes 53 and pad * (106) becomes 58, each 48 lower.
    QTest::newRow("A") << 65 << false << false << false << false << 2 << 65;
    QTest::newRow("Shift+A, option off") << 65 << true << false << false << false << 2 << 65;
    QTest::newRow("pad 5, option off") << 101 << false << false << false << false << 2 << 53;
    QTest::newRow("pad *, option off") << 106 << false << false << false << false << 2 << 58;
    // With the shift option on, a shifted key's code is its key code plus 255: 65 → 320, 189 →
    // 444, 48 → 303.
    QTest::newRow("Shift+A, option on") << 65 << true << false << false << true << 2 << 320;
    QTest::newRow("Shift+-, option on") << 189 << true << false << false << true << 2 << 444;
    QTest::newRow("Shift+0, option on") << 48 << true << false << false << true << 2 << 303;
    // With the pad option on, pad keys keep their own codes, here 101 and 111.
    QTest::newRow("pad 5, option on") << 101 << false << false << true << false << 2 << 101;
    QTest::newRow("pad /, option on") << 111 << false << false << true << false << 2 << 111;
    // Alt suppresses any action, Backspace maps to undo with code 0, and F2 and Enter give no
    // action.
    QTest::newRow("Alt+A") << 65 << false << true << false << false << 0 << 0;
    QTest::newRow("Backspace") << 8 << false << false << false << false << 1 << 0;
    QTest::newRow("F2") << 113 << false << false << false << false << 0 << 0;
    QTest::newRow("Enter") << 13 << false << false << false << false << 0 << 0;
}

void TestTimeclock::translateKey() {
    QFETCH(int, vk);
    QFETCH(bool, shift);
    QFETCH(bool, alt);
    QFETCH(bool, padOpt);
    QFETCH(bool, shiftOpt);
    QFETCH(int, action);
    QFETCH(int, code);
    const TranslatedKey k = TranslateKey(vk, shift, alt, padOpt, shiftOpt);
    QCOMPARE(int(k.action), action);
    // The code is compared only for punches; for other actions k.code is not checked.
    if (action == 2) {
        QCOMPARE(k.code, code);
        // Codes outside the table are inert: nobody can own them.
        if (code == 303 || code == 58)
            QVERIFY(KeyTextOfCode(code).isEmpty());
    }
}

void TestTimeclock::startup_firstStartAndMissingMaster() {
    QTemporaryDir tmp;
    // The nested a/b/DAT path shows that LoadInstallation also creates missing parent folders.
    const QString folder = tmp.filePath(u"a/b/DAT"_s);
    RecorderState s(folder);
    StartupResult r = LoadInstallation(s, At(2026, 12, 16, 9));
    // With no folder yet, start-up reports FirstStart and creates the folder, but writes no
    // master.
    QCOMPARE(r.status, StartupStatus::FirstStart);
    QVERIFY(QDir(folder).exists());
    QVERIFY(!QFile::exists(folder + u"/TC100.dat"_s)); // the first day routine writes it
    // The installation stamp is taken from the start time's clock part, 09:00.
    QCOMPARE(s.master.installationStamp, InstallationStamp(QTime(9, 0)));
    QCOMPARE(s.TimeColumns(), 4);

    // The first day routine's month change writes TC100.dat with today's month.
    DayRoutineHooks none;
    // nullptr is passed for the view, so the routine runs without any view.
    DayRoutine(s, At(2026, 12, 16, 9), none, nullptr);
    // A fresh RecorderState reads back what the routine wrote to disk.
    RecorderState again(folder);
    QCOMPARE(LoadInstallation(again, At(2026, 12, 16, 10)).status, StartupStatus::Loaded);
    QCOMPARE(again.master.year, quint16(2026));
    QCOMPARE(again.master.month, quint16(12));

    // A data folder that cannot be made (a file stands where a folder should be).
    QFile blocker(tmp.filePath(u"file"_s));
    // Because a plain file named "file" exists, "file/DAT" cannot be created; start-up gives
    // FolderFailed, and the error begins with a fixed sentence.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RecorderState blocked(tmp.filePath(u"file/DAT"_s));
    const StartupResult b = LoadInstallation(blocked, At(2026, 12, 16, 9));
    QCOMPARE(b.status, StartupStatus::FolderFailed);
    QVERIFY(b.error.startsWith(u"データフォルダを作成できません。"_s));

    // With the folder present but the master gone, start-up reports NoMasterFile rather than
    // FirstStart.
    QFile::remove(folder + u"/TC100.dat"_s);
    RecorderState gone(folder);
    r = LoadInstallation(gone, At(2026, 12, 16, 10));
    QCOMPARE(r.status, StartupStatus::NoMasterFile);
    QCOMPARE(r.error, u"専用フォルダ内にデータ無し。使用不可です。"_s);
}

void TestTimeclock::startup_unreadableMasterAndCards() {
    QTemporaryDir tmp;
    TTCH m;
    m.year = 2026;
    m.month = 12;
    WriteInstallation(tmp.path(), m,
                      {MakeCard(101, 65, 0, 1, u"青木"_s), MakeCard(102, 66, 0, 2, u"井上"_s)});
    // Damage TC102.dat: its slot is free after start-up and the file is set aside.
    QFile f(tmp.filePath(u"TC102.dat"_s));
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Cutting the card to 40 bytes makes it unreadable. After loading, slot 102 is free,
    // ErrTC102.dat exists, and key 66 has no owner (OwnerOfKey gives 0), while 101 and key 65 are
    // unaffected.
    f.resize(40);
    f.close();
    RecorderState s(tmp.path());
    QCOMPARE(LoadInstallation(s, At(2026, 12, 16)).status, StartupStatus::Loaded);
    QVERIFY(s.master.InUse(101));
    QVERIFY(!s.master.InUse(102));
    QVERIFY(QFile::exists(tmp.filePath(u"ErrTC102.dat"_s)));
    QCOMPARE(s.OwnerOfKey(65), 101);
    QCOMPARE(s.OwnerOfKey(66), 0);

    QFile master(tmp.filePath(u"TC100.dat"_s));
    QVERIFY(master.open(QIODevice::ReadWrite));
    // With the master cut to 120 bytes, start-up stops at MasterUnreadable and reports the stream
    // read error text.
    master.resize(120);
    master.close();
    RecorderState broken(tmp.path());
    const StartupResult r = LoadInstallation(broken, At(2026, 12, 16));
    QCOMPARE(r.status, StartupStatus::MasterUnreadable);
    QCOMPARE(r.error, u"ストリームからの読み取りエラー"_s);
}

void TestTimeclock::startMode_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("mode");
    // The rows sit on both sides of each edge: hours 6 through 10 start in ClockIn, and 5 and 11
    // start in ClockOut.
    QTest::newRow("05:59") << 5 << int(Mode::ClockOut);
    QTest::newRow("06:00") << 6 << int(Mode::ClockIn);
    QTest::newRow("10:59") << 10 << int(Mode::ClockIn);
    QTest::newRow("11:00") << 11 << int(Mode::ClockOut);
}

void TestTimeclock::startMode() {
    QFETCH(int, hour);
    QFETCH(int, mode);
    QCOMPARE(int(StartMode(hour)), mode);
}

void TestTimeclock::placeCard_staleStates() {
    QTemporaryDir tmp;
    const QDateTime start = At(2026, 12, 16, 9);
    // Three cards: clocked in 25 hours before start, clocked in 1 hour before, and finished at
    // 18:00 the day before.
    CardRecord in25h = MakeCard(101, 65, 0, 1, u"A"_s);
    in25h.header.cellState = true;
    in25h.header.punchState = 1;
    in25h.header.lastPunch = DateTimeToValue(start.addSecs(-25 * 3600));
    CardRecord in1h = MakeCard(102, 66, 0, 2, u"B"_s);
    in1h.header.cellState = true;
    in1h.header.punchState = 1;
    in1h.header.lastPunch = DateTimeToValue(start.addSecs(-3600));
    in1h.Current().Time(1, 16) = 10800;
    CardRecord doneYesterday = MakeCard(103, 67, 1, 1, u"C"_s);
    doneYesterday.header.punchState = 2;
    doneYesterday.header.lastPunch = DateTimeToValue(At(2026, 12, 15, 18));
    TTCH m;
    m.year = 2026;
    m.month = 12;
    WriteInstallation(tmp.path(), m, {in25h, in1h, doneYesterday});
    RecorderState s(tmp.path());
    QCOMPARE(LoadInstallation(s, start).status, StartupStatus::Loaded);
    // At load the 25-hour card's cell and punch state are cleared, while the 1-hour card stays in
    // with todayFlags 0x40. The finished card's punch state returns to 0, and its cell position
    // and name are still loaded.
    QCOMPARE(s.cellState[0][1], quint8(0));
    QCOMPARE(s.punchState[101], quint8(0));
    QCOMPARE(s.cellState[0][2], quint8(1));
    QCOMPARE(s.punchState[102], quint8(1));
    QCOMPARE(s.todayFlags[102], quint8(0x40));
    QCOMPARE(s.punchState[103], quint8(0));
    QCOMPARE(s.employeeCell[103], (CellPos{1, 1}));
    QCOMPARE(s.names[103], u"C"_s);
}

void TestTimeclock::counts() {
    // The empty folder string keeps the state in memory only; nothing here reads or writes files.
    RecorderState s(QString{});
    RecordingView view;
    RecountBoard(s, &view);
    // With nothing placed on the board, both counts are 0.
    QCOMPARE(view.counts, u" 出勤 ： 0 　退勤 ： 0"_s);
    for (int n = 101; n <= 103; ++n) {
        s.master.SetInUse(n, true);
        // Three employees are placed in column 2, rows 1 to 3. Only row 2 is marked in, which
        // gives 1 in and 2 out.
        s.employeeCell[n] = {2, n - 100};
        s.cellEmployee[2][n - 100] = n;
    }
    s.cellState[2][2] = 1;
    // A group name in column 4 raises highestColumn to 4 although no employee sits there;
    // highestRow 3 comes from the employees' rows.
    s.master.groupNames[4] = u"営業"_s;
    RecountBoard(s, &view);
    QCOMPARE(s.highestColumn, 4);
    QCOMPARE(s.highestRow, 3);
    QCOMPARE(view.counts, u" 出勤 ： 1 　退勤 ： 2"_s);
}

void TestTimeclock::cellCommands() {
    RecorderState s(QString{});
    s.cellEmployee[0][1] = 101;
    s.names[101] = u"A"_s;
    // Row 0 is the group heading and offers only the group command. An occupied cell offers
    // employee, correct and delete, and an empty cell offers employee and sample.
    CellCommands c = CellCommandsFor(s, 0, 0);
    QVERIFY(c.group && !c.employee && !c.sample && !c.correct && !c.deleteEmployee);
    c = CellCommandsFor(s, 0, 1);
    QVERIFY(!c.group && c.employee && c.deleteEmployee && c.correct && !c.sample);
    c = CellCommandsFor(s, 0, 2);
    QVERIFY(!c.group && c.employee && !c.deleteEmployee && !c.correct && c.sample);
}

// What a screen reader says of each cell: the group's heading, the employee with in or out,
// "空き" for a cell without a name (a stale state left in it, too).
void TestTimeclock::cellSpokenText_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("a heading") << 1 << 0 << u"営業"_s;
    // A heading with no group name is spoken as 空き, like an empty cell.
    QTest::newRow("a heading without a name") << 0 << 0 << u"空き"_s;
    QTest::newRow("an employee in") << 1 << 1 << u"山田 太郎 出勤"_s;
    QTest::newRow("an employee out") << 1 << 2 << u"井上 退勤"_s;
    // Row 3 has cellState 1 but no employee, and it is still spoken as 空き.
    QTest::newRow("an empty cell with a stale state") << 1 << 3 << u"空き"_s;
    // kBoardMaxColumns lies past the last column, and the call still returns 空き.
    QTest::newRow("off the board") << kBoardMaxColumns << 1 << u"空き"_s;
}

void TestTimeclock::cellSpokenText() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, spoken);
    RecorderState s(QString{});
    s.master.groupNames[1] = u"営業"_s;
    s.cellEmployee[1][1] = 101;
    s.cellEmployee[1][2] = 102;
    s.names[101] = u"山田 太郎"_s;
    s.names[102] = u"井上"_s;
    s.cellState[1][1] = 1;
    s.cellState[1][3] = 1;
    QCOMPARE(CellSpokenText(s, column, row), spoken);
}

void TestTimeclock::monthChange_data() {
    QTest::addColumn<int>("storedYear");
    QTest::addColumn<int>("storedMonth");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("outcome"); // 0 kept as it was, 1 shifted by a month, 2 both cleared
    // Stored October with today in December skips a month, so both the current and previous tables
    // are cleared.
    QTest::newRow("next month") << 2011 << 11 << QDate(2011, 12, 1) << 1;
    QTest::newRow("into January") << 2011 << 12 << QDate(2012, 1, 5) << 1;
    QTest::newRow("a month skipped") << 2011 << 10 << QDate(2011, 12, 1) << 2;
    // A clock set back moves no card: the master keeps its month.
    QTest::newRow("clock set back a month") << 2012 << 1 << QDate(2011, 12, 31) << 0;
    QTest::newRow("clock set back a year") << 2012 << 1 << QDate(2011, 1, 31) << 0;
    QTest::newRow("same month") << 2011 << 12 << QDate(2011, 12, 31) << 0;
}

void TestTimeclock::monthChange() {
    QFETCH(int, storedYear);
    QFETCH(int, storedMonth);
    QFETCH(QDate, today);
    QFETCH(int, outcome);
    QTemporaryDir tmp;
    TTCH m;
    m.year = quint16(storedYear);
    m.month = quint16(storedMonth);
    CardRecord c = MakeCard(105, 70, 0, 1, u"E"_s);
    // The card carries data in the current month, the previous month and the punch header, so each
    // outcome leaves a different trace.
    c.Current().Time(1, 30) = 10830;
    c.Current().remarksColumn[29] = u"残業"_s;
    c.Previous().Time(2, 3) = 11700;
    c.header.punchState = 1;
    c.header.lastPunch = 40000.5;
    WriteInstallation(tmp.path(), m, {c});
    // The master's bytes are saved first so outcome 0 can prove the file was not rewritten.
    const QByteArray masterBefore = [&] {
        QFile f(QDir(tmp.path()).filePath(kMasterFileName));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    RecorderState s(tmp.path());
    // Loading happens at midnight, and the routine runs 50 ms later, when MidnightIntervalMs would
    // fire.
    QCOMPARE(LoadInstallation(s, QDateTime(today, QTime(0, 0))).status, StartupStatus::Loaded);
    MarkHooks hooks;
    DayRoutine(s, QDateTime(today, QTime(0, 0, 0, 50)), hooks, nullptr);

    TTCH back;
    LoadMaster(tmp.path(), back);
    CardBuffer b(tmp.path());
    QVERIFY(b.LoadCard(105));
    const CardRecord& r = b.Card();
    // Outcome 0: the master and card are byte-identical, PruneLog is not called, and the calendar
    // follows the stored month, not the clock.
    if (outcome == 0) {
        QCOMPARE(back.year, quint16(storedYear));
        QCOMPARE(back.month, quint16(storedMonth));
        QFile f(QDir(tmp.path()).filePath(kMasterFileName));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), masterBefore);
        QCOMPARE(EncodeCard(r), EncodeCard(c));
        QVERIFY(hooks.pruned.isEmpty());
        // The calendar's months are the cards' months, whatever the clock says.
        QCOMPARE(s.calendar.year, storedYear);
        QCOMPARE(s.calendar.month, storedMonth);
        QCOMPARE(s.calendar.today, today);
        return;
    }
    // Otherwise the master takes today's month, and the current table starts empty except for the
    // hook's mark.
    QCOMPARE(back.year, quint16(today.year()));
    QCOMPARE(back.month, quint16(today.month()));
    QCOMPARE(r.Current().Time(1, 30), quint16(0));
    QCOMPARE(r.Current().memoColumn[0], u"休"_s);
    // A one-month shift moves the old current month into previous and drops the older previous
    // data, such as Time(2, 3).
    if (outcome == 1) {
        QCOMPARE(r.Previous().Time(1, 30), quint16(10830));
        QCOMPARE(r.Previous().remarksColumn[29], u"残業"_s);
        QCOMPARE(r.Previous().Time(2, 3), quint16(0));
    } else {
        QCOMPARE(r.Previous().Time(1, 30), quint16(0));
        QCOMPARE(r.Previous().memoColumn[1], u"休"_s);
    }
    QCOMPARE(r.header.punchState, quint8(1)); // the header is not changed
    QCOMPARE(r.header.lastPunch, 40000.5);
    // PruneLog runs exactly once, with the calendar's first day of the previous month.
    QCOMPARE(hooks.pruned, QList<QDate>{s.calendar.prevFirstDay});
}

void TestTimeclock::monthShiftPlan_data() {
    QTest::addColumn<int>("storedYear");
    QTest::addColumn<int>("storedMonth");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("due");
    QTest::addColumn<bool>("nextMonth");
    QTest::addColumn<QList<QDate>>("leaving");
    // A master with year and month 0 is due but not a next-month shift, and no month leaves.
    QTest::newRow("new installation") << 0 << 0 << QDate(2026, 12, 5) << true << false
                                      << QList<QDate>{};
    // Stored November with today in December: the table starting 1 October leaves as the one-month
    // shift takes place.
    QTest::newRow("next month") << 2026 << 11 << QDate(2026, 12, 1) << true << true
                                << QList<QDate>{QDate(2026, 10, 1)};
    QTest::newRow("into January") << 2026 << 12 << QDate(2027, 1, 1) << true << true
                                  << QList<QDate>{QDate(2026, 11, 1)};
    // Two months on, both tables leave, listed by their first days: 1 October and 1 November.
    QTest::newRow("two months on") << 2026 << 11 << QDate(2027, 1, 9) << true << false
                                   << QList<QDate>{QDate(2026, 10, 1), QDate(2026, 11, 1)};
    QTest::newRow("same month") << 2026 << 12 << QDate(2026, 12, 31) << false << false
                                << QList<QDate>{};
    QTest::newRow("back a month") << 2026 << 12 << QDate(2026, 11, 30) << false << false
                                  << QList<QDate>{};
    QTest::newRow("back a year") << 2027 << 1 << QDate(2026, 1, 15) << false << false
                                 << QList<QDate>{};
}

void TestTimeclock::monthShiftPlan() {
    // What leaves the cards is known before anything is written.
    QFETCH(int, storedYear);
    QFETCH(int, storedMonth);
    QFETCH(QDate, today);
    QFETCH(bool, due);
    QFETCH(bool, nextMonth);
    QFETCH(QList<QDate>, leaving);
    TTCH m;
    m.year = quint16(storedYear);
    m.month = quint16(storedMonth);
    const MonthShift shift = PlanMonthShift(m, today);
    QCOMPARE(shift.due, due);
    QCOMPARE(shift.nextMonth, nextMonth);
    QCOMPARE(shift.leaving, leaving);
    // The target year and month are checked only when a shift is due.
    if (due) {
        QCOMPARE(shift.year, today.year());
        QCOMPARE(shift.month, today.month());
    }
}

void TestTimeclock::monthChange_skipsUnreadableCard() {
    QTemporaryDir tmp;
    TTCH m;
    m.year = 2026;
    m.month = 11;
    CardRecord a = MakeCard(101, 65, 0, 1, u"A"_s);
    a.Current().Time(1, 2) = 10900;
    CardRecord b = MakeCard(102, 66, 0, 2, u"B"_s);
    WriteInstallation(tmp.path(), m, {a, b});
    RecorderState s(tmp.path());
    QCOMPARE(LoadInstallation(s, At(2026, 11, 30)).status, StartupStatus::Loaded);
    // TC102.dat goes away while the program runs; 101's card stays in the buffer.
    QVERIFY(QFile::remove(tmp.filePath(u"TC102.dat"_s)));
    DayRoutineHooks none;
    // The routine crosses into December with TC102.dat gone. The file is not recreated, yet 101's
    // card still shifts, and its November time is now in previous.
    DayRoutine(s, At(2026, 12, 1, 0, 0, 0, 50), none, nullptr);
    QVERIFY(!QFile::exists(tmp.filePath(u"TC102.dat"_s)));
    CardBuffer check(tmp.path());
    QVERIFY(check.LoadCard(101));
    QCOMPARE(check.Card().header.employeeNo, quint8(101));
    QCOMPARE(check.Card().Previous().Time(1, 2), quint16(10900));
}

void TestTimeclock::staleStatesOverMidnights() {
    RecorderState s(QString{});
    s.master.year = 2026;
    s.master.month = 12;
    s.master.SetInUse(101, true);
    s.master.SetInUse(102, true);
    s.employeeCell[101] = {0, 1};
    s.cellEmployee[0][1] = 101;
    s.cellState[0][1] = 1;
    s.punchState[101] = 1;
    // 101 has been in since 08:00 on the 10th; 102 finished at 18:00 that day with flags set.
    s.lastPunch[101] = DateTimeToValue(At(2026, 12, 10, 8));
    s.punchState[102] = 2;
    s.lastPunch[102] = DateTimeToValue(At(2026, 12, 10, 18));
    s.todayFlags[102] = 0x60;
    DayRoutineHooks none;
    RecordingView view;
    RecountBoard(s, &view);
    // At the first midnight 101 has been in 16 hours and is kept, while 102 is reset. At the
    // second midnight, after 40 hours, 101 is cleared and the recount shows 0 in and 2 out.
    MidnightEvent(s, At(2026, 12, 11, 0, 0, 0, 50), none, &view);
    QCOMPARE(s.cellState[0][1], quint8(1)); // 16 hours: still in
    QCOMPARE(s.punchState[101], quint8(1));
    QCOMPARE(s.punchState[102], quint8(0)); // finished yesterday: may clock in again
    QCOMPARE(s.todayFlags[102], quint8(0));
    QCOMPARE(view.counts, u" 出勤 ： 1 　退勤 ： 1"_s);
    MidnightEvent(s, At(2026, 12, 12, 0, 0, 0, 50), none, &view);
    QCOMPARE(s.cellState[0][1], quint8(0));
    QCOMPARE(s.punchState[101], quint8(0));
    QCOMPARE(view.counts, u" 出勤 ： 0 　退勤 ： 2"_s);
}

void TestTimeclock::dayPanelAndTimer() {
    DayRoutineHooks none;
    DayPanel p = DayPanelFor(QDate(2026, 12, 5), none); // a Saturday
    // A one-digit day gets two leading spaces ("  5"), while 15 has none.
    QCOMPARE(p.dayText, u"  5"_s);
    QCOMPARE(p.weekText, u"(土)"_s);
    // Saturday's weekday text is shown in blue, RGB (0, 0, 255).
    QCOMPARE(p.weekColor, QColor(0, 0, 255));
    p = DayPanelFor(QDate(2026, 12, 15), none);
    QCOMPARE(p.dayText, u"15"_s);
    QCOMPARE(p.weekText, u"(火)"_s);
    // The interval is the time to the next midnight plus 50 ms: from 23:59:59.000 that is 1000 +
    // 50 = 1050, and from exactly midnight 86 400 000 + 50.
    QCOMPARE(MidnightIntervalMs(At(2026, 12, 15, 23, 59, 59, 0)), 1050);
    QCOMPARE(MidnightIntervalMs(At(2026, 12, 15, 0, 0, 0, 0)), 86400050);
    // Leap years: 2024 is divisible by 4, 2100 is a century year not divisible by 400, and 2000 is
    // divisible by 400.
    QCOMPARE(DaysInMonth(2024, 2), 29);
    QCOMPARE(DaysInMonth(2100, 2), 28);
    QCOMPARE(DaysInMonth(2000, 2), 29);
}

// The tests run without a GUI application object; the moc include is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestTimeclock)
#include "tst_timeclock.moc"
