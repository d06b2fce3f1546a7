// What a power cut may leave of each kind of write the recorder makes. Every step of the
// durable writer is recorded while a workload runs; then, for every moment of the workload,
// the steps no later sync had made durable are taken away (each alone, and all together) and
// what remains is put on a disk of its own, started as the recorder starts (a shift or a
// restore cut short put in order), and checked: every data file whole, a punch old or new
// (new once the punch was shown), card and log agreeing, master and cards on one month with
// the month that left whole in the archive, a deleted card kept, a restore all old or all new.
#include "admin/Backup.h"
#include "admin/Roster.h"
#include "cards/CardCorrection.h"
#include "cards/CardGrid.h"
#include "cards/LogFile.h"
#include "ArchiveRig.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QSet>
#include <algorithm>
#include <random>

namespace {
using Kind = FileOp::Kind;

class Recorder : public FileOpRecorder {
public:
    QList<FileOp> ops;
    void Record(const FileOp& op) override { ops << op; }
};

QString ParentOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// A disk as paths below a root: folders, and files with their bytes.
struct Disk {
    QSet<QString> folders;
    QMap<QString, QByteArray> files;

    static Disk Of(const QString& root) {
        Disk d;
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (it.fileInfo().isDir()) {
                d.folders << path;
            } else {
                QFile f(path);
                if (f.open(QIODevice::ReadOnly))
                    d.files[path] = f.readAll();
            }
        }
        return d;
    }
    void Move(const QString& from, const QString& to) {
        if (files.contains(from)) {
            files[to] = files.take(from);
            return;
        }
        if (!folders.contains(from))
            return;
        const QString prefix = from + u'/';
        for (const QString& f : QStringList(folders.begin(), folders.end()))
            if (f == from || f.startsWith(prefix)) {
                folders.remove(f);
                folders << to + f.mid(from.size());
            }
        for (const QString& f : files.keys())
            if (f.startsWith(prefix))
                files[to + f.mid(from.size())] = files.take(f);
    }
    void Remove(const QString& path) {
        files.remove(path);
        folders.remove(path);
        const QString prefix = path + u'/';
        for (const QString& f : QStringList(folders.begin(), folders.end()))
            if (f.startsWith(prefix))
                folders.remove(f);
        for (const QString& f : files.keys())
            if (f.startsWith(prefix))
                files.remove(f);
    }
    // Puts the disk below to (whose paths stand for those below from). A file or folder
    // whose folder never reached the disk is not there.
    void WriteTo(const QString& from, const QString& to) const {
        const auto there = [&](const QString& path) {
            for (QString p = ParentOf(path); p.size() > from.size(); p = ParentOf(p))
                if (!folders.contains(p))
                    return false;
            return true;
        };
        QStringList sorted(folders.begin(), folders.end());
        std::sort(sorted.begin(), sorted.end());
        for (const QString& f : sorted)
            if (there(f))
                QDir().mkpath(to + f.mid(from.size()));
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            if (!there(it.key()))
                continue;
            QFile f(to + it.key().mid(from.size()));
            if (f.open(QIODevice::WriteOnly))
                f.write(it.value());
        }
    }
};

// Whether a step issued before crash is on the disk for sure: a file's bytes once the file
// was synced, a folder's entry once that folder was synced.
bool Durable(const QList<FileOp>& ops, int i, int crash) {
    const FileOp& op = ops[i];
    const auto synced = [&](Kind kind, const QString& path) {
        for (int j = i + 1; j < crash; ++j)
            if (ops[j].kind == kind && ops[j].path == path)
                return true;
        return false;
    };
    switch (op.kind) {
    case Kind::Write:
        return synced(Kind::SyncFile, op.path);
    case Kind::Rename:
        return synced(Kind::SyncFolder, ParentOf(op.to)) &&
               synced(Kind::SyncFolder, ParentOf(op.path));
    case Kind::MakeFolder:
    case Kind::Remove:
        return synced(Kind::SyncFolder, ParentOf(op.path));
    case Kind::SyncFile:
    case Kind::SyncFolder:
        return true;
    }
    return true;
}

