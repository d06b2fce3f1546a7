// Correction from a card file through the real main window: a card exported with F12 and
// edited elsewhere, read back with ActFileTeisei, applied with Ctrl+T, and found again after a
// restart; a file naming nobody registers a new employee in the selected empty cell.
#include "cards/CardCommands.h"
#include "cards/CardGridView.h"
#include "cards/CorrectionLog.h"
#include "cards/UFdata.h"
#include "cards/ULogs.h"
#include "cards/UfTCR.h"
#include "timeclock/BoardGrid.h"
#include "ui/Fonts.h"

#include <QAction>
#include <QPushButton>
#include <QStandardPaths>

#include "cards/CardCsvFixture.h"
#include "support/TfTCFixture.h"

namespace {
QDate Dec(int d) {
    return QDate(2026, 12, d);
}

// Runs the file correction window without its own event loop, so the test can press keys.
void ShowWithoutLoop(TfTC& w) {
    w.Cards()->SetFileCorrectionRunner([&w] {
        TFdata* fd = w.Cards()->FileCorrectionWindow();
        QVERIFY(fd->Prepare());
        fd->show();
    });
}

// Without a modal loop the main window may take the keys back once the command returns. (A
// dialog counts as active while its parent is, so the application's own answer is awaited.)
bool Activate(QWidget* w) {
    w->activateWindow();
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
}
} // namespace

class TestFileCorrectionRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        RegisterFontSubstitutes();
    }
    void editedExportAppliedAndKept();
    void unknownNameRegisters();
};

