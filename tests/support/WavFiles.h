// WAV files made by the tests: a header of the chosen sample format and a short silence.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

enum class WavKind { Pcm, Float, Extensible };

inline QByteArray WavBytes(int bits, WavKind kind = WavKind::Pcm, int channels = 1,
                           int rate = 44100) {
    auto u16 = [](QByteArray& b, quint16 v) {
        char c[2];
        qToLittleEndian(v, c);
        b.append(c, 2);
    };
    auto u32 = [](QByteArray& b, quint32 v) {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
    };
    // Bytes per frame: mono 16-bit gives 2, so the byte rate below is 44100 × 2 = 88200.
    const int block = channels * bits / 8;
    QByteArray fmt;
    // The format tag: 1 for integer PCM, 3 for float, 0xFFFE for extensible.
    u16(fmt, kind == WavKind::Extensible ? 0xFFFE : kind == WavKind::Float ? 3 : 1);
    u16(fmt, quint16(channels));
    u32(fmt, quint32(rate));
    u32(fmt, quint32(rate * block));
    u16(fmt, quint16(block));
    u16(fmt, quint16(bits));
    if (kind == WavKind::Extensible) { // as sox writes anything above 16 bits
        // The extension is 22 bytes: valid bits, a channel mask of 0, then the 16-byte subformat.
        u16(fmt, 22);
        u16(fmt, quint16(bits));
        u32(fmt, 0);
        fmt.append(QByteArray::fromHex("0100000000001000800000aa00389b71")); // PCM
    }
    // 4410 frames of silence, a tenth of a second at the default 44100 Hz.
    const QByteArray data(4410 * block, '\0');
    QByteArray body = "WAVEfmt ";
    u32(body, quint32(fmt.size()));
    body += fmt;
    body += "data";
    u32(body, quint32(data.size()));
    body += data;
    QByteArray file = "RIFF";
    // The RIFF size counts everything after this field: "WAVE" and both chunks.
    u32(file, quint32(body.size()));
    return file + body;
}

inline bool WriteWav(const QString& path, int bits, WavKind kind = WavKind::Pcm) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(WavBytes(bits, kind)) > 0;
}
