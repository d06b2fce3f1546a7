// The card page as its three files draw it (CardPdf.cpp: the page frame, heading and text;
// CardPdfTable.cpp: the table; CardPdfNotes.cpp: the layout of the sheet and its notes):
// sizes, the shaped text, the blocks of text and the painter. Only those files include it.
#pragma once

#include "print/CardPrinter.h"
#include "print/PdfUnicode.h"

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QRawFont>
#include <QSizeF>
#include <QString>

struct CardSheet;

// Text shaped once and drawn as glyphs from then on: a hundred cards repeat the same dates,
// times and words, and shaping is most of what drawing text costs. The layout measures with
// the same shapes the page is drawn with.
class CardTextShaper {
  public:
    struct Shaped {
        QList<QGlyphRun> runs;
        qreal width = 0;
        qreal ascent = 0;
    };
    const Shaped& Shape(const QString& text, const QFont& font);
    qreal Width(const QString& text, const QFont& font) { return Shape(text, font).width; }
    const QByteArray& FontName(const QRawFont& font);
    // Characters past the Basic Multilingual Plane by the glyph drawn for them, by font
    // (PdfFontName): what the PDF writer cannot map back to text itself.
    const QHash<QByteArray, QHash<quint32, char32_t>>& GlyphChars() const { return glyphChars_; }

  private:
    // The quick way for text the card font has every glyph of; no runs: it has not.
    Shaped ShapeInCardFont(const QString& text, const QFont& font);
    void NoteGlyphChars(const QString& text, const QGlyphRun& run);

    QHash<std::pair<int, QString>, Shaped> shaped_;
    QHash<int, QRawFont> rawFonts_; // the card font by pixel size
    QHash<QString, QByteArray> fontNames_;
    QHash<QByteArray, QHash<quint32, char32_t>> glyphChars_;
};

namespace cardpdf {
using namespace Qt::StringLiterals;

// The page is laid out in tenths of a millimetre: 254 dots per inch.
constexpr int kResolution = 254;
constexpr qreal kPageWidth = 2100;
constexpr qreal kPageHeight = 2970;
constexpr qreal kMargin = 150;
constexpr qreal kLeft = kMargin;
constexpr qreal kRight = kPageWidth - kMargin;
constexpr qreal kTableTop = 430;
constexpr qreal kMaxRowHeight = 72;
// With notes under the table the rows give up height, down to this: 3 mm type in the cells.
constexpr qreal kMinRowHeight = 50;
constexpr qreal kCellFont = 38;
constexpr qreal kTextPad = 14;
// Nothing on the page is set smaller than 6 pt (21.2 tenths of a millimetre): what does not
// fit its place at that size goes into a note under the table.
constexpr int kMinType = 22;
// The two stamp boxes at the top right: a caption strip over an 18 mm square.
constexpr qreal kStampSize = 180;
constexpr qreal kStampCaption = 50;
constexpr qreal kStampsLeft = kRight - 2 * kStampSize;
// The heading's texts keep this far from the stamp boxes and from the month.
constexpr qreal kHeadingGap = 40;
constexpr int kNameType = 70, kMonthType = 56, kLegalType = 42, kMemoType = 36;
// Boxes of the heading's texts (top, height): the display name over the heading's rule,
// the legal name and the memo under it, all left of the stamp boxes.
constexpr qreal kNameTop = 145, kNameHeight = 90, kRuleY = kMargin + 90;
constexpr qreal kLegalTop = 250, kLegalHeight = 70, kMemoTop = 322, kMemoHeight = 70;
// Below the table: the month's totals, the notes, then the footer.
constexpr qreal kTotalsGap = 20;
constexpr qreal kTotalsHeight = 65;
constexpr qreal kNotesGap = 12;
constexpr int kNoteType = 30;
constexpr qreal kNoteLine = 34;
constexpr qreal kFooterBaseline = 2905;
constexpr qreal kContentBottom = kFooterBaseline - 40;

inline const QColor kSundayColor(255, 0, 0);
inline const QColor kSaturdayColor(0, 0, 255);
inline const QColor kMissingColor(255, 0, 0);
inline const QColor kHolidayFill(255, 232, 232);
inline const QColor kHeadingFill(226, 226, 226);
inline const QColor kLineColor(96, 96, 96);
inline QFont GothicFont(qreal size) {
    // The workplace's fixed-pitch Gothic; its name stands for the IPA font here.
    QFont f(u"ＭＳ ゴシック"_s);
    f.setPixelSize(qRound(size));
    return f;
}

// A text as the page sets it: its colour, and the colour of the line through it when it is
// a stored value that a pending correction replaces.
struct Ink {
    QString text;
    QColor color = Qt::black;
    QColor strike; // invalid: not struck through
};

// Text set in a box: lines of one size, each line of one ink. A line cut short ends in the
// reference of the note that holds the whole text (tail, drawn black).
struct TextBlock {
    struct Line {
        QString text;
        int ink = 0;
        QString tail;
    };
    int size = 0;
    QList<Line> lines;
    QList<Ink> inks;
    bool Fits() const { return !lines.isEmpty(); }
};

using CellKey = std::pair<int, int>; // page column, grid row

// Widths of the page's columns, left to right: date, memo, the times columns, 勤務 and the
// remarks taking the rest.
QList<qreal> ColumnWidths(int lastColumn);
QList<qreal> ColumnLefts(const QList<qreal>& widths);
// Page columns: the grid's up to its last times column, then 勤務, then the remarks.
int PageColumn(int gridColumn, int lastColumn);
// An even cell type: the half-width advance is then a whole number of dots too.
int CellType(qreal rowHeight);
QColor LabelColor(const QString& label, bool holiday);
// Lines no wider than width, where the text allows: Japanese breaks between any two
// characters, Latin words between words where it can; a line separator always breaks.
QList<QString> WrapLines(const QString& text, const QFont& font, qreal width);
// The inks, each on lines of its own, in the largest type from size down to kMinType that
// fits the box; a block without lines when none does.
TextBlock FitBlock(CardTextShaper& shaper, const QList<Ink>& inks, int size, const QSizeF& box);
// One line of the ink in type size: as much of its text as fits width with the note's
// reference after it.
TextBlock CutBlock(CardTextShaper& shaper, const Ink& ink, int size, qreal width,
                   const QString& reference);
// What a cell of the page shows: its text, or, with a pending correction, the stored value
// struck through (a deletion) or beside the new time (a change of a time).
QList<Ink> CellInks(const CardSheet& sheet, int column, int row);
} // namespace cardpdf

