// The card files as the main window runs them: Ctrl+L / Ctrl+N and the browse tool, the
// save-all at midnight and when the window closes, the save before a deletion.
#include "admin/AdminCommands.h"
#include "admin/UEntryDlg.h"
#include "base/CodePage.h"
#include "cards/CardCommands.h"
#include "cards/CorrectionLog.h"
#include "support/TfTCFixture.h"
#include "timeclock/BoardGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QStandardPaths>

namespace {
// The main window's fixture with the file dialogs and the program start faked as well.
struct WiredFixture : Fixture {
    FakeFileDialogs files;
    FakeLauncher launcher;
    WiredFixture() {
        ctx.files = &files;
        ctx.launcher = &launcher;
    }
    QStringList Lines(const QString& path) const {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {u"<missing>"_s};
        QStringList lines = DecodeText(f.readAll()).split(u"\r\n"_s);
        lines.removeLast();
        return lines;
    }
    // The operation texts of the log file the last run left.
    QStringList LoggedOperations() {
        RecorderState s(ctx.folders.data);
        CorrectionLog log(s, clock, ctx.folders.data);
        log.LoadLogFile();
        QStringList texts;
        for (const QString& e : log.Entries())
            if (e.startsWith(u'3'))
                texts << OperationText(e);
        return texts;
    }
};

CardRecord WithTime(CardRecord c, int day, quint16 time) {
    c.Current().Time(1, day) = time;
    c.Previous().Time(2, day) = time;
    return c;
}
} // namespace

class TestCardFilesRecorder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void browse_keysFileAndStart();
    void browse_emptyBoard();
    void browse_writeFailureShownToolStillStarted();
    void saveAll_atMidnightAndAtClose();
    void saveAll_damagedFolderAsTheOptionsShowIt();
    void deletion_saveFirstThroughTheDialog();
};

