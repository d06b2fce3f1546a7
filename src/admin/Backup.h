// Backup and restore of all the recorder's data in one step: one zip file holding the data
// folder (under "DAT/"), the share folder with the holidays and word lists (under "Share/"),
// the archive of past months (under "Archive/") and the ledger folder with the employees'
// working conditions (under "Ledger/"). A restore checks everything in the zip before it
// touches anything, keeps the current data as a backup of its own, adds the archive's months
// that are missing, and then replaces the data and share folders whole, and the ledger folder
// when the backup carries one (a backup of older versions does not: the folder then stays).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "admin/RestoreSwap.h"

// Whether the bytes of TC300.dat decode. The log file belongs to the time cards, so the caller
// hands its check in.
using LogFileCheck = std::function<bool(QByteArrayView bytes)>;

// How far a long backup or restore has got, told from the thread it runs on. step is told
// done of total files of a phase and answers whether the work may go on: false asks it to
// stop, which it does where it still may (a backup at any point, a restore before its marker).
struct WorkProgress {
    enum Phase {
        Reading, // the folders' files read for a backup
        Packing, // the zip made of them
        Checking, // a backup's entries unpacked and checked
        Saving,  // the current data backed up before a restore
        Writing, // the backup's files written beside the data
    };
    std::function<bool(Phase phase, qint64 done, qint64 total)> step;
    // A restore past its last point of return: from here it runs to its end.
    std::function<void()> noReturn;
    bool Step(Phase phase, qint64 done, qint64 total) const {
        return !step || step(phase, done, total);
    }
    void NoReturn() const {
        if (noReturn)
            noReturn();
    }
};

// The folders a backup covers, and where the copy of the data taken before a restore goes.
struct BackupPlaces {
    QString data;
    QString share;
    QString safety;
    QString archive; // empty: the archive is neither backed up nor restored
    QString ledger;  // empty: the ledger folder is neither backed up nor restored
};


// The dated name of a backup made now: Pontrec-backup-yyyyMMdd-HHmmss.zip, or
// Pontrec-before-restore-yyyyMMdd-HHmmss.zip for the copy taken before a restore.
QString BackupFileName(const QDateTime& now, bool beforeRestore = false);
// The folder's path for a new file of that name: "-2", "-3", ... before ".zip" while the name
// is taken, so that no backup is ever overwritten by another made in the same second.
QString FreeBackupPath(const QString& folder, const QString& fileName);

struct BackupResult {
    enum Kind {
        Done,
        NoData,     // the data folder holds no TC100.dat: nothing that could be restored
        Unreadable, // a file of the folders could not be read
        Failed,     // the zip could not be made or written
        Cancelled,  // stopped on request: no zip was written
    } kind = Done;
    QString path;   // the zip written
    QString detail; // the system's text, or the file that failed
    bool ok() const { return kind == Done; }
};

// Writes the zip of the folders to zipPath through a temporary file: an old file of that
// name stays as it was when anything fails. The archive's temporaries (names beginning with
// ".", left by a write cut short) are not part of it.
BackupResult WriteBackup(const QString& dataFolder, const QString& shareFolder,
                         const QString& zipPath, const QString& archiveFolder = {},
                         const QString& ledgerFolder = {},
                         const WorkProgress& progress = {});

// One file of a backup: its path below the folder, its bytes and when it was last changed.
struct BackupFile {
    QString name;
    QByteArray bytes;
    QDateTime modified;
};

struct BackupContents {
    QList<BackupFile> data;
    QList<BackupFile> share;
    QList<BackupFile> archive;
    QList<BackupFile> ledger;
    bool hasLedger = false; // the zip carries the ledger folder, empty or not
};

// What a restore takes from a zip at most. The data and share folders are well under a few
// MB: the master file and 108 cards of a few KB each, the log, a month's TCJ00.csv and some
// small text files. The archive grows by one month a month: for 108 employees with full
// cards (two pairs, memo and remarks every day) a snapshot is 111 files and 440 KB (cards of
// 2.4 KB, a CSV of 186 KB, the sums), so ten years are 13,320 files and 52 MB
// (bench_archive), and a deleted employee adds a folder of 4 files and about 7 KB. Ten years
// with every employee replaced once a year come to about 19,000 entries and 60 MB; the limits
// leave a margin of more than two and a half times in entries and four times in bytes, and
// they keep a crafted zip (a few hundred KB that unpack to GBs) from filling the memory or
// the disk before anything is checked.
struct RestoreLimits {
    qint64 entries = 50000;                  // files and folders in the zip
    qint64 entryBytes = 16LL * 1024 * 1024;  // one file, unpacked
    qint64 totalBytes = 256LL * 1024 * 1024; // all files together, unpacked
    // The zip file itself: what it may hold stored, plus the headers of its entries (a
    // local and a central header with the name, well under 256 bytes each).
    qint64 ZipFileBytes() const { return totalBytes + entries * 256; }
};

