// The log of correction requests, applied corrections and operation events: one sorted list
// of text entries, kept in TC300.dat. Pending requests wait here from one opening of a card
// to the next; the file is rewritten after every change so that none is lost in a crash.
#pragma once

#include "timeclock/RecorderState.h"
#include "base/FileIO.h"

#include <QStringList>
#include <functional>
#include <optional>

class Clock;

// Kinds of correction entries and the sets of them, one bit per kind.
inline constexpr int kKindRequest = 1;
inline constexpr int kKindApplied = 2;
inline constexpr int kKindsRequests = 2;
inline constexpr int kKindsApplied = 4;
inline constexpr int kKindsBoth = 6;

// What the scan found in one correction entry.
struct CorrectionEntryFields {
    int column = 0; // grid column
    int row = 0;    // grid row
    QString dateLabel;
    QString oldValue;
    QString newValue;
    int kind = 0;
};

enum class ScanResult { Found, NotFound, DataError };

class CorrectionLog {
public:
    CorrectionLog(RecorderState& state, const Clock& clock, QString dataFolder);
    // The clock the log dates its entries by: the windows that use the log read the time of
    // day there too.
    const Clock& TheClock() const { return clock_; }

    // Start of the program: TC300.dat read, today's pending requests marked in the
    // punch tables, "起動" added.
    void Start();
    // End of the program: "終了" added and the file written.
    SaveResult Finish();

    void AddCorrectionEntry(int kind, int column, int row, const QString& newText);
    // The entry AddCorrectionEntry would add now, without adding it: an applied correction is
    // made up while the card still holds the old value, and logged only once the card file
    // holds the new one.
    QString CorrectionEntryText(int kind, int column, int row, const QString& newText) const;
    // Adds the entries; the file is written once.
    void AddEntries(const QStringList& entries);
    void AddOperationEntry(const QString& text);

    // The scan over one employee's correction entries of a kind set. ResetScan first.
    void ResetScan() { scan_ = 0; }
    ScanResult NextCorrectionEntry(int employeeNo, int kinds, CorrectionEntryFields* found);
    // Removes the buffered employee's correction entries of the kind set.
    void DeleteCorrectionEntries(int kinds);
    // The same for an employee named by number (whose card may not be readable).
    void DeleteCorrectionEntriesOf(int employeeNo, int kinds);
    // Removes the entries dated before keepFrom (the first day of the previous month).
    void PruneLog(const QDate& keepFrom);
    // Sets today's column flags of every employee with a pending request for today.
    void MarkTodayRequests();

    bool LoadLogFile();
    SaveResult SaveLogFile();
    // The data were replaced by those of a backup: the entries of the new TC300.dat (none
    // when there is none) take the place of those held, and today's pending requests are
    // marked again. Nothing is written.
    void ReloadLogFile();

    // Adds one entry in its sorted place unless an equal one is there; true when added.
    bool AddEntry(const QString& entry);
    const QStringList& Entries() const { return entries_; }

    // Called when a scan meets an entry it cannot read; the log window shows the message.
    void SetDataErrorHandler(std::function<void()> handler) { onDataError_ = std::move(handler); }
    // The outcome of the latest write of TC300.dat.
    const SaveResult& LastSave() const { return lastSave_; }
    QString FilePath() const;
    // How TC300.dat reaches the disk (SaveFileBytes); a test puts a writer that fails in its
    // place to stand for a program killed before the log was written.
    using FileWriter = std::function<SaveResult(const QString& path, const QByteArray& bytes)>;
    void SetFileWriter(FileWriter writer) { writer_ = std::move(writer); }

    // Several changes written as one: the file is written when the outermost batch ends.
    class Batch {
    public:
        explicit Batch(CorrectionLog& log) : log_(log) { ++log_.batch_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        CorrectionLog& log_;
    };

private:
    void Changed();

    RecorderState& s_;
    const Clock& clock_;
    QString folder_;
    QStringList entries_;
    int scan_ = 0;
    int batch_ = 0;
    bool dirty_ = false;
    SaveResult lastSave_;
    std::function<void()> onDataError_;
    FileWriter writer_ = SaveFileBytes;
};

// The time stamp of an operation entry, as days since 1899-12-30 (nullopt when unreadable).
std::optional<double> OperationTime(const QString& entry);
QString OperationText(const QString& entry);
