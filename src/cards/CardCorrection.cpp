/*
 * Runs one correction session on the card in the buffer. Open fills the grid, replays the
 * employee's pending requests from the log as corrections, and notes whether the employee was in.
 * SetCorrection and Modosu change cells and their marks, Kosin applies the marks, and HyojiDake
 * flips the board state. Close rewrites the requests in one log write, applies today's correction,
 * and saves the card only if something changed.
 */
#include "cards/CardCorrection.h"

#include "timeclock/Board.h"
#include "base/Helpers.h"

using namespace Qt::StringLiterals;

// Builds the status text from the cell's stored value, or a blank-cell note when there is none.
QString StoredTextStatus(const QString& stored) {
    return stored.isEmpty() ? u" 訂正前： 空欄"_s : u" 訂正前："_s + stored;
}

CardCorrection::CardCorrection(RecorderState& state, CorrectionLog& log, CardGrid& grid)
    : s_(state), log_(log), grid_(grid) {}

// Strips every character with a code of 0x20 or below from both ends. For example, "\t 08:30 "
// gives "08:30", and all-blank text gives an empty string.
QString TrimControls(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

void CardCorrection::Open(CardWindowMode mode) {
    mode_ = mode;
    // Each opening starts a fresh view of today and clears the marks and the changed flag.
    today_.emplace(s_, s_.calendar.today);
    marks_.Clear();
    cardChanged_ = false;
    open_ = true;
    const int n = s_.card.Card().header.employeeNo;
    opening_.Begin(s_, n);
    const CellPos cell = n >= kFirstEmployeeNo && n <= kLastEmployeeNo ? s_.employeeCell[n]
                                                                      : CellPos{};
    // wasIn_ is true only when the employee's board cell lies within the board and its state is
    // nonzero.
    wasIn_ = cell.column >= 0 && cell.column < kBoardMaxColumns && cell.row >= 0 &&
             cell.row < kBoardMaxRows && s_.cellState[cell.column][cell.row] != 0;

    // The layout is rebuilt only when the grid was not built for this state; the cells are filled
    // at every opening.
    if (!grid_.BuiltFor(s_))
        BuildCardLayout(grid_, s_);
    lastTimeRow_ = ::LastTimeRow(s_);
    FillCardGrid(grid_, s_);
    today_->DeriveTodayFlags();

    // The requests come into the grid but stay in the log until the closing writes what
    // becomes of them: a program killed while the window is open loses none.
    log_.ResetScan();
    CorrectionEntryFields e;
    // Each pending request of this employee is entered as if it had been typed, so it is marked
    // and counted like an edit.
    while (log_.NextCorrectionEntry(n, kKindsRequests, &e) == ScanResult::Found)
        SetCorrection(e.column, e.row, e.newValue);
    Recount();
}

QString CardCorrection::StatusFor(int column, int row) const {
    if (Mark(column, row) == CardMark::Unchanged)
        return QString();
    return StoredTextStatus(CardCellText(s_, column, row));
}

QString CardCorrection::SetCorrection(int column, int row, const QString& text) {
    // Cells outside the card, including row 0 and column 0, are ignored and give no status.
    if (column < 1 || column > s_.LastColumn() || column >= kCardMaxColumns || row < 1 ||
        row >= grid_.RowCount() || row >= kCardMaxRows)
        return QString();
    const QString t = TrimControls(text);
    grid_.SetCell(column, row, t);
    const QString stored = CardCellText(s_, column, row);
    if (t == stored) {
        marks_.Set(column, row, CardMark::Unchanged);
        return QString();
    }
    // Differing text is marked as an edit when valid for the column, and Invalid otherwise.
    marks_.Set(column, row, IsValidCellText(s_, column, t) ? EditMark() : CardMark::Invalid);
    return StoredTextStatus(stored);
}

bool CardCorrection::Editable(int column, int row) const {
    if (row < 1 || row >= grid_.RowCount() || column < 1 || column > s_.LastColumn())
        return false;
    // Text columns are editable on any row; time columns only up to lastTimeRow_.
    return IsTextColumn(s_, column) || row <= lastTimeRow_;
}

void CardCorrection::Modosu(int column, int row) {
    if (column < 0 || column >= kCardMaxColumns || row < 0 || row >= kCardMaxRows)
        return;
    grid_.SetCell(column, row, CardCellText(s_, column, row));
    marks_.Set(column, row, CardMark::Unchanged);
    marks_.Recount();
}

void CardCorrection::Hazusu(int column, int row) { marks_.Toggle(column, row); }

QString CardCorrection::KosinQuestion() const { return marks_.ApplyQuestion(u"："_s); }

CorrectionMarks::Applied CardCorrection::Kosin() {
    if (!StillValid())
        return {};
    const CorrectionMarks::Applied applied =
        marks_.Apply(s_, log_, grid_, 1, grid_.RowCount() - 1, lastTimeRow_, *today_);
    cardChanged_ = cardChanged_ || applied.cells > 0;
    return applied;
}

void CardCorrection::HyojiDake(BoardView* view) {
    if (!StillValid())
        return;
    const int n = s_.card.Card().header.employeeNo;
    if (n < kFirstEmployeeNo || n > kLastEmployeeNo)
        return;
    const CellPos cell = s_.employeeCell[n];
    if (cell.column >= 0 && cell.column < kBoardMaxColumns && cell.row >= 0 &&
        cell.row < kBoardMaxRows)
        s_.cellState[cell.column][cell.row] = wasIn_ ? 0 : 1;
    s_.card.Header().cellState = !wasIn_;
    UpdateCounts(s_, view);
    if (view)
        view->RepaintBoard();
    cardChanged_ = true;
}

SaveResult CardCorrection::Close() {
    if (!open_ || !today_)
        return {};
    if (!StillValid()) {
        open_ = false;
        return {};
    }
    open_ = false;
    {
        // The requests taken in at opening and those still blue or purple now: one write of
        // the log replaces the ones by the others.
        CorrectionLog::Batch batch(log_);
        // Deleting and rewriting the requests inside one Batch gives a single write of the log.
        log_.DeleteCorrectionEntries(kKindsRequests);
        marks_.KeepAsRequests(s_, log_, grid_, 1, grid_.RowCount() - 1, lastTimeRow_, *today_);
    }
    if (today_->ApplyCorrectionToState())
        cardChanged_ = true;
    // Nothing is saved unless Kosin, HyojiDake or today's correction changed the card.
    if (!cardChanged_)
        return {};
    return s_.card.SaveCard();
}
