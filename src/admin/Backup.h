// Backup and restore of all the recorder's data in one step: one zip file holding the data
// folder (under "DAT/") and the share folder with the holidays and word lists (under "Share/").
// A restore checks everything in the zip before it touches anything, keeps the current data as
// a backup of its own, and then replaces both folders whole.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Whether the bytes of TC300.dat decode. The log file belongs to the time cards, so the caller
// hands its check in.
using LogFileCheck = std::function<bool(QByteArrayView bytes)>;

// The folders a backup covers, and where the copy of the data taken before a restore goes.
struct BackupPlaces {
    QString data;
    QString share;
    QString safety;
};

// Where the copy taken before a restore goes: "Backup" beside the data folder, outside the
// folders that a restore replaces.
QString SafetyFolderFor(const QString& dataFolder);
// A folder by its real place, links resolved (as written when it does not exist yet): a data
// folder reached through a link is replaced where it really is, and the link keeps pointing
// at it.
QString RealFolder(const QString& folder);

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
    } kind = Done;
    QString path;   // the zip written
    QString detail; // the system's text, or the file that failed
    bool ok() const { return kind == Done; }
};

// Writes the zip of both folders to zipPath through a temporary file: an old file of that
// name stays as it was when anything fails.
BackupResult WriteBackup(const QString& dataFolder, const QString& shareFolder,
                         const QString& zipPath);

// One file of a backup: its path below the folder, its bytes and when it was last changed.
struct BackupFile {
    QString name;
    QByteArray bytes;
    QDateTime modified;
};

struct BackupContents {
    QList<BackupFile> data;
    QList<BackupFile> share;
};

struct RestoreResult {
    enum Kind {
        Restored,
        Unreadable,    // the zip file could not be read from disk
        Damaged,       // not a readable zip: truncated, or an entry fails its check sum
        Foreign,       // a zip, but not a backup of this program
        BadFile,       // TC100.dat, a card or TC300.dat in it does not decode (detail: its name)
        SafetyFailed,  // the current data could not be backed up first
        ReplaceFailed, // the folders could not be replaced; the data are as they were
    } kind = Restored;
    QString detail;       // the system's text, or the file concerned
    QString safetyBackup; // the backup of the data as they were before, once it is written
    bool ok() const { return kind == Restored; }
};

// Reads a backup zip and checks it whole: entries only below "DAT/" and "Share/", no path
// that leaves them, TC100.dat present, and TC100.dat, every card TC<n>.dat and TC300.dat
// decoding. Fills contents only when everything passes.
RestoreResult ReadBackup(QByteArrayView zip, const LogFileCheck& logCheck,
                         BackupContents* contents);

// Reads the zip file at zipPath and checks it as ReadBackup does.
RestoreResult CheckBackupFile(const QString& zipPath, const LogFileCheck& logCheck,
                              BackupContents* contents = nullptr);

// Restores the backup at zipPath: CheckBackupFile; then a backup of the current data into
// places.safety; then both folders are replaced by the backup's. When the result is not
// Restored, the data folder and the share folder are unchanged.
RestoreResult RestoreBackup(const QString& zipPath, const BackupPlaces& places,
                            const QDateTime& now, const LogFileCheck& logCheck);

// What the user is told about a result, in the program's words.
QString BackupMessage(const BackupResult& r);
QString RestoreMessage(const RestoreResult& r, const QString& zipPath);
