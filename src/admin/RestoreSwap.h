// The folder swap of a restore, apart from the zip reading: the two folders replaced by
// renames under a marker, and the recovery at start-up that finishes or takes back a swap cut
// short. The recorder runs the recovery at every start, so this part links no zip library.
#pragma once

#include <QList>
#include <QString>
#include <functional>

// Where the copy taken before a restore goes: "Backup" beside the data folder, outside the
// folders that a restore replaces.
QString SafetyFolderFor(const QString& dataFolder);
// A folder by its real place, links resolved (as written when it does not exist yet): a data
// folder reached through a link is replaced where it really is, and the link keeps pointing
// at it.
QString RealFolder(const QString& folder);

// Called after each step of a restore that changes the disk, with the step's name. Tests
// stop the restore there (by throwing, as a kill would) or make the step fail (by returning
// false).
using RestoreStepHook = std::function<bool(const QString& step)>;

struct RecoveryResult {
    enum Kind {
        Nothing,    // no restore was cut short
        Completed,  // the new data are in place whole
        RolledBack, // the data are as before that restore, whole
        Failed,     // the folders could not be put in order (detail: which and why)
    } kind = Nothing;
    QString detail;
};

// At start-up, before anything reads the data: finishes a restore that was cut short, or
// takes it back, so that the data folder and the share folder are both the old ones or
// both the new ones, and no "*.restoring" or "*.before-restore" folder stays behind.
RecoveryResult RecoverRestore(const QString& dataFolder, const QString& shareFolder,
                              const RestoreStepHook& step = {});
// The operation log's entry for a recovery (empty for Nothing).
QString RecoveryLogText(const RecoveryResult& r);
// What the user is told when a recovery failed and the recorder cannot start.
QString RecoveryFailedMessage(const RecoveryResult& r);

// The pieces the restore itself uses to swap its folders.
namespace RestoreFolders {

// One folder a restore replaces by the new one written beside it. The names are fixed, so
// that the next start finds what a restore cut short left behind.
struct Swap {
    QString target; // the folder, by its real place
    bool hadOld = true;
    QString Staged() const { return target + QStringLiteral(".restoring"); }
    QString Aside() const { return target + QStringLiteral(".before-restore"); }
};

struct Steps {
    const RestoreStepHook& hook;
    bool operator()(const QString& name) const { return !hook || hook(name); }
};

bool Exists(const QString& path);
// A folder of ours removed whole; true when it is gone.
bool RemoveFolder(const QString& path, QString* error);
// The marker beside the data folder, written before the first rename.
bool WriteMarker(const QString& realData, bool forward, const QList<Swap>& swaps, QString* error);
// After the marker: puts the staged folders in place, or takes them back when that fails.
RecoveryResult FinishSwaps(const QString& realData, const QList<Swap>& swaps, const Steps& step);

} // namespace RestoreFolders
