// The window "社員の勤務条件" through the real main window, with key presses: the values typed
// and saved to the file's exact bytes, the lines of deleted employees kept; a value out of
// range refused with its range and nothing saved; a file with a bad line or none readable;
// a manager's summary row; a deletion dated in the file.
#include "admin/AdminCommands.h"
#include "admin/Roster.h"
#include "cards/CardCommands.h"
#include "payroll/MonthSummary.h"
#include "payroll/PayrollCommands.h"
#include "payroll/UConditions.h"
#include "payroll/UShukei.h"
#include "support/TfTCFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTreeWidget>

namespace {
const QByteArray kHeading = "番号,入社日,週所定労働日数,週所定労働時間,管理監督者,削除日\n";

QAction* MenuAction(QMenuBar* bar, const QString& menu, const QString& caption) {
    for (QAction* m : bar->actions())
        if (m->menu() && m->text() == menu)
            for (QAction* a : m->menu()->actions())
                if (a->text() == caption)
                    return a;
    return nullptr;
}

// An installation with 青木 (101) and 伊藤 (102) on the board, 伊藤 working 09:00-20:00 on
// Monday 2 November 2026 (10:00 with the break: 2:00 over the day's 8 hours).
struct Rig {
    Fixture f;
    std::unique_ptr<TfTC> w;
    QString path;

    explicit Rig(const QByteArray* file = nullptr) {
        CardRecord a = Employee(101, 'A', 0, 1, u"青木"_s);
        CardRecord b = Employee(102, 'B', 0, 2, u"伊藤"_s);
        b.Previous().Time(1, 2) = 10900;
        b.Previous().Time(2, 2) = 12000;
        f.Register({a, b});
        path = WorkingConditionsPath(f.ctx.folders.data);
        if (file) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            SaveFileBytes(path, *file);
        }
        w = f.Start();
        QTest::keyClick(w.get(), Qt::Key_F5);
    }
    // The command from its menu, the window handed to run() once prepared and shown.
    bool Open(const std::function<void(TConditions&)>& run) {
        QAction* a = MenuAction(w->menuBar(), u"設定管理(&M)"_s, u"社員の勤務条件(&E)..."_s);
        if (!a || !a->isEnabled())
            return false;
        bool prepared = false;
        w->Payroll()->SetConditionsRunner([&] {
            TConditions* d = w->Payroll()->ConditionsWindow();
            prepared = d->Prepare();
            if (!prepared)
                return;
            d->show();
            d->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(d));
            QTRY_VERIFY(QApplication::focusWidget() == d->List());
            run(*d);
        });
        a->trigger();
        return prepared;
    }
    QByteArray File() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

void Type(const QString& text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
}
void Key(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
}
} // namespace

class TestConditions : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void typedAndSaved();
    void refused_data();
    void refused();
    void badLineAndUnreadable();
    void managerInTheSummary();
    void deletionDated();
};

// 伊藤's values typed field by field, OK with Enter: the file holds the kept lines as they
// were and 伊藤's line; 青木, left at the defaults, gets none.
void TestConditions::typedAndSaved() {
    const QByteArray before = kHeading + "105,2010-01-04,5,40:00,1,2026-10-01\n";
    Rig r(&before);
    bool ran = false;
    QVERIFY(r.Open([&](TConditions& d) {
        QTreeWidget* list = d.List();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(1), u"青木"_s);
        QCOMPARE(list->topLevelItem(1)->text(0), u"102"_s);
        Key(Qt::Key_Down);
        Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), u"EdNyusha"_s);
        Type(u"2020/4/1"_s);
        Key(Qt::Key_Tab);
        QCOMPARE(static_cast<QLineEdit*>(QApplication::focusWidget())->text(), u"5"_s);
        Type(u"4"_s);
        Key(Qt::Key_Tab);
        QCOMPARE(static_cast<QLineEdit*>(QApplication::focusWidget())->text(), u"40:00"_s);
        Type(u"32:30"_s);
        Key(Qt::Key_Tab);
        Key(Qt::Key_Space);
        QVERIFY(d.findChild<QCheckBox*>(u"CBxKanri"_s)->isChecked());
        Key(Qt::Key_Return);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        ran = true;
    }));
    QVERIFY(ran);
    QCOMPARE(r.File(), kHeading + "105,2010-01-04,5,40:00,1,2026-10-01\n" +
                           "102,2020-04-01,4,32:30,1,\n");
    QVERIFY(r.f.messages.shown.isEmpty());
    // Shown as saved at the next opening; Esc leaves the file as it is.
    QVERIFY(r.Open([&](TConditions& d) {
        QTreeWidgetItem* item = d.List()->topLevelItem(1);
        QCOMPARE(item->text(2), u"2020/04/01"_s);
        QCOMPARE(item->text(4), u"32:30"_s);
        Key(Qt::Key_Down);
        Key(Qt::Key_Tab);
        Type(u"2021/5/6"_s);
        Key(Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    }));
    QCOMPARE(r.File(), kHeading + "105,2010-01-04,5,40:00,1,2026-10-01\n" +
                           "102,2020-04-01,4,32:30,1,\n");
}

