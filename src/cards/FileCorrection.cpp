#include "cards/FileCorrection.h"

#include "base/Helpers.h"
#include "cards/CorrectionLog.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
bool InGrid(int column, int row) {
    return column >= 0 && column < kCardMaxColumns && row >= 0 && row < kCardMaxRows;
}
} // namespace

FileCorrection::FileCorrection(RecorderState& state, CorrectionLog& log, CardGrid& grid)
    : s_(state), log_(log), grid_(grid) {}

void FileCorrection::Open(const CardFileData& file) {
    cardChanged_ = false;
    employeeNo_ = file.employeeNo;
    firstDay_ = s_.calendar.firstDay;
    if (!grid_.BuiltFor(s_))
        BuildCardLayout(grid_, s_);
    FillCardGrid(grid_, s_);
    today_.emplace(s_, s_.calendar.today);
    today_->DeriveTodayFlags();
    for (auto& column : marks_)
        column.fill(CardMark::Unchanged);
    lastTimeRow_ = ::LastTimeRow(s_);
    open_ = true;

    const int last = s_.LastColumn();
    const int rows = grid_.RowCount();
    firstRow_ = file.startRow;
    lastRow_ = file.startRow - 1;
    for (qsizetype k = 0; k < file.DayLines(); ++k) {
        const int row = file.startRow + int(k);
        if (row < 1 || row >= rows || row >= kCardMaxRows)
            break; // matching let no such line through
        lastRow_ = row;
        const QStringList& fields = file.DayFields(k);
        for (int c = 1; c <= last; ++c) {
            const bool textColumn = c == 1 || c == last;
            // Times of days still to come are not the file's to set; their memo and remarks are.
            if (!textColumn && row > lastTimeRow_)
                continue;
            const QString field = TrimBlanks(fields.value(c));
            if (field == CardCellText(s_, c, row))
                continue;
            grid_.SetCell(c, row, field);
            const bool good =
                field.isEmpty() || textColumn || TextToTimeCode(field) != kTimeCodeInvalid;
            marks_[c][row] = good ? CardMark::Candidate : CardMark::Invalid;
        }
    }
    Recount();
}

CardMark FileCorrection::Mark(int column, int row) const {
    return InGrid(column, row) ? marks_[column][row] : CardMark::Unchanged;
}

QString FileCorrection::StatusFor(int column, int row) const {
    if (Mark(column, row) == CardMark::Unchanged)
        return QString();
    const QString stored = CardCellText(s_, column, row);
    return stored.isEmpty() ? u" 入力前： 空欄"_s : u" 入力前："_s + stored;
}

void FileCorrection::Recount() {
    candidates_ = onHold_ = invalid_ = 0;
    for (const auto& column : marks_)
        for (CardMark m : column) {
            candidates_ += m == CardMark::Candidate;
            onHold_ += m == CardMark::OnHold;
            invalid_ += m == CardMark::Invalid;
        }
}

void FileCorrection::Kirikae(int column, int row) {
    if (!InGrid(column, row))
        return;
    CardMark& m = marks_[column][row];
    if (m == CardMark::Candidate)
        m = CardMark::OnHold;
    else if (m == CardMark::OnHold)
        m = CardMark::Candidate;
    Recount();
}

QString FileCorrection::TeiseiQuestion() const {
    return u"青の訂正データで訂正を行いますか？。\n\n訂正実施( 青 → 黒 ) ： "_s +
           QString::number(candidates_) + u" セル\n訂正無し( 紫 ) ： "_s +
           QString::number(onHold_) + u" セル\nエラー　( 赤 ) ： "_s + QString::number(invalid_) +
           u" セル"_s;
}

bool FileCorrection::StillValid() {
    return open_ && s_.calendar.firstDay == firstDay_ && s_.card.Ensure(employeeNo_);
}

bool FileCorrection::Teisei() {
    if (!StillValid())
        return false;
    bool todayTouched = false;
    {
        CorrectionLog::Batch batch(log_);
        for (int r = std::max(firstRow_, 1); r <= lastRow_ && r < kCardMaxRows; ++r)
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
    }
    if (todayTouched)
        today_->StampLastPunchToday();
    Recount();
    return todayTouched;
}

QString FileCorrection::CloseQuestion() const {
    return u"未訂正のデータ( "_s + QString::number(candidates_ + onHold_) +
           u" 件)を残しますか？。\n\n"_s + u"はい　 ： 訂正を先送りし(未訂正ログ)、閉じる。\n"_s +
           u"いいえ ： 捨てて、閉じる。\n"_s + u"※　キャンセルなら、そのまま閉じずに処理続行。"_s;
}

SaveResult FileCorrection::Close(bool keep) {
    if (!open_ || !today_)
        return {};
    if (!StillValid()) {
        open_ = false;
        return {};
    }
    open_ = false;
    if (keep) {
        CorrectionLog::Batch batch(log_);
        for (int r = std::max(firstRow_, 1); r <= lastRow_ && r < kCardMaxRows; ++r)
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

QString FileTimeText(double value) {
    // Days since 1899-12-30 with the time of day as the fraction; 0 is that day's midnight.
    const double days = std::floor(value);
    const QDate date = QDate(1899, 12, 30).addDays(qint64(days));
    const int minutes = int(std::floor((value - days) * 24 * 60 + 1e-6)) % (24 * 60);
    auto two = [](int v) { return u"%1"_s.arg(v, 2, 10, QChar(u'0')); };
    return QString::number(date.year()) + u" 年 "_s + QString::number(date.month()) + u" 月 "_s +
           QString::number(date.day()) + u" 日 ("_s + WeekdayChar(date) + u") "_s +
           two(minutes / 60) + u" 時 "_s + two(minutes % 60) + u" 分"_s;
}

QString FileInfoText(const CardFileData& file) {
    return u" "_s + file.fileName + u" ファイルの更新日時　：　\n"_s + FileTimeText(file.modified);
}
