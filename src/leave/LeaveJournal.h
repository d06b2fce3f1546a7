// The journal of annual paid leave, "Ledger/leave.csv" beside the data folder: one event a line,
// appended and never rewritten away (a cancellation is a line of its own). UTF-8 without a byte
// order mark, LF after every line, the header first:
//   記録日時,番号,種類,日付,日数,時間,理由
// 記録日時 YYYY-MM-DDTHH:MM:SS; 番号 the employee's number; 日付 YYYY-MM-DD; 日数 1, 0.5 or empty
// for the days taken (a whole number of days for 付与訂正); 時間 whole hours or empty; 理由 free
// text, quoted as the CSV reading rule reads it (base/Csv.h).
#pragma once

#include "base/FileIO.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

enum class LeaveKind {
    FullDay,         // 全日: 1 day
    MorningHalf,     // 午前半休: 0.5 day
    AfternoonHalf,   // 午後半休: 0.5 day
    Hourly,          // 時間単位: 時間 whole hours
    Cancel,          // 取消: cancels the latest earlier line of 日付 whose kind 理由 names
    GrantCorrection, // 付与訂正: the grant nearest 日付 falls on 日付 and gives 日数 days
    BelowEightyPercent, // 出勤率8割未満: the grant nearest 日付 gives nothing
};

QString LeaveKindText(LeaveKind kind);
std::optional<LeaveKind> LeaveKindFromText(QStringView text);
// A day taken: 全日, 午前半休, 午後半休 or 時間単位.
bool IsTaking(LeaveKind kind);

struct LeaveEntry {
    QDateTime recorded; // 記録日時, to the second
    int employeeNo = 0; // 番号
    LeaveKind kind = LeaveKind::FullDay;
    QDate date;                  // 日付
    std::optional<int> halfDays; // 日数 in half days (1 day = 2); a grant's days for 付与訂正
    std::optional<int> hours;    // 時間
    QString reason;              // 理由; for 取消 it begins with the kind it cancels

    bool operator==(const LeaveEntry&) const = default;
};

// A line of the journal that could not be read: its number in the file (the header is 1) and
// what is wrong with it.
struct LeaveJournalProblem {
    int line = 0;
    QString text;
};

struct LeaveJournal {
    QList<LeaveEntry> entries; // in the order of the file
    QList<LeaveJournalProblem> problems;
};

// The header line.
QString LeaveJournalHeader();

// The journal's path for a data folder ("…/DAT"): "…/Ledger/leave.csv".
QString LeaveJournalPath(const QString& dataFolder);

// The reason of a 取消 line that cancels `kind`, with an optional note after a space.
QString CancelReason(LeaveKind kind, const QString& note = {});
// The kind a 取消 line cancels: the kind its reason begins with; nullopt when none does.
std::optional<LeaveKind> CancelledKind(const QString& reason);

// A free text as a field the CSV reading rule reads back: quoted when it holds a quote, a
// comma or a blank, a quote inside doubled.
QString LeaveCsvField(const QString& text);

// One line of the journal, without its line end. Line breaks in the reason become spaces, so
// that the event stays one line.
QString EncodeLeaveEntry(const LeaveEntry& entry);
// Reads one line (not the header); nullopt and the reason in *problem when it is damaged.
std::optional<LeaveEntry> ParseLeaveEntry(QStringView line, QString* problem = nullptr);

// Reads a journal's bytes: every line that reads becomes an entry, every damaged one a problem
// with its line number, the rest read on. Empty bytes are an empty journal; a byte order mark
// and CR before LF are tolerated.
LeaveJournal ParseLeaveJournal(const QByteArray& bytes);

// Reads the journal file; a file that does not exist is an empty journal. nullopt (and the
// system's text in *error) when it exists but cannot be read.
std::optional<LeaveJournal> ReadLeaveJournal(const QString& path, QString* error = nullptr);

// Adds one line: reads the whole file as it is, adds the line and writes the whole file through
// the durable write, so a crash leaves the old journal or the new one. A missing file is made
// with its header (and its folder); the lines already there are kept byte for byte, damaged or
// not. A journal that exists but cannot be read is not replaced: the call fails.
SaveResult AppendLeaveEntry(const QString& path, const LeaveEntry& entry);
