// The bytes of TC300.dat: the whole log as lines, every UTF-16 unit scrambled with a fixed
// mask and written as four upper-case hexadecimal digits, on one line.
#pragma once

#include <QByteArray>
#include <QStringList>

// The scrambling only keeps the file from being read at a glance; it protects nothing.
// Every installation's TC300.dat depends on this value: never change it.
inline constexpr quint16 kLogFileMask = 0x5AC3;

inline const QString kLogFileName = QStringLiteral("TC300.dat");

QByteArray EncodeLogFile(const QStringList& entries);

// The lines the file holds. A damaged group of digits costs only the line it falls in;
// *damaged tells whether anything was dropped.
QStringList DecodeLogFile(QByteArrayView bytes, bool* damaged = nullptr);
// Whether the bytes decode whole: what a backup's TC300.dat must do before it is restored.
bool LogFileDecodes(QByteArrayView bytes);
