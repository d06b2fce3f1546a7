// The backup module: BackupCommands and the zip rules of Backup.h with libzip. Built as
// pontrec_backup.so and loaded by AdminCommands when a backup or a restore first runs.
#include "admin/BackupModule.h"

#include "admin/BackupCommands.h"
#include "base/Folders.h"

#include <QObject>

namespace {
// Adapts BackupCommands to the BackupRunner interface the loader sees. It owns the commands, so
// they live exactly as long as the runner handed back from the module, and each override forwards
// its call unchanged.
class ZipBackupCommands : public BackupRunner {
public:
    explicit ZipBackupCommands(std::unique_ptr<BackupCommands> commands)
        : commands_(std::move(commands)) {}
    bool RunBackup(QWidget* over) override { return commands_->RunBackup(over); }
    QString RunRestore(QWidget* over) override { return commands_->RunRestore(over); }
    void SetReplacingWatch(std::function<void(bool)> watch) override {
        commands_->SetReplacingWatch(std::move(watch));
    }

private:
    std::unique_ptr<BackupCommands> commands_;
};
} // namespace

// The plugin object that is loaded. Its metadata IID is the same string Q_DECLARE_INTERFACE gives
// BackupModule, which lets the loader cast the plugin instance to BackupModule; a mismatch there
// would make the cast fail.
class ZipBackupModule : public QObject, public BackupModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "pontrec.BackupModule/3")
    Q_INTERFACES(BackupModule)
public:
    std::unique_ptr<BackupRunner>
    CreateBackupCommands(const QString& dataFolder, const QString& shareFolder,
                         const QString& documents, Clock& clock, MessageService& messages,
                         FileDialogService& dialogs, LogFileCheck logCheck) override {
        // Only the data and share folders come from the caller. The safety, archive and ledger
        // places are all derived from the data folder, so moving the data folder moves them with
        // it.
        return std::make_unique<ZipBackupCommands>(std::make_unique<BackupCommands>(
            BackupPlaces{dataFolder, shareFolder, SafetyFolderFor(dataFolder),
                         ArchiveFolderFor(dataFolder), LedgerFolderFor(dataFolder)},
            documents, clock,
            messages, dialogs, std::move(logCheck)));
    }
};

#include "BackupModule.moc"
