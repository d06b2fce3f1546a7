#include "browse/StartArgs.h"

#include "base/Helpers.h"

using namespace Qt::StringLiterals;

namespace {
// The value of argument index, or nullopt-like false with a notice when it is unusable.
bool ReadArg(const QStringList& args, qsizetype index, int low, int high, int* value) {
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
    start.blockRows = days + 5;
    return start;
}
