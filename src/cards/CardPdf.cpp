#include "cards/CardPdf.h"

#include "cards/CardFiles.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace {
// The page is laid out in tenths of a millimetre: 254 dots per inch.
constexpr int kResolution = 254;
constexpr qreal kPageWidth = 2100;
constexpr qreal kPageHeight = 2970;
constexpr qreal kMargin = 150;
constexpr qreal kTableTop = 430;
constexpr qreal kMaxRowHeight = 72;
constexpr qreal kCellFont = 38;
constexpr qreal kTextPad = 14;

const QColor kSundayColor(255, 0, 0);
const QColor kSaturdayColor(0, 0, 255);
const QColor kHolidayFill(255, 232, 232);
const QColor kHeadingFill(226, 226, 226);
const QColor kLineColor(96, 96, 96);

QFont GothicFont(qreal size) {
    // The workplace's fixed-pitch Gothic; its name stands for the IPA font here.
    QFont f(u"ＭＳ ゴシック"_s);
    f.setPixelSize(qRound(size));
    return f;
}

// Column widths across the table: date, memo, the times columns, remarks taking the rest.
QList<qreal> ColumnWidths(int lastColumn) {
    const qreal width = kPageWidth - 2 * kMargin;
    const int timesColumns = lastColumn - 2;
    const qreal date = 230, memo = 300;
    const qreal times = timesColumns == 4 ? 180 : 220;
    QList<qreal> w{date, memo};
    for (int i = 0; i < timesColumns; ++i)
        w << times;
    w << width - date - memo - times * timesColumns;
    return w;
}

// A memo or remark too long for its cell, kept whole: on two lines (or more, if it must) in
// the largest font that lets every line fit the cell. Japanese breaks between any two
// characters, Latin words between words where it can.
struct Wrapped {
    QFont font;
    QList<QString> lines;
};

QList<QString> WrapLines(const QString& text, const QFont& font, qreal width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<QString> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

Wrapped WrapToCell(const QString& text, const QFont& cellFont, const QSizeF& room) {
    QFont f = cellFont;
    for (int size = cellFont.pixelSize(); size > 1; --size) {
        f.setPixelSize(size);
        const QList<QString> lines = WrapLines(text, f, room.width());
        if (lines.size() * QFontMetricsF(f).height() <= room.height() - 2)
            return {f, lines};
    }
    return {f, WrapLines(text, f, room.width())};
}

void DrawWrapped(QPainter& p, const QRectF& cell, const QString& text, const QFont& cellFont,
                 const QColor& color) {
    const Wrapped w = WrapToCell(text, cellFont, cell.size());
    const QFontMetricsF fm(w.font);
    // The lines as one block, centred in the row.
    qreal baseline = cell.top() + (cell.height() - w.lines.size() * fm.height()) / 2 + fm.ascent();
    p.setPen(color);
    p.setFont(w.font);
    for (const QString& line : w.lines) {
        p.drawText(QPointF(cell.left(), baseline), line);
        baseline += fm.height();
    }
}

QColor LabelColor(const QString& label, bool holiday) {
    const QChar weekday = label.size() >= 7 ? label[6] : QChar();
    if (weekday == u'日' || holiday)
        return kSundayColor;
    if (weekday == u'土')
        return kSaturdayColor;
    return Qt::black;
}
} // namespace

std::pair<int, int> CardPdfRows(const RecorderState& s, CardPdfMonth month) {
    const CardRowRange rows = RowsOf(s, month == CardPdfMonth::Previous
                                            ? CardExportRange::PreviousMonth
                                            : CardExportRange::CurrentMonth);
    return {rows.first, rows.last};
}

QString CardPdfMonthText(const RecorderState& s, CardPdfMonth month) {
    const CalendarValues& c = s.calendar;
    const bool prev = month == CardPdfMonth::Previous;
    return u"%1年%2月分"_s.arg(prev ? c.prevYear : c.year).arg(prev ? c.prevMonth : c.month);
}

CardPdf::CardPdf() : buffer_(std::make_unique<QBuffer>(&bytes_)) {
    buffer_->open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(buffer_.get());
    writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    writer_->setResolution(kResolution);
    writer_->setTitle(u"タイムカード"_s);
    writer_->setCreator(u"ポントレック"_s);
}

CardPdf::~CardPdf() = default;

