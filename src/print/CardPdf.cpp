/*
 * Lays out and paints time cards on A4 pages and turns them into PDF bytes. CardPages collects one
 * CardSheet per card through Add. Each sheet is laid out once with a shared text shaper and can
 * span several pages, one per note page of its layout. Paint walks the sheets and their parts in
 * order, numbering pages across the whole document, and draws only the range asked for onto any
 * paged device. Pdf drives Paint with a QPdfWriter in memory. CollectCardPages loads each
 * employee's card into the state before Add reads it.
 */
#include "print/CardPdf.h"

#include "cards/CardFiles.h"
#include "print/CardPdfLayout.h"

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
using namespace cardpdf;

namespace cardpdf {
// The month text ends kHeadingGap before the stamp boxes, and the name fills the room left of the
// month. A continued page stops after the rule with a continuation caption; the first page adds
// the legal name, the memo and the two stamp boxes.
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
    // The bottom of the stamp boxes: the caption band, then a stamp square of kStampSize.
    const qreal stampBottom = kMargin + kStampCaption + kStampSize;
    p_.fillRect(QRectF(kStampsLeft, kMargin, 2 * kStampSize, kStampCaption), kHeadingFill);
    for (int i = 0; i < 2; ++i) {
        const QString caption = i == 0 ? u"本人"_s : u"承認"_s;
        const qreal x = kStampsLeft + i * kStampSize;
        // Each caption is centred across its box. The baseline sits at the band's middle, moved by
        // half of (ascent − descent), so the glyphs are centred vertically.
        DrawText(x + (kStampSize - TextWidth(caption, captionFont)) / 2,
                 kMargin + (kStampCaption + cfm.ascent() - cfm.descent()) / 2, caption, captionFont,
                 Qt::black);
    }
    p_.setPen(QPen(Qt::black, 4));
    p_.drawRect(QRectF(kStampsLeft, kMargin, 2 * kStampSize, stampBottom - kMargin));
    p_.drawLine(QPointF(kStampsLeft + kStampSize, kMargin),
                QPointF(kStampsLeft + kStampSize, stampBottom));
    // The line under the captions runs to kRight, the stamps' right edge.
    p_.drawLine(QPointF(kStampsLeft, kMargin + kStampCaption),
                QPointF(kRight, kMargin + kStampCaption));
}

// Draws the printing date at the left and "number / count" right-aligned to kRight, both on
// kFooterBaseline.
void CardPainter::Footer(int number, int count, const QDate& printed) {
    // The day of printing and the page's place in the document.
    const QFont footFont = GothicFont(32);
    DrawText(kLeft, kFooterBaseline, u"印刷日 "_s + printed.toString(u"yyyy/MM/dd"_s), footFont,
             Qt::black);
    const QString pageText = u"%1 / %2"_s.arg(number).arg(count);
    DrawText(kRight - TextWidth(pageText, footFont), kFooterBaseline, pageText, footFont,
             Qt::black);
}
} // namespace cardpdf

// The first and last rows of the month, both inclusive; Add walks first through last.
std::pair<int, int> CardPdfRows(const RecorderState& s, CardPdfMonth month) {
    const CardRowRange rows =
        RowsOf(s, month == CardPdfMonth::Previous ? CardExportRange::PreviousMonth
                                                  : CardExportRange::CurrentMonth);
    return {rows.first, rows.last};
}

QString CardPdfMonthText(const RecorderState& s, CardPdfMonth month) {
    const CalendarValues& c = s.calendar;
    const bool prev = month == CardPdfMonth::Previous;
    // The previous month takes prevYear with prevMonth from the calendar, so the year of a
    // January's previous month comes from there, not from subtraction.
    return u"%1年%2月分"_s.arg(prev ? c.prevYear : c.year).arg(prev ? c.prevMonth : c.month);
}

// The shaper is owned by a unique_ptr. The destructor and the moves are defaulted in this file,
// where CardTextShaper is complete.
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
    // Cells whose mark is not Unchanged are recorded with their text, keyed by column and row.
    // Column 0 is never looked at.
    if (markOf)
        for (int r = first; r <= last; ++r)
            for (int c = 1; c < grid.ColumnCount(); ++c)
                if (markOf(c, r) != CardMark::Unchanged)
                    sheet.pending.insert({c, r}, CardCellText(s, c, r));
    auto layout = std::make_shared<CardSheetLayout>(LayOutSheet(*shaper_, sheet));
    // pageCount starts at 1 in the initializer and is replaced by the layout's number of note
    // pages. The layout is held through a shared_ptr, so copies of a sheet share it.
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

// from and to are 1-based and inclusive. from below 1 counts as 1, and to of 0 or less means to
// the last page. Returns false when painting cannot begin, otherwise what QPainter::end returns.
bool CardPages::Paint(QPagedPaintDevice& device, int from, int to, PdfGlyphText* glyphText) const {
    QPainter p;
    if (!p.begin(&device))
        return false;
    // The A4 page in tenths of a millimetre, as large as the paper takes it.
    qreal scale = std::min(device.width() * 254.0 / device.logicalDpiX() / kPageWidth,
                           device.height() * 254.0 / device.logicalDpiY() / kPageHeight);
    if (qAbs(scale - 1) < 0.01)
        scale = 1; // A4 itself, give or take a dot of rounding
    // Dots per tenth of a millimetre; together with scale, it maps the page's tenths of a
    // millimetre to device dots.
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
            // newPage is called only between drawn pages, so the first page drawn uses the
            // device's current page.
            if (!firstDrawn)
                device.newPage();
            firstDrawn = false;
            // The transform is reset so the scales of successive pages do not multiply.
            p.resetTransform();
            p.scale(dpi * scale, dpi * scale);
            painter.Page(sheet, part, number, count, printedAt_.date());
        }
    }
    if (glyphText)
        *glyphText = painter.GlyphText();
    return p.end();
}

// Zero margins let the painted page cover the whole sheet.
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
        // to of 0 asks for every page.
        Paint(writer, 1, 0, &glyphText); // without pages: one blank page
    }
    buffer.close();
    return AddPdfGlyphText(bytes, glyphText);
}

// One grid is built once and refilled for each employee after Ensure loads that card. An employee
// whose card cannot be ensured is skipped, and listed in unreadable when that list is given.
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
