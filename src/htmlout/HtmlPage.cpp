#include "htmlout/HtmlPage.h"

#include "base/CodePage.h"
#include "base/Helpers.h"

using namespace Qt::StringLiterals;

namespace {
// "8 時 5 分 3 秒": the time of day as the page and the status bar write it.
QString TimeOfDayText(const QTime& t) {
    return QString::number(t.hour()) + u" 時 "_s + QString::number(t.minute()) + u" 分 "_s +
           QString::number(t.second()) + u" 秒"_s;
}
} // namespace

QString UpdateTimeText(const QDateTime& now) {
    const QDate d = now.date();
    return QString::number(d.month()) + u" 月 "_s + QString::number(d.day()) + u" 日("_s +
           WeekdayChar(d) + u") "_s + TimeOfDayText(now.time());
}

QString InOutCountText(int in, int out) {
    return u"出勤： "_s + QString::number(in) + u"　退勤： "_s + QString::number(out);
}

QString HtmlStatusText(const QTime& time) { return u" HTML出力： "_s + TimeOfDayText(time); }

QString EscapeHtml(const QString& text) {
    // Qt's escaping covers & < > and "; the apostrophe is added for attributes in single quotes.
    return text.toHtmlEscaped().replace(u'\'', u"&#39;"_s);
}

namespace {
const QString kBlankCell = u"　"_s;

QString CellOrBlank(const QString& text) {
    return text.isEmpty() ? kBlankCell : EscapeHtml(text);
}

void AppendDivs(QStringList& out, const BoardSnapshot& b) {
    for (int c = 0; c <= b.lastColumn; ++c)
        for (int r = 0; r <= b.lastRow; ++r) {
            const BoardCell cell = b.Cell(c, r);
            const QString t = CellOrBlank(cell.text);
            if (r == 0)
                out << u"<div style=\"background-color:maroon; color:white;\">"_s + t + u"</div>"_s;
            else if (cell.in)
                out << u"<div style=\"background-color:green; color:white\">"_s + t + u"</div>"_s;
            else
                out << u"<div>"_s + t + u"</div>"_s;
        }
}

void AppendTable(QStringList& out, const BoardSnapshot& b) {
    out << u"  <tr bgcolor=\"maroon\">"_s;
    for (int c = 0; c <= b.lastColumn; ++c) {
        const QString heading = b.Cell(c, 0).text;
        out << (heading.isEmpty() ? u"     <td>　</td>"_s
                                  : u"     <td><font color=\"white\">"_s + EscapeHtml(heading) +
                                        u"</font></td>"_s);
    }
    out << u"  </tr>"_s;
    for (int r = 1; r <= b.lastRow; ++r) {
        out << u"  <tr>"_s;
        for (int c = 0; c <= b.lastColumn; ++c) {
            const BoardCell cell = b.Cell(c, r);
            if (cell.text.isEmpty())
                out << u"     <td>　</td>"_s;
            else if (cell.in)
                out << u"     <td bgcolor=\"green\"><font color=\"white\">"_s +
                           EscapeHtml(cell.text) + u"</font></td>"_s;
            else
                out << u"     <td>"_s + EscapeHtml(cell.text) + u"</td>"_s;
        }
        out << u"  </tr>"_s;
    }
}

// Where in the page a character stands: a numeric character reference is read as the
// character only in text (and in an element like "title" that reads references).
class HtmlPlace {
public:
    // Moves over the character at `at` of the page.
    void Step(QStringView page, qsizetype at) {
        const QChar c = page[at];
        switch (place_) {
        case Place::Text:
            if (c != u'<')
                return;
            if (page.sliced(at).startsWith(u"<!--")) {
                place_ = Place::Comment;
                skip_ = 3; // "<!-" is not yet the comment's end
            } else if (at + 1 < page.size() &&
                       (page[at + 1].isLetter() || page[at + 1] == u'/' ||
                        page[at + 1] == u'!' || page[at + 1] == u'?')) {
                place_ = Place::Tag;
                quote_ = QChar();
                rawEnd_ = RawEnd(page.sliced(at + 1));
            }
            return;
        case Place::Tag:
            if (!quote_.isNull()) {
                if (c == quote_)
                    quote_ = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote_ = c;
            } else if (c == u'>') {
                place_ = rawEnd_.isEmpty() ? Place::Text : Place::Raw;
            }
            return;
        case Place::Comment:
            if (skip_ > 0)
                --skip_;
            else if (c == u'>' && at >= 2 && page.sliced(at - 2, 3) == u"-->")
                place_ = Place::Text;
            return;
        case Place::Raw:
            if (c == u'<' && page.sliced(at).startsWith(rawEnd_, Qt::CaseInsensitive)) {
                place_ = Place::Tag;
                rawEnd_.clear();
            }
            return;
        }
    }
    bool InText() const { return place_ == Place::Text; }

private:
    enum class Place { Text, Tag, Comment, Raw };
    // The contents of "script" and "style" are not read for references either.
    static QString RawEnd(QStringView afterBracket) {
        for (const char16_t* name : {u"script", u"style"}) {
            const QStringView n(name);
            if (afterBracket.startsWith(n, Qt::CaseInsensitive) &&
                (afterBracket.size() == n.size() || !afterBracket[n.size()].isLetterOrNumber()))
                return u"</"_s + n.toString();
        }
        return QString();
    }
    Place place_ = Place::Text;
    QChar quote_;
    QString rawEnd_;
    int skip_ = 0;
};

// The page with every character the code page lacks written as a numeric character
// reference, which every browser shows as the character; where a reference would not be
// read as one (inside a tag, a comment, a script or a style) a "?" stands instead.
QString ReferenceUnencodable(const QString& page, CodePage codePage) {
    const QChar mark(0xFFFF); // a noncharacter: no code page has it
    const QString marked = ReplaceUnencodable(page, codePage, mark);
    if (!marked.contains(mark))
        return page;
    QString out;
    out.reserve(page.size() + 64);
    HtmlPlace place;
    qsizetype i = 0; // in the page; every character the code page lacks is one mark
    for (qsizetype j = 0; j < marked.size(); ++j) {
        if (marked[j] != mark) {
            place.Step(marked, j);
            out += marked[j];
            ++i;
            continue;
        }
        const bool pair = page[i].isHighSurrogate() && i + 1 < page.size() &&
                          page[i + 1].isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(page[i], page[i + 1])
                                   : char32_t(page[i].unicode());
        if (place.InText() && !(page[i].isSurrogate() && !pair))
            out += u"&#"_s + QString::number(uint(code)) + u";"_s;
        else
            out += u'?';
        i += pair ? 2 : 1;
    }
    return out;
}

void ReplaceFirst(QString& line, QStringView key, const QString& by) {
    const qsizetype at = line.indexOf(key);
    if (at >= 0)
        line.replace(at, key.size(), by);
}
} // namespace

