// The card window's file commands through real keys: F10–F12 with their captions, the save
// dialog, the extension rule and the messages; the save before an employee is deleted.
#include "CardsFixture.h"
#include "admin/Roster.h"
#include "base/CodePage.h"
#include "base/Settings.h"
#include "cards/CardGridView.h"
#include "cards/UfTCR.h"
#include "support/Fakes.h"
#include "ui/Fonts.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// A clipboard that never has text and ignores what is put on it, so nothing the window does
// reaches or reads the system clipboard.
class NoClipboard : public TextClipboard {
public:
    std::optional<QString> Text() const override { return std::nullopt; }
    void SetText(const QString&) override {}
};

// A board view that discards the counts and repaints, for windows that need a view but whose board
// is not checked.
class NullView : public BoardView {
public:
    void ShowCounts(const QString&) override {}
    void RepaintBoard() override {}
};

// Card window fixture whose card belongs to 山田 and holds 08:30 as the clock-in of the previous
// month's 2nd and 09:00 as the clock-in of the current month's 5th. The remembered export folder
// starts as docs, which the save dialog's folder is compared with.
struct WindowFixture : CardsFixture {
    MemorySettingsStore settings;
    FakeMessages messages;
    FakeHelp help;
    NoClipboard clipboard;
    NullView view;
    FakeFileDialogs files;
    QString docs = tmp.filePath(u"docs"_s);

    explicit WindowFixture(QDate today = QDate(2012, 3, 6)) : CardsFixture(true, today) {
        QDir().mkpath(docs);
        settings.SetValue(u"SubWnd"_s, u"TCRDi"_s, docs);
        state.card.Card().header.displayName = u"山田"_s;
        state.card.Card().Previous().Time(1, 2) = 10830;
        state.card.Card().Current().Time(1, 5) = 10900;
        // Written to disk so the window, which reads the card itself, sees these times.
        state.card.SaveCard();
    }
    // Each call builds a fresh window on the same state, log and fakes; the file dialog answers
    // come from files.answers in order.
    std::unique_ptr<TfTCR> CardWindow() {
        return std::make_unique<TfTCR>(
            state, log, CardWindowServices{settings, set, messages, help, clipboard, &files}, &view);
    }
    // Empty when the file cannot be opened, so a file that was never written compares as zero
    // lines.
    QStringList Lines(const QString& path) const {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = DecodeText(f.readAll()).split(u"\r\n"_s);
        // Every line, the last included, ends in CR LF, so the split leaves one empty piece at the
        // end.
        lines.removeLast(); // after the last CR LF
        return lines;
    }
};

// Prepare must succeed before the window is shown; waiting until it is active makes the following
// key clicks reach it and not the desktop.
bool Open(TfTCR& w) {
    if (!w.Prepare())
        return false;
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}
} // namespace

class TestCardFilesWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        RegisterFontSubstitutes();
    }
    void captions_data();
    void captions();
    void exportFile_data();
    void exportFile();
    void exportWritesTheWindowsChanges();
    void deletion_data();
    void deletion();
    void platformSeams();
};

// Both rows show the previous and current month in full-width digits; January also checks that the
// previous month wraps to December.
void TestCardFilesWindow::captions_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("March") << QDate(2012, 3, 6)
                           << QStringList{u"前月２月分(&Z)"_s, u"今月３月分(&K)"_s,
                                          u"２月と３月分(&R)"_s};
    QTest::newRow("January") << QDate(2013, 1, 10)
                             << QStringList{u"前月１２月分(&Z)"_s, u"今月１月分(&K)"_s,
                                            u"１２月と１月分(&R)"_s};
}

// Prepare builds the captions from the date at that moment, so a second Prepare after the date
// moves must rename them.
void TestCardFilesWindow::captions() {
    QFETCH(QDate, today);
    QFETCH(QStringList, captions);
    WindowFixture f(today);
    auto w = f.CardWindow();
    QVERIFY(w->Prepare());
    QCOMPARE((QStringList{w->Action(u"ActFZen"_s)->text(), w->Action(u"ActFKon"_s)->text(),
                          w->Action(u"ActFZenKon"_s)->text()}),
             captions);
    // A month change while the program runs: the next opening shows the new months.
    f.SetToday(today.addMonths(1));
    // A month later the former current month is the previous one: from "今月３月分(&K)", mid(2) drops
    // "今月" and the accelerator changes, giving "前月３月分(&Z)".
    QVERIFY(w->Prepare());
    QCOMPARE(w->Action(u"ActFZen"_s)->text(),
             u"前月"_s + captions[1].mid(2).replace(u"&K"_s, u"&Z"_s));
}

