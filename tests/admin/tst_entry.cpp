/*
 * Runs the real roster dialog and main window through a Fixture. dialogForms checks what Prepare
 * fills in for each mode, keyListTyping checks how typed keys pick items and where the open list
 * appears, and newInstallationStory starts from an empty install, sets up groups, employees and a
 * sample, punches in and out, moves and deletes, then restarts and checks the saved state and
 * files. DriveEntryDialog replaces the admin's entry runner, so each action that opens the dialog
 * instead fills it from the next scripted Typed entry and presses OK; the script is used up in the
 * order the actions fire.
 */
#include "admin/AdminCommands.h"
#include "admin/UEntryDlg.h"
#include "support/TfTCFixture.h"
#include "timeclock/BoardGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QScreen>
#include <QStandardPaths>

namespace {
// What the administrator types into the roster dialog for the next command.
struct Typed {
    // name serves as both the group name and the employee name; key, legal and memo apply only to
    // employees, and saveFirst only to deletion; the sample uses none of them.
    QString name, key, legal, memo;
    bool saveFirst = false;
};

// Runs the real roster dialog for the main window's selected cell, typing as told, then OK.
void DriveEntryDialog(TfTC& w, Fixture& f, std::function<Typed()> next) {
    // w and f are captured by reference, so both must outlive every action that fires the runner;
    // next is copied into it.
    w.Admin()->SetEntryRunner([&w, &f, next](int mode) {
        TEntryDlg* d = w.Admin()->EntryDialog();
        const int c = w.Board()->SelectedColumn(), r = w.Board()->SelectedRow();
        // Mode 0 is always prepared at row 0, and every other mode at the selected row.
        d->Prepare(EntryMode(mode), c, mode == 0 ? 0 : r, f.clock.Now().date());
        // next() is called after Prepare, so scripted values overwrite what Prepare filled in.
        const Typed t = next();
        switch (EntryMode(mode)) {
        case EntryMode::GroupName:
            d->EditGroupName()->setText(t.name);
            break;
        case EntryMode::Employee:
            d->EditName()->setText(t.name);
            // An empty key leaves the key box as Prepare set it.
            if (!t.key.isEmpty())
                d->KeyLBox()->setCurrentText(t.key);
            d->EditLName()->setText(t.legal);
            d->EditMemoH()->setText(t.memo);
            break;
        case EntryMode::Delete:
            d->CBoxSaveFile()->setChecked(t.saveFirst);
            break;
        case EntryMode::Sample:
            break;
        }
        d->PressOk();
    });
}
} // namespace

class TestEntry : public QObject {
    Q_OBJECT
private slots:
    // Qt's test mode moves QStandardPaths lookups away from the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void dialogForms();
    void newInstallationStory();
    void keyListTyping();
};

void TestEntry::dialogForms() {
    Fixture f;
    f.Register({Employee(101, 'A', 0, 1, u"青木"_s)});
    auto w = f.Start();
    TEntryDlg* d = w->Admin()->EntryDialog();
    d->Prepare(EntryMode::Employee, 0, 1, f.clock.Now().date());
    QVERIFY(!d->Panel(EntryMode::Employee)->isHidden());
    QVERIFY(d->Panel(EntryMode::GroupName)->isHidden());
    QCOMPARE(d->windowTitle(), u"社員の登録・変更"_s);
    QCOMPARE(d->EditName()->text(), u"青木"_s);
    QCOMPARE(d->KeyLBox()->currentText(), u" [A] → a"_s);
    // Preparing 青木's own cell fills the form from his record, and the key box lists all 47 keys,
    // his own A included.
    QCOMPARE(d->KeyLBox()->count(), 47);
    d->Prepare(EntryMode::Employee, 0, 2, f.clock.Now().date());
    // An empty cell lists 46 keys because A is taken, and nothing is selected.
    QCOMPARE(d->KeyLBox()->count(), 46);
    QCOMPARE(d->KeyLBox()->currentIndex(), -1);
    QVERIFY(d->EditName()->text().isEmpty());
    d->PressOk();
    // OK with an empty name is refused with the required-fields message.
    QCOMPARE(f.messages.Texts().last(), u"必須項目が未入力です。"_s);
    d->Prepare(EntryMode::Delete, 0, 1, f.clock.Now().date());
    QCOMPARE(d->LbDelName()->text(), u"青木"_s);
    // Deletion starts with the save-file box checked.
    QVERIFY(d->CBoxSaveFile()->isChecked());
    d->Prepare(EntryMode::Sample, 0, 2, f.clock.Now().date());
    // Sample mode starts with the times 08:45 and 18:00.
    QCOMPARE(d->MEdDe()->text(), u"08:45"_s);
    QCOMPARE(d->MEdTai()->text(), u"18:00"_s);
    QCOMPARE(d->windowTitle(), u"サンプルの登録"_s);
}

