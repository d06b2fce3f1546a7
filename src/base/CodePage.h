// Conversion between Unicode and the code pages the data files use.
#pragma once

#include <QByteArray>
#include <QString>

enum class CodePage { Cp932, EucJp, Iso2022Jp, Utf8 };

// Encodes text in the given code page; characters the code page lacks (a surrogate pair
// counting as one) become the replacement, '?' as the system's own conversion writes them.
// Code page 932 first takes the characters it writes in a form of its own to that form
// (CodePageForms).
QByteArray EncodeText(const QString& text, CodePage page = CodePage::Cp932,
                      QChar replacement = u'?');
// Linux input methods type some characters in their JIS form (〜 − ‖ — ¢ £ ¬: U+301C, U+2212,
// U+2016, U+2014, U+00A2, U+00A3, U+00AC), which code page 932 writes in a form of its own
// (81 60, 81 7C, 81 61, 81 5C, 81 91, 81 92, 81 CA), as Windows' conversion does. The text with
// these taken to the characters those bytes read back as (～ － ∥ ― ￠ ￡ ￢); other code pages
// hold them as they are, and the text is returned unchanged.
QString CodePageForms(const QString& text, CodePage page);
// The text with every character the code page lacks replaced (after CodePageForms).
QString ReplaceUnencodable(const QString& text, CodePage page, QChar replacement);
// Decodes bytes of the given code page.
QString DecodeText(QByteArrayView bytes, CodePage page = CodePage::Cp932);
// Decodes a text file's bytes: through its byte-order mark (UTF-8, UTF-16 LE/BE) when it
// has one, else as code page 932.
QString DecodeTextFile(QByteArrayView bytes);
