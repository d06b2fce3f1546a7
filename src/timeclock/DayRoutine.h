// Keeping the recorder in step with the calendar: the date values, the day panel, the month
// shift of every card, stale punch states, and the midnight timer's interval.
#pragma once

#include "timeclock/Board.h"

#include <QColor>
#include <QList>
#include <QStringList>

struct MonthShift;

// What the day routine asks of the holidays, the log, the archive and the card files. The
// defaults do nothing, as with the holiday mark option off, no log and no archive.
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
    // Keeps the months about to leave the cards (shift.leaving), from the cards as they
    // still are, before anything of the shift is written. Empty when they are kept; else
    // why not: the shift then stops and nothing is cleared.
    virtual QString KeepLeavingMonths(const RecorderState&, const MonthShift&) { return {}; }
    // The month shift stopped (why: the text the user is shown, also for every punch of the
    // new month meanwhile), or, with an empty text, went ahead after a stop.
    virtual void MonthShiftStopped(const QString& /*why*/) {}
    // Called after each step of the shift that changes the disk, with the step's name; false
    // makes it fail there, as a failing disk would. Tests also stop there by throwing.
    virtual bool ShiftStep(const QString& /*step*/) { return true; }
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

// The calendar values of today: today's date and day, and the months the cards hold (the
// master's month and the one before; today's month when the master holds none yet).
void SetCalendarValues(RecorderState& s, const QDate& today);

// A month shift of every card, decided before anything is written: the month the cards move
// to and what leaves them. Whatever has to keep the leaving months can do so from the cards
// as they still are, before MonthChange clears anything.
struct MonthShift {
    bool due = false;
    int year = 0, month = 0; // the cards' new current month
    // Exactly the next month: the current month becomes the previous one. Otherwise (more
    // than a month passed) both months are cleared.
    bool nextMonth = false;
    // The first days of the months whose data leave the cards, oldest first.
    QList<QDate> leaving;
};
// The shift a day routine on today has to make. Only forward: a clock set back to an
// earlier month shifts nothing, so no month a card holds is ever cleared because of it.
MonthShift PlanMonthShift(const TTCH& master, const QDate& today);

// Sets the calendar values, shifts the cards when a new month began, resets stale states and
// recounts. The day routine's today does not go back with the clock (today's column flags
// stay those of the later day); the day panel returned is the clock's date.
DayPanel DayRoutine(RecorderState& s, const QDateTime& now, DayRoutineHooks& hooks,
                    BoardView* view);
// Carries out a planned shift: the leaving months kept first (KeepLeavingMonths), then every
// card in use shifted (the current month into the previous one, or both cleared, holiday
// marks put in) and the master's month moved. The calendar values must already be those of
// the new months. True when the master's month moved; false when nothing changed (then
// s.monthShiftStopped says why, and a later day routine tries again).
//
// The new cards and the new master are written beside the old ones first
// ("TC<n>.dat.shifting", the master's last), then renamed into place, the master last: a
// kill before the master's new file is whole leaves every card as it was (the shift is
// planned again), one after it is finished by FinishMonthShift at the next start.
bool MonthChange(RecorderState& s, const MonthShift& shift, DayRoutineHooks& hooks);
// At start-up, before the master is read: finishes a shift cut short after its new master
// was written, or removes what one cut short before that left. A text for the operation log
// when there was something to do, else empty; *finished tells whether a shift was finished
// (its month left the cards, and what the log holds of it is due to go).
QString FinishMonthShift(const QString& dataFolder, DayRoutineHooks* hooks = nullptr,
                         bool* finished = nullptr);
// The name a shift writes the new content of a data file under before its rename.
QString ShiftingName(const QString& fileName);
void ResetStaleStates(RecorderState& s, const QDateTime& now, BoardView* view);
// Whether the clock's date is later than the day the day routine last turned to: the day
// has to turn. A clock set back is not a new day, and coming forward again to a day already
// turned does not turn it twice.
bool DayHasTurned(const RecorderState& s, const QDateTime& now);
// Midnight: clears today's column flags, then the day routine.
DayPanel MidnightEvent(RecorderState& s, const QDateTime& now, DayRoutineHooks& hooks,
                       BoardView* view);
