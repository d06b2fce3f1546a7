/*
 * Table-driven Qt tests check the helpers that convert between clock text and time codes, strip
 * blanks including U+3000, keep a window inside a work area, and place a message box. Each _data
 * slot builds rows that its paired slot fetches and compares against one helper.
 */
#include "base/Helpers.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestHelpers : public QObject {
    Q_OBJECT
private slots:
    void textToTimeCode_data();
    void textToTimeCode();
    void timeCodeToText_data();
    void timeCodeToText();
    void trim_data();
    void trim();
    void fitToWorkArea_data();
    void fitToWorkArea();
    void centeredMessagePos();
};

void TestHelpers::textToTimeCode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    // A time code is 10000 + hours*100 + minutes, so "08:30" gives 10830. Empty text gives 0, and
    // every refused form gives 2400: minute 60, hour 24, a minus sign, or full-width digits.
    // "8:30" is refused here, while " 8:30" and "+8:05" are accepted.
    const struct {
        const char16_t* text;
        int code;
    } rows[] = {{u"", 0},          {u"8:30", 2400},      {u"08:30", 10830},
                {u"23:59", 12359}, {u"24:00", 2400},     {u"08-30", 2400},
                {u"08:60", 2400},  {u"08:30:15", 10830}, {u"00:00", 10000},
                {u" 8:30", 10830}, {u"+8:05", 10805},    {u"-1:00", 2400},
                {u"8 :30", 2400},  {u"ab:cd", 2400},     {u"08: 5", 10805},
                {u"０８:３０", 2400}};
    // Each row is named by its own text, so a failure names the input that caused it.
    for (const auto& r : rows)
        QTest::addRow("%s", qPrintable(QString::fromUtf16(r.text))) << QString::fromUtf16(r.text)
                                                                     << r.code;
}

void TestHelpers::textToTimeCode() {
    QFETCH(QString, text);
    QFETCH(int, code);
    QCOMPARE(TextToTimeCode(text), code);
}

void TestHelpers::timeCodeToText_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // Codes below 10000, including 0 and 2400, give empty text. From 10000 up, the second to fifth
    // digits become hh:mm, so 10830 gives "08:30".
    QTest::newRow("empty") << 0 << QString();
    QTest::newRow("invalid") << 2400 << QString();
    QTest::newRow("00:05") << 10005 << u"00:05"_s;
    QTest::newRow("23:59") << 12359 << u"23:59"_s;
    QTest::newRow("08:30") << 10830 << u"08:30"_s;
    QTest::newRow("just below") << 9999 << QString();
    QTest::newRow("first code") << 10000 << u"00:00"_s;
    QTest::newRow("24:00 and past") << 12400 << u"24:00"_s;
    // Six digits (never written by the recorder): the second to fifth digits still.
    QTest::newRow("six digits") << 123456 << u"23:45"_s;
}

void TestHelpers::timeCodeToText() {
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(TimeCodeToText(code), text);
}

void TestHelpers::trim_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("both");
    QTest::newRow("name + U+3000") << u"山田\u3000"_s << u"山田"_s << u"山田"_s;
    QTest::newRow("space, U+3000, space") << u"山田 \u3000 "_s << u"山田"_s << u"山田"_s;
    // Right trimming also turns two spaces inside into one U+3000. Leading blanks, the tab
    // included, are removed only when both ends are trimmed.
    QTest::newRow("two spaces inside") << u"a  b "_s << u"a\u3000b"_s << u"a\u3000b"_s;
    QTest::newRow("leading blanks") << u"\u3000\t x"_s << u"\u3000\t x"_s << u"x"_s;
    QTest::newRow("blanks only") << u" \u3000 "_s << QString() << QString();
}

void TestHelpers::trim() {
    QFETCH(QString, text);
    QFETCH(QString, right);
    QFETCH(QString, both);
    QCOMPARE(TrimRightBlanks(text), right);
    QCOMPARE(TrimBlanks(text), both);
}

void TestHelpers::fitToWorkArea_data() {
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("fitted");
    // Work area 0,0 1000 x 700.
    QTest::newRow("inside stays") << QRect(20, 20, 549, 375) << QRect(20, 20, 549, 375);
    QTest::newRow("off the left and top") << QRect(-300, -50, 549, 375)
                                          << QRect(0, 0, 549, 375);
    // A window past the edge is moved, not shrunk. Since 900+549 overruns 1000, x becomes
    // 1000-549=451, and y becomes 700-375=325.
    QTest::newRow("past the right and bottom") << QRect(900, 600, 549, 375)
                                               << QRect(451, 325, 549, 375);
    // Only a window larger than the area is cut down to the area's size.
    QTest::newRow("wider and taller") << QRect(50, 50, 1200, 900) << QRect(0, 0, 1000, 700);
    QTest::newRow("exactly as wide") << QRect(10, 10, 1000, 100) << QRect(0, 10, 1000, 100);
}

void TestHelpers::fitToWorkArea() {
    QFETCH(QRect, window);
    QFETCH(QRect, fitted);
    QCOMPARE(FitToWorkArea(window, QRect(0, 0, 1000, 700)), fitted);
}

void TestHelpers::centeredMessagePos() {
    QCOMPARE(CenteredMessagePos(QRect(100, 100, 600, 400)), QPoint(230, 250));
    // The position is the rectangle's centre less 170 and 50. With integer halves, 549/2 gives 274
    // and 375/2 gives 187.
    QCOMPARE(CenteredMessagePos(QRect(0, 0, 549, 375)), QPoint(274 - 170, 187 - 50));
}

QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
