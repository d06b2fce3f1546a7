/*
 * Drives the calendar dialog through Qt Test, checking month paging, day toggling, the
 * weekly-holiday buttons, the rule editor, help requests, and how the holiday files are saved or
 * left alone. Each test builds a Window that owns a fixture for a chosen today date, a Holidays
 * object over the fixture's share folder or a given folder, recording fakes for messages and help,
 * and the dialog wired to all of them. Show must run before any widget lookup or click: it loads
 * both holiday parts, prepares the dialog for a mode, and waits until the window is exposed.
 * Checks then read widget state, pixel colours grabbed from the grid, the Holidays object, and the
 * files on disk.
 */
#include "CalendarFixture.h"

#include "calendar/CalenderGrid.h"
#include "calendar/UCalender.h"
#include "ui/Fonts.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Records every message the dialog shows and always answers MsgOk, so the dialog carries on as if
// the user confirmed.
class FakeMessages : public MessageService {
  public:
    // The kind, the unnamed int and the parent are ignored; only the text and the help context are
    // kept.
    int Show(const QString& text, MsgKind, int, int helpContext, QWidget*) override {
        texts << text;
        contexts << helpContext;
        return MsgOk;
    }
    // texts and contexts grow together, one entry per call, so the same index pairs a message with
    // its help context.
    QStringList texts;
    QList<int> contexts;
};

// Keeps the help contexts in call order, so helpContexts can compare the whole sequence.
class FakeHelp : public HelpService {
  public:
    void ShowHelp(int context) override { contexts << context; }
    QList<int> contexts;
};

// One calendar window over a fixture, shown (not modal) in the given mode.
struct Window {
    // Members are built in declaration order, so f exists before holidays reads f.share, and
    // holidays, messages and help exist before dialog is built from them.
    CalendarFixture f;
    Holidays holidays;
    FakeMessages messages;
    FakeHelp help;
    TCalender dialog;

    // An empty shareFolder means the fixture's share folder; saveFailureKeepsDialogOpen passes a
    // folder that does not exist.
    Window(const QDate& today, const QString& shareFolder = {})
        : f(today), holidays(shareFolder.isEmpty() ? f.share : shareFolder),
          dialog(holidays, *f.state, messages, help) {}

    void Show(CalenderMode mode) {
        // Both parts are reloaded on every Show, so a second Show after cancel reads what the
        // files hold again.
        holidays.LoadHolidays(BothParts);
        dialog.Prepare(mode, QRect(100, 100, 800, 600));
        dialog.show();
        // QVERIFY inside this void helper only returns from Show; the failure is recorded and the
        // calling test keeps running.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
    // qFatal stops the whole run instead of returning null, so a renamed widget fails at once
    // rather than crashing later on a null pointer.
    template <class T> T* Child(const QString& name) {
        T* w = dialog.findChild<T*>(name);
        if (!w)
            qFatal("no child %s", qPrintable(name));
        return w;
    }
    QString Caption() { return Child<QLabel>(u"PnlMonth"_s)->text(); }
    // Clicks the centre of the cell rectangle in grid coordinates; row 0 holds the weekday
    // headings and column 0 is Sunday, as the tests' own comments show.
    void ClickCell(int column, int row) {
        QTest::mouseClick(dialog.Grid(), Qt::LeftButton, {},
                          dialog.Grid()->CellRect(column, row).center());
    }
    // Whether any pixel of the cell has exactly that colour.
    bool CellHas(int column, int row, const QColor& color) {
        // Grabs the grid as it is painted now and scans every pixel of the cell, comparing rgb()
        // so alpha is ignored; it returns on the first match, and an empty rectangle gives false.
        const QImage image = dialog.Grid()->grab().toImage();
        const QRect r = dialog.Grid()->CellRect(column, row);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixelColor(x, y).rgb() == color.rgb())
                    return true;
        return false;
    }
    QColor CellBackground(int column, int row) {
        const QRect r = dialog.Grid()->CellRect(column, row);
        // Samples one pixel in from the top-left corner, so the pixel read lies inside the cell
        // rather than on its edge.
        return dialog.Grid()->grab().toImage().pixelColor(r.topLeft() + QPoint(1, 1));
    }
};
} // namespace

