#include "admin/AdminCommands.h"
#include "admin/USettei.h"
#include "admin/UfCell.h"
#include "admin/UfKey.h"
#include "support/TfTCFixture.h"
#include "timeclock/BoardGrid.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {
// Employees on the board, and the master's headings and key options as given.
void Install(Fixture& f, const QList<CardRecord>& cards, const QList<QString>& headings,
             bool padKeys = false) {
    f.Register(cards);
    TTCH m;
    LoadMaster(f.ctx.folders.data, m);
    for (int i = 0; i < headings.size(); ++i)
        m.groupNames[i] = headings[i];
    m.numPadKeys = padKeys;
    QVERIFY(SaveMaster(f.ctx.folders.data, m).ok);
}

QStringList Column(const QTableWidget* g, int column) {
    QStringList t;
    for (int r = 0; r < g->rowCount(); ++r) {
        const QTableWidgetItem* it = g->item(r, column);
        t << (it ? it->text() : QString());
    }
    while (!t.isEmpty() && t.last().isEmpty())
        t.removeLast();
    return t;
}

void Press(QWidget* w, Qt::Key key, int times) {
    for (int i = 0; i < times; ++i)
        QTest::keyClick(w, key);
}
} // namespace

class TestCellKey : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cell_countsStayAboveUsedColumnAndRow();
    void cell_sampleClicksAndFont();
    void cell_okAppliesToBoardAndFile();
    void cell_fewerColumnsMoveTheSelection();
    void cell_cancelAndWriteFailureChangeNothing();
    void key_notModalAndViews();
    void key_columnsAndCapacity();
    void key_placementInSettings();
    void key_madeAtFirstUse();
    void key_damagedSizeFallsBack_data();
    void key_damagedSizeFallsBack();
    void key_inEveryModeAndForTheOptions();
    void key_fromTheOptionsDialog();
};

void TestCellKey::cell_countsStayAboveUsedColumnAndRow() {
    Fixture f;
    Install(f, {Employee(101, 'A', 5, 3, u"青木"_s), Employee(102, 'B', 1, 12, u"井上"_s)},
            {u"営業"_s});
    auto w = f.Start();
    FakeFontDialog fonts;
    TfCell d(w->State(), *w->Board(), fonts, f.messages, &f.help, w.get());
    d.Prepare();
    d.show();
    QCOMPARE(d.windowTitle(), u"セルの表示の設定"_s);
    QCOMPARE(d.UpDC()->value(), 8);
    QCOMPARE(d.UpDR()->value(), 21);
    // Arrow keys: never at or below the last used column 5 and row 12.
    Press(d.UpDC(), Qt::Key_Down, 5);
    QCOMPARE(d.UpDC()->value(), 6);
    Press(d.UpDR(), Qt::Key_Down, 12);
    QCOMPARE(d.UpDR()->value(), 13);
    Press(d.UpDC(), Qt::Key_PageUp, 20);
    QCOMPARE(d.UpDC()->value(), 107);
    Press(d.UpDR(), Qt::Key_PageUp, 20);
    QCOMPARE(d.UpDR()->value(), 108);
    d.reject();

    // First showing: 30 pixels right of and below the main window's corner, then left alone.
    QCOMPARE(d.pos(), w->frameGeometry().topLeft() + QPoint(30, 30));
    d.move(d.pos() + QPoint(5, 5));
    const QPoint moved = d.pos();
    d.Prepare();
    QCOMPARE(d.pos(), moved);
    QCOMPARE(d.UpDC()->value(), 8); // every showing starts from the board
}

