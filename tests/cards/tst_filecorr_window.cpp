// The file correction window TFdata offscreen: the open dialog, the marks on the grid, the
// commands by their keys, the closing question, the person panel, fonts and placement.
#include "ApplyCut.h"
#include "CardCsvFixture.h"
#include "base/Settings.h"
#include "cards/CardGridView.h"
#include "cards/LogFile.h"
#include "cards/UFdata.h"
#include "cards/ULogs.h"
#include "support/Fakes.h"
#include "ui/Fonts.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {
// Builds a day of March 2012, the month the fixture's card rows and CSV cells are keyed by; for
// example, Mar(5) is 2012-03-05.
QDate Mar(int d) {
    return QDate(2012, 3, d);
}

// Adds fakes for settings, message boxes, help and file dialogs, plus a bare widget acting as the
// window's parent. With these, each test scripts answers in advance and afterwards inspects what
// was shown, asked, stored and logged.
struct WindowFixture : CardsFixture {
    MemorySettingsStore settings;
    FakeMessages messages;
    FakeHelp help;
    FakeFileDialogs files;
    QWidget main; // stands for the main window

    WindowFixture() {
        // The fixed geometry gives the placement test a known main-window position to measure the
        // first showing's offset from.
        main.setGeometry(10, 10, 400, 300);
        // The saved card holds 09:00 and 18:00 in columns 2 and 3 on the 5th and a remark in
        // column 6 on the 2nd. File() then writes a CSV that differs from these cells.
        StoreCardCell(state, 2, Row(Mar(5)), u"09:00"_s);
        StoreCardCell(state, 3, Row(Mar(5)), u"18:00"_s);
        StoreCardCell(state, 6, Row(Mar(2)), u"早退"_s);
        state.card.Header().legalName = u"山田 太郎 課長"_s;
        state.card.SaveCard();
        // Admin mode is set in the constructor, before any window is built from this state.
        state.mode = Mode::Admin;
    }
    // Each call makes a new TFdata on the fixture's state and log, with the fakes bundled as its
    // services, the documents folder under the temp dir as the dialog's start, and main as parent.
    // The caller owns the window.
    std::unique_ptr<TFdata> Window() {
        return std::make_unique<TFdata>(
            state, log,
            FileCorrectionServices{settings, messages, help, &files, tmp.filePath(u"docs"_s)},
            &main);
    }
    // Both months with three differences: a blue time, a blue deleted remark, a red time.
    QString File(const QString& name = u"山田.csv"_s) {
        CardCsv csv(u"山田"_s, 6);
        const int p = state.calendar.prevDays;
        // Writes the previous month's rows 1..prevDays, a separator, then rows prevDays+1 through
        // prevDays+daysInMonth, so the file holds both months in row order.
        csv.Rows(state, 1, p).Separator().Rows(state, p + 1, p + state.calendar.daysInMonth);
        // Three edits against the card: 18:30 where the card has 18:00 on the 5th, an emptied
        // remark on the 2nd, and 9:00 on the 1st. The tests expect the first two to be marked
        // Candidate and the third Invalid.
        csv.Set(Mar(5), 3, u"18:30"_s).Set(Mar(2), 6, QString()).Set(Mar(1), 2, u"9:00"_s);
        return csv.Write(tmp.filePath(name));
    }
    CardFileMatchContext Match() {
        return CardFileMatchContext{messages, &main, {0, 1}, {}, nullptr};
    }
    // Keeps only the entries whose character at index 28 is the digit of kind; for example, kind 2
    // keeps entries with '2' there. This relies on every entry reaching that index. It lets tests
    // count applied and requested corrections apart.
    QStringList Corrections(int kind) const {
        QStringList out;
        for (const QString& e : CardsFixture::Corrections())
            if (e[28] == QChar(u'0' + kind))
                out << e;
        return out;
    }
};

// Reads the scripted file and shows the window for it, ready for keys.
bool Open(WindowFixture& f, TFdata& w) {
    // A failed read or prepare ends here with the window never shown. Waiting for activation lets
    // the key clicks that follow reach the window's shortcuts.
    if (!w.ReadCardFile(f.Match()) || !w.Prepare())
        return false;
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// One press and release of the key on the given widget, with optional modifiers.
void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(w, key, mods);
}
} // namespace

class TestFileCorrectionWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Test mode redirects QStandardPaths away from the user's real folders.
        QStandardPaths::setTestModeEnabled(true);
        // Done once, before any window is built, since the font tests compare pixel heights.
        RegisterFontSubstitutes();
    }
    void readingThroughTheDialog();
    void marksKeysAndApplying();
    void apply_cardFirstThenLog_data();
    void apply_cardFirstThenLog();
    void closing_data();
    void closing();
    void infoPersonLogAndHelp();
    void monthChangedWhileOpen();
    void fontsAndPlacement();
};