class TestCalendarWindow : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // Test mode must be on before any window is made, so the tests use the test locations of
        // QStandardPaths.
        QStandardPaths::setTestModeEnabled(true);
        RegisterFontSubstitutes();
    }

    void monthCalendarShowsToday();
    void keysStopAtRangeEnds_data();
    void keysStopAtRangeEnds();
    void monthModeChangesNothing();
    void clickTogglesDay();
    void okPutsMarksIntoCards();
    void cancelRestoresFiles();
    void ruleEditor();
    void yearButtonAppliesRules();
    void helpContexts();
    void saveFailureKeepsDialogOpen();
};

// 2012/03/31 is a Saturday in the last column of row 5.
void TestCalendarWindow::monthCalendarShowsToday() {
    Window w(QDate(2012, 3, 31));
    w.Show(CalenderMode::MonthCalendar);
    QCOMPARE(w.dialog.windowTitle(), u"カレンダー"_s);
    QVERIFY(w.Child<QPushButton>(u"OKBtnEnter"_s)->isVisible());
    QVERIFY(!w.Child<QPushButton>(u"OKBtn"_s)->isVisible());
    QVERIFY(!w.Child<QListWidget>(u"SijiLB"_s)->isVisible());
    QCOMPARE(w.Caption(), u"2012年 3月"_s);
    // The expected position depends on the rectangle passed to Prepare in Show.
    QCOMPARE(w.dialog.pos(), QPoint(120, 130));

    // The today cell is expected in the palette's ToolTipBase colour and other day cells in Base.
    const QColor today = w.dialog.palette().color(QPalette::ToolTipBase);
    const QColor base = w.dialog.palette().color(QPalette::Base);
    QCOMPARE(w.dialog.Month().DayOfCell(6, 5), 31);
    QCOMPARE(w.CellBackground(6, 5), today);
    QCOMPARE(w.CellBackground(5, 5), base);
    QVERIFY(w.CellHas(0, 2, Qt::red));   // Sunday the 4th
    QVERIFY(!w.CellHas(1, 2, Qt::red));  // Monday the 5th
    QVERIFY(w.CellHas(0, 0, Qt::red));   // 日
    QVERIFY(w.CellHas(6, 0, Qt::blue));  // 土
    QVERIFY(w.CellHas(4, 1, Qt::black)); // Thursday the 1st

    // Period pages forward one month; April holds no today, so TodayCell reports 99.
    QTest::keyClick(&w.dialog, Qt::Key_Period);
    QCOMPARE(w.Caption(), u"2012年 4月"_s);
    QCOMPARE(w.CellBackground(6, 5), base);
    QCOMPARE(w.dialog.Month().TodayCell(), 99);

    // Return on the focused widget accepts the dialog, which then hides with result Accepted.
    QTest::keyClick(w.dialog.focusWidget(), Qt::Key_Return);
    QVERIFY(!w.dialog.isVisible());
    QCOMPARE(w.dialog.result(), int(QDialog::Accepted));
}

void TestCalendarWindow::keysStopAtRangeEnds_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("caption");
    // Starting from June 2012, 40 presses overshoot both ends: comma stops 17 months back at
    // January 2011, period stops 18 months on at December 2013.
    QTest::newRow(",") << int(Qt::Key_Comma) << u"2011年 1月"_s;
    QTest::newRow(".") << int(Qt::Key_Period) << u"2013年 12月"_s;
}

void TestCalendarWindow::keysStopAtRangeEnds() {
    QFETCH(int, key);
    QFETCH(QString, caption);
    Window w(QDate(2012, 6, 15));
    w.Show(CalenderMode::HolidaySetting);
    // The keys page the months wherever the focus is, an editor included.
    w.Child<QSpinBox>(u"Ed1Month"_s)->setFocus();
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(w.Child<QSpinBox>(u"Ed1Month"_s), Qt::Key(key));
    QCOMPARE(w.Caption(), caption);
    // The keys page the months and leave the spin box at 6.
    QCOMPARE(w.Child<QSpinBox>(u"Ed1Month"_s)->value(), 6);
}

void TestCalendarWindow::monthModeChangesNothing() {
    Window w(QDate(2012, 5, 15));
    w.Show(CalenderMode::MonthCalendar);
    // In month mode a click on a day toggles nothing, and Escape below writes no dates file.
    w.ClickCell(2, 3); // Tuesday 2012/05/15
    QVERIFY(w.holidays.HolidayDates().isEmpty());
    QCOMPARE(w.holidays.ChangedParts(), 0);
    QTest::keyClick(&w.dialog, Qt::Key_Escape);
    QVERIFY(!w.dialog.isVisible());
    QVERIFY(!QFile::exists(w.holidays.DatesPath()));
}

