// Text drawn as glyphs with a note of what the PDF writer cannot map back to characters
// itself (AddPdfGlyphText): the characters past the Basic Multilingual Plane (𠮷), by the
// number the writer gives their glyph in its subset of the font. The writer numbers each
// font's glyphs in the order they are drawn, from glyph 0, so every text of a document has to
// be drawn through one of these for the numbers to hold.
#pragma once

#include "print/PdfUnicode.h"

#include <QByteArray>
#include <QHash>
#include <QString>

class QFont;
class QPainter;
class QPointF;
class QRawFont;

// The font's name as the PDF writer names it: its PostScript name, from the font's name
// table, blanks as underscores.
QByteArray PdfFontName(const QRawFont& font);

class PdfGlyphNotes {
  public:
    // Draws text in font with its baseline's left end at origin.
    void DrawText(QPainter& p, const QPointF& origin, const QString& text, const QFont& font);
    // What the PDF writer needs to give every glyph drawn so far its text.
    const PdfGlyphText& GlyphText() const { return glyphText_; }

  private:
    QHash<QByteArray, QHash<quint32, int>> subsets_; // by font: glyph -> its number
    QHash<QString, QByteArray> fontNames_;
    PdfGlyphText glyphText_;
};