// The key list: typing a key's character picks its item, closed or open, and the open list
// stays on the screen.
void TestEntry::keyListTyping() {
    Fixture f;
    f.Register({Employee(101, 'A', 0, 1, u"青木"_s)});
    auto w = f.Start();
    TEntryDlg* d = w->Admin()->EntryDialog();
    d->Prepare(EntryMode::Employee, 0, 2, f.clock.Now().date());
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QComboBox* keys = d->KeyLBox();
    keys->setFocus();
    // Typing a character on the closed box selects the matching item; A belongs to 青木, so it is
    // not in this list and the selection stays.
    QTest::keyClick(keys, Qt::Key_B, Qt::NoModifier);
    QCOMPARE(keys->currentText(), u" [B] → b"_s);
    QTest::keyClick(keys, Qt::Key_Minus);
    QCOMPARE(keys->currentText(), u" [-] → -"_s);
    QTest::keyClick(keys, Qt::Key_7);
    QCOMPARE(keys->currentText(), u" [7] → 7"_s);
    QTest::keyClick(keys, Qt::Key_A); // A is 青木's: no item, nothing changes
    QCOMPARE(keys->currentText(), u" [7] → 7"_s);

    keys->showPopup();
    QAbstractItemView* list = keys->view();
    QTRY_VERIFY(list->isVisible());
    // It drops down from the box, leaving the box in sight, and stays within the screen:
    // a list that scrolls, not one as tall as the screen.
    const QRect screen = keys->screen()->availableGeometry();
    // The popup is measured by its window frame and the box in global coordinates; where only
    // feeds the failure messages.
    const QRect popup = list->window()->frameGeometry();
    const QRect box(keys->mapToGlobal(QPoint(0, 0)), keys->size());
    const QString where = u"%1,%2 %3x%4 below %5 in %6"_s.arg(popup.x()).arg(popup.y())
                              .arg(popup.width()).arg(popup.height()).arg(box.bottom())
                              .arg(screen.height());
    QVERIFY2(screen.contains(popup), qPrintable(where));
    QVERIFY2(popup.top() >= box.bottom() || popup.bottom() <= box.top(), qPrintable(where));
    // The popup may be at most half the screen tall, plus 20 pixels.
    QVERIFY2(popup.height() <= screen.height() / 2 + 20, qPrintable(where));
    QTest::keyClick(list, Qt::Key_Z);
    QCOMPARE(list->currentIndex().data().toString(), u" [Z] → z"_s);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(keys->currentText(), u" [Z] → z"_s);
    d->reject();
}

