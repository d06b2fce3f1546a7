#include "support/ZipFiles.h"
#include "admin/Backup.h"
#include "cards/LogFile.h"
#include "timeclock/Board.h"
#include "timeclock/DayRoutine.h"
#include "timeclock/PunchEngine.h"
#include "timeclock/Startup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QtEndian>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {
class SilentUi : public PunchUi {
public:
    bool Ask(const PunchMessage&) override { return false; }
    void Tell(const PunchMessage&) override {}
    void OpenCard(int) override {}
    void PlaySound(bool) override {}
    void ReportSaveError(const QString&) override {}
};

class NullView : public BoardView {
public:
    void ShowCounts(const QString&) override {}
    void RepaintBoard() override {}
};

// The check the recorder hands in: the log file's own decoder.
const LogFileCheck LogDecodes = LogFileDecodes;

using FileMap = QMap<QString, QByteArray>;

// Every file below a folder, by its path below it.
FileMap FilesIn(const QString& folder) {
    FileMap files;
    const QDir dir(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            files.insert(dir.relativeFilePath(f.fileName()), f.readAll());
    }
    return files;
}

// What the board shows and the engine knows of every employee, read back from the files.
struct BoardSnapshot {
    QList<int> cells, punchStates, flags;
    QList<double> lastPunches;
    int onBoard = 0, inCount = 0;
    bool operator==(const BoardSnapshot&) const = default;
};

// An installation of December 2026 with employees 101 (key A), 102 (key B) and 103 (key C),
// a log, holiday data and a word list, and the folders for backups beside it.
struct Rig {
    QTemporaryDir tmp;
    BackupPlaces places{tmp.filePath(u"Pontrec/DAT"_s), tmp.filePath(u"Pontrec/Share"_s),
                        tmp.filePath(u"Pontrec/Backup"_s), QString(), QString()};
    QString out = tmp.filePath(u"USB"_s);
    std::unique_ptr<RecorderState> s;
    SilentUi ui;
    NullView view;
    DayRoutineHooks hooks;
    std::unique_ptr<PunchEngine> engine;

    Rig() {
        QDir().mkpath(places.data);
        QDir().mkpath(places.share);
        TTCH m;
        m.year = 2026;
        m.month = 12;
        CardBuffer b(places.data);
        const char16_t* names[] = {u"青木", u"井上", u"上田"};
        for (int i = 0; i < 3; ++i) {
            CardRecord c;
            c.header.employeeNo = quint8(101 + i);
            c.header.keyCode = quint16('A' + i);
            c.header.row = 1 + i;
            c.header.displayName = QString::fromUtf16(names[i]);
            b.Put(c);
            b.SaveCard();
            m.SetInUse(101 + i, true);
        }
        SaveMaster(places.data, m);
        SaveFileBytes(QDir(places.data).filePath(kLogFileName),
                      EncodeLogFile({u"2026/12/10 06:00 起動"_s, u"2026/12/10 07:00 終了"_s}));
        SaveTextFile(QDir(places.share).filePath(u"CalenderD.dat"_s), {u"2026/12/29"_s});
        SaveTextFile(QDir(places.share).filePath(u"WordsL.dat"_s), {u"有休"_s, u"出張"_s});
        Restart(At(10, 6, 0));
    }
    static QDateTime At(int day, int h, int m) { return {QDate(2026, 12, day), QTime(h, m)}; }
    void Restart(const QDateTime& now) {
        engine.reset();
        s = std::make_unique<RecorderState>(places.data);
        LoadInstallation(*s, now);
        RecountBoard(*s, &view);
        DayRoutine(*s, now, hooks, &view);
        engine = std::make_unique<PunchEngine>(*s, ui, &view);
    }
    void Press(Mode mode, QChar key, const QDateTime& now) {
        s->mode = mode;
        engine->PunchKey(key.unicode(), now);
    }
    BoardSnapshot Board() const {
        BoardSnapshot b;
        for (int n = 101; n <= 103; ++n) {
            const CellPos c = s->employeeCell[n];
            b.cells << c.column << c.row << s->cellState[c.column][c.row];
            b.punchStates << s->punchState[n];
            b.flags << s->todayFlags[n];
            b.lastPunches << s->lastPunch[n];
        }
        b.onBoard = s->onBoard;
        b.inCount = s->inCount;
        return b;
    }
    FileMap Data() const { return FilesIn(places.data); }
    FileMap Share() const { return FilesIn(places.share); }
};
} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void refused_data();
    void refused();
    void refusalTextsDiffer();
    void killAtEachStep_data();
    void killAtEachStep();
    void realKillAfterEachRename_data();
    void realKillAfterEachRename();
    void failAtEachRename_data();
    void failAtEachRename();
    void earlierVersionCutShort_data();
    void earlierVersionCutShort();
    void names();
    void nothingToBackUp();
    void archiveCarried();
    void stopOnRequest_data();
    void stopOnRequest();
    void ledgerCarried();
};

