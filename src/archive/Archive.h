// The archive of past months, kept in "Archive" beside the data folder. Every month that is
// about to leave the cards is written first as a folder of its own, "YYYY-MM": the master
// file and every card file as they stood (the program's own format), the month's cards as one
// CSV file in the form the browse tool reads ("YYYY-MM.csv"), and SHA256SUMS over them. A
// deleted employee's card is kept the same way in "deleted/<EmployeeNo>_<name>_<date>". A
// folder is written once, whole, and never changed or removed by the program; whatever reads
// one checks its sums first.
#pragma once

#include "base/FileIO.h"
#include "cards/CardSeams.h"
#include "timeclock/DayRoutine.h"

#include <QDate>
#include <QMap>

inline const QString kSumsFileName = QStringLiteral("SHA256SUMS");
inline const QString kDeletedFolderName = QStringLiteral("deleted");

// "2026-05" for any day of May 2026; and back (invalid for any other name).
QString MonthFolderName(const QDate& month);
QDate MonthOfFolderName(const QString& name);

// SHA256SUMS as sha256sum writes it, so that `sha256sum -c SHA256SUMS` checks the folder:
// one line per file in the order given, the hash in lowercase hexadecimal, two blanks, the
// name, LF.
QByteArray Sha256SumsFile(const QList<FolderFile>& files);

// Whether a kept folder is as it was written: SHA256SUMS lists plain names once each, every
// file listed is there with its hash, and no other file is there.
struct FolderCheck {
    enum Kind { Whole, NoSums, BadSums, Missing, Mismatch, Unlisted, Unreadable } kind = Whole;
    QString file; // the file concerned
    bool ok() const { return kind == Whole; }
};
// files: the bytes of the files listed, read once, when the folder is whole. CardsOnly reads
// and checks the master and the card files only; of any other file listed (the month's CSV)
// only that it is there: for readers that read nothing else.
enum class KeptParts { All, CardsOnly };
// TC101.dat .. TC208.dat, an employee's card file.
bool IsCardFileName(const QString& name);
FolderCheck CheckKeptFolder(const QString& folder, QMap<QString, QByteArray>* files = nullptr,
                            KeptParts parts = KeptParts::All);
// Each file of a kept folder on its own, so that one damaged file costs only itself: the
// sums file (when it is not whole, no file could be checked), then every file listed, read
// and compared with its own sum, then the files that are not listed.
struct KeptFileChecks {
    FolderCheck sums;           // the sums file itself
    QList<FolderCheck> failed;  // the files listed that fail, in the order listed; then the
                                // files not listed (Unlisted)
    QMap<QString, QByteArray> files; // the files that check, as read (by parts)
    // The folder as a whole: the first fault, as CheckKeptFolder tells it.
    FolderCheck Whole() const;
    // The fault of one file (the sums file's when nothing could be checked); nullopt when the
    // file checks or is not listed.
    std::optional<FolderCheck> Of(const QString& name) const;
};
KeptFileChecks CheckKeptFiles(const QString& folder, KeptParts parts = KeptParts::All);
// What is wrong, in the program's words.
QString FolderCheckText(const FolderCheck& c);

// The files of the snapshot of one of the two months the cards hold, from the data folder as
// it is now: TC100.dat, every card in use, the month's CSV (every employee on the board in
// board order) and SHA256SUMS. Fails (error) when a file of the data folder cannot be read.
// A card that does not decode is kept as it is and left out of the CSV (named in *notInCsv).
std::optional<QList<FolderFile>> MonthSnapshotFiles(const RecorderState& s, const QDate& month,
                                                    QString* error,
                                                    QStringList* notInCsv = nullptr);

struct KeepResult {
    bool ok = true;
    QString error;     // why not, for the user
    QStringList notes; // for the operation log: snapshots found already, cards left out
};
// The snapshots of the months, oldest first, each written whole (SaveFolderWhole). One that
// is there already is kept as it is, not written again: a shift cut short after its snapshot
// is done again without a second one. Stops at the first that cannot be written.
KeepResult KeepMonths(const QString& archiveFolder, const RecorderState& s,
                      const QList<QDate>& months, const FolderStepHook& step = {});
// The day routine's hook: the months leaving the cards kept; the reason when they are not.
QString KeepLeavingMonths(const QString& archiveFolder, const RecorderState& s,
                          const MonthShift& shift, QStringList* notes = nullptr,
                          const FolderStepHook& step = {});

// A deleted employee's folder name: EmployeeNo, the display name (characters a file name
// cannot hold replaced by "_") and the date of deletion, "105_山田 太郎_2026-05-20".
QString DeletedFolderName(int employeeNo, const QString& displayName, const QDate& date);
// What such a name says: the number and the day of deletion ("-2" and on after a day's
// second); employeeNo 0 or an invalid day for what it does not say.
struct DeletedFolderParts {
    int employeeNo = 0;
    QDate date;
};
DeletedFolderParts ReadDeletedFolderName(const QString& name);
// Keeps card n as it is on disk, with the master file and the card's CSV of both months,
// before it is deleted. The folder written ("deleted/…"; "-2", "-3", … added when the name is
// taken), or the reason when it could not be.
KeepResult KeepDeletedCard(const QString& archiveFolder, const RecorderState& s, int employeeNo,
                           const QDate& date, QString* folder = nullptr,
                           const FolderStepHook& step = {});

// Bytes of every file below the archive folder.
qint64 ArchiveSize(const QString& archiveFolder);

// The CSV blocks of cards, each followed by an empty line, for a range of the two months that
// master names, in master's layout (one or two pairs): the lines the file of every card
// writes for the same cards.
QStringList CardsCsvLines(const TTCH& master, const QList<CardRecord>& cards,
                          CardExportRange range);
