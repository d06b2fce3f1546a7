/*
 * Exercises the roster logic against a temporary December 2026 installation: listing keys and
 * checking for free ones, registering and changing employees, refused saves, deletion with its
 * save and archive hooks, sample employees, the random time sampler, and group names. Most tests
 * build a Rig, whose Roster shares one RecorderState with the assertions. The checks therefore
 * read both that in-memory state and the files the roster wrote. Byte-for-byte comparisons taken
 * before and after a call show which files the call rewrote, and that a refused call left the disk
 * untouched.
 */
#include "admin/Roster.h"
#include "timeclock/KeyTable.h"
#include "timeclock/Startup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// Board view that keeps the last counts text for comparison and ignores repaints.
class NullView : public BoardView {
public:
    QString counts;
    void ShowCounts(const QString& t) override { counts = t; }
    void RepaintBoard() override {}
};

class Marks : public DayRoutineHooks {
public:
    // New cards get fixed text in memo slot 5 of the current month and slot 6 of the previous one,
    // which registerAndChange reads back to prove the hooks ran.
    void PutCurrentMonthMarks(TTCB& m) override { m.memoColumn[5] = u"休"_s; }
    void PutPreviousMonthMarks(TTCB& m) override { m.memoColumn[6] = u"休"_s; }
};

// An empty installation of December 2026 and a roster over it.
struct Rig {
    // Declared first because s takes its path and members are built in declaration order; roster,
    // built last, binds to s, view, marks and rng.
    QTemporaryDir tmp;
    RecorderState s{tmp.path()};
    NullView view;
    Marks marks;
    // Fixed seed, so sampled times repeat from run to run.
    std::mt19937 rng{42};
    Roster roster{s, &view, marks, rng};

    // The master is saved at once so every test starts from the same files, with today fixed at 16
    // December 10:00.
    Rig() {
        s.master.year = 2026;
        s.master.month = 12;
        s.now = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
        SaveMaster(tmp.path(), s.master);
    }
    // Returns an empty array when the file cannot be opened, so a missing file compares as empty.
    QByteArray Bytes(const QString& name) const {
        QFile f(tmp.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The legal name is the name prefixed with "氏名 " and the memo is "memo"; registerAndChange
    // finds that legal name on the card.
    RosterResult Add(int column, int row, const QString& name, const QString& keyText) {
        return roster.SaveEmployee(column, row, {name, keyText, u"氏名 "_s + name, u"memo"_s});
    }
};
} // namespace

class TestRoster : public QObject {
    Q_OBJECT
private slots:
    void keys();
    void hasFreeKey_data();
    void hasFreeKey();
    void registerAndChange();
    void refusals_data();
    void refusals();
    void deleteEmployee();
    void deleteWithUnreadableCard();
    void samples();
    void sampleTime();
    void groupNames();
};

void TestRoster::keys() {
    Rig r;
    // Main keys alone give 47; the pad option adds 15 and the shift option 46 more, 108 in all.
    QCOMPARE(ListAssignableKeys(r.s, false).size(), 47);
    r.s.master.numPadKeys = true;
    QCOMPARE(ListAssignableKeys(r.s, false).size(), 62);
    r.s.master.shiftKeys = true;
    QCOMPARE(ListAssignableKeys(r.s, false).size(), 108);
    r.s.master.numPadKeys = r.s.master.shiftKeys = false;
    QVERIFY(r.Add(0, 1, u"青木"_s, u" [B] → b"_s).ok());
    QStringList free = ListAssignableKeys(r.s, false);
    QCOMPARE(free.size(), 46);
    QVERIFY(!free.contains(u" [B] → b"_s));
    int own = -1;
    // Passing true lists the employee's own key too, and own receives its index in that list.
    free = ListAssignableKeys(r.s, true, &own);
    QCOMPARE(free.value(own), u" [B] → b"_s);
    QCOMPARE(CountUsedKeys(r.s).main, 1);
}

void TestRoster::hasFreeKey_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("takeShift");
    QTest::addColumn<bool>("free");
    QTest::newRow("main keys all taken") << false << false << false << false;
    QTest::newRow("pad keys still free") << true << false << false << true;
    QTest::newRow("shift keys free") << false << true << false << true;
    QTest::newRow("main and shift taken") << false << true << true << false;
}

