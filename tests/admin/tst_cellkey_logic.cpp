/*
 * Checks the board-settings and key-list logic against a recorder state held in memory over a
 * temporary folder. Rig writes employees straight into the state's lookup tables and recounts the
 * board, so each test can set up a board without any window. The tests then query cell-count
 * limits, sample-click sizes, whole-cell text, saving the geometry, key capacity and column
 * widths, the three key-list views, and picking a key item from a typed character. Each test
 * builds its own Rig, so no state carries over from one test to the next.
 */
#include "admin/CellSettings.h"
#include "admin/KeyList.h"
#include "timeclock/Board.h"
#include "timeclock/KeyTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// A board in memory: employees placed as PlaceCard would place them.
struct Rig {
    // Declared before s on purpose: s is built from this folder's path, and members are
    // initialized in declaration order.
    QTemporaryDir tmp;
    RecorderState s{tmp.path()};
    // Writes one placement into every table that ties employee, key and cell together (in-use
    // flag, key owner, cell to employee, employee to cell, name), then recounts, so later queries
    // see a consistent board.
    void Put(int n, int key, int column, int row, const QString& name) {
        s.master.SetInUse(n, true);
        s.keyOwner[key] = n;
        s.cellEmployee[column][row] = n;
        s.employeeCell[n] = {column, row};
        s.names[n] = name;
        RecountBoard(s, nullptr);
    }
    // Flattens each row of view v to "key|name|group", trimming the key text; a free key gives
    // empty name and group, e.g. "[1] → 1||".
    QStringList Keys(KeyView v) const {
        QStringList t;
        for (const KeyListRow& r : KeyListRows(s, BuildKeyList(), v))
            t << r.key.trimmed() + u'|' + r.name + u'|' + r.group;
        return t;
    }
};
} // namespace

class TestCellKeyLogic : public QObject {
    Q_OBJECT
  private slots:
    void countBounds();
    void sampleClick_data();
    void sampleClick();
    void wholeCells();
    void applyGeometry();
    void applyGeometry_failureKeepsRecord();
    void capacityAndKeyColumn_data();
    void capacityAndKeyColumn();
    void views();
    void assignedViewFollowsBoard();
    void nameAndGroupColumns();
    void typedCharacterPicksKey_data();
    void typedCharacterPicksKey();
};

void TestCellKeyLogic::countBounds() {
    Rig r;
    // An empty board allows 1 to 107 columns and 1 to 108 rows.
    CellCountBounds b = CellCountBoundsFor(r.s);
    QCOMPARE(b.minColumns, 1);
    QCOMPARE(b.minRows, 1);
    QCOMPARE(b.maxColumns, 107);
    QCOMPARE(b.maxRows, 108);
    r.s.master.groupNames[5] = u"製造"_s;
    r.Put(101, 'A', 2, 7, u"青木"_s);
    b = CellCountBoundsFor(r.s);
    // Group names are indexed by column, so the name at index 5 needs 6 columns even though the
    // employee is only in column 2; row 7 needs 8 rows.
    QCOMPARE(b.minColumns, 6);
    QCOMPARE(b.minRows, 8);
    // An employee in the very last column and row keeps both on the board.
    r.Put(102, 'B', 107, 108, u"井上"_s);
    b = CellCountBoundsFor(r.s);
    // Occupying column 107 and row 108 lifts both the minimum and the maximum to 108 columns and
    // 109 rows, so the bounds never cut off an occupied cell.
    QCOMPARE(b.minColumns, 108);
    QCOMPARE(b.maxColumns, 108);
    QCOMPARE(b.minRows, 109);
    QCOMPARE(b.maxRows, 109);
}