// Walks ReadCardFile through each refusal. An unanswered dialog acts as cancel and shows nothing.
// A missing file and a .txt name each show one box, and Prepare fails after a failed read. Only
// the existing .csv sets the title and employee 105, and it adds no box, so the count stays at 2.
void TestFileCorrectionWindow::readingThroughTheDialog() {
    WindowFixture f;
    auto w = f.Window();
    QCOMPARE(w->windowTitle(), u"ファイルで訂正"_s);
    // Cancelled: nothing.
    QVERIFY(!w->ReadCardFile(f.Match()));
    QCOMPARE(f.files.opens, QStringList{u"前月または今月のタイムカードファイルを開く"_s});
    QCOMPARE(f.files.starts, QStringList{f.tmp.filePath(u"docs"_s)}); // the documents folder
    QCOMPARE(f.files.openFilters, QStringList{u"ＣＳＶファイル(*.csv)|*.csv"_s});
    QVERIFY(f.messages.shown.isEmpty());
    // A file that cannot be used: the box over the main window, no window.
    f.files.answers = {f.tmp.filePath(u"missing.csv"_s)};
    QVERIFY(!w->ReadCardFile(f.Match()));
    // Only the start of the text is fixed; whatever follows the blank line is left unchecked.
    QVERIFY(f.messages.Texts().last().startsWith(u"missing.csv が開けません。\n\n"_s));
    QCOMPARE(f.messages.shown.last().helpContext, 160);
    f.files.answers = {f.File(u"山田.txt"_s)};
    QVERIFY(!w->ReadCardFile(f.Match()));
    QCOMPARE(f.messages.Texts().last(), u"ファイル名の拡張子が「.csv」でありません。"_s);
    QVERIFY(!w->Prepare());
    // A good one.
    f.files.answers = {f.File()};
    QVERIFY(w->ReadCardFile(f.Match()));
    QCOMPARE(w->windowTitle(), u" 山田 - 山田.csv ファイルで訂正"_s);
    QCOMPARE(w->File().employeeNo, 105);
    QCOMPARE(f.messages.shown.size(), 2);
}

