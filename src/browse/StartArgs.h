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
};

// args are the arguments after the program name. Without any, the card file is
// documents + "/TCJ00.csv". A second or third argument that is missing, not a number or out of
// range (a last column of 1 … 25, 1 … 31 days) falls back to its default and adds a notice.
StartArgs ParseStartArgs(const QStringList& args, const QString& documents);
