#include "ui/HelpWindow.h"
#include "ui/KeyMap.h"
#include "ui/SingleInstance.h"
#include "ui/TimeChangeNotifier.h"

#include <ctime>

#include <QApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>
#include <QUuid>

using namespace Qt::StringLiterals;

class TestUi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void keyMap_data();
    void keyMap();
    void helpPages();
    void singleInstance();
    void timeChange();
};

void TestUi::keyMap_data() {
    QTest::addColumn<uint>("scan"); // xkb key code: evdev + 8; 0 when the platform gives none
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("vk");
    QTest::newRow("A by position") << 38u << int(Qt::Key_A) << false << 65;
    QTest::newRow("Shift+1 prints ! but is key 49") << 10u << int(Qt::Key_Exclam) << false << 49;
    QTest::newRow("@ key whatever a US layout prints") << 34u << int(Qt::Key_BracketLeft) << false
                                                       << 192;
    QTest::newRow("yen key") << 132u << int(Qt::Key_yen) << false << 220;
    QTest::newRow(": key") << 48u << int(Qt::Key_Apostrophe) << false << 186;
    QTest::newRow("pad 5 with NumLock") << 84u << int(Qt::Key_5) << true << 101;
    QTest::newRow("pad 5 without NumLock") << 84u << int(Qt::Key_Clear) << true << 0;
    QTest::newRow("pad . without NumLock is Del") << 91u << int(Qt::Key_Delete) << true << 0;
    QTest::newRow("pad /") << 106u << int(Qt::Key_Slash) << true << 111;
    QTest::newRow("Backspace") << 22u << int(Qt::Key_Backspace) << false << 8;
    QTest::newRow("no scan code: @") << 0u << int(Qt::Key_At) << false << 192;
    QTest::newRow("no scan code: pad 7") << 0u << int(Qt::Key_7) << true << 103;
    QTest::newRow("no scan code: F2") << 0u << int(Qt::Key_F2) << false << 0;
}

void TestUi::keyMap() {
    QFETCH(uint, scan);
    QFETCH(int, qtKey);
    QFETCH(bool, keypad);
    QFETCH(int, vk);
    QCOMPARE(VirtualKeyOf(scan, qtKey, keypad), vk);
}

void TestUi::helpPages() {
    QCOMPARE(HelpPagePath(90), u":/help/90.html"_s);
    QCOMPARE(HelpPagePath(4711), u":/help/0.html"_s); // a missing page: the first page
    HelpWindowService help;
    help.ShowHelp(4711);
    auto* browser = help.Window()->findChild<QTextBrowser*>();
    QVERIFY(browser);
    QVERIFY(browser->toPlainText().contains(u"ポントレック"_s));
    help.ShowHelp(170);
    QVERIFY(browser->toPlainText().contains(u"月間カレンダー"_s));
}

void TestUi::singleInstance() {
    const QString name = u"pontrec-test-"_s + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstance first(name);
    QVERIFY(first.Acquire());
    QSignalSpy spy(&first, &SingleInstance::ActivationRequested);
    SingleInstance second(name);
    QVERIFY(!second.Acquire());
    QVERIFY(spy.wait(5000));
}

void TestUi::timeChange() {
    TimeChangeNotifier notifier;
    QVERIFY(notifier.IsActive());
    QSignalSpy spy(&notifier, &TimeChangeNotifier::TimeChanged);
    // Setting the wall clock to what it already says is a set all the same; it needs the
    // right to set the clock, which not every machine running the tests gives.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (clock_settime(CLOCK_REALTIME, &now) != 0)
        QSKIP("no right to set the clock here");
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.size(), 1);
    // Armed again: the next set is told as well.
    clock_gettime(CLOCK_REALTIME, &now);
    QVERIFY(clock_settime(CLOCK_REALTIME, &now) == 0);
    QVERIFY(spy.wait(5000));
}

QTEST_MAIN(TestUi)
#include "tst_ui.moc"
