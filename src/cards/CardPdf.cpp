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
constexpr qreal kTableTop = 430;
constexpr qreal kMaxRowHeight = 72;
constexpr qreal kCellFont = 38;
constexpr qreal kTextPad = 14;
// The two stamp boxes at the top right: a caption strip over an 18 mm square.
constexpr qreal kStampSize = 180;
constexpr qreal kStampCaption = 50;
// Below the table: the month's totals, then the footer.
constexpr qreal kTotalsGap = 20;
constexpr qreal kTotalsHeight = 65;
constexpr qreal kFooterBaseline = 2905;
constexpr qreal kTableBottom = kFooterBaseline - 60 - kTotalsGap - kTotalsHeight;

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

// Widths of the page's columns, left to right: date, memo, the times columns, 勤務 and the
// remarks taking the rest.
QList<qreal> ColumnWidths(int lastColumn) {
    const qreal width = kPageWidth - 2 * kMargin;
    const int timesColumns = lastColumn - 2;
    const qreal date = 230, memo = 250, work = 200;
    const qreal times = timesColumns == 4 ? 170 : 220;
    QList<qreal> w{date, memo};
    for (int i = 0; i < timesColumns; ++i)
        w << times;
    w << work << width - date - memo - work - times * timesColumns;
    return w;
}

