/*
 * Turns command-line arguments, or the card file the recorder wrote, into a StartArgs: card path,
 * last column and block rows.
 */
#include "browse/StartArgs.h"

#include "base/Csv.h"
#include "base/FileIO.h"
#include "base/Helpers.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
// The value of argument index, or nullopt-like false with a notice when it is unusable.
bool ReadArg(const QStringList& args, qsizetype index, int low, int high, int* value) {
    // A missing argument is unusable too, so a card path alone gives two notices, each quoting an
    // empty value.
    if (index >= args.size())
        return false;
    int v = 0;
    if (!ParsePlatformInt(args[index], &v) || v < low || v > high)
        return false;
    *value = v;
    return true;
}
} // namespace

StartArgs ParseStartArgs(const QStringList& args, const QString& documents) {
    StartArgs start;
    if (args.isEmpty()) {
        start.cardPath = documents + u"/TCJ00.csv"_s;
        return start;
    }
    start.cardPath = args[0];
    int lastColumn = StartArgs::kDefaultLastColumn;
    if (!ReadArg(args, 1, 1, 25, &lastColumn))
        start.notices << u"最終列の引数「%1」が使えないため %2 とします。"_s.arg(
                             args.value(1), QString::number(StartArgs::kDefaultLastColumn));
    int days = StartArgs::kDefaultDays;
    if (!ReadArg(args, 2, 1, 31, &days))
        start.notices << u"日数の引数「%1」が使えないため %2 とします。"_s.arg(
                             args.value(2), QString::number(StartArgs::kDefaultDays));
    start.lastColumn = lastColumn;
    // A block is four heading lines, one line per day and the separator: 31 days give 36 rows.
    start.blockRows = days + 5;
    return start;
}

bool ReadCardShape(const QStringList& lines, int* lastColumn, int* days) {
    // indexOf finds the first empty line, which ends the first block.
    const qsizetype separator = lines.indexOf(QString());
    // Index 4 is the first day line, so a separator before index 5 leaves no day.
    if (separator < 5)
        return false;
    const qsizetype fields = SplitCsvLine(lines.first()).size();
    // E.g. a separator at index 35 gives 31 day lines, and a first line of 7 fields gives a last
    // column of 6.
    const qsizetype dayLines = separator - 4; // lines 1 … 4: name, legal name, memo, titles
    if (fields < 2 || fields > 26 || dayLines > 31)
        return false;
    *lastColumn = int(fields - 1);
    *days = int(dayLines);
    return true;
}

StartArgs RecorderDataStartArgs(const QString& dataFolder) {
    StartArgs start;
    start.cardPath = dataFolder + u"/TCJ00.csv"_s;
    if (!QFileInfo::exists(start.cardPath)) {
        start.cardMissing = true;
        return start;
    }
    // A file that cannot be read is reported when the window reads it.
    const auto lines = ReadTextFile(start.cardPath);
    int lastColumn = 0;
    int days = 0;
    if (lines && ReadCardShape(*lines, &lastColumn, &days)) {
        start.lastColumn = lastColumn;
        start.blockRows = days + 5;
    }
    return start;
}
