/*
 * Computes SHA-256 digests in one of two ways. On x86-64 builds with GCC or Clang, Blocks runs the
 * compression through the processor's SHA instructions and DigestWithShaExtensions pads the
 * message around it. Elsewhere, or when the processor lacks those instructions, libsodium's
 * one-shot function is used. Sha256 picks the way and caches the processor check in a
 * function-local static on its first call.
 */
#include "archive/Sha256.h"

#include <QtEndian>
#include <array>
#include <cstring>

#include <sodium.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#define PONTREC_SHA_EXTENSIONS 1
#endif

namespace {

#ifdef PONTREC_SHA_EXTENSIONS
// SHA-256's sixty-four round constants. They are 16-byte aligned because Blocks reads four at a
// time with aligned loads.
alignas(16) constexpr std::array<quint32, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// SSSE3 and SSE4.1 are read from leaf 1 and the SHA flag from leaf 7. All three are needed because
// Blocks also uses byte shuffles, blends and alignr.
bool HasShaExtensions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    const bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19);
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    return ssse3 && sse41 && (b & (1u << 29));
}

// The 64-byte blocks through the processor's SHA instructions. state: a..h.
__attribute__((target("sha,sse4.1,ssse3"))) void Blocks(quint32* state, const uchar* data,
                                                        qsizetype blocks) {
    // Reverses the bytes within each 32-bit word, turning the message's big-endian words into
    // native integers.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
    // The instructions keep the state as the halves ABEF and CDGH rather than ABCD and EFGH. The
    // state is regrouped into that form before the rounds and back after them.
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        __m128i w[4]; // the message schedule, four words a slot, sixteen words in all
        for (int i = 0; i < 4; ++i)
            w[i] = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteSwap);
        // Each pass runs four rounds, two in each sha256rnds2. The second call takes the upper two
        // words of wk, moved down by the 0x0E shuffle.
        for (int g = 0; g < 16; ++g) {
            __m128i wk = _mm_add_epi32(
                w[g & 3], _mm_load_si128(reinterpret_cast<const __m128i*>(kRound.data() + 4 * g)));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, wk);
            wk = _mm_shuffle_epi32(wk, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, wk);
            // The schedule is a ring of four slots. The 16 loaded words plus twelve passes of four
            // new words give all 64, so the last four passes only consume words.
            if (g < 12) {
                // Words 4g+16 .. 4g+19 replace 4g .. 4g+3.
                __m128i t = _mm_sha256msg1_epu32(w[g & 3], w[(g + 1) & 3]);
                t = _mm_add_epi32(t, _mm_alignr_epi8(w[(g + 3) & 3], w[(g + 2) & 3], 4));
                w[g & 3] = _mm_sha256msg2_epu32(t, w[(g + 3) & 3]);
            }
        }
        // Each block's result is added to the state the block started from, as SHA-256 requires.
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    dcba = _mm_blend_epi16(feba, dchg, 0xF0);
    hgfe = _mm_alignr_epi8(dchg, feba, 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), dcba);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), hgfe);
}

QByteArray DigestWithShaExtensions(QByteArrayView bytes) {
    quint32 state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    // Whole blocks are hashed straight from the input, and only the remainder is copied into tail.
    const qsizetype whole = bytes.size() / 64;
    Blocks(state, data, whole);
    // The rest, 0x80, zeros and the length in bits, big-endian, in one or two blocks.
    uchar tail[128] = {};
    const qsizetype rest = bytes.size() - whole * 64;
    if (rest > 0)
        std::memcpy(tail, data + whole * 64, size_t(rest));
    tail[rest] = 0x80;
    // Padding needs one 0x80 byte plus eight length bytes. A remainder of 55 bytes fits in one
    // block with the length at bytes 56 to 63, while 56 or more needs a second block with the
    // length at 120 to 127. Empty input gives one block holding only the padding.
    const qsizetype tailBlocks = rest < 56 ? 1 : 2;
    qToBigEndian<quint64>(quint64(bytes.size()) * 8, tail + tailBlocks * 64 - 8);
    Blocks(state, tail, tailBlocks);
    QByteArray digest(32, Qt::Uninitialized);
    for (int i = 0; i < 8; ++i)
        qToBigEndian<quint32>(state[i], digest.data() + 4 * i);
    return digest;
}
#endif

QByteArray DigestPortable(QByteArrayView bytes) {
    QByteArray digest(crypto_hash_sha256_BYTES, Qt::Uninitialized);
    crypto_hash_sha256(reinterpret_cast<unsigned char*>(digest.data()),
                       reinterpret_cast<const unsigned char*>(bytes.data()), quint64(bytes.size()));
    return digest;
}

} // namespace

QByteArray Sha256(QByteArrayView bytes, Sha256Way way) {
#ifdef PONTREC_SHA_EXTENSIONS
    // Static, so the processor is queried once per run. Sha256HasShaExtensions asks again on each
    // call.
    static const bool extensions = HasShaExtensions();
    if (way != Sha256Way::Portable && extensions)
        return DigestWithShaExtensions(bytes);
#endif
    // ShaExtensions gives an empty array when the instructions are missing or the build has no
    // such path. Best and Portable reach libsodium here.
    if (way == Sha256Way::ShaExtensions)
        return {};
    return DigestPortable(bytes);
}

bool Sha256HasShaExtensions() {
#ifdef PONTREC_SHA_EXTENSIONS
    return HasShaExtensions();
#else
    return false;
#endif
}
