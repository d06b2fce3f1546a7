/*
 * Lays out a PrintTable once, in the constructor: every cell is wrapped into lines, each row is
 * sized, and the rows are split into pages. Each page is then painted on demand in tenths of a
 * millimetre. Paint scales these units to the device and draws every page through one
 * PdfGlyphNotes. Pdf renders to an A4 landscape QPdfWriter and passes the notes to
 * AddPdfGlyphText.
 */
#include "print/TablePdf.h"

#include "print/PdfGlyphNotes.h"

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
// The page in tenths of a millimetre, as the printed card: 254 dots per inch.
constexpr int kResolution = 254;
// These give kRight 2820, a table top at 350 and rows ending by 1970, so a page holds 1620 units
// of rows, the heading row included.
constexpr qreal kPageWidth = 2970;
constexpr qreal kPageHeight = 2100;
constexpr qreal kMargin = 150;
constexpr qreal kLeft = kMargin, kRight = kPageWidth - kMargin;
constexpr qreal kTitleBaseline = kMargin + 55;
constexpr qreal kRulesTop = kMargin + 85;
constexpr qreal kTableTop = kMargin + 200;
constexpr qreal kFooterBaseline = kPageHeight - 70;
constexpr qreal kContentBottom = kFooterBaseline - 60;
constexpr int kTitleType = 56, kCellType = 32, kNoteType = 30;
constexpr qreal kPad = 12;
constexpr qreal kNoteLine = 36;

const QColor kFlagColor(255, 0, 0);
const QColor kHeadingFill(226, 226, 226);
const QColor kLineColor(96, 96, 96);

QFont GothicFont(int size) {
    QFont f(u"ＭＳ ゴシック"_s);
    f.setPixelSize(size);
    return f;
}