// Three employees with punches, a backup, a punch more (and a new card, a changed word list),
// a restore: the files and the board are as at the backup, and the data as they were before
// the restore are kept as a backup of their own.
void TestBackup::roundTrip() {
    Rig r;
    r.Press(Mode::ClockIn, u'A', Rig::At(10, 8, 52));
    r.Press(Mode::ClockIn, u'B', Rig::At(10, 8, 55));
    r.Press(Mode::ClockOut, u'A', Rig::At(10, 12, 1));
    r.Press(Mode::ClockIn, u'C', Rig::At(10, 12, 30));
    r.Restart(Rig::At(10, 13, 0)); // the board as the files give it
    const FileMap data = r.Data();
    const FileMap share = r.Share();
    const BoardSnapshot board = r.Board();
    QCOMPARE(data.size(), 5); // TC100, three cards, TC300

    const QString zipPath = QDir(r.out).filePath(BackupFileName(Rig::At(10, 13, 0)));
    const BackupResult made = WriteBackup(r.places.data, r.places.share, zipPath);
    QVERIFY2(made.ok(), qPrintable(made.detail));
    QCOMPARE(made.path, zipPath);
    QVERIFY(zipPath.endsWith(u"/USB/Pontrec-backup-20261210-130000.zip"_s));
    QVERIFY(BackupMessage(made).contains(QDir::toNativeSeparators(zipPath)));

    r.Press(Mode::ClockOut, u'B', Rig::At(10, 17, 30));
    CardRecord extra;
    extra.header.employeeNo = 104;
    extra.header.keyCode = 'D';
    extra.header.row = 4;
    CardBuffer b(r.places.data);
    b.Put(extra);
    QVERIFY(b.SaveCard());
    SaveTextFile(QDir(r.places.share).filePath(u"WordsL.dat"_s), {u"代休"_s});
    const FileMap dataAfter = r.Data();
    const FileMap shareAfter = r.Share();
    QVERIFY(dataAfter != data);
    QVERIFY(r.Board() != board);

    const RestoreResult restored =
        RestoreBackup(zipPath, r.places, Rig::At(10, 17, 45), LogDecodes);
    QVERIFY2(restored.ok(), qPrintable(restored.detail));
    QCOMPARE(r.Data(), data);
    QCOMPARE(r.Share(), share);
    r.Restart(Rig::At(10, 17, 46));
    QVERIFY(r.Board() == board);
    QCOMPARE(r.s->punchState[102], quint8(1)); // in again, as at the backup

    // The data of 17:30 went into the safety backup, in the safety folder, and come back
    // from it whole.
    QCOMPARE(restored.safetyBackup,
             QDir(r.places.safety).filePath(u"Pontrec-before-restore-20261210-174500.zip"_s));
    QVERIFY(RestoreMessage(restored, zipPath)
                .contains(QDir::toNativeSeparators(restored.safetyBackup)));
    QFile safety(restored.safetyBackup);
    QVERIFY(safety.open(QIODevice::ReadOnly));
    BackupContents kept;
    QVERIFY(ReadBackup(safety.readAll(), LogDecodes, &kept).ok());
    FileMap keptData;
    for (const BackupFile& f : kept.data)
        keptData.insert(f.name, f.bytes);
    QCOMPARE(keptData, dataAfter);
    QCOMPARE(kept.share.size(), shareAfter.size());

    // No staged or set-aside folder is left beside the data.
    QCOMPARE(QDir(r.tmp.filePath(u"Pontrec"_s)).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList({u"Backup"_s, u"DAT"_s, u"Share"_s}));

    // The kept data restore too, to the state of 17:30.
    const RestoreResult back =
        RestoreBackup(restored.safetyBackup, r.places, Rig::At(10, 17, 45), LogDecodes);
    QVERIFY2(back.ok(), qPrintable(back.detail));
    QCOMPARE(r.Data(), dataAfter);
    QCOMPARE(r.Share(), shareAfter);
    QVERIFY(back.safetyBackup.endsWith(u"Pontrec-before-restore-20261210-174500-2.zip"_s));
}

