// The browse tool's three start arguments: card file, index of its last column and number of
// days, with the defaults for a start without arguments.
#pragma once

#include <QString>
#include <QStringList>

struct StartArgs {
    static constexpr int kDefaultLastColumn = 6;
    static constexpr int kDefaultDays = 31;

    QString cardPath;
    int lastColumn = kDefaultLastColumn;
    int blockRows = kDefaultDays + 5; // lines per employee block: days + 5
    QStringList notices;              // what could not be used, for the status bar
    // Started from the desktop menu (--recorder-data) before the recorder has written its
    // TCJ00.csv: there is no card yet, which is no error.
    bool cardMissing = false;
};

// args are the arguments after the program name. Without any, the card file is
// documents + "/TCJ00.csv". A second or third argument that is missing, not a number or out of
// range (a last column of 1 … 25, 1 … 31 days) falls back to its default and adds a notice.
StartArgs ParseStartArgs(const QStringList& args, const QString& documents);

// The card file the recorder wrote last: TCJ00.csv in its data folder. Its last column and
// number of days are read from the file itself (every line of a block but the empty separator
// has LastColumn + 1 fields; the separator ends the first block); what cannot be read keeps
// its default. A missing file sets cardMissing.
StartArgs RecorderDataStartArgs(const QString& dataFolder);

// Last column and number of days of a card file's lines, as RecorderDataStartArgs reads them;
// false (and nothing set) when the lines do not start with a whole block.
bool ReadCardShape(const QStringList& lines, int* lastColumn, int* days);
