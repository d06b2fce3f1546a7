// The stored date-time: days since 1899-12-30 00:00 as a double, the fraction being the
// time of day; 0.0 means never.
#pragma once

#include <QDateTime>

double DateTimeToValue(const QDateTime& dt);
// Local date-time of a stored value; an invalid QDateTime for 0.0.
QDateTime ValueToDateTime(double value);
