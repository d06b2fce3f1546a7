/*
 * Holds one mark per grid cell, with counts of blue (Candidate), purple (OnHold) and red (Invalid)
 * cells, and turns the marks into card changes or log requests. Set leaves the counts alone, so
 * callers Recount after a run of Sets; Clear and Toggle recount themselves. Apply stores the blue
 * cells, saves the card and only then logs them. KeepAsRequests logs the blue and purple cells as
 * pending requests in one batched write.
 */
#include "cards/CorrectionMarks.h"

#include "base/Helpers.h"
#include "cards/CardFiles.h"
#include "cards/CorrectionLog.h"
#include "timeclock/CorrectionState.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
bool InGrid(int column, int row) {
    return column >= 0 && column < kCardMaxColumns && row >= 0 && row < kCardMaxRows;
}
} // namespace

bool IsValidCellText(const RecorderState& s, int column, const QString& text) {
    // An empty text is always applicable. The memo and remarks columns take any text; other
    // columns need a time TextToTimeCode can read.
    return text.isEmpty() || IsTextColumn(s, column) || TextToTimeCode(text) != kTimeCodeInvalid;
}

CardMark CorrectionMarks::Get(int column, int row) const {
    return InGrid(column, row) ? marks_[column][row] : CardMark::Unchanged;
}

void CorrectionMarks::Set(int column, int row, CardMark mark) {
    if (InGrid(column, row))
        marks_[column][row] = mark;
}

void CorrectionMarks::Clear() {
    for (auto& column : marks_)
        column.fill(CardMark::Unchanged);
    Recount();
}

void CorrectionMarks::Recount() {
    // The whole grid is counted again, each comparison adding 0 or 1.
    candidates_ = onHold_ = invalid_ = 0;
    for (const auto& column : marks_)
        for (CardMark m : column) {
            candidates_ += m == CardMark::Candidate;
            onHold_ += m == CardMark::OnHold;
            invalid_ += m == CardMark::Invalid;
        }
}

void CorrectionMarks::Toggle(int column, int row) {
    if (!InGrid(column, row))
        return;
    CardMark& m = marks_[column][row];
    // Only blue and purple swap; unchanged and red cells stay as they are.
    if (m == CardMark::Candidate)
        m = CardMark::OnHold;
    else if (m == CardMark::OnHold)
        m = CardMark::Candidate;
    Recount();
}

QString CorrectionMarks::ApplyQuestion(const QString& colon) const {
    return u"青の訂正データで訂正を行いますか？。\n\n訂正実施( 青 → 黒 )"_s + colon + u" "_s +
           QString::number(candidates_) + u" セル\n訂正無し( 紫 )"_s + colon + u" "_s +
           QString::number(onHold_) + u" セル\nエラー　( 赤 )"_s + colon + u" "_s +
           QString::number(invalid_) + u" セル"_s;
}

CorrectionMarks::Applied CorrectionMarks::Apply(RecorderState& s, CorrectionLog& log,
                                                const CardGrid& grid, int firstRow, int lastRow,
                                                int lastTimeRow, CorrectionState& today) {
    Applied applied;
    // The card is copied before the first store, so a failed save can put it back whole.
    const CardRecord before = s.card.Card();
    QStringList entries;
    QList<std::pair<int, int>> cells;
    // Row 0 and column 0 are never visited, whatever firstRow says.
    for (int r = std::max(firstRow, 1); r <= lastRow && r < kCardMaxRows; ++r)
        for (int c = 1; c <= s.LastColumn() && c < kCardMaxColumns; ++c) {
            if (marks_[c][r] != CardMark::Candidate)
                continue;
            const QString text = grid.Cell(c, r);
            // Made before the cell is stored: the entry records the value it replaces.
            entries << log.CorrectionEntryText(kKindApplied, c, r, text);
            StoreCardCell(s, c, r, text);
            cells.append({c, r});
            applied.todayTouched = applied.todayTouched || r == lastTimeRow;
        }
    // With no blue cell in range, there is no save and no log write, and cells stays 0.
    if (cells.isEmpty())
        return applied;
    if (applied.todayTouched)
        today.StampLastPunchToday();

    // The card file first, then the log. A kill between the two leaves a card that holds the
    // correction and a log that does not name it yet, never a log that claims a correction
    // the card lacks.
    applied.saved = s.card.SaveCard();
    if (!applied.saved) {
        // The buffer returns to the copy. When today's row was touched, today's flags, which the
        // stamp may have changed, are derived again. The marks stay blue.
        s.card.Put(before);
        if (applied.todayTouched)
            today.DeriveTodayFlags();
        applied.todayTouched = false;
        return applied;
    }
    // All applied entries reach the log in one write. Marks are cleared only now, after the save
    // succeeded.
    log.AddEntries(entries);
    for (const auto& [c, r] : std::as_const(cells))
        marks_[c][r] = CardMark::Unchanged;
    applied.cells = int(cells.size());
    Recount();
    return applied;
}

void CorrectionMarks::KeepAsRequests(const RecorderState& s, CorrectionLog& log,
                                     const CardGrid& grid, int firstRow, int lastRow,
                                     int lastTimeRow, CorrectionState& today) const {
    // The batch makes all requests one write of the log file, done when it leaves scope.
    CorrectionLog::Batch batch(log);
    for (int r = std::max(firstRow, 1); r <= lastRow && r < kCardMaxRows; ++r)
        for (int c = 1; c <= s.LastColumn() && c < kCardMaxColumns; ++c) {
            const CardMark m = marks_[c][r];
            if (m != CardMark::Candidate && m != CardMark::OnHold)
                continue;
            // Each request keeps the card's current text as its old value and the grid's text as
            // its new one.
            log.AddCorrectionEntry(kKindRequest, c, r, grid.Cell(c, r));
            if (r == lastTimeRow)
                today.MarkCorrectedColumn(c);
        }
}

QString CardNotSavedText(int employeeNo, const SaveResult& saved) {
    return CardFileName(employeeNo) + u" に保存出来ないため、訂正を行いませんでした。\n"_s +
           u"青の訂正データは、そのまま残っています。\n\n"_s + SystemErrorText(saved);
}