void TestRoster::hasFreeKey() {
    QFETCH(bool, pad);
    QFETCH(bool, shift);
    QFETCH(bool, takeShift);
    QFETCH(bool, free);
    RecorderState s(QString{});
    s.master.numPadKeys = pad;
    s.master.shiftKeys = shift;
    int n = 101;
    for (const QString& e : KeyTableEntries()) {
        // Each entry's first three characters hold its key code.
        const int code = e.left(3).trimmed().toInt();
        // Codes below 96 and from 112 to 303 are always taken and 304 up only with takeShift, so
        // 96 to 111 stay free; HasFreeKey is true only where a row's options enable a range that
        // is still free.
        if ((code < 96 || (code > 111 && code < 304)) || (takeShift && code >= 304))
            s.keyOwner[code] = n;
    }
    QCOMPARE(HasFreeKey(s), free);
}

void TestRoster::registerAndChange() {
    Rig r;
    QVERIFY(r.Add(0, 1, u"青木　"_s, u" [A] → a"_s).ok()); // trailing blanks dropped
    QVERIFY(r.Add(0, 2, u"井上"_s, u" [@] → @"_s).ok());
    QVERIFY(r.s.master.InUse(101) && r.s.master.InUse(102));
    TTCH m;
    LoadMaster(r.tmp.path(), m);
    QVERIFY(m.InUse(102));
    QCOMPARE(r.s.names[101], u"青木"_s);
    // The key text " [@] → @" is stored under code 192, the code also checked on the card below.
    QCOMPARE(r.s.OwnerOfKey(192), 102);
    // Both new employees appear in the second figure and none in the first.
    QCOMPARE(r.view.counts, u" 出勤 ： 0 　退勤 ： 2"_s);
    CardBuffer b(r.tmp.path());
    QVERIFY(b.LoadCard(102));
    QCOMPARE(b.Card().header.legalName, u"氏名 井上"_s);
    QCOMPARE(b.Card().header.column, 0);
    QCOMPARE(b.Card().header.row, 2);
    QCOMPARE(b.Card().Current().memoColumn[5], u"休"_s); // holiday marks of a new card
    QCOMPARE(b.Card().Previous().memoColumn[6], u"休"_s);

    // Changing the memo keeps key and cell and writes only that card.
    const QByteArray master = r.Bytes(u"TC100.dat"_s);
    // Snapshots of the master and the first employee's card, to show the memo change rewrites
    // neither.
    const QByteArray other = r.Bytes(u"TC101.dat"_s);
    QVERIFY(r.roster.SaveEmployee(0, 2, {u"井上"_s, u" [@] → @"_s, u"井上 課長"_s, u"内線 12"_s}).ok());
    QCOMPARE(r.Bytes(u"TC100.dat"_s), master);
    QCOMPARE(r.Bytes(u"TC101.dat"_s), other);
    // The buffer may still hold card 102, so either a reload or holding it passes.
    QVERIFY(b.LoadCard(102) || b.Holds(102));
    // A new buffer reads the card from disk rather than from anything b holds.
    CardBuffer fresh(r.tmp.path());
    QVERIFY(fresh.LoadCard(102));
    QCOMPARE(fresh.Card().header.memo, u"内線 12"_s);
    QCOMPARE(fresh.Card().header.keyCode, quint16(192));

    // Another key frees the old one at once.
    QVERIFY(r.roster.SaveEmployee(0, 2, {u"井上"_s, u" [Z] → z"_s, {}, {}}).ok());
    // Owner 0 means no employee owns code 192 any more.
    QCOMPARE(r.s.OwnerOfKey(192), 0);
    QCOMPARE(r.s.OwnerOfKey('Z'), 102);
    QVERIFY(ListAssignableKeys(r.s, false).contains(u" [@] → @"_s));
}

void TestRoster::refusals_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    const QString missing = u"必須項目が未入力です。"_s;
    QTest::newRow("blanks only") << 3 << u" 　 "_s << u" [C] → c"_s << missing;
    QTest::newRow("no key") << 3 << u"上田"_s << QString() << missing;
    QTest::newRow("another's name") << 3 << u"青木"_s << u" [C] → c"_s
                                    << u"同じ名前が登録済みです。"_s;
}

void TestRoster::refusals() {
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, key);
    QFETCH(QString, message);
    Rig r;
    QVERIFY(r.Add(0, 1, u"青木"_s, u" [A] → a"_s).ok());
    const QByteArray master = r.Bytes(u"TC100.dat"_s);
    // Row 3 is empty, so a success here would have taken number 102.
    const RosterResult res = r.roster.SaveEmployee(0, row, {name, key, {}, {}});
    QCOMPARE(res.message, message);
    QVERIFY(!res.ok());
    // Nothing half-registered.
    QCOMPARE(r.Bytes(u"TC100.dat"_s), master);
    QVERIFY(!QFile::exists(r.tmp.filePath(u"TC102.dat"_s)));
    QVERIFY(!r.s.master.InUse(102));
    QCOMPARE(r.s.OwnerOfKey('C'), 0);
    // The employee being changed may keep its own name.
    QVERIFY(r.roster.SaveEmployee(0, 1, {u"青木"_s, u" [A] → a"_s, u"x"_s, {}}).ok());
}