void TestFileCorrectionRoundTrip::editedExportAppliedAndKept() {
    Fixture f;
    CardRecord aoki = Employee(101, 'A', 0, 1, u"青木"_s);
    aoki.Current().Time(1, 10) = 10900;
    aoki.Current().Time(2, 10) = 11800;
    aoki.Previous().remarksColumn[19] = u"出張"_s;
    f.Register({aoki, Employee(102, 'B', 0, 2, u"井上"_s)});
    FakeFileDialogs files;
    f.ctx.files = &files;
    const QString path = f.tmp.filePath(u"青木.csv"_s);
    {
        auto w = f.Start();
        ShowWithoutLoop(*w);
        // F12 of the card window writes both months of the card.
        w->Cards()->SetCardWindowRunner([&w] {
            TfTCR* card = w->Cards()->CardWindow();
            QVERIFY(card->Prepare());
            card->show();
        });
        QTest::keyClick(w.get(), Qt::Key_F5);
        QCOMPARE(w->CurrentMode(), Mode::Admin);
        w->Board()->Select(0, 1);
        w->Action(u"ActTeisei"_s)->trigger();
        TfTCR* card = w->Cards()->CardWindow();
        QVERIFY(Activate(card));
        files.answers = {path};
        QTest::keyClick(card, Qt::Key_F12);
        QCOMPARE(f.messages.Texts().last(), u"タイムカード\n\n青木.csv 作成完。"_s);
        card->accept();
        QVERIFY(!card->isVisible());
        // Another program changes one time and one remark.
        CardCsv::Read(path, 6).Set(Dec(10), 3, u"18:15"_s).Set(Dec(11), 6, u"会議"_s).Write(path);

        QVERIFY(w->Action(u"ActFileTeisei"_s)->isEnabled());
        w->Action(u"ActTeiseiLog"_s)->trigger();
        QVERIFY(w->Cards()->LogWindow()->isVisible());
        w->Board()->Select(0, 2); // the selection does not decide whose card it is
        files.answers = {path};
        w->Action(u"ActFileTeisei"_s)->trigger();
        TFdata* fd = w->Cards()->FileCorrectionWindow();
        QVERIFY(fd->isVisible());
        QVERIFY(!w->Cards()->LogWindow()->isVisible()); // closed before the window opens
        QCOMPARE(fd->windowTitle(), u" 青木 - 青木.csv ファイルで訂正"_s);
        const RecorderState& s = w->State();
        const int p = s.calendar.prevDays;
        QCOMPARE(fd->Correction().Candidates(), 2);
        QCOMPARE(fd->Grid()->MarkAt(3, p + 10), CardMark::Candidate);
        QCOMPARE(fd->Grid()->MarkAt(6, p + 11), CardMark::Candidate);

        QVERIFY(Activate(fd));
        QTest::keyClick(fd, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(f.messages.Texts().last().startsWith(u"青の訂正データで訂正を行いますか？。"_s));
        QCOMPARE(fd->Correction().Candidates(), 0);
        fd->CloseButton()->click();
        QVERIFY(!fd->isVisible());
        w->close();
    }
    // After a restart the card and the log hold both corrections.
    auto again = f.Start();
    CardBuffer disk(again->State().card.Folder());
    QVERIFY(disk.Ensure(101));
    QCOMPARE(int(disk.Card().Current().Time(2, 10)), 11815);
    QCOMPARE(int(disk.Card().Current().Time(1, 10)), 10900);
    QCOMPARE(disk.Card().Current().remarksColumn[10], u"会議"_s);
    QCOMPARE(disk.Card().Previous().remarksColumn[19], u"出張"_s);
    QStringList applied;
    for (const QString& e : again->Cards()->Log()->Entries())
        if (e.startsWith(u"101"_s) && e[28] == u'2')
            applied << e.mid(3, 13) + e.mid(e.indexOf(u'\t'));
    QCOMPARE(applied,
             (QStringList{u"2026/12/10 木3\t[18:00]\t18:15"_s, u"2026/12/11 金6\t[]\t会議"_s}));
}

void TestFileCorrectionRoundTrip::unknownNameRegisters() {
    Fixture f;
    f.Register({Employee(101, 'A', 0, 1, u"青木"_s)});
    FakeFileDialogs files;
    f.ctx.files = &files;
    auto w = f.Start();
    ShowWithoutLoop(*w);
    QTest::keyClick(w.get(), Qt::Key_F5);
    CardCsv csv(u"新人"_s, w->State().LastColumn(), u"新人 花子"_s, u"パート"_s);
    csv.Days(QDate(2026, 11, 1), Dec(31));
    // Written by hand: the blank line between the months is left out.
    const QString path = csv.Set(Dec(1), 2, u"09:00"_s).Write(f.tmp.filePath(u"新人.csv"_s));
    const QString refused = u"名前「新人」は未登録ですが、空きセルが選択されていません。\n"
                            u"※ 空きセル選択時は、ファイルの情報で社員登録ができます。"_s;
    TFdata* fd = w->Cards()->FileCorrectionWindow();
    for (const CellPos at : {CellPos{0, 0}, CellPos{0, 1}}) {
        w->Board()->Select(at.column, at.row);
        files.answers = {path};
        w->Action(u"ActFileTeisei"_s)->trigger();
        QCOMPARE(f.messages.shownAt.last(), refused);
        QVERIFY(!fd->isVisible());
    }
    QCOMPARE(w->State().onBoard, 1);

    // An empty cell: asked, then registered there with the file's texts and a free key.
    w->Board()->Select(0, 2);
    files.answers = {path};
    f.messages.answers = {MsgOk};
    w->Action(u"ActFileTeisei"_s)->trigger();
    QVERIFY(f.messages.shownAt.last().startsWith(u"名前「新人」は未登録です。この空きセルに\n"_s));
    QVERIFY(!fd->isVisible());
    RecorderState& s = w->State();
    QCOMPARE(s.onBoard, 2);
    const int n = s.cellEmployee[0][2];
    QCOMPARE(n, 102);
    QCOMPARE(s.names[n], u"新人"_s);
    CardBuffer disk(s.card.Folder());
    QVERIFY(disk.Ensure(n));
    QCOMPARE(disk.Card().header.legalName, u"新人 花子"_s);
    QCOMPARE(disk.Card().header.memo, u"パート"_s);
    QVERIFY(disk.Card().header.keyCode != 0);
    QCOMPARE(s.OwnerOfKey(disk.Card().header.keyCode), n);
    QCOMPARE(int(disk.Card().Current().Time(1, 1)), 0); // the times wait for the next reading

    // Read again: the file now belongs to the new employee.
    files.answers = {path};
    w->Action(u"ActFileTeisei"_s)->trigger();
    QVERIFY(fd->isVisible());
    QCOMPARE(fd->File().employeeNo, n);
    QCOMPARE(fd->Correction().Candidates(), 1);
    QVERIFY(Activate(fd));
    QTest::keyClick(fd, Qt::Key_T, Qt::ControlModifier);
    fd->CloseButton()->click();
    CardBuffer again(s.card.Folder());
    QVERIFY(again.Ensure(n));
    QCOMPARE(int(again.Card().Current().Time(1, 1)), 10900);
    w->close();
}

QTEST_MAIN(TestFileCorrectionRoundTrip)
#include "tst_filecorr_roundtrip.moc"
