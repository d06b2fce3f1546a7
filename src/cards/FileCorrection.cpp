/*
 * Drives the file correction window. Open compares a card file's day lines with the buffered card
 * and marks each differing cell blue or red. Teisei applies the blue cells. Close drops the
 * employee's waiting requests, keeps the remaining blue and purple cells as new requests when
 * asked, and saves the card if anything changed. Teisei and Close first check that the opening
 * still addresses the same card and month.
 */
#include "cards/FileCorrection.h"

#include "base/DateTimeValue.h"
#include "base/Helpers.h"
#include "cards/CardFiles.h"
#include "cards/CorrectionLog.h"

using namespace Qt::StringLiterals;

// A field is unchanged when, raw or trimmed, it equals the stored text, or the stored text as
// ToCodePage932 gives it when that conversion alters it.
bool UnchangedInFile(const QString& raw, const QString& trimmed, const QString& stored) {
    if (trimmed == stored || raw == stored)
        return true;
    const QString written = ToCodePage932(stored);
    return written != stored && (raw == written || trimmed == written);
}

FileCorrection::FileCorrection(RecorderState& state, CorrectionLog& log, CardGrid& grid)
    : s_(state), log_(log), grid_(grid) {}

void FileCorrection::Open(const CardFileData& file) {
    cardChanged_ = false;
    opening_.Begin(s_, file.employeeNo);
    if (!grid_.BuiltFor(s_))
        BuildCardLayout(grid_, s_);
    FillCardGrid(grid_, s_);
    today_.emplace(s_, s_.calendar.today);
    today_->DeriveTodayFlags();
    // The grid is filled from the card and the marks cleared before the file is compared, so only
    // the file's differences turn blue or red.
    marks_.Clear();
    lastTimeRow_ = ::LastTimeRow(s_);
    open_ = true;

    const int last = s_.LastColumn();
    const int rows = grid_.RowCount();
    firstRow_ = file.startRow;
    // lastRow_ starts one above firstRow_, so a file without day lines leaves an empty range that
    // Apply and KeepAsRequests skip.
    lastRow_ = file.startRow - 1;
    for (qsizetype k = 0; k < file.DayLines(); ++k) {
        const int row = file.startRow + int(k);
        if (row < 1 || row >= rows || row >= kCardMaxRows)
            break; // matching let no such line through
        lastRow_ = row;
        const QStringList& fields = file.DayFields(k);
        for (int c = 1; c <= last; ++c) {
            // Times of days still to come are not the file's to set; their memo and remarks are.
            if (!IsTextColumn(s_, c) && row > lastTimeRow_)
                continue;
            const QString raw = fields.value(c);
            const QString field = TrimBlanks(raw);
            if (UnchangedInFile(raw, field, CardCellText(s_, c, row)))
                continue;
            grid_.SetCell(c, row, field);
            // A differing field goes into the grid trimmed. It is blue if applicable and red
            // otherwise; Recount follows the loop.
            marks_.Set(c, row,
                       IsValidCellText(s_, c, field) ? CardMark::Candidate : CardMark::Invalid);
        }
    }
    marks_.Recount();
}

QString FileCorrection::StatusFor(int column, int row) const {
    if (Mark(column, row) == CardMark::Unchanged)
        return QString();
    const QString stored = CardCellText(s_, column, row);
    return stored.isEmpty() ? u" 入力前： 空欄"_s : u" 入力前："_s + stored;
}

QString FileCorrection::TeiseiQuestion() const { return marks_.ApplyQuestion(u" ："_s); }

CorrectionMarks::Applied FileCorrection::Teisei() {
    // A stale opening gives a default Applied with 0 cells and changes nothing.
    if (!StillValid())
        return {};
    const CorrectionMarks::Applied applied =
        marks_.Apply(s_, log_, grid_, firstRow_, lastRow_, lastTimeRow_, *today_);
    cardChanged_ = cardChanged_ || applied.cells > 0;
    return applied;
}

QString FileCorrection::CloseQuestion() const {
    return u"未訂正のデータ( "_s + QString::number(Candidates() + OnHold()) +
           u" 件)を残しますか？。\n\n"_s + u"はい　 ： 訂正を先送りし(未訂正ログ)、閉じる。\n"_s +
           u"いいえ ： 捨てて、閉じる。\n"_s + u"※　キャンセルなら、そのまま閉じずに処理続行。"_s;
}

// Returns a default result when the window is not open or the opening no longer holds. open_ is
// cleared first, so a second Close does nothing.
SaveResult FileCorrection::Close(bool keep) {
    if (!open_ || !today_)
        return {};
    if (!StillValid()) {
        open_ = false;
        return {};
    }
    open_ = false;
    {
        // The file decided over the requests that were waiting for this card: they go now,
        // in the same write as the cells kept in their place.
        CorrectionLog::Batch batch(log_);
        log_.DeleteCorrectionEntries(kKindsRequests);
        if (keep)
            marks_.KeepAsRequests(s_, log_, grid_, firstRow_, lastRow_, lastTimeRow_, *today_);
    }
    // The log is written when the batch above ends, before today's state is applied and the card
    // saved. The card is saved only if Teisei applied cells or today's state changed.
    if (today_->ApplyCorrectionToState())
        cardChanged_ = true;
    if (!cardChanged_)
        return {};
    return s_.card.SaveCard();
}

QString FileTimeText(double value) {
    // A time never stored (0) reads as the first day of the count at midnight.
    QDateTime at = ValueToDateTime(value);
    if (!at.isValid())
        at = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    const QDate date = at.date();
    auto two = [](int v) { return u"%1"_s.arg(v, 2, 10, QChar(u'0')); };
    // Month and day are written unpadded; hour and minute are zero-padded to two digits.
    return QString::number(date.year()) + u" 年 "_s + QString::number(date.month()) + u" 月 "_s +
           QString::number(date.day()) + u" 日 ("_s + WeekdayChar(date) + u") "_s +
           two(at.time().hour()) + u" 時 "_s + two(at.time().minute()) + u" 分"_s;
}

QString FileInfoText(const CardFileData& file) {
    return u" "_s + file.fileName + u" ファイルの更新日時　：　\n"_s + FileTimeText(file.modified);
}
