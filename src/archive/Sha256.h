// SHA-256 of the archive's sums: through the processor's SHA instructions where it has them
// (a month's figures check every kept month they read), else libsodium's portable code.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

enum class Sha256Way {
    Best,          // the SHA instructions when the processor has them
    Portable,      // libsodium's
    ShaExtensions, // the SHA instructions only: an empty result without them (for tests)
};

// The 32 bytes of the digest.
QByteArray Sha256(QByteArrayView bytes, Sha256Way way = Sha256Way::Best);
bool Sha256HasShaExtensions();
