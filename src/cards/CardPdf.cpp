#include "cards/CardPdf.h"

#include "cards/CardFiles.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace {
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

const QColor kSundayColor(255, 0, 0);
const QColor kSaturdayColor(0, 0, 255);
const QColor kMissingColor(255, 0, 0);
const QColor kHolidayFill(255, 232, 232);
const QColor kHeadingFill(226, 226, 226);
const QColor kLineColor(96, 96, 96);

QFont GothicFont(qreal size) {
    // The workplace's fixed-pitch Gothic; its name stands for the IPA font here.
    QFont f(u"ＭＳ ゴシック"_s);
    f.setPixelSize(qRound(size));
    return f;
}

// The font's name as the PDF writer names it: its PostScript name, from the font's name
// table, blanks as underscores.
QByteArray PdfFontName(const QRawFont& font) {
    const QByteArray t = font.fontTable("name");
    const auto u16 = [&](qsizetype at) {
        return at >= 0 && at + 2 <= t.size() ? (uchar(t[at]) << 8) | uchar(t[at + 1]) : -1;
    };
    const int count = u16(2), strings = u16(4);
    QByteArray name;
    for (int i = 0; i < count && strings >= 0; ++i) {
        const qsizetype r = 6 + 12 * qsizetype(i);
        const int platform = u16(r), nameId = u16(r + 6), length = u16(r + 8), offset = u16(r + 10);
        if (nameId != 6 || length < 0 || offset < 0)
            continue;
        const QByteArray raw = t.mid(strings + offset, length);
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
    return name.replace(' ', '_');
}
} // namespace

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

namespace {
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
} // namespace

struct CardSheetLayout {
    TextBlock displayName, legalName, memo;
    qreal rowHeight = kMaxRowHeight;
    int cellType = int(kCellFont);
    // The cells not drawn as one line of the cell type: wrapped, set smaller, two values,
    // or cut short with a note.
    QHash<CellKey, TextBlock> cells;
    // The lines of the notes: first those under the table, then those of each page that
    // continues them.
    QList<QList<Ink>> notePages{{}};
};

namespace {
// Widths of the page's columns, left to right: date, memo, the times columns, 勤務 and the
// remarks taking the rest.
QList<qreal> ColumnWidths(int lastColumn) {
    const qreal width = kRight - kLeft;
    const int timesColumns = lastColumn - 2;
    const qreal date = 230, memo = 250, work = 200;
    const qreal times = timesColumns == 4 ? 170 : 220;
    QList<qreal> w{date, memo};
    for (int i = 0; i < timesColumns; ++i)
        w << times;
    w << work << width - date - memo - work - times * timesColumns;
    return w;
}

QList<qreal> ColumnLefts(const QList<qreal>& widths) {
    QList<qreal> xs{kLeft};
    for (const qreal w : widths)
        xs << xs.back() + w;
    return xs;
}

// Page columns: the grid's up to its last times column, then 勤務, then the remarks.
int PageColumn(int gridColumn, int lastColumn) {
    return gridColumn < lastColumn ? gridColumn : gridColumn + 1;
}

// An even cell type: the half-width advance is then a whole number of dots too.
int CellType(qreal rowHeight) {
    return int(std::min(kCellFont, rowHeight * 0.6)) / 2 * 2;
}

QColor LabelColor(const QString& label, bool holiday) {
    const QChar weekday = label.size() >= 7 ? label[6] : QChar();
    if (weekday == u'日' || holiday)
        return kSundayColor;
    if (weekday == u'土')
        return kSaturdayColor;
    return Qt::black;
}

// Lines no wider than width, where the text allows: Japanese breaks between any two
// characters, Latin words between words where it can; a line separator always breaks.
QList<QString> WrapLines(const QString& text, const QFont& font, qreal width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<QString> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines
            << text.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed();
    }
    layout.endLayout();
    return lines;
}

