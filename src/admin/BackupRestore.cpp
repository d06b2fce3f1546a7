// The restore's writing: the current data kept as a backup first, the archive's missing
// months added, then the data and share folders written beside the old ones and swapped in.
#include "admin/Backup.h"
#include "admin/BackupParts.h"
#include "admin/RestoreSwap.h"

#include "base/FileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace RestoreFolders;
using namespace BackupParts;

namespace {

// The restore's files written, counted against all it writes; cancelled once a stop was asked
// for (only until the marker: the writing then stops where it is).
struct WriteCount {
    const WorkProgress& progress;
    qint64 done = 0;
    qint64 total = 0;
    bool cancelled = false;
    bool Add(qint64 files) {
        done += files;
        cancelled = cancelled || !progress.Step(WorkProgress::Writing, done, total);
        return !cancelled;
    }
};

bool WriteStaged(const QString& folder, const QList<BackupFile>& files, WriteCount& count,
                 QString* error) {
    const QDir dir(folder);
    if (!MakeFolders(folder, error))
        return false;
    for (const BackupFile& f : files) {
        const QString path = dir.filePath(f.name);
        if (!MakeFolders(QFileInfo(path).absolutePath(), error))
            return false;
        const SaveResult saved = SaveFileBytes(path, f.bytes);
        if (!saved) {
            *error = path + u"\n"_s + saved.error;
            return false;
        }
        if (f.modified.isValid()) {
            QFile file(path);
            if (file.open(QIODevice::Append))
                file.setFileTime(f.modified, QFileDevice::FileModificationTime);
        }
        if (!count.Add(1))
            return false;
    }
    // The staged folders hold their files on the disk before the marker names them: the
    // deepest folders first, the staged folder itself last.
    QStringList folders{dir.absolutePath()};
    for (const BackupFile& f : files) {
        // Every folder between the file and the staged folder, each holding the next.
        for (QString parent = QFileInfo(dir.filePath(f.name)).absolutePath();
             parent.size() > folders[0].size() && !folders.contains(parent);
             parent = QFileInfo(parent).absolutePath())
            folders << parent;
    }
    // And the staged folder in its parent, where the marker will name it.
    folders << QFileInfo(dir.absolutePath()).absolutePath();
    std::sort(folders.begin(), folders.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& folder : std::as_const(folders))
        if (!SyncFolder(folder, error))
            return false;
    return true;
}


// The backup's archive folders that the archive lacks, each written whole; a folder there
// already is kept as it is. The files are grouped by their folder: a month's snapshot, or a
// deleted employee's card below "deleted".
bool AddMissingArchiveFolders(const QString& archive, const QList<BackupFile>& files,
                              WriteCount& count, QString* error) {
    QMap<QString, QList<FolderFile>> folders;
    for (const BackupFile& f : files) {
        const qsizetype slash = f.name.lastIndexOf(u'/');
        folders[slash < 0 ? QString() : f.name.left(slash)].append(
            {f.name.mid(slash + 1), f.bytes});
    }
    const QDir dir(archive);
    for (auto it = folders.cbegin(); it != folders.cend(); ++it) {
        if (it.key().isEmpty()) {
            // Loose files the archive never writes itself: added when missing.
            for (const FolderFile& f : it.value()) {
                if (QFileInfo::exists(dir.filePath(f.name)))
                    continue;
                if (!QDir().mkpath(archive)) {
                    *error = QDir::toNativeSeparators(archive);
                    return false;
                }
                if (const SaveResult r = SaveFileBytes(dir.filePath(f.name), f.bytes); !r) {
                    *error = r.error;
                    return false;
                }
            }
            if (!count.Add(it.value().size()))
                return false;
            continue;
        }
        if (QFileInfo::exists(dir.filePath(it.key()))) {
            if (!count.Add(it.value().size()))
                return false;
            continue;
        }
        const QString parent = QFileInfo(dir.filePath(it.key())).absolutePath();
        const SaveResult r =
            SaveFolderWhole(parent, QFileInfo(it.key()).fileName(), it.value());
        if (!r) {
            *error = QDir::toNativeSeparators(dir.filePath(it.key())) + u"\n"_s + r.error;
            return false;
        }
        if (!count.Add(it.value().size()))
            return false;
    }
    return true;
}

} // namespace

