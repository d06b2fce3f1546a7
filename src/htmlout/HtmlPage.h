// Making the page: the template's lines with the keywords replaced by the time, the counts
// and the board, and the bytes of the file in the template's character set.
#pragma once

#include "htmlout/BoardSnapshot.h"
#include "htmlout/HtmlTemplate.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

// "5 月 15 日(火) 8 時 5 分 3 秒": the time of the output, for "≪更新日時≫".
QString UpdateTimeText(const QDateTime& now);
// "出勤： 3　退勤： 5", for "≪出勤退勤者数≫".
QString InOutCountText(int in, int out);
// The status bar's " HTML出力： 8 時 5 分 3 秒".
QString HtmlStatusText(const QTime& time);
inline constexpr char16_t kHtmlStatusError[] = u" HTML出力： エラー発生";

// Board texts are typed by whoever has the admin password and reach every browser that
// watches the page, so they are escaped; the template's own text is written as it stands.
QString EscapeHtml(const QString& text);

// The page's lines, from the template and the board at `now`.
QStringList ConvertTemplateLines(const HtmlTemplate& t, const BoardSnapshot& board,
                                 const QDateTime& now);

// The file's bytes: every line followed by CR LF, no byte-order mark, in the code page the
// template names when convertEncoding is on, else always in code page 932. A character the
// code page lacks (𠮷 of a name) is written as a numeric character reference (&#134071;),
// or as "?" where a reference is not read (inside a tag, a comment, a script or a style).
QByteArray EncodeHtmlPage(const QStringList& lines, CodePage outputCodePage,
                          bool convertEncoding);
