#include "ui/PathLabel.h"

#include <QDir>

#include <algorithm>

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
}

void PathLabel::SetPath(const QString& path) {
    path_ = path;
    shown_ = QDir::toNativeSeparators(path);
    setToolTip(shown_);
    Elide();
}

void PathLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Elide();
}

void PathLabel::Elide() {
    // The whole path when it fits, else its beginning and end around an ellipsis.
    const int room = std::max(0, contentsRect().width() - 2 * margin() - 4);
    setText(fontMetrics().elidedText(shown_, Qt::ElideMiddle, room));
}