void TestCellKeyLogic::sampleClick_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QSize>("cell");
    // Taken clicks give a size of the point minus 2 in each direction: 8,8 gives 6x6 and 92,32
    // gives 90x30; an x or y of 7 is refused.
    QTest::newRow("corner at 8,8") << QPoint(8, 8) << true << QSize(6, 6);
    QTest::newRow("too near the left") << QPoint(7, 40) << false << QSize();
    QTest::newRow("too near the top") << QPoint(40, 7) << false << QSize();
    QTest::newRow("90 x 30") << QPoint(92, 32) << true << QSize(90, 30);
}

void TestCellKeyLogic::sampleClick() {
    QFETCH(QPoint, at);
    QFETCH(bool, taken);
    QFETCH(QSize, cell);
    // The -1 starting values let a refused click be checked for leaving both outputs untouched.
    int w = -1, h = -1;
    QCOMPARE(SampleCellAt(at.x(), at.y(), &w, &h), taken);
    if (taken)
        QCOMPARE(QSize(w, h), cell);
    else
        QCOMPARE(QSize(w, h), QSize(-1, -1));
}

void TestCellKeyLogic::wholeCells() {
    // Each cell takes its width plus one grid line.
    QCOMPARE(WholeCellsText(650, 250, 64, 24), u"横 10 列 × 縦 10 行"_s);
    QCOMPARE(WholeCellsText(649, 249, 64, 24), u"横 9 列 × 縦 9 行"_s);
    QCOMPARE(WholeCellsText(100, 100, 200, 200), u"横 0 列 × 縦 0 行"_s);
}

void TestCellKeyLogic::applyGeometry() {
    Rig r;
    // Fields in order: columns, rows, cell width, cell height, font name, font size, font style,
    // as compared below.
    const BoardGeometry g{10, 20, 90, 30, u"ＭＳ ゴシック"_s, 14, 3};
    QVERIFY(ApplyBoardGeometry(r.s.master, r.tmp.path(), g).ok);
    TTCH back;
    LoadMaster(r.tmp.path(), back);
    // Checks both the master that was changed in memory and a copy read back from the folder, so
    // the geometry must be both applied and saved.
    for (const TTCH* m : {static_cast<const TTCH*>(&r.s.master), static_cast<const TTCH*>(&back)}) {
        QCOMPARE(m->boardColumns, 10);
        QCOMPARE(m->boardRows, 20);
        QCOMPARE(m->cellWidth, 90);
        QCOMPARE(m->cellHeight, 30);
        QCOMPARE(m->fontName, u"ＭＳ ゴシック"_s);
        QCOMPARE(m->fontSize, 14);
        QCOMPARE(m->fontStyle, quint8(3));
    }
}

void TestCellKeyLogic::applyGeometry_failureKeepsRecord() {
    Rig r;
    // A folder where the file should be: the master cannot be written.
    QVERIFY(QDir(r.tmp.path()).mkdir(kMasterFileName));
    // Copied before the call so that every geometry field can be compared afterwards: a failed
    // save must report an error and leave the master as it was.
    const TTCH before = r.s.master;
    const SaveResult res =
        ApplyBoardGeometry(r.s.master, r.tmp.path(), {10, 20, 90, 30, u"x"_s, 14, 1});
    QVERIFY(!res.ok);
    QVERIFY(!res.error.isEmpty());
    QCOMPARE(r.s.master.boardColumns, before.boardColumns);
    QCOMPARE(r.s.master.boardRows, before.boardRows);
    QCOMPARE(r.s.master.cellWidth, before.cellWidth);
    QCOMPARE(r.s.master.cellHeight, before.cellHeight);
    QCOMPARE(r.s.master.fontName, before.fontName);
    QCOMPARE(r.s.master.fontSize, before.fontSize);
    QCOMPARE(r.s.master.fontStyle, before.fontStyle);
}

void TestCellKeyLogic::capacityAndKeyColumn_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("keyChars");
    QTest::addColumn<int>("listed"); // rows of the all-keys view on an empty board
    // 47 base keys; the pad adds 15 (62), shift adds 46 (93), and both add 61 (108); on an empty
    // board every offered key is listed, so listed equals capacity.
    QTest::newRow("both off") << false << false << 47 << 12 << 47;
    QTest::newRow("pad") << true << false << 62 << 30 << 62;
    QTest::newRow("shift") << false << true << 93 << 20 << 93;
    QTest::newRow("both") << true << true << 108 << 30 << 108;
}