void TestBackup::refused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("entry");  // the entry the message names; empty for none
    QTest::addColumn<QString>("reason"); // what the message says of it
    QTest::newRow("truncated") << "truncated" << int(RestoreResult::Damaged) << QString()
                               << u"壊れているか zip ファイルではない"_s;
    QTest::newRow("check sum") << "checksum" << int(RestoreResult::EntryDamaged)
                               << u"DAT/TC101.dat"_s << u"が壊れている"_s;
    QTest::newRow("no zip") << "text" << int(RestoreResult::Damaged) << QString()
                            << u"壊れているか zip ファイルではない"_s;
    QTest::newRow("other files") << "foreign" << int(RestoreResult::Outside)
                                 << u"写真/IMG_0001.jpg"_s
                                 << u"DAT・Share・Archive・Ledger のどのフォルダにも入っていない"_s;
    QTest::newRow("no master") << "nomaster" << int(RestoreResult::NoMaster)
                               << u"DAT/TC100.dat"_s << u"が無い"_s;
    QTest::newRow("leaves folder") << "escape" << int(RestoreResult::BadName)
                                   << u"DAT/../../evil.dat"_s << u"フォルダの外を指している"_s;
    // The zip library itself refuses the second entry of a name, without naming it.
    QTest::newRow("twice") << "duplicate" << int(RestoreResult::Duplicate) << QString()
                           << u"に同じ名前のファイルが二つ以上入っている"_s;
    QTest::newRow("file and folder") << "fileandfolder" << int(RestoreResult::Duplicate)
                                     << u"Share/x"_s << u"「Share/x」が二つ以上入っている"_s;
    QTest::newRow("folder as file") << "datfile" << int(RestoreResult::NotFolder) << u"DAT"_s
                                    << u"がフォルダではなくファイル"_s;
    QTest::newRow("bad card") << "badcard" << int(RestoreResult::BadFile) << u"DAT/TC102.dat"_s
                              << u"を読めない"_s;
    QTest::newRow("bad master") << "badmaster" << int(RestoreResult::BadFile)
                                << u"DAT/TC100.dat"_s << u"を読めない"_s;
    QTest::newRow("bad log") << "badlog" << int(RestoreResult::BadFile) << u"DAT/TC300.dat"_s
                             << u"を読めない"_s;
    QTest::newRow("missing") << "missing" << int(RestoreResult::Unreadable) << QString()
                             << u"を読めません"_s;
    // A bomb: 17 MiB of zeros in a zip of a few KB; one file of a backup is at most 16 MiB.
    QTest::newRow("bomb") << "bomb" << int(RestoreResult::EntryTooBig) << u"Share/big.bin"_s
                          << u"が大きすぎる（16 MB を超える）"_s;
    // Files of 15 MiB each: every one within the limit, the 18th together past 256 MiB.
    QTest::newRow("total") << "total" << int(RestoreResult::TotalTooBig) << u"Share/z18.bin"_s
                           << u"で合わせて 256 MB を超える"_s;
    // A header that says 100 bytes over 1 MiB of zeros: caught after the 101st byte.
    QTest::newRow("lying size") << "lying" << int(RestoreResult::SizeMismatch)
                                << u"Share/big.bin"_s << u"の大きさが記録と違う"_s;
    QTest::newRow("too many") << "many" << int(RestoreResult::TooManyEntries) << QString()
                              << u"ファイルが多すぎる（50000 個を超える）"_s;
    // Larger than any backup: refused without being read.
    QTest::newRow("huge file") << "huge" << int(RestoreResult::ZipTooBig) << QString()
                               << u"が大きすぎる（268 MB を超える）"_s;
}