// The main path: marks follow the fixture's three differences, moving the selection shows the
// card's value before entry, and Ctrl+K toggles a candidate on hold. Ctrl+T asks and then applies
// the blue cells, and closing saves the card.
void TestFileCorrectionWindow::marksKeysAndApplying() {
    WindowFixture f;
    f.files.answers = {f.File()};
    auto w = f.Window();
    QVERIFY(Open(f, *w));
    CardGridView* g = w->Grid();
    QCOMPARE(g->objectName(), u"FSG"_s);
    QCOMPARE(g->LineInset(), 2);
    // Column 1 of today's row is selected; the status panel is clear.
    QCOMPARE(g->SelectedColumn(), 1);
    QCOMPARE(g->SelectedRow(), f.TodayRow());
    QCOMPARE(w->StatusText()->text(), QString());
    QVERIFY(!w->Action(u"ActFKirikae"_s)->isEnabled());
    QVERIFY(w->Action(u"ActFTeisei"_s)->isEnabled());
    const int r5 = f.Row(Mar(5)), r2 = f.Row(Mar(2)), r1 = f.Row(Mar(1));
    QCOMPARE(g->MarkAt(3, r5), CardMark::Candidate);
    QCOMPARE(g->MarkAt(6, r2), CardMark::Candidate);
    QCOMPARE(g->MarkAt(2, r1), CardMark::Invalid);
    QCOMPARE(g->MarkAt(2, r5), CardMark::Unchanged);
    QCOMPARE(w->GridData().Cell(3, r5), u"18:30"_s);

    // Up one row and right two columns: the blue 18:30 of the 5th.
    Key(g, Qt::Key_Up);
    Key(g, Qt::Key_Right);
    Key(g, Qt::Key_Right);
    QCOMPARE(g->SelectedColumn(), 3);
    QCOMPARE(g->SelectedRow(), r5);
    QCOMPARE(w->StatusText()->text(), u" 入力前：18:00"_s);
    QVERIFY(w->Action(u"ActFKirikae"_s)->isEnabled());
    Key(w.get(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(g->MarkAt(3, r5), CardMark::OnHold);
    // With one of the two blue cells on hold, only 1 candidate is left; the second Ctrl+K puts it
    // back to Candidate.
    QCOMPARE(w->Correction().Candidates(), 1);
    Key(w.get(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(g->MarkAt(3, r5), CardMark::Candidate);
    g->Select(6, r2);
    QCOMPARE(w->StatusText()->text(), u" 入力前：早退"_s);
    g->Select(1, r2);
    QCOMPARE(w->StatusText()->text(), QString());

    // Ctrl+T asks first; Cancel changes nothing.
    f.messages.answers = {MsgCancel};
    // The first Ctrl+T meets the scripted Cancel. The box counts 2 blue, 0 purple and 1 red cell,
    // and the card keeps its value of 11800.
    Key(w.get(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(f.messages.shown.size(), 1);
    const ShownMessage& asked = f.messages.shown[0];
    QCOMPARE(asked.text, u"青の訂正データで訂正を行いますか？。\n\n訂正実施( 青 → 黒 ) ： 2 セル\n"
                         u"訂正無し( 紫 ) ： 0 セル\nエラー　( 赤 ) ： 1 セル"_s);
    QCOMPARE(asked.kind, MsgKind::Confirmation);
    QCOMPARE(asked.buttons, MsgOk | MsgCancel | MsgHelp);
    QCOMPARE(asked.helpContext, 160);
    QCOMPARE(int(f.state.card.Card().Current().Time(2, 5)), 11800);
    g->Select(3, r5);
    // The second Ctrl+T has no new scripted answer, yet it is expected to apply. The stored time
    // goes from 11800 to 11830 and the remark is emptied, while the red cell keeps its Invalid
    // mark.
    Key(w.get(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(int(f.state.card.Card().Current().Time(2, 5)), 11830);
    QCOMPARE(f.state.card.Card().Current().remarksColumn[1], QString());
    QCOMPARE(g->MarkAt(3, r5), CardMark::Unchanged);
    QCOMPARE(g->MarkAt(2, r1), CardMark::Invalid);
    QCOMPARE(w->StatusText()->text(), QString());
    QVERIFY(!w->Action(u"ActFTeisei"_s)->isEnabled());
    QCOMPARE(f.Corrections(kKindApplied).size(), 2);
    // Nothing blue or purple is left: closing asks nothing and saves the card.
    w->CloseButton()->click();
    QVERIFY(!w->isVisible());
    QCOMPARE(f.messages.shown.size(), 2);
    CardBuffer disk(f.tmp.path());
    QVERIFY(disk.Ensure(105));
    QCOMPARE(int(disk.Card().Current().Time(2, 5)), 11830);
    QCOMPARE(disk.Card().Current().remarksColumn[1], QString());
}

// One row per cut point that ApplyCutRig can set up.
void TestFileCorrectionWindow::apply_cardFirstThenLog_data() { AddApplyCutRows(); }

// For each cut, Ctrl+T runs with the rig in place. When the card save fails, the apply is refused
// whole: marks stay blue, the cell stays 18:00 and ActFTeisei stays enabled. Reloading from disk
// without closing, as after a kill, must then show both applied cells.
void TestFileCorrectionWindow::apply_cardFirstThenLog() {
    QFETCH(int, cut);
    WindowFixture f;
    f.log.Start();
    f.files.answers = {f.File()};
    auto w = f.Window();
    QVERIFY(Open(f, *w));
    const int r5 = f.Row(Mar(5)), r2 = f.Row(Mar(2));
    QCOMPARE(w->Correction().Candidates(), 2);
    const ApplyCutRig rig(f, cut);
    QVERIFY(rig.ready);

    Key(w.get(), Qt::Key_T, Qt::ControlModifier);
    if (cut == CardFails) {
        // Nothing of the apply reached the log; the cells stay blue; the box says why.
        rig.CheckRefused(f, f.messages.shown, 160);
        // A failed check inside CheckRefused only leaves that helper, so the test returns here
        // itself.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(w->Grid()->MarkAt(3, r5), CardMark::Candidate);
        QCOMPARE(w->Grid()->MarkAt(6, r2), CardMark::Candidate);
        QCOMPARE(CardCellText(f.state, 3, r5), u"18:00"_s);
        QVERIFY(w->Action(u"ActFTeisei"_s)->isEnabled());
        // Once the card can be saved, the same blue cells apply.
        QVERIFY(f.Unblock(rig.card, rig.cardBefore));
        Key(w.get(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(f.messages.shown.size(), 3);
    }
    QCOMPARE(w->Grid()->MarkAt(3, r5), CardMark::Unchanged);
    QCOMPARE(w->Grid()->MarkAt(6, r2), CardMark::Unchanged);

    // Killed here, the window never closes: the next start reads card and log from disk.
    const AfterRestart after(f);
    rig.CheckAfterRestart(f, after, 2);
    QCOMPARE(after.Cell(3, r5), u"18:30"_s);
    QCOMPARE(after.Cell(6, r2), QString());
}

void TestFileCorrectionWindow::closing_data() {
    QTest::addColumn<int>("answer");
    // -1 stands for the Cancel row, where the window stays open and no request count applies.
    QTest::addColumn<int>("requests"); // -1: the window stays open
    QTest::newRow("はい") << int(MsgYes) << 2;
    QTest::newRow("いいえ") << int(MsgNo) << 0;
    QTest::newRow("キャンセル") << int(MsgCancel) << -1;
}

// One of the two blue cells is put on hold before closing, and the question still counts 2 items.
// Yes logs 2 request entries, No logs none, and Cancel keeps the window. In every row the card
// file's bytes must be unchanged, since nothing was applied.
void TestFileCorrectionWindow::closing() {
    QFETCH(int, answer);
    QFETCH(int, requests);
    WindowFixture f;
    f.files.answers = {f.File()};
    auto w = f.Window();
    QVERIFY(Open(f, *w));
    w->Grid()->Select(3, f.Row(Mar(5)));
    Key(w.get(), Qt::Key_K, Qt::ControlModifier);
    // Captured before the close so that the later byte comparison shows the close did not rewrite
    // the card.
    const QByteArray card = [&] {
        QFile file(f.tmp.filePath(CardFileName(105)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    f.messages.answers = {answer};
    Key(w.get(), Qt::Key_Escape); // any way of closing asks
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(
        f.messages.shown[0].text,
        u"未訂正のデータ( 2 件)を残しますか？。\n\nはい　 ： 訂正を先送りし(未訂正ログ)、閉じる。\n"
        u"いいえ ： 捨てて、閉じる。\n※　キャンセルなら、そのまま閉じずに処理続行。"_s);
    QCOMPARE(f.messages.shown[0].buttons, MsgYes | MsgNo | MsgCancel | MsgHelp);
    QCOMPARE(w->isVisible(), requests < 0);
    // std::max turns the Cancel row's -1 into 0, since no request entry may exist while the window
    // is still open.
    QCOMPARE(f.Corrections(kKindRequest).size(), std::max(requests, 0));
    QVERIFY(f.Corrections(kKindApplied).isEmpty());
    QFile file(f.tmp.filePath(CardFileName(105)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), card); // nothing applied: not saved
    if (requests < 0) {
        // The Cancel row closes again, this time answering No, which must close the window and
        // still log no request.
        f.messages.answers = {MsgNo};
        w->CloseButton()->click();
        QVERIFY(!w->isVisible());
        QVERIFY(f.Corrections(kKindRequest).isEmpty());
    }
}

void TestFileCorrectionWindow::infoPersonLogAndHelp() {
    WindowFixture f;
    // One applied entry is logged beforehand, so the log window has exactly one correction to list
    // for this employee.
    f.log.AddCorrectionEntry(kKindApplied, 2, f.Row(Mar(5)), u"08:55"_s);
    auto logs = std::make_unique<TLogs>(
        f.state, f.log,
        LogWindowServices{f.settings, f.messages, f.help, f.clock, f.tmp.filePath(u"docs"_s)});
    const QString path = f.File();
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2012, 3, 5), QTime(9, 15, 20)),
                                 QFileDevice::FileModificationTime));
    }
    f.files.answers = {path};
    auto w = f.Window();
    w->SetLogWindow(logs.get());
    QVERIFY(Open(f, *w));
    Key(w.get(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(f.messages.Texts().last(),
             u" 山田.csv ファイルの更新日時　：　\n2012 年 3 月 5 日 (月) 09 時 15 分"_s);
    QCOMPARE(f.messages.shown.last().kind, MsgKind::Information);

    Key(w.get(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(w->PersonPanel()->isVisible());
    QVERIFY(w->Action(u"ActPersonF"_s)->isChecked());
    QCOMPARE(w->PersonLabel(0)->text(), u"表示上の名前：山田"_s);
    QCOMPARE(w->PersonLabel(1)->text(), u"氏名・役職等：山田 太郎 課長"_s);
    w->PersonPanel()->findChild<QToolButton*>(u"SBtnPersonClose"_s)->click();
    QVERIFY(!w->PersonPanel()->isVisible());
    QVERIFY(!w->Action(u"ActPersonF"_s)->isChecked());

    // The log only from the menu (Ctrl+L is the larger font).
    Key(w.get(), Qt::Key_L, Qt::ControlModifier);
    QVERIFY(!logs->isVisible());
    QVERIFY(w->Action(u"ActLog"_s)->shortcut().isEmpty());
    w->Action(u"ActLog"_s)->trigger();
    QVERIFY(logs->isVisible());
    QCOMPARE(logs->NameList()->currentText(), u"山田"_s);
    QCOMPARE(logs->CorrectionList()->count(), 1);
    logs->close();

    Key(w.get(), Qt::Key_F1);
    w->findChild<QPushButton*>(u"BtnHelp"_s)->click();
    QCOMPARE(f.help.contexts, (QList<int>{160, 160}));
    // The menus as the window offers them.
    QStringList menus;
    for (QAction* a : w->findChild<QMenuBar*>()->actions())
        menus << a->text();
    QCOMPARE(menus, (QStringList{u"管理-訂正実行(&U)"_s, u"その他(&S)"_s}));
    // MsgNo is scripted in case reject brings up the closing question.
    f.messages.answers = {MsgNo};
    w->reject();
    logs.reset();
}

void TestFileCorrectionWindow::monthChangedWhileOpen() {
    WindowFixture f;
    f.files.answers = {f.File()};
    auto w = f.Window();
    QVERIFY(Open(f, *w));
    // The date moves to April 1 after the file was read for March.
    f.SetToday(QDate(2012, 4, 1)); // the midnight timer runs while the window is open
    const QString told = u"月が替わったため、この画面の訂正は行えません。\n"
                         u"ファイルを読ませ直してください。"_s;
    // The month change refuses the apply with one message and leaves the card's 11800 untouched.
    Key(w.get(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(f.messages.Texts(), QStringList{told});
    QCOMPARE(int(f.state.card.Card().Current().Time(2, 5)), 11800);
    // Closing repeats the same message, asks nothing and logs no request, so nothing from the
    // stale month is kept.
    w->CloseButton()->click(); // told again, nothing asked, nothing kept
    QCOMPARE(f.messages.Texts(), (QStringList{told, told}));
    QVERIFY(!w->isVisible());
    QVERIFY(f.Corrections(kKindRequest).isEmpty());
}

// The font height starts at 18 and steps by one. Both the height and the window position are
// stored once the window is gone, and a new window reads them back.
void TestFileCorrectionWindow::fontsAndPlacement() {
    WindowFixture f;
    {
        f.files.answers = {f.File()};
        auto w = f.Window();
        QCOMPARE(w->FontHeight(), 18);
        // The first showing goes 20 pixels right and below the main window.
        QVERIFY(w->ReadCardFile(f.Match()) && w->Prepare());
        // The position is set by ReadCardFile and Prepare before show. With nothing stored, it
        // sits 20 pixels right of and below main.
        QCOMPARE(w->pos() - f.main.pos(), QPoint(20, 20));
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        const int narrow = w->GridData().DefaultColumnWidth();
        Key(w.get(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(w->FontHeight(), 19);
        QVERIFY(w->GridData().DefaultColumnWidth() > narrow);
        // Twelve more steps from 19 would give 31, but 27 is expected, so the height stops growing
        // at 27.
        for (int i = 0; i < 12; ++i)
            Key(w.get(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(w->FontHeight(), 27);
        // Ctrl+M returns to the default 18 from any size, and Ctrl+S then steps below it to 17.
        Key(w.get(), Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(w->FontHeight(), 18);
        Key(w.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w->FontHeight(), 17);
        w->move(70, 60);
        f.messages.answers = {MsgNo};
        w->reject();
    }
    // Checked only after the block ends and the window is destroyed. The height 17 is stored
    // negated as -17, with the position as left 70 and top 60.
    QCOMPARE(f.settings.Value(u"SubWnd"_s, u"FDTFH"_s).toInt(), -17);
    QCOMPARE(f.settings.Value(u"SubWnd"_s, u"FDTL"_s).toInt(), 70);
    QCOMPARE(f.settings.Value(u"SubWnd"_s, u"FDTT"_s).toInt(), 60);
    QVERIFY(f.settings.Value(u"SubWnd"_s, u"FDTH"_s).toInt() > 0);
    // The next start reads them.
    f.settings.SetValue(u"SubWnd"_s, u"FDTH"_s, 480);
    f.files.answers = {f.File()};
    auto w = f.Window();
    QCOMPARE(w->FontHeight(), 17);
    QVERIFY(w->ReadCardFile(f.Match()) && w->Prepare());
    QCOMPARE(w->pos(), QPoint(70, 60));
    QCOMPARE(w->height(), 480);
    f.messages.answers = {MsgNo};
    w->reject();
}

QTEST_MAIN(TestFileCorrectionWindow)
#include "tst_filecorr_window.moc"
