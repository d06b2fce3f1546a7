// The pieces the three parts of the backup share: where each folder goes in the zip, the zip
// handles, and the zip of the folders, which a restore also writes of the data it replaces.
#pragma once

#include "admin/Backup.h"

#include <QString>
#include <memory>
#include <zip.h>

namespace BackupParts {

inline const QString kDataPrefix = QStringLiteral("DAT/");
inline const QString kSharePrefix = QStringLiteral("Share/");
inline const QString kArchivePrefix = QStringLiteral("Archive/");
inline const QString kLedgerPrefix = QStringLiteral("Ledger/");

// The zip handles close themselves on every way out.
struct ZipDiscard {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct SourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipDiscard>;
using SourcePtr = std::unique_ptr<zip_source_t, SourceFree>;

inline QString ErrorText(zip_error_t* e) {
    return QString::fromLocal8Bit(zip_error_strerror(e));
}

// The zip of the folders written to zipPath (the archive's temporaries left out); the ledger
// folder when ledgerFolder is given.
BackupResult WriteZipOfFolders(const QString& dataFolder, const QString& shareFolder,
                               const QString& archiveFolder, const QString& ledgerFolder,
                               const QString& zipPath,
                               const WorkProgress& progress = {});

} // namespace BackupParts
