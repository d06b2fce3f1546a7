// The roster: group names, registering, changing and deleting employees with their keys and
// cards, and sample employees with made-up times.
#pragma once

#include "timeclock/Board.h"
#include "timeclock/DayRoutine.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <random>

// Keys an employee can be given.
struct KeyCounts {
    int main = 0;  // of 47
    int pad = 0;   // of 15, counted while the numeric-pad option is on
    int shift = 0; // of 46, counted while the Shift option is on
};
KeyCounts CountUsedKeys(const RecorderState& s);
bool HasFreeKey(const RecorderState& s);
// The key texts of the free keys of the enabled groups, in table order; with includeOwn also
// the key of the card in the buffer, whose position is returned (0 when not listed).
QStringList ListAssignableKeys(const RecorderState& s, bool includeOwn, int* ownIndex = nullptr);

// A sample time: the given time moved by a normal deviate of 8 minutes, kept within the day.
int SampleTime(int hour, int minute, std::mt19937& rng);

struct RosterResult {
    enum Kind { Done, MissingInput, DuplicateName, Refused, Failed } kind = Done;
    QString message; // what the user is told; empty when Done
    bool ok() const { return kind == Done; }
};

struct EmployeeInput {
    QString name;     // as typed; trailing blanks are dropped
    QString keyText;  // a key text of ListAssignableKeys; empty: none chosen
    QString legalName;
    QString memo;
};

class Roster {
public:
    // hooks put the holiday marks into a new card's months.
    Roster(RecorderState& state, BoardView* view, DayRoutineHooks& hooks, std::mt19937& rng)
        : s_(state), view_(view), hooks_(hooks), rng_(rng) {}

    // Saves the card of an employee about to be deleted as a file; false when nothing
    // was written (then nothing is deleted).
    std::function<bool(const CardRecord&)> saveCardForDeletion;
    // Keeps the card of an employee about to be deleted in the archive, as it is on disk;
    // the reason when it could not be kept (then nothing is deleted).
    std::function<QString(int employeeNo)> archiveDeletedCard;
    // Removes an employee's requests and corrections from the correction log.
    std::function<void(int employeeNo)> deleteCorrectionEntries;
    // Records the deletion in the employee's working conditions, once the employee is gone;
    // the reason when it could not be recorded (the deletion stands, and the user is told).
    std::function<QString(int employeeNo)> recordDeletion;

    RosterResult SaveGroupName(int column, const QString& text);
    // Registers a new employee in an empty cell or changes the one in it.
    RosterResult SaveEmployee(int column, int row, const EmployeeInput& in);
    RosterResult DeleteEmployee(int column, int row, bool saveFirst);
    RosterResult RegisterSample(int column, int row, const QString& inTime,
                                const QString& outTime, const QDate& today);

    bool IsNameFree(const QString& name, int except) const;

private:
    int NewSlot(int column, int row);
    RosterResult CompleteNewCard(int n);
    RosterResult SaveError(const QString& error) const;

    RecorderState& s_;
    BoardView* view_;
    DayRoutineHooks& hooks_;
    std::mt19937& rng_;
};
