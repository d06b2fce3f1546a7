// The card page's table: its columns, the cells' texts and inks, the rules and shading of
// the days, and the month's totals under it.
#include "print/CardPdf.h"
#include "print/CardPdfLayout.h"

#include "cards/CardFiles.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>

namespace cardpdf {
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
    // row as wide as the table. A manager's overtime and holiday work do not apply: "—".
    const qreal totalsTop = bottom + kTotalsGap;
    const MonthWork& w = sheet.work;
    const auto applies = [&w](int minutes) { return w.manager ? u"—"_s : HoursText(minutes); };
    const QString values[] = {QString::number(w.daysWorked) + u"日"_s,
                              HoursText(w.totalMinutes),
                              QString::number(w.missingDays) + u"日"_s,
                              applies(w.overtime),
                              applies(w.overtimePast60),
                              HoursText(w.night),
                              applies(w.holiday)};
    const QString captions[] = {u"出勤日数"_s, u"勤務時間合計"_s, u"打刻漏れ"_s, u"時間外"_s,
                                u"時間外60h超"_s, u"深夜"_s, u"休日"_s};
    constexpr int kTotals = 7;
    // The totals keep the table's full type whatever the rows gave up for notes, as long as
    // they fit the table's width with room around every text; smaller type when they do not.
    // Each value box is as wide as its value, and at least as "00:00"; the room left is
    // shared out among the boxes.
    constexpr qreal kLeastPad = 8;
    QFont totalsFont;
    qreal valueWidths[kTotals] = {};
    qreal room = 0;
    for (int type = int(kCellFont);; type -= 2) {
        totalsFont = GothicFont(type);
        const qreal least = TextWidth(u"00:00"_s, totalsFont);
        qreal texts = 0;
        for (int i = 0; i < kTotals; ++i) {
            valueWidths[i] = std::max(least, TextWidth(values[i], totalsFont));
            texts += TextWidth(captions[i], totalsFont) + valueWidths[i];
        }
        room = kRight - kLeft - texts;
        if (room >= 4 * kTotals * kLeastPad || type - 2 < kMinType)
            break;
    }
    const QFontMetricsF tfm(totalsFont);
    const qreal pad = std::clamp(room / (4 * kTotals), 0.0, kTextPad);
    const qreal share = std::max(0.0, (room - 4 * kTotals * pad) / (2 * kTotals));
    qreal x = kLeft;
    QList<QLineF> totalRules;
    for (int i = 0; i < kTotals; ++i) {
        const qreal captionW = TextWidth(captions[i], totalsFont) + 2 * pad + share;
        const qreal valueW = valueWidths[i] + 2 * pad + share;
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
} // namespace cardpdf