struct CardSheetLayout {
    cardpdf::TextBlock displayName, legalName, memo;
    qreal rowHeight = cardpdf::kMaxRowHeight;
    int cellType = int(cardpdf::kCellFont);
    // The cells not drawn as one line of the cell type: wrapped, set smaller, two values,
    // or cut short with a note.
    QHash<cardpdf::CellKey, cardpdf::TextBlock> cells;
    // The lines of the notes: first those under the table, then those of each page that
    // continues them.
    QList<QList<cardpdf::Ink>> notePages{{}};
};

namespace cardpdf {
// Lays a sheet out: the heading's texts in their boxes, the row height that leaves room for
// the notes under the table, every cell that needs more than one line of the cell type, and
// the notes, those that do not fit under the table on pages of their own.
CardSheetLayout LayOutSheet(CardTextShaper& shaper, const CardSheet& sheet);

// Draws the pages of a document on one painter.
class CardPainter {
  public:
    CardPainter(QPainter& p, CardTextShaper& shaper) : p_(p), shaper_(shaper) {}
    // part 0: the card's page; 1 and on: the pages that continue its notes.
    void Page(const CardSheet& sheet, int part, int number, int count, const QDate& printed);
    // What the PDF writer needs to give every glyph drawn so far its text.
    PdfGlyphText GlyphText() const { return glyphText_; }

  private:
    // Queues text with its baseline's left end at (x, baseline), in colour.
    void DrawText(qreal x, qreal baseline, const QString& text, const QFont& font,
                  const QColor& color);
    qreal TextWidth(const QString& text, const QFont& font) { return shaper_.Width(text, font); }
    // A block's lines, as one block centred in the box's height; each line centred or from
    // the left.
    void DrawBlock(const QRectF& box, const TextBlock& block, bool centred);
    void DrawInkLine(qreal x, qreal baseline, const QString& text, const Ink& ink,
                     const QFont& font);
    void Heading(const CardSheet& sheet, bool continued);
    void Footer(int number, int count, const QDate& printed);
    void Notes(const QList<Ink>& lines, qreal top);
    // Draws the queued text, then the lines struck through it. The glyphs of one font and
    // colour go out as one run: every run costs the page a text object and a colour change,
    // and a page has a thousand glyphs.
    void FlushText();

    struct Batch {
        QColor color;
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    QPainter& p_;
    CardTextShaper& shaper_;
    QList<Batch> batches_;
    qsizetype lastBatch_ = 0;
    QList<std::pair<QLineF, QColor>> strikes_;
    // The order in which the PDF writer meets each font's glyphs, which numbers them in the
    // document: a glyph's place in its font's list.
    QHash<QByteArray, QHash<quint32, int>> subsets_;
    PdfGlyphText glyphText_;
};
} // namespace cardpdf
