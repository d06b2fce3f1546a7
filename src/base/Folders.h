// The four folders of the recorder.
#pragma once

#include <QString>

struct Folders {
    QString documents; // the user's documents folder; empty when the platform has none
    QString product;   // documents + "/Pontrec": the HTML template
    QString data;      // local application data + "/Pontrec Rodo/Pontrec/DAT": the data files
    QString share;     // local application data + "/Pontrec Rodo/Pontrec/Share"
    QString archive;   // local application data + "/Pontrec Rodo/Pontrec/Archive": past months

    // Derives the four from a documents folder and a local application data folder.
    static Folders From(const QString& documents, const QString& localAppData);
    // The folders of the current user, as the platform reports them.
    static Folders OfCurrentUser();
};

// The archive of past months beside a data folder: "Archive" in the same parent as "DAT" and
// "Share", so that a restore, which replaces those two whole, never touches it.
QString ArchiveFolderFor(const QString& dataFolder);
// The files of ours kept beside the data (the employees' working conditions): "Ledger" in the
// same parent as "DAT".
QString LedgerFolderFor(const QString& dataFolder);

// A folder or file path from the settings store, or the fallback where the stored value
// cannot name one: empty or blank, not absolute, or holding control characters; a file path
// also when it ends in a separator. (A path that names a place that does not exist yet is
// usable: whoever writes there reports that.)
QString UsableFolderSetting(const QString& value, const QString& fallback);
QString UsableFileSetting(const QString& value, const QString& fallback);
