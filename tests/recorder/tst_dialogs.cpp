// The keyboard in every dialog of the recorder: Enter presses the default button wherever the
// focus is, the options dialog shows all its tabs, and no menu or button group offers one
// access key twice.
#include "admin/AdminCommands.h"
#include "admin/UAboutDlg.h"
#include "admin/UEntryDlg.h"
#include "admin/UPassWord.h"
#include "admin/USettei.h"
#include "admin/UfCell.h"
#include "admin/UfKey.h"
#include "calendar/CalendarCommands.h"
#include "calendar/UCalender.h"
#include "support/AccessKeys.h"
#include "support/TfTCFixture.h"
#include "ui/MessageBox.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {
// The controls of a shown dialog that take the focus from the keyboard, each once: the inner
// edit of a spin box or combo box and the viewport of a list belong to their control. Multi-
// line edits are left out: Enter starts a new line there.
QList<QWidget*> FocusableControls(QWidget* dialog) {
    QList<QWidget*> out;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) ||
            w->window() != dialog)
            continue;
        if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
            continue;
        bool inner = false;
        for (QWidget* p = w->parentWidget(); p && p != dialog; p = p->parentWidget())
            inner = inner || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p) ||
                    qobject_cast<QAbstractScrollArea*>(p);
        if (!inner)
            out << w;
    }
    return out;
}

QString Describe(const QWidget* w) {
    return QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() +
           (qobject_cast<const QAbstractButton*>(w)
                ? u" «"_s + static_cast<const QAbstractButton*>(w)->text() + u'»'
                : QString());
}
} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void enterPressesTheDefaultButton_data();
    void enterPressesTheDefaultButton();
    void optionsShowEveryTabAtFirstSize();
    void noAccessKeyTwiceInAMenuOrButtonGroup();
};

// Every dialog with a default button, in each of its forms (the options dialog page by page):
// Enter with the focus on any of its controls presses the default button and no other; on a
// push button, that button and no other.
void TestDialogs::enterPressesTheDefaultButton_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("form");
    for (int page = 1; page <= 7; ++page)
        QTest::newRow(qPrintable(u"options page %1"_s.arg(page))) << u"options"_s << page;
    QTest::newRow("group name") << u"entry"_s << int(EntryMode::GroupName);
    QTest::newRow("employee") << u"entry"_s << int(EntryMode::Employee);
    QTest::newRow("delete employee") << u"entry"_s << int(EntryMode::Delete);
    QTest::newRow("sample") << u"entry"_s << int(EntryMode::Sample);
    QTest::newRow("password entry") << u"password"_s << 0;
    QTest::newRow("password settings") << u"password"_s << 1;
    QTest::newRow("cell settings") << u"cell"_s << 0;
    QTest::newRow("key list") << u"keys"_s << 0;
    QTest::newRow("calendar") << u"calendar"_s << int(CalenderMode::MonthCalendar);
    QTest::newRow("holidays") << u"calendar"_s << int(CalenderMode::HolidaySetting);
    QTest::newRow("punch question") << u"punch"_s << 0;
    QTest::newRow("punch information") << u"punch"_s << 1;
    QTest::newRow("about") << u"about"_s << 0;
    // The message box of both programs.
    QTest::newRow("message OK") << u"message"_s << int(MsgOk | MsgHelp);
    QTest::newRow("message yes/no") << u"message"_s << int(MsgYes | MsgNo | MsgHelp);
    QTest::newRow("message OK/cancel") << u"message"_s << int(MsgOk | MsgCancel | MsgHelp);
}

