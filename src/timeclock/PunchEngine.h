// The punch engine: what an employee's key does in each mode — clock-in, clock-out with the
// overnight rule, the questions and refusals — and the undo of the last punch.
#pragma once

#include "base/Clock.h"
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
    // Dated work is about to be done at `now`. When its date is not the day the day routine
    // last noted (the PC slept over midnight, the midnight timer came late, a question stayed
    // up past it), the day is turned first, as midnight turns it.
    virtual void CatchUpDay(const QDateTime& /*now*/) {}
    // An entry for the operation log.
    virtual void LogOperation(const QString& /*text*/) {}
};

// What a key pressed while a restore replaces the data is told.
inline const QString kRestoringText =
    QStringLiteral("データをバックアップから復元しているため、記録しません。\n"
                   "復元が終わってから、もう一度入力してください。");

class PunchEngine {
public:
    // The clock tells how late a question was answered; without one a press keeps the time
    // it was made.
    PunchEngine(RecorderState& state, PunchUi& ui, BoardView* view, const Clock* clock = nullptr)
        : s_(state), ui_(ui), view_(view), clock_(clock) {}

    void PunchKey(int code, const QDateTime& now);
    void UndoLastPunch(const QDateTime& now);

    // The header of the message dialog for employee n in the current mode.
    QString PunchHeader(int n) const;

private:
    // One press of employee n's key at `now`. `confirmed` is the question already answered
    // Yes for this press, which is not asked again.
    void Punch(int n, int code, const QDateTime& now, const QString& confirmed);
    bool Confirm(const PunchMessage& m, const QString& confirmed);
    // A question runs the event loop, and midnight may pass behind it: then the day is
    // turned and the press is taken anew at the time of the answer (returned).
    bool DayTurnedWhileAsking(const QDateTime& pressed, QDateTime* answered);

    enum class Overnight { Today, Yesterday, DayTurned };
    // A clock-out after midnight: Yesterday when t went into yesterday's row (column and
    // date written are returned), Today when it belongs in the row of now's date.
    // DayTurned when midnight passed behind its question: `confirmed` then holds the
    // question when it was answered Yes.
    Overnight ResolveOvernight(int n, int t, const QDateTime& now, QString* confirmed,
                               QDateTime* answered, int* writtenColumn, QDate* writtenDate);
    // A press whose date is on neither month of the cards (the PC's clock far behind):
    // refused with a box that says why, and logged; nothing is written. A date after them
    // while the month shift is stopped is refused with the shift's reason.
    void RefuseOffCards(int n, const QDateTime& now);
    // A key pressed while a restore replaces the data: refused with a box that says why.
    void RefuseWhileRestoring(int n);
    // Whether a date is a day before today: the clock was set back over midnight.
    bool EarlierDay(const QDate& date) const;
    void SaveOrRestore(int n, const struct EmployeeSnapshot& before);
    // The board cell turns green or white, and the counts follow.
    void SwitchCell(const CellPos& cell, bool in);

    RecorderState& s_;
    PunchUi& ui_;
    BoardView* view_;
    const Clock* clock_;
};