void TestCalendarWindow::clickTogglesDay() {
    Window w(QDate(2012, 5, 15));
    w.Show(CalenderMode::HolidaySetting);
    QCOMPARE(w.dialog.windowTitle(), u"職場の休日の設定"_s);
    QVERIFY(!w.CellHas(2, 3, Qt::red));
    w.ClickCell(2, 3);
    QCOMPARE(w.holidays.HolidayDates(), QStringList{u"2012/05/15"_s});
    QVERIFY(w.CellHas(2, 3, Qt::red));
    w.ClickCell(2, 3);
    QVERIFY(w.holidays.HolidayDates().isEmpty());
    QVERIFY(!w.CellHas(2, 3, Qt::red));
    // None of these three clicks adds a date: a Sunday, the heading row and an empty cell.
    w.ClickCell(0, 3); // a Sunday: red by the weekday, not a listed date
    w.ClickCell(2, 0); // the heading
    w.ClickCell(0, 1); // no day
    QVERIFY(w.holidays.HolidayDates().isEmpty());
}

// Saturday becomes a weekly holiday; OK writes the file and marks every Saturday on the card.
void TestCalendarWindow::okPutsMarksIntoCards() {
    Window w(QDate(2012, 5, 15));
    // The mark flag makes OK write the holiday mark into the cards.
    w.f.state->master.holidayMark = true;
    CardRecord card = w.f.MakeCard(101);
    // memoColumn is indexed by day minus one, so index 18 is the 19th; an existing memo there must
    // survive.
    card.Current().memoColumn[18] = u"出張"_s; // Saturday 2012/05/19
    w.f.WriteCard(card);
    w.Show(CalenderMode::HolidaySetting);
    // BtnWeek1 starts checked, and clicking BtnWeek7 turns the Saturday column red at once, before
    // anything is saved.
    QVERIFY(w.Child<QToolButton>(u"BtnWeek1"_s)->isChecked());
    QVERIFY(!w.CellHas(6, 2, Qt::red));
    QTest::mouseClick(w.Child<QToolButton>(u"BtnWeek7"_s), Qt::LeftButton);
    QVERIFY(w.CellHas(6, 2, Qt::red));
    QTest::mouseClick(w.Child<QPushButton>(u"OKBtn"_s), Qt::LeftButton);
    QVERIFY(!w.dialog.isVisible());
    QVERIFY(w.messages.texts.isEmpty());
    // The file is compared byte for byte, CRLF line ends included.
    QCOMPARE(ReadBytes(w.holidays.DatesPath()), QByteArray("1000001\r\n"));
    const CardRecord after = w.f.ReadCard(101);
    QCOMPARE(after.Current().memoColumn[11], u"休"_s); // Saturday 2012/05/12
    QCOMPARE(after.Current().memoColumn[18], u"出張"_s);
    QCOMPARE(after.Current().memoColumn[12], u"休"_s);  // Sunday 2012/05/13
    // Marks reach into the previous month too: index 27 of Previous() is 2012/04/28.
    QCOMPARE(after.Previous().memoColumn[27], u"休"_s); // Saturday 2012/04/28
    // Index 13 is Monday 2012/05/14, which stays empty.
    QVERIFY(after.Current().memoColumn[13].isEmpty());
}

