// Painting of the conversion table grid: gradient fixed cells, the active area of the table
// (the ranges and the "他" row) white, everything the lookup ignores cream.
#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

class ConversionTable;

// Fixed row and column: a vertical gradient from white to grey, text centred.
class HyoHeader : public QHeaderView {
public:
    explicit HyoHeader(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

// Value cells. Model column c shows table column c + 1, model row r table row r + 1.
class HyoCellDelegate : public QStyledItemDelegate {
public:
    HyoCellDelegate(const ConversionTable& table, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    const ConversionTable& table_;
};
