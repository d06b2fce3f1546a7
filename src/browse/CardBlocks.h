// The card file as the browse tool reads it: every employee's month as a block of BlockRows
// lines (name, legal name, memo, column titles, one line per day, an empty separator).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CardBlocks {
public:
    CardBlocks() = default;
    CardBlocks(QStringList lines, int blockRows);

    int BlockRows() const { return blockRows_; }
    int LineCount() const { return int(lines_.size()); }
    // One tab per block start s = 0, BlockRows, … while s < lines − 1; its caption is the first
    // field of the block's first line.
    int TabCount() const { return int(captions_.size()); }
    const QStringList& TabCaptions() const { return captions_; }
    // Fields of block lines 1 … BlockRows − 1 of tab t (index k − 1 holds line k); a line
    // beyond the end of the file has no fields.
    QList<QStringList> BlockFields(int tab) const;
    // The last tab's block ends before its last day line.
    bool LastBlockIncomplete() const;

private:
    QStringList lines_;
    QStringList captions_;
    int blockRows_ = 36;
};