void TestCalendarWindow::cancelRestoresFiles() {
    Window w(QDate(2012, 5, 15));
    // The dates file holds the weekly line followed by one listed date.
    w.f.WriteShareFile(kHolidayDatesFileName, "1000000\r\n2012/05/03\r\n");
    w.Show(CalenderMode::HolidaySetting);
    w.ClickCell(4, 1); // Thursday 2012/05/03 off the list
    w.ClickCell(5, 1); // Friday 2012/05/04 on
    QTest::mouseClick(w.Child<QToolButton>(u"BtnWeek7"_s), Qt::LeftButton);
    // Delete is disabled until a rule line is selected; a right-click on the line does not enable
    // it.
    QTest::mouseClick(w.Child<QPushButton>(u"BtnDel"_s), Qt::LeftButton);
    QVERIFY(!w.Child<QPushButton>(u"BtnDel"_s)->isEnabled());
    auto* list = w.Child<QListWidget>(u"SijiLB"_s);
    QTest::mouseClick(list->viewport(), Qt::RightButton, {},
                      list->visualItemRect(list->item(0)).center());
    QVERIFY(!w.Child<QPushButton>(u"BtnDel"_s)->isEnabled());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QVERIFY(w.Child<QPushButton>(u"BtnDel"_s)->isEnabled());
    QTest::mouseClick(w.Child<QPushButton>(u"BtnDel"_s), Qt::LeftButton);
    // The fixture starts with 16 rules, so deleting one leaves 15.
    QCOMPARE(w.holidays.HolidayRules().size(), 15);
    QTest::mouseClick(w.Child<QPushButton>(u"CancelBtn"_s), Qt::LeftButton);
    QVERIFY(!w.dialog.isVisible());
    // Cancel restores the weekly holidays, the dates and the rules from the files and writes
    // nothing, so no rules file appears.
    QCOMPARE(w.holidays.WeeklyHolidays(), u"1000000"_s);
    QCOMPARE(w.holidays.HolidayDates(), QStringList{u"2012/05/03"_s});
    QCOMPARE(w.holidays.HolidayRules().size(), 16);
    QVERIFY(!QFile::exists(w.holidays.RulesPath()));
    QCOMPARE(ReadBytes(w.holidays.DatesPath()), QByteArray("1000000\r\n2012/05/03\r\n"));

    // Show reloads the files, so the buttons and the list match the files again.
    w.Show(CalenderMode::HolidaySetting); // the buttons show the files again
    QVERIFY(!w.Child<QToolButton>(u"BtnWeek7"_s)->isChecked());
    QCOMPARE(w.Child<QListWidget>(u"SijiLB"_s)->count(), 16);
}

void TestCalendarWindow::ruleEditor() {
    Window w(QDate(2012, 5, 15));
    // Only two rules are on file here, so adding one gives three lines.
    w.f.WriteShareFile(kHolidayRulesFileName, EncodeTextLines({u"  1/ 1"_s, u" 12/31"_s}));
    w.Show(CalenderMode::HolidaySetting);
    auto* add = w.Child<QPushButton>(u"BtnAdd"_s);
    auto* del = w.Child<QPushButton>(u"BtnDel"_s);
    auto* list = w.Child<QListWidget>(u"SijiLB"_s);
    QVERIFY(!add->isEnabled() && !del->isEnabled());
    QVERIFY(!w.Child<QSpinBox>(u"Ed2Month"_s)->isEnabled());

    auto* month = w.Child<QSpinBox>(u"Ed1Month"_s);
    month->setFocus();
    // Up raises the month from 6 to 7.
    QTest::keyClick(month, Qt::Key_Up); // 7
    w.Child<QSpinBox>(u"Ed1Day"_s)->setValue(20);
    QTest::mouseClick(w.Child<QCheckBox>(u"CBxFurikae"_s), Qt::LeftButton);
    QVERIFY(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    // After adding, Add stays disabled until the date changes, and the new line is current and
    // selected, which enables Delete.
    QVERIFY(!add->isEnabled());
    QVERIFY(del->isEnabled());
    const QString line = u"  7/20 日曜なら翌月曜も休日"_s;
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->currentItem()->text(), line);
    QVERIFY(list->currentItem()->isSelected());
    // The new 7/20 line sits between 1/1 and 12/31.
    QCOMPARE(w.holidays.HolidayRules().at(1), line);

    // The same date again adds nothing.
    w.Child<QSpinBox>(u"Ed1Day"_s)->setValue(21);
    w.Child<QSpinBox>(u"Ed1Day"_s)->setValue(20);
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(list->count(), 3);

    // The second radio button switches to the weekday-in-month form: the first month editor is
    // disabled and the second is enabled.
    QTest::mouseClick(w.Child<QRadioButton>(u"RadioBtn2"_s), Qt::LeftButton);
    QVERIFY(!month->isEnabled());
    QVERIFY(w.Child<QSpinBox>(u"Ed2Month"_s)->isEnabled());
    w.Child<QComboBox>(u"DDList1"_s)->setCurrentIndex(2);
    w.Child<QComboBox>(u"DDList2"_s)->setCurrentIndex(1);
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(list->currentItem()->text(), u"  6/   第 3 月曜日"_s);

    // Select two lines and delete them.
    list->clearSelection();
    list->item(0)->setSelected(true);
    list->item(3)->setSelected(true);
    QTest::mouseClick(del, Qt::LeftButton);
    QVERIFY(!del->isEnabled());
    QCOMPARE(w.holidays.HolidayRules(), (QStringList{u"  6/   第 3 月曜日"_s, line}));
    // Only the rules part is marked changed, so OK writes the rules file and never creates a dates
    // file.
    QCOMPARE(w.holidays.ChangedParts(), int(RulesPart));

    QTest::mouseClick(w.Child<QPushButton>(u"OKBtn"_s), Qt::LeftButton);
    QCOMPARE(*ReadTextFile(w.holidays.RulesPath()), (QStringList{u"  6/   第 3 月曜日"_s, line}));
    QVERIFY(!QFile::exists(w.holidays.DatesPath()));
}

