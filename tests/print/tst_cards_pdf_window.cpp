// The card window's PDF and print commands and the all-cards export as the admin meets them:
// the save dialog answered by a script, the printer writing a PDF file, the files read back,
// the message boxes.
#include "cards/CardsFixture.h"
#include "support/SmallDisk.h"
#include "print/PdfText.h"
#include "cards/CardGridView.h"
#include "print/CardPdfExport.h"
#include "print/PrintModule.h"
#include "cards/UfTCR.h"
#include "support/Fakes.h"
#include "timeclock/Board.h"
#include "ui/Fonts.h"
#include "base/Settings.h"
#include "base/Modules.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <memory>

namespace {
class NoClipboard : public TextClipboard {
public:
    std::optional<QString> Text() const override { return std::nullopt; }
    void SetText(const QString&) override {}
};

class NoView : public BoardView {
public:
    void ShowCounts(const QString&) override {}
    void RepaintBoard() override {}
};

struct PdfWindowFixture : CardsFixture {
    MemorySettingsStore settings;
    FakeMessages messages;
    FakeHelp help;
    NoClipboard clipboard;
    NoView view;
    QStringList proposed; // the names the save dialog was offered
    QStringList folders;  // and the folders it started in
    QString answer;       // what the save dialog answers; empty: cancelled

    PdfPathChooser Chooser() {
        return [this](QWidget*, const QString& folder, const QString& name) {
            folders << folder;
            proposed << name;
            return answer;
        };
    }
    CardOutput Output(CardPrinter* printer = nullptr) {
        return CardOutput{messages, Chooser(), printer, tmp.filePath(u"documents"_s),
                          clock.Now(), {}};
    }
};

// A printer that answers as it is told and notes the jobs it was given.
class ScriptedPrinter : public CardPrinter {
public:
    PrintOutcome::Result answer = PrintOutcome::Printed;
    QList<PrintJob> jobs;
    PrintOutcome Print(QWidget*, const PrintPages&, const PrintJob& job) override {
        jobs << job;
        return {answer, {}};
    }
};

QStringList Fields(const QString& line) {
    static const QRegularExpression gap(u"\\s{2,}"_s);
    return line.trimmed().split(gap);
}

// The words of a table row, by its date, left to right: those whose middle lies within the
// row (half-way to the rows above and below).
QStringList RowWords(const QList<PdfWord>& words, const QString& date) {
    const auto at = std::find_if(words.cbegin(), words.cend(),
                                 [&](const PdfWord& w) { return w.text == date; });
    if (at == words.cend())
        return {};
    const qreal y = at->box.center().y(), half = at->box.height() * 0.9;
    QList<PdfWord> row;
    for (const PdfWord& w : words)
        if (w.page == at->page && qAbs(w.box.center().y() - y) < half)
            row << w;
    std::sort(row.begin(), row.end(),
              [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
    QStringList texts;
    for (const PdfWord& w : row)
        texts << w.text;
    return texts;
}
} // namespace

class TestCardsPdfWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        RegisterFontSubstitutes();
        if (!HavePoppler())
            QFAIL("pdftotext and pdftoppm are needed (poppler-utils, see scripts/deps.sh)");
    }
    void shownCardWithPendingCorrections();
    void allCardsMessages();
    void allCardsPrinted();
    void noPrinterOffersThePdf();
};

