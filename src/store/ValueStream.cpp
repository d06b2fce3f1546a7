#include "store/ValueStream.h"

#include "base/CodePage.h"

#include <algorithm>
#include <QtEndian>
#include <cstring>

using namespace Qt::StringLiterals;

QString ValueReadError::InvalidValueText() { return u"プロパティ値が無効です"_s; }
QString ValueReadError::EndOfStreamText() { return u"ストリームからの読み取りエラー"_s; }

void ValueWriter::PutRaw32(qint32 v) {
    char b[4];
    qToLittleEndian<qint32>(v, b);
    out_.append(b, 4);
}

void ValueWriter::PutInt(qint32 v) {
    if (v >= -128 && v <= 127) {
        out_.append(char(vaInt8));
        out_.append(char(qint8(v)));
    } else if (v >= -32768 && v <= 32767) {
        char b[2];
        qToLittleEndian<qint16>(qint16(v), b);
        out_.append(char(vaInt16));
        out_.append(b, 2);
    } else {
        out_.append(char(vaInt32));
        PutRaw32(v);
    }
}

void ValueWriter::PutBool(bool b) { out_.append(char(b ? vaTrue : vaFalse)); }

void ValueWriter::PutDate(double d) {
    char b[8];
    qToLittleEndian<double>(d, b);
    out_.append(char(vaDate));
    out_.append(b, 8);
}

void ValueWriter::PutText(const QString& s) {
    // Most texts of a card are empty or plain ASCII: written without a UTF-8 round trip.
    if (s.isEmpty()) {
        out_.append("\x12\0\0\0\0", 5);
        return;
    }
    const bool plain = std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (plain) {
        if (s.size() <= 255) {
            out_.append(char(vaString));
            out_.append(char(quint8(s.size())));
        } else {
            out_.append(char(vaLString));
            PutRaw32(qint32(s.size()));
        }
        out_.append(s.toLatin1());
        return;
    }
    // A text with an unpaired surrogate (a name cut in the middle of a pair) has no UTF-8
    // form: only UTF-16 gives it back unchanged.
    const QByteArray u = s.isValidUtf16() ? s.toUtf8() : QByteArray();
    if (!u.isEmpty() && u.size() < 2 * s.size()) {
        const bool ascii = std::all_of(u.begin(), u.end(), [](char c) { return uchar(c) < 0x80; });
        if (ascii) {
            if (u.size() <= 255) {
                out_.append(char(vaString));
                out_.append(char(quint8(u.size())));
            } else {
                out_.append(char(vaLString));
                PutRaw32(qint32(u.size()));
            }
        } else {
            out_.append(char(vaUTF8String));
            PutRaw32(qint32(u.size()));
        }
        out_.append(u);
        return;
    }
    out_.append(char(vaWString));
    PutRaw32(qint32(s.size()));
    for (QChar c : s) {
        char b[2];
        qToLittleEndian<quint16>(c.unicode(), b);
        out_.append(b, 2);
    }
}

void ValueWriter::PutBytes(QByteArrayView bytes) { out_.append(bytes.data(), bytes.size()); }

namespace {
bool IsCp932LeadByte(uchar b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
} // namespace

// The writer puts only ASCII under the single-byte tags, and ASCII must come back as it was:
// the code page table maps some control characters (0x1A, 0x1C, 0x7F) to others, which
// would change a name at every save. Only runs of bytes from 0x80 on (never written by
// this program) go through code page 932, a lead byte together with the byte after it.
QString ValueReader::DecodeSingleByteText(QByteArrayView raw) {
    QString text;
    text.reserve(raw.size());
    qsizetype i = 0;
    while (i < raw.size()) {
        if (uchar(raw[i]) < 0x80) {
            text += QChar(char16_t(uchar(raw[i++])));
            continue;
        }
        const qsizetype start = i;
        while (i < raw.size() && uchar(raw[i]) >= 0x80)
            i += IsCp932LeadByte(uchar(raw[i])) && i + 1 < raw.size() ? 2 : 1;
        text += DecodeText(raw.sliced(start, i - start), CodePage::Cp932);
    }
    return text;
}

quint8 ValueReader::ReadByte() {
    if (pos_ >= data_.size())
        throw ValueReadError(ValueReadError::EndOfStreamText());
    return quint8(data_[pos_++]);
}

QByteArrayView ValueReader::Take(qsizetype n) {
    if (n < 0 || n > data_.size() - pos_) {
        pos_ = data_.size();
        throw ValueReadError(ValueReadError::EndOfStreamText());
    }
    QByteArrayView v = data_.sliced(pos_, n);
    pos_ += n;
    return v;
}

qint32 ValueReader::ReadRaw32() { return qFromLittleEndian<qint32>(Take(4).data()); }

qint32 ValueReader::ReadIntPayload(quint8 tag) {
    switch (tag) {
    case vaInt8:
        return qint8(ReadByte());
    case vaInt16:
        return qFromLittleEndian<qint16>(Take(2).data());
    case vaInt32:
        return ReadRaw32();
    default:
        throw ValueReadError(ValueReadError::InvalidValueText());
    }
}

qint32 ValueReader::GetIntOtherwise() { return ReadIntPayload(ReadByte()); }

bool ValueReader::GetBool() { return ReadByte() == vaTrue; }

double ValueReader::GetDate() {
    const quint8 tag = ReadByte();
    if (tag == vaDate)
        return qFromLittleEndian<double>(Take(8).data());
    if (tag == vaInt64)
        return double(qFromLittleEndian<qint64>(Take(8).data()));
    return double(ReadIntPayload(tag));
}

QString ValueReader::GetTextOtherwise() {
    const quint8 tag = ReadByte();
    switch (tag) {
    case vaWString: {
        const qint32 count = ReadRaw32();
        if (count < 0)
            throw ValueReadError(ValueReadError::InvalidValueText());
        // Check the whole payload is there before allocating for it.
        if (qsizetype(count) * 2 > data_.size() - pos_) {
            pos_ = data_.size();
            throw ValueReadError(ValueReadError::EndOfStreamText());
        }
        const QByteArrayView raw = Take(qsizetype(count) * 2);
        QString s(count, Qt::Uninitialized);
        qFromLittleEndian<quint16>(raw.data(), count, s.data());
        return s;
    }
    case vaUTF8String: {
        const qint32 len = ReadRaw32();
        if (len < 0)
            throw ValueReadError(ValueReadError::InvalidValueText());
        return QString::fromUtf8(Take(len));
    }
    case vaString:
    case vaLString: {
        qint32 len = tag == vaString ? qint32(ReadByte()) : ReadRaw32();
        if (len < 0)
            throw ValueReadError(ValueReadError::InvalidValueText());
        return DecodeSingleByteText(Take(len));
    }
    default:
        throw ValueReadError(ValueReadError::InvalidValueText());
    }
}

QByteArray ValueReader::GetBytes(qsizetype n) { return Take(n).toByteArray(); }
