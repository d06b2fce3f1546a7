/*
 * Draws a single row of tabs in the style's tab look and scrolls it sideways with two arrow
 * buttons. left_ holds the running sum of tab widths, one entry more than texts_, so tab i spans
 * left_[i] to left_[i + 1]. first_ is the tab drawn at x = 0, and tabRect, tabAt and paintEvent
 * all measure from it. UpdateButtons runs after each change to widths, size or first_, because the
 * buttons' visibility decides VisibleWidth.
 */
#include "browse/TabStrip.h"

#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QToolButton>

TabStrip::TabStrip(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // left_ starts at 0 so that left_.last() is the total width even with no tabs.
    left_ << 0;
    leftButton_ = new QToolButton(this);
    leftButton_->setArrowType(Qt::LeftArrow);
    leftButton_->setAutoRepeat(true);
    leftButton_->setFocusPolicy(Qt::NoFocus);
    rightButton_ = new QToolButton(this);
    rightButton_->setArrowType(Qt::RightArrow);
    rightButton_->setAutoRepeat(true);
    rightButton_->setFocusPolicy(Qt::NoFocus);
    connect(leftButton_, &QToolButton::clicked, this, [this] { Scroll(-1); });
    connect(rightButton_, &QToolButton::clicked, this, [this] { Scroll(1); });
    UpdateButtons();
}

int TabStrip::TabHeight() const {
    return fontMetrics().height() + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, nullptr, this) + 4;
}

int TabStrip::TabWidth(const QString& text) const {
    return fontMetrics().horizontalAdvance(text) +
           style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this) + 4;
}

int TabStrip::addTab(const QString& text) {
    texts_ << text;
    left_ << left_.last() + TabWidth(text);
    if (current_ < 0) {
        current_ = 0;
        // The first tab added becomes current and is announced at once; later tabs leave the
        // current one alone.
        emit currentChanged(0);
    }
    UpdateButtons();
    update();
    return count() - 1;
}

void TabStrip::setCurrentIndex(int index) {
    // An out-of-range index, or the current one, changes nothing and emits no signal.
    if (index < 0 || index >= count() || index == current_)
        return;
    current_ = index;
    EnsureVisible(index);
    update();
    emit currentChanged(index);
}

int TabStrip::VisibleWidth() const {
    return leftButton_->isVisible() ? width() - 2 * leftButton_->width() : width();
}

QRect TabStrip::tabRect(int index) const {
    if (index < first_ || index >= count())
        return {};
    const int x = left_[index] - left_[first_];
    // A tab starting past the visible width gives an empty rect; the loops in tabAt and paintEvent
    // stop at the first one.
    if (x >= VisibleWidth())
        return {};
    return QRect(x, 0, left_[index + 1] - left_[index], height());
}

int TabStrip::tabAt(const QPoint& pos) const {
    for (int i = first_; i < count(); ++i) {
        const QRect r = tabRect(i);
        if (r.isEmpty())
            break;
        if (r.contains(pos))
            return i;
    }
    return -1;
}

void TabStrip::Scroll(int step) {
    const int first = std::clamp(first_ + step, 0, std::max(0, count() - 1));
    if (first != first_) {
        first_ = first;
        UpdateButtons();
        update();
    }
}

void TabStrip::EnsureVisible(int index) {
    if (index < first_) {
        first_ = index;
    } else {
        // E.g. tabs 50 wide, visible width 120, index 3: left_[4] is 200, and first_ moves from 0
        // to 2, where 200 − 100 = 100 fits. The loop stops at index itself even if that tab alone
        // is too wide.
        while (first_ < index && left_[index + 1] - left_[first_] > VisibleWidth())
            ++first_;
    }
    UpdateButtons();
}

void TabStrip::UpdateButtons() {
    // The buttons appear once all tabs together are wider than the strip, and sit as squares of
    // tab height at its right end.
    const bool scrolls = left_.last() > width();
    const int h = TabHeight();
    leftButton_->setVisible(scrolls);
    rightButton_->setVisible(scrolls);
    if (scrolls) {
        leftButton_->setGeometry(width() - 2 * h, 0, h, h);
        rightButton_->setGeometry(width() - h, 0, h, h);
        leftButton_->setEnabled(first_ > 0);
        // The right button stays enabled while the tabs from first_ on overrun the visible width.
        rightButton_->setEnabled(left_.last() - left_[first_] > VisibleWidth());
    }
}

QSize TabStrip::sizeHint() const { return QSize(std::min(left_.last(), 600), TabHeight()); }

QSize TabStrip::minimumSizeHint() const { return QSize(3 * TabHeight(), TabHeight()); }

void TabStrip::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    for (int i = first_; i < count(); ++i) {
        const QRect r = tabRect(i);
        if (r.isEmpty())
            break;
        QStyleOptionTab opt;
        opt.initFrom(this);
        opt.rect = r;
        opt.text = texts_[i];
        opt.shape = QTabBar::RoundedNorth;
        opt.state &= ~QStyle::State_HasFocus;
        if (i == current_)
            opt.state |= QStyle::State_Selected;
        opt.position = count() == 1 ? QStyleOptionTab::OnlyOneTab
                       : i == 0      ? QStyleOptionTab::Beginning
                       : i == count() - 1 ? QStyleOptionTab::End
                                          : QStyleOptionTab::Middle;
        p.drawControl(QStyle::CE_TabBarTab, opt);
    }
}

void TabStrip::mousePressEvent(QMouseEvent* event) {
    const int i = tabAt(event->position().toPoint());
    // Only the left button selects, and tabAt searches the visible tabs only.
    if (event->button() == Qt::LeftButton && i >= 0)
        setCurrentIndex(i);
}

void TabStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize can push the current tab out of view, so it is brought back first.
    if (current_ >= 0)
        EnsureVisible(current_);
    UpdateButtons();
}

void TabStrip::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // The widths follow the font: measure every caption again.
        left_ = {0};
        for (const QString& t : std::as_const(texts_))
            left_ << left_.last() + TabWidth(t);
        updateGeometry();
        UpdateButtons();
        update();
    }
}
