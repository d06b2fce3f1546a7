// DrawCardCell: how every cell of a card grid is painted — gradient fixed cells with the
// weekday colours, text in the colour of its mark, two lines for a deleted value.
#pragma once

#include "cards/CardGrid.h"

#include <QColor>
#include <QRect>

class QPainter;

struct CardCellLook {
    bool fixed = false;   // heading row or date column
    bool dateLabel = false; // a day row's date label: Sunday red, Saturday blue
    bool focused = false;
    CardMark mark = CardMark::Unchanged;
    QColor background = Qt::white;
    QColor fontColor = Qt::black;
    int lineInset = 4; // of the two lines of a deleted value
};

void DrawCardCell(QPainter& painter, const QRect& rect, const QString& text,
                  const CardCellLook& look);