QColor LabelColor(const QString& label, bool holiday) {
    const QChar weekday = label.size() >= 7 ? label[6] : QChar();
    if (weekday == u'日' || holiday)
        return kSundayColor;
    if (weekday == u'土')
        return kSaturdayColor;
    return Qt::black;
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

// Draws the pages of a document on one painter, keeping what it learnt about the texts from
// page to page.
class CardPainter {
public:
    explicit CardPainter(QPainter& p) : p_(p) {}
    void Page(const CardSheet& sheet, int number, int count, const QDate& printed);

private:
    // Text shaped once and drawn as glyphs from then on: a hundred cards repeat the same
    // dates, times and words, and shaping is most of what drawing text costs.
    struct Shaped {
        QList<QGlyphRun> runs;
        qreal width = 0;
        qreal ascent = 0;
    };
    const Shaped& Shape(const QString& text, const QFont& font);
    // The quick way for text the card font has every glyph of; no runs: it has not.
    Shaped ShapeInCardFont(const QString& text, const QFont& font);
    // Queues text with its baseline's left end at (x, baseline), in colour.
    void DrawText(qreal x, qreal baseline, const QString& text, const QFont& font,
                  const QColor& color);
    qreal TextWidth(const QString& text, const QFont& font) { return Shape(text, font).width; }
    // Text too long for its cell, on lines of a smaller font.
    void DrawWrapped(const QRectF& cell, const QString& text, const QFont& cellFont,
                     const QColor& color, bool centred);
    // Draws the queued text. The glyphs of one font and colour go out as one run: every run
    // costs the page a text object and a colour change, and a page has a thousand glyphs.
    void FlushText();

    struct Batch {
        QColor color;
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    QPainter& p_;
    QList<Batch> batches_;
    qsizetype lastBatch_ = 0;
    QHash<std::pair<int, QString>, Shaped> shaped_;
    QHash<int, QRawFont> rawFonts_; // the card font by pixel size
};

const CardPainter::Shaped& CardPainter::Shape(const QString& text, const QFont& font) {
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

CardPainter::Shaped CardPainter::ShapeInCardFont(const QString& text, const QFont& font) {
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

void CardPainter::DrawText(qreal x, qreal baseline, const QString& text, const QFont& font,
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

void CardPainter::DrawWrapped(const QRectF& cell, const QString& text, const QFont& cellFont,
                              const QColor& color, bool centred) {
    const Wrapped w = WrapToCell(text, cellFont, cell.size());
    const QFontMetricsF fm(w.font);
    // The lines as one block, centred in the row.
    qreal baseline = cell.top() + (cell.height() - w.lines.size() * fm.height()) / 2 + fm.ascent();
    for (const QString& line : w.lines) {
        const qreal x =
            centred ? cell.left() + (cell.width() - TextWidth(line, w.font)) / 2 : cell.left();
        DrawText(x, baseline, line, w.font, color);
        baseline += fm.height();
    }
}

void CardPainter::FlushText() {
    for (const Batch& b : std::as_const(batches_)) {
        if (b.glyphs.isEmpty())
            continue;
        QGlyphRun run;
        run.setRawFont(b.font);
        run.setGlyphIndexes(b.glyphs);
        run.setPositions(b.positions);
        p_.setPen(b.color);
        p_.drawGlyphRun(QPointF(0, 0), run);
    }
    batches_.clear();
    lastBatch_ = 0;
}

void CardPainter::Page(const CardSheet& sheet, int number, int count, const QDate& printed) {
    QPainter& p = p_;
    const qreal left = kMargin, right = kPageWidth - kMargin;
    const qreal stampsLeft = right - 2 * kStampSize;

    // Heading: the display name large, the month beside the stamp boxes, legal name and memo
    // below.
    const QFont nameFont = GothicFont(70), monthFont = GothicFont(56);
    DrawText(left, kMargin + 60, sheet.displayName, nameFont, Qt::black);
    DrawText(stampsLeft - 40 - TextWidth(sheet.monthText, monthFont), kMargin + 60, sheet.monthText,
             monthFont, Qt::black);
    DrawText(left, kMargin + 145, sheet.legalName, GothicFont(42), Qt::black);
    DrawText(left, kMargin + 215, sheet.memo, GothicFont(36), Qt::black);
    p.setPen(QPen(Qt::black, 5));
    p.drawLine(QPointF(left, kMargin + 90), QPointF(stampsLeft - 40, kMargin + 90));

    // The stamp boxes of the employee (本人) and of whoever approves the card (承認).
    const QFont captionFont = GothicFont(34);
    const QFontMetricsF cfm(captionFont);
    const qreal stampBottom = kMargin + kStampCaption + kStampSize;
    p.fillRect(QRectF(stampsLeft, kMargin, 2 * kStampSize, kStampCaption), kHeadingFill);
    for (int i = 0; i < 2; ++i) {
        const QString caption = i == 0 ? u"本人"_s : u"承認"_s;
        const qreal x = stampsLeft + i * kStampSize;
        DrawText(x + (kStampSize - TextWidth(caption, captionFont)) / 2,
                 kMargin + (kStampCaption + cfm.ascent() - cfm.descent()) / 2, caption, captionFont,
                 Qt::black);
    }
    p.setPen(QPen(Qt::black, 4));
    p.drawRect(QRectF(stampsLeft, kMargin, 2 * kStampSize, stampBottom - kMargin));
    p.drawLine(QPointF(stampsLeft + kStampSize, kMargin),
               QPointF(stampsLeft + kStampSize, stampBottom));
    p.drawLine(QPointF(stampsLeft, kMargin + kStampCaption),
               QPointF(right, kMargin + kStampCaption));

    const CardGrid& grid = sheet.grid;
    const int first = sheet.first, last = sheet.last;
    const int lastColumn = grid.ColumnCount() - 1;
    // Page columns: the grid's up to its last times column, then 勤務, then the remarks.
    const int workColumn = lastColumn;
    const auto pageColumn = [&](int c) { return c < lastColumn ? c : c + 1; };
    const QList<qreal> widths = ColumnWidths(lastColumn);
    QList<qreal> xs{left};
    for (const qreal w : widths)
        xs << xs.back() + w;
    const int lines = last - first + 2; // the heading row and the days
    const qreal rowH = std::min(kMaxRowHeight, (kTableBottom - kTableTop) / lines);
    // An even size: the half-width advance is then a whole number of dots too.
    const QFont cellFont = GothicFont(int(std::min(kCellFont, rowH * 0.6)) / 2 * 2);
    const QFontMetricsF fm(cellFont);
    const qreal baseOffset = (rowH + fm.ascent() - fm.descent()) / 2;

    // column: a page column; times and spans centred, other text from the left.
    auto drawCell = [&](int column, qreal top, const QString& text, const QColor& color,
                        bool centred) {
        if (text.isEmpty())
            return;
        const qreal room = widths[column] - 2 * kTextPad;
        const qreal advance = TextWidth(text, cellFont);
        if (advance > room || text.contains(QChar::LineSeparator)) {
            DrawWrapped(QRectF(xs[column] + kTextPad, top, room, rowH), text, cellFont, color,
                        centred);
            return;
        }
        const qreal x =
            centred ? xs[column] + (widths[column] - advance) / 2 : xs[column] + kTextPad;
        DrawText(x, top + baseOffset, text, cellFont, color);
    };

    // The heading row, shaded like the grid's fixed cells. A flat grey: a gradient would
    // put a shading object of its own on every page.
    p.fillRect(QRectF(left, kTableTop, right - left, rowH), kHeadingFill);
    for (int c = 0; c <= lastColumn; ++c)
        drawCell(pageColumn(c), kTableTop, grid.Cell(c, 0), Qt::black, c >= 2 && c < lastColumn);
    drawCell(workColumn, kTableTop, u"勤務"_s, Qt::black, true);

    p.fillRect(QRectF(left, kTableTop + rowH, widths[0], rowH * (last - first + 1)),
               QColor(240, 240, 240));
    qreal top = kTableTop + rowH;
    for (int r = first; r <= last; ++r, top += rowH) {
        const QString label = grid.Cell(0, r);
        const bool isHoliday = !sheet.holidayChar.isEmpty() && grid.Cell(1, r) == sheet.holidayChar;
        if (isHoliday)
            p.fillRect(QRectF(left, top, right - left, rowH), kHolidayFill);
        DrawText(left + kTextPad, top + baseOffset, label, cellFont, LabelColor(label, isHoliday));
        for (int c = 1; c <= lastColumn; ++c) {
            const CardMark mark = sheet.markOf ? sheet.markOf(c, r) : CardMark::Unchanged;
            const QString text = grid.Cell(c, r);
            const QColor color = MarkColor(mark, Qt::black);
            const int pc = pageColumn(c);
            if (text.isEmpty() && mark != CardMark::Unchanged) {
                // A value deleted by a pending correction: struck through, as on screen.
                p.setPen(QPen(color, 3));
                for (const qreal f : {0.38, 0.6})
                    p.drawLine(QPointF(xs[pc] + 40, top + rowH * f),
                               QPointF(xs[pc + 1] - 40, top + rowH * f));
                continue;
            }
            drawCell(pc, top, text, color, c >= 2 && c < lastColumn);
        }
        const DayWork& day = sheet.work.days.value(r - first);
        // The hours and the mark of one day, when it has both, on a line each.
        drawCell(workColumn, top, DayWorkText(day).replace(u' ', QChar::LineSeparator),
                 day.missingPunch ? kMissingColor : Qt::black, true);
    }

    // The rules: thin between cells, heavier around the table and under the heading.
    const qreal bottom = top;
    QList<QLineF> rules;
    for (qreal y = kTableTop + rowH; y < bottom - 1; y += rowH)
        rules << QLineF(left, y, right, y);
    for (int c = 1; c < xs.size() - 1; ++c)
        rules << QLineF(xs[c], kTableTop, xs[c], bottom);
    p.setPen(QPen(kLineColor, 2));
    p.drawLines(rules);
    p.setPen(QPen(Qt::black, 5));
    p.drawRect(QRectF(left, kTableTop, right - left, bottom - kTableTop));
    p.drawLine(QPointF(left, kTableTop + rowH), QPointF(right, kTableTop + rowH));

    // The month's totals under the table: captions shaded, each followed by its value.
    const qreal totalsTop = bottom + kTotalsGap;
    const QString values[] = {QString::number(sheet.work.daysWorked) + u"日"_s,
                              HoursText(sheet.work.totalMinutes),
                              QString::number(sheet.work.missingDays) + u"日"_s};
    const QString captions[] = {u"出勤日数"_s, u"勤務時間合計"_s, u"打刻漏れ"_s};
    const qreal captionW[] = {250, 330, 250}, valueW = 220;
    qreal x = left;
    QList<QLineF> totalRules;
    for (int i = 0; i < 3; ++i) {
        p.fillRect(QRectF(x, totalsTop, captionW[i], kTotalsHeight), kHeadingFill);
        const qreal textBase = totalsTop + (kTotalsHeight + fm.ascent() - fm.descent()) / 2;
        DrawText(x + kTextPad, textBase, captions[i], cellFont, Qt::black);
        x += captionW[i];
        totalRules << QLineF(x, totalsTop, x, totalsTop + kTotalsHeight);
        const QColor color = i == 2 && sheet.work.missingDays > 0 ? kMissingColor : Qt::black;
        DrawText(x + (valueW - TextWidth(values[i], cellFont)) / 2, textBase, values[i], cellFont,
                 color);
        x += valueW;
        if (i < 2)
            totalRules << QLineF(x, totalsTop, x, totalsTop + kTotalsHeight);
    }
    p.setPen(QPen(kLineColor, 2));
    p.drawLines(totalRules);
    p.setPen(QPen(Qt::black, 4));
    p.drawRect(QRectF(left, totalsTop, x - left, kTotalsHeight));

    // The footer: the day of printing and the page's place in the document.
    const QFont footFont = GothicFont(32);
    DrawText(left, kFooterBaseline, u"印刷日 "_s + printed.toString(u"yyyy/MM/dd"_s), footFont,
             Qt::black);
    const QString pageText = u"%1 / %2"_s.arg(number).arg(count);
    DrawText(right - TextWidth(pageText, footFont), kFooterBaseline, pageText, footFont, Qt::black);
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

void CardPages::Add(const RecorderState& s, const CardGrid& grid, CardPdfMonth month,
                    const CardMarkOf& markOf) {
    const TTCA& h = s.card.Card().header;
    const auto [first, last] = CardPdfRows(s, month);
    sheets_.append(CardSheet{h.displayName, h.legalName, h.memo, CardPdfMonthText(s, month),
                             s.master.holidayChar, grid, first, last,
                             ComputeMonthWork(grid, first, last, TodayRow(s)), markOf});
}

bool CardPages::Paint(QPagedPaintDevice& device, int from, int to) const {
    QPainter p;
    if (!p.begin(&device))
        return false;
    // The A4 page in tenths of a millimetre, as large as the paper takes it.
    qreal scale = std::min(device.width() * 254.0 / device.logicalDpiX() / kPageWidth,
                           device.height() * 254.0 / device.logicalDpiY() / kPageHeight);
    if (qAbs(scale - 1) < 0.01)
        scale = 1; // A4 itself, give or take a dot of rounding
    const qreal dpi = device.logicalDpiX() / 254.0;
    CardPainter painter(p);
    const qsizetype end = to > 0 ? std::min<qsizetype>(to, sheets_.size()) : sheets_.size();
    for (qsizetype i = std::max(from, 1) - 1; i < end; ++i) {
        if (i >= from)
            device.newPage();
        p.resetTransform();
        p.scale(dpi * scale, dpi * scale);
        painter.Page(sheets_[i], int(i + 1), int(sheets_.size()), printed_);
    }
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
    QPdfWriter writer(&buffer);
    SetUpCardPdfWriter(writer);
    writer.setTitle(u"タイムカード"_s);
    writer.setCreator(u"ポントレック"_s);
    Paint(writer); // without pages: one blank page
    buffer.close();
    return bytes;
}

CardPages CollectCardPages(RecorderState& s, CardPdfMonth month, const QList<int>& employees,
                           QList<int>* unreadable) {
    CardPages pages(s.calendar.today);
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
                    QList<int>* unreadable) {
    return CollectCardPages(s, month, employees, unreadable).Pdf();
}

SaveResult SaveCardsPdf(const QString& path, RecorderState& s, CardPdfMonth month,
                        const QList<int>& employees, QList<int>* unreadable) {
    return SaveFileBytes(path, CardsPdf(s, month, employees, unreadable));
}
