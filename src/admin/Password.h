// The admin password as the master file keeps it: a salted Argon2id hash. The scrambled form
// of older installations (four hexadecimal digits per character) is still understood, so such
// a password keeps working until it is replaced by the hash at its first successful use.
#pragma once

#include <QString>

// The hexadecimal scramble of older installations, with the mask as this build sets it.
QString ScramblePassword(const QString& password, quint16 mask);
// Empty when the stored text is not a sequence of four-digit hexadecimal groups.
QString UnscramblePassword(const QString& stored, quint16 mask, bool* ok = nullptr);

// The stored form of a new password.
QString HashPassword(const QString& password);
bool IsHashedPassword(const QString& stored);

enum class PasswordCheck { Wrong, Correct, CorrectNeedsRehash };
// Compares exactly (case and width significant) with the stored form.
PasswordCheck CheckPassword(const QString& typed, const QString& stored, quint16 legacyMask);

// The mask this build gives the older scrambled form.
quint16 LegacyPasswordMask();
