#include "browse/TabStrip.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

class TestTabStrip : public QObject {
    Q_OBJECT
private slots:
    void clicksAndScrolling();
};

void TestTabStrip::clicksAndScrolling() {
    TabStrip strip;
    QSignalSpy changed(&strip, &TabStrip::currentChanged);
    for (int i = 0; i < 108; ++i)
        strip.addTab(u"社員%1"_s.arg(i));
    QCOMPARE(strip.count(), 108);
    QCOMPARE(strip.currentIndex(), 0);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(strip.tabText(107), u"社員107"_s);
    strip.resize(300, strip.sizeHint().height());
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));

    // A click on the second tab makes it current.
    const QRect second = strip.tabRect(1);
    QVERIFY(!second.isEmpty());
    QTest::mouseClick(&strip, Qt::LeftButton, {}, second.center());
    QCOMPARE(strip.currentIndex(), 1);
    QCOMPARE(changed.last().at(0).toInt(), 1);

    // Far tabs are out of view until chosen; then they are brought into view.
    QVERIFY(strip.tabRect(100).isEmpty());
    strip.setCurrentIndex(100);
    const QRect far = strip.tabRect(100);
    QVERIFY(!far.isEmpty());
    QVERIFY(far.right() < strip.width());
    QCOMPARE(strip.tabAt(far.center()), 100);
    QVERIFY(strip.tabRect(0).isEmpty());

    // The arrows scroll back to the start.
    auto buttons = strip.findChildren<QToolButton*>();
    QCOMPARE(buttons.size(), 2);
    QToolButton* left = buttons[0]->arrowType() == Qt::LeftArrow ? buttons[0] : buttons[1];
    QVERIFY(left->isVisible() && left->isEnabled());
    for (int i = 0; i < 120; ++i)
        left->click();
    QVERIFY(!strip.tabRect(0).isEmpty());
    QVERIFY(!left->isEnabled());
    QCOMPARE(strip.currentIndex(), 100); // scrolling does not choose
}

QTEST_MAIN(TestTabStrip)
#include "tst_tabstrip.moc"