// The inks, each on lines of its own, in the largest type from size down to kMinType that
// fits the box; a block without lines when none does.
TextBlock FitBlock(CardTextShaper& shaper, const QList<Ink>& inks, int size, const QSizeF& box) {
    for (int type = size; type >= kMinType; --type) {
        const QFont font = GothicFont(type);
        const qreal lineHeight = QFontMetricsF(font).height();
        const int room = int((box.height() - 2) / lineHeight);
        TextBlock block{type, {}, inks};
        bool fits = room >= inks.size();
        for (int i = 0; i < inks.size() && fits; ++i) {
            const QString& text = inks[i].text;
            if (!text.contains(QChar::LineSeparator) && shaper.Width(text, font) <= box.width()) {
                block.lines << TextBlock::Line{text, i, {}};
                continue;
            }
            for (const QString& line : WrapLines(text, font, box.width())) {
                fits = fits && shaper.Width(line, font) <= box.width();
                block.lines << TextBlock::Line{line, i, {}};
            }
        }
        if (fits && block.lines.size() <= room)
            return block;
    }
    return {};
}

// One line of the ink in type size: as much of its text as fits width with the note's
// reference after it.
TextBlock CutBlock(CardTextShaper& shaper, const Ink& ink, int size, qreal width,
                   const QString& reference) {
    const QFont font = GothicFont(size);
    qsizetype fits = 0, tooLong = ink.text.size();
    while (tooLong - fits > 1) {
        const qsizetype mid = (fits + tooLong) / 2;
        if (shaper.Width(ink.text.left(mid) + reference, font) <= width)
            fits = mid;
        else
            tooLong = mid;
    }
    if (fits > 0 && ink.text[fits - 1].isHighSurrogate())
        --fits; // never half a character
    return TextBlock{size, {TextBlock::Line{ink.text.left(fits), 0, reference}}, {ink}};
}

// What a cell of the page shows: its text, or, with a pending correction, the stored value
// struck through (a deletion) or beside the new time (a change of a time). A memo or remark
// changed shows its new text only: the figures never depend on them.
QList<Ink> CellInks(const CardSheet& sheet, int column, int row) {
    const QString text = sheet.grid.Cell(column, row);
    const CardMark mark = sheet.markOf ? sheet.markOf(column, row) : CardMark::Unchanged;
    if (mark == CardMark::Unchanged)
        return text.isEmpty() ? QList<Ink>() : QList<Ink>{Ink{text, Qt::black, {}}};
    const QColor color = MarkColor(mark, Qt::black);
    const QString stored = sheet.pending.value({column, row});
    if (text.isEmpty())
        return stored.isEmpty() ? QList<Ink>() : QList<Ink>{Ink{stored, Qt::black, color}};
    const bool time = column >= 2 && column < sheet.grid.ColumnCount() - 1;
    if (time && !stored.isEmpty() && stored != text)
        return {Ink{stored, Qt::black, color}, Ink{text, color, {}}};
    return {Ink{text, color, {}}};
}

// Lays a sheet out: the heading's texts in their boxes, the row height that leaves room for
// the notes under the table, every cell that needs more than one line of the cell type, and
// the notes, those that do not fit under the table on pages of their own.
class SheetLayouter {
  public:
    SheetLayouter(CardTextShaper& shaper, const CardSheet& sheet) : shaper_(shaper), s_(sheet) {}

    CardSheetLayout Layout() {
        const int lines = s_.last - s_.first + 2; // the heading row and the days
        const qreal usable = kContentBottom - kTableTop - kTotalsGap - kTotalsHeight;
        Pass(std::min(kMaxRowHeight, std::floor(usable / lines)));
        // Notes under the table take their room from the rows, as far as the rows can give.
        const qreal withNotes = std::floor((usable - NotesHeight(NoteLineCount())) / lines);
        if (withNotes < l_.rowHeight)
            Pass(std::max(kMinRowHeight, withNotes));
        const QList<Ink> noteLines = NoteLines();
        const qreal below = kContentBottom - (kTableTop + lines * l_.rowHeight + kTotalsGap +
                                              kTotalsHeight + kNotesGap);
        const qsizetype first = std::max<qsizetype>(0, qsizetype(below / kNoteLine));
        l_.notePages = {noteLines.mid(0, first)};
        const qsizetype perPage = qsizetype((kContentBottom - kTableTop) / kNoteLine);
        for (qsizetype i = first; i < noteLines.size(); i += perPage)
            l_.notePages << noteLines.mid(i, perPage);
        return l_;
    }

