/*
 * Paints the conversion table's grid. HyoHeader draws the fixed row and column itself.
 * HyoCellDelegate colours each value cell by asking the referenced ConversionTable whether the
 * cell lies in its active area, so the colours follow whatever the table holds when painted.
 */
#include "browse/HyoGrid.h"

#include "browse/ConversionTable.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
const QColor kNavy(0, 0, 128);
const QColor kCream(255, 251, 240);
const QColor kFixedGrey(214, 214, 214);
} // namespace

HyoHeader::HyoHeader(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent) {
    // Header sections do not react to clicks.
    setSectionsClickable(false);
}

void HyoHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, kFixedGrey);
    painter->fillRect(rect, gradient);
    painter->setPen(palette().color(QPalette::Mid));
    // Each section draws only its top and left edge, so adjacent sections share one line between
    // them.
    painter->drawLine(rect.topLeft(), rect.topRight());
    painter->drawLine(rect.topLeft(), rect.bottomLeft());
    painter->setPen(palette().color(QPalette::WindowText));
    const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString()
                                 : QString();
    painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter->restore();
}

HyoCellDelegate::HyoCellDelegate(const ConversionTable& table, QObject* parent)
    : QStyledItemDelegate(parent), table_(table) {}

void HyoCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    // Model indexes are 0-based and the table's rows and columns 1-based, hence the +1.
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    const bool active = table_.InActiveArea(row, column);
    // save and restore keep pen, font and brush changes from leaking into the next cell.
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, selected ? option.palette.highlight()
                                            : QBrush(active ? Qt::white : kCream));
    QColor pen = selected ? option.palette.color(QPalette::HighlightedText)
                          : (active && column == 1 ? kNavy : option.palette.color(QPalette::Text));
    painter->setPen(pen);
    painter->setFont(option.font);
    const QRect textRect = option.rect.adjusted(2, 0, 0, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data().toString());
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(option.palette.color(QPalette::WindowText), 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}
