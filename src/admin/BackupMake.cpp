// Making a backup: the folders' files read whole, zipped in memory, and the zip written
// through a temporary file.
#include "admin/Backup.h"
#include "admin/BackupParts.h"

#include "base/FileIO.h"
#include "store/MasterFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace BackupParts;

namespace {

// Every file below folder (sub-folders too), by its path below it, sorted. The archive's
// temporaries of writes cut short (".…" at any level) are no part of it: the next write of
// the same name removes them.
QStringList ListFiles(const QString& folder, bool withoutTemporaries) {
    QStringList names;
    // An empty path or one that is not a folder gives an empty list, so an absent archive or
    // ledger folder backs up as nothing rather than failing.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return names;
    const QDir dir(folder);
    // Hidden files are listed so that files whose names start with a dot still get into the
    // backup; only the archive's listing drops them below.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = dir.relativeFilePath(it.next());
        // Every path component is checked, so both "a/.b" and ".x/a" are left out, not just a
        // leading dot on the first part.
        const QStringList parts = name.split(u'/');
        if (!withoutTemporaries || std::none_of(parts.cbegin(), parts.cend(), [](const QString& p) {
                return p.startsWith(u'.');
            }))
            names << name;
    }
    // Sorting gives the same entry order in the zip and the same reading order on each run.
    names.sort();
    return names;
}

// The files read one by one, each whole, counted against all of the backup's.
struct FileReader {
    const WorkProgress& progress;
    // done is shared across the several Read calls, so progress runs once over all folders against
    // the total set by the caller.
    qint64 done = 0;
    qint64 total = 0;
    // Read returns false both on a failed read and on a stop, and this flag is what tells the two
    // apart.
    bool cancelled = false;

    bool Read(const QString& folder, const QStringList& names, QList<BackupFile>* files,
              QString* failed) {
        const QDir dir(folder);
        for (const QString& name : names) {
            QString error;
            // The first unreadable file stops the whole backup; failed holds its path and the
            // error on two lines, which BackupMessage shows for Unreadable.
            const auto bytes = ReadFileBytes(dir.filePath(name), &error);
            if (!bytes) {
                *failed = dir.filePath(name) + u"\n"_s + error;
                return false;
            }
            // Every file's bytes stay in memory until the zip is made, and the modification time
            // is kept to stamp on its entry.
            files->append({name, *bytes, QFileInfo(dir.filePath(name)).lastModified()});
            if (!progress.Step(WorkProgress::Reading, ++done, total)) {
                cancelled = true;
                return false;
            }
        }
        return true;
    }
};

// What the zip library tells of its progress as it packs, and its question whether to stop.
struct PackingState {
    const WorkProgress& progress;
    qint64 files = 0;
    double fraction = 0;
    bool cancelled = false;
};

// Only records the fraction; PackingCancel, which libzip also calls while closing, is the one that
// reports it.
void PackingProgress(zip_t*, double fraction, void* state) {
    static_cast<PackingState*>(state)->fraction = fraction;
}

int PackingCancel(zip_t*, void* state) {
    auto* p = static_cast<PackingState*>(state);
    // The fraction is scaled to the file count. For example, 0.5 of 40 files reports step 20 of
    // 40. A false answer makes the callback return 1, which makes zip_close give up.
    if (!p->progress.Step(WorkProgress::Packing, qint64(p->fraction * double(p->files)),
                          p->files))
        p->cancelled = true;
    return p->cancelled ? 1 : 0;
}

