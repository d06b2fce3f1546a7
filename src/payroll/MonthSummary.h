// The month's summary of working time (月次集計): one row per employee on the board, in board
// order, with the wage ledger's figures and the 36 agreement's flags, and its CSV file.
#pragma once

#include "base/FileIO.h"
#include "cards/CardMonths.h"
#include "timeclock/RecorderState.h"
#include "worktime/WorkMonths.h"
#include "worktime/WorkingConditions.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct SummaryRow {
    int employeeNo = 0;
    QString displayName; // 表示名
    QString legalName;   // 書類上の氏名
    EmployeeMonth work;  // the figures, and every day and month they came from
    QDate deletedOn;     // a deleted employee's day of deletion (invalid: on the board)
    // What the figures lack: the months they needed that could not be read, and what is
    // incomplete for it (MissingMonthsNote); empty when nothing.
    QString missing;
    bool Incomplete() const { return !missing.isEmpty(); }
    // Shown in red: a flag of the agreement, or figures computed without a card they needed.
    bool Flagged() const { return !work.agreement.flags.isEmpty() || Incomplete(); }
};
// A row's 注記: "削除 2026/12/16" for a deleted employee, and what the figures lack.
QString SummaryNote(const SummaryRow& row);

struct MonthSummary {
    YearMonth month;
    QList<SummaryRow> rows;
    // The rows whose figures lack a card they needed: their names and what is incomplete.
    QStringList unreadable;
};

// The summary of a month for every employee on the board, in board order, then every deleted
// employee the source knows with a punch in the month (Leavers), by date of deletion; each
// card is loaded into the buffer in turn through source (RecorderCardMonths). A row whose
// figures needed a card that cannot be read is computed from what is readable and says so
// (missing). now: the moment the punches are read at.
MonthSummary SummarizeMonth(RecorderState& s, MonthSource& source, YearMonth month,
                            const WorkRules& rules, const QDateTime& now,
                            const WorkingConditions& conditions = {});

// "2026年11月" for a month.
QString YearMonthText(YearMonth month);
// The flags of the 36 agreement as one text, separated by "・".
QString FlagsText(const AgreementCheck& check);

// How the agreement's flags of a row came about, in words: the agreement year's overtime and
// months over the month's limit, this month's overtime and holiday work, and the averages.
QString AgreementExplanation(const EmployeeMonth& work, const WorkRules& rules);

// A day's figures as the window's detail shows them: 日付, 組, 拘束, 休憩, 労働, 深夜, 休日,
// 時間外(日), 時間外(週), 時間外60h超, 週の累計, 打刻漏れ. manager: 休日 and the overtime show
// "—".
QStringList DayDetailHeadings();
QStringList DayDetailCells(const DayFigures& day, bool manager = false);

// What a figure that does not apply shows: a manager's overtime and holiday work.
QString NotApplicableText();

// The columns the window and the paper show, and their texts for a row: 表示名, 出勤日数,
// 労働時間, 時間外, 時間外60h超, 深夜, 休日, 打刻漏れ, 36協定, 注記.
QStringList SummaryHeadings();
QStringList SummaryCells(const SummaryRow& row);

// The CSV file: its heading line, then one line per row (EmployeeNo, the names, days as a
// number, times as h:mm with the hours past 24 in full, 打刻漏れ as a number of days, the
// flags, the note).
QStringList SummaryCsvLines(const MonthSummary& summary);

// The CSV file's two encodings: code page 932 (what payroll programs read; the default) and
// UTF-8 with a byte order mark (what spreadsheets take as UTF-8). CR LF after every line.
enum class SummaryCsvEncoding { ShiftJis, Utf8 };
// The save dialog's name of each: "CSV (Shift_JIS)", "CSV (UTF-8)".
QString SummaryCsvFilterName(SummaryCsvEncoding encoding);
QByteArray EncodeSummaryCsv(const MonthSummary& summary, SummaryCsvEncoding encoding);
// Written whole through the durable write.
SaveResult SaveSummaryCsv(const QString& path, const MonthSummary& summary,
                          SummaryCsvEncoding encoding = SummaryCsvEncoding::ShiftJis);
// The display names, in the rows' order, of the rows whose names (表示名, 書類上の氏名) hold a
// character code page 932 lacks: what a Shift_JIS file would turn into 〓.
QStringList NamesShiftJisLoses(const MonthSummary& summary);