void TestCellKeyLogic::capacityAndKeyColumn() {
    QFETCH(bool, pad);
    QFETCH(bool, shift);
    Rig r;
    r.s.master.numPadKeys = pad;
    r.s.master.shiftKeys = shift;
    QTEST(KeyCapacity(r.s.master), "capacity");
    // The key column is 12 characters wide without options, 20 with shift only, and 30 whenever
    // the pad is on.
    QTEST(KeyColumnWidths(r.s).key, "keyChars");
    QTEST(int(KeyListRows(r.s, BuildKeyList(), KeyView::All).size()), "listed");
}

void TestCellKeyLogic::views() {
    Rig r;
    r.s.master.groupNames[0] = u"営業"_s;
    r.s.master.groupNames[1] = u"製造"_s;
    r.Put(101, 'B', 1, 1, u"青木"_s);
    r.Put(102, '0', 0, 2, u"井上"_s);
    const QStringList all = r.Keys(KeyView::All);
    // The All view keeps a fixed order, digits first: [0] to [9] fill indices 0 to 9, [A] is 10
    // and [B] is 11, and [/] is last at 46.
    QCOMPARE(all.size(), 47);
    // The group comes from the employee's column: 井上 in column 0 gets groupNames[0], 青木 in column
    // 1 gets groupNames[1].
    QCOMPARE(all[0], u"[0] → 0|井上|営業"_s);
    QCOMPARE(all[1], u"[1] → 1||"_s);
    QCOMPARE(all[11], u"[B] → b|青木|製造"_s);
    QCOMPARE(all[46], u"[/] → /||"_s);
    const QStringList free = r.Keys(KeyView::Unassigned);
    // 47 keys less the two taken give 45; [0] is taken, so the first free key is [1].
    QCOMPARE(free.size(), 45);
    QCOMPARE(free[0], u"[1] → 1||"_s);
    QVERIFY(!free.contains(u"[B] → b||"_s));
    // Keys of a group whose option is off are left out, also when taken.
    r.s.master.numPadKeys = true;
    r.Put(103, 96, 0, 3, u"上田"_s);
    r.s.master.numPadKeys = false;
    QVERIFY(!r.Keys(KeyView::All).join(u'\n').contains(u"テンキー"_s));
    r.s.master.numPadKeys = true;
    QVERIFY(r.Keys(KeyView::All).contains(u"NumLock + テンキーの[0] → 0|上田|営業"_s));
    // With the pad on, 62 keys less the three taken leave 59 free.
    QCOMPARE(r.Keys(KeyView::Unassigned).size(), 62 - 3);
}

void TestCellKeyLogic::assignedViewFollowsBoard() {
    Rig r;
    r.s.master.groupNames[0] = u"営業"_s;
    r.s.master.groupNames[2] = u"製造"_s;
    // Keys in the opposite order of the board: the board decides.
    r.Put(101, 'Z', 0, 3, u"青木"_s);
    r.Put(102, 'A', 2, 1, u"井上"_s);
    r.Put(103, 'M', 0, 1, u"上田"_s);
    r.Put(104, '0', 1, 5, u"江藤"_s); // a column without a heading
    // Assigned follows board order, column first and then row: column 0 gives 上田 (row 1) before 青木
    // (row 3); column 1 has no group name, so its group is empty; column 2 comes last.
    QCOMPARE(r.Keys(KeyView::Assigned), (QStringList{u"[M] → m|上田|営業"_s, u"[Z] → z|青木|営業"_s,
                                                     u"[0] → 0|江藤|"_s, u"[A] → a|井上|製造"_s}));
}

