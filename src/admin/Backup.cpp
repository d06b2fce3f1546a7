/*
 * Backs up and restores the recorder's data folders as one zip. A backup gathers the data, share,
 * optional archive and optional ledger folders into memory, builds the zip in memory with libzip
 * and saves it. A restore first reads every header against RestoreLimits, then unpacks each entry
 * within byte budgets and decodes the data folder's recorder files. RestoreBackup runs the steps
 * in order: check the zip, write a safety backup, add missing archive folders, stage each replaced
 * folder, write the marker, then let FinishSwaps put the folders in place or roll them back. The
 * message functions turn each result into the text shown to the user.
 */
#include "admin/Backup.h"
#include "admin/RestoreSwap.h"

#include "base/FileIO.h"
#include "store/CardFile.h"
#include "store/MasterFile.h"
#include "store/ValueStream.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <memory>
#include <zip.h>

using namespace Qt::StringLiterals;
using namespace RestoreFolders;

namespace {
// Each entry name in the zip starts with one of these four prefixes, which decides the folder it
// is restored into; the same names without the slash are the folder entries themselves.
const QString kDataPrefix = u"DAT/"_s;
const QString kSharePrefix = u"Share/"_s;
const QString kArchivePrefix = u"Archive/"_s;
const QString kLedgerPrefix = u"Ledger/"_s;
// The data folder's log file; on restore its bytes go to the check handed in, not to a decoder
// here.
const QString kLogName = u"TC300.dat"_s;

// The zip handles close themselves on every way out.
struct ZipDiscard {
    // zip_discard frees the archive without writing anything, so an archive left open by an early
    // return is dropped unsaved.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct SourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipDiscard>;
using SourcePtr = std::unique_ptr<zip_source_t, SourceFree>;

QString ErrorText(zip_error_t* e) {
    return QString::fromLocal8Bit(zip_error_strerror(e));
}

// Every file below folder (sub-folders too), sorted by their path below it.
bool CollectFiles(const QString& folder, QList<BackupFile>* files, QString* failed) {
    // A folder that does not exist yields no files and no failure, so an absent share or ledger
    // folder backs up as empty.
    if (!QFileInfo(folder).isDir())
        return true;
    const QDir dir(folder);
    // Hidden files are included and sub-folders are walked; names are kept relative to the folder
    // with "/" separators, e.g. "sub/a.dat".
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList names;
    while (it.hasNext())
        names << dir.relativeFilePath(it.next());
    // Sorting gives the zip the same entry order for the same folder contents.
    names.sort();
    for (const QString& name : names) {
        QString error;
        const auto bytes = ReadFileBytes(dir.filePath(name), &error);
        if (!bytes) {
            *failed = dir.filePath(name) + u"\n"_s + error;
            return false;
        }
        files->append({name, *bytes, QFileInfo(dir.filePath(name)).lastModified()});
    }
    return true;
}

// Every file of the archive, without the temporaries of writes cut short (".…" at any
// level): they are no part of it, and the next write of the same name removes them.
bool CollectArchive(const QString& folder, QList<BackupFile>* files, QString* failed) {
    QList<BackupFile> all;
    if (!CollectFiles(folder, &all, failed))
        return false;
    for (BackupFile& f : all) {
        // e.g. "m/.x/f" and "m/.f" are dropped, while "m/f.x" stays.
        const QStringList parts = f.name.split(u'/');
        if (std::none_of(parts.cbegin(), parts.cend(),
                         [](const QString& p) { return p.startsWith(u'.'); }))
            files->append(std::move(f));
    }
    return true;
}

// The zip of the folders' files, made in memory.
std::optional<QByteArray> MakeZip(const BackupContents& c, QString* error) {
    zip_error_t ze;
    zip_error_init(&ze);
    // An empty buffer source for the archive to write into; ZIP_TRUNCATE opens the archive on it
    // with no entries.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
    ZipPtr za(buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &ze) : nullptr);
    if (!za) {
        *error = ErrorText(&ze);
        zip_error_fini(&ze);
        // The archive never opened on the buffer, so nothing else holds it and it is freed here.
        if (buffer)
            zip_source_free(buffer);
        return std::nullopt;
    }
    // The archive lets go of the buffer when it closes; the bytes are read from it after that.
    zip_source_keep(buffer);
    // target owns the extra reference taken by zip_source_keep and frees the buffer on every
    // return after this point.
    SourcePtr target(buffer);
    zip_error_fini(&ze);
    // Reads the archive's last error; returning nullopt leaves za to be discarded by its deleter.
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
    // Adds one file under prefix; a source that zip_file_add refuses still belongs to this
    // function and is freed, while an accepted one belongs to the archive.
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
        // An invalid time leaves the entry with libzip's default time.
        if (f.modified.isValid())
            zip_file_set_mtime(za.get(), zip_uint64_t(index), time_t(f.modified.toSecsSinceEpoch()),
                               0);
        return true;
    };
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
    // zip_close writes the whole archive into the buffer and frees the zip_t only on success, so
    // release keeps the deleter from freeing it again; on failure za is still open and gets
    // discarded.
    if (zip_close(za.get()) != 0)
        return fail(za.get());
    za.release(); // closed

