// What the card window and the file correction window share: the marks of a card grid's
// changed cells with their counts, switching blue and purple, applying the blue cells to the
// card, keeping the blue and purple ones as pending requests, and the check that an opening
// still addresses the card and month it was made for.
#pragma once

#include "base/FileIO.h"
#include "cards/CardGrid.h"

#include <QDate>
#include <array>

class CorrectionLog;
class CorrectionState;

// The memo and remarks columns take any text; the others a time or nothing.
inline bool IsTextColumn(const RecorderState& s, int column) {
    return column == 1 || column == s.LastColumn();
}
// Whether a changed cell's text can be applied; otherwise it is marked invalid (red).
bool IsValidCellText(const RecorderState& s, int column, const QString& text);

class CorrectionMarks {
public:
    // Unchanged outside the grid.
    CardMark Get(int column, int row) const;
    // Ignored outside the grid; the counts follow at the next Recount.
    void Set(int column, int row, CardMark mark);
    void Clear();
    void Recount();
    int Candidates() const { return candidates_; }
    int OnHold() const { return onHold_; }
    int Invalid() const { return invalid_; }

    // Blue ⇔ purple for one cell.
    void Toggle(int column, int row);

    // The question asked before the blue cells are applied, with the counts. The two windows
    // ask it alike but for the colon after each colour: " ：" or "：".
    QString ApplyQuestion(const QString& colon) const;

    struct Applied {
        int cells = 0;
        bool todayTouched = false; // the row lastTimeRow was among them
        SaveResult saved;          // of the card file; when it failed nothing was applied
    };
    // Every blue cell of the rows firstRow..lastRow applied to the card in the buffer: the
    // cell stored, its mark cleared, an applied entry (kind 2) in the log; when today's row
    // was among them, today's last punch stamped. The card file is saved in the same step,
    // before the log: the log never names as applied what the card file does not hold. When
    // the card cannot be saved, the buffer is put back as it was, nothing reaches the log and
    // the cells stay blue.
    Applied Apply(RecorderState& s, CorrectionLog& log, const CardGrid& grid, int firstRow,
                  int lastRow, int lastTimeRow, CorrectionState& today);
    // Every blue and purple cell of the rows firstRow..lastRow written to the log as a pending
    // request (kind 1); today's columns among them marked as corrected.
    void KeepAsRequests(const RecorderState& s, CorrectionLog& log, const CardGrid& grid,
                        int firstRow, int lastRow, int lastTimeRow, CorrectionState& today) const;

private:
    std::array<std::array<CardMark, kCardMaxRows>, kCardMaxColumns> marks_{};
    int candidates_ = 0, onHold_ = 0, invalid_ = 0;
};

// What the windows say when applying stopped because the card file could not be saved: the
// file, that nothing was applied, and the system's own words.
QString CardNotSavedText(int employeeNo, const SaveResult& saved);

// The card and month an opening of a correction window was made for. A month change while
// the window is open (the midnight timer runs during modal windows) shifts every card and
// leaves another one in the buffer: from then on nothing of that opening may reach a card,
// the board or the log.
struct CorrectionOpening {
    int employeeNo = 0;
    QDate firstDay; // of the current month at opening

    void Begin(const RecorderState& s, int employee) {
        employeeNo = employee;
        firstDay = s.calendar.firstDay;
    }
    // The rows still mean the days they meant, and the buffer holds the card again.
    bool StillValid(RecorderState& s) const {
        return s.calendar.firstDay == firstDay && s.card.Ensure(employeeNo);
    }
};
