/*
 * Tests a window that lists time-card months, current and kept, with their card counts, employees
 * and damage, and offers showing a card, PDF, printing and opening a month in a browse tool. Each
 * test builds a WindowRig, which puts fakes for clock, messages, file dialogs, launcher, help and
 * printer into a RecorderContext, shifts the rig to December and refreshes the window. Tests then
 * choose a month row and an employee row, call the window's actions directly, and check labels,
 * enabled buttons, written files and what the fakes recorded.
 */
#include "ArchiveRig.h"
#include "archive/UKako.h"
#include "timeclock/RecorderContext.h"
#include "cards/CardGridView.h"
#include "print/CardPrinter.h"
#include "support/Fakes.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

namespace {
// Prints nothing and always reports Printed, so the tests read what the window asked for from the
// lists below.
class RecordingPrinter : public CardPrinter {
public:
    // Entry i of jobs, folders and pages all belong to the i-th Print call, so a test can compare
    // whole lists.
    QStringList jobs, folders;
    QList<int> pages;
    PrintOutcome Print(QWidget*, const PrintPages& p, const PrintJob& job) override {
        jobs << job.name;
        folders << job.fileFolder;
        pages << p.PageCount();
        return {PrintOutcome::Printed, QString()};
    }
};

// The window over the rig's recorder, with the services it is handed recorded.
struct WindowRig {
    Rig rig;
    // The clock stands the day after the midnight given to the rig below.
    ManualClock clock{At(2026, 12, 2, 9, 0)};
    FakeMessages messages;
    FakeFileDialogs files;
    FakeLauncher launcher;
    FakeHelp help;
    RecordingPrinter printer;
    RecorderContext ctx;
    std::unique_ptr<TKako> window;
    WindowRig() {
        ctx.clock = &clock;
        ctx.messages = &messages;
        ctx.files = &files;
        ctx.launcher = &launcher;
        ctx.help = &help;
        ctx.folders.data = rig.data;
        ctx.folders.archive = rig.archive;
        // The documents folder is made before the window exists; the print test expects the
        // printer job to carry this exact path as its folder.
        ctx.folders.documents = rig.tmp.filePath(u"Docs"_s);
        QDir().mkpath(ctx.folders.documents);
        // September and October leave the cards at December 1st.
        rig.Midnight(QDate(2026, 12, 1));
        // The printer supplier captures this and hands out the rig's RecordingPrinter by
        // reference; window is the last member, so it is destroyed before the printer and context
        // it uses.
        window = std::make_unique<TKako>(*rig.s, ctx, [this]() -> CardPrinter& { return printer; },
                                         [] { return WorkBasis{}; },
                                         nullptr);
        // Fills the month list from disk; a test that changes the disk afterwards must call
        // Refresh again to see it.
        window->Refresh();
    }
    // Rows run newest first, so 0 is December 2026 and 2 is October; making a row current is what
    // fills the employee list.
    void Choose(int month) {
        window->MonthList()->setCurrentItem(window->MonthList()->topLevelItem(month));
    }
    // The three shown columns of a month row: month, number of cards, and the month's state.
    QStringList Row(int i) const {
        const QTreeWidgetItem* item = window->MonthList()->topLevelItem(i);
        return {item->text(0), item->text(1), item->text(2)};
    }
};
} // namespace

class TestArchiveWindow : public QObject {
    Q_OBJECT
private slots:
    void listsMonthsAndCards();
    void damagedMonthMarked();
    void showsCardReadOnly();
    void pdfPrintAndBrowseTool();
    void oneCard();
    void keys();
};