// A damaged, foreign or oversized zip is refused before anything is written: the data, the
// share folder and the safety folder stay as they were, and the message names the zip, the
// entry and the reason.
void TestBackup::refused() {
    QFETCH(QString, kind);
    QFETCH(int, expected);
    QFETCH(QString, entry);
    QFETCH(QString, reason);
    Rig r;
    r.Press(Mode::ClockIn, u'A', Rig::At(10, 8, 52));
    const FileMap data = r.Data();
    const FileMap share = r.Share();
    const QString good = QDir(r.out).filePath(u"good.zip"_s);
    QVERIFY(WriteBackup(r.places.data, r.places.share, good).ok());
    QFile gf(good);
    QVERIFY(gf.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = gf.readAll();
    const QByteArray master = data.value(u"TC100.dat"_s);
    const QByteArray card = data.value(u"TC101.dat"_s);
    const QByteArray zeros(17 * 1024 * 1024, '\0');

    QByteArray zip;
    if (kind == u"truncated"_s) {
        zip = goodBytes.left(goodBytes.size() / 2);
    } else if (kind == u"checksum"_s) {
        zip = ZipOf({{u"DAT/TC100.dat"_s, master}, {u"DAT/TC101.dat"_s, card}}, true);
        const qsizetype at = zip.indexOf(card);
        QVERIFY(at > 0);
        zip[at + card.size() - 1] = char(zip[at + card.size() - 1] ^ 0x55);
    } else if (kind == u"text"_s) {
        zip = "PK not really a zip\r\n";
    } else if (kind == u"foreign"_s) {
        zip = ZipOf({{u"写真/IMG_0001.jpg"_s, QByteArray(300, 'x')}, {u"readme.txt"_s, "hi"}});
    } else if (kind == u"nomaster"_s) {
        zip = ZipOf({{u"DAT/TC101.dat"_s, card}});
    } else if (kind == u"escape"_s) {
        zip = ZipOf({{u"DAT/TC100.dat"_s, master}, {u"DAT/../../evil.dat"_s, "x"}});
    } else if (kind == u"duplicate"_s) {
        // The zip library makes no two entries of one name; the second is renamed after.
        zip = ZipOf({{u"DAT/TC100.dat"_s, master},
                     {u"DAT/TC101.dat"_s, card},
                     {u"DAT/TC1Q1.dat"_s, card}});
        zip.replace("TC1Q1", "TC101");
    } else if (kind == u"fileandfolder"_s) {
        zip = ZipOf({{u"DAT/TC100.dat"_s, master}, {u"Share/x/"_s, {}}, {u"Share/x"_s, "x"}});
    } else if (kind == u"datfile"_s) {
        zip = ZipOf({{u"DAT/TC100.dat"_s, master}, {u"DAT"_s, "x"}});
    } else if (kind == u"badcard"_s) {
        zip = ZipOf({{u"DAT/TC100.dat"_s, master},
                     {u"DAT/TC101.dat"_s, card},
                     {u"DAT/TC102.dat"_s, card.left(card.size() / 2)}});
    } else if (kind == u"badmaster"_s) {
        zip = ZipOf({{u"DAT/TC100.dat"_s, master.left(10)}, {u"DAT/TC101.dat"_s, card}});
    } else if (kind == u"badlog"_s) {
        zip = ZipOf({{u"DAT/TC100.dat"_s, master}, {u"DAT/TC300.dat"_s, "12G4XYZ"}});
    } else if (kind == u"bomb"_s) {
        zip = ZipOf({{u"DAT/TC100.dat"_s, master}, {u"Share/big.bin"_s, zeros}});
        QVERIFY(zip.size() < 100 * 1024);
    } else if (kind == u"total"_s) {
        const QByteArray part(15 * 1024 * 1024, '\0');
        QList<std::pair<QString, QByteArray>> entries{{u"DAT/TC100.dat"_s, master}};
        for (int i = 1; i <= 19; ++i)
            entries.append({u"Share/z%1.bin"_s.arg(i), part});
        zip = ZipOf(entries);
    } else if (kind == u"lying"_s) {
        zip = ZipOf({{u"DAT/TC100.dat"_s, master},
                     {u"Share/big.bin"_s, QByteArray(1024 * 1024, '\0')}});
        // The unpacked size in the entry's local header (at 22) and in the central
        // directory (at 24), both of the second entry.
        const qsizetype local = zip.indexOf("PK\x03\x04", zip.indexOf("Share/big.bin") - 40);
        const qsizetype central = zip.indexOf("PK\x01\x02", zip.lastIndexOf("DAT/TC100.dat"));
        QVERIFY(local > 0 && central > local);
        for (const qsizetype at : {local + 22, central + 24}) {
            QCOMPARE(qFromLittleEndian<quint32>(zip.constData() + at), quint32(1024 * 1024));
            qToLittleEndian<quint32>(100, zip.data() + at);
        }
    } else if (kind == u"many"_s) {
        QList<std::pair<QString, QByteArray>> entries{{u"DAT/TC100.dat"_s, master}};
        for (int i = 1; i <= RestoreLimits{}.entries; ++i)
            entries.append({u"Share/f%1.txt"_s.arg(i), "x"});
        zip = ZipOf(entries);
    }
    const QString path = QDir(r.out).filePath(u"restore.zip"_s);
    if (kind == u"huge"_s) {
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(RestoreLimits{}.ZipFileBytes() + 1));
    } else if (kind != u"missing"_s) {
        QVERIFY(SaveFileBytes(path, zip));
    }

    const RestoreResult result = RestoreBackup(path, r.places, Rig::At(10, 9, 0), LogDecodes);
    QVERIFY2(int(result.kind) == expected, qPrintable(RestoreMessage(result, path)));
    QCOMPARE(result.entry, entry);
    QVERIFY(result.safetyBackup.isEmpty());
    QCOMPARE(r.Data(), data);
    QCOMPARE(r.Share(), share);
    QVERIFY(!QFileInfo::exists(r.places.safety));
    const QString text = RestoreMessage(result, path);
    QVERIFY2(text.contains(u"データは変更していません。"_s), qPrintable(text));
    QVERIFY2(text.startsWith(u"restore.zip "_s), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    if (!entry.isEmpty())
        QVERIFY2(text.contains(u"「%1」"_s.arg(entry)), qPrintable(text));
}

// Every refusal has a text of its own.
void TestBackup::refusalTextsDiffer() {
    QSet<QString> texts;
    for (int k = RestoreResult::Unreadable; k <= RestoreResult::Unfinished; ++k)
        texts.insert(RestoreMessage({RestoreResult::Kind(k), u"DAT/x"_s, {}, {}}, u"a.zip"_s));
    QCOMPARE(texts.size(), int(RestoreResult::Unfinished));
}

namespace {
// What a kill does to a restore: it stops where it is, and nothing after it runs.
struct Killed {};

QStringList Leftovers(const Rig& r) {
    QStringList found;
    const QDir parent(r.tmp.filePath(u"Pontrec"_s));
    for (const QString& name : parent.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (name.contains(u'.'))
            found << name;
    return found;
}
} // namespace

void TestBackup::killAtEachStep_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("becomesNew");
    QTest::addColumn<int>("recovery");
    const std::tuple<const char*, bool, int> rows[] = {
        {"safety", false, RecoveryResult::Nothing},
        {"DAT staged", false, RecoveryResult::RolledBack},
        {"Share staged", false, RecoveryResult::RolledBack},
        {"marker", true, RecoveryResult::Completed},
        {"DAT aside", true, RecoveryResult::Completed},
        {"DAT in place", true, RecoveryResult::Completed},
        {"Share aside", true, RecoveryResult::Completed},
        {"Share in place", true, RecoveryResult::Completed},
        {"marker removed", true, RecoveryResult::Completed},
        {"DAT old removed", true, RecoveryResult::Completed},
        {"Share old removed", true, RecoveryResult::Nothing},
    };
    for (const auto& [step, becomesNew, recovery] : rows)
        QTest::newRow(step) << QString::fromLatin1(step) << becomesNew << recovery;
}

// A restore killed after each of its steps, then a start: the data folder and the share
// folder are both as before or both as in the backup, the start reads them, and no
// working folder or marker is left. A kill during that recovery changes nothing of this.
void TestBackup::killAtEachStep() {
    QFETCH(QString, step);
    QFETCH(bool, becomesNew);
    QFETCH(int, recovery);
    Rig r;
    r.Press(Mode::ClockIn, u'A', Rig::At(10, 8, 52));
    const QString zipPath = QDir(r.out).filePath(u"b.zip"_s);
    QVERIFY(WriteBackup(r.places.data, r.places.share, zipPath).ok());
    const FileMap newData = r.Data();
    const FileMap newShare = r.Share();
    r.Press(Mode::ClockIn, u'B', Rig::At(10, 9, 5));
    SaveTextFile(QDir(r.places.share).filePath(u"WordsL.dat"_s), {u"代休"_s});
    const FileMap oldData = r.Data();
    const FileMap oldShare = r.Share();
    QVERIFY(oldData != newData && oldShare != newShare);

    QStringList steps;
    bool killed = false;
    try {
        RestoreBackup(zipPath, r.places, Rig::At(10, 9, 10), LogDecodes,
                      [&](const QString& s) {
                          steps << s;
                          if (s == step)
                              throw Killed{};
                          return true;
                      });
    } catch (const Killed&) {
        killed = true;
    }
    QVERIFY2(killed, qPrintable(steps.join(u", "_s)));

    // The start after the kill is itself killed at its first step, where it has one.
    QStringList recoverySteps;
    try {
        RecoverRestore(r.places.data, r.places.share, [&](const QString& s) {
            recoverySteps << s;
            throw Killed{};
            return true;
        });
    } catch (const Killed&) {
    }
    const RecoveryResult rec = RecoverRestore(r.places.data, r.places.share);
    if (recoverySteps.isEmpty())
        QCOMPARE(int(rec.kind), recovery);
    QVERIFY(rec.kind != RecoveryResult::Failed);
    QVERIFY2(Leftovers(r).isEmpty(), qPrintable(Leftovers(r).join(u", "_s)));
    QCOMPARE(r.Data(), becomesNew ? newData : oldData);
    QCOMPARE(r.Share(), becomesNew ? newShare : oldShare);
    QCOMPARE(RecoverRestore(r.places.data, r.places.share).kind, RecoveryResult::Nothing);
    r.Restart(Rig::At(10, 9, 20));
    QCOMPARE(r.s->punchState[102], quint8(becomesNew ? 0 : 1));
    QCOMPARE(r.s->onBoard, 3);
    if (recovery != RecoveryResult::Nothing)
        QVERIFY(!RecoveryLogText(rec).isEmpty());
}

// The four renames of a restore, a row each.
void AddRenameStepRows() {
    QTest::addColumn<QString>("step");
    for (const char* step : {"DAT aside", "DAT in place", "Share aside", "Share in place"})
        QTest::newRow(step) << QString::fromLatin1(step);
}

// A backup of the rig written to its out folder, then a punch and a word list changed
// since: the zip's path.
QString BackupThenChange(Rig& r) {
    const QString zipPath = QDir(r.out).filePath(u"b.zip"_s);
    if (!WriteBackup(r.places.data, r.places.share, zipPath).ok())
        return {};
    r.Press(Mode::ClockIn, u'B', Rig::At(10, 9, 5));
    SaveTextFile(QDir(r.places.share).filePath(u"WordsL.dat"_s), {u"代休"_s});
    return zipPath;
}

// The same with a real kill -9: a child process runs the restore and kills itself after the
// rename; the next start finds the backup's data whole.
void TestBackup::realKillAfterEachRename_data() {
    AddRenameStepRows();
}

void TestBackup::realKillAfterEachRename() {
    QFETCH(QString, step);
    Rig r;
    const FileMap newData = r.Data();
    const FileMap newShare = r.Share();
    const QString zipPath = BackupThenChange(r);
    QVERIFY(!zipPath.isEmpty());
    QVERIFY(r.Data() != newData && r.Share() != newShare);

    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        RestoreBackup(zipPath, r.places, Rig::At(10, 9, 10), LogDecodes,
                      [&](const QString& s) {
                          if (s == step)
                              raise(SIGKILL);
                          return true;
                      });
        _exit(0); // not killed: the step never came
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const RecoveryResult rec = RecoverRestore(r.places.data, r.places.share);
    QCOMPARE(int(rec.kind), int(RecoveryResult::Completed));
    QCOMPARE(r.Data(), newData);
    QCOMPARE(r.Share(), newShare);
    QVERIFY2(Leftovers(r).isEmpty(), qPrintable(Leftovers(r).join(u", "_s)));
}

// A rename that the system refuses: the restore takes back what it did and says so; the
// data are as they were, with no working folder left.
void TestBackup::failAtEachRename_data() {
    AddRenameStepRows();
}

void TestBackup::failAtEachRename() {
    QFETCH(QString, step);
    Rig r;
    const QString zipPath = BackupThenChange(r);
    QVERIFY(!zipPath.isEmpty());
    const FileMap oldData = r.Data();
    const FileMap oldShare = r.Share();
    const RestoreResult res = RestoreBackup(zipPath, r.places, Rig::At(10, 9, 10), LogDecodes,
                                            [&](const QString& s) { return s != u"before "_s + step; });
    QCOMPARE(int(res.kind), int(RestoreResult::ReplaceFailed));
    QVERIFY(RestoreMessage(res, zipPath).contains(u"データは変更していません。"_s));
    QCOMPARE(r.Data(), oldData);
    QCOMPARE(r.Share(), oldShare);
    QVERIFY2(Leftovers(r).isEmpty(), qPrintable(Leftovers(r).join(u", "_s)));
}

// What a restore of the earlier version left when killed (no marker; each folder set aside,
// then the staged copy renamed in its place, DAT first): the start takes it back where a
// folder is not yet in place, and completes it where both are.
void TestBackup::earlierVersionCutShort_data() {
    QTest::addColumn<int>("renames");
    QTest::addColumn<int>("recovery");
    QTest::newRow("after the 1st rename") << 1 << int(RecoveryResult::RolledBack);
    QTest::newRow("after the 2nd rename") << 2 << int(RecoveryResult::RolledBack);
    QTest::newRow("after the 3rd rename") << 3 << int(RecoveryResult::RolledBack);
    QTest::newRow("after the 4th rename") << 4 << int(RecoveryResult::Completed);
}

void TestBackup::earlierVersionCutShort() {
    QFETCH(int, renames);
    QFETCH(int, recovery);
    Rig r;
    const FileMap oldData = r.Data();
    const FileMap oldShare = r.Share();
    const QString zipPath = QDir(r.out).filePath(u"b.zip"_s);
    QVERIFY(WriteBackup(r.places.data, r.places.share, zipPath).ok());
    QFile zf(zipPath);
    QVERIFY(zf.open(QIODevice::ReadOnly));
    BackupContents c;
    QVERIFY(ReadBackup(zf.readAll(), LogDecodes, &c).ok());
    c.data.append({u"TC104.dat"_s, "new", {}});
    c.share.append({u"WordsR.dat"_s, "new", {}});
    int done = 0;
    for (const auto& [folder, files] :
         {std::pair{r.places.data, c.data}, std::pair{r.places.share, c.share}}) {
        for (const BackupFile& f : files) {
            QDir().mkpath(QFileInfo(folder + u".restoring/"_s + f.name).absolutePath());
            QVERIFY(SaveFileBytes(folder + u".restoring/"_s + f.name, f.bytes));
        }
        if (done++ < renames)
            QVERIFY(QDir().rename(folder, folder + u".before-restore"_s));
        if (done++ < renames)
            QVERIFY(QDir().rename(folder + u".restoring"_s, folder));
    }
    const RecoveryResult rec = RecoverRestore(r.places.data, r.places.share);
    QCOMPARE(int(rec.kind), recovery);
    const bool isNew = recovery == RecoveryResult::Completed;
    QCOMPARE(r.Data().contains(u"TC104.dat"_s), isNew);
    QCOMPARE(r.Share().contains(u"WordsR.dat"_s), isNew);
    if (!isNew) {
        QCOMPARE(r.Data(), oldData);
        QCOMPARE(r.Share(), oldShare);
    }
    QVERIFY(Leftovers(r).isEmpty());
}

void TestBackup::names() {
    QTemporaryDir tmp;
    const QDateTime at(QDate(2027, 1, 5), QTime(7, 8, 9));
    QCOMPARE(BackupFileName(at), u"Pontrec-backup-20270105-070809.zip"_s);
    QCOMPARE(BackupFileName(at, true), u"Pontrec-before-restore-20270105-070809.zip"_s);
    const QString first = FreeBackupPath(tmp.path(), BackupFileName(at));
    QCOMPARE(first, tmp.filePath(u"Pontrec-backup-20270105-070809.zip"_s));
    QVERIFY(SaveFileBytes(first, "x"));
    QCOMPARE(FreeBackupPath(tmp.path(), BackupFileName(at)),
             tmp.filePath(u"Pontrec-backup-20270105-070809-2.zip"_s));
}

// A data folder without its master file makes no backup, which could never be restored.
void TestBackup::nothingToBackUp() {
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath(u"DAT"_s));
    SaveFileBytes(tmp.filePath(u"DAT/TC101.dat"_s), "x");
    const QString zip = tmp.filePath(u"b.zip"_s);
    const BackupResult r = WriteBackup(tmp.filePath(u"DAT"_s), tmp.filePath(u"Share"_s), zip);
    QCOMPARE(int(r.kind), int(BackupResult::NoData));
    QVERIFY(!QFileInfo::exists(zip));
}