  private:
    struct Note {
        QString text;
        Ink ink;
    };

    static qreal NotesHeight(qsizetype lines) { return lines ? kNotesGap + lines * kNoteLine : 0; }

    // Everything that depends on the row height, at rowHeight.
    void Pass(qreal rowHeight) {
        l_.rowHeight = rowHeight;
        l_.cellType = CellType(rowHeight);
        l_.cells.clear();
        notes_.clear();
        numbered_ = 0;
        if (!s_.pending.isEmpty())
            notes_ << Note{u"※ 未確定の訂正（青・紫の字）を含みます。取消線は訂正前の記録です。"
                           u"勤務と合計は訂正前の記録によります。"_s,
                           {}};
        const qreal nameRight = kStampsLeft - kHeadingGap -
                                shaper_.Width(s_.monthText, GothicFont(kMonthType)) - kHeadingGap;
        l_.displayName =
            Heading(s_.displayName, kNameType, QSizeF(nameRight - kLeft, kNameHeight), u"名前"_s);
        const qreal headingWidth = kStampsLeft - kHeadingGap - kLeft;
        l_.legalName = Heading(s_.legalName, kLegalType, QSizeF(headingWidth, kLegalHeight),
                               u"書類上の氏名"_s);
        l_.memo = Heading(s_.memo, kMemoType, QSizeF(headingWidth, kMemoHeight), u"メモ"_s);

        const CardGrid& grid = s_.grid;
        const int lastColumn = grid.ColumnCount() - 1;
        const QList<qreal> widths = ColumnWidths(lastColumn);
        const QFont cellFont = GothicFont(l_.cellType);
        const auto room = [&](int pageColumn) {
            return QSizeF(widths[pageColumn] - 2 * kTextPad, rowHeight);
        };
        for (int r = s_.first; r <= s_.last; ++r) {
            for (int c = 1; c <= lastColumn; ++c) {
                const QList<Ink> inks = CellInks(s_, c, r);
                if (inks.isEmpty())
                    continue;
                const int pc = PageColumn(c, lastColumn);
                if (inks.size() == 1 && !inks[0].strike.isValid() &&
                    shaper_.Width(inks[0].text, cellFont) <= room(pc).width())
                    continue; // one line of the cell type
                TextBlock block = FitBlock(shaper_, inks, l_.cellType, room(pc));
                if (!block.Fits()) {
                    const QString label = grid.Cell(0, r) + u' ' + grid.Cell(c, 0);
                    block = CutBlock(shaper_, inks.last(), l_.cellType, room(pc).width(),
                                     AddNote(label, inks.last()));
                }
                l_.cells.insert({pc, r}, block);
            }
            const DayFigures& day = s_.work.days.value(r - s_.first);
            const QString work = DayWorkText(day).replace(u' ', QChar::LineSeparator);
            if (work.contains(QChar::LineSeparator))
                l_.cells.insert(
                    {lastColumn, r},
                    FitBlock(shaper_, {Ink{work, day.missingPunch ? kMissingColor : Qt::black, {}}},
                             l_.cellType, room(lastColumn)));
        }
    }

    // A text of the heading in its box: smaller type, then more lines; cut short with a
    // note when it does not fit even so.
    TextBlock Heading(const QString& text, int type, const QSizeF& box, const QString& label) {
        if (text.isEmpty())
            return {};
        const Ink ink{text, Qt::black, {}};
        const TextBlock block = FitBlock(shaper_, {ink}, type, box);
        if (block.Fits())
            return block;
        return CutBlock(shaper_, ink, type, box.width(), AddNote(label, ink));
    }

    // A note with the whole of a text; returns its reference.
    QString AddNote(const QString& label, const Ink& ink) {
        const QString reference = u"※%1"_s.arg(++numbered_);
        notes_ << Note{reference + u' ' + label + u'　' + ink.text, ink};
        return reference;
    }

