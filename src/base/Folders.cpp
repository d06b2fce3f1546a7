/*
 * Builds the recorder's folders from two base folders: product under documents, data and share
 * under local application data, and the archive derived from the data folder. It also screens
 * stored path settings, returning the fallback for values that cannot name a place.
 */
#include "base/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

Folders Folders::From(const QString& documents, const QString& localAppData) {
    Folders f;
    f.documents = documents;
    f.product = documents + u"/Pontrec"_s;
    f.data = localAppData + u"/Pontrec Rodo/Pontrec/DAT"_s;
    f.share = localAppData + u"/Pontrec Rodo/Pontrec/Share"_s;
    f.archive = ArchiveFolderFor(f.data);
    return f;
}

Folders Folders::OfCurrentUser() {
    return From(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString ArchiveFolderFor(const QString& dataFolder) {
    // cleanPath drops a trailing slash first, so "/x/Pontrec/DAT/" gives "/x/Pontrec/Archive" and
    // not "/x/Pontrec/DAT/Archive".
    return QFileInfo(QDir::cleanPath(dataFolder)).absolutePath() + u"/Archive"_s;
}

QString LedgerFolderFor(const QString& dataFolder) {
    return QFileInfo(QDir::cleanPath(dataFolder)).absolutePath() + u"/Ledger"_s;
}

QString UsableFolderSetting(const QString& value, const QString& fallback) {
    const bool control =
        std::any_of(value.cbegin(), value.cend(), [](QChar c) { return c.unicode() < 0x20; });
    if (value.trimmed().isEmpty() || control || !QDir::isAbsolutePath(value))
        return fallback;
    return value;
}

QString UsableFileSetting(const QString& value, const QString& fallback) {
    // The empty fallback lets the folder rules decide: an empty result means the value failed
    // them.
    if (UsableFolderSetting(value, QString()).isEmpty() || value.endsWith(u'/') ||
        value.endsWith(u'\\'))
        return fallback;
    return value;
}
