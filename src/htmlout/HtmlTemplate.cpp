#include "htmlout/HtmlTemplate.h"

#include "base/FileIO.h"

#include <QFileInfo>

#include <optional>

using namespace Qt::StringLiterals;

QStringList DefaultTemplateLines() {
    return {
        u"<html>"_s,
        u"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">"_s,
        u"<head>"_s,
        u"<title>デフォルトのＨＴＭＬ</title>"_s,
        u"</head>"_s,
        u"<body>"_s,
        u"<h1>デフォルトのＨＴＭＬ</h1>"_s,
        u"起動時に、変換元.html が（マイ）ドキュメントの \\Pontrec "
        u"フォルダに無いときや開けないときは、"
        u"これが 変換元.html または、その変換結果となります。本来の 変換元.html があれば、"
        u"それで上書き保存してください。本来の 変換元.html が無いときは、この 変換元.html "
        u"をメモ帳などで開き、「デフォルトのＨＴＭＬ」の語句を２箇所適切な語句に変更し、"
        u"この説明文の部分を削除して、上書き保存してください。<br><br>"_s,
        u"更新： ≪更新日時≫<br>"_s,
        u"更新時点の出勤者と退勤者の数： ≪出勤退勤者数≫"_s,
        u"<h2>出退表示ボード</h2>"_s,
        u"≪下記のセル≫"_s,
        u"<table>"_s,
        u"  <tr>"_s,
        u"    <td>グループＡ</td>"_s,
        u"    <td>グループＢ</td>"_s,
        u"  </tr>"_s,
        u"  <tr>"_s,
        u"    <td>社員Ａ</td>"_s,
        u"    <td>社員Ｂ</td>"_s,
        u"  </tr>"_s,
        u"</table>"_s,
        u"</body>"_s,
        u"</html>"_s,
    };
}

namespace {
// The first line from `from` on that contains `what` (ignoring case), or -1.
int FindLine(const QStringList& lines, QStringView what, int from) {
    for (int k = std::max(from, 0); k < lines.size(); ++k)
        if (lines[k].contains(what, Qt::CaseInsensitive))
            return k;
    return -1;
}
} // namespace

void MarkKeywords(HtmlTemplate& t) {
    t.marks.clear();
    const auto find = [&t](QStringView key) {
        const int k = FindLine(t.lines, key, 0);
        if (k >= 0)
            t.marks.append({k, int(t.lines[k].indexOf(key)), int(key.size())});
        return k;
    };
    t.dateLine = find(kKeyDate);
    t.countLine = find(kKeyCount);
    t.tableLine = find(kKeyTable);
    t.listLine = find(kKeyList);

    t.rowsFirst = t.rowsLast = -1;
    if (t.tableLine >= 0) {
        t.rowsFirst = FindLine(t.lines, u"<TR", t.tableLine + 1);
        if (t.rowsFirst >= 0) {
            const int end = FindLine(t.lines, u"</TABLE>", t.rowsFirst + 1);
            if (end >= 0) {
                // The last "</TR>" before the table's end closes the rows the board replaces;
                // without one the rows run to the end line itself.
                t.rowsLast = end;
                for (int k = end - 1; k >= t.rowsFirst - 1; --k)
                    if (t.lines[k].contains(u"</TR>", Qt::CaseInsensitive)) {
                        t.rowsLast = k;
                        break;
                    }
            }
        }
    }
    if (t.rowsFirst < 0 || t.rowsLast < 0) {
        t.tableLine = -1;
        t.rowsFirst = t.rowsLast = -1;
    } else {
        for (int k = t.rowsFirst; k <= t.rowsLast; ++k)
            t.marks.append({k, 0, -1});
    }
}

namespace {
// The names and aliases a page declares its character set by, compared without regard to
// case: the labels browsers accept for the four character sets the page is written in, and
// the names other programs write (Java's EUC_JP, Windows' windows-31j and cp932).
std::optional<CodePage> CodePageOfName(QStringView name) {
    static const struct {
        QStringView name;
        CodePage codePage;
    } names[] = {
        {u"shift_jis", CodePage::Cp932},   {u"shift-jis", CodePage::Cp932},
        {u"sjis", CodePage::Cp932},        {u"x-sjis", CodePage::Cp932},
        {u"ms_kanji", CodePage::Cp932},    {u"csshiftjis", CodePage::Cp932},
        {u"windows-31j", CodePage::Cp932}, {u"cswindows31j", CodePage::Cp932},
        {u"ms932", CodePage::Cp932},       {u"cp932", CodePage::Cp932},
        {u"euc-jp", CodePage::EucJp},      {u"euc_jp", CodePage::EucJp},
        {u"eucjp", CodePage::EucJp},       {u"x-euc-jp", CodePage::EucJp},
        {u"cseucpkdfmtjapanese", CodePage::EucJp},
        {u"iso-2022-jp", CodePage::Iso2022Jp}, {u"csiso2022jp", CodePage::Iso2022Jp},
        {u"utf-8", CodePage::Utf8},        {u"utf8", CodePage::Utf8},
        {u"unicode-1-1-utf-8", CodePage::Utf8},
    };
    for (const auto& n : names)
        if (name.compare(n.name, Qt::CaseInsensitive) == 0)
            return n.codePage;
    return std::nullopt;
}
} // namespace

CodePage DetectOutputCodePage(const QStringList& lines) {
    const QString text = lines.join(u"\r\n"_s);
    const qsizetype at = text.indexOf(u"charset", 1, Qt::CaseInsensitive);
    if (at < 0)
        return CodePage::Cp932;
    const QStringView after = QStringView(text).mid(at + 7, 20);
    // The four names as they have always been found: anywhere in the 20 characters after the
    // word, in this order.
    const struct {
        QStringView name;
        CodePage codePage;
    } names[] = {{u"Shift_JIS", CodePage::Cp932},
                 {u"EUC_JP", CodePage::EucJp},
                 {u"iso-2022-jp", CodePage::Iso2022Jp},
                 {u"UTF-8", CodePage::Utf8}};
    for (const auto& n : names)
        if (after.contains(n.name, Qt::CaseInsensitive))
            return n.codePage;
    // Otherwise the value the word is given (charset=EUC-JP, charset = "x-sjis") by any of
    // its names, when it lies within the same 20 characters.
    qsizetype i = at + 7;
    auto skip = [&](auto pred) {
        while (i < text.size() && pred(text[i]))
            ++i;
    };
    skip([](QChar c) { return c.isSpace(); });
    if (i < text.size() && text[i] == u'=')
        ++i;
    skip([](QChar c) { return c.isSpace() || c == u'"' || c == u'\''; });
    const qsizetype start = i;
    skip([](QChar c) {
        return (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == u'-' || c == u'_' ||
               c == u'.' || c == u':';
    });
    if (i > at + 7 + after.size())
        return CodePage::Cp932;
    return CodePageOfName(QStringView(text).mid(start, i - start)).value_or(CodePage::Cp932);
}

TemplateReadResult ReadTemplate(const QString& path, HtmlTemplate& t) {
    TemplateReadResult r;
    if (!QFileInfo::exists(path)) {
        r.status = TemplateStatus::Missing;
        t.lines = DefaultTemplateLines();
    } else if (auto lines = ReadTextFile(path, &r.error)) {
        t.lines = *lines;
    } else {
        r.status = TemplateStatus::Unreadable;
        t.lines = DefaultTemplateLines();
    }
    MarkKeywords(t);
    t.outputCodePage = DetectOutputCodePage(t.lines);
    return r;
}
