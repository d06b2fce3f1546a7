/*
 * Stores the admin password in one of two forms and checks a typed password against either. New
 * passwords become a libsodium Argon2 string through HashPassword. CheckPassword recognises that
 * string by its "$argon2" prefix and verifies it. Any other stored text is read as the older
 * per-character XOR scramble, and a match there is reported as CorrectNeedsRehash so the caller
 * can store a fresh hash.
 */
#include "admin/Password.h"

#include <sodium.h>

using namespace Qt::StringLiterals;

#ifndef PONTREC_LEGACY_PASSWORD_MASK
#define PONTREC_LEGACY_PASSWORD_MASK 0x5A3C
#endif

quint16 LegacyPasswordMask() { return quint16(PONTREC_LEGACY_PASSWORD_MASK); }

QString ScramblePassword(const QString& password, quint16 mask) {
    QString out;
    for (QChar c : password)
        out += QString::number(c.unicode() ^ mask, 16).toUpper().rightJustified(4, u'0');
    return out;
}

QString UnscramblePassword(const QString& stored, quint16 mask, bool* ok) {
    QString out;
    // A length that is not a multiple of four fails before any group is read. One bad group stops
    // the loop, and the whole result is dropped.
    bool good = stored.size() % 4 == 0;
    for (qsizetype i = 0; good && i < stored.size(); i += 4) {
        bool digitOk = false;
        const uint v = stored.mid(i, 4).toUInt(&digitOk, 16);
        good = digitOk;
        out += QChar(char16_t(v ^ mask));
    }
    if (ok)
        *ok = good;
    return good ? out : QString();
}

QString HashPassword(const QString& password) {
    if (sodium_init() < 0)
        return QString();
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), quint64(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(hash);
}

bool IsHashedPassword(const QString& stored) { return stored.startsWith(u"$argon2"_s); }

PasswordCheck CheckPassword(const QString& typed, const QString& stored, quint16 legacyMask) {
    if (stored.isEmpty())
        return PasswordCheck::Wrong;
    if (IsHashedPassword(stored)) {
        if (sodium_init() < 0)
            return PasswordCheck::Wrong;
        const QByteArray hash = stored.toLatin1();
        const QByteArray utf8 = typed.toUtf8();
        return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                        quint64(utf8.size())) == 0
                   ? PasswordCheck::Correct
                   : PasswordCheck::Wrong;
    }
    bool ok = false;
    const QString legacy = UnscramblePassword(stored, legacyMask, &ok);
    // An empty stored text is always Wrong.
    return ok && legacy == typed ? PasswordCheck::CorrectNeedsRehash : PasswordCheck::Wrong;
}
