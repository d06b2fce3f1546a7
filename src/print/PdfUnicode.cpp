/*
 * Adds text to the glyphs a PDF's fonts leave unmapped by appending to the file instead of
 * rewriting it. Each Type0 font whose BaseFont name is a key of the request has its uncompressed
 * ToUnicode stream read. MappedCids finds the CIDs it already covers, and each other requested CID
 * gets a bfchar entry built with Utf16Hex. The new streams follow the original bytes, with a
 * cross-reference section of Offset entries and a trailer whose /Prev points to the old one.
 */
#include "print/PdfUnicode.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>

using namespace Qt::StringLiterals;

namespace {
// The CIDs a ToUnicode map gives text to: its bfrange and bfchar entries.
QSet<int> MappedCids(const QByteArray& cmap) {
    QSet<int> mapped;
    // Tokens are read in order: a begin or end keyword switches the kind of entry, a hex string
    // joins the entry being read, and brackets enclose an array destination whose contents are
    // skipped.
    static const QRegularExpression token(
        u"<([0-9A-Fa-f]*)>|\\[|\\]|(begin|end)(bfrange|bfchar)"_s);
    enum class In { None, Range, Char } in = In::None;
    QList<QString> pending; // the hex numbers of the entry being read
    bool inArray = false;
    auto it = token.globalMatch(QString::fromLatin1(cmap));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString t = m.captured(0);
        // Only the keyword alternative fills these groups, and every switch drops a half-read
        // entry, so hex strings outside bfrange and bfchar blocks, such as the codespace range,
        // count for nothing.
        if (!m.captured(2).isEmpty()) {
            in = m.captured(2) == u"end"_s       ? In::None
                 : m.captured(3) == u"bfrange"_s ? In::Range
                                                 : In::Char;
            pending.clear();
            continue;
        }
        if (in == In::None)
            continue;
        if (t == u"["_s) {
            inArray = true;
            continue;
        }
        if (t == u"]"_s) {
            inArray = false;
            pending.clear();
            continue;
        }
        if (inArray)
            continue;
        pending << m.captured(1);
        // A bfchar entry is its source and then its destination, so after <0041> <0041> CID 0x41
        // counts as mapped.
        if (in == In::Char && pending.size() == 2) {
            mapped.insert(pending[0].toInt(nullptr, 16));
            pending.clear();
        } else if (in == In::Range && pending.size() == 2) {
            // The range's first and last CID: every CID between them has text, whether a
            // destination or an array follows.
            for (int cid = pending[0].toInt(nullptr, 16); cid <= pending[1].toInt(nullptr, 16);
                 ++cid)
                mapped.insert(cid);
        } else if (in == In::Range && pending.size() == 3) {
            // The third token of a bfrange is a hex destination, read after the range was already
            // recorded; an array destination instead ends at its closing bracket, which clears the
            // entry.
            pending.clear();
        }
    }
    return mapped;
}