    QList<Ink> NoteLines() {
        QList<Ink> lines;
        const QFont font = GothicFont(kNoteType);
        for (const Note& note : std::as_const(notes_))
            for (const QString& line : WrapLines(note.text, font, kRight - kLeft))
                lines << Ink{line, note.ink.color, note.ink.strike};
        return lines;
    }
    qsizetype NoteLineCount() { return NoteLines().size(); }

    CardTextShaper& shaper_;
    const CardSheet& s_;
    CardSheetLayout l_;
    QList<Note> notes_;
    int numbered_ = 0;
};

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

void CardPainter::Heading(const CardSheet& sheet, bool continued) {
    const CardSheetLayout& l = *sheet.layout;
    const QFont monthFont = GothicFont(kMonthType);
    const qreal monthLeft = kStampsLeft - kHeadingGap - TextWidth(sheet.monthText, monthFont);
    DrawBlock(QRectF(kLeft, kNameTop, monthLeft - kHeadingGap - kLeft, kNameHeight), l.displayName,
              false);
    DrawText(monthLeft, kMargin + 60, sheet.monthText, monthFont, Qt::black);
    p_.setPen(QPen(Qt::black, 5));
    p_.drawLine(QPointF(kLeft, kRuleY), QPointF(kStampsLeft - kHeadingGap, kRuleY));
    if (continued) {
        DrawText(kLeft, kLegalTop + 50, u"注記（続き）"_s, GothicFont(kLegalType), Qt::black);
        return;
    }
    const qreal width = kStampsLeft - kHeadingGap - kLeft;
    DrawBlock(QRectF(kLeft, kLegalTop, width, kLegalHeight), l.legalName, false);
    DrawBlock(QRectF(kLeft, kMemoTop, width, kMemoHeight), l.memo, false);

    // The stamp boxes of the employee (本人) and of whoever approves the card (承認).
    const QFont captionFont = GothicFont(34);
    const QFontMetricsF cfm(captionFont);
    const qreal stampBottom = kMargin + kStampCaption + kStampSize;
    p_.fillRect(QRectF(kStampsLeft, kMargin, 2 * kStampSize, kStampCaption), kHeadingFill);
    for (int i = 0; i < 2; ++i) {
        const QString caption = i == 0 ? u"本人"_s : u"承認"_s;
        const qreal x = kStampsLeft + i * kStampSize;
        DrawText(x + (kStampSize - TextWidth(caption, captionFont)) / 2,
                 kMargin + (kStampCaption + cfm.ascent() - cfm.descent()) / 2, caption, captionFont,
                 Qt::black);
    }
    p_.setPen(QPen(Qt::black, 4));
    p_.drawRect(QRectF(kStampsLeft, kMargin, 2 * kStampSize, stampBottom - kMargin));
    p_.drawLine(QPointF(kStampsLeft + kStampSize, kMargin),
                QPointF(kStampsLeft + kStampSize, stampBottom));
    p_.drawLine(QPointF(kStampsLeft, kMargin + kStampCaption),
                QPointF(kRight, kMargin + kStampCaption));
}

void CardPainter::Notes(const QList<Ink>& lines, qreal top) {
    const QFont font = GothicFont(kNoteType);
    const QFontMetricsF fm(font);
    qreal baseline = top + (kNoteLine - fm.height()) / 2 + fm.ascent();
    for (const Ink& line : lines) {
        DrawInkLine(kLeft, baseline, line.text, line, font);
        baseline += kNoteLine;
    }
}

void CardPainter::Footer(int number, int count, const QDate& printed) {
    // The day of printing and the page's place in the document.
    const QFont footFont = GothicFont(32);
    DrawText(kLeft, kFooterBaseline, u"印刷日 "_s + printed.toString(u"yyyy/MM/dd"_s), footFont,
             Qt::black);
    const QString pageText = u"%1 / %2"_s.arg(number).arg(count);
    DrawText(kRight - TextWidth(pageText, footFont), kFooterBaseline, pageText, footFont,
             Qt::black);
}

