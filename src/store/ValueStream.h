// The tagged value stream of the master and card files: each value is a one-byte
// type tag followed by its payload, read back by the same sequence of typed calls.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <exception>

// Raised by ValueReader when the bytes do not fit the read asked for.
class ValueReadError : public std::exception {
public:
    explicit ValueReadError(QString text) : text_(std::move(text)), utf8_(text_.toUtf8()) {}
    const QString& Text() const { return text_; }
    const char* what() const noexcept override { return utf8_.constData(); }

    // A tag that does not fit the read.
    static QString InvalidValueText();
    // The data end before the value does.
    static QString EndOfStreamText();

private:
    QString text_;
    QByteArray utf8_;
};

enum ValueTag : quint8 {
    vaInt8 = 0x02,
    vaInt16 = 0x03,
    vaInt32 = 0x04,
    vaString = 0x06,
    vaFalse = 0x08,
    vaTrue = 0x09,
    vaLString = 0x0C,
    vaDate = 0x11,
    vaWString = 0x12,
    vaInt64 = 0x13,
    vaUTF8String = 0x14,
};

// Encodes values into a byte array; the caller writes the finished bytes to disk in one go.
class ValueWriter {
public:
    void PutInt(qint32 v);
    void PutBool(bool b);
    void PutDate(double d);
    void PutText(const QString& s);
    void PutBytes(QByteArrayView bytes);

    const QByteArray& Bytes() const { return out_; }
    QByteArray TakeBytes() { return std::move(out_); }

private:
    void PutRaw32(qint32 v);
    QByteArray out_;
};

// Decodes values from the bytes of a whole file. Every length field is checked against
// what is left before anything is allocated for it.
class ValueReader {
public:
    explicit ValueReader(QByteArrayView data) : data_(data) {}

    // The common cases without a call: the 8- and 16-bit integers of a card's times.
    qint32 GetInt() {
        const qsizetype left = data_.size() - pos_;
        if (left >= 2 && quint8(data_[pos_]) == vaInt8) {
            pos_ += 2;
            return qint8(data_[pos_ - 1]);
        }
        if (left >= 3 && quint8(data_[pos_]) == vaInt16) {
            const auto* p = reinterpret_cast<const uchar*>(data_.data() + pos_ + 1);
            pos_ += 3;
            return qint16(quint16(p[0] | (p[1] << 8)));
        }
        return GetIntOtherwise();
    }
    bool GetBool();
    double GetDate();
    // The common case without a call: an empty text (most of a card's memos and remarks).
    QString GetText() {
        if (data_.size() - pos_ >= 5 && quint8(data_[pos_]) == vaWString && data_[pos_ + 1] == 0 &&
            data_[pos_ + 2] == 0 && data_[pos_ + 3] == 0 && data_[pos_ + 4] == 0) {
            pos_ += 5;
            return QString();
        }
        return GetTextOtherwise();
    }
    QByteArray GetBytes(qsizetype n);

    qsizetype Position() const { return pos_; }
    bool AtEnd() const { return pos_ >= data_.size(); }

private:
    qint32 GetIntOtherwise();
    QString GetTextOtherwise();
    quint8 ReadByte();
    QByteArrayView Take(qsizetype n);
    qint32 ReadRaw32();
    qint32 ReadIntPayload(quint8 tag);
    static QString DecodeSingleByteText(QByteArrayView raw);

    QByteArrayView data_;
    qsizetype pos_ = 0;
};
