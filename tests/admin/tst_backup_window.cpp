#include "admin/AdminCommands.h"
#include "admin/Backup.h"
#include "admin/USettei.h"
#include "cards/CardCommands.h"
#include "cards/CorrectionLog.h"
#include "cards/LogFile.h"
#include "support/TfTCFixture.h"

#include <algorithm>
#include <QAction>
#include <QDirIterator>
#include <QMap>
#include <QStandardPaths>

namespace {
QMap<QString, QByteArray> FilesIn(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(f.fileName()), f.readAll());
    }
    return files;
}

// What the board shows of employees 101 to 103 and what the recorder knows of them.
QList<int> BoardOf(TfTC& w) {
    const RecorderState& s = w.State();
    QList<int> b;
    for (int n = 101; n <= 103; ++n) {
        const CellPos c = s.employeeCell[n];
        b << c.column << c.row << s.cellState[c.column][c.row] << s.punchState[n]
          << s.todayFlags[n];
    }
    return b << s.inCount;
}
} // namespace

class TestBackupWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void roundTripThroughTheMainWindow();
    void startAfterKilledRestore();
};

// Three employees punch, the administrator backs up; a punch more, an entry in the log and a
// changed word list; the restore brings the board, the files, the log and the word list back
// as they were at the backup, and the recorder goes on from there.
void TestBackupWindow::roundTripThroughTheMainWindow() {
    Fixture f;
    f.Register({Employee(101, 'A', 0, 1, u"青木"_s), Employee(102, 'B', 0, 2, u"井上"_s),
                Employee(103, 'C', 0, 3, u"上田"_s)});
    QDir().mkpath(f.ctx.folders.share);
    const QString words = QDir(f.ctx.folders.share).filePath(u"WordsL.dat"_s);
    QVERIFY(SaveTextFile(words, {u"有休"_s}));
    FakeFileDialogs dialogs;
    f.ctx.files = &dialogs;
    auto w = f.Start();
    Options& options = w->Admin()->OptionsDialog()->Logic();
    const auto at = [&f](int h, int m) {
        f.clock.Set(QDateTime(QDate(2026, 12, 16), QTime(h, m)));
    };
    at(8, 52);
    QTest::keyClick(w.get(), Qt::Key_F2);
    QTest::keyClick(w.get(), Qt::Key_A);
    at(8, 55);
    QTest::keyClick(w.get(), Qt::Key_B);
    at(8, 58);
    QTest::keyClick(w.get(), Qt::Key_C);
    at(12, 1);
    QTest::keyClick(w.get(), Qt::Key_F3);
    QTest::keyClick(w.get(), Qt::Key_A);
    QCOMPARE(w->State().inCount, 2);

    at(13, 0);
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(w->CurrentMode(), Mode::Admin);
    const QString zip = f.tmp.filePath(u"USB/pontrec.zip"_s);
    dialogs.answers = {zip};
    QVERIFY(w->isActiveWindow());
    w->Action(u"ActBackup"_s)->trigger();
    QVERIFY2(QFileInfo::exists(zip), qPrintable(f.messages.Texts().join(u'\n')));
    // The progress dialog has gone and the board has the keys again.
    QTRY_VERIFY(w->isActiveWindow());
    const auto data = FilesIn(f.ctx.folders.data);
    const QList<int> board = BoardOf(*w);
    const QStringList log = w->Cards()->Log()->Entries();

    at(17, 30);
    QTest::keyClick(w.get(), Qt::Key_F3);
    QTest::keyClick(w.get(), Qt::Key_B);
    w->Cards()->Log()->AddOperationEntry(u"バックアップの後"_s);
    QVERIFY(SaveTextFile(words, {u"代休"_s}));
    options.ReloadWordLists();
    QCOMPARE(options.MemoWords(), QStringList{u"代休"_s});
    QVERIFY(BoardOf(*w) != board);
    QVERIFY(FilesIn(f.ctx.folders.data) != data);

    at(17, 45);
    QTest::keyClick(w.get(), Qt::Key_F5);
    f.messages.shown.clear();
    f.messages.answers = {MsgYes};
    dialogs.answers = {zip};
    w->Action(u"ActRestore"_s)->trigger();
    QTRY_VERIFY(w->isActiveWindow());
    QCOMPARE(f.messages.shown.size(), 2); // the question, then what was done
    QCOMPARE(f.messages.shown[1].kind, MsgKind::Information);
    // Every file as backed up; the log (written at every entry) gets the restoring on top.
    auto restoredFiles = FilesIn(f.ctx.folders.data);
    auto backedUp = data;
    const QStringList logNow = DecodeLogFile(restoredFiles.take(kLogFileName));
    const QStringList logThen = DecodeLogFile(backedUp.take(kLogFileName));
    QCOMPARE(logNow.mid(0, logThen.size()), logThen);
    QCOMPARE(logNow.size(), logThen.size() + 1);
    QCOMPARE(restoredFiles, backedUp);
    QCOMPARE(BoardOf(*w), board);
    // The log of the backup, and the restoring said in it.
    const QStringList restored = w->Cards()->Log()->Entries();
    QCOMPARE(restored.mid(0, log.size()), log);
    QCOMPARE(restored.size(), log.size() + 1);
    QVERIFY2(restored.last().endsWith(u"\tバックアップから復元："_s + QDir::toNativeSeparators(zip)),
             qPrintable(restored.last()));
    QCOMPARE(options.MemoWords(), QStringList{u"有休"_s});
    // The recorder works in its data folder, which is now the restored one.
    QCOMPARE(QDir::currentPath(), QFileInfo(f.ctx.folders.data).canonicalFilePath());
    QVERIFY(QFileInfo::exists(f.tmp.filePath(
        u"local/Pontrec Rodo/Pontrec/Backup/Pontrec-before-restore-20261216-174500.zip"_s)));

    // The recorder goes on from the restored data: 102 is in again and clocks out now.
    QTest::keyClick(w.get(), Qt::Key_F3);
    QTest::keyClick(w.get(), Qt::Key_B);
    QCOMPARE(w->State().punchState[102], quint8(0));
    QCOMPARE(w->State().inCount, 1);
    // At the end the log of the backup is written, with the restoring and "終了", not the one
    // held before.
    w.reset();
    QFile logFile(f.Data(kLogFileName));
    QVERIFY(logFile.open(QIODevice::ReadOnly));
    const QStringList written = DecodeLogFile(logFile.readAll());
    QVERIFY(!written.join(u'\n').contains(u"バックアップの後"_s));
    QCOMPARE(written.size(), log.size() + 2);
}