void TestArchiveWindow::listsMonthsAndCards() {
    WindowRig w;
    QCOMPARE(w.window->windowTitle(), u"過去のタイムカード"_s);
    // Two current months, December and November, followed by the two kept ones, October and
    // September.
    QCOMPARE(w.window->MonthList()->topLevelItemCount(), 4);
    QCOMPARE(w.Row(0), (QStringList{u"2026年12月"_s, u"3枚"_s, u"タイムカード"_s}));
    QCOMPARE(w.Row(1), (QStringList{u"2026年11月"_s, u"3枚"_s, u"タイムカード"_s}));
    QCOMPARE(w.Row(2), (QStringList{u"2026年10月"_s, u"3枚"_s, u"保管"_s}));
    QCOMPARE(w.Row(3), (QStringList{u"2026年9月"_s, u"3枚"_s, u"保管"_s}));
    QVERIFY(w.window->OldestLabel()->text().startsWith(u"最も古い月：2026年9月"_s));
    QVERIFY(w.window->OldestLabel()->text().contains(u"法定保存期間は5年"_s));
    QVERIFY(w.window->SizeLabel()->text().startsWith(u"保管データの大きさ："_s));
    w.Choose(2);
    QCOMPARE(w.window->EmployeeList()->count(), 3);
    QCOMPARE(w.window->EmployeeList()->item(1)->text(), u"井上 花子"_s);
    QVERIFY(w.window->findChild<QPushButton*>(u"BtnPrint"_s)->isEnabled());
}

void TestArchiveWindow::damagedMonthMarked() {
    WindowRig w;
    // Appending one byte to a kept card breaks its checksum; after Refresh the October row shows
    // the damaged state and the card's entry changes.
    QFile f(QDir(w.rig.Snapshot(u"2026-10"_s)).filePath(u"TC102.dat"_s));
    QVERIFY(f.open(QIODevice::Append));
    f.write("x");
    f.close();
    w.window->Refresh();
    QCOMPARE(w.Row(2), (QStringList{u"2026年10月"_s, u"3枚"_s, u"破損"_s}));
    w.Choose(2);
    // The one card is marked and cannot be chosen; the others are the month's as usual.
    QListWidget* list = w.window->EmployeeList();
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), u"青木"_s);
    QCOMPARE(list->item(1)->text(), u"上田"_s);
    QCOMPARE(list->item(2)->text(), u"TC102.dat　破損"_s);
    QVERIFY(!(list->item(2)->flags() & Qt::ItemIsSelectable));
    QCOMPARE(w.window->DamageLabel()->text(), u"破損：TC102.dat のチェックサムが一致しません。"_s);
    const auto enabled = [&w](const char16_t* b) {
        return w.window->findChild<QPushButton*>(QString::fromUtf16(b))->isEnabled();
    };
    for (const char16_t* b : {u"BtnShow", u"BtnCardPdf", u"BtnCardPrint", u"BtnPdf", u"BtnPrint",
                              u"BtnBrowse"})
        QVERIFY2(enabled(b), qPrintable(QString::fromUtf16(b)));
    // The damaged row can still be made current even though it cannot be selected; doing so
    // disables only the per-card actions.
    list->setCurrentRow(2);
    for (const char16_t* b : {u"BtnShow", u"BtnCardPdf", u"BtnCardPrint"})
        QVERIFY2(!enabled(b), qPrintable(QString::fromUtf16(b)));
    QVERIFY(!w.window->ShowCard());
    QVERIFY(!w.window->PrintCard());
    // The month prints the cards that read.
    QVERIFY(w.window->Print());
    QCOMPARE(w.printer.pages, QList<int>{2});
}

void TestArchiveWindow::oneCard() {
    WindowRig w;
    w.Choose(2); // October, kept
    w.window->EmployeeList()->setCurrentRow(1);
    const QString pdf = w.rig.tmp.filePath(u"Docs/one.pdf"_s);
    w.files.answers << pdf;
    QVERIFY(w.window->SaveCardPdf());
    QCOMPARE(w.files.saves.last().name, u"井上 花子 2026年10月分.pdf"_s);
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Counts page objects: the [^s] keeps the "/Pages" tree node out of the count, so one card
    // gives 1.
    QCOMPARE(QString::fromLatin1(bytes).count(QRegularExpression(u"/Type\\s*/Page[^s]"_s)), 1);
    QVERIFY(w.window->PrintCard());
    QCOMPARE(w.printer.jobs, QStringList{u"井上 花子 2026年10月分"_s});
    QCOMPARE(w.printer.pages, QList<int>{1});
}