struct RestoreResult {
    enum Kind {
        Restored,
        Unreadable,     // the zip file could not be read from disk
        ZipTooBig,      // the zip file is larger than any backup can be
        Damaged,        // not a readable zip: truncated, or no zip at all
        TooManyEntries, // more entries than a backup can hold
        EntryTooBig,    // entry: larger than one file of a backup can be
        TotalTooBig,    // entry: the one with which the files together pass the limit
        SizeMismatch,   // entry: unpacks to more or less than its header says
        EntryDamaged,   // entry: cannot be unpacked, or fails its check sum
        Outside,        // entry: not below "DAT/", "Share/", "Archive/" or "Ledger/"
        BadName,        // entry: a name that leaves its folder ("..", "\", an empty part)
        Duplicate,      // entry: in the zip more than once
        NotFolder,      // entry: "DAT", "Share", "Archive" or "Ledger" as a file
        NoMaster,       // no DAT/TC100.dat in the zip
        BadFile,        // entry: TC100.dat, a card or TC300.dat that does not decode
        SafetyFailed,   // the current data could not be backed up first
        ReplaceFailed,  // the folders could not be replaced; the data are as they were
        Unfinished,     // neither replaced nor put back: the next start sets them in order
        Cancelled,      // stopped on request before anything was replaced
    } kind = Restored;
    QString entry;        // the zip entry concerned, as the zip names it
    QString detail;       // the system's text, or the file concerned
    QString safetyBackup; // the backup of the data as they were before, once it is written
    bool ok() const { return kind == Restored; }
};

// Reads a backup zip and checks it whole: at most limits' entries and bytes, entries only
// below "DAT/", "Share/", "Archive/" and "Ledger/" (a zip of older versions may lack the last
// two), no
// path that leaves them, TC100.dat present, and TC100.dat,
// every card TC<n>.dat and TC300.dat decoding. Every entry is unpacked as a stream against
// what its header says and what the limits leave, so a header that understates its size
// is caught after at most one byte too many. Fills contents only when everything passes.
RestoreResult ReadBackup(QByteArrayView zip, const LogFileCheck& logCheck,
                         BackupContents* contents, const RestoreLimits& limits = {},
                         const WorkProgress& progress = {});

// Reads the zip file at zipPath and checks it as ReadBackup does.
RestoreResult CheckBackupFile(const QString& zipPath, const LogFileCheck& logCheck,
                              BackupContents* contents = nullptr,
                              const RestoreLimits& limits = {},
                              const WorkProgress& progress = {});


// Restores the backup at zipPath: CheckBackupFile; then a backup of the current data into
// places.safety; then the archive's folders that places.archive lacks are added, each
// written whole (a month kept is never replaced or removed: the archive only grows, also by
// a restore of an older backup); then both folders, and the ledger folder when the backup
// carries it, are replaced by the backup's. When the result is not
// Restored, the data folder and the share folder are unchanged (Unfinished: they are set in
// order at the next start).
//
// The two folders are replaced by renames. Both new folders are written whole beside the
// old ones first ("DAT.restoring"); then a marker beside the data folder ("DAT.restore")
// names the folders, before the first rename. A restore cut short at any point leaves
// either no marker (the old data untouched) or one that RecoverRestore at the next start
// follows to the end. A stop asked through progress before the marker removes what the
// restore wrote beside the data (the staged folders, its copy of the data) and leaves the
// folders as they were; the archive keeps the months already added.
RestoreResult RestoreBackup(const QString& zipPath, const BackupPlaces& places,
                            const QDateTime& now, const LogFileCheck& logCheck,
                            const RestoreStepHook& step = {},
                            const WorkProgress& progress = {});


// What the user is told about a result, in the program's words.
QString BackupMessage(const BackupResult& r);
QString RestoreMessage(const RestoreResult& r, const QString& zipPath);
