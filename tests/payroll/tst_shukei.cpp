// The settings of the payroll figures: their section of the settings store (defaults, damaged
// values, one owner), the dialog "集計の設定" (Enter is OK, Esc cancels), and through the real
// main window its place in the menus and its effect on the month's summary and the printed
// card.
#include "admin/AdminCommands.h"
#include "cards/CardCommands.h"
#include "payroll/PayrollCommands.h"
#include "payroll/ShukeiSettings.h"
#include "payroll/UShukei.h"
#include "payroll/UShukeiSettei.h"
#include "support/TfTCFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>

namespace {
// The dialog over a store, its main window a plain widget.
struct Dialog {
    // Kept in memory, so each test starts with nothing stored and can read back, through Value and
    // Values, exactly what the dialog wrote.
    MemorySettingsStore store;
    FakeHelp help;
    FakeMessages messages;
    // A bare widget is the dialog's parent. Members are destroyed in reverse order, so dlg goes
    // first and leaves its parent before mainWindow is destroyed, and mainWindow does not delete
    // it a second time.
    QWidget mainWindow;
    std::unique_ptr<ShukeiSettings> settings;
    std::unique_ptr<TShukeiSettei> dlg;

    // settings is built before dlg because the dialog takes it by reference. Both work over the
    // same store, so the dialog's OK reaches the store through settings.
    Dialog() {
        settings = std::make_unique<ShukeiSettings>(store);
        dlg = std::make_unique<TShukeiSettei>(*settings, &help, &messages, &mainWindow);
    }
    // Prepare runs on every opening. That is why a second Open shows the stored values after OK
    // and the defaults again after Esc. Waiting until the dialog is the active window makes sure
    // the key clicks that follow go to it.
    void Open() {
        dlg->Prepare();
        dlg->show();
        dlg->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(dlg.get()));
    }
    // findChild searches all descendants by objectName. A name with no control gives null and a
    // warning that names it.
    template <typename T> T* Get(const QString& name) const {
        T* c = dlg->findChild<T*>(name);
        if (!c)
            qWarning("no control %s", qPrintable(name));
        return c;
    }
};

// Captions are compared exactly, with their & mnemonics, so callers must write them as the menus
// show them. The first item matching both texts is returned, and null if none does.
QAction* MenuAction(QMenuBar* bar, const QString& menu, const QString& caption) {
    for (QAction* m : bar->actions())
        if (m->menu() && m->text() == menu)
            for (QAction* a : m->menu()->actions())
                if (a->text() == caption)
                    return a;
    return nullptr;
}
} // namespace

class TestShukei : public QObject {
    Q_OBJECT
  private slots:
    // Test mode points the standard writable locations away from the user's own, so nothing a test
    // saves lands among real settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void section_data();
    void section();
    void dialogEnterStores();
    void dialogEscapeLeaves();
    void dialogSpecialClause();
    void dialogRefusesOutOfRange_data();
    void dialogRefusesOutOfRange();
    void throughTheMainWindow();
};

void TestShukei::section_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    // Each value damaged in turn: it alone takes its default.
    QTest::newRow("rest day 0") << u"HoteiKyujitu"_s << QVariant(0);
    QTest::newRow("rest day 8") << u"HoteiKyujitu"_s << QVariant(8);
    QTest::newRow("week start not a number") << u"ShuKiten"_s << QVariant(u"日"_s);
    QTest::newRow("start month 13") << u"NendoKiten"_s << QVariant(13);
    QTest::newRow("month limit 0") << u"GetuJikan"_s << QVariant(0);
    // 745 is one past 744, the top of the range the dialog accepts for the month's limits.
    QTest::newRow("month limit past a month") << u"GetuKyujitu"_s << QVariant(745);
    // -1 is below the 0 that the dialog's range for this count starts at.
    QTest::newRow("months over -1") << u"TokuKaisu"_s << QVariant(-1);
}