void CardPainter::Page(const CardSheet& sheet, int part, int number, int count,
                       const QDate& printed) {
    QPainter& p = p_;
    const CardSheetLayout& l = *sheet.layout;
    Heading(sheet, part > 0);
    if (part > 0) {
        Notes(l.notePages.value(part), kTableTop);
        Footer(number, count, printed);
        FlushText();
        return;
    }

    const CardGrid& grid = sheet.grid;
    const int first = sheet.first, last = sheet.last;
    const int lastColumn = grid.ColumnCount() - 1;
    const int workColumn = lastColumn;
    const QList<qreal> widths = ColumnWidths(lastColumn);
    const QList<qreal> xs = ColumnLefts(widths);
    const qreal rowH = l.rowHeight;
    const QFont cellFont = GothicFont(l.cellType);
    const QFontMetricsF fm(cellFont);
    const qreal baseOffset = (rowH + fm.ascent() - fm.descent()) / 2;

    // column: a page column; times and spans centred, other text from the left.
    const auto drawCell = [&](int column, int row, qreal top, const QString& text,
                              const QColor& color, bool centred) {
        const auto block = l.cells.constFind({column, row});
        if (block != l.cells.cend()) {
            DrawBlock(QRectF(xs[column] + kTextPad, top, widths[column] - 2 * kTextPad, rowH),
                      *block, centred);
            return;
        }
        if (text.isEmpty())
            return;
        const qreal advance = TextWidth(text, cellFont);
        const qreal x =
            centred ? xs[column] + (widths[column] - advance) / 2 : xs[column] + kTextPad;
        DrawText(x, top + baseOffset, text, cellFont, color);
    };

    // The heading row, shaded like the grid's fixed cells. A flat grey: a gradient would
    // put a shading object of its own on every page.
    p.fillRect(QRectF(kLeft, kTableTop, kRight - kLeft, rowH), kHeadingFill);
    for (int c = 0; c <= lastColumn; ++c)
        drawCell(PageColumn(c, lastColumn), 0, kTableTop, grid.Cell(c, 0), Qt::black,
                 c >= 2 && c < lastColumn);
    drawCell(workColumn, 0, kTableTop, u"勤務"_s, Qt::black, true);

    p.fillRect(QRectF(kLeft, kTableTop + rowH, widths[0], rowH * (last - first + 1)),
               QColor(240, 240, 240));
    qreal top = kTableTop + rowH;
    for (int r = first; r <= last; ++r, top += rowH) {
        const QString label = grid.Cell(0, r);
        const bool isHoliday = !sheet.holidayChar.isEmpty() && grid.Cell(1, r) == sheet.holidayChar;
        if (isHoliday)
            p.fillRect(QRectF(kLeft, top, kRight - kLeft, rowH), kHolidayFill);
        DrawText(kLeft + kTextPad, top + baseOffset, label, cellFont, LabelColor(label, isHoliday));
        for (int c = 1; c <= lastColumn; ++c) {
            const CardMark mark = sheet.markOf ? sheet.markOf(c, r) : CardMark::Unchanged;
            drawCell(PageColumn(c, lastColumn), r, top, grid.Cell(c, r), MarkColor(mark, Qt::black),
                     c >= 2 && c < lastColumn);
        }
        const DayFigures& day = sheet.work.days.value(r - first);
        drawCell(workColumn, r, top, DayWorkText(day), day.missingPunch ? kMissingColor : Qt::black,
                 true);
    }

    // The rules: thin between cells, heavier around the table and under the heading.
    const qreal bottom = top;
    QList<QLineF> rules;
    for (qreal y = kTableTop + rowH; y < bottom - 1; y += rowH)
        rules << QLineF(kLeft, y, kRight, y);
    for (int c = 1; c < xs.size() - 1; ++c)
        rules << QLineF(xs[c], kTableTop, xs[c], bottom);
    p.setPen(QPen(kLineColor, 2));
    p.drawLines(rules);
    p.setPen(QPen(Qt::black, 5));
    p.drawRect(QRectF(kLeft, kTableTop, kRight - kLeft, bottom - kTableTop));
    p.drawLine(QPointF(kLeft, kTableTop + rowH), QPointF(kRight, kTableTop + rowH));

    // The month's totals under the table: captions shaded, each followed by its value, in one
    // row as wide as the table.
    const qreal totalsTop = bottom + kTotalsGap;
    const MonthWork& w = sheet.work;
    const QString values[] = {QString::number(w.daysWorked) + u"日"_s, HoursText(w.totalMinutes),
                              QString::number(w.missingDays) + u"日"_s, HoursText(w.overtime),
                              HoursText(w.night), HoursText(w.holiday)};
    const QString captions[] = {u"出勤日数"_s, u"勤務時間合計"_s, u"打刻漏れ"_s,
                                u"時間外"_s,   u"深夜"_s,         u"休日"_s};
    constexpr int kTotals = 6;
    // The totals keep the table's full type whatever the rows gave up for notes.
    const QFont totalsFont = GothicFont(kCellFont);
    const QFontMetricsF tfm(totalsFont);
    // The value boxes are as wide as the widest value, and at least as "00:00"; the room left
    // is shared out among the boxes.
    qreal valueText = TextWidth(u"00:00"_s, totalsFont);
    for (const QString& v : values)
        valueText = std::max(valueText, TextWidth(v, totalsFont));
    qreal texts = 0;
    for (const QString& c : captions)
        texts += TextWidth(c, totalsFont) + valueText;
    const qreal room = kRight - kLeft - texts;
    const qreal pad = std::min(kTextPad, room / (4 * kTotals));
    const qreal share = (room - 4 * kTotals * pad) / (2 * kTotals);
    qreal x = kLeft;
    QList<QLineF> totalRules;
    for (int i = 0; i < kTotals; ++i) {
        const qreal captionW = TextWidth(captions[i], totalsFont) + 2 * pad + share;
        const qreal valueW = valueText + 2 * pad + share;
        p.fillRect(QRectF(x, totalsTop, captionW, kTotalsHeight), kHeadingFill);
        const qreal textBase = totalsTop + (kTotalsHeight + tfm.ascent() - tfm.descent()) / 2;
        DrawText(x + pad, textBase, captions[i], totalsFont, Qt::black);
        x += captionW;
        totalRules << QLineF(x, totalsTop, x, totalsTop + kTotalsHeight);
        const QColor color = i == 2 && w.missingDays > 0 ? kMissingColor : Qt::black;
        DrawText(x + (valueW - TextWidth(values[i], totalsFont)) / 2, textBase, values[i],
                 totalsFont, color);
        x += valueW;
        if (i < kTotals - 1)
            totalRules << QLineF(x, totalsTop, x, totalsTop + kTotalsHeight);
    }
    p.setPen(QPen(kLineColor, 2));
    p.drawLines(totalRules);
    p.setPen(QPen(Qt::black, 4));
    p.drawRect(QRectF(kLeft, totalsTop, x - kLeft, kTotalsHeight));

    Notes(l.notePages.value(0), totalsTop + kTotalsHeight + kNotesGap);
    Footer(number, count, printed);
    // The text last, over the shading and the rules.
    FlushText();
}
} // namespace

