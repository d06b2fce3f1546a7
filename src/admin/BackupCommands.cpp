#include "admin/BackupCommands.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
const QString kZipFilter = u"バックアップ(*.zip)|*.zip"_s;

// Whether path lies in folder or below it, also when one of them is reached through a link.
bool IsInside(const QString& path, const QString& folder) {
    const QString f = RealFolder(folder);
    const QString dir = RealFolder(QFileInfo(path).absolutePath());
    return dir == f || dir.startsWith(f + u'/');
}
} // namespace

bool BackupCommands::RunBackup(QWidget* over) {
    SaveFileRequest request;
    request.title = u"データのバックアップ"_s;
    request.folder = lastFolder_;
    request.name = BackupFileName(clock_.Now());
    request.filter = kZipFilter;
    request.defaultSuffix = u"zip"_s;
    const QString path = dialogs_.SaveFileName(over, request);
    if (path.isEmpty())
        return false;
    lastFolder_ = QFileInfo(path).absolutePath();
    // Restoring replaces these folders whole, and every later backup would carry this one.
    if (IsInside(path, places_.data) || IsInside(path, places_.share) ||
        (!places_.ledger.isEmpty() && IsInside(path, places_.ledger))) {
        messages_.Show(u"データのフォルダの中には保存できません。別のフォルダを選んでください。"_s,
                       MsgKind::Error, MsgOk | MsgHelp, kBackupHelpContext, over);
        return false;
    }
    const BackupResult r = WriteBackup(places_.data, places_.share, path, places_.archive,
                                       places_.ledger);
    messages_.Show(BackupMessage(r), r.ok() ? MsgKind::Information : MsgKind::Error,
                   MsgOk | MsgHelp, kBackupHelpContext, over);
    return r.ok();
}

QString BackupCommands::RunRestore(QWidget* over) {
    const QString path =
        dialogs_.OpenFileName(over, u"バックアップから復元"_s, lastFolder_, kZipFilter);
    if (path.isEmpty())
        return {};
    lastFolder_ = QFileInfo(path).absolutePath();
    // A damaged or foreign file is refused before the question.
    const RestoreResult checked = CheckBackupFile(path, logCheck_);
    if (!checked.ok()) {
        messages_.Show(RestoreMessage(checked, path), MsgKind::Error, MsgOk | MsgHelp,
                       kBackupHelpContext, over);
        return {};
    }
    const QString question =
        u"%1 のデータで、現在のデータをすべて置き換えますか？\n\n"
        u"現在のデータは、置き換える前に次のフォルダへバックアップします。\n%2"_s.arg(
            QFileInfo(path).fileName(), QDir::toNativeSeparators(places_.safety));
    if (messages_.Show(question, MsgKind::Confirmation, MsgYes | MsgNo | MsgHelp,
                       kBackupHelpContext, over) != MsgYes)
        return {};
    const RestoreResult r = RestoreBackup(path, places_, clock_.Now(), logCheck_);
    messages_.Show(RestoreMessage(r, path), r.ok() ? MsgKind::Information : MsgKind::Error,
                   MsgOk | MsgHelp, kBackupHelpContext, over);
    return r.ok() ? path : QString();
}