void TestDialogs::enterPressesTheDefaultButton() {
    QFETCH(QString, dialog);
    QFETCH(int, form);
    Fixture f;
    // What a pressed button opens besides its dialog: cancelled file and font choosers.
    FakeFileDialogs files;
    FakeFontDialog fonts;
    FakeSound sound;
    FakeLauncher launcher;
    f.ctx.files = &files;
    f.ctx.fonts = &fonts;
    f.ctx.sound = &sound;
    f.ctx.launcher = &launcher;
    f.Register({Employee(101, 'A', 0, 1, u"青木"_s)});
    auto w = f.Start();
    QVERIFY(w);
    AdminCommands* admin = w->Admin();

    QWidget* d = nullptr;
    std::function<void()> open;
    std::unique_ptr<CenteredMessageBox> box;
    if (dialog == u"options") {
        TSettei* s = admin->OptionsDialog();
        d = s;
        open = [s, form] {
            s->Prepare();
            s->PageCtrl()->setCurrentIndex(form - 1);
            s->show();
        };
    } else if (dialog == u"entry") {
        TEntryDlg* e = admin->EntryDialog();
        d = e;
        const int row = form == int(EntryMode::GroupName) ? 0
                        : form == int(EntryMode::Sample)  ? 2
                                                          : 1;
        open = [e, form, row, &f] {
            e->Prepare(EntryMode(form), 0, row, f.clock.Now().date());
            e->show();
        };
    } else if (dialog == u"password") {
        TPassWordDlg* p = admin->PasswordDialog();
        d = p;
        open = [p, form] {
            form == 0 ? p->PrepareEntry() : p->PrepareSettings();
            p->show();
        };
    } else if (dialog == u"cell") {
        TfCell* c = admin->CellDialog();
        d = c;
        open = [c] {
            c->Prepare();
            c->show();
        };
    } else if (dialog == u"keys") {
        TfKey* k = admin->KeyList();
        d = k;
        open = [k] { k->ShowList(); };
    } else if (dialog == u"calendar") {
        TCalender* c = w->Calendar()->Calender();
        d = c;
        open = [c, form, &w] {
            c->Prepare(CalenderMode(form), w->frameGeometry());
            c->show();
        };
    } else if (dialog == u"punch") {
        TYMsg* m = w->MessageDialog();
        d = m;
        open = [m, form] {
            const PunchMessage text{u"青木"_s, u"出勤の記入をしますか？"_s, QString()};
            form == 0 ? m->PrepareQuestion(text) : m->PrepareInfo(text);
            m->show();
        };
    } else if (dialog == u"about") {
        d = w->Admin()->AboutDialog();
        open = [d] { d->show(); };
    } else if (dialog == u"message") {
        box = std::make_unique<CenteredMessageBox>(u"ポントレック"_s, u"よろしいですか？"_s,
                                                   MsgKind::Confirmation, form, 0, &f.help,
                                                   w.get());
        d = box.get();
        open = [d] { d->show(); };
    }
    QVERIFY(d);

    open();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QPushButton* defaultButton = nullptr;
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->isVisible() && b->isDefault())
            defaultButton = b;
    QVERIFY2(defaultButton, "no default button shown");
    const QList<QWidget*> controls = FocusableControls(d);
    QVERIFY(!controls.isEmpty());

    for (QWidget* control : controls) {
        if (!d->isVisible())
            open();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QApplication::setActiveWindow(d); // the offscreen platform does not always activate
        QTRY_VERIFY(d->isActiveWindow());
        if (!control->isVisible() || !control->isEnabled())
            continue; // this form hid or disabled it on opening again
        QList<std::pair<QPushButton*, std::shared_ptr<QSignalSpy>>> spies;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            spies.append({b, std::make_shared<QSignalSpy>(b, &QPushButton::clicked)});
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY2(control->hasFocus(), qPrintable(Describe(control)));
        QTest::keyClick(control, Qt::Key_Return);
        // A push button that has the focus takes Enter itself: キャンセル or いいえ with the
        // focus never gives OK or はい. The punch question names its keys on its buttons
        // ("はい (Enter)", "いいえ (Esc)"): there Enter is always the default.
        auto* focusedButton = dialog == u"punch"_s ? nullptr : qobject_cast<QPushButton*>(control);
        const QPushButton* pressed = focusedButton ? focusedButton : defaultButton;
        for (const auto& [b, spy] : spies) {
            const int expected = b == pressed ? 1 : 0;
            QVERIFY2(spy->count() == expected,
                     qPrintable(u"Enter on %1 pressed %2 %3 times"_s.arg(
                         Describe(control), Describe(b), QString::number(spy->count()))));
        }
        d->hide();
    }
}

// All seven captions of the options dialog are whole on screen at the dialog's first size,
// with no scroll arrows in front of pages 6 and 7.
void TestDialogs::optionsShowEveryTabAtFirstSize() {
    Fixture f;
    auto w = f.Start();
    TSettei* s = w->Admin()->OptionsDialog();
    s->Prepare();
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s));
    QTabBar* bar = s->PageCtrl()->tabBar();
    QCOMPARE(bar->count(), 7);
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        QVERIFY2(bar->rect().contains(tab), qPrintable(bar->tabText(i)));
        QVERIFY2(tab.width() >= bar->fontMetrics().horizontalAdvance(bar->tabText(i)),
                 qPrintable(bar->tabText(i)));
    }
    for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
        QVERIFY(!arrow->isVisible());
    // The last tab is reachable by a click, with no scrolling first.
    const QRect last = bar->tabRect(6);
    QTest::mouseClick(bar, Qt::LeftButton, {}, last.center());
    QCOMPARE(s->PageCtrl()->currentIndex(), 6);
    QCOMPARE(bar->tabRect(6), last);
}

// Each menu and each group of buttons of every window of the recorder offers a letter once.
void TestDialogs::noAccessKeyTwiceInAMenuOrButtonGroup() {
    Fixture f;
    auto w = f.Start();
    const QStringList clashes = AllAccessKeyClashes();
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(u'\n')));
    // The admin tab's three groups are shown together: one key once across them all.
    QStringList admin;
    for (const QToolButton* b : w->findChildren<QToolButton*>())
        if (b->defaultAction() && b->parentWidget()->parentWidget() &&
            b->parentWidget()->parentWidget()->findChild<QToolButton*>(u"GroupHeader1"_s))
            admin << b->text();
    QVERIFY(admin.size() >= 18);
    const QStringList tabClashes = AccessKeyClashes(u"admin tab"_s, admin);
    QVERIFY2(tabClashes.isEmpty(), qPrintable(tabClashes.join(u'\n')));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