// The test first reads an empty store, then writes a full set and reads it back. It then damages
// one key, and the read must revert that field alone.
void TestShukei::section() {
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    MemorySettingsStore store;
    // Nothing stored: the defaults.
    QCOMPARE(ShukeiSettings::Read(store), WorkRules{});
    // These values differ from the defaults the dialog shows (break on, 4月, 45), so a field that
    // wrongly falls back to its default shows up in the comparison.
    WorkRules r;
    r.autoBreak = false;
    r.restDay = 6;
    r.weekStart = 1;
    r.agreementStartMonth = 1;
    r.specialClause = true;
    r.limits = {42, 320, 90, 70, 700, 5};
    ShukeiSettings::Write(store, r);
    // The raw key holds a plain int, 6, so the value is stored under this name and not only inside
    // some combined value.
    QCOMPARE(store.Value(kShukeiSection, u"HoteiKyujitu"_s).toInt(), 6);
    QCOMPARE(ShukeiSettings::Read(store), r);
    // Only one key is overwritten after the full write, so any other field that changed in the
    // read would have changed wrongly.
    store.SetValue(kShukeiSection, name, value);
    const WorkRules damaged = ShukeiSettings::Read(store);
    // A default-constructed WorkRules supplies each field's default for the expected result.
    const WorkRules d;
    WorkRules expected = r;
    if (name == u"HoteiKyujitu"_s)
        expected.restDay = d.restDay;
    else if (name == u"ShuKiten"_s)
        expected.weekStart = d.weekStart;
    else if (name == u"NendoKiten"_s)
        expected.agreementStartMonth = d.agreementStartMonth;
    else if (name == u"GetuJikan"_s)
        expected.limits.monthOvertime = d.limits.monthOvertime;
    else if (name == u"GetuKyujitu"_s)
        expected.limits.monthWithHoliday = d.limits.monthWithHoliday;
    else if (name == u"TokuKaisu"_s)
        expected.limits.monthsOverAllowed = d.limits.monthsOverAllowed;
    QCOMPARE(damaged, expected);
}

void TestShukei::dialogEnterStores() {
    Dialog d;
    d.Open();
    QVERIFY(d.Get<QCheckBox>(u"CBxKyukei"_s)->isChecked());
    QCOMPARE(d.Get<QComboBox>(u"CBHoteiKyujitu"_s)->currentText(), u"日曜日"_s);
    QCOMPARE(d.Get<QComboBox>(u"CBShuKiten"_s)->currentText(), u"日曜日"_s);
    QCOMPARE(d.Get<QComboBox>(u"CBNendoKiten"_s)->currentText(), u"4月"_s);
    QCOMPARE(d.Get<QSpinBox>(u"EdGetuJikan"_s)->value(), 45);
    // The automatic break off with the space bar, Saturday as the legal rest day, the month's
    // limit typed; Enter on the spin box is OK.
    QTest::keyClick(d.Get<QCheckBox>(u"CBxKyukei"_s), Qt::Key_Space);
    // End picks the combo box's last item, 土曜日, which the checks below show is stored as restDay
    // 6.
    QTest::keyClick(d.Get<QComboBox>(u"CBHoteiKyujitu"_s), Qt::Key_End);
    auto* limit = d.Get<QSpinBox>(u"EdGetuJikan"_s);
    limit->setFocus();
    // The value is selected first so that typing replaces 45. Without it the digits would be added
    // to the text already there.
    limit->selectAll();
    QTest::keyClicks(limit, u"42"_s);
    // Return on the spin box accepts the whole dialog. No button is clicked.
    QTest::keyClick(limit, Qt::Key_Return);
    QCOMPARE(d.dlg->result(), int(QDialog::Accepted));
    QVERIFY(!d.dlg->isVisible());
    // Rules() is the settings object's own copy, which OK updates in the same step as it writes
    // the store.
    const WorkRules& r = d.settings->Rules();
    QVERIFY(!r.autoBreak);
    QCOMPARE(r.restDay, 6);
    QCOMPARE(r.limits.monthOvertime, 42);
    // Stored at once, in the section of its own.
    QCOMPARE(d.store.Value(kShukeiSection, u"Kyukei"_s).toBool(), false);
    QCOMPARE(d.store.Value(kShukeiSection, u"HoteiKyujitu"_s).toInt(), 6);
    QCOMPARE(d.store.Value(kShukeiSection, u"GetuJikan"_s).toInt(), 42);
    // The store and the copy agree, so a later Read at start-up gives the same rules.
    QCOMPARE(ShukeiSettings::Read(d.store), r);
    // The next showing starts from them.
    d.Open();
    QCOMPARE(d.Get<QComboBox>(u"CBHoteiKyujitu"_s)->currentText(), u"土曜日"_s);
    QVERIFY(!d.Get<QCheckBox>(u"CBxKyukei"_s)->isChecked());
}

void TestShukei::dialogEscapeLeaves() {
    Dialog d;
    d.Open();
    // Home picks the first month, 1月, a change that Esc must then discard.
    QTest::keyClick(d.Get<QComboBox>(u"CBNendoKiten"_s), Qt::Key_Home);
    QCOMPARE(d.Get<QComboBox>(u"CBNendoKiten"_s)->currentText(), u"1月"_s);
    // Esc is sent to whichever control has focus, since the dialog rejects it from any child.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(d.dlg->result(), int(QDialog::Rejected));
    QVERIFY(!d.dlg->isVisible());
    QCOMPARE(d.settings->Rules(), WorkRules{});
    // The store is empty, not just unchanged: cancelling writes nothing, not even the defaults.
    QVERIFY(d.store.Values().isEmpty());
    // キャンセル's edits are gone at the next showing.
    d.Open();
    QCOMPARE(d.Get<QComboBox>(u"CBNendoKiten"_s)->currentText(), u"4月"_s);
    // Help.
    for (QPushButton* b : d.dlg->findChildren<QPushButton*>())
        if (b->text() == u"ヘルプ(&H)"_s)
            b->click();
    QCOMPARE(d.help.contexts, QList<int>{kShukeiSetteiHelp});
}