void TestCellKey::cell_sampleClicksAndFont() {
    Fixture f;
    Install(f, {Employee(101, 'A', 0, 1, u"青木"_s)}, {u"営業"_s});
    auto w = f.Start();
    FakeFontDialog fonts;
    TfCell d(w->State(), *w->Board(), fonts, f.messages, &f.help, w.get());
    d.Prepare();
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The sample starts as the board's cell.
    QCOMPARE(d.SampleSize(), QSize(64, 24));
    QCOMPARE(d.SampleOffset(), w->Board()->TextOffset());
    QCOMPARE(d.SampleFont(), w->Board()->BoardFont());
    QCOMPARE(d.EdNa()->text(), u"苗字 文字"_s);
    const QWidget* area = w->Board()->viewport();
    QCOMPARE(d.LbCRon()->text(), u"横 "_s + QString::number(area->width() / 65) + u" 列 × 縦 "_s +
                                     QString::number(area->height() / 25) + u" 行"_s);

    QTest::mouseClick(d.PBox(), Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(d.SampleSize(), QSize(6, 6));
    QCOMPARE(d.SampleOffset(), 2); // never below 2
    QCOMPARE(d.LbCRon()->text(), u"横 "_s + QString::number(area->width() / 7) + u" 列 × 縦 "_s +
                                     QString::number(area->height() / 7) + u" 行"_s);
    QTest::mouseClick(d.PBox(), Qt::LeftButton, {}, QPoint(7, 40));
    QTest::mouseClick(d.PBox(), Qt::LeftButton, {}, QPoint(40, 7));
    QCOMPARE(d.SampleSize(), QSize(6, 6));

    // A tall cell: the text sits in its middle.
    QTest::mouseClick(d.PBox(), Qt::LeftButton, {}, QPoint(122, 102));
    QCOMPARE(d.SampleSize(), QSize(120, 100));
    const int textHeight = QFontMetrics(d.SampleFont()).boundingRect(u"1"_s).height();
    QCOMPARE(d.SampleOffset(), (100 - textHeight) / 2);

    // The painted sample: white cell, silver frame, the text from the offset on.
    d.EdNa()->selectAll();
    QTest::keyClicks(d.EdNa(), u"MMMM"_s);
    QCOMPARE(d.EdNa()->text(), u"MMMM"_s);
    QImage img = d.PBox()->grab().toImage();
    const qreal dpr = img.devicePixelRatio();
    auto px = [&](int x, int y) { return img.pixelColor(int(x * dpr), int(y * dpr)); };
    QCOMPARE(px(2, 50), QColor(192, 192, 192));
    QCOMPARE(px(121, 50), QColor(192, 192, 192));
    QCOMPARE(px(60, 2), QColor(192, 192, 192));
    QCOMPARE(px(60, 101), QColor(192, 192, 192));
    QCOMPARE(px(150, 50), QColor(Qt::white));
    int firstInk = -1;
    for (int x = 3; x < 121 && firstInk < 0; ++x)
        for (int y = 3; y < 101; ++y)
            if (px(x, y) != QColor(Qt::white)) {
                firstInk = x;
                break;
            }
    QVERIFY(firstInk >= 2 + d.SampleOffset());
    QVERIFY(firstInk <= 2 + d.SampleOffset() + 4);

    // The font dialog opens on the sample font; a cancelled dialog changes nothing.
    const QFont before = d.SampleFont();
    QTest::mouseClick(d.BtnFont(), Qt::LeftButton);
    QCOMPARE(fonts.opened.size(), 1);
    QCOMPARE(fonts.opened[0], before);
    QCOMPARE(d.SampleFont(), before);
    QFont big(u"ＭＳ ゴシック"_s);
    big.setPointSize(40);
    big.setBold(true);
    fonts.answers << big;
    QTest::mouseClick(d.BtnFont(), Qt::LeftButton);
    QCOMPARE(d.SampleFont().family(), u"ＭＳ ゴシック"_s);
    QCOMPARE(d.SampleFont().pointSize(), 40);
    QVERIFY(d.SampleFont().bold());
    const int bigHeight = QFontMetrics(d.SampleFont()).boundingRect(u"1"_s).height();
    QVERIFY(bigHeight > textHeight);
    QCOMPARE(d.SampleOffset(), std::max(2, (100 - bigHeight) / 2));
    QCOMPARE(d.SampleSize(), QSize(120, 100));
    d.reject();
    // Nothing reached the board.
    QCOMPARE(w->Board()->BoardFont().pointSize(), 11);
    QCOMPARE(w->State().master.cellWidth, 64);
}

void TestCellKey::cell_okAppliesToBoardAndFile() {
    Fixture f;
    FakeFontDialog fonts;
    f.ctx.fonts = &fonts;
    Install(f, {Employee(101, 'A', 0, 1, u"青木"_s)}, {u"営業"_s});
    auto w = f.Start();
    int sampleOffset = -1;
    // The administrator's part: 10 columns, 20 rows, a 90 × 30 cell, a 14-point font, OK.
    w->Admin()->SetCellRunner([&](TfCell& d) {
        d.Prepare();
        d.show();
        Press(d.UpDC(), Qt::Key_Up, 2);
        Press(d.UpDR(), Qt::Key_Down, 1);
        QTest::mouseClick(d.PBox(), Qt::LeftButton, {}, QPoint(92, 32));
        QFont chosen(u"ＭＳ Ｐゴシック"_s);
        chosen.setPointSize(14);
        fonts.answers << chosen;
        QTest::mouseClick(d.BtnFont(), Qt::LeftButton);
        sampleOffset = d.SampleOffset();
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        return d.result() == QDialog::Accepted && !d.isVisible();
    });
    QAction* cell = w->Action(u"ActCell"_s);
    QVERIFY(!cell->isEnabled()); // admin mode only
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(w->CurrentMode(), Mode::Admin);
    QVERIFY(cell->isEnabled());
    cell->trigger();
    QVERIFY(sampleOffset >= 2);
    QVERIFY(f.messages.shown.isEmpty());

    auto check = [&](TfTC& win) {
        const TTCH& m = win.State().master;
        QCOMPARE(m.boardColumns, 10);
        QCOMPARE(m.boardRows, 20);
        QCOMPARE(m.cellWidth, 90);
        QCOMPARE(m.cellHeight, 30);
        QCOMPARE(m.fontName, u"ＭＳ Ｐゴシック"_s);
        QCOMPARE(m.fontSize, 14);
        QCOMPARE(m.fontStyle, quint8(0));
        BoardGrid* b = win.Board();
        b->ScrollToOrigin();
        QCOMPARE(b->BoardFont().pointSize(), 14);
        QCOMPARE(b->TextOffset(), sampleOffset);
        QCOMPARE(b->CellRect(1, 2), QRect(91, 62, 90, 30));
        int c = -1, r = -1;
        QVERIFY(b->CellAt(QPoint(9 * 91 + 1, 19 * 31 + 1), &c, &r));
        QCOMPARE(QPoint(c, r), QPoint(9, 19));
        QVERIFY(!b->CellAt(QPoint(10 * 91 + 1, 1), &c, &r));
        QVERIFY(!b->CellAt(QPoint(1, 20 * 31 + 1), &c, &r));
        // A heading cell (column 2, never the selected one) is 90 × 30 pixels of maroon,
        // then a grid line, then the next heading.
        const QImage img = b->viewport()->grab().toImage();
        const qreal dpr = img.devicePixelRatio();
        auto px = [&](int x, int y) { return img.pixelColor(int(x * dpr), int(y * dpr)); };
        QCOMPARE(px(182, 0), QColor(128, 0, 0));
        QCOMPARE(px(271, 29), QColor(128, 0, 0));
        QVERIFY(px(272, 29) != QColor(128, 0, 0));
        QVERIFY(px(271, 30) != QColor(128, 0, 0));
        QCOMPARE(px(273, 0), QColor(128, 0, 0));
    };
    check(*w); // at once
    TTCH file;
    LoadMaster(f.ctx.folders.data, file);
    QCOMPARE(file.boardColumns, 10);
    QCOMPARE(file.boardRows, 20);
    QCOMPARE(file.cellWidth, 90);
    QCOMPARE(file.cellHeight, 30);
    QCOMPARE(file.fontName, u"ＭＳ Ｐゴシック"_s);
    QCOMPARE(file.fontSize, 14);
    QCOMPARE(file.groupNames[0], u"営業"_s); // the rest of the record as it was
    w.reset();
    auto again = f.Start();
    check(*again); // after a restart
}

void TestCellKey::cell_fewerColumnsMoveTheSelection() {
    Fixture f;
    Install(f, {Employee(101, 'A', 0, 1, u"青木"_s)}, {u"営業"_s});
    auto w = f.Start();
    // Admin mode through its tab: the board scrolls, so any cell can be selected.
    QTabBar* bar = w->Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(w->CurrentMode(), Mode::Admin);
    w->Board()->Select(7, 12);
    QCOMPARE(QPoint(w->Board()->SelectedColumn(), w->Board()->SelectedRow()), QPoint(7, 12));
    w->Admin()->SetCellRunner([](TfCell& d) {
        d.Prepare();
        Press(d.UpDC(), Qt::Key_Down, 2);
        Press(d.UpDR(), Qt::Key_Down, 10);
        d.PressOk();
        return d.result() == QDialog::Accepted;
    });
    w->Action(u"ActCell"_s)->trigger();
    QCOMPARE(w->State().master.boardColumns, 6);
    QCOMPARE(w->State().master.boardRows, 11);
    // The selected cell is one of the board's again, and the commands follow it.
    QCOMPARE(QPoint(w->Board()->SelectedColumn(), w->Board()->SelectedRow()), QPoint(5, 10));
    QVERIFY(w->Action(u"ActSample"_s)->isEnabled());
}

void TestCellKey::cell_cancelAndWriteFailureChangeNothing() {
    Fixture f;
    Install(f, {Employee(101, 'A', 0, 1, u"青木"_s)}, {u"営業"_s});
    auto w = f.Start();
    FakeFontDialog fonts;
    TfCell d(w->State(), *w->Board(), fonts, f.messages, &f.help, w.get());
    const QByteArray bytes = f.Bytes(kMasterFileName);
    d.Prepare();
    d.show();
    Press(d.UpDC(), Qt::Key_Up, 3);
    QTest::mouseClick(d.PBox(), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::keyClick(&d, Qt::Key_Escape);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(f.Bytes(kMasterFileName), bytes);
    QCOMPARE(w->State().master.boardColumns, 8);
    QCOMPARE(w->Board()->CellRect(0, 0).size(), QSize(64, 24));

    // TC100.dat cannot be replaced: the message, the dialog stays open, the board as it was.
    QVERIFY(QFile::remove(f.Data(kMasterFileName)));
    QVERIFY(QDir(f.ctx.folders.data).mkdir(kMasterFileName));
    d.Prepare();
    d.show();
    Press(d.UpDC(), Qt::Key_Up, 3);
    QTest::mouseClick(d.PBox(), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown[0].kind, MsgKind::Error);
    QVERIFY(d.isVisible());
    QCOMPARE(w->State().master.boardColumns, 8);
    QCOMPARE(w->State().master.cellWidth, 64);
    QCOMPARE(w->Board()->CellRect(0, 0).size(), QSize(64, 24));
    d.reject();
    // Help.
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == u"ヘルプ(&H)"_s)
            QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(f.help.contexts, QList<int>{140});
}

void TestCellKey::key_notModalAndViews() {
    Fixture f;
    Install(f,
            {Employee(101, 'Z', 0, 3, u"青木"_s), Employee(102, 'A', 1, 1, u"井上"_s),
             Employee(103, 'M', 0, 1, u"上田"_s)},
            {u"営業"_s, u"製造"_s});
    auto w = f.Start();
    TfKey k(w->State(), f.settings, &f.help, w->frameGeometry().topLeft());
    QCOMPARE(k.windowTitle(), u"社員向けキーの一覧"_s);
    k.ShowList();
    QVERIFY(QTest::qWaitForWindowExposed(&k));
    // A window of its own beside the main window, which still takes the keys.
    QVERIFY(k.isVisible());
    QVERIFY(!k.isModal());
    QCOMPARE(k.parentWidget(), nullptr);
    QCOMPARE(k.windowType(), Qt::Window);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    // Assigned keys first: board order, column by column, whatever the keys.
    QVERIFY(k.ViewButton(KeyView::Assigned)->isChecked());
    QCOMPARE(Column(k.KeyG(), 0), (QStringList{u" [M] → m"_s, u" [Z] → z"_s, u" [A] → a"_s}));
    QCOMPARE(Column(k.KeyG(), 1), (QStringList{u"上田"_s, u"青木"_s, u"井上"_s}));
    QCOMPARE(Column(k.KeyG(), 2), (QStringList{u"営業"_s, u"営業"_s, u"製造"_s}));
    QCOMPARE(k.SLbN()->text(), u"表示中：3 / 47"_s);
    QCOMPARE(k.KeyG()->rowCount(), 47);
    QCOMPARE(k.KeyG()->horizontalHeaderItem(0)->text(), u" キー→文字"_s);
    QCOMPARE(k.KeyG()->horizontalHeaderItem(1)->text(), u"社員　"_s);
    QCOMPARE(k.KeyG()->horizontalHeaderItem(2)->text(), u"グループ"_s);

    QTest::mouseClick(k.ViewButton(KeyView::All), Qt::LeftButton);
    QVERIFY(k.ViewButton(KeyView::All)->isChecked());
    QVERIFY(!k.ViewButton(KeyView::Assigned)->isChecked());
    const QStringList keys = Column(k.KeyG(), 0);
    QCOMPARE(keys.size(), 47);
    QCOMPARE(keys.first(), u" [0] → 0"_s);
    QCOMPARE(keys[10], u" [A] → a"_s);
    QCOMPARE(k.KeyG()->item(10, 1)->text(), u"井上"_s);
    QCOMPARE(k.KeyG()->item(10, 2)->text(), u"製造"_s);
    QCOMPARE(k.KeyG()->item(11, 1), nullptr);
    QCOMPARE(k.SLbN()->text(), u"表示中：47 / 47"_s);

    QTest::mouseClick(k.ViewButton(KeyView::Unassigned), Qt::LeftButton);
    const QStringList free = Column(k.KeyG(), 0);
    QCOMPARE(free.size(), 44);
    QVERIFY(!free.contains(u" [A] → a"_s));
    QCOMPARE(Column(k.KeyG(), 1), QStringList());
    QCOMPARE(k.SLbN()->text(), u"表示中：44 / 47"_s);

    // Enter and Esc close it; the next showing keeps the view of the button that is down.
    QTest::keyClick(k.KeyG(), Qt::Key_Return);
    QVERIFY(!k.isVisible());
    k.ShowList();
    QCOMPARE(k.CurrentView(), KeyView::Unassigned);
    QCOMPARE(k.SLbN()->text(), u"表示中：44 / 47"_s);
    QTest::keyClick(&k, Qt::Key_F1);
    QCOMPARE(f.help.contexts, QList<int>{190});
    QTest::keyClick(k.KeyG(), Qt::Key_Escape);
    QVERIFY(!k.isVisible());
    k.ShowList();
    k.CloseList();
    QVERIFY(!k.isVisible());
}

void TestCellKey::key_columnsAndCapacity() {
    Fixture f;
    Install(f, {Employee(101, 'A', 0, 1, u"長谷川　健太郎"_s), Employee(102, 96, 2, 4, u"Bob"_s)},
            {u"営業"_s, QString(), u"第一製造部門の班"_s}, true);
    auto w = f.Start();
    TfKey k(w->State(), f.settings, &f.help, w->frameGeometry().topLeft());
    const int one = QFontMetrics(k.KeyG()->font()).horizontalAdvance(u"1"_s);
    QCOMPARE(k.CharWidth(), one);
    QCOMPARE(k.KeyG()->columnWidth(1), 190); // until first shown
    k.ShowList();
    // With the numeric-pad keys: 30 characters for the key, the longest name (14 bytes) and
    // heading (16 bytes) in code page 932 plus one.
    QCOMPARE(k.KeyG()->columnWidth(0), 30 * one);
    QCOMPARE(k.KeyG()->columnWidth(1), 15 * one);
    QCOMPARE(k.KeyG()->columnWidth(2), 17 * one);
    QCOMPARE(k.SLbN()->text(), u"表示中：2 / 62"_s);
    QCOMPARE(k.KeyG()->rowCount(), 62);
    QCOMPARE(Column(k.KeyG(), 0), (QStringList{u" [A] → a"_s, u" NumLock + テンキーの[0] → 0"_s}));
    k.CloseList();

    // Both key options off: 47 keys, a key column of 12 characters; short names and
    // headings keep the least widths of 6 and 8 characters.
    Fixture g;
    Install(g, {Employee(101, 'A', 0, 1, u"Al"_s)}, {u"営業"_s});
    auto w2 = g.Start();
    TfKey k2(w2->State(), g.settings, &g.help, w2->frameGeometry().topLeft());
    k2.ShowList();
    QCOMPARE(k2.SLbN()->text(), u"表示中：1 / 47"_s);
    QCOMPARE(k2.KeyG()->columnWidth(0), 12 * one);
    QCOMPARE(k2.KeyG()->columnWidth(1), 7 * one);
    QCOMPARE(k2.KeyG()->columnWidth(2), 9 * one);
    // The text of a full key fits its column in the fixed-pitch font.
    QVERIFY(QFontMetrics(k2.KeyG()->font()).horizontalAdvance(u" [A] → a"_s) <=
            k2.KeyG()->columnWidth(0));
}

void TestCellKey::key_placementInSettings() {
    Fixture f;
    Install(f, {}, {});
    auto w = f.Start();
    w->move(100, 80);
    {
        TfKey k(w->State(), f.settings, &f.help, w->frameGeometry().topLeft());
        QCOMPARE(k.pos(), w->frameGeometry().topLeft() + QPoint(20, 20));
        k.move(150, 160);
        k.resize(500, 400);
    }
    QCOMPARE(f.settings.ReadInt(u"SubWnd"_s, u"KeyL"_s, -1), 150);
    QCOMPARE(f.settings.ReadInt(u"SubWnd"_s, u"KeyT"_s, -1), 160);
    QCOMPARE(f.settings.ReadInt(u"SubWnd"_s, u"KeyW"_s, -1), 500);
    QCOMPARE(f.settings.ReadInt(u"SubWnd"_s, u"KeyH"_s, -1), 400);
    TfKey again(w->State(), f.settings, &f.help, w->frameGeometry().topLeft());
    QCOMPARE(again.pos(), QPoint(150, 160));
    QCOMPARE(again.size(), QSize(500, 400));
}

// The recorder makes the key list at its first use, not at start-up; with no place kept it
// still comes beside where the main window stood at start-up, and a list never used still
// writes its place at exit.
void TestCellKey::key_madeAtFirstUse() {
    auto keyLists = [] {
        int n = 0;
        for (QWidget* t : QApplication::topLevelWidgets())
            n += qobject_cast<TfKey*>(t) != nullptr;
        return n;
    };
    Fixture f;
    Install(f, {}, {});
    auto w = f.Start();
    QCOMPARE(keyLists(), 0);
    const QPoint start = w->frameGeometry().topLeft();
    w->move(start + QPoint(200, 100));
    TfKey* k = w->Admin()->KeyList();
    QVERIFY(k);
    QCOMPARE(keyLists(), 1);
    QCOMPARE(k->pos(), start + QPoint(20, 20));

    Fixture g;
    Install(g, {}, {});
    auto unused = g.Start();
    const QPoint corner = unused->frameGeometry().topLeft() + QPoint(20, 20);
    unused.reset();
    QCOMPARE(g.settings.ReadInt(u"SubWnd"_s, u"KeyL"_s, -1), corner.x());
    QCOMPARE(g.settings.ReadInt(u"SubWnd"_s, u"KeyT"_s, -1), corner.y());
}

// A stored size that no window can have here brings the key list back at its designed size.
void TestCellKey::key_damagedSizeFallsBack_data() {
    QTest::addColumn<QVariant>("width");
    QTest::addColumn<QVariant>("height");
    QTest::addColumn<bool>("widthKept");
    QTest::addColumn<bool>("heightKept");
    const QSize work = QGuiApplication::primaryScreen()->availableGeometry().size();
    QTest::newRow("zero") << QVariant(0) << QVariant(0) << false << false;
    QTest::newRow("negative") << QVariant(-300) << QVariant(250) << false << true;
    QTest::newRow("wider than the screen") << QVariant(work.width() + 1) << QVariant(250) << false
                                           << true;
    QTest::newRow("taller than the screen") << QVariant(300) << QVariant(work.height() + 1)
                                            << true << false;
    QTest::newRow("huge") << QVariant(2000000000) << QVariant(2000000000) << false << false;
    QTest::newRow("text") << QVariant(u"wide"_s) << QVariant(u"0x20"_s) << false << false;
    QTest::newRow("usable") << QVariant(300) << QVariant(250) << true << true;
}

void TestCellKey::key_damagedSizeFallsBack() {
    QFETCH(QVariant, width);
    QFETCH(QVariant, height);
    QFETCH(bool, widthKept);
    QFETCH(bool, heightKept);
    Fixture f;
    Install(f, {}, {});
    auto w = f.Start();
    QSize design;
    {
        MemorySettingsStore fresh;
        TfKey k(w->State(), fresh, &f.help, w->frameGeometry().topLeft());
        design = k.size();
    }
    f.settings.SetValue(u"SubWnd"_s, u"KeyW"_s, width);
    f.settings.SetValue(u"SubWnd"_s, u"KeyH"_s, height);
    TfKey k(w->State(), f.settings, &f.help, w->frameGeometry().topLeft());
    QCOMPARE(k.width(), widthKept ? width.toInt() : design.width());
    QCOMPARE(k.height(), heightKept ? height.toInt() : design.height());
    k.ShowList();
    QVERIFY(QTest::qWaitForWindowExposed(&k));
    QVERIFY(k.width() > 0 && k.height() > 0);
}

void TestCellKey::key_inEveryModeAndForTheOptions() {
    Fixture f;
    Install(f, {Employee(101, 'A', 0, 1, u"青木"_s)}, {u"営業"_s});
    auto w = f.Start();
    TfKey* k = w->Admin()->KeyList();
    QVERIFY(k);
    QVERIFY(!k->isVisible());
    QAction* list = w->Action(u"ActKeyList"_s);
    QCOMPARE(list->text(), u"社員向けキーの一覧(&L)..."_s);
    for (Qt::Key mode : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5}) {
        QTest::keyClick(w.get(), mode);
        QVERIFY(list->isEnabled());
        list->trigger();
        QVERIFY(k->isVisible());
        QCOMPARE(k->SLbN()->text(), u"表示中：1 / 47"_s);
        QTest::keyClick(k, Qt::Key_Escape);
        QVERIFY(!k->isVisible());
    }
    QCOMPARE(w->CurrentMode(), Mode::Admin);
    // The options dialog's button and the options command.
    w->Admin()->ShowKeyList();
    QVERIFY(k->isVisible());
    w->Admin()->CloseKeyList();
    QVERIFY(!k->isVisible());
    // The list shows the state of the moment it is shown.
    list->trigger();
    QCOMPARE(Column(k->KeyG(), 1), QStringList{u"青木"_s});
    k->move(140, 150);
    w.reset(); // its place is kept at exit
    QCOMPARE(f.settings.ReadInt(u"SubWnd"_s, u"KeyL"_s, -1), 140);
    QCOMPARE(f.settings.ReadInt(u"SubWnd"_s, u"KeyT"_s, -1), 150);
    auto again = f.Start();
    QCOMPARE(again->Admin()->KeyList()->pos(), QPoint(140, 150));
}

