// Time card files: one card as comma-separated or column-aligned text, the file of every card
// on the board (the dated save-all file and the browse tool's TCJ00.csv), and what starts the
// browse tool on it. The texts always come from a card grid, so a file shows what the card
// window shows.
#pragma once

#include "base/FileIO.h"
#include "cards/CardGrid.h"
#include "cards/CardSeams.h"

#include <QStringList>
#include <functional>

class Clock;
class CorrectionLog;
class ProgramLauncher;
struct SetValues;

// The grid rows a range covers; with both months the previous month's last row is followed
// by a separator line.
struct CardRowRange {
    int first = 1;
    int last = 0;
    int separatorAfter = 0; // 0: none
};
CardRowRange RowsOf(const RecorderState& s, CardExportRange range);

// True for a cell whose grid text must not reach the file (a red cell of the card window):
// the card's stored value is written instead.
using UseStoredValue = std::function<bool(int column, int row)>;
class CardCorrection;
// The red cells of a card window's corrections.
UseStoredValue InvalidCellsOf(const CardCorrection& correction);

// One field of a CSV line: enclosed in double quotes (inner ones doubled) when it holds a
// double quote, a comma, or a character of code 32 or less; otherwise as it is.
QString CsvField(const QString& text);

// The blocks of the card in the buffer, from a grid built and filled for it. One string per
// line, without line ends.
QStringList CsvCardBlock(const CardGrid& grid, const RecorderState& s, CardExportRange range,
                         const UseStoredValue& useStored = {});
QStringList TextCardBlock(const CardGrid& grid, const RecorderState& s, CardExportRange range,
                          const UseStoredValue& useStored = {});

// Code page 932 has no place for some characters (accented Latin letters, emoji, rare kanji
// outside JIS): each such character (a surrogate pair counting as one) becomes the geta mark
// "〓", the sign Japanese print uses for a character it cannot show. A zero character (only
// in a damaged or foreign card) becomes the mark as well: a zero byte would make the file
// unreadable as text, for the file correction as for any other reader. The characters typed
// in their JIS form (〜 and six others) take the code page's own form (CodePageForms).
inline constexpr char16_t kCp932Replacement = u'〓';
QByteArray EncodeCardText(const QString& text);
// The text a reader of a card file gets back for a card text: what the card holds, in the
// form the file could carry. A field equal to it is the card's text unchanged.
QString ToCodePage932(const QString& text);
// Length of a text in bytes of code page 932 after that replacement.
int Cp932Length(const QString& text);
// The file's bytes: code page 932 without byte-order mark, CR LF after every line.
QByteArray EncodeCardFile(const QStringList& lines);

enum class CardFileFormat { Unknown, Text, Csv };
// ".txt" or ".csv", whatever the case of the letters.
CardFileFormat FormatOfName(const QString& path);

// Writes the card in the buffer from the grid; the old file stays whole when this fails.
SaveResult WriteCardFile(const QString& path, CardFileFormat format, const CardGrid& grid,
                         const RecorderState& s, CardExportRange range,
                         const UseStoredValue& useStored = {});

// The employees on the board in board order: column by column from the left, within a column
// from the top; empty cells skipped.
QList<int> BoardOrder(const RecorderState& s);

// What the browse tool is started on.
struct BrowseFile {
    SaveResult saved;
    QString path; // TCJ00.csv, absolute
    int lastColumn = 0;
    int days = 0;
    QString firstName; // display name of the first card in the file; empty for none
    // The three start arguments: file path, LastColumn, number of days.
    QStringList Arguments() const;
    // The title of a browse window open on the same employees' file.
    QString WindowTitle() const;
};

// The files of every card: save-all and the browse hand-off.
class CardFiles {
public:
    // set: the options' values, where the save-all option and its folder are kept.
    CardFiles(RecorderState& state, CorrectionLog& log, const Clock& clock, const SetValues& set);

    // Every employee's card of the range, in board order, each block followed by an empty
    // line. A card that cannot be read is left out and named in the operation log, so that
    // no employee's times appear under another's name. The card buffer holds afterwards what
    // it held before (a card window open over midnight keeps its card).
    SaveResult WriteAllCards(CardExportRange range, const QString& path,
                             QString* firstName = nullptr);

    // The save-all option ("ATsv") is on and its folder ("ATd") exists; a missing folder is
    // written to the operation log.
    bool CheckSaveAllFolder();
    QString SaveAllFolder() const;
    // The folder + yymmdd.csv of the moment.
    QString SaveAllPath() const;
    // Both months of every card into the dated file, when the option is on. A failure goes
    // to the operation log only. Called when the main window closes and at each day change
    // before the new date is taken.
    void SaveAllCards();

    // TCJ00.csv in the data folder for one month (previous or current).
    BrowseFile WriteBrowseFile(CardExportRange month);

private:
    RecorderState& s_;
    CorrectionLog& log_;
    const Clock& clock_;
    const SetValues& set_;
    CardGrid grid_; // its own, so that an open card window keeps its texts
};

// Starts the browse tool (programFolder + "Tabulo") on the file, then brings a browse window
// already open on the same first employee to the front. False when the tool would not start
// (missing): nothing is shown then.
bool StartBrowseTool(ProgramLauncher& launcher, const QString& programFolder,
                     const BrowseFile& file);