// F10 writes the previous month, F11 the current one and F12 both, with a blank line between;
// February 2012 has 29 days, so F12 gives 4 + 29 + 1 + 31 lines.
void TestCardFilesWindow::exportFile_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("textDefault"); // the option "ATI"
    QTest::addColumn<QString>("answer");   // in docs; empty: cancelled
    QTest::addColumn<int>("lineCount");    // of the file written; 0: none
    QTest::addColumn<QString>("line");     // its fifth line
    QTest::addColumn<QString>("message");  // %1 stands for the file name
    QTest::addColumn<bool>("error");

    const QString done = u"タイムカード\n\n%1 作成完。"_s;
    QTest::newRow("F10 previous month as text")
        << int(Qt::Key_F10) << true << u"山田.txt"_s << 4 + 29
        << u"02/01 水"_s + QString(5 + 6 + 3 * 5 + 5, u' ') << done << false;
    QTest::newRow("F11 current month as CSV, capitals")
        << int(Qt::Key_F11) << false << u"山田.CSV"_s << 4 + 31 << u"\"03/01 木\",,,,,,"_s << done
        << false;
    QTest::newRow("F12 both months as CSV")
        << int(Qt::Key_F12) << false << u"両月.csv"_s << 4 + 29 + 1 + 31 << u"\"02/01 水\",,,,,,"_s
        << done << false;
    // The extension rule is checked on the answered name: .doc is refused before anything is
    // written, while .CSV in capitals passes as CSV.
    QTest::newRow("a .doc name is refused")
        << int(Qt::Key_F10) << true << u"山田.doc"_s << 0 << QString()
        << u"ファイル名の拡張子が「.txt」または「.csv」でありません。"_s << true;
    QTest::newRow("cancelled") << int(Qt::Key_F12) << true << QString() << 0 << QString()
                               << QString() << false;
    // "not a folder" is a plain file that exportFile creates, so no file can be made beneath it
    // and the write fails with the system's reason after the blank line.
    QTest::newRow("folder that cannot be written")
        << int(Qt::Key_F11) << true << u"not a folder/山田.txt"_s << 0 << QString()
        << u"山田.txt に保存出来ません。\n\n"_s << true;
}

