// A time conversion table: a user's CSV file mapping ranges of clock times (from the
// "00:00" line down to the "他" line) to value columns. Loading checks the file and collects
// its errors in the order found; ConvertTime looks a time up.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// "8:30", " 08:30 " and "08:30" give "08:30"; anything that is no time of day of the form H:MM
// or HH:MM (24:00, 8.30, 830, ...) gives the empty text. Blanks around the text are trimmed
// with TrimBlanks, so ideographic spaces count as blanks.
QString NormalizeTime(const QString& text);

// A time text moved by delta minutes around the clock, as "hh:mm"; empty when the text is no
// time (the field is then left alone).
QString StepMinute(const QString& text, int delta);

// The time a clipboard text gives for the time field: its first line up to the first TAB,
// normalised; empty when that is no time.
QString TimeFromClipboard(const QString& text);

class ConversionTable {
public:
    static constexpr int kMaxColumns = 26;

    // Reads the lines of a table file and checks them; Errors() lists what is wrong.
    void Load(const QStringList& lines);
    // Reads a table file (through its byte-order mark, else code page 932) and loads it.
    // When the file cannot be read: false, the system's reason in *error, and SetUnreadable.
    bool LoadFile(const QString& path, QString* error = nullptr);
    // The table file could not be read: no rows, and the one error "ファイルが開けず".
    void SetUnreadable();
    // No table chosen: no rows, no errors.
    void Clear();

    // Lines of the file (rows 1 … RowCount()) and their cells: column 1 the first field as
    // checked, columns 2 … 26 the other fields as they are. Out-of-range cells are empty.
    int RowCount() const { return int(rows_.size()); }
    QString Cell(int row, int column) const;
    int UsedColumns() const { return usedColumns_; }
    int ZeroRow() const { return zeroRow_; }
    int OtherRow() const { return otherRow_; }
    const QStringList& Errors() const { return errors_; }
    bool HasErrors() const { return !errors_.isEmpty(); }

    // The value columns for a time text joined by TAB; the "他" row's for a text that is no
    // time. foundRow, when given, receives the row the values came from. Only meaningful for
    // a table without errors.
    QString ConvertTime(const QString& text, int* foundRow = nullptr) const;
    // The part of the grid the lookup reads, drawn white: columns 1 … UsedColumns of rows
    // ZeroRow … OtherRow (from row 1 when there is no "0:00" line).
    bool InActiveArea(int row, int column) const {
        return row >= 1 && column >= 1 && column <= usedColumns_ && row >= zeroRow_ &&
               row <= otherRow_;
    }
    // Cells of columns 2 … UsedColumns of a row joined by TAB, empty cells included.
    QString RowValues(int row) const;

private:
    void AddError(int row, const QString& message);

    QList<QStringList> rows_; // rows_[r - 1][c - 1] is the cell of row r, column c
    QStringList errors_;
    int usedColumns_ = 0;
    int zeroRow_ = 0;
    int otherRow_ = 0;
};
