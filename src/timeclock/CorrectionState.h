// Re-deriving an employee's state for today from the card in the buffer after a correction
// changed today's times behind the punch engine's back.
#pragma once

#include "timeclock/RecorderState.h"

class CorrectionState {
public:
    CorrectionState(RecorderState& state, const QDate& today) : s_(state), today_(today) {}

    // The time columns of today's row that hold a time; no column marked changed.
    void DeriveTodayFlags();
    // A column g of the card grid changed today (memo and remarks columns are ignored).
    void MarkCorrectedColumn(int gridColumn);
    // Last punch time := today's latest time (or today 00:00 when none).
    void StampLastPunchToday();
    // True when the card was changed and needs saving.
    bool ApplyCorrectionToState();

    quint8 DerivedFlags() const { return derived_; }
    quint8 ChangedColumns() const { return changed_; }

private:
    RecorderState& s_;
    QDate today_;
    quint8 derived_ = 0;
    quint8 changed_ = 0;
};

// The punch state today's column flags imply; true when it differs from the one held.
bool DerivePunchState(RecorderState& s, int employeeNo);