// The disk after the first `crash` steps, without the steps in lost. A write lost leaves
// its file without its bytes (what a rename of it then shows).
Disk Replay(Disk disk, const QList<FileOp>& ops, int crash, const QSet<int>& lost) {
    for (int i = 0; i < crash; ++i) {
        const FileOp& op = ops[i];
        const bool kept = !lost.contains(i);
        switch (op.kind) {
        case Kind::Write:
            disk.files[op.path] = kept ? op.bytes : QByteArray();
            break;
        case Kind::Rename:
            if (kept)
                disk.Move(op.path, op.to);
            break;
        case Kind::MakeFolder:
            if (kept)
                disk.folders << op.path;
            break;
        case Kind::Remove:
            if (kept)
                disk.Remove(op.path);
            break;
        case Kind::SyncFile:
        case Kind::SyncFolder:
            break;
        }
    }
    return disk;
}

quint16 ClockIn(const CardRecord& c, int day) { return c.Current().Time(1, day); }

std::optional<CardRecord> ReadCard(const QString& data, int n) {
    CardBuffer b(data);
    if (!b.LoadCard(n))
        return std::nullopt;
    return b.Card();
}

// A workload: what it starts from, what it does (recorded), and what any state it may leave
// must hold; final: the state after the workload returned (what it did was shown).
struct Workload {
    std::function<void(Rig&)> prepare;
    std::function<void(Rig&)> run;
    std::function<QString(Rig& rig, const QString& root, bool final)> check;
};

// What the recorder does first on a disk: a restore or a shift cut short put in order, the
// data read. Fails when a file it reads is not whole.
QString StartOn(const QString& root, RecorderState& s) {
    const QString data = root + u"/DAT"_s;
    const RecoveryResult r = RecoverRestore(data, root + u"/Share"_s);
    if (r.kind == RecoveryResult::Failed)
        return u"recovery failed: "_s + r.detail;
    const StartupResult started = LoadInstallation(s, At(2026, 11, 1, 9, 0));
    if (started.status != StartupStatus::Loaded)
        return u"start: %1 %2 (recovery %3)"_s.arg(int(started.status)).arg(started.error).arg(int(r.kind));
    for (int n : {101, 102, 103})
        if (QFile::exists(QDir(data).filePath(CardFileName(n))) && !ReadCard(data, n))
            return CardFileName(n) + u" not whole"_s;
    const auto log = ReadFileBytes(QDir(data).filePath(u"TC300.dat"_s));
    if (log && !LogFileDecodes(*log))
        return u"TC300.dat not whole"_s;
    return {};
}

QString PunchCheck(const QString& data, int n, int day, quint16 before, quint16 after,
                   bool final) {
    const auto card = ReadCard(data, n);
    if (!card)
        return u"card missing"_s;
    const quint16 now = ClockIn(*card, day);
    if (now != after && (final || now != before))
        return u"clock-in %1, expected %2%3"_s.arg(now).arg(after).arg(
            final ? QString() : u" or "_s + QString::number(before));
    return {};
}

// The applied entries of the log for employee n's clock-in of 2026/10/05.
QStringList AppliedEntries(const QString& data) {
    const auto bytes = ReadFileBytes(QDir(data).filePath(u"TC300.dat"_s));
    QStringList found;
    if (!bytes)
        return found;
    for (const QString& e : DecodeLogFile(*bytes))
        if (e.startsWith(u"1012026/10/05"_s) && e.size() > 29 && e[15] == u'2' && e[28] == u'2')
            found << e;
    return found;
}

// A backup of the rig's folders as they are, for the restore.
QString MakeBackup(Rig& rig) {
    const QString zip = rig.root + u"/backup.zip"_s;
    const BackupResult r = WriteBackup(rig.data, rig.root + u"/Share"_s, zip, rig.archive);
    [&] { QVERIFY2(r.ok(), qPrintable(r.detail)); }();
    return zip;
}

std::map<QString, QByteArray> DataAndShare(const QString& root) {
    auto files = FilesOf(root + u"/DAT"_s);
    for (const auto& [name, bytes] : FilesOf(root + u"/Share"_s))
        files[u"Share/"_s + name] = bytes;
    return files;
}
} // namespace

class TestCrashStates : public QObject {
    Q_OBJECT
private slots:
    void init() { QStandardPaths::setTestModeEnabled(true); }
    void powerCut_data();
    void powerCut();
};

void TestCrashStates::powerCut_data() {
    QTest::addColumn<int>("workload");
    QTest::newRow("punch") << 0;
    QTest::newRow("undo") << 1;
    QTest::newRow("correction in the card window") << 2;
    QTest::newRow("month shift with its archive") << 3;
    QTest::newRow("deletion with its archive copy") << 4;
    QTest::newRow("restore") << 5;
}

