// The card page's text: shaped once and drawn as glyph runs, every glyph given its text in
// the PDF; the painter's primitives the other files draw with.
#include "print/CardPdfLayout.h"

#include "print/PdfGlyphNotes.h"

#include <QFontMetricsF>
#include <QTextLayout>

using namespace Qt::StringLiterals;
using namespace cardpdf;

const CardTextShaper::Shaped& CardTextShaper::Shape(const QString& text, const QFont& font) {
    const std::pair<int, QString> key{font.pixelSize(), text};
    auto it = shaped_.find(key);
    if (it != shaped_.end())
        return *it;
    Shaped s = ShapeInCardFont(text, font);
    if (s.runs.isEmpty()) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        s.runs = layout.glyphRuns();
        s.width = line.isValid() ? line.naturalTextWidth() : 0;
        s.ascent = line.isValid() ? line.ascent() : 0;
        // Blanks draw nothing: leaving their glyphs out keeps them out of the page.
        for (QGlyphRun& run : s.runs) {
            NoteGlyphChars(text, run);
            const QList<quint32> blanks = run.rawFont().glyphIndexesForString(u" \u3000"_s);
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            QList<quint32> keptGlyphs;
            QList<QPointF> keptPositions;
            for (qsizetype i = 0; i < glyphs.size(); ++i)
                if (!blanks.contains(glyphs[i])) {
                    keptGlyphs << glyphs[i];
                    keptPositions << positions[i];
                }
            run.setGlyphIndexes(keptGlyphs);
            run.setPositions(keptPositions);
        }
    }
    return *shaped_.insert(key, s);
}

CardTextShaper::Shaped CardTextShaper::ShapeInCardFont(const QString& text, const QFont& font) {
    // Card texts are kana, kanji, digits and Latin letters, one glyph each in the card's
    // fixed-pitch font: their glyphs and advances come straight from it, without the full
    // shaping a text layout does. Text the font lacks a glyph for (a character from another
    // font, a surrogate pair) is left to the layout.
    auto raw = rawFonts_.find(font.pixelSize());
    if (raw == rawFonts_.end())
        raw = rawFonts_.insert(font.pixelSize(), QRawFont::fromFont(font));
    Shaped s;
    if (!raw->isValid())
        return s;
    const QList<quint32> glyphs = raw->glyphIndexesForString(text);
    if (glyphs.size() != text.size() || glyphs.contains(0))
        return s;
    const QList<QPointF> advances = raw->advancesForGlyphIndexes(glyphs);
    // Blanks draw nothing: leaving their glyphs out keeps them out of the page.
    QList<quint32> kept;
    QList<QPointF> positions;
    qreal x = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (text[i] != u' ' && text[i] != u'\u3000') {
            kept << glyphs[i];
            positions << QPointF(x, raw->ascent());
        }
        x += advances[i].x();
    }
    QGlyphRun run;
    run.setRawFont(*raw);
    run.setGlyphIndexes(kept);
    run.setPositions(positions);
    s.runs << run;
    s.width = x;
    s.ascent = raw->ascent();
    return s;
}

void CardTextShaper::NoteGlyphChars(const QString& text, const QGlyphRun& run) {
    // The PDF writer finds a glyph's text by looking the glyph up among the characters of
    // the Basic Multilingual Plane; the characters past it are noted here, with the glyph
    // the run's font has for them.
    for (const char32_t c : text.toUcs4()) {
        if (c <= 0xFFFF)
            continue;
        const QList<quint32> glyph = run.rawFont().glyphIndexesForString(QString::fromUcs4(&c, 1));
        if (glyph.size() == 1 && glyph[0] != 0 && run.glyphIndexes().contains(glyph[0]))
            glyphChars_[FontName(run.rawFont())].insert(glyph[0], c);
    }
}

