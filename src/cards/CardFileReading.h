// Reading an edited time card file back: the file's lines and fields, then the checks that
// tie it to the two months of a card and to one employee (or register a new one from it).
// The file correction window shows the differences; nothing here changes a card.
#pragma once

#include "timeclock/RecorderState.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class MessageService;
class QWidget;

inline constexpr int kFileCorrectionHelp = 160;
// A card file is a few kilobytes; anything far beyond that is not one, and reading it whole
// would only risk the memory of the program.
inline constexpr qint64 kCardFileMaxBytes = 1024 * 1024;

// A card file as read: the three texts of its head and the fields of the lines after it.
struct CardFileData {
    QString path;
    QString fileName; // without folder
    QString displayName;
    QString legalName;
    QString memo;
    // The fields of the file's 4th line (the headings) and of every line after it. Kept as
    // fields, not as one text, so a tab inside a field never moves the fields behind it.
    QList<QStringList> lines;
    double modified = 0.0; // days since 1899-12-30; 0 when unknown

    // Set by MatchCardFile: the grid row of the first day line and the employee.
    int startRow = 0;
    int employeeNo = 0;

    // The day lines: lines[1..]. Line k (from 0) belongs to grid row startRow + k.
    qsizetype DayLines() const { return lines.size() > 0 ? lines.size() - 1 : 0; }
    const QStringList& DayFields(qsizetype k) const { return lines[k + 1]; }
};

// The first n characters of a line whose fields are joined by tabs.
QString LineStart(const QStringList& fields, int n);

// Reads the file (a byte-order mark selects UTF-8 or UTF-16, otherwise code page 932),
// checks its extension and splits the lines into fields. nullopt and the text of the error
// box when the file cannot be used.
std::optional<CardFileData> ReadCardFile(const QString& path, QString* error);
// The same for the bytes of a file already read (path names it); no modification time.
std::optional<CardFileData> ParseCardFile(const QString& path, const QByteArray& bytes,
                                          QString* error);

// A new employee made from a file whose name is on no card.
struct NewEmployeeTexts {
    QString displayName;
    QString keyText; // the key text as the roster lists it
    QString legalName;
    QString memo;
};
struct RegisterOutcome {
    bool ok = false;
    QString message; // what went wrong
};

// What registering from a file needs of the roster, which the time cards cannot reach
// themselves; the main window's wiring sets them.
struct RosterHooks {
    // Whether any key is left for a new employee.
    std::function<bool()> hasFreeKey;
    // The key texts a new employee may be given, in table order.
    std::function<QStringList()> assignableKeys;
    // Registers the employee in the (empty) board cell: new slot, card and board cell.
    std::function<RegisterOutcome(int column, int row, const NewEmployeeTexts&)> registerEmployee;
    explicit operator bool() const { return hasFreeKey && assignableKeys && registerEmployee; }
};

// Where the boxes of matching appear and what the board's selection is.
struct CardFileMatchContext {
    MessageService& messages;
    QWidget* over = nullptr;  // the main window: the centred boxes
    CellPos selected;         // the board's selected cell
    QPoint belowSelectedCell; // top-left corner of the boxes about that cell
    const RosterHooks* roster = nullptr;
};

// The checks of the file against the two months current now and the roster. True when the
// file belongs to an employee: that card is then in the buffer (its pending requests are
// replaced when the window closes). False after a box that said why (or after registering a
// new employee from the file, which is read again to be corrected).
bool MatchCardFile(RecorderState& s, CardFileData& file, const CardFileMatchContext& ctx);