    // The buffer is reopened to copy out what zip_close wrote: the size from seeking to the end,
    // then one read of exactly that many bytes from the start.
    zip_source_t* s = target.get();
    QByteArray bytes;
    if (zip_source_open(s) < 0) {
        *error = ErrorText(zip_source_error(s));
        return std::nullopt;
    }
    zip_int64_t size = -1;
    if (zip_source_seek(s, 0, SEEK_END) == 0)
        size = zip_source_tell(s);
    if (size >= 0)
        bytes.resize(qsizetype(size));
    const bool read = size >= 0 && zip_source_seek(s, 0, SEEK_SET) == 0 &&
                      zip_source_read(s, bytes.data(), zip_uint64_t(size)) == size;
    if (!read)
        *error = ErrorText(zip_source_error(s));
    zip_source_close(s);
    // The source is closed on both paths; target still frees it afterwards.
    if (!read)
        return std::nullopt;
    return bytes;
}

BackupResult WriteZipOfFolders(const QString& dataFolder, const QString& shareFolder,
                               const QString& archiveFolder, const QString& ledgerFolder,
                               const QString& zipPath) {
    // hasLedger follows whether a ledger folder was given, not whether it holds files, so an empty
    // ledger still gets its folder entry.
    BackupContents c;
    c.hasLedger = !ledgerFolder.isEmpty();
    QString failed;
    // Collection stops at the first folder that fails; the archive is collected only when a path
    // is given, through CollectArchive so that dot-named temporaries are skipped.
    if (!CollectFiles(dataFolder, &c.data, &failed) ||
        !CollectFiles(shareFolder, &c.share, &failed) ||
        (!archiveFolder.isEmpty() && !CollectArchive(archiveFolder, &c.archive, &failed)) ||
        (c.hasLedger && !CollectFiles(ledgerFolder, &c.ledger, &failed)))
        return {BackupResult::Unreadable, {}, failed};
    QString error;
    const auto zip = MakeZip(c, &error);
    if (!zip)
        return {BackupResult::Failed, {}, error};
    const QString folder = QFileInfo(zipPath).absolutePath();
    // The zip's folder is made before saving; when that fails the detail is the folder's path.
    if (!QDir().mkpath(folder))
        return {BackupResult::Failed, {}, folder};
    const SaveResult saved = SaveFileBytes(zipPath, *zip);
    if (!saved)
        return {BackupResult::Failed, {}, saved.error};
    return {BackupResult::Done, zipPath, {}};
}