// U+20BB7 becomes its surrogate pair D842 DFB7, written as D842DFB7; a character of the Basic
// Multilingual Plane gives four digits.
QByteArray Utf16Hex(char32_t c) {
    QByteArray hex;
    for (const QChar unit : QString::fromUcs4(&c, 1))
        hex += QByteArray::number(unit.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

// Offset 1234 gives "0000001234 00000 n" with a trailing space and newline, the fixed 20 bytes of
// a cross-reference entry.
QByteArray Offset(qsizetype offset) {
    return QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
}
} // namespace

QByteArray AddPdfGlyphText(const QByteArray& pdf, const PdfGlyphText& extra) {
    if (extra.isEmpty())
        return pdf;
    // Latin-1 turns each byte into one character, so match positions in text are byte offsets into
    // pdf, which the stream slice below relies on.
    const QString text = QString::fromLatin1(pdf);
    // The trailer of the document as written: its size, root, info and cross-references.
    static const QRegularExpression trailerRe(
        u"trailer\\s*<<(.*?)>>\\s*startxref\\s*(\\d+)\\s*%%EOF\\s*$"_s,
        QRegularExpression::DotMatchesEverythingOption);
    // The pattern is anchored at the end of the file, so it reads the last trailer, whose
    // startxref becomes /Prev.
    const QRegularExpressionMatch trailer = trailerRe.match(text);
    if (!trailer.hasMatch())
        return pdf;
    static const QRegularExpression sizeRe(u"/Size\\s+(\\d+)"_s),
        rootRe(u"/Root\\s+(\\d+ \\d+ R)"_s), infoRe(u"/Info\\s+(\\d+ \\d+ R)"_s);
    const QString body = trailer.captured(1);
    const QRegularExpressionMatch size = sizeRe.match(body), root = rootRe.match(body),
                                  info = infoRe.match(body);
    if (!size.hasMatch() || !root.hasMatch())
        return pdf;

    static const QRegularExpression fontRe(u"(?:^|\\n)\\d+ 0 obj\\s*<<\\s*/Type /Font\\s*/Subtype "
                                           u"/Type0\\s*/BaseFont /([^\\s/<>\\[\\]]+)"
                                           u"[^>]*?/ToUnicode (\\d+) 0 R"_s);
    // The leading newline, when added, is counted in the offsets below because they include
    // update.size().
    QByteArray update = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
    QMap<int, qsizetype> written; // object number -> offset of its new version
    auto fonts = fontRe.globalMatch(text);
    while (fonts.hasNext()) {
        const QRegularExpressionMatch font = fonts.next();
        // Fonts are looked up by their BaseFont name exactly as the file writes it.
        const auto wanted = extra.constFind(font.captured(1).toLatin1());
        if (wanted == extra.cend())
            continue;
        const int object = font.captured(2).toInt();
        const QRegularExpression streamRe(
            u"(?:^|\\n)%1 0 obj\\s*<<\\s*/Length (\\d+)\\s*>>\\s*stream\\r?\\n"_s.arg(object));
        const QRegularExpressionMatch stream = streamRe.match(text);
        if (!stream.hasMatch())
            continue; // compressed or laid out otherwise: left as it is
        const QByteArray cmap = pdf.mid(stream.capturedEnd(), stream.captured(1).toLongLong());
        const qsizetype end = cmap.indexOf("endcmap");
        if (end < 0)
            continue;
        // Only entries before endcmap count, and the new blocks go right before it, after every
        // existing mapping.
        const QSet<int> mapped = MappedCids(cmap.left(end));
        QList<QByteArray> entries;
        // Entries come in ascending CID order: CID 42 for U+20BB7 gives <002A> <D842DFB7>.
        for (auto it = wanted->cbegin(); it != wanted->cend(); ++it)
            if (!mapped.contains(it.key()))
                entries << "<" + QByteArray::number(it.key(), 16).rightJustified(4, '0').toUpper() +
                               "> <" + Utf16Hex(it.value()) + ">\n";
        if (entries.isEmpty())
            continue;
        QByteArray added;
        // 250 entries make blocks of 100, 100 and 50.
        for (qsizetype i = 0; i < entries.size(); i += 100) { // at most 100 entries a block
            const QList<QByteArray> block = entries.mid(i, 100);
            added += QByteArray::number(block.size()) + " beginbfchar\n";
            for (const QByteArray& e : block)
                added += e;
            added += "endbfchar\n";
        }
        const QByteArray newMap = cmap.left(end) + added + cmap.mid(end);
        // Where the object will start in the returned bytes: the original, then whatever the
        // update holds so far.
        written.insert(object, pdf.size() + update.size());
        update += QByteArray::number(object) + " 0 obj\n<< /Length " +
                  QByteArray::number(newMap.size()) + " >>\nstream\n" + newMap +
                  "\nendstream\nendobj\n";
    }
    if (written.isEmpty())
        return pdf;
    // Objects keep their numbers, so /Size is unchanged; the section holds the free entry for
    // object 0 and one subsection per rewritten object in ascending number.
    const qsizetype xref = pdf.size() + update.size();
    update += "xref\n0 1\n0000000000 65535 f \n";
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        update += QByteArray::number(it.key()) + " 1\n" + Offset(it.value());
    update += "trailer\n<< /Size " + size.captured(1).toLatin1() + " /Root " +
              root.captured(1).toLatin1() +
              (info.hasMatch() ? " /Info " + info.captured(1).toLatin1() : QByteArray()) +
              " /Prev " + trailer.captured(2).toLatin1() + " >>\nstartxref\n" +
              QByteArray::number(xref) + "\n%%EOF\n";
    return pdf + update;
}