// The archive of past months goes into the backup and comes back byte for byte; a restore
// adds the months the archive lacks and never replaces or removes one it keeps.
void TestBackup::archiveCarried() {
    Rig r;
    r.places.archive = r.tmp.filePath(u"Pontrec/Archive"_s);
    const auto keep = [&r](const QString& parent, const QString& name, const QByteArray& bytes) {
        QVERIFY(SaveFolderWhole(QDir(r.places.archive).filePath(parent), name,
                                {{u"TC100.dat"_s, bytes}, {u"SHA256SUMS"_s, "sums\n"}})
                    .ok);
    };
    keep(QString(), u"2026-10"_s, "october");
    keep(QString(), u"2026-11"_s, "november");
    keep(u"deleted"_s, u"102_井上_2026-11-20"_s, "deleted");
    // What a write cut short left is no part of the archive.
    QDir().mkpath(QDir(r.places.archive).filePath(u".2026-12.writing"_s));
    SaveFileBytes(QDir(r.places.archive).filePath(u".2026-12.writing/TC100.dat"_s), "half");
    FileMap archive = FilesIn(r.places.archive);
    archive.remove(u".2026-12.writing/TC100.dat"_s);
    QCOMPARE(archive.size(), 6);

    const QString zipPath = QDir(r.out).filePath(u"b.zip"_s);
    QVERIFY(WriteBackup(r.places.data, r.places.share, zipPath, r.places.archive).ok());
    BackupContents contents;
    QVERIFY(CheckBackupFile(zipPath, LogDecodes, &contents).ok());
    QCOMPARE(contents.archive.size(), 6);

    // Lost whole: all of it comes back.
    QVERIFY(QDir(r.places.archive).removeRecursively());
    RestoreResult back = RestoreBackup(zipPath, r.places, Rig::At(10, 17, 45), LogDecodes);
    QVERIFY(back.ok());
    QCOMPARE(FilesIn(r.places.archive), archive);
    // The copy taken before the restore had no archive to hold.
    QVERIFY(CheckBackupFile(back.safetyBackup, LogDecodes, &contents).ok());
    QVERIFY(contents.archive.isEmpty());

    // Kept since the backup, or lost in part: a month the archive has stays as it is, a
    // later one stays, a missing one comes back.
    keep(QString(), u"2026-12"_s, "december");
    QVERIFY(QDir(QDir(r.places.archive).filePath(u"2026-10"_s)).removeRecursively());
    SaveFileBytes(QDir(r.places.archive).filePath(u"2026-11/TC100.dat"_s), "changed");
    FileMap expected = archive;
    expected[u"2026-11/TC100.dat"_s] = "changed";
    expected[u"2026-12/TC100.dat"_s] = "december";
    expected[u"2026-12/SHA256SUMS"_s] = "sums\n";
    back = RestoreBackup(zipPath, r.places, Rig::At(10, 17, 50), LogDecodes);
    QVERIFY(back.ok());
    QCOMPARE(FilesIn(r.places.archive), expected);
    QVERIFY(CheckBackupFile(back.safetyBackup, LogDecodes, &contents).ok());
    QCOMPARE(contents.archive.size(), 6);

    // A zip of an earlier version has no archive: nothing of the archive changes.
    const QString old = QDir(r.out).filePath(u"old.zip"_s);
    QVERIFY(WriteBackup(r.places.data, r.places.share, old).ok());
    QVERIFY(RestoreBackup(old, r.places, Rig::At(10, 17, 55), LogDecodes).ok());
    QCOMPARE(FilesIn(r.places.archive), expected);
}

