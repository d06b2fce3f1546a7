/*
 * Decides whether a WAV file is one the player can play, and gives the reason in Japanese when it
 * is not. CheckWavFile reads the first 64 KiB, and CheckWavHeader walks the RIFF chunks up to the
 * data chunk, taking the format from the fmt chunk. Only non-extensible integer PCM of 8, 16 or 32
 * bits with at least one channel passes.
 */
#include "ui/WavFile.h"

#include <QFile>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {
constexpr quint16 kPcm = 1;
constexpr quint16 kFloat = 3;
constexpr quint16 kExtensible = 0xFFFE;
// Enough for the header and the chunks that some editors put before "data".
constexpr qint64 kHeaderBytes = 64 * 1024;

quint16 U16(QByteArrayView b, qsizetype at) { return qFromLittleEndian<quint16>(b.data() + at); }
quint32 U32(QByteArrayView b, qsizetype at) { return qFromLittleEndian<quint32>(b.data() + at); }

WavCheck Refused(const QString& reason) { return {false, reason}; }

QString SampleFormat(quint16 tag, int bits) {
    switch (tag) {
    case kPcm:
        return QString::number(bits) + u" ビット整数の PCM"_s;
    case kFloat:
        return QString::number(bits) + u" ビット浮動小数点"_s;
    default:
        return u"圧縮形式（形式番号 "_s + QString::number(tag) + u"）"_s;
    }
}

// "… PCM です" but "… 浮動小数点です": a blank only after a Latin word.
QString FormatIs(const QString& format) {
    // Integer PCM text ends in the Latin "PCM" and gets a blank; the float and compressed texts
    // end in Japanese characters and get none.
    const bool latin = !format.isEmpty() && format.back().unicode() < 0x80;
    return format + (latin ? u" です。"_s : u"です。"_s);
}

const QString kPlayable = u"再生できるのは、拡張形式でない 8・16・32 ビット整数の PCM です。"_s;
} // namespace

WavCheck CheckWavHeader(QByteArrayView b) {
    if (b.size() < 12 || !b.startsWith("RIFF") || !b.sliced(8).startsWith("WAVE"))
        return Refused(u"WAV 形式のファイルではありません。"_s);
    bool haveFormat = false;
    quint16 tag = 0;
    int channels = 0, bits = 0;
    qsizetype at = 12;
    // Each chunk is a 4-byte id followed by a 4-byte little-endian size. Chunks other than fmt and
    // data are skipped, and a later fmt chunk overrides an earlier one.
    while (at + 8 <= b.size()) {
        const QByteArrayView id = b.sliced(at, 4);
        const quint32 size = U32(b, at + 4);
        const qsizetype body = at + 8;
        if (id.startsWith("fmt ")) {
            if (size < 16 || body + 16 > b.size())
                return Refused(u"音の形式を記した部分が壊れています。"_s);
            tag = U16(b, body);
            channels = U16(b, body + 2);
            bits = U16(b, body + 14);
            if (tag == kExtensible) {
                // The real format is the first two bytes of the sub-format's identifier.
                if (size < 40 || body + 26 > b.size())
                    return Refused(u"音の形式を記した部分が壊れています。"_s);
                const quint16 sub = U16(b, body + 24);
                return Refused(u"標本の形式が "_s + SampleFormat(sub, bits) +
                               u"（拡張形式の WAV）です。"_s + kPlayable);
            }
            haveFormat = true;
        } else if (id.startsWith("data")) {
            if (!haveFormat)
                return Refused(u"音の形式を記した部分がありません。"_s);
            // Leaves at on the data chunk's header. A canonical 44-byte file has fmt at 12 (body
            // at 20, size 16) and data at 36, and 36 + 8 fits in 44.
            break;
        }
        // A chunk of size 17 whose body starts at 20 moves on to 20 + 17 + 1 = 38.
        at = body + qsizetype(size) + (size & 1); // chunks are padded to an even length
    }
    if (!haveFormat)
        return Refused(u"音の形式を記した部分がありません。"_s);
    // Also reached when the data chunk lies beyond the bytes read, since only kHeaderBytes are
    // checked.
    if (at + 8 > b.size())
        return Refused(u"音のデータがありません。"_s);
    if (channels < 1)
        return Refused(u"チャンネル数が 0 です。"_s);
    // 24-bit samples are read as 16-bit ones and come out as noise.
    if (tag != kPcm || (bits != 8 && bits != 16 && bits != 32))
        return Refused(u"標本の形式が "_s + FormatIs(SampleFormat(tag, bits)) + kPlayable);
    return {true, QString()};
}

WavCheck CheckWavFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Refused(u"ファイルを開けません。"_s);
    // A failed read yields fewer than 12 bytes, and so gets the not-a-WAV refusal.
    return CheckWavHeader(f.read(kHeaderBytes));
}

QString UnplayableWavText(const WavCheck& check) {
    return u"この WAV ファイルは再生できません。\n"_s + check.reason;
}
