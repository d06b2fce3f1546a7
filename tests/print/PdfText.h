// Reading a PDF back the way a person would: its text through poppler's pdftotext with the
// layout kept (one text line per printed line, pages split by form feeds), and a page as a
// picture through pdftoppm.
#pragma once

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <QXmlStreamReader>

// The lines of every page; empty when the tool is missing or fails.
inline QList<QStringList> PdfPages(const QString& pdf) {
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QList<QStringList> pages;
    for (const QString& page : QString::fromUtf8(p.readAllStandardOutput()).split(u'\f')) {
        QStringList lines = page.split(u'\n');
        lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
        if (!lines.isEmpty())
            pages << lines;
    }
    return pages;
}

// The pages with every line's words one blank apart: the same text on the same lines, without
// the blanks between the words, which pdftotext estimates from the glyphs' positions and a
// printer's resolution rounds apart.
inline QList<QStringList> PdfLineWords(const QList<QStringList>& pages) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QList<QStringList> out;
    for (const QStringList& page : pages) {
        QStringList lines;
        for (const QString& line : page)
            lines << line.trimmed().split(blanks).join(u' ');
        out << lines;
    }
    return out;
}

// A page drawn at 254 dots per inch: one pixel per tenth of a millimetre.
inline QImage PdfPageImage(const QString& pdf, int page, const QString& stem) {
    QProcess p;
    p.start(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"254"_s, u"-f"_s, QString::number(page), u"-l"_s,
                            QString::number(page), u"-singlefile"_s, pdf, stem});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(stem + u".png"_s);
}

// One word of a page with its box, in tenths of a millimetre from the page's top left.
struct PdfWord {
    int page = 0; // from 1
    QString text;
    QRectF box;
};

// Every word of the document as pdftotext finds it, in its reading order.
inline QList<PdfWord> PdfWords(const QString& pdf) {
    QProcess p;
    p.start(u"pdftotext"_s, {u"-bbox"_s, u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QList<PdfWord> words;
    int page = 0;
    QXmlStreamReader xml(p.readAllStandardOutput());
    const qreal toTenthMm = 254.0 / 72.0; // the boxes come in points
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page"_s) {
            ++page;
        } else if (xml.name() == u"word"_s) {
            const auto at = [&](const char16_t* name) {
                return xml.attributes().value(QString::fromUtf16(name)).toDouble() * toTenthMm;
            };
            const QRectF box(QPointF(at(u"xMin"), at(u"yMin")), QPointF(at(u"xMax"), at(u"yMax")));
            words << PdfWord{page, xml.readElementText(), box};
        }
    }
    return words;
}

inline bool HavePoppler() {
    return !QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty() &&
           !QStandardPaths::findExecutable(u"pdftoppm"_s).isEmpty();
}

// The one line of a page that starts with text (after blanks); empty when none or several.
inline QString LineStartingWith(const QStringList& lines, const QString& text) {
    QString found;
    for (const QString& l : lines)
        if (l.trimmed().startsWith(text)) {
            if (!found.isNull())
                return QString();
            found = l;
        }
    return found;
}
