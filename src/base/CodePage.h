// Conversion between Unicode and the code pages the data files use.
#pragma once

#include <QByteArray>
#include <QString>

enum class CodePage { Cp932, EucJp, Iso2022Jp, Utf8 };

// Encodes text in the given code page; characters the code page lacks (a surrogate pair
// counting as one) become the replacement, '?' as the system's own conversion writes them.
QByteArray EncodeText(const QString& text, CodePage page = CodePage::Cp932,
                      QChar replacement = u'?');
// The text with every character the code page lacks replaced.
QString ReplaceUnencodable(const QString& text, CodePage page, QChar replacement);
// Decodes bytes of the given code page.
QString DecodeText(QByteArrayView bytes, CodePage page = CodePage::Cp932);
// Decodes a text file's bytes: through its byte-order mark (UTF-8, UTF-16 LE/BE) when it
// has one, else as code page 932.
QString DecodeTextFile(QByteArrayView bytes);
