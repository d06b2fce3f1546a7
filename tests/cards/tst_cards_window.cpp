/*
 * Drives the time-card window (TfTCR) and the correction-log window (TLogs) through real key
 * presses, mouse clicks and accessibility queries. Both windows work over one CardsFixture, which
 * holds the recorder state, the correction log, the clock and a temporary folder. WindowFixture
 * adds fakes for settings, message boxes, help, clipboard and the board view, so a test can read
 * back what a box said, which help context was asked for, what was copied and what the board was
 * told. Open and TypeInto do the common steps: Open shows the window only after Prepare succeeds,
 * and TypeInto opens a cell's editor with F2 and commits with Return. Most tests end by reading
 * the card, log or settings back, often through a fresh CardBuffer or RecorderState built on the
 * same folder, to prove what reached the disk.
 */
#include "ApplyCut.h"
#include "CardsFixture.h"
#include "cards/CardCellPainter.h"
#include "cards/CardGridView.h"
#include "cards/LogFile.h"
#include "cards/UfTCR.h"
#include "cards/ULogs.h"
#include "support/Fakes.h"
#include "timeclock/Board.h"
#include "base/CodePage.h"
#include "ui/Fonts.h"
#include "base/Settings.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QAccessible>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <memory>

namespace {
// Clipboard that only keeps the last text set. nullopt means an empty clipboard, which is the
// state in which the paste action is checked as disabled. Tests write the field directly to play
// another program copying text.
class FakeClipboard : public TextClipboard {
public:
    std::optional<QString> text;
    std::optional<QString> Text() const override { return text; }
    void SetText(const QString& t) override { text = t; }
};

// Board view that records the last counts line, so boardOnly can check what the board was told
// after F5. Repainting is ignored.
class CountingView : public BoardView {
public:
    QString counts;
    void ShowCounts(const QString& t) override { counts = t; }
    void RepaintBoard() override {}
};

// Each test builds its own WindowFixture, so every fake starts empty and the temporary folder is
// new.
struct WindowFixture : CardsFixture {
    MemorySettingsStore settings;
    FakeMessages messages;
    FakeHelp help;
    FakeClipboard clipboard;
    CountingView view;

    using CardsFixture::CardsFixture;
    // Builds a new card window on every call, bound to the fixture's state, log and fakes. The
    // counts it shows land in view.
    std::unique_ptr<TfTCR> CardWindow() {
        return std::make_unique<TfTCR>(state, log,
                                       CardWindowServices{settings, set, messages, help, clipboard},
                                       &view);
    }
    // The documents folder given here is not created by the fixture, so saving from the log window
    // fails until a test makes the folder with mkpath.
    std::unique_ptr<TLogs> LogWindow() {
        return std::make_unique<TLogs>(
            state, log, LogWindowServices{settings, messages, help, clock, tmp.filePath(u"docs"_s)});
    }
};

// Shows the window for the card in the buffer and waits until it takes keys.
bool Open(TfTCR& w) {
    // When Prepare refuses, the window is never shown and the caller's QVERIFY fails.
    if (!w.Prepare())
        return false;
    w.show();
    w.activateWindow();
    // Key clicks go to the active window, so the helper waits until the window system has really
    // activated it before returning.
    return QTest::qWaitForWindowActive(&w);
}

// Opens the editor of one cell and commits text with Return. Memo and remarks cells edit in a
// combo box, which takes the text whole. Time cells get the text key by key, so "0830" passes
// through the time editor's own input handling.
void TypeInto(TfTCR& w, int column, int row, const QString& text) {
    w.Grid()->Select(column, row);
    QTest::keyClick(&w, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    // After F2 the editor, not the grid, must hold focus; otherwise the typed text would go to the
    // grid.
    QVERIFY(editor && editor != w.Grid());
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        box->setEditText(text);
        QTest::keyClick(box, Qt::Key_Return);
    } else {
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
}
} // namespace

class TestCardsWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Test mode points the standard locations at test folders, away from the user's own files.
        QStandardPaths::setTestModeEnabled(true);
        RegisterFontSubstitutes();
    }
    void story_requestAppliedAndRestart();
    void apply_cardFirstThenLog_data();
    void apply_cardFirstThenLog();
    void editing_keysAndRules();
    void clipboardAndMarks();
    void cellNamesForScreenReaders();
    void boardOnly_data();
    void boardOnly();
    void fontsAndSettings();
    void drawCardCell_data();
    void drawCardCell();
    void logs_searchAndSave();
    void logs_operationsHelpAndBadEntry();
    void logs_appliedOfTheCard();
    void logs_usableBesideTheCardWindow();
    void deleteOnAFutureRowWithText();
    void monthChangedWhileOpen_data();
    void monthChangedWhileOpen();
};