RestoreResult RestoreBackup(const QString& zipPath, const BackupPlaces& places,
                            const QDateTime& now, const LogFileCheck& logCheck,
                            const RestoreStepHook& hook, const WorkProgress& progress) {
    const Steps step{hook};
    BackupContents contents;
    RestoreResult checked = CheckBackupFile(zipPath, logCheck, &contents, {}, progress);
    if (!checked.ok())
        return checked;

    // The data as they are now, kept before anything is replaced: a wrong restore can be
    // taken back by restoring this file.
    const QString safetyPath = FreeBackupPath(places.safety, BackupFileName(now, true));
    WorkProgress saving;
    if (progress.step)
        saving.step = [&progress](WorkProgress::Phase phase, qint64 done, qint64 total) {
            // Reading counts the files, packing goes over them once more.
            return progress.Step(WorkProgress::Saving,
                                 phase == WorkProgress::Reading ? done / 2 : (total + done) / 2,
                                 total);
        };
    const BackupResult safety =
        WriteZipOfFolders(places.data, places.share, places.archive, places.ledger, safetyPath,
                          saving);
    if (safety.kind == BackupResult::Cancelled)
        return {RestoreResult::Cancelled, {}, {}, {}};
    if (!safety.ok())
        return {RestoreResult::SafetyFailed, {}, safety.detail, {}};
    step(u"safety"_s);
    WriteCount count{progress, 0,
                     contents.archive.size() + contents.data.size() + contents.share.size() +
                         contents.ledger.size()};
    // Stopped before the marker: what the restore wrote beside the data goes, the data stay.
    const auto cancelled = [&](const QList<Swap>& staged) {
        QString ignored;
        for (const Swap& w : staged)
            RemoveFolder(w.Staged(), &ignored);
        RemoveFile(safetyPath, &ignored);
        return RestoreResult{RestoreResult::Cancelled, {}, {}, {}};
    };
    // The archive first: it only gains folders, each whole, so a restore cut short after this
    // leaves more months kept and the data as they were.
    if (!places.archive.isEmpty()) {
        QString error;
        if (!AddMissingArchiveFolders(places.archive, contents.archive, count, &error)) {
            if (count.cancelled)
                return cancelled({});
            return {RestoreResult::ReplaceFailed, {}, error, safetyPath};
        }
        step(u"archive"_s);
    }

    const QString realData = RealFolder(places.data);
    // The recorder works in its data folder: the process follows it to the new one.
    const bool inData = RealFolder(QDir::currentPath()) == realData;
    const auto failed = [&](const QString& error) {
        if (inData)
            QDir::setCurrent(realData);
        return RestoreResult{RestoreResult::ReplaceFailed, {}, error, safetyPath};
    };
    QString error;
    QList<Swap> swaps;
    QList<const QList<BackupFile>*> files{&contents.data, &contents.share};
    QStringList targets{realData, RealFolder(places.share)};
    // The ledger folder only from a backup that carries it: an older one leaves it as it is.
    if (!places.ledger.isEmpty() && contents.hasLedger) {
        files << &contents.ledger;
        targets << RealFolder(places.ledger);
    }
    for (qsizetype i = 0; i < targets.size(); ++i) {
        Swap s{targets[i], Exists(targets[i])};
        swaps.append(s);
        // Left by a restore that stopped before its marker: never part of any data.
        if (!RemoveFolder(s.Staged(), &error) || !RemoveFolder(s.Aside(), &error) ||
            !QDir().mkpath(QFileInfo(s.target).absolutePath()) ||
            !WriteStaged(s.Staged(), *files[i], count, &error)) {
            if (count.cancelled)
                return cancelled(swaps);
            if (error.isEmpty())
                error = QDir::toNativeSeparators(s.target);
            QString ignored;
            for (const Swap& w : swaps)
                RemoveFolder(w.Staged(), &ignored);
            return failed(error);
        }
        step(QFileInfo(s.target).fileName() + u" staged"_s);
    }
    // The last point of return: after the marker the restore runs to its end.
    if (!progress.Step(WorkProgress::Writing, count.total, count.total))
        return cancelled(swaps);
    progress.NoReturn();
    if (!WriteMarker(realData, true, swaps, &error)) {
        QString ignored;
        for (const Swap& w : swaps)
            RemoveFolder(w.Staged(), &ignored);
        return failed(error);
    }
    step(u"marker"_s);
    const RecoveryResult r = FinishSwaps(realData, swaps, step);
    if (inData)
        QDir::setCurrent(realData);
    switch (r.kind) {
    case RecoveryResult::Completed:
        return {RestoreResult::Restored, {}, {}, safetyPath};
    case RecoveryResult::RolledBack:
        return failed(r.detail);
    case RecoveryResult::Nothing:
    case RecoveryResult::Failed:
        break;
    }
    if (inData)
        QDir::setCurrent(realData);
    return {RestoreResult::Unfinished, {}, r.detail, safetyPath};
}
