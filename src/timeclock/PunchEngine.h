// The punch engine: what an employee's key does in each mode — clock-in, clock-out with the
// overnight rule, the questions and refusals — and the undo of the last punch.
#pragma once

#include "timeclock/Board.h"

// One showing of the message dialog.
struct PunchMessage {
    QString header;
    QString line1;
    QString line2; // empty in the information layout
};

// What the engine asks of the windows.
class PunchUi {
public:
    virtual ~PunchUi() = default;
    // Question layout; true only for Yes.
    virtual bool Ask(const PunchMessage& m) = 0;
    // Information layout.
    virtual void Tell(const PunchMessage& m) = 0;
    // Inquiry mode: the employee's card (already in the buffer) in the card window.
    virtual void OpenCard(int employeeNo) = 0;
    virtual void PlaySound(bool clockIn) = 0;
    // A card could not be saved: the system's text.
    virtual void ReportSaveError(const QString& error) = 0;
    virtual void SuppressInputMethod() {}
};

class PunchEngine {
public:
    PunchEngine(RecorderState& state, PunchUi& ui, BoardView* view)
        : s_(state), ui_(ui), view_(view) {}

    void PunchKey(int code, const QDateTime& now);
    void UndoLastPunch(const QDateTime& now);

    // The header of the message dialog for employee n in the current mode.
    QString PunchHeader(int n) const;

private:
    // A clock-out after midnight: true when t went into yesterday's row (column and day
    // written are returned), false when it belongs in today's.
    bool ResolveOvernight(int n, int t, const QDateTime& now, int* writtenColumn,
                          int* writtenDay);
    int Today(const QDateTime& now) const;
    void SaveOrRestore(int n, const struct EmployeeSnapshot& before);
    // The board cell turns green or white, and the counts follow.
    void SwitchCell(const CellPos& cell, bool in);

    RecorderState& s_;
    PunchUi& ui_;
    BoardView* view_;
};
