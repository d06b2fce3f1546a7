// The texts the log window lists: the correction history of employees by kind, the
// operation entries, and the title of a saved listing.
#pragma once

#include "cards/CorrectionLog.h"

#include <QStringList>

// The board's employee names, column by column from the left, empty cells skipped.
QStringList BoardNames(const RecorderState& s);
// The first employee (101..208) of that display name; 0 when none.
int EmployeeOfName(const RecorderState& s, const QString& name);
// One listed line per correction entry of the employee found with the kind set.
// False when the scan met an entry it could not read (the lines before it are kept).
bool ListCorrections(CorrectionLog& log, const RecorderState& s, const QString& name, int kinds,
                     QStringList* lines);
// "mm/dd aaa hh:mm:ss" and the text of every operation entry, in log order.
QStringList OperationLines(const QStringList& entries);
// The heading line of a saved listing.
QString ListingTitle(int kinds, const QString& target, const QDateTime& now);
QStringList ListingFileLines(int kinds, const QString& target, const QDateTime& now,
                             const QStringList& lines);
inline const QString kListingFileName = QStringLiteral(u"タイムカード訂正ログ.txt");
