#include "admin/Backup.h"

#include "base/FileIO.h"
#include "store/CardFile.h"
#include "store/MasterFile.h"
#include "store/ValueStream.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <memory>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {
const QString kDataPrefix = u"DAT/"_s;
const QString kSharePrefix = u"Share/"_s;
const QString kLogName = u"TC300.dat"_s;

// The zip handles close themselves on every way out.
struct ZipDiscard {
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
    if (!QFileInfo(folder).isDir())
        return true;
    const QDir dir(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList names;
    while (it.hasNext())
        names << dir.relativeFilePath(it.next());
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

// The zip of both folders' files, made in memory.
std::optional<QByteArray> MakeZip(const BackupContents& c, QString* error) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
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
    SourcePtr target(buffer);
    zip_error_fini(&ze);
    auto fail = [&](zip_t* z) {
        *error = QString::fromLocal8Bit(zip_strerror(z));
        return std::nullopt;
    };
    // The folder entries make an empty folder come back empty rather than missing.
    if (zip_dir_add(za.get(), "DAT", ZIP_FL_ENC_UTF_8) < 0 ||
        zip_dir_add(za.get(), "Share", ZIP_FL_ENC_UTF_8) < 0)
        return fail(za.get());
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
    if (zip_close(za.get()) != 0)
        return fail(za.get());
    za.release(); // closed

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
    if (!read)
        return std::nullopt;
    return bytes;
}

BackupResult WriteZipOfFolders(const QString& dataFolder, const QString& shareFolder,
                               const QString& zipPath) {
    BackupContents c;
    QString failed;
    if (!CollectFiles(dataFolder, &c.data, &failed) ||
        !CollectFiles(shareFolder, &c.share, &failed))
        return {BackupResult::Unreadable, {}, failed};
    QString error;
    const auto zip = MakeZip(c, &error);
    if (!zip)
        return {BackupResult::Failed, {}, error};
    const QString folder = QFileInfo(zipPath).absolutePath();
    if (!QDir().mkpath(folder))
        return {BackupResult::Failed, {}, folder};
    const SaveResult saved = SaveFileBytes(zipPath, *zip);
    if (!saved)
        return {BackupResult::Failed, {}, saved.error};
    return {BackupResult::Done, zipPath, {}};
}

// A path below a folder that stays inside it: no empty, "." or ".." part, no backslash.
bool IsSafeRelativePath(const QString& path) {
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
    static const QRegularExpression card(u"^TC(\\d{3})\\.dat$"_s);
    try {
        if (name == kMasterFileName) {
            TTCH h;
            DecodeMaster(bytes, h);
        } else if (name == kLogName) {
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

// Makes the staged copy the folder: the folder as it was moves aside first and comes back
// when the staged one cannot take its place.
struct Swap {
    QString target;
    QString staged;
    QString aside; // empty when there was no folder before
    bool done = false;
};

QString FreeSiblingName(const QString& path, const QString& suffix) {
    QString candidate = path + suffix;
    for (int i = 2; QFileInfo::exists(candidate); ++i)
        candidate = path + suffix + u"-"_s + QString::number(i);
    return candidate;
}

bool WriteStaged(const QString& folder, const QList<BackupFile>& files, QString* error) {
    const QDir dir(folder);
    if (!dir.mkpath(u"."_s)) {
        *error = folder;
        return false;
    }
    for (const BackupFile& f : files) {
        const QString path = dir.filePath(f.name);
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            *error = path;
            return false;
        }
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
    }
    return true;
}

// Both folders whole, or neither.
bool ReplaceFolders(QList<Swap>& swaps, QString* error) {
    for (Swap& s : swaps) {
        if (QFileInfo::exists(s.target)) {
            s.aside = FreeSiblingName(s.target, u".before-restore"_s);
            if (!QDir().rename(s.target, s.aside)) {
                *error = s.target;
                s.aside.clear();
                break;
            }
        }
        if (!QDir().rename(s.staged, s.target)) {
            *error = s.target;
            if (!s.aside.isEmpty())
                QDir().rename(s.aside, s.target);
            s.aside.clear();
            break;
        }
        s.done = true;
    }
    if (!error->isEmpty()) {
        for (auto it = swaps.rbegin(); it != swaps.rend(); ++it) {
            if (!it->done)
                continue;
            QDir().rename(it->target, it->staged);
            if (!it->aside.isEmpty())
                QDir().rename(it->aside, it->target);
            it->done = false;
        }
        return false;
    }
    for (const Swap& s : swaps) {
        // The recorder works in its data folder: the process follows it to the new one.
        if (!s.aside.isEmpty() && QDir::currentPath() == QFileInfo(s.aside).canonicalFilePath())
            QDir::setCurrent(s.target);
        if (!s.aside.isEmpty())
            QDir(s.aside).removeRecursively();
    }
    return true;
}

} // namespace

QString RealFolder(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

QString SafetyFolderFor(const QString& dataFolder) {
    return QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath() + u"/../Backup"_s);
}

QString BackupFileName(const QDateTime& now, bool beforeRestore) {
    return (beforeRestore ? u"Pontrec-before-restore-"_s : u"Pontrec-backup-"_s) +
           now.toString(u"yyyyMMdd-HHmmss"_s) + u".zip"_s;
}

QString FreeBackupPath(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    QString path = dir.filePath(fileName);
    const QString stem = fileName.endsWith(u".zip"_s) ? fileName.chopped(4) : fileName;
    for (int i = 2; QFileInfo::exists(path); ++i)
        path = dir.filePath(stem + u"-"_s + QString::number(i) + u".zip"_s);
    return path;
}

BackupResult WriteBackup(const QString& dataFolder, const QString& shareFolder,
                         const QString& zipPath) {
    // A backup without the master file could never be restored.
    if (!QFileInfo(QDir(dataFolder).filePath(kMasterFileName)).isFile())
        return {BackupResult::NoData, {}, dataFolder};
    return WriteZipOfFolders(dataFolder, shareFolder, zipPath);
}

RestoreResult ReadBackup(QByteArrayView zip, const LogFileCheck& logCheck,
                         BackupContents* contents) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* source = zip_source_buffer_create(zip.data(), zip_uint64_t(zip.size()), 0, &ze);
    if (!source) {
        const QString text = ErrorText(&ze);
        zip_error_fini(&ze);
        return {RestoreResult::Damaged, text, {}};
    }
    ZipPtr za(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &ze));
    if (!za) {
        const QString text = ErrorText(&ze);
        zip_error_fini(&ze);
        zip_source_free(source);
        return {RestoreResult::Damaged, text, {}};
    }
    zip_error_fini(&ze);