void TestRoster::deleteEmployee() {
    Rig r;
    QVERIFY(r.Add(0, 1, u"青木"_s, u" [A] → a"_s).ok());
    QVERIFY(r.Add(0, 2, u"井上"_s, u" [B] → b"_s).ok());
    QList<int> logged;
    // Records each number whose correction entries the roster deletes, showing whether deletion
    // got that far.
    r.roster.deleteCorrectionEntries = [&](int n) { logged << n; };
    // Saving first, and the save is cancelled: nothing is deleted.
    r.roster.saveCardForDeletion = [](const CardRecord&) { return false; };
    QVERIFY(!r.roster.DeleteEmployee(0, 1, true).ok());
    QVERIFY(QFile::exists(r.tmp.filePath(u"TC101.dat"_s)));
    QCOMPARE(r.s.OwnerOfKey('A'), 101);
    QVERIFY(logged.isEmpty());

    // The card could not be kept: nothing is deleted, and the box says why.
    QList<int> kept;
    // Any non-empty return counts as failure, and the roster appends it to its refusal text after
    // a blank line.
    r.roster.archiveDeletedCard = [&kept](int n) {
        kept << n;
        return u"No space left on device"_s;
    };
    const RosterResult refused = r.roster.DeleteEmployee(0, 1, false);
    QCOMPARE(refused.kind, RosterResult::Failed);
    QCOMPARE(refused.message,
             u"青木 さんのタイムカードを保管できないため、削除しません。\n\nNo space left on device"_s);
    QVERIFY(QFile::exists(r.tmp.filePath(u"TC101.dat"_s)));
    QCOMPARE(r.s.OwnerOfKey('A'), 101);
    QVERIFY(logged.isEmpty());
    // Kept: then deleted, the card on disk as it was when it was kept.
    const QByteArray card101 = r.Bytes(u"TC101.dat"_s);
    // Succeeds only while the card file still matches the earlier bytes, showing the card is
    // archived before the file is removed.
    r.roster.archiveDeletedCard = [&](int n) {
        kept << n;
        return r.Bytes(CardFileName(n)) == card101 ? QString() : u"changed"_s;
    };
    QVERIFY(r.roster.DeleteEmployee(0, 1, false).ok());
    // One attempt from the refused delete, one from this one.
    QCOMPARE(kept, (QList<int>{101, 101}));
    QVERIFY(!QFile::exists(r.tmp.filePath(u"TC101.dat"_s)));
    QVERIFY(!r.s.master.InUse(101));
    TTCH m;
    LoadMaster(r.tmp.path(), m);
    QVERIFY(!m.InUse(101) && m.InUse(102));
    QCOMPARE(r.s.OwnerOfKey('A'), 0);
    QCOMPARE(r.s.cellEmployee[0][1], 0);
    // The deleted employee's cell is reset to {0, 0}.
    QCOMPARE(r.s.employeeCell[101], (CellPos{0, 0}));
    QCOMPARE(logged, QList<int>{101});
    QCOMPARE(r.view.counts, u" 出勤 ： 0 　退勤 ： 1"_s);
    // The lowest free number is used again.
    QVERIFY(r.Add(3, 3, u"上田"_s, u" [A] → a"_s).ok());
    QCOMPARE(r.s.cellEmployee[3][3], 101);
}

void TestRoster::deleteWithUnreadableCard() {
    Rig r;
    QVERIFY(r.Add(0, 1, u"青木"_s, u" [A] → a"_s).ok());
    QVERIFY(r.Add(0, 2, u"井上"_s, u" [B] → b"_s).ok());
    QFile f(r.tmp.filePath(u"TC101.dat"_s));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("\x02");
    f.close();
    // Clearing the held card makes the delete read TC101.dat from disk and meet the unreadable
    // byte.
    r.s.card.Clear();
    const QByteArray card102 = r.Bytes(u"TC102.dat"_s);
    // A card that cannot be read has nothing to keep (it stays set aside as ErrTC101.dat).
    r.roster.archiveDeletedCard = [](int) { return u"not called"_s; };
    QVERIFY(r.roster.DeleteEmployee(0, 1, false).ok());
    QCOMPARE(r.s.OwnerOfKey('A'), 0);
    QCOMPARE(r.s.OwnerOfKey('B'), 102);
    QCOMPARE(r.s.cellEmployee[0][2], 102);
    QCOMPARE(r.Bytes(u"TC102.dat"_s), card102);
    QVERIFY(!r.s.master.InUse(101) && r.s.master.InUse(102));
}

