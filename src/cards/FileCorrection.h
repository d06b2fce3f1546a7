// What the file correction window does with a card and a matched card file, without the
// window: every cell that differs from the file changed to the file's value and marked,
// blue and purple switched, the blue cells applied, and at closing the rest kept as pending
// requests or dropped, today's state derived again and the card saved when it changed.
#pragma once

#include "base/FileIO.h"
#include "cards/CardFileReading.h"
#include "cards/CardGrid.h"
#include "cards/CorrectionMarks.h"
#include "timeclock/CorrectionState.h"

#include <optional>

class CorrectionLog;

class FileCorrection {
public:
    FileCorrection(RecorderState& state, CorrectionLog& log, CardGrid& grid);

    // An opening for the card in the buffer and the file matched to it: the grid filled
    // (built again when the month or the layout changed), the differences marked.
    void Open(const CardFileData& file);
    bool IsOpen() const { return open_; }

    CardMark Mark(int column, int row) const { return marks_.Get(column, row); }
    int Candidates() const { return marks_.Candidates(); }
    int OnHold() const { return marks_.OnHold(); }
    int Invalid() const { return marks_.Invalid(); }
    int LastTimeRow() const { return lastTimeRow_; }
    bool CardChanged() const { return cardChanged_; }
    // Whether the rows still mean the days they meant at opening and the buffer can hold the
    // card again (CorrectionOpening).
    bool StillValid() { return open_ && opening_.StillValid(s_); }

    // " 入力前：" and the stored value of a marked cell; empty for an unmarked one.
    QString StatusFor(int column, int row) const;

    // Blue ⇔ purple for one cell.
    void Kirikae(int column, int row) { marks_.Toggle(column, row); }
    // The question asked before the blue cells are applied.
    QString TeiseiQuestion() const;
    // Applies every blue cell to the card and saves it, then logs them (kind-2 entries)
    // (CorrectionMarks::Apply); todayTouched when today's row was among them. Nothing when no
    // longer valid.
    CorrectionMarks::Applied Teisei();

    // Whether closing must ask what becomes of the blue and purple cells, and the question.
    bool HasUnsettled() const { return Candidates() + OnHold() > 0; }
    QString CloseQuestion() const;
    // Closing: the requests that waited for this card are removed and, with keep, the blue
    // and purple cells become pending requests (kind 1) in the same write of the log;
    // otherwise they are dropped. Today's state is derived again and the card saved when it
    // changed. Runs once per opening; writes nothing when no longer valid (the waiting
    // requests then stay).
    SaveResult Close(bool keep);

private:
    RecorderState& s_;
    CorrectionLog& log_;
    CardGrid& grid_;
    std::optional<CorrectionState> today_;
    CorrectionMarks marks_;
    CorrectionOpening opening_;
    int lastTimeRow_ = 0;
    int firstRow_ = 0, lastRow_ = 0; // the rows the file filled
    bool cardChanged_ = false;
    bool open_ = false;
};

// Whether a field of a card file read back says the card's stored text unchanged: the field
// as read (a remark may begin or end with a blank, which the file keeps in quotes), or
// trimmed as the field of an edited file is compared, equals the stored text or the form the
// card file writer gives it (the code page's own forms, 〓 for what it cannot carry). Only a
// real difference is a correction.
bool UnchangedInFile(const QString& raw, const QString& trimmed, const QString& stored);

// The modification time as the file information box writes it:
// "2012 年 3 月 5 日 (月) 09 時 15 分".
QString FileTimeText(double value);
// The text of that box for a file.
QString FileInfoText(const CardFileData& file);
