/*
 * Converts between QDateTime and a count of days since 1899-12-30, whose fraction is the time of
 * day. Zero, non-finite or out-of-range values give an invalid date-time.
 */
#include "base/DateTimeValue.h"

#include <cmath>

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
} // namespace

double DateTimeToValue(const QDateTime& dt) {
    if (!dt.isValid())
        return 0.0;
    const double days = double(kEpoch.daysTo(dt.date()));
    const double frac = double(dt.time().msecsSinceStartOfDay()) / kMsPerDay;
    // Dates before the epoch count the fraction away from it, as the stored form does.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime ValueToDateTime(double value) {
    if (value == 0.0 || !std::isfinite(value) || std::fabs(value) > 3.0e6)
        return {};
    const double whole = std::trunc(value);
    const double frac = std::fabs(value - whole);
    qint64 ms = qint64(std::llround(frac * kMsPerDay));
    qint64 days = qint64(whole);
    // Rounding can carry the fraction up to a whole day: 0.9999999999 rounds to 86400000 ms, which
    // becomes 1899-12-31 00:00.
    if (ms >= qint64(kMsPerDay)) {
        ms -= qint64(kMsPerDay);
        days += value >= 0 ? 1 : -1;
    }
    return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}