void TestRoster::samples() {
    Rig r;
    const QDate first(2026, 12, 1);
    QVERIFY(r.roster.RegisterSample(1, 1, u"08:45"_s, u"18:00"_s, first).ok());
    // Registered on the 16th with a start time that cannot be parsed.
    QVERIFY(r.roster.RegisterSample(1, 2, u"ab:cd"_s, u"18:00"_s, QDate(2026, 12, 16)).ok());
    QCOMPARE(r.s.names[101], u"社員 0"_s);
    QCOMPARE(r.s.names[102], u"社員 1"_s);
    QCOMPARE(r.s.OwnerOfKey('0'), 101);
    QCOMPARE(r.s.OwnerOfKey('1'), 102);
    CardBuffer b(r.tmp.path());
    QVERIFY(b.LoadCard(101));
    int weekdays = 0;
    // Weekdays get Time(1, d) and Time(2, d) and never Time(3, d); weekend days stay zero.
    for (int d = 1; d <= 30; ++d) { // November 2026
        const bool work = QDate(2026, 11, d).dayOfWeek() <= 5;
        QCOMPARE(b.Card().Previous().Time(1, d) != 0, work);
        QCOMPARE(b.Card().Previous().Time(2, d) != 0, work);
        QCOMPARE(b.Card().Previous().Time(3, d), quint16(0));
        weekdays += work;
        if (work) {
            const int in = b.Card().Previous().Time(1, d) - 10000;
            QVERIFY(in >= 700 && in <= 1000);
        }
    }
    // November 2026 has 21 weekdays, as counted by the loop.
    QCOMPARE(weekdays, 21);
    for (int d = 1; d <= 31; ++d)
        QCOMPARE(b.Card().Current().Time(1, d), quint16(0)); // registered on the 1st
    QVERIFY(b.LoadCard(102));
    QVERIFY(b.Card().Current().Time(1, 15) != 0);  // a Tuesday before the 16th
    QCOMPARE(b.Card().Current().Time(1, 16), quint16(0));
    // Times are 10000 plus hhmm, so 700 to 1000 is 07:00 to 10:00.
    const int in = b.Card().Current().Time(1, 15) - 10000; // falls back to 08:45
    QVERIFY2(in >= 700 && in <= 1000, qPrintable(QString::number(in)));
}

// Draws 20000 times around 12:30 and measures their spread in minutes; draws near midnight are
// checked for staying within the day.
void TestRoster::sampleTime() {
    std::mt19937 rng(7);
    double sum = 0, squares = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const int t = SampleTime(12, 30, rng);
        // Minutes from 12:30; for example 11245 gives 12*60+45 − 750 = 15.
        const int minutes = ((t - 10000) / 100) * 60 + (t - 10000) % 100 - (12 * 60 + 30);
        sum += minutes;
        squares += minutes * minutes;
        const int late = SampleTime(23, 58, rng), early = SampleTime(0, 1, rng);
        // Around 23:58 and 00:01 the result must not wrap: hhmm stays within 0000 to 2359 with
        // minutes below 60.
        QVERIFY(late >= 10000 && late <= 12359 && (late - 10000) % 100 < 60);
        QVERIFY(early >= 10000 && early <= 12359 && (early - 10000) % 100 < 60);
    }
    // sd = sqrt(mean of squares − mean²), in minutes.
    const double mean = sum / draws, sd = std::sqrt(squares / draws - mean * mean);
    QVERIFY2(std::fabs(mean) < 0.3, qPrintable(QString::number(mean)));
    QVERIFY2(sd > 7.0 && sd < 8.5, qPrintable(QString::number(sd))); // truncation narrows it
}

void TestRoster::groupNames() {
    Rig r;
    // An empty group name is refused with the same missing-field message as an employee save.
    QCOMPARE(r.roster.SaveGroupName(2, QString()).message, u"必須項目が未入力です。"_s);
    QVERIFY(r.roster.SaveGroupName(2, u"営業部"_s).ok());
    TTCH m;
    LoadMaster(r.tmp.path(), m);
    // Read back from the master on disk, not from the in-memory state.
    QCOMPARE(m.groupNames[2], u"営業部"_s);
}

QTEST_GUILESS_MAIN(TestRoster)
#include "tst_roster.moc"