void TestCardsWindow::story_requestAppliedAndRestart() {
    WindowFixture f;
    const int today = f.TodayRow();
    f.log.Start();
    {
        auto w = f.CardWindow();
        // The mode is read when the window opens, not when it is built: the same window shows the
        // inquiry title here and the correction title after Admin is set below.
        f.state.mode = Mode::Inquiry;
        QVERIFY(Open(*w));
        QCOMPARE(w->windowTitle(), u" 山田 - タイムカード 照会"_s);
        QVERIFY(w->DakePanel()->isVisible());
        QCOMPARE(w->DakeButton()->text(), u"閉じて退勤の\"白\"を\"緑\"に(Ｆ５)"_s);
        QVERIFY(!w->Action(u"ActKosin"_s)->isVisible());
        // The selection starts on column 1 of today's row, so one Right moves it to the time in
        // column 2.
        QCOMPARE(w->Grid()->SelectedColumn(), 1);
        QCOMPARE(w->Grid()->SelectedRow(), today);
        QTest::keyClick(w->Grid(), Qt::Key_Right);
        QTest::keyClick(w.get(), Qt::Key_F2);
        QTRY_VERIFY(w->TimeEditor()->hasFocus());
        QTest::keyClicks(w->TimeEditor(), u"0830"_s);
        QTest::keyClick(w->TimeEditor(), Qt::Key_Return);
        // Return commits the edit. The editor hides, the cell shows 08:30 and is marked OnHold,
        // because an edit in inquiry mode is only a request. The selection then moves down one
        // row.
        QVERIFY(!w->TimeEditor()->isVisible());
        QCOMPARE(w->GridData().Cell(2, today), u"08:30"_s);
        QCOMPARE(w->Correction().Mark(2, today), CardMark::OnHold);
        QCOMPARE(w->Grid()->SelectedRow(), today + 1);
        // F4 closes the window and writes the held cell as one log entry. From character 28 on, an
        // entry holds the kind, the old value in brackets and the new value; here that is kind 1
        // with no old value.
        QTest::keyClick(w.get(), Qt::Key_F4);
        QVERIFY(!w->isVisible());
        QCOMPARE(f.Corrections().size(), 1);
        QCOMPARE(f.Corrections()[0].mid(28), u"1\t[]\t08:30"_s);
        // The request is not applied, so the card's time for the 6th stays 0. The punch state of
        // employee 105 still reads 1 afterwards.
        QCOMPARE(int(f.state.punchState[105]), 1);
        QCOMPARE(int(f.state.card.Card().Current().Time(1, 6)), 0);

        // Reopening the same window in Admin mode reads the request back from the log, and the
        // cell shows as a blue Candidate.
        f.state.mode = Mode::Admin;
        QVERIFY(Open(*w));
        QCOMPARE(w->windowTitle(), u" 山田 - タイムカード 訂正"_s);
        QVERIFY(!w->DakePanel()->isVisible());
        QCOMPARE(w->Correction().Mark(2, today), CardMark::Candidate);
        QVERIFY(w->Action(u"ActKosin"_s)->isEnabled());
        // Ctrl+T asks first, with help context 150. The box counts one cell to apply, none held
        // and none in error. The apply then goes through, as the Unchanged mark and the disabled
        // apply action show.
        QTest::keyClick(w.get(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(f.messages.shown[0].text,
                 u"青の訂正データで訂正を行いますか？。\n\n訂正実施( 青 → 黒 )： 1 セル\n"
                 u"訂正無し( 紫 )： 0 セル\nエラー　( 赤 )： 0 セル"_s);
        QCOMPARE(f.messages.shown[0].kind, MsgKind::Confirmation);
        QCOMPARE(f.messages.shown[0].helpContext, 150);
        QCOMPARE(w->Correction().Mark(2, today), CardMark::Unchanged);
        QVERIFY(!w->Action(u"ActKosin"_s)->isEnabled());
        QTest::keyClick(w.get(), Qt::Key_F4);
        QVERIFY(!w->isVisible());
    }
    // Applying replaced the request rather than adding to it. There is still one entry, now of
    // kind 2, for employee 105 on 6 March in column 2.
    QCOMPARE(f.Corrections().size(), 1);
    QCOMPARE(f.Corrections()[0].left(16), u"1052012/03/06 火2"_s);
    QCOMPARE(f.Corrections()[0].mid(28), u"2\t[]\t08:30"_s);
    QVERIFY(f.log.Finish().ok);
    f.clock.Advance(60 * 1000);

    // The next start reads what was left.
    RecorderState again(f.tmp.path());
    again.calendar = f.state.calendar;
    again.master = f.state.master;
    QVERIFY(again.card.Ensure(105));
    QCOMPARE(int(again.card.Card().Current().Time(1, 6)), 10830);
    CorrectionLog log(again, f.clock, f.tmp.path());
    log.Start();
    QStringList corrections;
    // Entries that begin with 3 are left out so the rest can be compared with Corrections(). The
    // new log's own Start adds exactly one entry, which is the + 1 checked below.
    for (const QString& e : log.Entries())
        if (!e.startsWith(u'3'))
            corrections << e;
    QCOMPARE(corrections, f.Corrections());
    QCOMPARE(log.Entries().size(), f.log.Entries().size() + 1);
}

void TestCardsWindow::apply_cardFirstThenLog_data() { AddApplyCutRows(); }

void TestCardsWindow::apply_cardFirstThenLog() {
    // cut comes from the rows of AddApplyCutRows. In the CardFails row the card cannot be saved at
    // first; the Unblock step below lifts that.
    QFETCH(int, cut);
    WindowFixture f;
    f.log.Start();
    f.state.mode = Mode::Admin;
    const int row = f.Row(QDate(2012, 3, 5));
    auto w = f.CardWindow();
    QVERIFY(Open(*w));
    TypeInto(*w, 2, row, u"0900"_s);
    TypeInto(*w, 6, row, u"会議"_s);
    // Two blue cells wait for the apply: a time and a remark on 5 March.
    QCOMPARE(w->Correction().Candidates(), 2);
    const ApplyCutRig rig(f, cut);
    QVERIFY(rig.ready);

    QTest::keyClick(w.get(), Qt::Key_T, Qt::ControlModifier);
    if (cut == CardFails) {
        // Nothing of the apply reached the log; the cells stay blue; the box says why.
        rig.CheckRefused(f, f.messages.shown, 150);
        // A failed check inside a helper returns only from that helper, so the test stops here
        // itself.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(w->Correction().Mark(2, row), CardMark::Candidate);
        QCOMPARE(w->Correction().Mark(6, row), CardMark::Candidate);
        // The card cell is still empty, so the refused apply changed nothing in the card in memory
        // either.
        QCOMPARE(CardCellText(f.state, 2, row), QString());
        QVERIFY(w->Action(u"ActKosin"_s)->isEnabled());
        // Once the card can be saved, the same blue cells apply.
        QVERIFY(f.Unblock(rig.card, rig.cardBefore));
        QTest::keyClick(w.get(), Qt::Key_T, Qt::ControlModifier);
        // Three boxes in all across the two Ctrl+T presses: those of the refused attempt and the
        // confirmation of the second.
        QCOMPARE(f.messages.shown.size(), 3);
    }
    // In every row both cells end Unchanged; in the CardFails row they get there only after the
    // second press.
    QCOMPARE(w->Correction().Mark(2, row), CardMark::Unchanged);
    QCOMPARE(w->Correction().Mark(6, row), CardMark::Unchanged);

    // Killed here, the window never closes: the next start reads card and log from disk.
    const AfterRestart after(f);
    // Both applied values must be read back from disk.
    rig.CheckAfterRestart(f, after, 2);
    QCOMPARE(after.Cell(2, row), u"09:00"_s);
    QCOMPARE(after.Cell(6, row), u"会議"_s);
}

void TestCardsWindow::editing_keysAndRules() {
    WindowFixture f;
    // Stores a time in column 2 on 5 March, the day before today; the grid shows it as 09:00.
    f.state.card.Card().Current().Time(1, 5) = 10900;
    f.state.mode = Mode::Admin;
    auto w = f.CardWindow();
    // The first list feeds the memo editor and the second the remarks editor; MemoList holds the
    // two memo words.
    w->SetWordLists({u"休"_s, u"有休"_s}, {u"出張"_s});
    QVERIFY(Open(*w));
    const int today = f.TodayRow();
    // Tomorrow's time cell is not edited; its memo cell is, through the memo list.
    w->Grid()->Select(2, today + 1);
    QVERIFY(!w->Action(u"ActInpCell"_s)->isEnabled());
    QTest::keyClick(w.get(), Qt::Key_F2);
    QVERIFY(!w->Editing());
    // The memo is typed with ideographic spaces on both sides, and they are trimmed before the
    // text is stored.
    TypeInto(*w, 1, today + 1, u"　有休　"_s);
    QCOMPARE(w->MemoList()->count(), 2);
    QCOMPARE(w->GridData().Cell(1, today + 1), u"有休"_s);
    QCOMPARE(w->Correction().Mark(1, today + 1), CardMark::Candidate);
    // The selection has moved to the next row, whose status line is empty. Selecting the edited
    // cell again shows its value before correction, which is blank.
    QCOMPARE(w->Grid()->SelectedRow(), today + 2);
    QCOMPARE(w->StatusText()->text(), QString());
    w->Grid()->Select(1, today + 1);
    QCOMPARE(w->StatusText()->text(), u" 訂正前： 空欄"_s);
    // Esc leaves the editor without a change.
    w->Grid()->Select(2, today - 1);
    QTest::keyClick(w.get(), Qt::Key_F2);
    QTRY_VERIFY(w->TimeEditor()->hasFocus());
    // While the editor is open, the input action is disabled.
    QVERIFY(!w->Action(u"ActInpCell"_s)->isEnabled());
    QTest::keyClicks(w->TimeEditor(), u"1234"_s);
    QTest::keyClick(w->TimeEditor(), Qt::Key_Escape);
    QCOMPARE(w->Grid()->SelectedColumn(), 2);
    QVERIFY(w->isVisible() && !w->Editing());
    QCOMPARE(w->Correction().Mark(2, today - 1), CardMark::Unchanged);
    // Tab from the time editor commits and moves right; an hour of 89 is red.
    QTest::keyClick(w.get(), Qt::Key_F2);
    QTRY_VERIFY(w->TimeEditor()->hasFocus());
    // The editor opens with the stored 09:00, and the typed 8 replaces its first digit. It then
    // reads 89:00, an hour that no card time can hold.
    QTest::keyClicks(w->TimeEditor(), u"8"_s);
    QCOMPARE(w->TimeEditor()->displayText(), u"89:00"_s);
    // Tab commits like Return, marks the cell Invalid (red) and moves the selection right to
    // column 3.
    QTest::keyClick(w->TimeEditor(), Qt::Key_Tab);
    QCOMPARE(w->Correction().Mark(2, today - 1), CardMark::Invalid);
    QCOMPARE(w->Grid()->SelectedColumn(), 3);
    // Editing back to the stored text turns the cell black and clears the status.
    TypeInto(*w, 2, today - 1, u"0900"_s);
    QCOMPARE(w->Correction().Mark(2, today - 1), CardMark::Unchanged);
    QCOMPARE(w->StatusText()->text(), QString());
    // Clicking elsewhere commits too.
    w->Grid()->Select(6, today);
    QTest::keyClick(w.get(), Qt::Key_F2);
    w->RemarksList()->setEditText(u"出張"_s);
    // Moving focus to the grid ends the edit without Return and commits whatever text the combo
    // box holds.
    w->Grid()->setFocus();
    QTRY_VERIFY(!w->Editing());
    QCOMPARE(w->Correction().Mark(6, today), CardMark::Candidate);
    // F5 does nothing in correction mode.
    QTest::keyClick(w.get(), Qt::Key_F5);
    QVERIFY(w->isVisible());
    QTest::keyClick(w.get(), Qt::Key_F4);
    QCOMPARE(f.Corrections().size(), 2); // memo and remarks as requests; red dropped
}

void TestCardsWindow::clipboardAndMarks() {
    WindowFixture f;
    f.state.card.Card().Current().Time(1, 5) = 10900;
    f.state.mode = Mode::Admin;
    auto w = f.CardWindow();
    QVERIFY(Open(*w));
    const int row = f.Row(QDate(2012, 3, 5));
    w->Grid()->Select(2, row);
    QVERIFY(!w->Action(u"ActPaste"_s)->isEnabled());
    // Ctrl+C copies only the selected cell's text.
    QTest::keyClick(w->Grid(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(f.clipboard.text, std::optional<QString>(u"09:00"_s));
    // The clipboard now holds two tab-separated fields and a line end, as another program might
    // copy part of a row.
    f.clipboard.text = u"09:15\t18:00\r\n"_s;
    // The fake clipboard sends no signal when it changes, so the actions are refreshed by hand and
    // paste becomes enabled.
    w->UpdateActions();
    // Only the selected cell is checked. It takes 09:15, the first field, turns blue, and the
    // status line shows the stored 09:00.
    QTest::keyClick(w->Grid(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w->GridData().Cell(2, row), u"09:15"_s);
    QCOMPARE(w->Correction().Mark(2, row), CardMark::Candidate);
    QCOMPARE(w->StatusText()->text(), u" 訂正前：09:00"_s);
    // Ctrl+K holds it back; Ctrl+T applies nothing then and stays disabled.
    QTest::keyClick(w->Grid(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(w->Correction().Mark(2, row), CardMark::OnHold);
    // With the only blue cell held, apply has nothing to do and is disabled.
    QVERIFY(!w->Action(u"ActKosin"_s)->isEnabled());
    // Ctrl+Z restores the stored value.
    QTest::keyClick(w->Grid(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->GridData().Cell(2, row), u"09:00"_s);
    QCOMPARE(w->Correction().Mark(2, row), CardMark::Unchanged);
    // After the undo, the undo action itself is disabled, as no cell differs any more.
    QVERIFY(!w->Action(u"ActModosu"_s)->isEnabled());
    // Delete, then apply: the time becomes 0.
    QTest::keyClick(w->Grid(), Qt::Key_Delete);
    QCOMPARE(w->GridData().Cell(2, row), QString());
    QCOMPARE(w->Correction().Mark(2, row), CardMark::Candidate);
    // Two answers are queued. The first Ctrl+T is cancelled and leaves 10900; the second is
    // confirmed and stores 0. That makes two boxes in all.
    f.messages.answers = {MsgCancel, MsgOk};
    QTest::keyClick(w->Grid(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(int(f.state.card.Card().Current().Time(1, 5)), 10900);
    QTest::keyClick(w->Grid(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(int(f.state.card.Card().Current().Time(1, 5)), 0);
    QCOMPARE(f.messages.shown.size(), 2);
    w->reject();
    // The card on disk already holds 0 after reject without saving, so the apply itself wrote the
    // card.
    CardBuffer disk(f.tmp.path());
    QVERIFY(disk.Ensure(105));
    QCOMPARE(int(disk.Card().Current().Time(1, 5)), 0);
}

// A screen reader reads every cell of the card: what it holds, and "空き" for an empty one.
void TestCardsWindow::cellNamesForScreenReaders() {
    WindowFixture f;
    f.state.card.Card().Current().Time(1, 5) = 10900;
    auto w = f.CardWindow();
    QVERIFY(Open(*w));
    const int row = f.Row(QDate(2012, 3, 5));
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(w->Grid());
    QVERIFY(grid && grid->tableInterface());
    // The accessible table's indexes are one less than the grid's on both axes: cellAt(row − 1, 1)
    // is grid column 2 of that row, and cellAt(row − 1, 2) is column 3.
    QAccessibleInterface* filled = grid->tableInterface()->cellAt(row - 1, 1);
    QAccessibleInterface* empty = grid->tableInterface()->cellAt(row - 1, 2);
    QVERIFY(filled && empty);
    QCOMPARE(w->GridData().Cell(2, row), u"09:00"_s);
    QCOMPARE(filled->text(QAccessible::Name), u"09:00"_s);
    QCOMPARE(w->GridData().Cell(3, row), QString());
    QCOMPARE(empty->text(QAccessible::Name), u"空き"_s);
    w->reject();
}

void TestCardsWindow::boardOnly_data() {
    // One row for each starting state of the board cell.
    QTest::addColumn<bool>("wasIn");
    QTest::newRow("out to in") << false;
    QTest::newRow("in to out") << true;
}

void TestCardsWindow::boardOnly() {
    QFETCH(bool, wasIn);
    WindowFixture f;
    // Sets the board cell at [0][1] before the window opens. The F5 action's text follows it.
    f.state.cellState[0][1] = wasIn ? 1 : 0;
    f.state.mode = Mode::Inquiry;
    auto w = f.CardWindow();
    QVERIFY(Open(*w));
    QCOMPARE(w->Action(u"ActHyojiDake"_s)->text(),
             wasIn ? u"閉じて出勤の\"緑\"を\"白\"に(Ｆ５)"_s : u"閉じて退勤の\"白\"を\"緑\"に(Ｆ５)"_s);
    // F5 closes the window and flips that board cell. It also sends the new in and out counts to
    // the view and saves the flag in the card's header on disk.
    QTest::keyClick(w.get(), Qt::Key_F5);
    QVERIFY(!w->isVisible());
    QCOMPARE(f.state.cellState[0][1] != 0, !wasIn);
    QCOMPARE(f.view.counts, wasIn ? u" 出勤 ： 0 　退勤 ： 1"_s : u" 出勤 ： 1 　退勤 ： 0"_s);
    CardBuffer disk(f.tmp.path());
    QVERIFY(disk.Ensure(105));
    QCOMPARE(disk.Card().header.cellState, !wasIn);
}

void TestCardsWindow::fontsAndSettings() {
    WindowFixture f;
    // The font height is stored negated: -26 opens at 26, and closing the window stores -11 below.
    f.settings.SetValue(u"SubWnd"_s, u"TCRFH"_s, -26);
    f.settings.SetValue(u"SubWnd"_s, u"TCRL"_s, 40);
    f.settings.SetValue(u"SubWnd"_s, u"TCRT"_s, 30);
    f.state.card.Card().header.legalName = u"山田 太郎 課長"_s;
    {
        auto w = f.CardWindow();
        QVERIFY(Open(*w));
        QCOMPARE(w->FontHeight(), 26);
        const int narrow = w->GridData().DefaultColumnWidth();
        // Ctrl+L is the larger font, never the log.
        QTest::keyClick(w.get(), Qt::Key_L, Qt::ControlModifier);
        QTest::keyClick(w.get(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(w->FontHeight(), 27);
        QVERIFY(w->GridData().DefaultColumnWidth() > narrow);
        QCOMPARE(w->Grid()->columnWidth(1), w->GridData().DefaultColumnWidth());
        // Ctrl+M sets 18, and nine Ctrl+S presses from there end at 11.
        QTest::keyClick(w.get(), Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(w->FontHeight(), 18);
        for (int i = 0; i < 9; ++i)
            QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w->FontHeight(), 11);
        QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(w->PersonPanel()->isVisible());
        QCOMPARE(w->PersonLabel(1)->text(), u"氏名・役職等：山田 太郎 課長"_s);
        // Closing the panel by its own button also unchecks the action that shows it.
        w->PersonPanel()->findChild<QToolButton*>(u"SBtnPersonClose"_s)->click();
        QVERIFY(!w->PersonPanel()->isVisible());
        QVERIFY(!w->Action(u"ActPerson"_s)->isChecked());
        QTest::keyClick(w.get(), Qt::Key_F1);
        QCOMPARE(f.help.contexts, QList<int>{95});
        // Closing stores the moved position as TCRL and TCRT, and TCRH is stored as well.
        w->move(70, 60);
        w->reject();
    }
    QCOMPARE(f.settings.Value(u"SubWnd"_s, u"TCRFH"_s).toInt(), -11);
    QCOMPARE(f.settings.Value(u"SubWnd"_s, u"TCRL"_s).toInt(), 70);
    QCOMPARE(f.settings.Value(u"SubWnd"_s, u"TCRT"_s).toInt(), 60);
    QVERIFY(f.settings.Value(u"SubWnd"_s, u"TCRH"_s).toInt() > 0);
}

void TestCardsWindow::drawCardCell_data() {
    // Each row gives a cell text, whether it is a fixed date cell, its mark as an int, and one
    // colour that must appear among the painted pixels.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("mark");
    QTest::addColumn<QColor>("ink");
    QTest::newRow("Sunday") << u"03/04 日"_s << true << 0 << QColor(255, 0, 0);
    QTest::newRow("Saturday") << u"03/03 土"_s << true << 0 << QColor(0, 0, 255);
    QTest::newRow("weekday") << u"03/05 月"_s << true << 0 << QColor(Qt::black);
    QTest::newRow("candidate") << u"08:30"_s << false << int(CardMark::Candidate)
                               << QColor(0, 0, 255);
    QTest::newRow("on hold") << u"08:30"_s << false << int(CardMark::OnHold)
                             << QColor(128, 0, 128);
    QTest::newRow("invalid") << u"8:30"_s << false << int(CardMark::Invalid) << QColor(255, 0, 0);
    QTest::newRow("deleted") << u""_s << false << int(CardMark::OnHold) << QColor(128, 0, 128);
}

void TestCardsWindow::drawCardCell() {
    QFETCH(QString, text);
    QFETCH(bool, fixed);
    QFETCH(int, mark);
    QFETCH(QColor, ink);
    QImage image(90, 24, QImage::Format_RGB32);
    // The green fill shows up any pixel the painter did not cover.
    image.fill(Qt::green);
    {
        QPainter p(&image);
        QFont font(u"ＭＳ ゴシック"_s);
        font.setPixelSize(18);
        p.setFont(font);
        CardCellLook look;
        look.fixed = fixed;
        // One flag sets both the fixed look and the date label.
        look.dateLabel = fixed;
        look.mark = CardMark(mark);
        DrawCardCell(p, image.rect(), text, look);
    }
    QSet<QRgb> colors;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colors.insert(image.pixel(x, y));
    // Every pixel must be painted over, and the expected ink must appear somewhere in the cell.
    QVERIFY(!colors.contains(QColor(Qt::green).rgb()));
    QVERIFY2(colors.contains(ink.rgb()), qPrintable(text));
    if (fixed) {
        // The gradient: white near the top, light grey at the bottom.
        QVERIFY(qGray(image.pixel(60, 1)) > 245);
        QVERIFY(qAbs(qGray(image.pixel(60, 23)) - 214) <= 3);
    } else if (text.isEmpty()) {
        // Two lines, 8 and 13 pixels below the top, 4 pixels inside the edges.
        QCOMPARE(image.pixelColor(4, 8), ink);
        QCOMPARE(image.pixelColor(85, 13), ink);
        QCOMPARE(image.pixelColor(3, 8), QColor(Qt::white));
        QCOMPARE(image.pixelColor(40, 10), QColor(Qt::white));
    }
}

void TestCardsWindow::logs_searchAndSave() {
    WindowFixture f(false);
    f.PutEmployee(106, u"佐藤"_s, 1, 1);
    // Two entries of 105 for the same cell, a request (kind 1) followed by an applied one (kind
    // 2), plus an applied remark of 106 whose old value is a.
    f.log.AddEntry(u"1052012/03/05 月2120306091530"_s + u"1\t[]\t08:30"_s);
    f.log.AddEntry(u"1052012/03/05 月2120306091531"_s + u"2\t[]\t08:30"_s);
    f.log.AddEntry(u"1062012/03/05 月6120306091531"_s + u"2\t[a]\tb"_s);
    auto w = f.LogWindow();
    w->ShowTab(LogTab::Corrections);
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->Tabs()->currentIndex(), 0);
    // The name list shows everyone first, then the two employees.
    QCOMPARE(w->NameList()->count(), 3);
    QCOMPARE(w->NameList()->itemText(0), u"全員"_s);
    QVERIFY(!w->SaveButton()->isEnabled());
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    QCOMPARE(w->CorrectionList()->count(), 3);
    QCOMPARE(w->CorrectionList()->item(2)->text(), u"佐藤 | 03/05 月 | 備考 | (旧) a → (新) b"_s);
    // The status line shows the count and the clock's time of the search, and the last line is
    // selected.
    QCOMPARE(w->StatusText()->text(), u" 件数：3 ( 09:15 の検索 )"_s);
    QCOMPARE(w->CorrectionList()->currentRow(), 2);
    // The filter changes the list at the next search only.
    QTest::mouseClick(w->FilterButton(kKindsRequests), Qt::LeftButton);
    QCOMPARE(w->CorrectionList()->count(), 3);
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    QCOMPARE(w->CorrectionList()->count(), 1);
    QCOMPARE(w->CorrectionList()->item(0)->text(),
             u"山田 | 03/05 月 | 出勤 | (旧) 空欄 → (申請) 08:30"_s);
    // No documents folder: the failure is told with the system's reason.
    QTest::mouseClick(w->SaveButton(), Qt::LeftButton);
    QCOMPARE(f.messages.shown.last().kind, MsgKind::Error);
    QVERIFY(f.messages.Texts().last().startsWith(
        u"タイムカード訂正ログ.txt を（マイ）ドキュメントに出力できません。\n\n"_s));
    // The system's reason follows the fixed text, so the whole message is longer than 40
    // characters.
    QVERIFY(f.messages.Texts().last().size() > 40);
    QVERIFY(QDir().mkpath(f.tmp.filePath(u"docs"_s)));
    QTest::mouseClick(w->SaveButton(), Qt::LeftButton);
    QCOMPARE(f.messages.Texts().last(),
             u"タイムカード訂正ログ.txt を（マイ）ドキュメントに出力しました。"_s);
    // The saved file is encoded with EncodeText and uses CRLF line ends. It holds a heading with
    // the name filter and the time, a rule of 70 dashes, and the lines listed.
    QFile file(w->ListingPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             EncodeText(u"〔 申請中の訂正ログ 〕  対象：全員  出力日時：03/06 火 09:15\r\n"_s +
                        QString(70, u'-') + u"\r\n"_s +
                        u"山田 | 03/05 月 | 出勤 | (旧) 空欄 → (申請) 08:30\r\n"_s));
    // A name without entries lists nothing; a missing documents folder is reported.
    w->NameList()->setCurrentIndex(2);
    QTest::mouseClick(w->FilterButton(kKindsApplied), Qt::LeftButton);
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    QCOMPARE(w->CorrectionList()->count(), 1);
    w->NameList()->setCurrentIndex(1);
    QTest::mouseClick(w->FilterButton(kKindsRequests), Qt::LeftButton);
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    QCOMPARE(w->StatusText()->text().left(5), u" 件数：1"_s);
}

void TestCardsWindow::logs_operationsHelpAndBadEntry() {
    WindowFixture f;
    f.log.Start();
    // The date label 03/0x cannot be read, so searching the corrections reports a data error.
    f.log.AddEntry(u"1052012/03/0x 月2120306091530"_s + u"1\t[]\t08:30"_s);
    auto w = f.LogWindow();
    w->ShowTab(LogTab::Operations);
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->Tabs()->currentIndex(), 1);
    QCOMPARE(w->OperationList()->count(), 1);
    // The Operations tab lists the log's start entry with the clock's time.
    QCOMPARE(w->OperationList()->item(0)->text(), u"03/06 火 09:15:30 起動"_s);
    // F1's help context follows the tab shown: 340 for operations, 165 for corrections.
    QTest::keyClick(w.get(), Qt::Key_F1);
    w->Tabs()->setCurrentIndex(0);
    QTest::keyClick(w.get(), Qt::Key_F1);
    QCOMPARE(f.help.contexts, (QList<int>{340, 165}));
    // The bad entry ends the search with an error box of context 165 and leaves the list empty.
    QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown[0].text, u"訂正ログのデータ異常。"_s);
    QCOMPARE(f.messages.shown[0].kind, MsgKind::Error);
    QCOMPARE(f.messages.shown[0].helpContext, 165);
    QCOMPARE(w->CorrectionList()->count(), 0);
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

void TestCardsWindow::logs_appliedOfTheCard() {
    WindowFixture f;
    f.PutEmployee(106, u"佐藤"_s, 1, 1); // the buffer now holds 106
    f.log.AddEntry(u"1052012/03/05 月2120306091531"_s + u"2\t[]\t08:30"_s);
    f.log.AddEntry(u"1062012/03/05 月3120306091531"_s + u"1\t[]\t17:30"_s);
    f.log.AddEntry(u"1062012/03/05 月2120306091531"_s + u"2\t[]\t08:00"_s);
    auto logs = f.LogWindow();
    // The log window was last left on the Operations tab, and opening it from the card must still
    // show Corrections.
    logs->ShowTab(LogTab::Operations); // last shown on the other tab
    logs->close();
    f.state.mode = Mode::Admin;
    auto w = f.CardWindow();
    w->SetLogWindow(logs.get());
    QVERIFY(Open(*w));
    // The card window's log action opens the log on the corrections of the card's employee,
    // filtered to applied entries, and searches at once.
    w->Action(u"ActTCRLog"_s)->trigger();
    QVERIFY(logs->isVisible());
    QCOMPARE(logs->Tabs()->currentIndex(), 0);
    // The count of the search stays in the status panel.
    QVERIFY2(logs->StatusText()->text().startsWith(u" 件数：1 ( "_s),
             qPrintable(logs->StatusText()->text()));
    QCOMPARE(logs->NameList()->currentText(), u"佐藤"_s);
    QCOMPARE(logs->Kinds(), kKindsApplied);
    QVERIFY(logs->FilterButton(kKindsApplied)->isChecked());
    // Of 106's two entries only the applied one is listed, with its old value shown as blank.
    QCOMPARE(logs->CorrectionList()->count(), 1);
    QCOMPARE(logs->CorrectionList()->item(0)->text(),
             u"佐藤 | 03/05 月 | 出勤 | (旧) 空欄 → (新) 08:00"_s);
    w->reject();
    logs->close();
    logs.reset();
    // Destroying the log window stores LogW in the settings.
    QCOMPARE(f.settings.Value(u"SubWnd"_s, u"LogW"_s).toInt() > 0, true);
}

// The card window is modal to the main window only: the log window it opens takes clicks
// beside it, while the main window waits.
void TestCardsWindow::logs_usableBesideTheCardWindow() {
    WindowFixture f;
    f.log.AddEntry(u"1052012/03/05 月2120306091531"_s + u"2\t[]\t08:30"_s);
    // A plain widget with one button serves as the main window; the card window is built with it
    // as parent.
    QWidget mainWindow;
    auto* mainButton = new QPushButton(u"main"_s, &mainWindow);
    int mainClicks = 0;
    connect(mainButton, &QPushButton::clicked, [&] { ++mainClicks; });
    mainWindow.setGeometry(40, 40, 300, 200);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    auto logs = f.LogWindow();
    f.state.mode = Mode::Admin;
    // The window is built by hand, not through CardWindow, so the parent can be passed.
    auto w = std::make_unique<TfTCR>(
        f.state, f.log, CardWindowServices{f.settings, f.set, f.messages, f.help, f.clipboard},
        &f.view, &mainWindow);
    w->SetLogWindow(logs.get());
    QVERIFY(Open(*w));
    w->Action(u"ActTCRLog"_s)->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(logs.get()));
    QCOMPARE(logs->CorrectionList()->count(), 1);

    // Clicks go through the window system, which drops them on a blocked window.
    const auto click = [](QWidget* button) {
        QWindow* window = button->window()->windowHandle();
        const QPoint at = button->mapTo(button->window(), button->rect().center());
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    };
    // The list is cleared first, so the count can only come back if the search click itself got
    // through.
    logs->CorrectionList()->clear();
    click(logs->SearchButton());
    QTRY_COMPARE(logs->CorrectionList()->count(), 1);
    click(mainButton);
    // Events are processed once, so a click that reached the main window would already have been
    // counted.
    QCoreApplication::processEvents();
    QCOMPARE(mainClicks, 0);
    w->reject();
    click(mainButton);
    // Once the card window is rejected, the main window takes clicks again.
    QTRY_COMPARE(mainClicks, 1);
    logs->close();
}

// Deleting is open to every cell with text, a time on a future day included (the clock was
// set back after it was punched); typing there stays closed.
void TestCardsWindow::deleteOnAFutureRowWithText() {
    WindowFixture f;
    f.state.card.Card().Current().Time(2, 9) = 11730; // 9 March, three days ahead
    f.state.mode = Mode::Admin;
    auto w = f.CardWindow();
    QVERIFY(Open(*w));
    const int row = f.Row(QDate(2012, 3, 9));
    // Column 3 of that row holds 17:30. Input is disabled there, but delete is enabled.
    w->Grid()->Select(3, row);
    QCOMPARE(w->GridData().Cell(3, row), u"17:30"_s);
    QVERIFY(!w->Action(u"ActInpCell"_s)->isEnabled());
    QVERIFY(w->Action(u"ActDel"_s)->isEnabled());
    QTest::keyClick(w->Grid(), Qt::Key_Delete);
    QCOMPARE(w->GridData().Cell(3, row), QString());
    QCOMPARE(w->Correction().Mark(3, row), CardMark::Candidate);
    QCOMPARE(w->StatusText()->text(), u" 訂正前：17:30"_s);
    // A single OK confirms the apply, which sets the time on the 9th to 0.
    f.messages.answers = {MsgOk};
    QTest::keyClick(w->Grid(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(int(f.state.card.Card().Current().Time(2, 9)), 0);
    w->reject();
}

void TestCardsWindow::monthChangedWhileOpen_data() {
    QTest::addColumn<bool>("correction");
    QTest::newRow("correction, Ctrl+T") << true;
    QTest::newRow("inquiry, board only (F5)") << false;
}

void TestCardsWindow::monthChangedWhileOpen() {
    QFETCH(bool, correction);
    WindowFixture f;
    // Putting 106 in moves the buffer to that card, and Ensure(105) brings 105's card back before
    // the window opens.
    f.PutEmployee(106, u"鈴木"_s, 0, 2);
    QVERIFY(f.state.card.Ensure(105));
    f.log.Start();
    const int today = f.TodayRow();
    f.state.mode = correction ? Mode::Admin : Mode::Inquiry;
    auto w = f.CardWindow();
    QVERIFY(Open(*w));
    // An edit is waiting when the month changes.
    TypeInto(*w, 2, today, u"0830"_s);
    QCOMPARE(w->GridData().Cell(2, today), u"08:30"_s);

    // The midnight timer runs while the window is open: April begins, every card moves by a
    // month, and the buffer may be left with another employee's card.
    f.SetToday(QDate(2012, 4, 1));
    DayRoutineHooks hooks;
    // MonthChange runs here as the midnight timer would, with a plan for 1 April.
    MonthChange(f.state, PlanMonthShift(f.state.master, QDate(2012, 4, 1)), hooks);
    QVERIFY(f.state.card.Ensure(106));
    // Reads a card through a fresh buffer on the folder, so only what is on disk counts. A card
    // that cannot be read gives an empty CardRecord.
    const auto onDisk = [&](int n) {
        CardBuffer disk(f.tmp.path());
        return disk.Ensure(n) ? disk.Card() : CardRecord();
    };
    // The snapshots are taken after the month change, so the checks below see only what the window
    // does afterwards.
    const CardRecord before105 = onDisk(105), before106 = onDisk(106);

    const QString told = u"月が替わったため、この画面の訂正は行えません。\n"
                         u"タイムカードを開き直してください。"_s;
    // In correction mode Ctrl+T only shows the month-change text, with no question, and F4 then
    // closes. In inquiry mode F5 closes at once. Either way the last box holds that text.
    if (correction) {
        QTest::keyClick(w.get(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(f.messages.Texts(), QStringList{told}); // nothing asked, nothing applied
        QTest::keyClick(w.get(), Qt::Key_F4);
    } else {
        QTest::keyClick(w.get(), Qt::Key_F5);
    }
    QVERIFY(!w->isVisible());
    QCOMPARE(f.messages.Texts().last(), told);
    // No card, board cell or log entry took anything of that opening.
    QCOMPARE(EncodeCard(onDisk(105)), EncodeCard(before105));
    QCOMPARE(EncodeCard(onDisk(106)), EncodeCard(before106));
    QCOMPARE(int(f.state.cellState[0][1]), 0);
    QVERIFY(f.Corrections().isEmpty());
}

QTEST_MAIN(TestCardsWindow)
#include "tst_cards_window.moc"
