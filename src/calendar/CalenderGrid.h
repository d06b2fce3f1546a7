// CalSG: the calendar's 7 x 7 grid of 30-pixel cells, the weekday letters on top and the
// days of the shown month below, holidays in red and today on the tooltip colour.
#pragma once

#include "calendar/CalenderMonth.h"

#include <QWidget>

class CalenderGrid : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kCellSize = 30;
    static constexpr int kLineWidth = 1;

    CalenderGrid(const CalenderMonth& month, const Holidays& holidays, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // The rectangle of cell (column 0..6, row 0..6).
    QRect CellRect(int column, int row) const;

  signals:
    // A left click on a cell.
    void CellClicked(int column, int row);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    const CalenderMonth& month_;
    const Holidays& holidays_;
};