void TestArchiveWindow::showsCardReadOnly() {
    WindowRig w;
    w.Choose(3); // September: the previous month of the cards kept
    w.window->EmployeeList()->setCurrentRow(2);
    // ShowCard returns the opened dialog, or null when no card can be shown.
    QDialog* d = w.window->ShowCard();
    QVERIFY(d);
    QVERIFY(d->windowTitle().startsWith(u"上田 － 2026年9月分"_s));
    auto* view = d->findChild<CardGridView*>(u"TCSG"_s);
    QVERIFY(view);
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    // September 1st is the first row: 08:03 in, 17:01 out, as the card held it.
    const QAbstractItemModel* m = view->model();
    QCOMPARE(m->headerData(0, Qt::Vertical).toString(), u"09/01 火"_s);
    QCOMPARE(m->data(m->index(0, 1)).toString(), u"08:03"_s);
    QCOMPARE(m->data(m->index(0, 2)).toString(), u"17:01"_s);
    QCOMPARE(view->SelectedRow(), 1);
    d->close();
}

void TestArchiveWindow::pdfPrintAndBrowseTool() {
    WindowRig w;
    w.Choose(2); // October, kept
    // PDF: one page per card, of the month chosen.
    const QString pdf = w.rig.tmp.filePath(u"Docs/oct.pdf"_s);
    w.files.answers << pdf;
    QVERIFY(w.window->SavePdf());
    QCOMPARE(w.files.saves.last().name, u"タイムカード 2026年10月分.pdf"_s);
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // One page for each of October's three cards.
    QCOMPARE(QString::fromLatin1(bytes).count(QRegularExpression(u"/Type\\s*/Page[^s]"_s)), 3);
    QCOMPARE(w.messages.shown.last().text, u"タイムカード\n\noct.pdf 作成完。"_s);
    // Paper: the same pages through the printer.
    QVERIFY(w.window->Print());
    QCOMPARE(w.printer.jobs, QStringList{u"タイムカード 2026年10月分"_s});
    QCOMPARE(w.printer.pages, QList<int>{3});
    QCOMPARE(w.printer.folders, QStringList{w.ctx.folders.documents});
    // The browse tool opens the month as it was kept.
    QVERIFY(w.window->OpenInBrowseTool());
    // The browse tool is fed a copy of the kept month's CSV, written into the data folder, and the
    // copy must match the kept file byte for byte.
    QFile tcj(QDir(w.rig.data).filePath(u"TCJ00.csv"_s));
    QVERIFY(tcj.open(QIODevice::ReadOnly));
    QFile kept(QDir(w.rig.Snapshot(u"2026-10"_s)).filePath(u"2026-10.csv"_s));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(tcj.readAll(), kept.readAll());
    // Exactly one launch, with the copy's absolute path first among its arguments.
    QCOMPARE(w.launcher.starts.size(), 1);
    QCOMPARE(w.launcher.starts[0].arguments,
             (QStringList{QFileInfo(tcj).absoluteFilePath(), u"6"_s, u"31"_s}));
    QCOMPARE(w.launcher.raised, QStringList{u"青木 - 縦覧"_s});
}

QTEST_MAIN(TestArchiveWindow)
// Alt+M goes to the months; Enter, with the focus in a list, closes the window.
void TestArchiveWindow::keys() {
    WindowRig w;
    w.window->show();
    // Key clicks reach the focused widget only once the window is active, so the test waits for
    // that before moving focus.
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    w.window->EmployeeList()->setFocus();
    QTest::keyClick(w.window.get(), Qt::Key_M, Qt::AltModifier);
    // QTRY_VERIFY polls because the focus change is delivered through the event loop.
    QTRY_VERIFY(w.window->MonthList()->hasFocus());
    QTest::keyClick(w.window->MonthList(), Qt::Key_Return);
    QTRY_VERIFY(!w.window->isVisible());
    // Return closes the window by accepting it, not by rejecting it.
    QCOMPARE(w.window->result(), int(QDialog::Accepted));
}

#include "tst_archive_window.moc"
