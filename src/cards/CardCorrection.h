// What the time card window does with a card, without the window: the marks of the changed
// cells, the pending requests taken from the log and put back, applying the blue cells,
// and today's state of the employee after closing.
#pragma once

#include "cards/CardGrid.h"
#include "cards/CorrectionLog.h"
#include "cards/CorrectionMarks.h"
#include "timeclock/CorrectionState.h"

#include <optional>

class BoardView;

enum class CardWindowMode { Inquiry, Correction };

class CardCorrection {
public:
    CardCorrection(RecorderState& state, CorrectionLog& log, CardGrid& grid);

    // An opening for the card in the buffer: marks reset, the grid filled, the employee's
    // pending requests brought in as changes. They stay in the log until the closing.
    void Open(CardWindowMode mode);
    // The one way a change enters a cell. Returns the status panel's text.
    QString SetCorrection(int column, int row, const QString& text);
    // " 訂正前：" and the stored text for a changed cell, else empty.
    QString StatusFor(int column, int row) const;

    CardWindowMode Mode() const { return mode_; }
    CardMark EditMark() const {
        return mode_ == CardWindowMode::Correction ? CardMark::Candidate : CardMark::OnHold;
    }
    CardMark Mark(int column, int row) const { return marks_.Get(column, row); }
    int Candidates() const { return marks_.Candidates(); }
    int OnHold() const { return marks_.OnHold(); }
    int Invalid() const { return marks_.Invalid(); }
    void Recount() { marks_.Recount(); }

    // Memo and remarks cells of every row, time cells up to today.
    bool Editable(int column, int row) const;
    int LastTimeRow() const { return lastTimeRow_; }

    // Restores the stored value of a cell.
    void Modosu(int column, int row);
    // Blue ⇔ purple.
    void Hazusu(int column, int row);
    // The confirmation text of applying.
    QString KosinQuestion() const;
    // Applies every blue cell and saves the card (CorrectionMarks::Apply); todayTouched when
    // one of today's row was among them. Nothing when no longer valid.
    CorrectionMarks::Applied Kosin();

    // The board cell only, no time recorded: in becomes out and out in.
    bool WasIn() const { return wasIn_; }
    void HyojiDake(BoardView* view);

    // Whether the rows still mean the days they meant at opening and the buffer can hold the
    // card again. A month change while the window is open (the midnight timer runs during
    // modal windows) shifts every card and leaves another one in the buffer: from then on
    // nothing of this opening may reach a card, the board or the log.
    bool StillValid() { return open_ && opening_.StillValid(s_); }

    // Closing: the employee's pending requests are replaced, in one write of the log, by the
    // changes still blue or purple; today's state is derived again and the card is saved when
    // it changed. Runs once per opening; after a month change it only ends the opening, and
    // the requests stay as they were.
    SaveResult Close();
    bool IsOpen() const { return open_; }
    bool CardChanged() const { return cardChanged_; }

private:
    RecorderState& s_;
    CorrectionLog& log_;
    CardGrid& grid_;
    std::optional<CorrectionState> today_;
    CardWindowMode mode_ = CardWindowMode::Inquiry;
    CorrectionMarks marks_;
    CorrectionOpening opening_;
    int lastTimeRow_ = 0;
    bool wasIn_ = false;
    bool cardChanged_ = false;
    bool open_ = false;
};

// Blanks and control characters cut from both ends (the ideographic space is kept).
QString TrimControls(const QString& text);
// The text of a cell as the window shows it in the status panel before a change.
QString StoredTextStatus(const QString& stored);