void TestCardsPdfWindow::shownCardWithPendingCorrections() {
    PdfWindowFixture f;
    TTCB& march = f.state.card.Card().Current();
    march.Time(1, 5) = 10900;
    march.Time(2, 5) = 11800;
    march.Time(1, 2) = 10830;
    f.state.mode = Mode::Admin;
    TfTCR w(f.state, f.log, CardWindowServices{f.settings, f.set, f.messages, f.help, f.clipboard},
            &f.view);
    ShownCardPrinting output(f.messages, {});
    output.SetPdfPathChooser(f.Chooser());
    w.SetShownCardOutput(&output);
    QVERIFY(w.Prepare());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // 5 March: the clock-in deleted, the clock-out changed; 2 March: an hour of 89 (red).
    const int row5 = f.Row(QDate(2012, 3, 5)), row2 = f.Row(QDate(2012, 3, 2));
    w.Grid()->Select(2, row5);
    QTest::keyClick(w.Grid(), Qt::Key_Delete);
    w.Grid()->Select(3, row5);
    QTest::keyClick(&w, Qt::Key_F2);
    QTRY_VERIFY(w.TimeEditor()->hasFocus());
    QTest::keyClicks(w.TimeEditor(), u"1930"_s);
    QTest::keyClick(w.TimeEditor(), Qt::Key_Return);
    w.Grid()->Select(2, row2);
    QTest::keyClick(&w, Qt::Key_F2);
    QTRY_VERIFY(w.TimeEditor()->hasFocus());
    QTest::keyClicks(w.TimeEditor(), u"8"_s);
    QTest::keyClick(w.TimeEditor(), Qt::Key_Return);
    QCOMPARE(w.Correction().Mark(2, row2), CardMark::Invalid);
    QVERIFY(w.Action(u"ActPdfKon"_s)->isEnabled());

    // Cancelled: nothing written, nothing said. The dialog starts in the window's export
    // folder (the documents folder until a card file goes elsewhere).
    w.Action(u"ActPdfKon"_s)->trigger();
    QCOMPARE(f.proposed, QStringList{u"山田 2012年3月分.pdf"_s});
    QCOMPARE(f.folders, QStringList{w.ExportFolder()});
    QCOMPARE(w.ExportFolder(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QVERIFY(f.messages.shown.isEmpty());

    f.answer = f.tmp.filePath(u"山田.pdf"_s);
    w.Action(u"ActPdfKon"_s)->trigger();
    QCOMPARE(f.messages.Texts(), QStringList{u"タイムカード\n\n山田.pdf 作成完。"_s});
    const QList<QStringList> pages = PdfPages(f.answer);
    QCOMPARE(pages.size(), 1);
    // What the window shows, but the red text as the card holds it: the deleted clock-in and
    // the changed clock-out print their stored values (struck through) beside the change,
    // and the hours are those of the card as stored (9:00 less the hour's break).
    const QList<PdfWord> words = PdfWords(f.answer);
    QCOMPARE(RowWords(words, u"03/05"_s),
             QStringList({u"03/05"_s, u"月"_s, u"09:00"_s, u"18:00"_s, u"19:30"_s, u"8:00"_s}));
    QCOMPARE(Fields(LineStartingWith(pages[0], u"03/02 金"_s)),
             QStringList({u"03/02 金"_s, u"08:30"_s, u"打刻漏れ"_s}));
    QVERIFY(!LineStartingWith(pages[0], u"※ 未確定の訂正"_s).isEmpty());

    // Printed: the same page through the printer of the print module.
    const QString printed = f.tmp.filePath(u"printed.pdf"_s);
    ModuleLoader modules({QStringLiteral(PONTREC_MODULE_BUILD_DIR)});
    ModuleCardPrinter printer(modules, printed);
    output.SetCardPrinter(&printer);
    QVERIFY(w.Action(u"ActPrintKon"_s)->isEnabled());
    QCOMPARE(w.Action(u"ActPrintKon"_s)->text(), u"今月分を印刷(&J)..."_s);
    QCOMPARE(w.Action(u"ActPrintZen"_s)->text(), u"前月分を印刷(&I)..."_s);
    w.Action(u"ActPrintKon"_s)->trigger();
    QCOMPARE(PdfLineWords(PdfPages(printed)), PdfLineWords(pages));
    QCOMPARE(f.messages.shown.size(), 1); // printing says nothing when it went well
    // Nothing was applied to the card by printing it.
    QCOMPARE(int(march.Time(1, 5)), 10900);

    // The previous month: February's dates only.
    f.answer = f.tmp.filePath(u"feb.pdf"_s);
    w.Action(u"ActPdfZen"_s)->trigger();
    const QList<QStringList> feb = PdfPages(f.answer);
    QCOMPARE(feb.size(), 1);
    QVERIFY(feb[0][0].contains(u"2012年2月分"_s));
    QVERIFY(!LineStartingWith(feb[0], u"02/29 水"_s).isNull());
    QVERIFY(LineStartingWith(feb[0], u"03/01 木"_s).isNull());
    w.reject();
}

void TestCardsPdfWindow::allCardsMessages() {
    PdfWindowFixture f;
    f.PutEmployee(106, u"鈴木"_s, 1, 1);
    QWidget over;
    // A file where a folder should be: the system's text after the file name.
    QVERIFY(SaveFileBytes(f.tmp.filePath(u"file"_s), "x"));
    f.answer = f.tmp.filePath(u"file/all.pdf"_s);
    QVERIFY(!ExportAllCardsPdf(&over, f.state, CardPdfMonth::Current, f.Output()));
    QCOMPARE(f.proposed, QStringList{u"タイムカード 2012年3月分.pdf"_s});
    QCOMPARE(f.folders, QStringList{f.tmp.filePath(u"documents"_s)});
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown[0].kind, MsgKind::Error);
    QVERIFY2(f.messages.shown[0].text.startsWith(u"all.pdf に保存出来ません。\n\n"_s) &&
                 f.messages.shown[0].text.size() > 20,
             qPrintable(f.messages.shown[0].text));

    // A disk with no room: the system's reason, as the card files give it.
    if (SmallDisk disk("size=8k"); disk.mounted) {
        f.messages.shown.clear();
        f.answer = disk.dir.filePath(u"all.pdf"_s);
        QVERIFY(!ExportAllCardsPdf(&over, f.state, CardPdfMonth::Current, f.Output()));
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(f.messages.shown[0].text,
                 u"all.pdf に保存出来ません。\n\nNo space left on device"_s);
        QVERIFY(QDir(disk.dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // An unreadable card is left out and named.
    QVERIFY(SaveFileBytes(f.tmp.filePath(CardFileName(106)), "broken"));
    f.state.card.Clear();
    f.messages.shown.clear();
    f.answer = f.tmp.filePath(u"all.pdf"_s);
    QVERIFY(ExportAllCardsPdf(&over, f.state, CardPdfMonth::Current, f.Output()));
    QCOMPARE(f.messages.Texts(),
             QStringList{u"タイムカード\n\nall.pdf 作成完。\n\n読めないため、次のタイムカードは"
                         u"入っていません。\nTC106.dat"_s});
    QCOMPARE(PdfPages(f.answer).size(), 1);

    // No one on the board: said, and no dialog.
    RecorderState empty(f.tmp.path());
    empty.calendar = f.state.calendar;
    f.messages.shown.clear();
    f.proposed.clear();
    QVERIFY(!ExportAllCardsPdf(&over, empty, CardPdfMonth::Current, f.Output()));
    QVERIFY(f.proposed.isEmpty());
    QCOMPARE(f.messages.Texts(), QStringList{u"出退表示ボードに社員が登録されていません。"_s});
}

void TestCardsPdfWindow::allCardsPrinted() {
    PdfWindowFixture f;
    f.PutEmployee(106, u"鈴木"_s, 1, 1);
    QWidget over;
    f.answer = f.tmp.filePath(u"all.pdf"_s);
    QVERIFY(ExportAllCardsPdf(&over, f.state, CardPdfMonth::Previous, f.Output()));
    const QString printed = f.tmp.filePath(u"printed.pdf"_s);
    // Printed through the print module, loaded at this first print.
    ModuleLoader modules({QStringLiteral(PONTREC_MODULE_BUILD_DIR)});
    ModuleCardPrinter printer(modules, printed);
    QVERIFY(PrintAllCards(&over, f.state, CardPdfMonth::Previous, f.Output(&printer)));
    const QList<QStringList> pages = PdfPages(printed);
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages, PdfPages(f.answer));

    // A failure is told with the printing system's reason.
    f.messages.shown.clear();
    ModuleCardPrinter blocked(modules, f.tmp.filePath(u"none/printed.pdf"_s));
    QVERIFY(!PrintAllCards(&over, f.state, CardPdfMonth::Previous, f.Output(&blocked)));
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown[0].kind, MsgKind::Error);
    QVERIFY(f.messages.shown[0].text.startsWith(u"タイムカードを印刷出来ません。\n\n"_s));

    // No print module where the program looks: told as a failure to print, with the reason,
    // and nothing printed.
    f.messages.shown.clear();
    ModuleLoader none({f.tmp.filePath(u"no-modules"_s)});
    const QString lost = f.tmp.filePath(u"lost.pdf"_s);
    ModuleCardPrinter missing(none, lost);
    QVERIFY(!PrintAllCards(&over, f.state, CardPdfMonth::Previous, f.Output(&missing)));
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown[0].kind, MsgKind::Error);
    QVERIFY2(f.messages.shown[0].text.startsWith(
                 u"タイムカードを印刷出来ません。\n\n印刷の機能を読み込めません。\n"
                 u"pontrec_print.so"_s),
             qPrintable(f.messages.shown[0].text));
    QVERIFY(!QFile::exists(lost));
}

void TestCardsPdfWindow::noPrinterOffersThePdf() {
    PdfWindowFixture f;
    f.PutEmployee(106, u"鈴木"_s, 1, 1);
    QWidget over;
    ScriptedPrinter printer;
    printer.answer = PrintOutcome::NoPrinter;
    const QString question = u"使用できるプリンターがありません。\n\n"_s
                             u"印刷の代わりに、PDFファイルに保存しますか？"_s;

    // Declined: said, and nothing else.
    f.messages.answers = {MsgNo};
    QVERIFY(!PrintAllCards(&over, f.state, CardPdfMonth::Current, f.Output(&printer)));
    QCOMPARE(f.messages.Texts(), QStringList{question});
    QCOMPARE(f.messages.shown[0].buttons, MsgYes | MsgNo);
    QVERIFY(f.proposed.isEmpty());
    QCOMPARE(printer.jobs.size(), 1);
    QCOMPARE(printer.jobs[0].name, u"タイムカード 2012年3月分"_s);
    QCOMPARE(printer.jobs[0].fileFolder, f.tmp.filePath(u"documents"_s));
    QVERIFY(printer.jobs[0].title.isEmpty()); // the print dialog's own title: the cards'

    // Accepted: the PDF's own save dialog, in the export folder, under the month's name.
    f.messages.shown.clear();
    f.messages.answers = {MsgYes};
    f.answer = f.tmp.filePath(u"instead.pdf"_s);
    QVERIFY(PrintAllCards(&over, f.state, CardPdfMonth::Current, f.Output(&printer)));
    QCOMPARE(f.proposed, QStringList{u"タイムカード 2012年3月分.pdf"_s});
    QCOMPARE(f.folders, QStringList{f.tmp.filePath(u"documents"_s)});
    QCOMPARE(f.messages.Texts(),
             QStringList({question, u"タイムカード\n\ninstead.pdf 作成完。"_s}));
    QCOMPARE(PdfPages(f.answer).size(), 2);

    // The card window's print: its card's name, its export folder.
    TfTCR w(f.state, f.log, CardWindowServices{f.settings, f.set, f.messages, f.help, f.clipboard},
            &f.view);
    f.state.card.Ensure(105);
    QVERIFY(w.Prepare());
    printer.answer = PrintOutcome::Cancelled;
    ShownCardPrinting output(f.messages, {});
    output.SetCardPrinter(&printer);
    w.SetShownCardOutput(&output);
    f.messages.shown.clear();
    w.Action(u"ActPrintZen"_s)->trigger();
    QCOMPARE(printer.jobs.last().name, u"山田 2012年2月分"_s);
    QCOMPARE(printer.jobs.last().fileFolder, w.ExportFolder());
    QVERIFY(f.messages.shown.isEmpty());
}

QTEST_MAIN(TestCardsPdfWindow)
#include "tst_cards_pdf_window.moc"