// A restore killed with the new data folder in place and the old share folder still there,
// and the temporaries of writers killed before their rename: the next start completes the
// restore, says so in the operation log, shows the restored board, and removes exactly the
// temporaries of the program's own files.
void TestBackupWindow::startAfterKilledRestore() {
    Fixture f;
    f.Register({Employee(101, 'A', 0, 1, u"青木"_s), Employee(102, 'B', 0, 2, u"井上"_s)});
    QDir().mkpath(f.ctx.folders.share);
    QVERIFY(SaveTextFile(QDir(f.ctx.folders.share).filePath(u"WordsL.dat"_s), {u"有休"_s}));
    const QString zip = f.tmp.filePath(u"USB/pontrec.zip"_s);
    QVERIFY(WriteBackup(f.ctx.folders.data, f.ctx.folders.share, zip).ok());
    const auto newData = FilesIn(f.ctx.folders.data);
    const auto newShare = FilesIn(f.ctx.folders.share);
    f.Register({Employee(101, 'A', 0, 1, u"青木"_s), Employee(102, 'B', 0, 2, u"井上"_s),
                Employee(103, 'C', 0, 3, u"上田"_s)});
    QVERIFY(SaveTextFile(QDir(f.ctx.folders.share).filePath(u"WordsL.dat"_s), {u"代休"_s}));
    struct Killed {};
    try {
        RestoreBackup(zip, {f.ctx.folders.data, f.ctx.folders.share,
                            SafetyFolderFor(f.ctx.folders.data), QString(), QString()},
                      f.clock.Now(), LogFileDecodes, [](const QString& step) {
                          if (step == u"DAT in place"_s)
                              throw Killed{};
                          return true;
                      });
        QFAIL("not killed");
    } catch (const Killed&) {
    }

    const QString html = f.tmp.filePath(u"web"_s);
    const QString all = f.tmp.filePath(u"all"_s);
    f.settings.SetValue(u"Set"_s, u"Hna"_s, QString(html + u"/page.html"_s));
    f.settings.SetValue(u"Set"_s, u"ATd"_s, all);
    const QStringList ours{f.Data(u"TC101.dat.AbC123"_s), f.Data(u"TCJ00.csv.Zx9Yw8"_s),
                           f.ctx.folders.share + u"/WordsL.dat.xYz987"_s,
                           html + u"/.page.html.QwE123"_s, all + u"/161216.csv.AbC123"_s};
    const QStringList others{f.Data(u"notes.txt.AbC123"_s), f.Data(u"TCJ0H.dat.AbC123"_s),
                             html + u"/page.html.QwE123"_s, html + u"/.other.html.QwE123"_s,
                             all + u"/161216.txt.AbC123"_s};
    for (const QString& path : ours + others) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QVERIFY(SaveFileBytes(path, QByteArray(4096, 'x')));
    }

    auto w = f.Start();
    QCOMPARE(w->State().onBoard, 2);
    QCOMPARE(FilesIn(f.ctx.folders.share), newShare);
    const QStringList log = w->Cards()->Log()->Entries();
    QVERIFY2(log.filter(u"中断していたバックアップからの復元を完了。"_s).size() == 1,
             qPrintable(log.join(u'\n')));
    const QStringList parent =
        QDir(QFileInfo(f.ctx.folders.data).absolutePath())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(parent, (QStringList{u"Backup"_s, u"DAT"_s, u"Share"_s}));
    // The temporaries go once the window is up.
    QTRY_VERIFY_WITH_TIMEOUT(std::none_of(ours.cbegin(), ours.cend(),
                                          [](const QString& p) { return QFileInfo::exists(p); }),
                             TfTC::kLeftoverSweepDelayMs + 5000);
    for (const QString& path : ours)
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    for (const QString& path : others)
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    // The data folder is the backup's: the card of 103, made after it, is gone.
    QVERIFY(!QFileInfo::exists(f.Data(u"TC103.dat"_s)));
    QCOMPARE(f.Bytes(u"TC101.dat"_s), newData.value(u"TC101.dat"_s));
}

QTEST_MAIN(TestBackupWindow)
#include "tst_backup_window.moc"
