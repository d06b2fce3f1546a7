// One row of employee tabs above the card grid. A workplace has up to 108 of them: the row
// lays itself out once per change (Qt's tab bar lays every tab out again for each tab
// added), paints only the tabs in view, and scrolls with two arrow buttons when narrow.
#pragma once

#include <QStringList>
#include <QWidget>

class QToolButton;

class TabStrip : public QWidget {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);

    int addTab(const QString& text);
    int count() const { return int(texts_.size()); }
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    QString tabText(int index) const { return texts_.value(index); }
    // The tab under a point of the strip; -1 when none.
    int tabAt(const QPoint& pos) const;
    // Where a tab is drawn now (empty when scrolled out of view).
    QRect tabRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int TabWidth(const QString& text) const;
    int TabHeight() const;
    int VisibleWidth() const;
    void Scroll(int step);
    void EnsureVisible(int index);
    void UpdateButtons();

    QStringList texts_;
    QList<int> left_; // x of each tab from the start of the row, and the row's end last
    int current_ = -1;
    int first_ = 0;   // the first tab in view
    QToolButton* leftButton_;
    QToolButton* rightButton_;
};