// The options dialog closes the key list before it opens, and its button opens it again while
// the dialog stays open: the list is a window of its own and takes clicks meanwhile, which a
// dialog modal to the whole program would not allow.
void TestCellKey::key_fromTheOptionsDialog() {
    Fixture f;
    Install(f, {Employee(101, 'A', 0, 1, u"青木"_s)}, {u"営業"_s});
    auto w = f.Start();
    TfKey* k = w->Admin()->KeyList();
    TSettei* options = w->Admin()->OptionsDialog();
    auto clickAll = [k] {
        // A click as the platform delivers it, through the key list's own window.
        k->ShowView(KeyView::Assigned);
        QToolButton* all = k->ViewButton(KeyView::All);
        QTest::mouseClick(k->windowHandle(), Qt::LeftButton, {},
                          all->mapTo(k, all->rect().center()));
        return k->CurrentView() == KeyView::All;
    };
    bool ran = false;
    w->Admin()->SetOptionsRunner([&] {
        QVERIFY(!k->isVisible());
        options->Prepare();
        options->show();
        QVERIFY(QTest::qWaitForWindowExposed(options));
        QCOMPARE(options->windowModality(), Qt::WindowModal);
        QTest::mouseClick(options->findChild<QPushButton*>(u"BtnItiran"_s), Qt::LeftButton);
        QVERIFY(k->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(k));
        QVERIFY(clickAll());
        options->hide();
        ran = true;
    });
    QTest::keyClick(w.get(), Qt::Key_F5);
    w->Action(u"ActKeyList"_s)->trigger();
    QVERIFY(k->isVisible());
    w->Action(u"ActOption"_s)->trigger();
    QVERIFY(ran);

    // A dialog modal to the whole program would shut the list out.
    QDialog other(w.get());
    other.setWindowModality(Qt::ApplicationModal);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    w->Admin()->ShowKeyList();
    QVERIFY(!clickAll());
}

QTEST_MAIN(TestCellKey)
#include "tst_cellkey.moc"