    BackupContents read;
    QSet<QString> seen;
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return {RestoreResult::Damaged, QString::fromLocal8Bit(zip_strerror(za.get())), {}};
        QString name = QString::fromUtf8(st.name);
        const bool folder = name.endsWith(u'/');
        if (folder)
            name.chop(1);
        if (name == u"DAT"_s || name == u"Share"_s) {
            if (folder)
                continue;
            return {RestoreResult::Foreign, name, {}};
        }
        const bool inData = name.startsWith(kDataPrefix);
        if (!inData && !name.startsWith(kSharePrefix))
            return {RestoreResult::Foreign, name, {}};
        const QString below = name.mid(inData ? kDataPrefix.size() : kSharePrefix.size());
        if (!IsSafeRelativePath(below) || seen.contains(name))
            return {RestoreResult::Foreign, name, {}};
        seen.insert(name);
        if (folder)
            continue;

        zip_file_t* zf = zip_fopen_index(za.get(), zip_uint64_t(i), 0);
        if (!zf)
            return {RestoreResult::Damaged, QString::fromLocal8Bit(zip_strerror(za.get())), {}};
        QByteArray bytes;
        char buffer[16384];
        zip_int64_t got = 0;
        while ((got = zip_fread(zf, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, qsizetype(got));
        // A check sum that does not match shows here, at the end of the entry.
        const QString text = QString::fromLocal8Bit(zip_file_strerror(zf));
        zip_fclose(zf);
        if (got < 0 || ((st.valid & ZIP_STAT_SIZE) && zip_uint64_t(bytes.size()) != st.size))
            return {RestoreResult::Damaged, name + u"\n"_s + text, {}};
        if (inData && !DecodesAsRecorderFile(below, bytes, logCheck))
            return {RestoreResult::BadFile, below, {}};
        const QDateTime modified = (st.valid & ZIP_STAT_MTIME)
                                       ? QDateTime::fromSecsSinceEpoch(qint64(st.mtime))
                                       : QDateTime();
        (inData ? read.data : read.share).append({below, bytes, modified});
    }
    if (!seen.contains(kDataPrefix + kMasterFileName))
        return {RestoreResult::Foreign, kMasterFileName, {}};
    if (contents)
        *contents = std::move(read);
    return {RestoreResult::Restored, {}, {}};
}

RestoreResult CheckBackupFile(const QString& zipPath, const LogFileCheck& logCheck,
                              BackupContents* contents) {
    QString error;
    const auto zip = ReadFileBytes(zipPath, &error);
    if (!zip)
        return {RestoreResult::Unreadable, error, {}};
    return ReadBackup(*zip, logCheck, contents);
}

RestoreResult RestoreBackup(const QString& zipPath, const BackupPlaces& places,
                            const QDateTime& now, const LogFileCheck& logCheck) {
    BackupContents contents;
    RestoreResult checked = CheckBackupFile(zipPath, logCheck, &contents);
    if (!checked.ok())
        return checked;

    // The data as they are now, kept before anything is replaced: a wrong restore can be
    // taken back by restoring this file.
    const QString safetyPath = FreeBackupPath(places.safety, BackupFileName(now, true));
    const BackupResult safety = WriteZipOfFolders(places.data, places.share, safetyPath);
    if (!safety.ok())
        return {RestoreResult::SafetyFailed, safety.detail, {}};

    QString error;
    QList<Swap> swaps;
    const QList<BackupFile>* files[] = {&contents.data, &contents.share};
    const QString targets[] = {RealFolder(places.data), RealFolder(places.share)};
    for (int i = 0; i < 2; ++i) {
        if (!QDir().mkpath(QFileInfo(targets[i]).absolutePath())) {
            error = targets[i];
            break;
        }
        Swap s{targets[i], FreeSiblingName(targets[i], u".restoring"_s), {}, false};
        swaps.append(s);
        if (!WriteStaged(s.staged, *files[i], &error))
            break;
    }
    if (error.isEmpty())
        ReplaceFolders(swaps, &error);
    if (!error.isEmpty()) {
        for (const Swap& s : swaps)
            if (!s.done && QFileInfo::exists(s.staged))
                QDir(s.staged).removeRecursively();
        return {RestoreResult::ReplaceFailed, error, safetyPath};
    }
    return {RestoreResult::Restored, {}, safetyPath};
}

QString BackupMessage(const BackupResult& r) {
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
    const QString file = QFileInfo(zipPath).fileName();
    const QString unchanged = u"\nデータは変更していません。"_s;
    switch (r.kind) {
    case RestoreResult::Restored:
        return u"バックアップからデータを復元しました。\n復元前のデータは次のファイルに保存しました。\n\n"_s +
               QDir::toNativeSeparators(r.safetyBackup);
    case RestoreResult::Unreadable:
        return u"%1 を読めません。"_s.arg(file) + unchanged + u"\n\n"_s + r.detail;
    case RestoreResult::Damaged:
        return u"%1 は壊れているか zip ファイルではないため、復元できません。"_s.arg(file) +
               unchanged + u"\n\n"_s + r.detail;
    case RestoreResult::Foreign:
        return u"%1 はポントレックのバックアップではないため、復元できません。"_s.arg(file) +
               unchanged;
    case RestoreResult::BadFile:
        return u"%1 の中の %2 を読めないため、復元できません。"_s.arg(file, r.detail) + unchanged;
    case RestoreResult::SafetyFailed:
        return u"現在のデータをバックアップできないため、復元を中止しました。"_s + unchanged +
               u"\n\n"_s + r.detail;
    case RestoreResult::ReplaceFailed:
        break;
    }
    return u"データを置き換えられないため、復元を中止しました。"_s + unchanged + u"\n\n"_s +
           r.detail;
}