// The zip of the folders' files, made in memory.
// nullopt with an empty error when a stop was asked for.
std::optional<QByteArray> MakeZip(const BackupContents& c, QString* error,
                                  const WorkProgress& progress) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
    // An empty buffer source opened with ZIP_TRUNCATE makes a new archive in memory. When the open
    // fails, the buffer still belongs here and is freed below.
    ZipPtr za(buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &ze) : nullptr);
    if (!za) {
        *error = ErrorText(&ze);
        zip_error_fini(&ze);
        if (buffer)
            zip_source_free(buffer);
        return std::nullopt;
    }
    // The archive lets go of the buffer when it closes; the bytes are read from it after that.
    zip_source_keep(buffer);
    // target owns the kept buffer, so it is freed on every return from here on.
    SourcePtr target(buffer);
    zip_error_fini(&ze);
    auto fail = [&](zip_t* z) {
        *error = QString::fromLocal8Bit(zip_strerror(z));
        return std::nullopt;
    };
    // The folder entries make an empty folder come back empty rather than missing.
    if (zip_dir_add(za.get(), "DAT", ZIP_FL_ENC_UTF_8) < 0 ||
        zip_dir_add(za.get(), "Share", ZIP_FL_ENC_UTF_8) < 0 ||
        (!c.archive.isEmpty() && zip_dir_add(za.get(), "Archive", ZIP_FL_ENC_UTF_8) < 0) ||
        (c.hasLedger && zip_dir_add(za.get(), "Ledger", ZIP_FL_ENC_UTF_8) < 0))
        return fail(za.get());
    // The buffer is neither copied nor freed by libzip, so the source must be freed here when
    // zip_file_add refuses it; once added, the archive owns it.
    auto add = [&](const QString& prefix, const BackupFile& f) {
        // The bytes stay in c until zip_close has read them.
        zip_source_t* s =
            zip_source_buffer(za.get(), f.bytes.constData(), zip_uint64_t(f.bytes.size()), 0);
        if (!s)
            return false;
        const zip_int64_t index =
            zip_file_add(za.get(), (prefix + f.name).toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(s);
            return false;
        }
        // An entry without a valid time keeps the time libzip gives it.
        if (f.modified.isValid())
            zip_file_set_mtime(za.get(), zip_uint64_t(index), time_t(f.modified.toSecsSinceEpoch()),
                               0);
        return true;
    };
    // The folders go in a fixed order: data, share, archive, ledger.
    for (const BackupFile& f : c.data)
        if (!add(kDataPrefix, f))
            return fail(za.get());
    for (const BackupFile& f : c.share)
        if (!add(kSharePrefix, f))
            return fail(za.get());
    for (const BackupFile& f : c.archive)
        if (!add(kArchivePrefix, f))
            return fail(za.get());
    for (const BackupFile& f : c.ledger)
        if (!add(kLedgerPrefix, f))
            return fail(za.get());
    PackingState packing{progress,
                         c.data.size() + c.share.size() + c.archive.size() + c.ledger.size()};
    // Without a step function no callbacks are registered, and zip_close packs with no progress
    // and no way to stop. The 0.001 is the smallest change in fraction that is reported.
    if (progress.step) {
        zip_register_progress_callback_with_state(za.get(), 0.001, PackingProgress, nullptr,
                                                  &packing);
        zip_register_cancel_callback_with_state(za.get(), PackingCancel, nullptr, &packing);
    }
    if (zip_close(za.get()) != 0) {
        // A stop is returned with an empty error, which WriteZipOfFolders reads as Cancelled
        // rather than Failed.
        if (packing.cancelled) {
            error->clear();
            return std::nullopt;
        }
        return fail(za.get());
    }
    // A successful zip_close frees the archive, so the pointer is released instead of being
    // discarded a second time.
    za.release(); // closed

    zip_source_t* s = target.get();
    QByteArray bytes;
    // The kept buffer source now holds the finished archive and is opened to read it back.
    if (zip_source_open(s) < 0) {
        *error = ErrorText(zip_source_error(s));
        return std::nullopt;
    }
    // The size is found by seeking to the end. A failed seek or a short read counts as a failure
    // with the source's error.
    zip_int64_t size = -1;
    if (zip_source_seek(s, 0, SEEK_END) == 0)
        size = zip_source_tell(s);
    if (size >= 0)
        bytes.resize(qsizetype(size));
    const bool read = size >= 0 && zip_source_seek(s, 0, SEEK_SET) == 0 &&
                      zip_source_read(s, bytes.data(), zip_uint64_t(size)) == size;
    if (!read)
        *error = ErrorText(zip_source_error(s));
    // The source is closed on success and on failure alike before returning.
    zip_source_close(s);
    if (!read)
        return std::nullopt;
    return bytes;
}

} // namespace

