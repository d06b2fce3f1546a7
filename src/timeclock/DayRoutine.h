// Keeping the recorder in step with the calendar: the date values, the day panel, the month
// shift of every card, stale punch states, and the midnight timer's interval.
#pragma once

#include "timeclock/Board.h"

#include <QColor>
#include <QStringList>

// What the day routine asks of the holidays, the log and the card files. The defaults do
// nothing, as with the holiday mark option off and no log.
class DayRoutineHooks {
public:
    virtual ~DayRoutineHooks() = default;
    virtual bool IsWeeklyHoliday(int /*weekday 1 = Sunday .. 7*/) const { return false; }
    virtual void ComputeMonthMarks(const RecorderState&) {}
    virtual void PutCurrentMonthMarks(TTCB&) {}
    virtual void PutPreviousMonthMarks(TTCB&) {}
    virtual void PruneLog(const QDate& /*keep from*/) {}
    // A card could not be saved or loaded during the month change.
    virtual void ReportError(const QString&) {}
};

struct DayPanel {
    QString dayText;  // "  5" or "15"
    QString weekText; // "(水)"
    QColor dayColor;
    QColor weekColor;
};

int DaysInMonth(int year, int month);
// Day number and weekday as the day panel shows them.
DayPanel DayPanelFor(const QDate& today, const DayRoutineHooks& hooks);
// Milliseconds from now until 50 ms after the next midnight.
int MidnightIntervalMs(const QDateTime& now);

// The calendar values of today (year, month, day, the month's first day and length, and the
// previous month's).
void SetCalendarValues(RecorderState& s, const QDate& today);
// Sets the calendar values for now, shifts the cards when a new month began, resets stale
// states and recounts. Returns the day panel to show.
DayPanel DayRoutine(RecorderState& s, const QDateTime& now, DayRoutineHooks& hooks,
                    BoardView* view);
// Moves every card by a month (or clears both months when now is not exactly the next
// month) and stores today's month in the master file.
void MonthChange(RecorderState& s, DayRoutineHooks& hooks);
void ResetStaleStates(RecorderState& s, const QDateTime& now, BoardView* view);
// Whether the date of now is another than the day the day routine last noted: the day has
// turned (or the clock went back) and the routine has not run for it yet.
bool DayHasTurned(const RecorderState& s, const QDateTime& now);
// Midnight: clears today's column flags, then the day routine.
DayPanel MidnightEvent(RecorderState& s, const QDateTime& now, DayRoutineHooks& hooks,
                       BoardView* view);