void TestCrashStates::powerCut() {
    QFETCH(int, workload);
    // What the restore goes back to, beside the rig's own state.
    std::map<QString, QByteArray> restoreOld, restoreNew;
    QString zip;
    const auto punchB = [](Rig& rig) {
        rig.s->mode = Mode::ClockIn;
        rig.engine->PunchKey('B', At(2026, 10, 20, 8, 50));
    };
    const Workload workloads[] = {
        {{},
         punchB,
         [](Rig&, const QString& root, bool final) {
             return PunchCheck(root + u"/DAT"_s, 102, 20, 0, 10850, final);
         }},
        {punchB,
         [](Rig& rig) { rig.engine->UndoLastPunch(At(2026, 10, 20, 8, 51)); },
         [](Rig&, const QString& root, bool final) {
             return PunchCheck(root + u"/DAT"_s, 102, 20, 10850, 0, final);
         }},
        {{},
         [](Rig& rig) {
             ManualClock clock(At(2026, 10, 20, 9, 0));
             CorrectionLog log(*rig.s, clock, rig.data);
             log.LoadLogFile();
             QVERIFY(rig.s->card.Ensure(101));
             CardGrid grid;
             CardCorrection c(*rig.s, log, grid);
             c.Open(CardWindowMode::Correction);
             c.SetCorrection(2, 35, u"08:30"_s); // 2026/10/05
             QCOMPARE(c.Kosin().cells, 1);
             QVERIFY(c.Close().ok);
         },
         [](Rig&, const QString& root, bool final) -> QString {
             const QString data = root + u"/DAT"_s;
             const auto card = ReadCard(data, 101);
             if (!card)
                 return u"card missing"_s;
             const quint16 now = ClockIn(*card, 5);
             const QStringList applied = AppliedEntries(data);
             // The log names an applied value only when the card holds it.
             if (!applied.isEmpty() && now != 10830)
                 return u"the log says applied, the card holds %1"_s.arg(now);
             if (final && (now != 10830 || applied.isEmpty()))
                 return u"the correction was shown but is not on the disk"_s;
             if (now != 10830 && now != 0)
                 return u"clock-in %1"_s.arg(now);
             return {};
         }},
        {{},
         [](Rig& rig) { rig.Midnight(QDate(2026, 11, 1)); },
         [](Rig&, const QString& root, bool final) -> QString {
             const QString data = root + u"/DAT"_s;
             TTCH m;
             LoadMaster(data, m);
             if (final && m.month != 11)
                 return u"the shift was done but the master holds %1"_s.arg(m.month);
             for (int n : {101, 102, 103}) {
                 const auto card = ReadCard(data, n);
                 if (!card)
                     return CardFileName(n) + u" missing"_s;
                 // October's 2nd: a clock-in in the current month before, the previous after.
                 const quint16 october = m.month == 11 ? card->Previous().Time(1, 2)
                                                       : card->Current().Time(1, 2);
                 if (october != 10902)
                     return u"master on %1, %2 on another month"_s.arg(m.month).arg(
                         CardFileName(n));
             }
             if (m.month == 11 &&
                 !CheckKeptFolder(ArchiveFolderFor(data) + u"/2026-09"_s).ok())
                 return u"September left the cards but is not whole in the archive"_s;
             return {};
         }},
        {{},
         [](Rig& rig) {
             std::mt19937 rng(1);
             Roster roster(*rig.s, &rig.view, rig.hooks, rng);
             roster.archiveDeletedCard = [&rig](int n) {
                 const KeepResult r =
                     KeepDeletedCard(rig.archive, *rig.s, n, QDate(2026, 10, 20));
                 return r.ok ? QString() : r.error;
             };
             QVERIFY(roster.DeleteEmployee(0, 2, false).ok());
         },
         [](Rig&, const QString& root, bool final) -> QString {
             const QString data = root + u"/DAT"_s;
             const bool gone = !QFile::exists(QDir(data).filePath(u"TC102.dat"_s));
             if (final && !gone)
                 return u"the deleted card is still there"_s;
             if (!gone)
                 return {};
             const QDir deleted(ArchiveFolderFor(data) + u"/deleted"_s);
             const QStringList kept =
                 deleted.entryList({u"102_*"_s}, QDir::Dirs | QDir::NoDotAndDotDot);
             if (kept.size() != 1 || !CheckKeptFolder(deleted.filePath(kept[0])).ok())
                 return u"the card is gone and not kept whole"_s;
             return {};
         }},
        {[&](Rig& rig) {
             QDir().mkpath(rig.root + u"/Share"_s);
             QFile f(rig.root + u"/Share/holidays.txt"_s);
             QVERIFY(f.open(QIODevice::WriteOnly));
             f.write("2026/11/03\r\n");
             f.close();
             zip = MakeBackup(rig);
             restoreNew = DataAndShare(rig.root);
             punchB(rig);
             QFile g(rig.root + u"/Share/holidays.txt"_s);
             QVERIFY(g.open(QIODevice::WriteOnly));
             g.write("2026/11/23\r\n");
             g.close();
             restoreOld = DataAndShare(rig.root);
         },
         [&](Rig& rig) {
             const BackupPlaces places{rig.data, rig.root + u"/Share"_s,
                                       rig.root + u"/Backup"_s, rig.archive, QString()};
             const RestoreResult r =
                 RestoreBackup(zip, places, At(2026, 10, 20, 9, 30), LogFileDecodes);
             QVERIFY2(r.ok(), qPrintable(r.detail));
         },
         [&](Rig&, const QString& root, bool final) -> QString {
             const auto now = DataAndShare(root);
             if (now == restoreNew)
                 return {};
             if (final)
                 return u"the restore was done but the data are not the backup's"_s;
             return now == restoreOld ? QString() : u"the data are half restored"_s;
         }},
    };
    const Workload& w = workloads[workload];

    Rig rig;
    if (w.prepare)
        w.prepare(rig);
    if (QTest::currentTestFailed())
        return;
    // The restore's zip is not part of what is recorded: only what the recorder writes.
    const Disk before = Disk::Of(rig.root);
    Recorder recorder;
    {
        const RecordFileOps recording(recorder);
        w.run(rig);
    }
    if (QTest::currentTestFailed())
        return;
    const QList<FileOp>& ops = recorder.ops;
    QVERIFY(!ops.isEmpty());
    if (qEnvironmentVariableIsSet("CRASH_STEPS"))
        for (const FileOp& op : ops)
            qInfo("%d %s %s", int(op.kind), qPrintable(op.path.mid(rig.root.size())),
                  qPrintable(op.to.mid(rig.root.size())));
    // Every path is below the rig's root.
    for (const FileOp& op : ops)
        QVERIFY2(op.path == rig.root || op.path.startsWith(rig.root + u'/'), qPrintable(op.path));

    int states = 0;
    QSet<QByteArray> seen;
    for (int crash = 0; crash <= ops.size(); ++crash) {
        QList<int> pending;
        for (int i = 0; i < crash; ++i)
            if (!Durable(ops, i, crash))
                pending << i;
        QList<QSet<int>> variants{{}, QSet<int>(pending.begin(), pending.end())};
        if (pending.size() > 1)
            for (int i : pending)
                variants << QSet<int>{i};
        for (const QSet<int>& lost : std::as_const(variants)) {
            const Disk disk = Replay(before, ops, crash, lost);
            // The same disk is checked once.
            QByteArray key;
            for (auto it = disk.files.cbegin(); it != disk.files.cend(); ++it)
                key += it.key().toUtf8() + '\0' + QCryptographicHash::hash(it.value(), QCryptographicHash::Sha1);
            QStringList folders(disk.folders.begin(), disk.folders.end());
            folders.sort();
            key += folders.join(u'|').toUtf8();
            const bool final = crash == ops.size();
            key += final ? "F" : "-";
            if (seen.contains(key))
                continue;
            seen << key;
            ++states;
            // In the rig's own place: a restore's marker names its folders by their paths.
            for (const QString& entry : QDir(rig.root).entryList(
                     QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
                const QString path = QDir(rig.root).filePath(entry);
                QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively()
                                                : QFile::remove(path));
            }
            disk.WriteTo(rig.root, rig.root);
            RecorderState s(rig.data);
            QString failure = StartOn(rig.root, s);
            if (failure.isEmpty())
                failure = w.check(rig, rig.root, final);
            if (!failure.isEmpty()) {
                QStringList lostSteps;
                for (int i : lost)
                    lostSteps << QString::number(int(ops[i].kind)) + u' ' +
                                     ops[i].path.mid(rig.root.size()) + u' ' +
                                     ops[i].to.mid(rig.root.size());
                QFAIL(qPrintable(u"after %1 of %2 steps, without [%3]: %4"_s.arg(crash)
                                     .arg(ops.size())
                                     .arg(lostSteps.join(u"; "_s), failure)));
            }
        }
    }
    qInfo("%lld steps, %d states checked", static_cast<long long>(ops.size()), states);
}

QTEST_GUILESS_MAIN(TestCrashStates)
#include "tst_crashstates.moc"