// A path below a folder that stays inside it: no empty, "." or ".." part, no backslash.
bool IsSafeRelativePath(const QString& path) {
    // Examples: "a/b.dat" passes; "a/../b", "a//b", "./a" and "a\b" fail, and a leading "/" gives
    // an empty first part, so "/a" fails too.
    if (path.isEmpty() || path.contains(u'\\'))
        return false;
    const QStringList parts = path.split(u'/');
    for (const QString& p : parts)
        if (p.isEmpty() || p == u"."_s || p == u".."_s)
            return false;
    return true;
}

// Whether a file of the data folder decodes, when it is one of those the recorder reads.
bool DecodesAsRecorderFile(const QString& name, const QByteArray& bytes,
                           const LogFileCheck& logCheck) {
    // Only names with exactly three digits count as cards, e.g. "TC012.dat" gives 12; "TC12.dat",
    // or a number outside the employee range, is carried without decoding.
    static const QRegularExpression card(u"^TC(\\d{3})\\.dat$"_s);
    try {
        // Decoding into throwaway records only shows the bytes can be read; a ValueReadError from
        // any decoder becomes false, and other exceptions are not caught here.
        if (name == kMasterFileName) {
            TTCH h;
            DecodeMaster(bytes, h);
        } else if (name == kLogName) {
            // With no check handed in, any log bytes are accepted.
            return !logCheck || logCheck(bytes);
        } else if (const auto m = card.match(name); m.hasMatch()) {
            const int n = m.captured(1).toInt();
            if (n >= kFirstEmployeeNo && n <= kLastEmployeeNo) {
                CardRecord c;
                DecodeCard(bytes, c);
            }
        }
    } catch (const ValueReadError&) {
        return false;
    }
    return true;
}

// Writes each file at its relative path below folder, making its sub-folders first, then syncs the
// folders to disk; the first failure stops with the file's path and error.
bool WriteStaged(const QString& folder, const QList<BackupFile>& files, QString* error) {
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
        // The time is set through a handle opened for appending, which does not truncate the file
        // just written; a failure to open it or set the time is not reported.
        if (f.modified.isValid()) {
            QFile file(path);
            if (file.open(QIODevice::Append))
                file.setFileTime(f.modified, QFileDevice::FileModificationTime);
        }
    }
    // The staged folders hold their files on the disk before the marker names them: the
    // deepest folders first, the staged folder itself last.
    QStringList folders{dir.absolutePath()};
    // e.g. with staged folder R and file "a/b/f", R/a/b and R/a are added; the walk stops at R, or
    // earlier at a folder already listed, because that folder's ancestors are then listed too.
    for (const BackupFile& f : files) {
        // Every folder between the file and the staged folder, each holding the next.
        for (QString parent = QFileInfo(dir.filePath(f.name)).absolutePath();
             parent.size() > folders[0].size() && !folders.contains(parent);
             parent = QFileInfo(parent).absolutePath())
            folders << parent;
    }
    // And the staged folder in its parent, where the marker will name it.
    folders << QFileInfo(dir.absolutePath()).absolutePath();
    // A folder's path is longer than its parent's, so sorting by length puts every child before
    // its parent: R/a/b, R/a, R, then R's parent.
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
                              QString* error) {
    // Keys are the folder part of each path: "x/y/f.dat" goes to "x/y" as "f.dat", and a name with
    // no slash goes to the empty key.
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
                // A loose file that already exists under the same name is left untouched.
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
            continue;
        }
        // A folder already in the archive stays as it is even when the backup's copy differs; none
        // of the backup's files for it are written.
        if (QFileInfo::exists(dir.filePath(it.key())))
            continue;
        const QString parent = QFileInfo(dir.filePath(it.key())).absolutePath();
        // The group is saved inside its parent under its last path part, e.g. "x/y" is saved as
        // "y" inside the archive's "x".
        const SaveResult r =
            SaveFolderWhole(parent, QFileInfo(it.key()).fileName(), it.value());
        if (!r) {
            *error = QDir::toNativeSeparators(dir.filePath(it.key())) + u"\n"_s + r.error;
            return false;
        }
    }
    return true;
}

} // namespace



