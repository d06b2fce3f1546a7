/*
 * Paints one card-grid cell from a CardCellLook. Heading and date cells get a white-to-grey
 * gradient with grey left and top lines. Other cells get their background, their text in the
 * colour MarkColor gives for the mark, two lines when a marked cell is empty, and a dotted frame
 * when focused.
 */
#include "cards/CardCellPainter.h"

#include <QLinearGradient>
#include <QPainter>

void DrawCardCell(QPainter& p, const QRect& rect, const QString& text, const CardCellLook& look) {
    p.save();
    // The text sits 4 pixels in from the left and 2 down from the top.
    const QRect textRect = rect.adjusted(4, 2, 0, 0);
    if (look.fixed) {
        QLinearGradient g(rect.topLeft(), rect.bottomLeft());
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, QColor(214, 214, 214));
        p.fillRect(rect, g);
        QColor color = look.fontColor;
        // For a date label, the seventh character picks the colour: red for 日, blue for 土. Any
        // other character, or shorter text, keeps the look's font colour.
        if (look.dateLabel && text.size() >= 7) {
            if (text[6] == u'日')
                color = QColor(255, 0, 0);
            else if (text[6] == u'土')
                color = QColor(0, 0, 255);
        }
        p.setPen(color);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        p.setPen(QColor(160, 160, 160));
        p.drawLine(rect.topLeft(), rect.bottomLeft());
        p.drawLine(rect.topLeft(), rect.topRight());
    } else {
        p.fillRect(rect, look.background);
        const QColor color = MarkColor(look.mark, look.fontColor);
        if (!text.isEmpty()) {
            p.setPen(color);
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        } else if (look.mark != CardMark::Unchanged) {
            p.setPen(color);
            const int left = rect.left() + look.lineInset;
            const int right = rect.right() - look.lineInset;
            p.drawLine(left, rect.top() + 8, right, rect.top() + 8);
            p.drawLine(left, rect.top() + 13, right, rect.top() + 13);
        }
        if (look.focused) {
            QPen pen(look.fontColor, 1, Qt::DotLine);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect.adjusted(1, 1, -2, -2));
        }
    }
    p.restore();
}