void TestCardFilesWindow::exportFile() {
    QFETCH(int, key);
    QFETCH(bool, textDefault);
    QFETCH(QString, answer);
    QFETCH(int, lineCount);
    QFETCH(QString, line);
    QFETCH(QString, message);
    QFETCH(bool, error);
    WindowFixture f;
    f.set.textExtension = textDefault;
    // A plain file where the dialog's answer expects a folder.
    QFile blocker(QDir(f.docs).filePath(u"not a folder"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = answer.isEmpty() ? QString() : QDir(f.docs).filePath(answer);
    f.files.answers << path;
    // The window is opened in admin mode here.
    f.state.mode = Mode::Admin;
    {
        auto w = f.CardWindow();
        QVERIFY(Open(*w));
        QTest::keyClick(w.get(), Qt::Key(key));

        QCOMPARE(f.files.saves.size(), 1);
        const SaveFileRequest& asked = f.files.saves[0];
        QCOMPARE(asked.title, u"タイムカードを、名前を付けて保存"_s);
        QCOMPARE(asked.filter, u"テキストファイル(*.txt)|*.txt|ＣＳＶファイル(*.csv)|*.csv"_s);
        // The "ATI" option chooses the dialog's starting filter, 1 for text and 2 for CSV, and the
        // matching default suffix.
        QCOMPARE(asked.filterIndex, textDefault ? 1 : 2);
        QCOMPARE(asked.defaultSuffix, textDefault ? u"txt"_s : u"csv"_s);
        QCOMPARE(asked.folder, f.docs);
        QCOMPARE(asked.name, u"山田"_s);

        if (message.isEmpty()) {
            QVERIFY(f.messages.shown.isEmpty());
        } else {
            QCOMPARE(f.messages.shown.size(), 1);
            const ShownMessage& m = f.messages.shown[0];
            const QString expected =
                message.contains(u"%1"_s) ? message.arg(QFileInfo(path).fileName()) : message;
            // Only the start is compared, since a write failure appends the system's own wording.
            QVERIFY2(m.text.startsWith(expected), qPrintable(m.text));
            if (expected.endsWith(u"\n\n"_s))
                QVERIFY(m.text.size() > expected.size()); // the system's words follow
            QCOMPARE(m.kind, error ? MsgKind::Error : MsgKind::Information);
            QCOMPARE(m.buttons, int(MsgOk));
            QCOMPARE(m.helpContext, 95);
        }
        if (lineCount > 0) {
            const QStringList lines = f.Lines(path);
            QCOMPARE(lines.size(), lineCount);
            // A CSV line has seven fields, so the name is followed by six commas; a text file's
            // first line is the bare name.
            QCOMPARE(lines[0],
                     FormatOfName(path) == CardFileFormat::Csv ? u"山田,,,,,,"_s : u"山田"_s);
            QCOMPARE(lines[4], line);
        } else if (!path.isEmpty()) {
            QVERIFY(!QFile::exists(path));
        }
        w->close();
    }
    // The window remembers the folder of the last file written.
    const QString folder = f.settings.Value(u"SubWnd"_s, u"TCRDi"_s).toString();
    // Only a completed write moves the remembered folder; a refusal, a cancel or a failed write
    // leaves docs in place.
    QCOMPARE(folder, lineCount > 0 ? QFileInfo(path).absolutePath() : f.docs);
}

// What the window shows is what gets exported: a blue candidate is written, a red invalid entry
// falls back to the stored time, and the card itself is not changed by the export.
void TestCardFilesWindow::exportWritesTheWindowsChanges() {
    WindowFixture f;
    f.state.mode = Mode::Admin;
    auto w = f.CardWindow();
    QVERIFY(Open(*w));
    // Rows are reached through the fixture, which maps dates to grid rows.
    const int row5 = f.Row(QDate(2012, 3, 5));
    // 03/05 holds 09:00: an 8 typed over its first digit makes 89:00, red; 03/04 gets a
    // blue 07:45.
    for (const auto& [row, keys] : {std::pair{row5, u"8"_s}, std::pair{row5 - 1, u"0745"_s}}) {
        // Column 2 holds the first clock-in; F2 opens the time editor on the selected cell.
        w->Grid()->Select(2, row);
        QTest::keyClick(w.get(), Qt::Key_F2);
        QTRY_VERIFY(w->TimeEditor()->hasFocus());
        QTest::keyClicks(w->TimeEditor(), keys);
        QTest::keyClick(w->TimeEditor(), Qt::Key_Return);
    }
    QCOMPARE(w->Correction().Mark(2, row5), CardMark::Invalid);
    QCOMPARE(w->Correction().Mark(2, row5 - 1), CardMark::Candidate);
    const QString path = QDir(f.docs).filePath(u"今月.csv"_s);
    f.files.answers << path;
    QTest::keyClick(w.get(), Qt::Key_F11);
    const QStringList lines = f.Lines(path);
    QCOMPARE(lines.size(), 4 + 31);
    QCOMPARE(lines[3 + 4], u"\"03/04 日\",,07:45,,,,"_s);
    QCOMPARE(lines[3 + 5], u"\"03/05 月\",,09:00,,,,"_s);
    // Nothing was applied by writing the file.
    QCOMPARE(f.state.card.Card().Current().Time(1, 4), quint16(0));
}

// Deletion only proceeds after a successful CSV save; a cancel, a .txt name or an unwritable path
// each keep the employee.
void TestCardFilesWindow::deletion_data() {
    QTest::addColumn<QString>("answer"); // in docs; empty: cancelled
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("message");
    QTest::newRow("saved first, then deleted")
        << u"山田の記録.csv"_s << true << u"タイムカード\n\n山田の記録.csv 作成完。"_s;
    QTest::newRow("dialog cancelled") << QString() << false << QString();
    QTest::newRow("not a .csv name")
        << u"山田.txt"_s << false << u"ファイル名の拡張子が「.csv」でありません。"_s;
    QTest::newRow("cannot be written")
        << u"not a folder/山田.csv"_s << false << u"山田.csv に保存出来ません。\n\n"_s;
}

void TestCardFilesWindow::deletion() {
    QFETCH(QString, answer);
    QFETCH(bool, deleted);
    QFETCH(QString, message);
    WindowFixture f;
    QFile blocker(QDir(f.docs).filePath(u"not a folder"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = answer.isEmpty() ? QString() : QDir(f.docs).filePath(answer);
    f.files.answers << path;
    // The window is never shown; the roster calls it only for the save before the deletion.
    auto w = f.CardWindow(); // created at start-up, hidden
    DayRoutineHooks hooks;
    std::mt19937 rng(1);
    Roster roster(f.state, &f.view, hooks, rng);
    roster.saveCardForDeletion = [&w](const CardRecord&) { return w->SaveCardForDeletion(); };
    const QString card = f.tmp.filePath(u"TC105.dat"_s);
    // Cleared so that DeleteEmployee cannot rely on a card already in the buffer and must load
    // employee 105's card from TC105.dat.
    f.state.card.Clear(); // the deletion reads the card itself

    // Deletes the employee in board cell column 0, row 1, asking for the save first.
    const RosterResult r = roster.DeleteEmployee(0, 1, true);
    QCOMPARE(r.ok(), deleted);
    QCOMPARE(!QFile::exists(card), deleted);
    QCOMPARE(f.state.master.InUse(105), !deleted);
    QCOMPARE(f.state.cellEmployee[0][1], deleted ? 0 : 105);

    // Exactly one save dialog, restricted to CSV, appears whether or not the deletion goes ahead.
    QCOMPARE(f.files.saves.size(), 1);
    QCOMPARE(f.files.saves[0].filter, u"ＣＳＶファイル(*.csv)|*.csv"_s);
    QCOMPARE(f.files.saves[0].defaultSuffix, u"csv"_s);
    QCOMPARE(f.files.saves[0].name, u"山田"_s);
    QCOMPARE(f.files.saves[0].folder, f.docs);
    if (message.isEmpty()) {
        QVERIFY(f.messages.shown.isEmpty());
    } else {
        QCOMPARE(f.messages.shown.size(), 1);
        QVERIFY2(f.messages.shown[0].text.startsWith(message),
                 qPrintable(f.messages.shown[0].text));
        QCOMPARE(f.messages.shown[0].helpContext, 95);
    }
    if (deleted) {
        const QStringList lines = f.Lines(path);
        QCOMPARE(lines.size(), 4 + 29 + 1 + 31);
        QCOMPARE(lines[0], u"山田,,,,,,"_s);
        QCOMPARE(lines[5], u"\"02/02 木\",,08:30,,,,"_s);
        QCOMPARE(lines[33], u",,,,,,"_s);
        QCOMPARE(lines[38], u"\"03/05 月\",,09:00,,,,"_s);
    } else if (!path.isEmpty()) {
        QVERIFY(!QFile::exists(path));
    }
}

// Checks the platform helpers directly, without the window.
void TestCardFilesWindow::platformSeams() {
    QTemporaryDir dir;
    SystemProgramLauncher launcher;
    // A program that does not exist fails to start and the call reports it.
    QVERIFY(!launcher.StartDetached(dir.filePath(u"Tabulo"_s), {u"x"_s}));
    // The arguments arrive one by one with their blanks and quotes: no shell in between.
    const QString out = dir.filePath(u"args.txt"_s);
    const QStringList args{dir.filePath(u"Pontrec Rodo/TCJ00.csv"_s), u"6"_s,
                           u"say \"hi\"; echo x"_s};
    // The script writes "$@" one per line to a .part file and then renames it, so the file appears
    // only once complete and QTRY_VERIFY cannot read it half written.
    QVERIFY(launcher.StartDetached(
        u"/bin/sh"_s,
        QStringList{u"-c"_s, u"printf '%s\\n' \"$@\" > \"$0.part\" && mv \"$0.part\" \"$0\""_s,
                    out} +
            args));
    QTRY_VERIFY(QFile::exists(out));
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), args.join(u'\n') + u'\n');
    // Offscreen there is no window manager to ask.
    QVERIFY(!launcher.RaiseWindow(u"山田 - 縦覧"_s));

    // Each label and pattern pair becomes one Qt filter: a label that already shows its patterns
    // is kept as it is, while "表|*.csv;*.txt" gains the patterns in parentheses with spaces for
    // the semicolons.
    QCOMPARE(QtNameFilters(u"テキストファイル(*.txt)|*.txt|ＣＳＶファイル(*.csv)|*.csv"_s),
             (QStringList{u"テキストファイル(*.txt)"_s, u"ＣＳＶファイル(*.csv)"_s}));
    QCOMPARE(QtNameFilters(u"表|*.csv;*.txt"_s), QStringList{u"表 (*.csv *.txt)"_s});
}

QTEST_MAIN(TestCardFilesWindow)
#include "tst_cardfiles_window.moc"