QString BackupFileName(const QDateTime& now, bool beforeRestore) {
    // A fixed prefix, the time as yyyyMMdd-HHmmss, then ".zip"; the before-restore prefix keeps
    // safety backups apart from ordinary ones.
    return (beforeRestore ? u"Pontrec-before-restore-"_s : u"Pontrec-backup-"_s) +
           now.toString(u"yyyyMMdd-HHmmss"_s) + u".zip"_s;
}

QString FreeBackupPath(const QString& folder, const QString& fileName) {
    // e.g. if "b.zip" is taken it tries "b-2.zip", "b-3.zip" and so on until one is free; a name
    // without ".zip" is first tried as it is and gains ".zip" only on the numbered tries.
    const QDir dir(folder);
    QString path = dir.filePath(fileName);
    const QString stem = fileName.endsWith(u".zip"_s) ? fileName.chopped(4) : fileName;
    for (int i = 2; QFileInfo::exists(path); ++i)
        path = dir.filePath(stem + u"-"_s + QString::number(i) + u".zip"_s);
    return path;
}

BackupResult WriteBackup(const QString& dataFolder, const QString& shareFolder,
                         const QString& zipPath, const QString& archiveFolder,
                         const QString& ledgerFolder) {
    // A backup without the master file could never be restored.
    if (!QFileInfo(QDir(dataFolder).filePath(kMasterFileName)).isFile())
        return {BackupResult::NoData, {}, dataFolder};
    return WriteZipOfFolders(dataFolder, shareFolder, archiveFolder, ledgerFolder, zipPath);
}