void TestShukei::dialogSpecialClause() {
    Dialog d;
    d.Open();
    auto* special = d.Get<QCheckBox>(u"CBxTokubetu"_s);
    QVERIFY(!special->isChecked());
    QVERIFY(d.Get<QSpinBox>(u"EdNenJikan"_s)->isEnabled());
    // Without the special clause, only the plain yearly limit can be edited. Turning the clause on
    // swaps this: the yearly limit is disabled, and the special year and the count of months over
    // are enabled.
    QVERIFY(!d.Get<QSpinBox>(u"EdTokuNen"_s)->isEnabled());
    QVERIFY(!d.Get<QSpinBox>(u"EdTokuKaisu"_s)->isEnabled());
    QTest::keyClick(special, Qt::Key_Space);
    QVERIFY(!d.Get<QSpinBox>(u"EdNenJikan"_s)->isEnabled());
    QVERIFY(d.Get<QSpinBox>(u"EdTokuNen"_s)->isEnabled());
    QVERIFY(d.Get<QSpinBox>(u"EdTokuKaisu"_s)->isEnabled());
    // The value is set directly, not typed; the check is whether OK stores it.
    d.Get<QSpinBox>(u"EdTokuKaisu"_s)->setValue(4);
    QTest::keyClick(special, Qt::Key_Return);
    QVERIFY(d.settings->Rules().specialClause);
    QCOMPARE(d.settings->Rules().limits.monthsOverAllowed, 4);
    // With 4 months allowed over the limit, the flag names the 5th time, and the default monthly
    // limit of 45 is unchanged: 4 becomes 5回目.
    QCOMPARE(TimesOverFlagText(d.settings->Rules().limits), u"45h超5回目"_s);
}

void TestShukei::dialogRefusesOutOfRange_data() {
    QTest::addColumn<QString>("field");
    // Needed for EdTokuKaisu, which is disabled until the special clause is turned on.
    QTest::addColumn<bool>("special"); // the special clause on, for its fields
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("valid"); // then typed and stored
    // Each row types a value just outside its field's range, on either side: 0 and -5 below 1,
    // 1000 above 744, 8785 above 8784, 12 above 11. A valid value comes after it.
    QTest::newRow("0") << u"EdGetuJikan"_s << false << u"0"_s
                       << u"「時間外の限度、月」は1～744の範囲で入力してください。"_s << 42;
    QTest::newRow("-5") << u"EdGetuKyujitu"_s << false << u"-5"_s
                        << u"「時間外と休日労働、月」は1～744の範囲で入力してください。"_s << 5;
    QTest::newRow("1000")
        << u"EdHeikin"_s << false << u"1000"_s
        << u"「時間外と休日労働、2～6か月平均」は1～744の範囲で入力してください。"_s << 744;
    QTest::newRow("year 8785") << u"EdNenJikan"_s << false << u"8785"_s
                               << u"「時間外の限度、年」は1～8784の範囲で入力してください。"_s << 1;
    QTest::newRow("times 12")
        << u"EdTokuKaisu"_s << true << u"12"_s
        << u"「月の限度を超えられる回数、年」は0～11の範囲で入力してください。"_s << 0;
}

// A number out of its field's range: refused with the range named, the dialog open on the
// field with what was typed, nothing stored; a number in range then stored as typed.
void TestShukei::dialogRefusesOutOfRange() {
    QFETCH(QString, field);
    QFETCH(bool, special);
    QFETCH(QString, typed);
    QFETCH(QString, said);
    QFETCH(int, valid);
    Dialog d;
    d.Open();
    if (special)
        QTest::keyClick(d.Get<QCheckBox>(u"CBxTokubetu"_s), Qt::Key_Space);
    auto* box = d.Get<QSpinBox>(field);
    // The same steps as a user: focus, select all so the typing replaces the old value, the
    // digits, then Return to try OK.
    const auto type = [&](const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    };
    type(typed);
    // Exactly one box is shown, an error that names the field and its range.
    QCOMPARE(d.messages.Texts(), QStringList{said});
    QCOMPARE(d.messages.shown[0].kind, MsgKind::Error);
    QVERIFY(d.dlg->isVisible());
    // Focus goes back to the field that was refused, so the user can correct it there.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    QCOMPARE(box->value(), typed.toInt()); // not turned into another number
    QCOMPARE(d.settings->Rules(), WorkRules{});
    // A refused OK changes neither the settings' copy nor the store.
    QVERIFY(d.store.Values().isEmpty());

    type(QString::number(valid));
    // The valid value raises no further box; the count stays at the one from the refusal.
    QCOMPARE(d.messages.shown.size(), 1);
    QCOMPARE(d.dlg->result(), int(QDialog::Accepted));
    QVERIFY(!d.dlg->isVisible());
    const AgreementLimits& l = d.settings->Rules().limits;
    // Maps each field's name to its stored limit, so every data row checks the limit of its own
    // field.
    const QMap<QString, int> stored{{u"EdGetuJikan"_s, l.monthOvertime},
                                    {u"EdGetuKyujitu"_s, l.monthWithHoliday},
                                    {u"EdHeikin"_s, l.averageWithHoliday},
                                    {u"EdNenJikan"_s, l.yearOvertime},
                                    {u"EdTokuKaisu"_s, l.monthsOverAllowed}};
    QCOMPARE(stored.value(field), valid);
}

