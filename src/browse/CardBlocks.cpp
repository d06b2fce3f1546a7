/*
 * Cuts a card file's lines into blocks of at least one line. The constructor takes only each
 * block's caption for its tab, and BlockFields splits one block's lines when asked.
 */
#include "browse/CardBlocks.h"

#include "base/Csv.h"

CardBlocks::CardBlocks(QStringList lines, int blockRows)
    : lines_(std::move(lines)), blockRows_(std::max(blockRows, 1)) {
    // Only the tab captions are split now; a block's lines are split when it is shown.
    for (qsizetype s = 0; s < lines_.size() - 1; s += blockRows_)
        captions_ << FirstCsvField(lines_[s]);
}

QList<QStringList> CardBlocks::BlockFields(int tab) const {
    QList<QStringList> rows;
    if (tab < 0 || tab >= TabCount())
        return rows;
    const qsizetype start = qsizetype(tab) * blockRows_;
    rows.reserve(blockRows_ - 1);
    for (int k = 1; k < blockRows_; ++k) {
        const qsizetype line = start + k - 1;
        rows << (line < lines_.size() ? SplitCsvLine(lines_[line]) : QStringList());
    }
    return rows;
}

bool CardBlocks::LastBlockIncomplete() const {
    if (captions_.isEmpty())
        return false;
    const qsizetype start = qsizetype(TabCount() - 1) * blockRows_;
    // E.g. 36 rows and 70 lines: the second block starts at 36 and only 34 lines remain, fewer
    // than 35, so it is incomplete.
    return lines_.size() - start < blockRows_ - 1;
}