RestoreResult ReadBackup(QByteArrayView zip, const LogFileCheck& logCheck,
                         BackupContents* contents, const RestoreLimits& limits) {
    // Every refusal carries no safety backup path, since nothing has been written.
    const auto refuse = [](RestoreResult::Kind kind, const QString& entry,
                           const QString& detail = {}) {
        return RestoreResult{kind, entry, detail, {}};
    };
    // The size limit is checked before libzip sees any byte.
    if (zip.size() > limits.ZipFileBytes())
        return refuse(RestoreResult::ZipTooBig, {});
    zip_error_t ze;
    zip_error_init(&ze);
    // With freep 0 the source does not free the caller's bytes; zip and za both end with this
    // call.
    zip_source_t* source = zip_source_buffer_create(zip.data(), zip_uint64_t(zip.size()), 0, &ze);
    if (!source) {
        const QString text = ErrorText(&ze);
        zip_error_fini(&ze);
        return refuse(RestoreResult::Damaged, {}, text);
    }
    // ZIP_CHECKCONS asks libzip for stricter consistency checks as it opens; a failure here is
    // reported as Damaged unless it is a duplicate name.
    ZipPtr za(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &ze));
    if (!za) {
        // The zip library refuses two entries of one name as it opens the zip, without
        // saying which.
        const bool twice = zip_error_code_zip(&ze) == ZIP_ER_EXISTS;
        const QString text = ErrorText(&ze);
        zip_error_fini(&ze);
        // The archive never took the source, so it is freed here; once opened, za owns it.
        zip_source_free(source);
        return twice ? refuse(RestoreResult::Duplicate, {})
                     : refuse(RestoreResult::Damaged, {}, text);
    }
    zip_error_fini(&ze);

    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    if (count < 0)
        return refuse(RestoreResult::Damaged, {}, QString::fromLocal8Bit(zip_strerror(za.get())));
    // The entry limit counts folder entries as well as files.
    if (count > limits.entries)
        return refuse(RestoreResult::TooManyEntries, {});

    // First every name and every size the headers state, before one byte is unpacked.
    struct Entry {
        zip_uint64_t index;
        QString name; // as in the zip, without the final "/" of a folder
        int place; // 0 data, 1 share, 2 archive, 3 ledger
        QString below;
        zip_uint64_t size;
        QDateTime modified;
    };
    QList<Entry> files;
    QSet<QString> seen;
    bool hasLedger = false;
    qint64 declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // Every entry needs a name; one unreadable header refuses the whole zip.
        if (zip_stat_index(za.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return refuse(RestoreResult::Damaged, {},
                          QString::fromLocal8Bit(zip_strerror(za.get())));
        QString name = QString::fromUtf8(st.name);
        // A trailing "/" marks a folder; dropping it makes a folder "DAT/x/" and a file "DAT/x"
        // the same name for the duplicate check.
        const bool folder = name.endsWith(u'/');
        if (folder)
            name.chop(1);
        // The four top-level folder entries are accepted only as folders and are not stored; a
        // Ledger entry on its own marks the backup as carrying the ledger.
        if (name == u"DAT"_s || name == u"Share"_s || name == u"Archive"_s ||
            name == u"Ledger"_s) {
            if (!folder)
                return refuse(RestoreResult::NotFolder, name);
            hasLedger = hasLedger || name == u"Ledger"_s;
            continue;
        }
        const QString* prefixes[] = {&kDataPrefix, &kSharePrefix, &kArchivePrefix,
                                     &kLedgerPrefix};
        int place = 0;
        // place becomes the index of the first matching prefix; 4 means none matched, e.g.
        // "Other/a" or a top-level file.
        while (place < 4 && !name.startsWith(*prefixes[place]))
            ++place;
        if (place == 4)
            return refuse(RestoreResult::Outside, name);
        hasLedger = hasLedger || place == 3;
        // below is the path inside its folder, e.g. "Share/a/b" gives "a/b"; an entry "DAT/" gives
        // an empty path and is refused.
        const QString below = name.mid(prefixes[place]->size());
        if (!IsSafeRelativePath(below))
            return refuse(RestoreResult::BadName, name);
        if (seen.contains(name))
            return refuse(RestoreResult::Duplicate, name);
        seen.insert(name);
        if (folder)
            continue;
        // Sizes come from the headers; without one the entry cannot be budgeted.
        if (!(st.valid & ZIP_STAT_SIZE))
            return refuse(RestoreResult::EntryDamaged, name);
        if (st.size > zip_uint64_t(limits.entryBytes))
            return refuse(RestoreResult::EntryTooBig, name);
        // declared sums the header sizes of files only; e.g. with a 10 MB total limit, three 4 MB
        // entries are refused at the third, which is named.
        declared += qint64(st.size);
        if (declared > limits.totalBytes)
            return refuse(RestoreResult::TotalTooBig, name);
        files.append({zip_uint64_t(i), name, place, below, st.size,
                      (st.valid & ZIP_STAT_MTIME) ? QDateTime::fromSecsSinceEpoch(qint64(st.mtime))
                                                  : QDateTime()});
    }
    // The master file must be among the names, and this is checked before any unpacking.
    if (!seen.contains(kDataPrefix + kMasterFileName))
        return refuse(RestoreResult::NoMaster, kDataPrefix + kMasterFileName);

    // Then each entry unpacked as a stream: never more than its header said, one byte to see
    // that it holds more, and never more than the total leaves.
    BackupContents read;
    // hasLedger comes from the headers, so a backup with only an empty Ledger folder still
    // replaces the ledger folder with an empty one on restore.
    read.hasLedger = hasLedger;
    qint64 left = limits.totalBytes;
    for (const Entry& e : files) {
        zip_file_t* zf = zip_fopen_index(za.get(), e.index, 0);
        if (!zf)
            return refuse(RestoreResult::EntryDamaged, e.name,
                          QString::fromLocal8Bit(zip_strerror(za.get())));
        // Header size, capped by what is left of the total, plus one byte: e.g. a 100-byte header
        // with 1,000 left allows 101 bytes, and a 101st byte shows the entry holds more than
        // stated. Each earlier entry's bytes match its header and the headers sum within the
        // total, so left is never below e.size here.
        const qint64 budget = std::min<qint64>(qint64(e.size), left) + 1;
        QByteArray bytes;
        bytes.reserve(qsizetype(budget - 1));
        char buffer[16384];
        zip_int64_t got = 0;
        // Each read asks for at most the buffer's size and what the budget leaves; the loop ends
        // at the entry's end (0), an error (negative) or the full budget.
        while (bytes.size() < budget &&
               (got = zip_fread(zf, buffer,
                                zip_uint64_t(std::min<qint64>(sizeof buffer,
                                                              budget - bytes.size())))) > 0)
            bytes.append(buffer, qsizetype(got));
        // A check sum that does not match shows here, at the end of the entry.
        const QString text = QString::fromLocal8Bit(zip_file_strerror(zf));
        zip_fclose(zf);
        // Too many bytes is checked before a read error, so an entry longer than stated is a
        // SizeMismatch; one shorter than stated without an error is one too.
        if (bytes.size() > qint64(e.size))
            return refuse(RestoreResult::SizeMismatch, e.name);
        if (got < 0)
            return refuse(RestoreResult::EntryDamaged, e.name, text);
        if (bytes.size() != qint64(e.size))
            return refuse(RestoreResult::SizeMismatch, e.name);
        left -= bytes.size();
        // Only data-folder files are decoded; share and ledger files are carried as read.
        if (e.place == 0 && !DecodesAsRecorderFile(e.below, bytes, logCheck))
            return refuse(RestoreResult::BadFile, e.name);
        // The archive's files are carried as they are: a month kept is checked by its own
        // sums whenever it is read, and one that was damaged before the backup stays marked.
        QList<BackupFile>* places[] = {&read.data, &read.share, &read.archive, &read.ledger};
        places[e.place]->append({e.below, bytes, e.modified});
    }
    // contents is filled only when the whole zip passed; a null pointer makes this a check alone.
    if (contents)
        *contents = std::move(read);
    return {};
}