// A stop asked for at the first step of each phase: a backup writes no zip; a restore before
// its marker leaves the data, the share folder and the backup folder as they were and nothing
// beside them; past the marker it is no longer asked and the restore ends. Every phase counts
// up to its total and never past it.
void TestBackup::stopOnRequest_data() {
    QTest::addColumn<bool>("restore");
    QTest::addColumn<int>("stopIn"); // the phase; -1: never
    QTest::newRow("backup, reading") << false << int(WorkProgress::Reading);
    QTest::newRow("backup, packing") << false << int(WorkProgress::Packing);
    QTest::newRow("backup, not stopped") << false << -1;
    QTest::newRow("restore, checking") << true << int(WorkProgress::Checking);
    QTest::newRow("restore, saving") << true << int(WorkProgress::Saving);
    QTest::newRow("restore, writing") << true << int(WorkProgress::Writing);
    QTest::newRow("restore, not stopped") << true << -1;
}

void TestBackup::stopOnRequest() {
    QFETCH(bool, restore);
    QFETCH(int, stopIn);
    Rig r;
    r.places.archive = r.tmp.filePath(u"Pontrec/Archive"_s);
    QVERIFY(SaveFolderWhole(r.places.archive, u"2026-11"_s,
                            {{u"TC100.dat"_s, "november"}, {u"SHA256SUMS"_s, "sums\n"}})
                .ok);
    const QString zipPath = QDir(r.out).filePath(u"b.zip"_s);
    if (restore) {
        QVERIFY(WriteBackup(r.places.data, r.places.share, zipPath, r.places.archive).ok());
        r.Press(Mode::ClockIn, u'B', Rig::At(10, 9, 5));
    }
    const FileMap data = r.Data(), share = r.Share();
    QMap<int, qint64> last, totals;
    bool pastReturn = false, askedPastReturn = false, overTotal = false;
    WorkProgress progress;
    progress.step = [&](WorkProgress::Phase phase, qint64 done, qint64 total) {
        askedPastReturn = askedPastReturn || pastReturn;
        overTotal = overTotal || done > total || done < last.value(phase, 0);
        last[phase] = done;
        totals[phase] = total;
        return int(phase) != stopIn;
    };
    progress.noReturn = [&] { pastReturn = true; };
    const bool stopped = stopIn >= 0;
    if (!restore) {
        const BackupResult b = WriteBackup(r.places.data, r.places.share, zipPath,
                                           r.places.archive, {}, progress);
        QCOMPARE(b.kind, stopped ? BackupResult::Cancelled : BackupResult::Done);
        QCOMPARE(QFileInfo::exists(zipPath), !stopped);
        QVERIFY(FilesIn(r.out).size() <= 1); // no temporary left either
        // 3 cards, the master and the log, 2 share files, 2 archive files.
        QCOMPARE(totals.value(WorkProgress::Reading), 9);
        if (!stopped)
            QCOMPARE(last.value(WorkProgress::Packing), 9);
    } else {
        const RestoreResult back = RestoreBackup(zipPath, r.places, Rig::At(10, 17, 45),
                                                 LogDecodes, {}, progress);
        QCOMPARE(back.kind, stopped ? RestoreResult::Cancelled : RestoreResult::Restored);
        QCOMPARE(r.Data() != data, !stopped);
        QCOMPARE(pastReturn, !stopped);
        QVERIFY(!askedPastReturn);
        if (stopped) {
            QCOMPARE(r.Share(), share);
            QCOMPARE(Leftovers(r), QStringList());
            QVERIFY(FilesIn(r.places.safety).isEmpty());
        } else {
            QCOMPARE(last.value(WorkProgress::Checking), 9);
            QCOMPARE(last.value(WorkProgress::Writing), 9);
            QCOMPARE(last.value(WorkProgress::Saving), totals.value(WorkProgress::Saving));
        }
    }
    QVERIFY(!overTotal);
    QVERIFY(!stopped || last.contains(stopIn));
}

