/*
 * Finds a font's name from its OpenType name table, and draws text as glyph runs. While drawing,
 * it numbers the glyphs in the order each font name first uses them, and for characters above
 * U+FFFF it records which of those numbers shows them.
 */
#include "print/PdfGlyphNotes.h"

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

QByteArray PdfFontName(const QRawFont& font) {
    const QByteArray t = font.fontTable("name");
    // Big-endian 16-bit value at offset at, or -1 past the table's end, so a short header runs no
    // loop.
    const auto u16 = [&](qsizetype at) {
        return at >= 0 && at + 2 <= t.size() ? (uchar(t[at]) << 8) | uchar(t[at + 1]) : -1;
    };
    const int count = u16(2), strings = u16(4);
    QByteArray name;
    for (int i = 0; i < count && strings >= 0; ++i) {
        // Records of 12 bytes follow the 6-byte header; name ID 6 is the PostScript name.
        const qsizetype r = 6 + 12 * qsizetype(i);
        const int platform = u16(r), nameId = u16(r + 6), length = u16(r + 8), offset = u16(r + 10);
        if (nameId != 6 || length < 0 || offset < 0)
            continue;
        const QByteArray raw = t.mid(strings + offset, length);
        // A Unicode or Windows record ends the search; a Macintosh record is kept only until one
        // turns up.
        if (platform == 0 || platform == 3) { // UTF-16, big-endian
            QString s;
            for (qsizetype k = 0; k + 1 < raw.size(); k += 2)
                s += QChar(char16_t((uchar(raw[k]) << 8) | uchar(raw[k + 1])));
            name = s.toLatin1();
            break;
        }
        if (platform == 1)
            name = raw;
    }
    // E.g. "Foo Bar" gives "Foo_Bar"; empty when no record has name ID 6.
    return name.replace(' ', '_');
}

void PdfGlyphNotes::DrawText(QPainter& p, const QPointF& origin, const QString& text,
                             const QFont& font) {
    if (text.isEmpty())
        return;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setNumColumns(int(text.size())); // one line, however long
    layout.endLayout();
    // origin is the baseline, while runs are drawn from the line's top.
    const QPointF topLeft(origin.x(), origin.y() - line.ascent());
    QList<char32_t> wide; // the characters the writer cannot find itself
    for (const char32_t c : text.toUcs4())
        if (c > 0xFFFF)
            wide << c;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QString key = raw.familyName() + u'\n' + raw.styleName();
        auto name = fontNames_.find(key);
        if (name == fontNames_.end())
            name = fontNames_.insert(key, PdfFontName(raw));
        // Glyph 0 takes number 0; e.g. glyphs 40, 12, 40 in a new font get 1, 2, 1.
        QHash<quint32, int>& subset = subsets_[*name];
        if (subset.isEmpty())
            subset.insert(0, 0);
        for (const quint32 g : run.glyphIndexes())
            if (!subset.contains(g))
                subset.insert(g, int(subset.size()));
        // Noted only when the character maps to one nonzero glyph this run draws.
        for (const char32_t c : wide) {
            const QList<quint32> glyph = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
            if (glyph.size() == 1 && glyph[0] != 0 && subset.contains(glyph[0]) &&
                run.glyphIndexes().contains(glyph[0]))
                glyphText_[*name].insert(subset.value(glyph[0]), c);
        }
        p.drawGlyphRun(topLeft, run);
    }
}
