// Text for the glyphs that the PDF writer leaves without: it maps a font's glyphs back to
// text through the characters of the Basic Multilingual Plane only, so a character past it
// (𠮷, U+20BB7, in a name) is drawn but missing from the page's text, and searching or
// copying the PDF loses it. Whoever draws the glyphs knows which character each stands for;
// this adds those mappings to the fonts' ToUnicode maps.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>

// By font (its BaseFont name in the PDF), the character of each glyph that needs one, by
// the glyph's number in the document's subset of that font (its CID).
using PdfGlyphText = QHash<QByteArray, QMap<int, char32_t>>;

// The document with the mappings added as an incremental update: a new version of each
// ToUnicode map that gains one, appended with its cross-reference section, every byte
// before it as written. Glyphs the writer mapped already keep their text. A document whose
// fonts are not laid out as the writer lays them out comes back unchanged.
QByteArray AddPdfGlyphText(const QByteArray& pdf, const PdfGlyphText& extra);