void TestConditions::refused_data() {
    QTest::addColumn<int>("field"); // tabs from the list
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    const QString hired = u"入社日は年/月/日（例 2019/04/01）で入力するか、空にしてください。"_s;
    const QString days = u"週所定労働日数は1～7で入力してください。"_s;
    const QString hours = u"週所定労働時間は0:01～168:00（時:分）で入力してください。"_s;
    QTest::newRow("no such day") << 1 << u"2020/2/30"_s << hired;
    QTest::newRow("month 13") << 1 << u"2020-13-01"_s << hired;
    QTest::newRow("days 0") << 2 << u"0"_s << days;
    QTest::newRow("days 8") << 2 << u"8"_s << days;
    QTest::newRow("days empty") << 2 << QString() << days;
    QTest::newRow("hours 0:00") << 3 << u"0:00"_s << hours;
    QTest::newRow("hours 168:01") << 3 << u"168:01"_s << hours;
    QTest::newRow("hours without minutes") << 3 << u"40"_s << hours;
    QTest::newRow("minutes 60") << 3 << u"39:60"_s << hours;
}

// Refused at OK and on choosing another employee: the message names the range, the field
// keeps the focus, the file is not written.
void TestConditions::refused() {
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Rig r;
    QVERIFY(r.Open([&](TConditions& d) {
        for (int i = 0; i < field; ++i)
            Key(Qt::Key_Tab);
        QLineEdit* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(edit);
        Key(Qt::Key_Backspace); // the text is selected on entering the field
        Type(typed);
        Key(Qt::Key_Return);
        QVERIFY(d.isVisible());
        QCOMPARE(r.f.messages.Texts(), QStringList{u"青木 さん："_s + message});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
        // Choosing 伊藤 is refused the same way.
        d.List()->setFocus();
        Key(Qt::Key_Down);
        QCOMPARE(d.List()->currentItem(), d.List()->topLevelItem(0));
        QCOMPARE(r.f.messages.shown.size(), 2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
        Key(Qt::Key_Escape);
    }));
    QVERIFY(!QFileInfo::exists(r.path));
}

void TestConditions::badLineAndUnreadable() {
    // Line 3 cannot be read; lines 2 and 4 are.
    const QByteArray file = kHeading + "101,2019-04-01,5,40:00,1,\n102,x,5,40:00,0,\n" +
                            "109,,6,48:00,0,2026-01-31\n";
    Rig r(&file);
    QVERIFY(r.Open([&](TConditions& d) {
        QCOMPARE(d.List()->topLevelItem(0)->text(2), u"2019/04/01"_s);
        QCOMPARE(d.List()->topLevelItem(0)->text(5), u"○"_s);
        QCOMPARE(d.List()->topLevelItem(1)->text(2), QString());
        Key(Qt::Key_Escape);
    }));
    QCOMPARE(r.f.messages.shown.size(), 1);
    const QString text = r.f.messages.shown[0].text;
    QVERIFY2(text.contains(u"3行目：入社日は日付（YYYY-MM-DD）か空です"_s), qPrintable(text));
    QVERIFY2(!text.contains(u"2行目"_s) && !text.contains(u"4行目"_s), qPrintable(text));
    QCOMPARE(r.File(), file);

    // A file that cannot be read (a folder in its place): said, and the window not opened.
    r.f.messages.shown.clear();
    QVERIFY(QFile::remove(r.path));
    QVERIFY(QDir().mkpath(r.path));
    QVERIFY(!r.Open([](TConditions&) { QFAIL("opened"); }));
    QCOMPARE(r.f.messages.shown.size(), 1);
    QVERIFY(r.f.messages.shown[0].text.startsWith(u"社員の勤務条件のファイルを読めないため、開けません。"_s));
}

// 伊藤 marked a manager: the summary shows "—" for the overtime and holiday work, counts the
// working time; 青木's row is as before.
void TestConditions::managerInTheSummary() {
    for (const bool manager : {false, true}) {
        const QByteArray file =
            kHeading + "102,,5,40:00," + (manager ? "1" : "0") + ",\n";
        Rig r(&file);
        QStringList cells;
        r.w->Payroll()->SetSummaryRunner([&] {
            TShukei* s = r.w->Payroll()->SummaryWindow();
            s->Prepare();
            cells = SummaryCells(s->Summary().rows.value(1));
        });
        r.w->Payroll()->ShowSummary();
        QCOMPARE(cells.value(0), u"伊藤"_s);
        QCOMPARE(cells.value(2), u"10:00"_s); // 労働時間
        QCOMPARE(cells.value(3), manager ? NotApplicableText() : u"2:00"_s); // 時間外
        QCOMPARE(cells.value(4), manager ? NotApplicableText() : u"0:00"_s); // 時間外60h超
        QCOMPARE(cells.value(6), manager ? NotApplicableText() : u"0:00"_s); // 休日
        QCOMPARE(r.w->Cards()->Basis().conditions.Of(102).manager, manager);
    }
}

// Deleting an employee dates their line; one without a line gets none.
void TestConditions::deletionDated() {
    {
        const QByteArray file = kHeading + "102,2020-04-01,4,32:30,1,\n";
        Rig r(&file);
        Roster* roster = r.w->Admin()->RosterLogic();
        QVERIFY(roster->DeleteEmployee(0, 2, false).ok());
        QCOMPARE(r.File(), kHeading + "102,2020-04-01,4,32:30,1,2026-12-16\n");
        QVERIFY(roster->DeleteEmployee(0, 1, false).ok());
        QCOMPARE(r.File(), kHeading + "102,2020-04-01,4,32:30,1,2026-12-16\n");
    }
    // A file with a line that cannot be read is not rewritten: the deletion is told undated.
    const QByteArray bad = kHeading + "103,x,5,40:00,0,\n";
    Rig b(&bad);
    const RosterResult res = b.w->Admin()->RosterLogic()->DeleteEmployee(0, 2, false);
    QVERIFY(res.message.contains(u"2行目"_s));
    QCOMPARE(b.File(), bad);
}

QTEST_MAIN(TestConditions)
#include "tst_conditions.moc"