const CardPdf::Shaped& CardPdf::Shape(const QString& text, const QFont& font) {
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

CardPdf::Shaped CardPdf::ShapeInCardFont(const QString& text, const QFont& font) {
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

void CardPdf::DrawText(qreal x, qreal baseline, const QString& text, const QFont& font,
                       const QColor& color) {
    const Shaped& s = Shape(text, font);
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

void CardPdf::FlushText() {
    for (const Batch& b : std::as_const(batches_)) {
        if (b.glyphs.isEmpty())
            continue;
        QGlyphRun run;
        run.setRawFont(b.font);
        run.setGlyphIndexes(b.glyphs);
        run.setPositions(b.positions);
        painter_->setPen(b.color);
        painter_->drawGlyphRun(QPointF(0, 0), run);
    }
    batches_.clear();
    lastBatch_ = 0;
}

void CardPdf::AddPage(const RecorderState& s, const CardGrid& grid, CardPdfMonth month,
                      const MarkOf& markOf) {
    if (!painter_)
        painter_ = std::make_unique<QPainter>(writer_.get());
    else
        writer_->newPage();
    ++pages_;
    QPainter& p = *painter_;
    const TTCA& h = s.card.Card().header;
    const qreal left = kMargin, right = kPageWidth - kMargin;

    // Heading: the display name large, the month at the right, legal name and memo below.
    const QFont nameFont = GothicFont(70), monthFont = GothicFont(56);
    DrawText(left, kMargin + 60, h.displayName, nameFont, Qt::black);
    const QString monthText = CardPdfMonthText(s, month);
    DrawText(right - TextWidth(monthText, monthFont), kMargin + 60, monthText, monthFont,
             Qt::black);
    DrawText(left, kMargin + 145, h.legalName, GothicFont(42), Qt::black);
    DrawText(left, kMargin + 215, h.memo, GothicFont(36), Qt::black);
    p.setPen(QPen(Qt::black, 5));
    p.drawLine(QPointF(left, kMargin + 90), QPointF(right, kMargin + 90));

    const auto [first, last] = CardPdfRows(s, month);
    const int lastColumn = grid.ColumnCount() - 1;
    const QList<qreal> widths = ColumnWidths(lastColumn);
    QList<qreal> xs{left};
    for (const qreal w : widths)
        xs << xs.back() + w;
    const int lines = last - first + 2; // the heading row and the days
    const qreal rowH = std::min(kMaxRowHeight, (kPageHeight - kMargin - kTableTop) / lines);
    // An even size: the half-width advance is then a whole number of dots too.
    const QFont cellFont = GothicFont(int(std::min(kCellFont, rowH * 0.6)) / 2 * 2);
    const QFontMetricsF fm(cellFont);
    const qreal baseOffset = (rowH + fm.ascent() - fm.descent()) / 2;
    const QString holiday = s.master.holidayChar;

    auto drawCell = [&](int column, qreal top, const QString& text, const QColor& color) {
        if (text.isEmpty())
            return;
        const qreal room = widths[column] - 2 * kTextPad;
        const qreal advance = TextWidth(text, cellFont);
        const bool time = column >= 2 && column < lastColumn;
        if (advance > room && !time) {
            DrawWrapped(p, QRectF(xs[column] + kTextPad, top, room, rowH), text, cellFont, color);
            return;
        }
        const qreal x = time ? xs[column] + (widths[column] - advance) / 2 : xs[column] + kTextPad;
        DrawText(x, top + baseOffset, text, cellFont, color);
    };

    // The heading row, shaded like the grid's fixed cells. A flat grey: a gradient would
    // put a shading object of its own on every page.
    p.fillRect(QRectF(left, kTableTop, right - left, rowH), kHeadingFill);
    for (int c = 0; c <= lastColumn; ++c)
        drawCell(c, kTableTop, grid.Cell(c, 0), Qt::black);

    p.fillRect(QRectF(left, kTableTop + rowH, widths[0], rowH * (last - first + 1)),
               QColor(240, 240, 240));
    qreal top = kTableTop + rowH;
    for (int r = first; r <= last; ++r, top += rowH) {
        const QString label = grid.Cell(0, r);
        const bool isHoliday = !holiday.isEmpty() && grid.Cell(1, r) == holiday;
        if (isHoliday)
            p.fillRect(QRectF(left, top, right - left, rowH), kHolidayFill);
        DrawText(left + kTextPad, top + baseOffset, label, cellFont, LabelColor(label, isHoliday));
        for (int c = 1; c <= lastColumn; ++c) {
            const CardMark mark = markOf ? markOf(c, r) : CardMark::Unchanged;
            const QString text = grid.Cell(c, r);
            const QColor color = MarkColor(mark, Qt::black);
            if (text.isEmpty() && mark != CardMark::Unchanged) {
                // A value deleted by a pending correction: struck through, as on screen.
                p.setPen(QPen(color, 3));
                for (const qreal f : {0.38, 0.6})
                    p.drawLine(QPointF(xs[c] + 40, top + rowH * f),
                               QPointF(xs[c + 1] - 40, top + rowH * f));
                continue;
            }
            drawCell(c, top, text, color);
        }
    }

    // The rules: thin between cells, heavier around the table and under the heading.
    const qreal bottom = top;
    QList<QLineF> rules;
    for (qreal y = kTableTop + rowH; y < bottom - 1; y += rowH)
        rules << QLineF(left, y, right, y);
    for (int c = 1; c <= lastColumn; ++c)
        rules << QLineF(xs[c], kTableTop, xs[c], bottom);
    p.setPen(QPen(kLineColor, 2));
    p.drawLines(rules);
    p.setPen(QPen(Qt::black, 5));
    p.drawRect(QRectF(left, kTableTop, right - left, bottom - kTableTop));
    p.drawLine(QPointF(left, kTableTop + rowH), QPointF(right, kTableTop + rowH));
    // The text last, over the shading and the rules.
    FlushText();
}

QByteArray CardPdf::Finish() {
    if (!painter_)
        painter_ = std::make_unique<QPainter>(writer_.get()); // an empty document: one blank page
    painter_->end();
    painter_.reset();
    writer_.reset();
    buffer_->close();
    return bytes_;
}

QByteArray CardsPdf(RecorderState& s, CardPdfMonth month, const QList<int>& employees,
                    QList<int>* unreadable) {
    CardPdf pdf;
    CardGrid grid;
    BuildCardLayout(grid, s);
    for (const int n : employees) {
        if (!s.card.Ensure(n)) {
            if (unreadable)
                *unreadable << n;
            continue;
        }
        FillCardGrid(grid, s);
        pdf.AddPage(s, grid, month);
    }
    return pdf.Finish();
}

SaveResult SaveCardsPdf(const QString& path, RecorderState& s, CardPdfMonth month,
                        const QList<int>& employees, QList<int>* unreadable) {
    return SaveFileBytes(path, CardsPdf(s, month, employees, unreadable));
}
