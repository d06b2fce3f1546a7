// Keeping the recorder in step with the calendar: the date values, the day panel, the month
// shift of every card, stale punch states, and the midnight timer's interval.
#pragma once

#include "timeclock/Board.h"

#include <QColor>
#include <QList>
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
// Carries out a planned shift: the master's month first, then every card in use (the
// current month into the previous one, or both cleared), holiday marks put in. The calendar
// values must already be those of the new months. True when the master's month moved.
bool MonthChange(RecorderState& s, const MonthShift& shift, DayRoutineHooks& hooks);
void ResetStaleStates(RecorderState& s, const QDateTime& now, BoardView* view);
// Whether the clock's date is later than the day the day routine last turned to: the day
// has to turn. A clock set back is not a new day, and coming forward again to a day already
// turned does not turn it twice.
bool DayHasTurned(const RecorderState& s, const QDateTime& now);
// Midnight: clears today's column flags, then the day routine.
DayPanel MidnightEvent(RecorderState& s, const QDateTime& now, DayRoutineHooks& hooks,
                       BoardView* view);
