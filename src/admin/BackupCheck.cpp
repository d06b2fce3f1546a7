// Reading a backup zip for a restore: every name and size checked against the limits before
// anything is unpacked, then every entry unpacked as a stream and the recorder's files decoded.
#include "admin/Backup.h"
#include "admin/BackupParts.h"

#include "base/FileIO.h"
#include "store/CardFile.h"
#include "store/MasterFile.h"
#include "store/ValueStream.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace BackupParts;

namespace {
// The name of the log file in the data folder; its bytes are judged only by the caller's check.
const QString kLogName = u"TC300.dat"_s;

// A path below a folder that stays inside it: no empty, "." or ".." part, no backslash.
bool IsSafeRelativePath(const QString& path) {
    // An empty path and any backslash are refused before splitting, so a Windows-style separator
    // cannot slip a ".." past the check below.
    if (path.isEmpty() || path.contains(u'\\'))
        return false;
    // A doubled or trailing slash yields an empty part and is refused: "a//b" splits into "a", "",
    // "b", and "x/../y" fails on its "..".
    const QStringList parts = path.split(u'/');
    for (const QString& p : parts)
        if (p.isEmpty() || p == u"."_s || p == u".."_s)
            return false;
    return true;
}

// Whether a file of the data folder decodes, when it is one of those the recorder reads.
bool DecodesAsRecorderFile(const QString& name, const QByteArray& bytes,
                           const LogFileCheck& logCheck) {
    // Compiled once for all calls. Exactly three digits match, so "TC1234.dat" or "TC5.dat" is
    // carried unchecked, as is a card whose number lies outside the employees' range.
    static const QRegularExpression card(u"^TC(\\d{3})\\.dat$"_s);
    // A decode that fails throws ValueReadError, caught below as false; what the decoders fill is
    // thrown away, since only their success is needed here.
    try {
        if (name == kMasterFileName) {
            TTCH h;
            DecodeMaster(bytes, h);
        } else if (name == kLogName) {
            // Without a check from the caller, the log file is accepted as it is.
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

} // namespace

RestoreResult ReadBackup(QByteArrayView zip, const LogFileCheck& logCheck,
                         BackupContents* contents, const RestoreLimits& limits,
                         const WorkProgress& progress) {
    // Every refusal leaves safetyBackup empty, because nothing has been written yet.
    const auto refuse = [](RestoreResult::Kind kind, const QString& entry,
                           const QString& detail = {}) {
        return RestoreResult{kind, entry, detail, {}};
    };
    // The buffer is measured before the zip library sees it: 256 MB plus 50,000 headers of 256
    // bytes allow at most 281,235,456 bytes.
    if (zip.size() > limits.ZipFileBytes())
        return refuse(RestoreResult::ZipTooBig, {});
    zip_error_t ze;
    zip_error_init(&ze);
    // The source only borrows zip's bytes: zip must outlive za, which reads through it.
    zip_source_t* source = zip_source_buffer_create(zip.data(), zip_uint64_t(zip.size()), 0, &ze);
    if (!source) {
        const QString text = ErrorText(&ze);
        zip_error_fini(&ze);
        return refuse(RestoreResult::Damaged, {}, text);
    }
    // On success za owns the source. On failure the source stays the caller's and is freed below.
    ZipPtr za(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &ze));
    if (!za) {
        // The zip library refuses two entries of one name as it opens the zip, without
        // saying which.
        const bool twice = zip_error_code_zip(&ze) == ZIP_ER_EXISTS;
        const QString text = ErrorText(&ze);
        zip_error_fini(&ze);
        zip_source_free(source);
        return twice ? refuse(RestoreResult::Duplicate, {})
                     : refuse(RestoreResult::Damaged, {}, text);
    }
    zip_error_fini(&ze);

    // A negative count is the library's error, reported as a damaged zip.
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    if (count < 0)
        return refuse(RestoreResult::Damaged, {}, QString::fromLocal8Bit(zip_strerror(za.get())));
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
    // Top-level folder entries of the four names only mark hasLedger. Every other entry must lie
    // below one of them, and each file's name and declared size pass the limits before any
    // unpacking starts.
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return refuse(RestoreResult::Damaged, {},
                          QString::fromLocal8Bit(zip_strerror(za.get())));
        QString name = QString::fromUtf8(st.name);
        const bool folder = name.endsWith(u'/');
        if (folder)
            name.chop(1);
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
        // The first prefix that matches decides the place: "Share/holidays.txt" gives place 1 and
        // below "holidays.txt".
        while (place < 4 && !name.startsWith(*prefixes[place]))
            ++place;
        if (place == 4)
            return refuse(RestoreResult::Outside, name);
        hasLedger = hasLedger || place == 3;
        const QString below = name.mid(prefixes[place]->size());
        if (!IsSafeRelativePath(below))
            return refuse(RestoreResult::BadName, name);
        // Folders share the set with files and have their "/" chopped, so a folder "DAT/x/" and a
        // file "DAT/x" count as one name given twice.
        if (seen.contains(name))
            return refuse(RestoreResult::Duplicate, name);
        seen.insert(name);
        if (folder)
            continue;
        if (!(st.valid & ZIP_STAT_SIZE))
            return refuse(RestoreResult::EntryDamaged, name);
        // A size of 16 MB exactly is still allowed; one byte more is refused.
        if (st.size > zip_uint64_t(limits.entryBytes))
            return refuse(RestoreResult::EntryTooBig, name);
        // With the default limits, seventeen files of 16 MB each get past the per-file check, and
        // the seventeenth is the one refused as TotalTooBig.
        declared += qint64(st.size);
        if (declared > limits.totalBytes)
            return refuse(RestoreResult::TotalTooBig, name);
        files.append({zip_uint64_t(i), name, place, below, st.size,
                      (st.valid & ZIP_STAT_MTIME) ? QDateTime::fromSecsSinceEpoch(qint64(st.mtime))
                                                  : QDateTime()});
    }
    // Checked by name after all headers are read, so a zip without the master file is refused
    // before anything is unpacked.
    if (!seen.contains(kDataPrefix + kMasterFileName))
        return refuse(RestoreResult::NoMaster, kDataPrefix + kMasterFileName);

    // Then each entry unpacked as a stream: never more than its header said, one byte to see
    // that it holds more, and never more than the total leaves.
    BackupContents read;
    read.hasLedger = hasLedger;
    // What the limit on all files together still allows; it shrinks by each entry's actual size.
    qint64 left = limits.totalBytes;
    for (const Entry& e : files) {
        zip_file_t* zf = zip_fopen_index(za.get(), e.index, 0);
        if (!zf)
            return refuse(RestoreResult::EntryDamaged, e.name,
                          QString::fromLocal8Bit(zip_strerror(za.get())));
        // One byte beyond the declared size: an entry of 2,400 bytes is read to at most 2,401, and
        // the 2,401st byte proves that the header understated it.
        const qint64 budget = std::min<qint64>(qint64(e.size), left) + 1;
        QByteArray bytes;
        // Room for the declared size, so a well-formed entry never reallocates.
        bytes.reserve(qsizetype(budget - 1));
        char buffer[16384];
        zip_int64_t got = 0;
        // Reads in chunks of up to 16 KB, never asking for more than the budget still allows.
        while (bytes.size() < budget &&
               (got = zip_fread(zf, buffer,
                                zip_uint64_t(std::min<qint64>(sizeof buffer,
                                                              budget - bytes.size())))) > 0)
            bytes.append(buffer, qsizetype(got));
        // A check sum that does not match shows here, at the end of the entry.
        const QString text = QString::fromLocal8Bit(zip_file_strerror(zf));
        zip_fclose(zf);
        // Too many bytes is judged before a read error, so an entry that runs past its header is
        // reported as SizeMismatch even if the library also failed.
        if (bytes.size() > qint64(e.size))
            return refuse(RestoreResult::SizeMismatch, e.name);
        if (got < 0)
            return refuse(RestoreResult::EntryDamaged, e.name, text);
        if (bytes.size() != qint64(e.size))
            return refuse(RestoreResult::SizeMismatch, e.name);
        left -= bytes.size();
        // Only the data folder's files are decoded; share and ledger files are carried as they
        // are.
        if (e.place == 0 && !DecodesAsRecorderFile(e.below, bytes, logCheck))
            return refuse(RestoreResult::BadFile, e.name);
        // The archive's files are carried as they are: a month kept is checked by its own
        // sums whenever it is read, and one that was damaged before the backup stays marked.
        QList<BackupFile>* places[] = {&read.data, &read.share, &read.archive, &read.ledger};
        places[e.place]->append({e.below, bytes, e.modified});
        // The count is entries read so far out of all files, folder entries excluded. A stop
        // leaves contents as it was.
        if (!progress.Step(WorkProgress::Checking, read.data.size() + read.share.size() +
                                                       read.archive.size() + read.ledger.size(),
                           files.size()))
            return refuse(RestoreResult::Cancelled, {});
    }
    // contents is filled only here, after every entry has passed; a null pointer checks without
    // keeping anything.
    if (contents)
        *contents = std::move(read);
    // A default result has kind Restored, which means the zip passed.
    return {};
}

RestoreResult CheckBackupFile(const QString& zipPath, const LogFileCheck& logCheck,
                              BackupContents* contents, const RestoreLimits& limits,
                         const WorkProgress& progress) {
    // Not read at all when larger than any backup.
    const QFileInfo info(zipPath);
    // A file known from its size to be too large is refused without reading it; a path that is not
    // a file goes on to the read and fails there as Unreadable.
    if (info.isFile() && info.size() > limits.ZipFileBytes())
        return {RestoreResult::ZipTooBig, {}, {}, {}};
    QString error;
    const auto zip = ReadFileBytes(zipPath, &error, limits.ZipFileBytes());
    if (!zip)
        return {RestoreResult::Unreadable, {}, error, {}};
    return ReadBackup(*zip, logCheck, contents, limits, progress);
}

// Most texts end by saying the data are unchanged; withDetail adds the system's text after that.
// Restored and Unfinished leave that line out, since the data did change or may have changed.
QString RestoreMessage(const RestoreResult& r, const QString& zipPath) {
    const QString file = QFileInfo(zipPath).fileName();
    const QString unchanged = u"\nデータは変更していません。"_s;
    // Rounds down to whole MB: the zip limit of 281,235,456 bytes is shown as 268.
    const auto mb = [](qint64 bytes) { return QString::number(bytes / (1024 * 1024)); };
    // The texts name the default limits, not any others a caller passed to the check.
    const RestoreLimits limits;
    const auto withDetail = [&](const QString& text) -> QString {
        return text + unchanged + (r.detail.isEmpty() ? QString() : u"\n\n"_s + r.detail);
    };
    QString text;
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
        // An empty entry means the library refused the duplicate name as it opened the zip,
        // without naming it.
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
    case RestoreResult::Cancelled:
        return u"復元を中止しました。"_s + unchanged;
    // The system's detail is always appended here, even when it is empty, and the data are not
    // called unchanged.
    case RestoreResult::Unfinished:
        return u"データを置き換えられず、元にも戻せませんでした。\n"
               u"ポントレックを終了して起動し直すと、もう一度整えます。\n\n"_s +
               r.detail;
    }
    return text + unchanged;
}
