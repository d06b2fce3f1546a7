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

QByteArray EncodeHtmlPage(const QStringList& lines, int outputCodePage, bool convertEncoding) {
    CodePage page = CodePage::Cp932;
    if (convertEncoding) {
        switch (outputCodePage) {
        case kCodePageEucJp:
            page = CodePage::EucJp;
            break;
        case kCodePageIso2022Jp:
            page = CodePage::Iso2022Jp;
            break;
        case kCodePageUtf8:
            page = CodePage::Utf8;
            break;
        default:
            break;
        }
    }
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
    return EncodeText(text, page);
}