void TestCardFilesRecorder::browse_keysFileAndStart() {
    WiredFixture f;
    f.Register({WithTime(Employee(101, 'A', 0, 1, u"青木"_s), 16, 10900),
                Employee(102, 'S', 1, 1, u"井上 花子"_s),
                WithTime(Employee(103, 'D', 0, 2, u"上田"_s), 3, 11730)});
    f.launcher.openWindows << u"青木 - 縦覧"_s;
    auto w = f.Start();
    QVERIFY(w->Action(u"ActKonTC"_s)->isEnabled());
    const QString path = QFileInfo(f.Data(u"TCJ00.csv"_s)).absoluteFilePath();
    const QString program = QCoreApplication::applicationDirPath() + u"/Tabulo"_s;

    QTest::keyClick(w.get(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(f.launcher.starts.size(), 1);
    QCOMPARE(f.launcher.starts[0].program, program);
    QCOMPARE(f.launcher.starts[0].arguments, (QStringList{path, u"6"_s, u"31"_s}));
    QCOMPARE(f.launcher.raised, QStringList{u"青木 - 縦覧"_s});
    QStringList lines = f.Lines(path);
    QCOMPARE(lines.size(), 3 * 36);
    QCOMPARE(lines[0], u"青木,,,,,,"_s);
    QCOMPARE(lines[4 + 15], u"\"12/16 水\",,09:00,,,,"_s);
    QCOMPARE(lines[36], u"上田,,,,,,"_s);
    QCOMPARE(lines[72], u"\"井上 花子\",,,,,,"_s);

    // Ctrl+L: November, 30 days; in admin mode too while someone is on the board.
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(w->CurrentMode(), Mode::Admin);
    QVERIFY(w->Action(u"ActZenTC"_s)->isEnabled());
    QTest::keyClick(w.get(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(f.launcher.starts.size(), 2);
    QCOMPARE(f.launcher.starts[1].arguments, (QStringList{path, u"6"_s, u"30"_s}));
    lines = f.Lines(path);
    QCOMPARE(lines.size(), 3 * 35);
    QCOMPARE(lines[35 + 4 + 2], u"\"11/03 火\",,,17:30,,,"_s);
    QVERIFY(f.messages.shown.isEmpty());
}

void TestCardFilesRecorder::browse_emptyBoard() {
    WiredFixture f;
    f.Register({});
    auto w = f.Start();
    // Outside admin mode the commands are there: an empty file, the tool, no window to raise.
    QVERIFY(w->Action(u"ActZenTC"_s)->isEnabled());
    QTest::keyClick(w.get(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(f.launcher.starts.size(), 1);
    QVERIFY(f.launcher.raised.isEmpty());
    QFile file(f.Data(u"TCJ00.csv"_s));
    QVERIFY(file.exists());
    QCOMPARE(file.size(), 0);
    // The administrator has nothing to browse.
    QTest::keyClick(w.get(), Qt::Key_F5);
    QVERIFY(!w->Action(u"ActZenTC"_s)->isEnabled());
    QVERIFY(!w->Action(u"ActKonTC"_s)->isEnabled());
    QTest::keyClick(w.get(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(f.launcher.starts.size(), 1);
    QTest::keyClick(w.get(), Qt::Key_F2);
    QVERIFY(w->Action(u"ActKonTC"_s)->isEnabled());
}

void TestCardFilesRecorder::browse_writeFailureShownToolStillStarted() {
    WiredFixture f;
    f.Register({Employee(101, 'A', 0, 1, u"青木"_s)});
    QVERIFY(QDir().mkpath(f.Data(u"TCJ00.csv"_s))); // a folder where the file belongs
    f.launcher.startWorks = false;                  // and no browse tool either
    auto w = f.Start();
    QTest::keyClick(w.get(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(f.messages.shown.size(), 1);
    const ShownMessage& m = f.messages.shown[0];
    QVERIFY2(m.text.startsWith(u"TCJ00.csv の保存が出来ません。\n\n"_s), qPrintable(m.text));
    QVERIFY(m.text.size() > u"TCJ00.csv の保存が出来ません。\n\n"_s.size());
    QCOMPARE(m.kind, MsgKind::Error);
    QCOMPARE(m.helpContext, 95);
    QCOMPARE(f.launcher.starts.size(), 1); // started all the same; its failure is silent
    QVERIFY(f.launcher.raised.isEmpty());
}

void TestCardFilesRecorder::saveAll_atMidnightAndAtClose() {
    WiredFixture f;
    const QString folder = f.tmp.filePath(u"all cards"_s);
    QVERIFY(QDir().mkpath(folder));
    f.settings.SetValue(u"Set"_s, u"ATsv"_s, true);
    f.settings.SetValue(u"Set"_s, u"ATd"_s, folder);
    f.Register({WithTime(Employee(101, 'A', 0, 1, u"青木"_s), 31, 10800)});
    f.clock.Set(QDateTime(QDate(2026, 12, 31), QTime(18, 0)));
    {
        auto w = f.Start();
        // The midnight that ends the year: the file is named after the new day and holds
        // November and December as they stood, before the cards move by a month.
        f.clock.Set(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0, 50)));
        w->OnMidnight();
        QCOMPARE(w->State().calendar.month, 1);
        const QStringList night = f.Lines(QDir(folder).filePath(u"270101.csv"_s));
        QCOMPARE(night.size(), 4 + 30 + 1 + 31 + 1);
        QCOMPARE(night[4], u"\"11/01 日\",,,,,,"_s);
        QCOMPARE(night[4 + 30 + 1 + 30], u"\"12/31 木\",,08:00,,,,"_s);

        // Closing the window: the same name, now December and January.
        f.clock.Set(QDateTime(QDate(2027, 1, 1), QTime(9, 0)));
        w->close();
        const QStringList atClose = f.Lines(QDir(folder).filePath(u"270101.csv"_s));
        QCOMPARE(atClose.size(), 4 + 31 + 1 + 31 + 1);
        QCOMPARE(atClose[4 + 30], u"\"12/31 木\",,08:00,,,,"_s);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{u"270101.csv"_s});
    }
    QCOMPARE(f.LoggedOperations().constLast(), u"終了"_s);

    // The folder is gone at the next close: no file, and the entry reaches the log file
    // before "終了".
    QVERIFY(QDir(folder).removeRecursively());
    {
        auto w = f.Start();
        f.clock.Set(QDateTime(QDate(2027, 1, 1), QTime(17, 0)));
        w->close();
    }
    const QStringList ops = f.LoggedOperations();
    QCOMPARE(ops.mid(ops.size() - 2),
             (QStringList{u"全タイムカードの保存フォルダが有りません。"_s, u"終了"_s}));
    QVERIFY(!QDir(folder).exists());
}

// A damaged save-all folder (a relative path) starts as the documents folder in the options;
// the save goes there too, not to a folder relative to wherever the program runs.
void TestCardFilesRecorder::saveAll_damagedFolderAsTheOptionsShowIt() {
    WiredFixture f;
    QVERIFY(QDir().mkpath(f.ctx.folders.documents));
    f.settings.SetValue(u"Set"_s, u"ATsv"_s, true);
    f.settings.SetValue(u"Set"_s, u"ATd"_s, u"all cards"_s);
    f.Register({WithTime(Employee(101, 'A', 0, 1, u"青木"_s), 16, 10800)});
    {
        auto w = f.Start();
        QCOMPARE(w->Admin()->OptionsLogic()->Set().saveAllFolder, f.ctx.folders.documents);
        w->close();
    }
    QCOMPARE(QDir(f.ctx.folders.documents).entryList({u"*.csv"_s}, QDir::Files),
             QStringList{u"261216.csv"_s});
    QVERIFY(!QFileInfo::exists(QDir(f.ctx.folders.data).filePath(u"all cards"_s)));
    QVERIFY(!f.LoggedOperations().contains(u"全タイムカードの保存フォルダが有りません。"_s));
}

void TestCardFilesRecorder::deletion_saveFirstThroughTheDialog() {
    WiredFixture f;
    f.Register({WithTime(Employee(101, 'A', 0, 1, u"青木"_s), 16, 10900),
                Employee(102, 'S', 0, 2, u"井上"_s)});
    QDir().mkpath(f.ctx.folders.documents);
    auto w = f.Start();
    w->Admin()->SetEntryRunner([&w](int) {
        TEntryDlg* d = w->Admin()->EntryDialog();
        d->Prepare(EntryMode::Delete, w->Board()->SelectedColumn(), w->Board()->SelectedRow(),
                   QDate(2026, 12, 16));
        d->CBoxSaveFile()->setChecked(true);
        d->PressOk();
    });
    QTest::keyClick(w.get(), Qt::Key_F5);
    // Cancelled save dialog: nothing deleted.
    w->Board()->Select(0, 1);
    w->Action(u"ActDelShain"_s)->trigger();
    QCOMPARE(f.files.saves.size(), 1);
    QCOMPARE(f.files.saves[0].name, u"青木"_s);
    QVERIFY(QFile::exists(f.Data(u"TC101.dat"_s)));
    QCOMPARE(w->State().cellEmployee[0][1], 101);
    // Saved first: the file is there and the employee gone.
    const QString saved = QDir(f.ctx.folders.documents).filePath(u"青木.csv"_s);
    f.files.answers << saved;
    w->Action(u"ActDelShain"_s)->trigger();
    QCOMPARE(f.files.saves.size(), 2);
    const QStringList lines = f.Lines(saved);
    QCOMPARE(lines.size(), 4 + 30 + 1 + 31);
    QCOMPARE(lines[4 + 30 + 1 + 15], u"\"12/16 水\",,09:00,,,,"_s);
    QCOMPARE(f.messages.Texts().constLast(), u"タイムカード\n\n青木.csv 作成完。"_s);
    QVERIFY(!QFile::exists(f.Data(u"TC101.dat"_s)));
    QCOMPARE(w->State().cellEmployee[0][1], 0);
    QVERIFY(w->State().master.InUse(102));
}

QTEST_MAIN(TestCardFilesRecorder)
#include "tst_cardfiles_recorder.moc"
