#include "admin/RestoreSwap.h"

#include "base/FileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
const QByteArray kMarkerHead = "pontrec-restore 1";
QString MarkerPath(const QString& realData) { return realData + u".restore"_s; }
} // namespace

namespace RestoreFolders {


bool Exists(const QString& path) {
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// A folder of ours removed whole; true when it is gone.
bool RemoveFolder(const QString& path, QString* error) {
    return RemoveFolderTree(path, error);
}

bool Rename(const QString& from, const QString& to, QString* error) {
    return RenameFile(from, to, error);
}

// The marker lies beside the data folder: "DAT.restore". Its first line says which way a
// restore cut short goes at the next start; then one line per folder: its path and whether
// there was an old one.

bool WriteMarker(const QString& realData, bool forward, const QList<Swap>& swaps,
                 QString* error) {
    QByteArray text = kMarkerHead + "\n" + (forward ? "forward" : "back") + "\n";
    for (const Swap& s : swaps)
        text += (s.hadOld ? "1\t" : "0\t") + s.target.toUtf8() + "\n";
    // The marker is on the disk (SaveFileBytes syncs its folder) before the first rename: a
    // power cut after any rename finds it at the next start.
    const SaveResult saved = SaveFileBytes(MarkerPath(realData), text);
    if (!saved)
        *error = saved.error;
    return saved.ok;
}

// The renames of the swaps on the disk: the folders that hold the targets synced.
bool SyncParents(const QList<Swap>& swaps, QString* error) {
    QStringList parents;
    for (const Swap& s : swaps) {
        const QString parent = QFileInfo(s.target).absolutePath();
        if (!parents.contains(parent))
            parents << parent;
    }
    for (const QString& parent : std::as_const(parents))
        if (!SyncFolder(parent, error))
            return false;
    return true;
}

struct Marker {
    bool forward = false;
    QList<Swap> swaps;
};

std::optional<Marker> ReadMarker(const QString& realData) {
    const auto bytes = ReadFileBytes(MarkerPath(realData));
    if (!bytes)
        return std::nullopt;
    const QList<QByteArray> lines = bytes->split('\n');
    if (lines.size() < 3 || lines[0] != kMarkerHead ||
        (lines[1] != "forward" && lines[1] != "back"))
        return std::nullopt;
    Marker m;
    m.forward = lines[1] == "forward";
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const qsizetype tab = lines[i].indexOf('\t');
        if (tab != 1 || (lines[i][0] != '0' && lines[i][0] != '1'))
            return std::nullopt;
        m.swaps.append({QString::fromUtf8(lines[i].mid(2)), lines[i][0] == '1'});
    }
    if (m.swaps.isEmpty())
        return std::nullopt;
    return m;
}


// Puts the new folders in place: each old one aside, the new one in its place; then the old
// ones go. Every step can be repeated after a kill: what it finds on disk tells how far the
// folder got.
bool SwapForward(const QList<Swap>& swaps, const Steps& step, QString* error) {
    const auto rename = [&](const QString& from, const QString& to, const QString& name) {
        if (!step(u"before "_s + name) || !Rename(from, to, error)) {
            if (error->isEmpty())
                *error = QDir::toNativeSeparators(from) + u" → "_s + QDir::toNativeSeparators(to);
            return false;
        }
        step(name);
        return true;
    };
    for (const Swap& s : swaps) {
        const QString name = QFileInfo(s.target).fileName();
        if (Exists(s.Staged())) {
            if (Exists(s.target) && !Exists(s.Aside()) &&
                !rename(s.target, s.Aside(), name + u" aside"_s))
                return false;
            if (!rename(s.Staged(), s.target, name + u" in place"_s))
                return false;
        } else if (!Exists(s.target)) {
            // Neither the new folder nor the folder: nothing can complete this one.
            *error = QDir::toNativeSeparators(s.Staged());
            return false;
        }
    }
    return true;
}

// Takes the new folders back out and the old ones back in, the last folder first.
bool SwapBack(const QList<Swap>& swaps, const Steps& step, QString* error) {
    for (auto it = swaps.rbegin(); it != swaps.rend(); ++it) {
        const Swap& s = *it;
        const QString name = QFileInfo(s.target).fileName();
        const bool newInPlace = Exists(s.target) && (Exists(s.Aside()) || !s.hadOld);
        if (newInPlace) {
            if (!RemoveFolder(s.Staged(), error) || !Rename(s.target, s.Staged(), error))
                return false;
            step(name + u" out"_s);
        }
        if (Exists(s.Aside())) {
            if (!Rename(s.Aside(), s.target, error))
                return false;
            step(name + u" back"_s);
        }
        if (!RemoveFolder(s.Staged(), error))
            return false;
        step(name + u" staged removed"_s);
    }
    return true;
}

bool RemoveAsides(const QList<Swap>& swaps, const Steps& step, QString* error) {
    for (const Swap& s : swaps) {
        if (!RemoveFolder(s.Aside(), error))
            return false;
        step(QFileInfo(s.target).fileName() + u" old removed"_s);
    }
    return true;
}

bool RemoveMarker(const QString& realData, QString* error) {
    const QString path = MarkerPath(realData);
    if (!Exists(path))
        return true;
    if (!RemoveFile(path, error))
        return false;
    // Gone from the disk too: a power cut cannot bring back a marker of a restore that is
    // over. Should the sync fail, the marker is gone all the same: the reason is told, the
    // swap is not undone.
    SyncFolder(QFileInfo(realData).absolutePath(), error);
    return true;
}

// The folders the way a marker says, or, without one, back to the old data where a rename
// had begun (a restore of an earlier version, which wrote no marker) and the staged copies
// removed.
RecoveryResult FinishMarked(const QString& realData, Marker m, bool hadMarker, const Steps& step) {
    QString error, why;
    if (m.forward) {
        if (SwapForward(m.swaps, step, &error)) {
            // Both new folders are in place, on the disk as well, before the marker goes: a
            // power cut never leaves the old data in place without a marker that finishes
            // the swap. The marker goes before the old ones, so that no later start takes the
            // new data back over an old folder half removed.
            if (!SyncParents(m.swaps, &error))
                return {RecoveryResult::Failed, error};
            if (!RemoveMarker(realData, &error))
                return {RecoveryResult::Failed, error};
            step(u"marker removed"_s);
            // What stays of the old ones is removed at the next start.
            RemoveAsides(m.swaps, step, &error);
            return {RecoveryResult::Completed, error};
        }
        // The new data cannot be put in place: the old ones come back, and the marker says so
        // first, so that a kill on the way back goes on back.
        why = error;
        error.clear();
        if (hadMarker && !WriteMarker(realData, false, m.swaps, &error))
            return {RecoveryResult::Failed, why + u"\n"_s + error};
        step(u"marker back"_s);
    }
    if (SwapBack(m.swaps, step, &error) && SyncParents(m.swaps, &error) &&
        RemoveMarker(realData, &error))
        return {RecoveryResult::RolledBack, why};
    return {RecoveryResult::Failed, why.isEmpty() ? error : why + u"\n"_s + error};
}

RecoveryResult FinishSwaps(const QString& realData, const QList<Swap>& swaps, const Steps& step) {
    return FinishMarked(realData, Marker{true, swaps}, true, step);
}

} // namespace RestoreFolders