std::pair<int, int> CardPdfRows(const RecorderState& s, CardPdfMonth month) {
    const CardRowRange rows =
        RowsOf(s, month == CardPdfMonth::Previous ? CardExportRange::PreviousMonth
                                                  : CardExportRange::CurrentMonth);
    return {rows.first, rows.last};
}

QString CardPdfMonthText(const RecorderState& s, CardPdfMonth month) {
    const CalendarValues& c = s.calendar;
    const bool prev = month == CardPdfMonth::Previous;
    return u"%1年%2月分"_s.arg(prev ? c.prevYear : c.year).arg(prev ? c.prevMonth : c.month);
}

CardPages::CardPages(QDateTime printedAt, WorkBasis basis)
    : printedAt_(std::move(printedAt)), basis_(std::move(basis)),
      shaper_(std::make_unique<CardTextShaper>()) {}
CardPages::~CardPages() = default;
CardPages::CardPages(CardPages&&) noexcept = default;
CardPages& CardPages::operator=(CardPages&&) noexcept = default;

void CardPages::Add(const RecorderState& s, const CardGrid& grid, CardPdfMonth month,
                    const CardMarkOf& markOf) {
    const TTCA& h = s.card.Card().header;
    const auto [first, last] = CardPdfRows(s, month);
    CardSheet sheet{h.displayName,
                    h.legalName,
                    h.memo,
                    CardPdfMonthText(s, month),
                    s.master.holidayChar,
                    grid,
                    first,
                    last,
                    CardMonthWork(s, first, last, printedAt_, basis_),
                    markOf,
                    {},
                    {},
                    1};
    if (markOf)
        for (int r = first; r <= last; ++r)
            for (int c = 1; c < grid.ColumnCount(); ++c)
                if (markOf(c, r) != CardMark::Unchanged)
                    sheet.pending.insert({c, r}, CardCellText(s, c, r));
    auto layout = std::make_shared<CardSheetLayout>(SheetLayouter(*shaper_, sheet).Layout());
    sheet.pageCount = int(layout->notePages.size());
    sheet.layout = std::move(layout);
    sheets_.append(std::move(sheet));
}