QStringList ConvertTemplateLines(const HtmlTemplate& t, const BoardSnapshot& board,
                                 const QDateTime& now) {
    QStringList out;
    out.reserve(t.lines.size() + (board.lastColumn + 1) * (board.lastRow + 3));
    for (int k = 0; k < t.lines.size(); ++k) {
        QString line = t.lines[k];
        if (k == t.dateLine)
            ReplaceFirst(line, kKeyDate, UpdateTimeText(now));
        if (k == t.countLine)
            ReplaceFirst(line, kKeyCount, InOutCountText(board.in, board.employees - board.in));
        if (k == t.listLine) {
            AppendDivs(out, board);
        } else if (t.tableLine < 0) {
            out << line;
        } else if (k == t.tableLine) {
            ReplaceFirst(line, kKeyTable, QString());
            out << line;
        } else if (k < t.rowsFirst) {
            out << line;
        } else if (k == t.rowsFirst) {
            AppendTable(out, board);
        } else if (k > t.rowsLast) {
            out << line;
        }
        // Lines after the first row up to the last are the template's sample rows: dropped.
    }
    return out;
}

QByteArray EncodeHtmlPage(const QStringList& lines, CodePage outputCodePage,
                          bool convertEncoding) {
    const CodePage page = convertEncoding ? outputCodePage : CodePage::Cp932;
    QString text;
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString& line : lines) {
        text += line;
        text += u"\r\n"_s;
    }
    // One conversion of the whole page: ISO-2022-JP's shifts back to ASCII before every
    // line end come from the converter itself.
    return EncodeText(page == CodePage::Utf8 ? text : ReferenceUnencodable(text, page), page);
}
