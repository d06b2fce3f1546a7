#include "cards/CardCorrection.h"

#include "timeclock/Board.h"
#include "base/Helpers.h"

using namespace Qt::StringLiterals;

namespace {
bool InGrid(int column, int row) {
    return column >= 0 && column < kCardMaxColumns && row >= 0 && row < kCardMaxRows;
}
} // namespace

QString StoredTextStatus(const QString& stored) {
    return stored.isEmpty() ? u" 訂正前： 空欄"_s : u" 訂正前："_s + stored;
}

CardCorrection::CardCorrection(RecorderState& state, CorrectionLog& log, CardGrid& grid)
    : s_(state), log_(log), grid_(grid) {}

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
    today_.emplace(s_, s_.calendar.today);
    for (auto& column : marks_)
        column.fill(CardMark::Unchanged);
    cardChanged_ = false;
    open_ = true;
    const int n = s_.card.Card().header.employeeNo;
    employeeNo_ = n;
    firstDay_ = s_.calendar.firstDay;
    const CellPos cell = n >= kFirstEmployeeNo && n <= kLastEmployeeNo ? s_.employeeCell[n]
                                                                      : CellPos{};
    wasIn_ = cell.column >= 0 && cell.column < kBoardMaxColumns && cell.row >= 0 &&
             cell.row < kBoardMaxRows && s_.cellState[cell.column][cell.row] != 0;

    if (!grid_.BuiltFor(s_))
        BuildCardLayout(grid_, s_);
    lastTimeRow_ = ::LastTimeRow(s_);
    FillCardGrid(grid_, s_);
    today_->DeriveTodayFlags();

    CorrectionLog::Batch batch(log_);
    log_.ResetScan();
    CorrectionEntryFields e;
    while (log_.NextCorrectionEntry(n, kKindsRequests, &e) == ScanResult::Found)
        SetCorrection(e.column, e.row, e.newValue);
    Recount();
    log_.DeleteCorrectionEntries(kKindsRequests);
}

CardMark CardCorrection::Mark(int column, int row) const {
    return InGrid(column, row) ? marks_[column][row] : CardMark::Unchanged;
}

QString CardCorrection::StatusFor(int column, int row) const {
    if (Mark(column, row) == CardMark::Unchanged)
        return QString();
    return StoredTextStatus(CardCellText(s_, column, row));
}

QString CardCorrection::SetCorrection(int column, int row, const QString& text) {
    if (!InGrid(column, row) || column < 1 || column > s_.LastColumn() || row < 1 ||
        row >= grid_.RowCount())
        return QString();
    const QString t = TrimControls(text);
    grid_.SetCell(column, row, t);
    const QString stored = CardCellText(s_, column, row);
    if (t == stored) {
        marks_[column][row] = CardMark::Unchanged;
        return QString();
    }
    const bool textColumn = column == 1 || column == s_.LastColumn();
    const bool good = t.isEmpty() || textColumn || TextToTimeCode(t) != kTimeCodeInvalid;
    marks_[column][row] = good ? EditMark() : CardMark::Invalid;
    return StoredTextStatus(stored);
}

void CardCorrection::Recount() {
    candidates_ = onHold_ = invalid_ = 0;
    for (const auto& column : marks_)
        for (CardMark m : column) {
            candidates_ += m == CardMark::Candidate;
            onHold_ += m == CardMark::OnHold;
            invalid_ += m == CardMark::Invalid;
        }
}

bool CardCorrection::Editable(int column, int row) const {
    if (row < 1 || row >= grid_.RowCount() || column < 1 || column > s_.LastColumn())
        return false;
    return column == 1 || column == s_.LastColumn() || row <= lastTimeRow_;
}

void CardCorrection::Modosu(int column, int row) {
    if (!InGrid(column, row))
        return;
    grid_.SetCell(column, row, CardCellText(s_, column, row));
    marks_[column][row] = CardMark::Unchanged;
    Recount();
}

void CardCorrection::Hazusu(int column, int row) {
    if (!InGrid(column, row))
        return;
    CardMark& m = marks_[column][row];
    if (m == CardMark::Candidate)
        m = CardMark::OnHold;
    else if (m == CardMark::OnHold)
        m = CardMark::Candidate;
    Recount();
}

QString CardCorrection::KosinQuestion() const {
    return u"青の訂正データで訂正を行いますか？。\n\n訂正実施( 青 → 黒 )： "_s +
           QString::number(candidates_) + u" セル\n訂正無し( 紫 )： "_s +
           QString::number(onHold_) + u" セル\nエラー　( 赤 )： "_s + QString::number(invalid_) +
           u" セル"_s;
}

bool CardCorrection::StillValid() {
    return open_ && s_.calendar.firstDay == firstDay_ && s_.card.Ensure(employeeNo_);
}

bool CardCorrection::Kosin() {
    if (!StillValid())
        return false;
    bool todayTouched = false;
    CorrectionLog::Batch batch(log_);
    for (int r = 1; r < grid_.RowCount() && r < kCardMaxRows; ++r)
        for (int c = 1; c <= s_.LastColumn(); ++c) {
            if (marks_[c][r] != CardMark::Candidate)
                continue;
            const QString text = grid_.Cell(c, r);
            log_.AddCorrectionEntry(kKindApplied, c, r, text);
            StoreCardCell(s_, c, r, text);
            marks_[c][r] = CardMark::Unchanged;
            cardChanged_ = true;
            todayTouched = todayTouched || r == lastTimeRow_;
        }
    if (todayTouched)
        today_->StampLastPunchToday();
    Recount();
    return todayTouched;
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
        CorrectionLog::Batch batch(log_);
        for (int r = 1; r < grid_.RowCount() && r < kCardMaxRows; ++r)
            for (int c = 1; c <= s_.LastColumn(); ++c) {
                const CardMark m = marks_[c][r];
                if (m != CardMark::Candidate && m != CardMark::OnHold)
                    continue;
                log_.AddCorrectionEntry(kKindRequest, c, r, grid_.Cell(c, r));
                if (r == lastTimeRow_)
                    today_->MarkCorrectedColumn(c);
            }
    }
    if (today_->ApplyCorrectionToState())
        cardChanged_ = true;
    if (!cardChanged_)
        return {};
    return s_.card.SaveCard();
}