RestoreResult CheckBackupFile(const QString& zipPath, const LogFileCheck& logCheck,
                              BackupContents* contents, const RestoreLimits& limits) {
    // Not read at all when larger than any backup.
    const QFileInfo info(zipPath);
    // A missing file skips this test and fails in the read below as Unreadable.
    if (info.isFile() && info.size() > limits.ZipFileBytes())
        return {RestoreResult::ZipTooBig, {}, {}, {}};
    QString error;
    const auto zip = ReadFileBytes(zipPath, &error, limits.ZipFileBytes());
    if (!zip)
        return {RestoreResult::Unreadable, {}, error, {}};
    return ReadBackup(*zip, logCheck, contents, limits);
}

RestoreResult RestoreBackup(const QString& zipPath, const BackupPlaces& places,
                            const QDateTime& now, const LogFileCheck& logCheck,
                            const RestoreStepHook& hook) {
    // step reports each finished stage by name to the hook.
    const Steps step{hook};
    BackupContents contents;
    // The whole backup is unpacked and checked before anything on disk changes; a refusal is
    // returned as it is.
    RestoreResult checked = CheckBackupFile(zipPath, logCheck, &contents);
    if (!checked.ok())
        return checked;

    // The data as they are now, kept before anything is replaced: a wrong restore can be
    // taken back by restoring this file.
    const QString safetyPath = FreeBackupPath(places.safety, BackupFileName(now, true));
    const BackupResult safety =
        WriteZipOfFolders(places.data, places.share, places.archive, places.ledger, safetyPath);
    // When the current data cannot be saved nothing has been touched, and no safety path is passed
    // back.
    if (!safety.ok())
        return {RestoreResult::SafetyFailed, {}, safety.detail, {}};
    step(u"safety"_s);
    // The archive first: it only gains folders, each whole, so a restore cut short after this
    // leaves more months kept and the data as they were.
    if (!places.archive.isEmpty()) {
        QString error;
        // Failures from here on return the safety backup's path, since the archive may already
        // have gained folders.
        if (!AddMissingArchiveFolders(places.archive, contents.archive, &error))
            return {RestoreResult::ReplaceFailed, {}, error, safetyPath};
        step(u"archive"_s);
    }

    const QString realData = RealFolder(places.data);
    // The recorder works in its data folder: the process follows it to the new one.
    const bool inData = RealFolder(QDir::currentPath()) == realData;
    // Each failure after this point also sets the working folder again when it was the data
    // folder.
    const auto failed = [&](const QString& error) {
        if (inData)
            QDir::setCurrent(realData);
        return RestoreResult{RestoreResult::ReplaceFailed, {}, error, safetyPath};
    };
    QString error;
    QList<Swap> swaps;
    // files and targets line up by index: data, share, then ledger when present.
    QList<const QList<BackupFile>*> files{&contents.data, &contents.share};
    QStringList targets{realData, RealFolder(places.share)};
    // The ledger folder only from a backup that carries it: an older one leaves it as it is.
    if (!places.ledger.isEmpty() && contents.hasLedger) {
        files << &contents.ledger;
        targets << RealFolder(places.ledger);
    }
    for (qsizetype i = 0; i < targets.size(); ++i) {
        // Each swap records whether its target existed before the restore.
        Swap s{targets[i], Exists(targets[i])};
        swaps.append(s);
        // Left by a restore that stopped before its marker: never part of any data.
        if (!RemoveFolder(s.Staged(), &error) || !RemoveFolder(s.Aside(), &error) ||
            !QDir().mkpath(QFileInfo(s.target).absolutePath()) ||
            !WriteStaged(s.Staged(), *files[i], &error)) {
            // Making a folder gives no error text, so the target's path becomes the detail.
            if (error.isEmpty())
                error = QDir::toNativeSeparators(s.target);
            QString ignored;
            // Every staged folder so far is removed, errors ignored; the data, share and ledger
            // folders stay as they were, and the archive folders added above stay too.
            for (const Swap& w : swaps)
                RemoveFolder(w.Staged(), &ignored);
            return failed(error);
        }
        step(QFileInfo(s.target).fileName() + u" staged"_s);
    }
    // The marker is written in the data folder only after every staged folder is complete on disk;
    // until then the data, share and ledger folders are unchanged.
    if (!WriteMarker(realData, true, swaps, &error)) {
        QString ignored;
        for (const Swap& w : swaps)
            RemoveFolder(w.Staged(), &ignored);
        return failed(error);
    }
    step(u"marker"_s);
    // FinishSwaps puts the staged folders in place following the marker and reports its steps
    // through step; its result decides the outcome below.
    const RecoveryResult r = FinishSwaps(realData, swaps, step);
    if (inData)
        QDir::setCurrent(realData);
    // Completed becomes Restored and RolledBack becomes ReplaceFailed with its detail; Nothing and
    // Failed fall through to Unfinished.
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




QString BackupMessage(const BackupResult& r) {
    // Failed, and any kind not listed, shares the general message with its detail.
    switch (r.kind) {
    case BackupResult::Done:
        return u"データのバックアップを作成しました。\n\n"_s + QDir::toNativeSeparators(r.path);
    case BackupResult::NoData:
        return u"バックアップするデータ（TC100.dat）がありません。"_s;
    case BackupResult::Unreadable:
        return u"次のファイルを読めないため、バックアップを作成できません。\n\n"_s + r.detail;
    case BackupResult::Failed:
        break;
    }
    return u"バックアップを作成できません。\n\n"_s + r.detail;
}

QString RestoreMessage(const RestoreResult& r, const QString& zipPath) {
    // Only the zip's file name is shown, not its folder.
    const QString file = QFileInfo(zipPath).fileName();
    const QString unchanged = u"\nデータは変更していません。"_s;
    // Whole megabytes, rounded down: 209,715,200 bytes shows as 200.
    const auto mb = [](qint64 bytes) { return QString::number(bytes / (1024 * 1024)); };
    // The numbers shown come from a default RestoreLimits, not from limits a check may have been
    // given.
    const RestoreLimits limits;
    // Adds the note that the data were not changed, then the detail after a blank line when there
    // is one.
    const auto withDetail = [&](const QString& text) -> QString {
        return text + unchanged + (r.detail.isEmpty() ? QString() : u"\n\n"_s + r.detail);
    };
    QString text;
    // Cases that break share the final text plus the unchanged note with no detail; cases carrying
    // a library or file error return through withDetail.
    switch (r.kind) {
    case RestoreResult::Restored:
        return u"バックアップからデータを復元しました。\n復元前のデータは次のファイルに保存しました。\n\n"_s +
               QDir::toNativeSeparators(r.safetyBackup);
    case RestoreResult::Unreadable:
        return withDetail(u"%1 を読めません。"_s.arg(file));
    case RestoreResult::ZipTooBig:
        text = u"%1 が大きすぎる（%2 MB を超える）ため、復元できません。"_s.arg(
            file, mb(limits.ZipFileBytes()));
        break;
    case RestoreResult::Damaged:
        return withDetail(u"%1 は壊れているか zip ファイルではないため、復元できません。"_s.arg(file));
    case RestoreResult::TooManyEntries:
        text = u"%1 に入っているファイルが多すぎる（%2 個を超える）ため、復元できません。"_s.arg(
            file, QString::number(limits.entries));
        break;
    case RestoreResult::EntryTooBig:
        text = u"%1 の「%2」が大きすぎる（%3 MB を超える）ため、復元できません。"_s.arg(
            file, r.entry, mb(limits.entryBytes));
        break;
    case RestoreResult::TotalTooBig:
        text = u"%1 の中身が「%2」で合わせて %3 MB を超えるため、復元できません。"_s.arg(
            file, r.entry, mb(limits.totalBytes));
        break;
    case RestoreResult::SizeMismatch:
        text = u"%1 の「%2」の大きさが記録と違うため、復元できません。"_s.arg(file, r.entry);
        break;
    case RestoreResult::EntryDamaged:
        return withDetail(u"%1 の「%2」が壊れているため、復元できません。"_s.arg(file, r.entry));
    case RestoreResult::Outside:
        text = u"%1 の「%2」が DAT・Share・Archive・Ledger のどのフォルダにも入っていないため、復元できません。"_s
                   .arg(file, r.entry);
        break;
    case RestoreResult::BadName:
        text = u"%1 の「%2」の名前がフォルダの外を指しているため、復元できません。"_s.arg(file,
                                                                                          r.entry);
        break;
    case RestoreResult::Duplicate:
        // An empty entry comes from the duplicate libzip found while opening, when no name is
        // known.
        text = r.entry.isEmpty()
                   ? u"%1 に同じ名前のファイルが二つ以上入っているため、復元できません。"_s.arg(file)
                   : u"%1 に「%2」が二つ以上入っているため、復元できません。"_s.arg(file, r.entry);
        break;
    case RestoreResult::NotFolder:
        text = u"%1 の「%2」がフォルダではなくファイルのため、復元できません。"_s.arg(file, r.entry);
        break;
    case RestoreResult::NoMaster:
        text = u"%1 に「%2」が無いため、ポントレックのバックアップとして復元できません。"_s.arg(
            file, r.entry);
        break;
    case RestoreResult::BadFile:
        text = u"%1 の「%2」を読めないため、復元できません。"_s.arg(file, r.entry);
        break;
    case RestoreResult::SafetyFailed:
        return withDetail(u"現在のデータをバックアップできないため、復元を中止しました。"_s);
    case RestoreResult::ReplaceFailed:
        return withDetail(u"データを置き換えられないため、復元を中止しました。"_s);
    // No unchanged note here, since the folders may be left between states; the detail comes from
    // FinishSwaps.
    case RestoreResult::Unfinished:
        return u"データを置き換えられず、元にも戻せませんでした。\n"
               u"ポントレックを終了して起動し直すと、もう一度整えます。\n\n"_s +
               r.detail;
    }
    return text + unchanged;
}