// Text that fits, and empty text, comes back as one line, so every cell takes at least one line;
// longer text breaks at word boundaries where it can, anywhere otherwise, and each line is
// trimmed.
QStringList Wrap(const QString& text, const QFont& font, qreal width) {
    if (text.isEmpty() || QFontMetricsF(font).horizontalAdvance(text) <= width)
        return {text};
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace

TablePages::TablePages(PrintTable table, QDateTime printedAt)
    : documentTitle_(std::move(table.documentTitle)), widths_(std::move(table.widths)),
      numeric_(std::move(table.numeric)), printedAt_(std::move(printedAt)),
      notes_(std::move(table.notes)) {
    heading_ << table.title << table.headingLines;
    const QFont font = GothicFont(kCellType);
    const qreal lineHeight = QFontMetricsF(font).height();
    const QList<qreal> widths = Widths();
    // A row is as tall as its most-wrapped cell: three lines give three line heights plus 24. A
    // row may have no more cells than Widths() has columns.
    const auto rowOf = [&](const QStringList& cells, bool flagged) {
        Row row;
        row.flagged = flagged;
        int lines = 1;
        for (int c = 0; c < cells.size(); ++c) {
            row.cells << Wrap(cells[c], font, widths[c] - 2 * kPad);
            lines = std::max(lines, int(row.cells.back().size()));
        }
        row.height = lines * lineHeight + 2 * kPad;
        return row;
    };
    // Row 0 is the column heading, repeated on every page and never red.
    rows_ << rowOf(table.columns, false);
    for (const PrintTable::Row& r : std::as_const(table.rows))
        rows_ << rowOf(r.cells, r.red);

    // Pages: the heading row on each, then as many rows as fit; the notes under the last.
    const qreal room = kContentBottom - kTableTop - rows_[0].height;
    qsizetype first = 1;
    // A page always takes at least one row, even one taller than the room, so the loop always
    // advances; with no rows the empty check still yields one page, {1, 1}.
    while (first < rows_.size() || pages_.isEmpty()) {
        qreal used = 0;
        qsizetype last = first;
        while (last < rows_.size() && (last == first || used + rows_[last].height <= room))
            used += rows_[last++].height;
        pages_ << std::pair{first, last};
        first = last;
    }
    // Notes are reckoned at two note lines each plus one gap: three notes need 3 × 72 + 36 = 252.
    // If that does not fit under the last page's rows, an extra page without rows holds them.
    const qreal notesHeight = notes_.size() * kNoteLine * 2 + kNoteLine;
    qreal lastUsed = 0;
    for (qsizetype i = pages_.back().first; i < pages_.back().second; ++i)
        lastUsed += rows_[i].height;
    if (!notes_.isEmpty() && lastUsed + notesHeight > room)
        pages_ << std::pair{rows_.size(), rows_.size()};
}

QList<qreal> TablePages::Widths() const {
    QList<qreal> w = widths_;
    qreal used = 0;
    for (const qreal x : std::as_const(w))
        used += x;
    // The last column takes the rest of 2670: widths 400 and 300 leave it 1970.
    w << kRight - kLeft - used;
    return w;
}

bool TablePages::Numeric(int column) const {
    return column < numeric_.size() && numeric_[column];
}

void TablePages::PaintPage(QPainter& p, int page, PdfGlyphNotes& text) const {
    const QFont titleFont = GothicFont(kTitleType);
    const QFont cellFont = GothicFont(kCellType);
    const QFont noteFont = GothicFont(kNoteType);
    const QFontMetricsF fm(cellFont);
    p.setPen(Qt::black);
    text.DrawText(p, QPointF(kLeft, kTitleBaseline), heading_[0], titleFont);
    // heading_ always starts with the title; the lines after it are wrapped to the full width, one
    // note line apart.
    qreal y = kRulesTop + QFontMetricsF(noteFont).ascent();
    for (qsizetype i = 1; i < heading_.size(); ++i)
        for (const QString& line : Wrap(heading_[i], noteFont, kRight - kLeft)) {
            text.DrawText(p, QPointF(kLeft, y), line, noteFont);
            y += kNoteLine;
        }

    const QList<qreal> widths = Widths();
    const auto drawRow = [&](const Row& row, qreal top, bool heading) {
        if (heading)
            p.fillRect(QRectF(kLeft, top, kRight - kLeft, row.height), kHeadingFill);
        p.setPen(row.flagged ? kFlagColor : QColor(Qt::black));
        qreal x = kLeft;
        for (int c = 0; c < row.cells.size(); ++c) {
            qreal base = top + kPad + fm.ascent();
            for (const QString& line : row.cells[c]) {
                const qreal w = fm.horizontalAdvance(line);
                // Heading cells are centred; numeric cells end one pad before the column's right
                // edge; all others start one pad in.
                const qreal tx = heading      ? x + (widths[c] - w) / 2
                                 : Numeric(c) ? x + widths[c] - kPad - w
                                              : x + kPad;
                text.DrawText(p, QPointF(tx, base), line, cellFont);
                base += fm.height();
            }
            x += widths[c];
        }
    };

    const auto [first, last] = pages_[page];
    qreal top = kTableTop;
    drawRow(rows_[0], top, true);
    top += rows_[0].height;
    QList<QLineF> rules;
    for (qsizetype i = first; i < last; ++i) {
        // Thin rules go above each body row and between columns; the frame and the line under the
        // heading are then drawn thicker over them.
        rules << QLineF(kLeft, top, kRight, top);
        drawRow(rows_[i], top, false);
        top += rows_[i].height;
    }
    qreal x = kLeft;
    for (int c = 0; c + 1 < widths.size(); ++c) {
        x += widths[c];
        rules << QLineF(x, kTableTop, x, top);
    }
    p.setPen(QPen(kLineColor, 2));
    p.drawLines(rules);
    p.setPen(QPen(Qt::black, 4));
    p.drawRect(QRectF(kLeft, kTableTop, kRight - kLeft, top - kTableTop));
    p.drawLine(QPointF(kLeft, kTableTop + rows_[0].height),
               QPointF(kRight, kTableTop + rows_[0].height));

    // Notes go only on the last page, one note line below the last row.
    if (page == PageCount() - 1 && !notes_.isEmpty()) {
        p.setPen(Qt::black);
        qreal base = top + kNoteLine + QFontMetricsF(noteFont).ascent();
        for (const QString& note : notes_)
            for (const QString& line : Wrap(note, noteFont, kRight - kLeft)) {
                text.DrawText(p, QPointF(kLeft, base), line, noteFont);
                base += kNoteLine;
            }
    }

    p.setPen(Qt::black);
    const QFont footFont = GothicFont(32);
    text.DrawText(p, QPointF(kLeft, kFooterBaseline),
                  u"印刷日 "_s + printedAt_.date().toString(u"yyyy/MM/dd"_s), footFont);
    // page counts from zero: the first of three pages reads "1 / 3".
    const QString pageText = u"%1 / %2"_s.arg(page + 1).arg(PageCount());
    text.DrawText(
        p, QPointF(kRight - QFontMetricsF(footFont).horizontalAdvance(pageText), kFooterBaseline),
        pageText, footFont);
}

bool TablePages::Paint(QPagedPaintDevice& device, int from, int to,
                       PdfGlyphText* glyphText) const {
    QPainter p;
    if (!p.begin(&device))
        return false;
    // The device's size in tenths of a millimetre, fitted to the 2970 × 2100 page with its
    // proportions kept; within 1% the page is drawn at full size.
    qreal scale = std::min(device.width() * 254.0 / device.logicalDpiX() / kPageWidth,
                           device.height() * 254.0 / device.logicalDpiY() / kPageHeight);
    if (qAbs(scale - 1) < 0.01)
        scale = 1;
    const qreal dpi = device.logicalDpiX() / 254.0;
    // from and to are one-based and inclusive; a to of 0 means through the last page.
    const int last = to > 0 ? std::min(to, PageCount()) : PageCount();
    bool firstDrawn = true;
    // One instance for every page, since the writer numbers each font's glyphs across the whole
    // document.
    PdfGlyphNotes text;
    for (int page = std::max(from, 1) - 1; page < last; ++page) {
        if (!firstDrawn)
            device.newPage();
        firstDrawn = false;
        p.resetTransform();
        p.scale(dpi * scale, dpi * scale);
        PaintPage(p, page, text);
    }
    if (glyphText)
        *glyphText = text.GlyphText();
    return p.end();
}

QByteArray TablePages::Pdf() const {
    QByteArray bytes;
    PdfGlyphText glyphText;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer is gone before the buffer is closed and its bytes are read.
        QPdfWriter writer(&buffer);
        // Zero margins and 254 dots per inch make a device unit one tenth of a millimetre, so
        // Paint's scale is 1.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        writer.setResolution(kResolution);
        writer.setTitle(documentTitle_);
        writer.setCreator(u"ポントレック"_s);
        Paint(writer, 1, 0, &glyphText);
    }
    buffer.close();
    return AddPdfGlyphText(bytes, glyphText);
}