using namespace RestoreFolders;

QString RealFolder(const QString& folder) {
    QFileInfo info(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    // A link to a folder that a restore has renamed away for a moment still names its place.
    for (int depth = 0; info.isSymLink() && !info.exists() && depth < 16; ++depth)
        info = QFileInfo(info.symLinkTarget());
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString SafetyFolderFor(const QString& dataFolder) {
    return QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath() + u"/../Backup"_s);
}

RecoveryResult RecoverRestore(const QString& dataFolder, const QString& shareFolder,
                              const RestoreStepHook& hook) {
    const Steps step{hook};
    const QString realData = RealFolder(dataFolder);
    if (const auto m = ReadMarker(realData))
        return FinishMarked(realData, *m, true, step);
    // No marker: at most staged copies and, from an earlier version, folders set aside.
    QList<Swap> swaps{{realData, true}, {RealFolder(shareFolder), true}};
    bool any = false, aside = false, notInPlace = false;
    for (const Swap& s : swaps) {
        any = any || Exists(s.Staged()) || Exists(s.Aside());
        aside = aside || Exists(s.Aside());
        notInPlace = notInPlace || Exists(s.Staged()) || !Exists(s.target);
    }
    if (!any)
        return {};
    // Renames had begun (a folder set aside) but not every new folder is in place: back.
    const bool begun = aside && notInPlace;
    QString error;
    if (aside && !begun) {
        // Every folder was in place; only the old ones were still to go.
        if (RemoveAsides(swaps, step, &error) &&
            RemoveFolder(swaps[0].Staged(), &error) && RemoveFolder(swaps[1].Staged(), &error))
            return {RecoveryResult::Completed, {}};
        return {RecoveryResult::Failed, error};
    }
    return FinishMarked(realData, Marker{false, swaps}, false, step);
}

QString RecoveryLogText(const RecoveryResult& r) {
    switch (r.kind) {
    case RecoveryResult::Nothing:
        break;
    case RecoveryResult::Completed:
        return u"中断していたバックアップからの復元を完了。"_s;
    case RecoveryResult::RolledBack:
        return u"中断していたバックアップからの復元を取り消し、復元前のデータに戻しました。"_s;
    case RecoveryResult::Failed:
        return u"中断していたバックアップからの復元を片付けられません。"_s + r.detail;
    }
    return {};
}

QString RecoveryFailedMessage(const RecoveryResult& r) {
    return u"前回のバックアップからの復元が途中で中断したままです。\n"
           u"データのフォルダを整えられないため、起動できません。\n\n"_s +
           r.detail;
}