int CardPages::PageCount() const {
    int count = 0;
    for (const CardSheet& sheet : sheets_)
        count += sheet.pageCount;
    return count;
}

bool CardPages::Paint(QPagedPaintDevice& device, int from, int to, PdfGlyphText* glyphText) const {
    QPainter p;
    if (!p.begin(&device))
        return false;
    // The A4 page in tenths of a millimetre, as large as the paper takes it.
    qreal scale = std::min(device.width() * 254.0 / device.logicalDpiX() / kPageWidth,
                           device.height() * 254.0 / device.logicalDpiY() / kPageHeight);
    if (qAbs(scale - 1) < 0.01)
        scale = 1; // A4 itself, give or take a dot of rounding
    const qreal dpi = device.logicalDpiX() / 254.0;
    CardPainter painter(p, *shaper_);
    const int count = PageCount();
    const int last = to > 0 ? std::min(to, count) : count;
    int number = 0;
    bool firstDrawn = true;
    for (const CardSheet& sheet : sheets_) {
        for (int part = 0; part < sheet.pageCount; ++part) {
            ++number;
            if (number < std::max(from, 1) || number > last)
                continue;
            if (!firstDrawn)
                device.newPage();
            firstDrawn = false;
            p.resetTransform();
            p.scale(dpi * scale, dpi * scale);
            painter.Page(sheet, part, number, count, printedAt_.date());
        }
    }
    if (glyphText)
        *glyphText = painter.GlyphText();
    return p.end();
}

void SetUpCardPdfWriter(QPdfWriter& writer) {
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    writer.setResolution(kResolution);
}

QByteArray CardPages::Pdf() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PdfGlyphText glyphText;
    {
        QPdfWriter writer(&buffer);
        SetUpCardPdfWriter(writer);
        writer.setTitle(u"タイムカード"_s);
        writer.setCreator(u"ポントレック"_s);
        Paint(writer, 1, 0, &glyphText); // without pages: one blank page
    }
    buffer.close();
    return AddPdfGlyphText(bytes, glyphText);
}

CardPages CollectCardPages(RecorderState& s, CardPdfMonth month, const QList<int>& employees,
                           const QDateTime& printedAt, const WorkBasis& basis,
                           QList<int>* unreadable) {
    CardPages pages(printedAt, basis);
    CardGrid grid;
    BuildCardLayout(grid, s);
    for (const int n : employees) {
        if (!s.card.Ensure(n)) {
            if (unreadable)
                *unreadable << n;
            continue;
        }
        FillCardGrid(grid, s);
        pages.Add(s, grid, month);
    }
    return pages;
}

QByteArray CardsPdf(RecorderState& s, CardPdfMonth month, const QList<int>& employees,
                    const QDateTime& printedAt, const WorkBasis& basis, QList<int>* unreadable) {
    return CollectCardPages(s, month, employees, printedAt, basis, unreadable).Pdf();
}

SaveResult SaveCardsPdf(const QString& path, RecorderState& s, CardPdfMonth month,
                        const QList<int>& employees, const QDateTime& printedAt,
                        const WorkBasis& basis, QList<int>* unreadable) {
    return SaveFileBytes(path, CardsPdf(s, month, employees, printedAt, basis, unreadable));
}