namespace BackupParts {

BackupResult WriteZipOfFolders(const QString& dataFolder, const QString& shareFolder,
                               const QString& archiveFolder, const QString& ledgerFolder,
                               const QString& zipPath, const WorkProgress& progress) {
    // All four folders are listed before any reading, so the reading progress has its full total
    // from the first file.
    const QStringList data = ListFiles(dataFolder, false);
    const QStringList share = ListFiles(shareFolder, false);
    // Only the archive leaves out its dot-named temporaries.
    const QStringList archive = ListFiles(archiveFolder, true);
    const QStringList ledger = ledgerFolder.isEmpty() ? QStringList() : ListFiles(ledgerFolder, false);
    FileReader reader{progress, 0, data.size() + share.size() + archive.size() + ledger.size()};
    BackupContents c;
    // hasLedger also decides whether an empty Ledger folder entry goes into the zip, so a given
    // but empty ledger folder still comes back.
    c.hasLedger = !ledgerFolder.isEmpty();
    QString failed;
    // Short-circuiting stops at the first folder that fails or is stopped.
    if (!reader.Read(dataFolder, data, &c.data, &failed) ||
        !reader.Read(shareFolder, share, &c.share, &failed) ||
        !reader.Read(archiveFolder, archive, &c.archive, &failed) ||
        (c.hasLedger && !reader.Read(ledgerFolder, ledger, &c.ledger, &failed))) {
        if (reader.cancelled)
            return {BackupResult::Cancelled, {}, {}};
        return {BackupResult::Unreadable, {}, failed};
    }
    QString error;
    const auto zip = MakeZip(c, &error, progress);
    // A missing zip with an empty error means a stop was asked for, as MakeZip reports it.
    if (!zip && error.isEmpty())
        return {BackupResult::Cancelled, {}, {}};
    if (!zip)
        return {BackupResult::Failed, {}, error};
    // The last point to stop: the zip is then written whole or not at all.
    if (!progress.Step(WorkProgress::Packing, reader.total, reader.total))
        return {BackupResult::Cancelled, {}, {}};
    const QString folder = QFileInfo(zipPath).absolutePath();
    // The zip's folder is created when missing; on failure the detail is that folder.
    if (!QDir().mkpath(folder))
        return {BackupResult::Failed, {}, folder};
    const SaveResult saved = SaveFileBytes(zipPath, *zip);
    if (!saved)
        return {BackupResult::Failed, {}, saved.error};
    // Done carries the path actually written, which BackupMessage shows.
    return {BackupResult::Done, zipPath, {}};
}

} // namespace BackupParts

// beforeRestore picks the prefix, so the copy kept before a restore is told apart from an ordinary
// backup. The time is formatted as yyyyMMdd-HHmmss.
QString BackupFileName(const QDateTime& now, bool beforeRestore) {
    return (beforeRestore ? u"Pontrec-before-restore-"_s : u"Pontrec-backup-"_s) +
           now.toString(u"yyyyMMdd-HHmmss"_s) + u".zip"_s;
}

// When "X.zip" exists, it tries "X-2.zip", then "X-3.zip" and so on, returning the first path that
// does not exist.
QString FreeBackupPath(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    QString path = dir.filePath(fileName);
    // A name without ".zip" is used as the stem whole, and ".zip" is still appended on the
    // numbered tries.
    const QString stem = fileName.endsWith(u".zip"_s) ? fileName.chopped(4) : fileName;
    for (int i = 2; QFileInfo::exists(path); ++i)
        path = dir.filePath(stem + u"-"_s + QString::number(i) + u".zip"_s);
    return path;
}

BackupResult WriteBackup(const QString& dataFolder, const QString& shareFolder,
                         const QString& zipPath, const QString& archiveFolder,
                         const QString& ledgerFolder, const WorkProgress& progress) {
    // A backup without the master file could never be restored.
    if (!QFileInfo(QDir(dataFolder).filePath(kMasterFileName)).isFile())
        return {BackupResult::NoData, {}, dataFolder};
    return WriteZipOfFolders(dataFolder, shareFolder, archiveFolder, ledgerFolder, zipPath,
                             progress);
}

// Done shows the written path with native separators. Failed, and any kind not listed, falls
// through to the generic text followed by the detail.
QString BackupMessage(const BackupResult& r) {
    switch (r.kind) {
    case BackupResult::Done:
        return u"データのバックアップを作成しました。\n\n"_s + QDir::toNativeSeparators(r.path);
    case BackupResult::NoData:
        return u"バックアップするデータ（TC100.dat）がありません。"_s;
    case BackupResult::Unreadable:
        return u"次のファイルを読めないため、バックアップを作成できません。\n\n"_s + r.detail;
    case BackupResult::Cancelled:
        return u"バックアップを中止しました。バックアップのファイルは作成していません。"_s;
    case BackupResult::Failed:
        break;
    }
    return u"バックアップを作成できません。\n\n"_s + r.detail;
}