void TestEntry::newInstallationStory() {
    Fixture f;
    auto w = f.Start();
    // Seven entries, one for each action triggered below and in the same order; the last, empty
    // one answers the sample dialog.
    QList<Typed> script = {
        {u"営業部"_s, {}, {}, {}},
        {u"製造部"_s, {}, {}, {}},
        {u"青木"_s, u" [A] → a"_s, u"青木 一郎 課長"_s, u"内線 101"_s},
        {u"井上"_s, u" [S] → s"_s, {}, {}},
        {u"上田"_s, u" [D] → d"_s, {}, {}},
        {u"江藤"_s, u" [F] → f"_s, {}, {}},
        {}, // the sample
    };
    DriveEntryDialog(*w, f, [&script] { return script.takeFirst(); });
    QTest::keyClick(w.get(), Qt::Key_F5);
    // Selects a cell, requires the action to be enabled, then triggers it, which runs the scripted
    // dialog.
    auto at = [&](int c, int r, const char16_t* action) {
        w->Board()->Select(c, r);
        QVERIFY(w->Action(QString::fromUtf16(action))->isEnabled());
        w->Action(QString::fromUtf16(action))->trigger();
    };
    at(0, 0, u"ActGroup");
    at(1, 0, u"ActGroup");
    at(0, 1, u"ActShain");
    at(0, 2, u"ActShain");
    at(1, 1, u"ActShain");
    at(1, 2, u"ActShain");
    at(1, 3, u"ActSample");
    QVERIFY(script.isEmpty());
    // After setup all five on the board are out: the four employees and the sample.
    QCOMPARE(w->StatusPanel(0)->text(), u" 出勤 ： 0 　退勤 ： 5"_s);
    QCOMPARE(f.messages.shown.size(), 0);

    // Punch in and out with real keys.
    QTest::keyClick(w.get(), Qt::Key_F2);
    QTest::keyClick(w.get(), Qt::Key_A);
    QTest::keyClick(w.get(), Qt::Key_S);
    // Three punches in leave 3 in and 2 out.
    QTest::keyClick(w.get(), Qt::Key_0); // the sample's key
    QCOMPARE(w->StatusPanel(0)->text(), u" 出勤 ： 3 　退勤 ： 2"_s);
    // Moves the fixture's clock forward 8 hours (8 × 3600 × 1000 ms) before 井上 punches out.
    f.clock.Advance(8 * 3600 * 1000);
    QTest::keyClick(w.get(), Qt::Key_F3);
    QTest::keyClick(w.get(), Qt::Key_S);
    QCOMPARE(w->StatusPanel(0)->text(), u" 出勤 ： 2 　退勤 ： 3"_s);

    // Move 上田 by dragging, delete 江藤.
    QTest::keyClick(w.get(), Qt::Key_F5);
    // Moves 上田 from column 1, row 1 to column 2, row 4; both cells are checked after the restart.
    w->DropCell(1, 1, 2, 4);
    // One entry with saveFirst false answers the delete dialog for 江藤 at column 1, row 2; his card
    // file must then be gone.
    script = {{{}, {}, {}, {}, false}};
    at(1, 2, u"ActDelShain");
    QVERIFY(!QFile::exists(f.Data(u"TC104.dat"_s)));
    w->close();

    // Everything as left after a restart.
    auto again = f.Start();
    RecorderState& s = again->State();
    QCOMPARE(s.master.groupNames[0], u"営業部"_s);
    QCOMPARE(s.master.groupNames[1], u"製造部"_s);
    QVERIFY(s.master.InUse(101) && s.master.InUse(102) && s.master.InUse(103) &&
            !s.master.InUse(104) && s.master.InUse(105));
    QCOMPARE(s.cellEmployee[2][4], 103);
    QCOMPARE(s.cellEmployee[1][1], 0);
    // The sample is registered as employee 105 with this name, and F, freed by the deletion, has
    // no owner.
    QCOMPARE(s.names[105], u"社員 0"_s);
    QCOMPARE(s.OwnerOfKey('F'), 0);
    QCOMPARE(s.punchState[101], quint8(1));
    QCOMPARE(s.punchState[102], quint8(0)); // out after one pair of two
    QCOMPARE(again->StatusPanel(0)->text(), u" 出勤 ： 2 　退勤 ： 2"_s);
    CardBuffer b(f.ctx.folders.data);
    QVERIFY(b.LoadCard(101));
    QCOMPARE(b.Card().header.legalName, u"青木 一郎 課長"_s);
    QCOMPARE(b.Card().Current().Time(1, 16), quint16(10900));
    QVERIFY(b.LoadCard(102));
    QCOMPARE(b.Card().Current().Time(2, 16), quint16(11700));
    TTCH m;
    LoadMaster(f.ctx.folders.data, m);
    QCOMPARE(m.groupNames[1], u"製造部"_s);
}

QTEST_MAIN(TestEntry)
#include "tst_entry.moc"
