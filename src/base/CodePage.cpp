#include "base/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
const char* CodecName(CodePage page) {
    switch (page) {
    case CodePage::Cp932:
        return "windows-31j";
    case CodePage::EucJp:
        return "EUC-JP";
    case CodePage::Iso2022Jp:
        return "ISO-2022-JP";
    case CodePage::Utf8:
        break;
    }
    return "UTF-8";
}
} // namespace

namespace {
// True when the code page holds every character of the text.
bool Fits(QStringView text, CodePage page) {
    QStringEncoder encoder(CodecName(page), QStringConverter::Flag::Stateless);
    (void)QByteArray(encoder(text));
    return !encoder.hasError();
}
} // namespace

QString CodePageForms(const QString& text, CodePage page) {
    if (page != CodePage::Cp932)
        return text;
    // The JIS form and the character the code page's own bytes read back as.
    static constexpr char16_t kForms[][2] = {
        {u'\u301C', u'\uFF5E'}, // 〜 WAVE DASH → ～ (81 60)
        {u'\u2212', u'\uFF0D'}, // − MINUS SIGN → － (81 7C)
        {u'\u2016', u'\u2225'}, // ‖ DOUBLE VERTICAL LINE → ∥ (81 61)
        {u'\u2014', u'\u2015'}, // — EM DASH → ― (81 5C)
        {u'\u00A2', u'\uFFE0'}, // ¢ → ￠ (81 91)
        {u'\u00A3', u'\uFFE1'}, // £ → ￡ (81 92)
        {u'\u00AC', u'\uFFE2'}, // ¬ → ￢ (81 CA)
    };
    QString out = text;
    for (const auto& form : kForms)
        out.replace(QChar(form[0]), QChar(form[1]));
    return out;
}

QString ReplaceUnencodable(const QString& original, CodePage page, QChar replacement) {
    const QString text = CodePageForms(original, page);
    if (page == CodePage::Utf8 || Fits(text, page))
        return text;
    // Line by line, and character by character only in a line that does not fit: a file of
    // thousands of lines with one such character stays quick.
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype newline = text.indexOf(u'\n', start);
        const qsizetype end = newline < 0 ? text.size() : newline + 1;
        const QStringView line = QStringView(text).sliced(start, end - start);
        if (Fits(line, page)) {
            out += line;
        } else {
            for (qsizetype i = 0; i < line.size();) {
                const qsizetype n = line[i].isHighSurrogate() && i + 1 < line.size() &&
                                            line[i + 1].isLowSurrogate()
                                        ? 2
                                        : 1;
                const QStringView one = line.sliced(i, n);
                if (Fits(one, page))
                    out += one;
                else
                    out += replacement;
                i += n;
            }
        }
        start = end;
    }
    return out;
}

QByteArray EncodeText(const QString& original, CodePage page, QChar replacement) {
    if (page == CodePage::Utf8)
        return original.toUtf8();
    const QString text = CodePageForms(original, page);
    QStringEncoder encoder(CodecName(page), QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return text.toUtf8();
    QByteArray bytes = encoder(text);
    if (!encoder.hasError())
        return bytes;
    // The converter puts a sequence of its own for a character the code page lacks (FC FC in
    // code page 932, which no reader shows as anything). Such a character becomes the
    // replacement, and the text is converted again in one piece, so that a stateful code page
    // (ISO-2022-JP) keeps track of its character sets.
    QStringEncoder again(CodecName(page), QStringConverter::Flag::Stateless);
    return again(ReplaceUnencodable(text, page, replacement));
}

QString DecodeText(QByteArrayView bytes, CodePage page) {
    if (page == CodePage::Utf8)
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(CodecName(page), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder(bytes);
}

QString DecodeTextFile(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    if (bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE) {
        QStringDecoder d(QStringConverter::Utf16LE);
        return d(bytes.sliced(2));
    }
    if (bytes.size() >= 2 && uchar(bytes[0]) == 0xFE && uchar(bytes[1]) == 0xFF) {
        QStringDecoder d(QStringConverter::Utf16BE);
        return d(bytes.sliced(2));
    }
    return DecodeText(bytes, CodePage::Cp932);
}