const QByteArray& CardTextShaper::FontName(const QRawFont& font) {
    const QString key = font.familyName() + u'\n' + font.styleName();
    auto it = fontNames_.find(key);
    if (it == fontNames_.end())
        it = fontNames_.insert(key, PdfFontName(font));
    return *it;
}

namespace cardpdf {
void CardPainter::DrawText(qreal x, qreal baseline, const QString& text, const QFont& font,
                           const QColor& color) {
    const CardTextShaper::Shaped& s = shaper_.Shape(text, font);
    // Whole dots: a position of the page is written as a number per glyph, and a whole
    // number is a short one.
    const QPointF origin(qRound(x), qRound(baseline - s.ascent));
    for (const QGlyphRun& run : s.runs) {
        const QRawFont font = run.rawFont();
        const auto same = [&](const Batch& b) { return b.color == color && b.font == font; };
        // Mostly the same batch as the text before.
        if (lastBatch_ >= batches_.size() || !same(batches_[lastBatch_])) {
            const auto found = std::find_if(batches_.cbegin(), batches_.cend(), same);
            lastBatch_ = found - batches_.cbegin();
            if (found == batches_.cend())
                batches_.append(Batch{color, font, {}, {}});
        }
        Batch& batch = batches_[lastBatch_];
        batch.glyphs.append(run.glyphIndexes());
        for (const QPointF& pos : run.positions())
            batch.positions.append(pos + origin);
    }
}

void CardPainter::DrawInkLine(qreal x, qreal baseline, const QString& text, const Ink& ink,
                              const QFont& font) {
    DrawText(x, baseline, text, font, ink.color);
    if (ink.strike.isValid() && !text.isEmpty()) {
        const qreal y = baseline - QFontMetricsF(font).ascent() * 0.35;
        strikes_ << std::pair{QLineF(x - 4, y, x + TextWidth(text, font) + 4, y), ink.strike};
    }
}

void CardPainter::DrawBlock(const QRectF& box, const TextBlock& block, bool centred) {
    if (!block.Fits())
        return;
    const QFont font = GothicFont(block.size);
    const QFontMetricsF fm(font);
    qreal baseline =
        box.top() + (box.height() - block.lines.size() * fm.height()) / 2 + fm.ascent();
    for (const TextBlock::Line& line : block.lines) {
        const qreal width = TextWidth(line.text + line.tail, font);
        const qreal x = centred ? box.left() + (box.width() - width) / 2 : box.left();
        DrawInkLine(x, baseline, line.text, block.inks[line.ink], font);
        if (!line.tail.isEmpty())
            DrawText(x + TextWidth(line.text, font), baseline, line.tail, font, Qt::black);
        baseline += fm.height();
    }
}

void CardPainter::FlushText() {
    for (const Batch& b : std::as_const(batches_)) {
        if (b.glyphs.isEmpty())
            continue;
        // Number the glyphs as the PDF writer will (its subset of the font starts with
        // glyph 0), and note the text of those it cannot map back.
        const QByteArray& name = shaper_.FontName(b.font);
        QHash<quint32, int>& subset = subsets_[name];
        if (subset.isEmpty())
            subset.insert(0, 0);
        const auto chars = shaper_.GlyphChars().constFind(name);
        for (const quint32 g : b.glyphs) {
            auto at = subset.constFind(g);
            if (at == subset.cend())
                at = subset.insert(g, int(subset.size()));
            if (chars != shaper_.GlyphChars().cend() && chars->contains(g))
                glyphText_[name].insert(*at, chars->value(g));
        }
        QGlyphRun run;
        run.setRawFont(b.font);
        run.setGlyphIndexes(b.glyphs);
        run.setPositions(b.positions);
        p_.setPen(b.color);
        p_.drawGlyphRun(QPointF(0, 0), run);
    }
    batches_.clear();
    lastBatch_ = 0;
    for (const auto& [line, color] : std::as_const(strikes_)) {
        p_.setPen(QPen(color, 3));
        p_.drawLine(line);
    }
    strikes_.clear();
}

} // namespace cardpdf
