// The archive of a 108-employee workplace over years: the size of a month's snapshot, the
// time to write one, to list and check every month kept, and the backup of it all. Full
// cards (two pairs, memo and remarks on every day) make every figure an upper bound.
//   bench_archive [months = 120] [folder: where to leave the installation and its archive]
#include "BenchRecorder.h"
#include "admin/Backup.h"
#include "archive/KeptMonths.h"
#include "base/Folders.h"
#include "timeclock/Board.h"
#include "timeclock/Startup.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int months = argc > 1 ? std::atoi(argv[1]) : 120;
    QTemporaryDir tmp;
    const QDir root(argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.path());
    const QString data = root.filePath(u"Pontrec/DAT"_s);
    const QString archive = ArchiveFolderFor(data);
    bench::WriteInstallation(data, 2017, 1);
    RecorderState s(data);
    LoadInstallation(s, QDateTime(QDate(2017, 1, 20), QTime(12, 0)));
    RecountBoard(s, nullptr);

    QElapsedTimer t;
    qint64 slowest = 0, total = 0;
    QDate month(2017, 1, 1);
    for (int i = 0; i < months; ++i, month = month.addMonths(1)) {
        s.master.year = quint16(month.year());
        s.master.month = quint16(month.month());
        SaveMaster(data, s.master); // as the shift before it wrote it
        t.start();
        const KeepResult r = KeepMonths(archive, s, {month});
        const qint64 ms = t.elapsed();
        if (!r.ok) {
            std::printf("failed: %s\n", qPrintable(r.error));
            return 1;
        }
        slowest = std::max(slowest, ms);
        total += ms;
    }
    int files = 0;
    QDirIterator it(archive, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++files;
    }
    const qint64 bytes = ArchiveSize(archive);
    std::printf("months %d: %d files, %.1f MB (%.0f KB and %d files a month)\n", months, files,
                double(bytes) / 1048576.0, double(bytes) / 1024.0 / months, files / months);
    std::printf("snapshot write: mean %.1f ms, slowest %lld ms\n", double(total) / months,
                slowest);
    t.start();
    const QList<KeptMonth> kept = ListKeptMonths(archive, s);
    std::printf("list and check every month: %lld ms (%lld months)\n", t.elapsed(),
                qint64(kept.size()));
    t.start();
    const MonthCards one = ReadKeptMonth(archive, s, QDate(2017, 6, 1));
    std::printf("read one month back: %lld ms (%lld cards)\n", t.elapsed(), qint64(one.cards.size()));

    const QString zip = tmp.filePath(u"b.zip"_s);
    t.start();
    const BackupResult b = WriteBackup(data, root.filePath(u"Pontrec/Share"_s), zip, archive);
    std::printf("backup: %lld ms, zip %.1f MB (%s)\n", t.elapsed(),
                double(QFileInfo(zip).size()) / 1048576.0, b.ok() ? "ok" : "failed");
    t.start();
    BackupContents c;
    const RestoreResult r = CheckBackupFile(zip, {}, &c);
    const RestoreLimits limits;
    std::printf("restore check: %lld ms (%s); limits: %lld entries, %lld MB unpacked, zip %lld MB\n",
                t.elapsed(), r.ok() ? "ok" : qPrintable(RestoreMessage(r, zip)),
                limits.entries, limits.totalBytes / 1048576, limits.ZipFileBytes() / 1048576);
    return 0;
}