// The ledger folder beside the data goes into the backup and comes back byte for byte,
// replaced whole; a backup without it leaves it as it is.
void TestBackup::ledgerCarried() {
    Rig r;
    r.places.ledger = r.tmp.filePath(u"Pontrec/Ledger"_s);
    const QByteArray employees = "番号,入社日,週所定労働日数,週所定労働時間,管理監督者,削除日\n"
                                 "101,2019-04-01,5,40:00,1,\n102,,3,24:00,0,2026-11-20\n";
    const QByteArray leave = "番号,付与日,日数\n101,2026-10-01,11\n";
    QVERIFY(QDir().mkpath(r.places.ledger));
    QVERIFY(SaveFileBytes(QDir(r.places.ledger).filePath(u"employees.csv"_s), employees).ok);
    QVERIFY(SaveFileBytes(QDir(r.places.ledger).filePath(u"leave.csv"_s), leave).ok);
    const FileMap ledger = FilesIn(r.places.ledger);
    QCOMPARE(ledger.size(), 2);

    const QString zipPath = QDir(r.out).filePath(u"b.zip"_s);
    QVERIFY(WriteBackup(r.places.data, r.places.share, zipPath, {}, r.places.ledger).ok());
    BackupContents contents;
    QVERIFY(CheckBackupFile(zipPath, LogDecodes, &contents).ok());
    QVERIFY(contents.hasLedger);
    QCOMPARE(contents.ledger.size(), 2);

    // Changed since, with a file of its own: the backup's folder comes back whole.
    QVERIFY(SaveFileBytes(QDir(r.places.ledger).filePath(u"employees.csv"_s), "changed").ok);
    QVERIFY(SaveFileBytes(QDir(r.places.ledger).filePath(u"later.csv"_s), "later").ok);
    RestoreResult back = RestoreBackup(zipPath, r.places, Rig::At(10, 17, 45), LogDecodes);
    QVERIFY2(back.ok(), qPrintable(RestoreMessage(back, zipPath)));
    QCOMPARE(FilesIn(r.places.ledger), ledger);
    // The copy taken before the restore holds the ledger as it was.
    QVERIFY(CheckBackupFile(back.safetyBackup, LogDecodes, &contents).ok());
    QCOMPARE(contents.ledger.size(), 3);
    QCOMPARE(contents.ledger.value(0).name, u"employees.csv"_s);
    QCOMPARE(contents.ledger.value(0).bytes, QByteArray("changed"));

    // Lost whole: it comes back.
    QVERIFY(QDir(r.places.ledger).removeRecursively());
    QVERIFY(RestoreBackup(zipPath, r.places, Rig::At(10, 17, 50), LogDecodes).ok());
    QCOMPARE(FilesIn(r.places.ledger), ledger);

    // A zip of an earlier version has no ledger: the folder stays as it is.
    const QString old = QDir(r.out).filePath(u"old.zip"_s);
    QVERIFY(WriteBackup(r.places.data, r.places.share, old).ok());
    QVERIFY(CheckBackupFile(old, LogDecodes, &contents).ok());
    QVERIFY(!contents.hasLedger);
    QVERIFY(RestoreBackup(old, r.places, Rig::At(10, 17, 55), LogDecodes).ok());
    QCOMPARE(FilesIn(r.places.ledger), ledger);
}

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