// The commands in their menus, the dialog's values reaching the summary and the printed card
// through the one copy of them.
void TestShukei::throughTheMainWindow() {
    Fixture f;
    // 青木: Monday 2 November 2026, 09:00-18:00: 8:00 worked with the automatic break, 9:00
    // without it.
    CardRecord a = Employee(101, 'A', 0, 1, u"青木"_s);
    // Time codes in the form 10000 + hours × 100 + minutes, the same form Code builds in the
    // summary test: 10900 is 09:00 and 11800 is 18:00.
    a.Previous().Time(1, 2) = 10900;
    a.Previous().Time(2, 2) = 11800;
    f.Register({a});
    // Written to the store before Start. The check that the admin logic holds 1 after Start shows
    // the value was read during start-up.
    f.settings.SetValue(kShukeiSection, u"NendoKiten"_s, 1); // read at start-up
    std::unique_ptr<TfTC> w = f.Start();
    QVERIFY(w);
    QAction* settings = MenuAction(w->menuBar(), u"設定管理(&M)"_s, u"集計の設定(&S)..."_s);
    QAction* summary = MenuAction(w->menuBar(), u"タイムカード管理(&T)"_s, u"月次集計(&U)..."_s);
    QVERIFY(settings && summary);
    QCOMPARE(w->Admin()->ShukeiLogic()->Rules().agreementStartMonth, 1);

    // -1 marks that the runner has not run. The first trigger in the employees' mode must leave it
    // as it is.
    int work = -1;
    QString explanation;
    // The runner stands in for showing the summary window. It prepares the summary, then keeps the
    // first row's worked minutes and the agreement explanation under the rules as they are at that
    // moment.
    w->Payroll()->SetSummaryRunner([&] {
        TShukei* s = w->Payroll()->SummaryWindow();
        s->Prepare();
        // rows.value(0) gives a default row when the summary has none, so an empty summary does
        // not crash the runner.
        work = s->Summary().rows.value(0).work.figures.work;
        explanation = AgreementExplanation(s->Summary().rows.value(0).work,
                                           w->Admin()->ShukeiLogic()->Rules());
    });
    summary->trigger(); // not in the employees' modes
    QCOMPARE(work, -1);
    // F5 switches the main window to the admin mode, where both commands are enabled.
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(w->CurrentMode(), Mode::Admin);
    QVERIFY(settings->isEnabled() && summary->isEnabled());
    summary->trigger();
    // Minutes: 480 is 8 hours, the 9 hours between the punches less the automatic break.
    QCOMPARE(work, 8 * 60);
    // The agreement year starts in month 1, the value stored before start-up.
    QVERIFY2(explanation.startsWith(u"協定年度（2026年1月から）"_s), qPrintable(explanation));

    // The dialog: the automatic break off, OK.
    bool ran = false;
    // The dialog is driven inside the runner, which the settings command calls. Space turns the
    // automatic break off and Return is OK.
    w->Admin()->SetShukeiRunner([&] {
        TShukeiSettei* d = w->Admin()->ShukeiDialog();
        d->Prepare();
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        auto* box = d->findChild<QCheckBox*>(u"CBxKyukei"_s);
        QVERIFY(box->isChecked());
        QTest::keyClick(box, Qt::Key_Space);
        QTest::keyClick(box, Qt::Key_Return);
        ran = true;
    });
    settings->trigger();
    QVERIFY(ran);
    // The value lands in the fixture's store, the one the main window started from.
    QCOMPARE(f.settings.Value(kShukeiSection, u"Kyukei"_s).toBool(), false);
    summary->trigger();
    // With the break off, the full 9 hours count: 540 minutes.
    QCOMPARE(work, 9 * 60);
    // The printed card reads the same values.
    QCOMPARE(w->Cards()->Basis().rules.autoBreak, false);
}

QTEST_MAIN(TestShukei)
#include "tst_shukei.moc"