void TestCellKeyLogic::nameAndGroupColumns() {
    Rig r;
    // Nothing on the board: the least widths, 6 and 8 characters plus one.
    KeyColumnChars w = KeyColumnWidths(r.s);
    QCOMPARE(w.name, 7);
    QCOMPARE(w.group, 9);
    // Full-width characters count as two: 山田 is 4, and the space plus "ab" is 3, giving 7.
    QCOMPARE(AnsiLength(u"山田 ab"_s), 7);
    r.s.master.groupNames[0] = u"営業"_s;
    r.Put(101, 'A', 0, 1, u"ABC"_s);
    w = KeyColumnWidths(r.s);
    // "ABC" (3) and 営業 (4) are under the least widths, so both columns stay the same.
    QCOMPARE(w.name, 7);
    QCOMPARE(w.group, 9);
    // Full-width characters count twice.
    r.s.master.groupNames[1] = u"第一製造部門"_s; // 12 bytes
    r.Put(102, 'B', 1, 4, u"長谷川　健"_s);       // 10 bytes
    w = KeyColumnWidths(r.s);
    // A 10-byte name gives 10 + 1 = 11, and a 12-byte group gives 12 + 1 = 13.
    QCOMPARE(w.name, 11);
    QCOMPARE(w.group, 13);
}

void TestCellKeyLogic::typedCharacterPicksKey_data() {
    QTest::addColumn<bool>("padAndShift"); // both options on: all 108 keys listed
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("onKeypad");
    QTest::addColumn<QString>("item"); // empty: none
    QTest::newRow("letter") << true << u"a"_s << false << u" [A] → a"_s;
    QTest::newRow("capital: the Shift key") << true << u"A"_s << false << u" [Shift] + [A] → A"_s;
    // Without shift keys a capital falls back to the plain letter's item; with neither option on,
    // "+" has no item at all.
    QTest::newRow("capital without Shift keys") << false << u"A"_s << false << u" [A] → a"_s;
    QTest::newRow("digit") << true << u"1"_s << false << u" [1] → 1"_s;
    QTest::newRow("digit on the pad")
        << true << u"1"_s << true << u" NumLock + テンキーの[1] → 1"_s;
    QTest::newRow("pad digit without pad keys") << false << u"1"_s << true << u" [1] → 1"_s;
    QTest::newRow("minus") << true << u"-"_s << false << u" [-] → -"_s;
    QTest::newRow("plus: Shift + ;") << true << u"+"_s << false << u" [Shift] + [;] → +"_s;
    QTest::newRow("plus on the pad") << true << u"+"_s << true << u" NumLock + テンキーの[+] → +"_s;
    QTest::newRow("plus without those keys") << false << u"+"_s << false << QString();
    QTest::newRow("yen key") << true << u"\\"_s << false << u" [\\] → \\"_s;
    QTest::newRow("bracket") << false << u"]"_s << false << u" []] → ]"_s;
    QTest::newRow("no key types it") << true << u"あ"_s << false << QString();
}

void TestCellKeyLogic::typedCharacterPicksKey() {
    QFETCH(bool, padAndShift);
    QFETCH(QString, typed);
    QFETCH(bool, onKeypad);
    QFETCH(QString, item);
    Rig r;
    r.s.master.numPadKeys = r.s.master.shiftKeys = padAndShift;
    QStringList texts;
    // Builds the item texts by passing every key through IsOfferedKey with both options set to
    // padAndShift; the count must match the capacities in capacityAndKeyColumn.
    for (const KeyListEntry& k : BuildKeyList())
        if (IsOfferedKey(k.code, padAndShift, padAndShift))
            texts << k.text;
    QCOMPARE(texts.size(), padAndShift ? 108 : 47);
    // Only the first typed character is used; a negative result means no item, which the expected
    // data gives as an empty string.
    const int row = KeyItemForTyped(texts, typed[0], onKeypad);
    QCOMPARE(row < 0 ? QString() : texts[row], item);
}

QTEST_GUILESS_MAIN(TestCellKeyLogic)
#include "tst_cellkey_logic.moc"
