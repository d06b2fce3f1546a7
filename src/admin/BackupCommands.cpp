#include "admin/BackupCommands.h"
#include "admin/BackupWork.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {
const QString kZipFilter = u"バックアップ(*.zip)|*.zip"_s;

// Whether path lies in folder or below it, also when one of them is reached through a link.
bool IsInside(const QString& path, const QString& folder) {
    const QString f = RealFolder(folder);
    const QString dir = RealFolder(QFileInfo(path).absolutePath());
    return dir == f || dir.startsWith(f + u'/');
}
QString PhaseText(int phase) {
    switch (WorkProgress::Phase(phase)) {
    case WorkProgress::Reading:
        return u"ファイルを読んでいます"_s;
    case WorkProgress::Packing:
        return u"zip ファイルにまとめています"_s;
    case WorkProgress::Checking:
        return u"バックアップのファイルを確かめています"_s;
    case WorkProgress::Saving:
        return u"現在のデータをバックアップしています"_s;
    case WorkProgress::Writing:
        return u"バックアップのファイルを書き込んでいます"_s;
    }
    return {};
}
// Whether the window a command runs over has the keys as the command starts: the board keeps
// them while the work runs, and a window manager that hands the progress dialog the focus
// anyway has them handed back when the dialog goes.
bool BoardHasKeys(const QWidget* over) { return over && over->window()->isActiveWindow(); }
} // namespace

void BackupCommands::RunWithProgress(QWidget* over, bool giveBackKeys, const QString& title,
                                     const std::function<void(const WorkProgress&)>& work) {
    QProgressDialog dialog(over);
    dialog.setObjectName(u"BackupProgress"_s);
    dialog.setWindowTitle(title);
    dialog.setWindowModality(Qt::NonModal);
    // The board keeps the keys: the employees punch meanwhile.
    dialog.setAttribute(Qt::WA_ShowWithoutActivating);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    auto* cancel = new QPushButton(u"中止"_s, &dialog);
    cancel->setAutoDefault(false);
    dialog.setCancelButton(cancel);
    // 中止 (or Esc) would reset and hide the dialog at once: it stays up instead, saying that
    // the work is stopping, until the work has stopped where it may.
    QObject::disconnect(&dialog, SIGNAL(canceled()), &dialog, SLOT(cancel()));
    bool stopping = false;
    dialog.setLabelText(u"準備しています…"_s);
    dialog.setRange(0, 0);
    BackupWork runner;
    QEventLoop loop;
    QObject::connect(&runner, &BackupWork::Progress, &dialog,
                     [&dialog, &stopping](int phase, qint64 done, qint64 total) {
                         if (!stopping)
                             dialog.setLabelText(u"%1…（%2 / %3 ファイル）"_s.arg(
                                 PhaseText(phase), QString::number(done),
                                 QString::number(total)));
                         dialog.setRange(0, int(std::max<qint64>(total, 1)));
                         dialog.setValue(int(std::min(done, total)));
                     });
    QObject::connect(&runner, &BackupWork::PastReturn, &dialog, [cancel] {
        cancel->setEnabled(false);
        cancel->setToolTip(u"データの置き換えを始めたため、中止できません。"_s);
    });
    QObject::connect(&dialog, &QProgressDialog::canceled, &runner, [&runner, &dialog, &stopping] {
        stopping = true;
        runner.Cancel();
        dialog.setLabelText(u"中止しています…"_s);
    });
    QObject::connect(&runner, &BackupWork::Finished, &loop, &QEventLoop::quit);
    dialog.show();
    if (watch_)
        watch_(dialog, runner);
    runner.Start(work);
    loop.exec();
    // The loop also ends when the program is asked to quit: the work is stopped where it may
    // and waited for.
    runner.Cancel();
    runner.SetHoldEachStep(false);
    runner.Wait();
    dialog.hide();
    if (giveBackKeys && over)
        over->window()->activateWindow();
}

bool BackupCommands::RefuseWhileBusy(QWidget* over) {
    if (!busy_)
        return false;
    messages_.Show(u"バックアップまたは復元を実行しています。終わってから、もう一度選んでください。"_s,
                   MsgKind::Information, MsgOk | MsgHelp, kBackupHelpContext, over);
    return true;
}

bool BackupCommands::RunBackup(QWidget* over) {
    if (RefuseWhileBusy(over))
        return false;
    busy_ = true;
    const auto done = qScopeGuard([this] { busy_ = false; });
    const bool keys = BoardHasKeys(over);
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
    BackupResult r;
    RunWithProgress(over, keys, u"データのバックアップ"_s, [&](const WorkProgress& progress) {
        r = WriteBackup(places_.data, places_.share, path, places_.archive, places_.ledger,
                        progress);
    });
    const bool told = r.ok() || r.kind == BackupResult::Cancelled;
    messages_.Show(BackupMessage(r), told ? MsgKind::Information : MsgKind::Error,
                   MsgOk | MsgHelp, kBackupHelpContext, over);
    return r.ok();
}

QString BackupCommands::RunRestore(QWidget* over) {
    if (RefuseWhileBusy(over))
        return {};
    busy_ = true;
    const auto done = qScopeGuard([this] { busy_ = false; });
    const bool keys = BoardHasKeys(over);
    const QString path =
        dialogs_.OpenFileName(over, u"バックアップから復元"_s, lastFolder_, kZipFilter);
    if (path.isEmpty())
        return {};
    lastFolder_ = QFileInfo(path).absolutePath();
    // A damaged or foreign file is refused before the question.
    RestoreResult checked;
    RunWithProgress(over, keys, u"バックアップから復元"_s, [&](const WorkProgress& progress) {
        checked = CheckBackupFile(path, logCheck_, nullptr, {}, progress);
    });
    if (!checked.ok()) {
        messages_.Show(RestoreMessage(checked, path),
                       checked.kind == RestoreResult::Cancelled ? MsgKind::Information
                                                                : MsgKind::Error,
                       MsgOk | MsgHelp,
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
    RestoreResult r;
    const QDateTime now = clock_.Now();
    if (replacing_)
        replacing_(true);
    RunWithProgress(over, keys, u"バックアップから復元"_s, [&](const WorkProgress& progress) {
        r = RestoreBackup(path, places_, now, logCheck_, {}, progress);
    });
    if (replacing_)
        replacing_(false);
    const bool told = r.ok() || r.kind == RestoreResult::Cancelled;
    messages_.Show(RestoreMessage(r, path), told ? MsgKind::Information : MsgKind::Error,
                   MsgOk | MsgHelp, kBackupHelpContext, over);
    return r.ok() ? path : QString();
}