void TestCalendarWindow::yearButtonAppliesRules() {
    Window w(QDate(2012, 5, 15));
    w.Show(CalenderMode::HolidaySetting);
    // Period moves the view to June 2012, yet the next-year button still sets the dates for 2013:
    // 16 dates from 2013/01/01 to 2013/12/31.
    QTest::keyClick(&w.dialog, Qt::Key_Period); // the shown month does not choose the year
    QTest::mouseClick(w.Child<QToolButton>(u"BtnNextYear"_s), Qt::LeftButton);
    QCOMPARE(w.holidays.HolidayDates().size(), 16);
    QCOMPARE(w.holidays.HolidayDates().first(), u"2013/01/01"_s);
    QCOMPARE(w.holidays.HolidayDates().last(), u"2013/12/31"_s);
    // Five commas page back from June to January 2012.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&w.dialog, Qt::Key_Comma);
    QCOMPARE(w.Caption(), u"2012年 1月"_s);
    QVERIFY(!w.CellHas(1, 2, Qt::red)); // 2012/01/09 not set
    // The this-year button applies the rules to 2012, which turns the cell for 2012/01/09 red.
    QTest::mouseClick(w.Child<QToolButton>(u"BtnThisYear"_s), Qt::LeftButton);
    QVERIFY(w.CellHas(1, 2, Qt::red));
}

void TestCalendarWindow::helpContexts() {
    Window w(QDate(2012, 5, 15));
    w.Show(CalenderMode::MonthCalendar);
    // F1 in month mode asks for context 170; in holiday setting, both F1 and HelpBtn ask for 180.
    QTest::keyClick(w.dialog.focusWidget(), Qt::Key_F1);
    // reject hides the dialog so that the next Show can open it in the other mode.
    w.dialog.reject();
    w.Show(CalenderMode::HolidaySetting);
    QTest::keyClick(w.dialog.focusWidget(), Qt::Key_F1);
    QTest::mouseClick(w.Child<QPushButton>(u"HelpBtn"_s), Qt::LeftButton);
    QCOMPARE(w.help.contexts, (QList<int>{170, 180, 180}));
}

// A dates file that cannot be written is reported and the window stays open; cancel then
// goes back to what the files hold.
void TestCalendarWindow::saveFailureKeepsDialogOpen() {
    // A share folder that does not exist makes writing the dates file fail.
    Window w(QDate(2012, 5, 15), u"/nonexistent-share-folder"_s);
    w.Show(CalenderMode::HolidaySetting);
    w.ClickCell(2, 3);
    QTest::mouseClick(w.Child<QPushButton>(u"OKBtn"_s), Qt::LeftButton);
    // The failed save keeps the dialog open and shows exactly one message, with help context 180.
    QVERIFY(w.dialog.isVisible());
    QCOMPARE(w.messages.texts.size(), 1);
    QVERIFY(w.messages.texts[0].startsWith(u"休日の設定を保存出来ません。"_s));
    QVERIFY(w.messages.texts[0].contains(kHolidayDatesFileName));
    QCOMPARE(w.messages.contexts, QList<int>{180});
    QTest::mouseClick(w.Child<QPushButton>(u"CancelBtn"_s), Qt::LeftButton);
    QVERIFY(!w.dialog.isVisible());
    // Cancel drops the toggled date; nothing could be loaded from the missing folder, so the dates
    // are empty.
    QVERIFY(w.holidays.HolidayDates().isEmpty());
}

// QTEST_MAIN supplies main and the application object; the .moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestCalendarWindow)
#include "tst_calendar_window.moc"
