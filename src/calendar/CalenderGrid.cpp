/*
 * Paints the calendar grid from a CalenderMonth and the holidays, both held by reference, and maps
 * left clicks back to cells. Cells are 30 pixels wide on a 31-pixel stride. The widget is filled
 * with the line colour and each cell is painted over it, which leaves 1-pixel lines.
 */
#include "calendar/CalenderGrid.h"

#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {
constexpr int kStride = CalenderGrid::kCellSize + CalenderGrid::kLineWidth;
} // namespace

CalenderGrid::CalenderGrid(const CalenderMonth& month, const Holidays& holidays, QWidget* parent)
    : QWidget(parent), month_(month), holidays_(holidays) {
    setObjectName(u"CalSG"_s);
    setFocusPolicy(Qt::NoFocus);
    QFont f = font();
    f.setPixelSize(20);
    f.setBold(true);
    setFont(f);
    setFixedSize(sizeHint());
}

QSize CalenderGrid::sizeHint() const {
    // Seven cells of 31 pixels plus the closing line give 218 by 218.
    return QSize(7 * kStride + 1, 7 * kStride + 1);
}

QRect CalenderGrid::CellRect(int column, int row) const {
    return QRect(1 + column * kStride, 1 + row * kStride, kCellSize, kCellSize);
}

void CalenderGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Mid)); // the grid lines
    const QFontMetrics fm(font());
    auto drawText = [&](const QRect& r, const QString& text, const QColor& color) {
        // Text is centred and shifted up and left by one pixel. drawText takes a baseline, so the
        // ascent is added.
        const int x = r.left() + (r.width() - fm.horizontalAdvance(text)) / 2 - 1;
        const int y = r.top() + (r.height() - fm.height()) / 2 - 1;
        p.setPen(color);
        p.drawText(QPoint(x, y + fm.ascent()), text);
    };
    for (int column = 0; column < 7; ++column) {
        const QRect r = CellRect(column, 0);
        p.fillRect(r, pal.color(QPalette::Button));
        p.setPen(pal.color(QPalette::Light));
        // Light left and top edges give the weekday row a raised look. Sunday is red and Saturday
        // blue.
        p.drawLine(r.bottomLeft(), r.topLeft());
        p.drawLine(r.topLeft(), r.topRight());
        const QColor color = column == 0 ? Qt::red : column == 6 ? Qt::blue : Qt::black;
        drawText(r, kWeekdayLetters.mid(column, 1), color);
    }
    for (int row = 1; row <= 6; ++row) {
        for (int column = 0; column < 7; ++column) {
            const QRect r = CellRect(column, row);
            const int day = month_.DayOfCell(column, row);
            // TodayCell is 99 outside today's month, so then no cell is highlighted.
            const bool today = day != -1 && day == month_.TodayCell();
            p.fillRect(r, pal.color(today ? QPalette::ToolTipBase : QPalette::Base));
            if (day == -1)
                continue;
            drawText(r, QString::number(day),
                     month_.IsRed(column, day, holidays_) ? Qt::red : Qt::black);
        }
    }
}

void CalenderGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // Integer division maps a pixel to a cell: x = 32 gives (32 − 1) / 31 = 1, and the line pixel
    // x = 31 falls in column 0. Pixel 0 would also truncate to 0, hence the x ≥ 1 test. Clicks on
    // the weekday row are emitted as row 0.
    const int column = (pos.x() - 1) / kStride;
    const int row = (pos.y() - 1) / kStride;
    if (pos.x() >= 1 && pos.y() >= 1 && column < 7 && row < 7)
        emit CellClicked(column, row);
}
