#include "ui/IdleClose.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {
// The window, its controls, and what opens from them: its menus, its boxes and dialogs.
bool WidgetOf(const QWidget& window, const QObject* object) {
    if (!object || !object->isWidgetType())
        return false;
    for (auto* w = static_cast<const QWidget*>(object); w; w = w->parentWidget())
        if (w == &window)
            return true;
    return false;
}
} // namespace

IdleClose::IdleClose(QWidget& window, std::function<void()> close)
    : QObject(&window), window_(window), close_(std::move(close)), timer_(new QTimer(this)) {
    timer_->setObjectName(u"IdleCloseTimer"_s);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &IdleClose::TimeUp);
    window_.installEventFilter(this);
}

void IdleClose::SetOn(bool on) {
    on_ = on;
    if (on_ && window_.isVisible())
        Start();
    else if (!on_)
        Stop();
}

void IdleClose::SetIdleTime(int ms) {
    idleMs_ = ms;
    if (timer_->isActive() && !closing_)
        timer_->start(idleMs_);
}

int IdleClose::IdleTime() const { return idleMs_; }

bool IdleClose::Running() const { return timer_->isActive(); }

void IdleClose::Start() {
    closing_ = false;
    if (!watching_) {
        // Keys and clicks reach the control that has them, never the window itself: the
        // application's events are looked at while the window is up.
        qApp->installEventFilter(this);
        watching_ = true;
    }
    timer_->start(idleMs_);
}

void IdleClose::Stop() {
    timer_->stop();
    closing_ = false;
    if (watching_) {
        qApp->removeEventFilter(this);
        watching_ = false;
    }
}

bool IdleClose::Inside(const QObject* object) const { return WidgetOf(window_, object); }

bool IdleClose::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        if (event->type() == QEvent::Show && on_)
            Start();
        else if (event->type() == QEvent::Hide && !window_.isVisible())
            Stop(); // closed; a minimised window keeps its time

        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        if (!closing_ && Inside(watched))
            timer_->start(idleMs_);
        break;
    default:
        break;
    }
    return false;
}

void IdleClose::TimeUp() {
    closing_ = true;
    // A box or dialog opened from the window (a save dialog, a question) is left open too:
    // it is answered as cancelled first, and the window closes once what opened it is done.
    QWidget* top = QApplication::activeModalWidget();
    if (top && top != &window_ && Inside(top)) {
        if (auto* dialog = qobject_cast<QDialog*>(top))
            dialog->reject();
        else
            top->close();
        timer_->start(0);
        return;
    }
    if (top && top != &window_ && !Inside(top)) {
        // Something else holds the screen: wait for it like an employee would.
        closing_ = false;
        timer_->start(idleMs_);
        return;
    }
    // A box the closing itself shows (the month changed meanwhile, the card could not be
    // saved) stays up for a whole idle time of its own before it is answered in turn.
    timer_->start(idleMs_);
    close_();
    if (window_.isVisible())
        closing_ = false; // it stayed open: its time runs anew
}


MenuIdleClose::MenuIdleClose(QWidget& window, std::function<bool()> closable)
    : QObject(&window), window_(window), closable_(std::move(closable)),
      timer_(new QTimer(this)) {
    setObjectName(u"MenuIdleClose"_s);
    timer_->setObjectName(u"MenuIdleCloseTimer"_s);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &MenuIdleClose::TimeUp);
    // A menu opens from the menu bar, from another menu or from a control: every menu shown
    // is looked at, and those of the window (its children at any depth) are timed.
    qApp->installEventFilter(this);
}

MenuIdleClose::~MenuIdleClose() { qApp->removeEventFilter(this); }

void MenuIdleClose::SetIdleTime(int ms) {
    idleMs_ = ms;
    if (timer_->isActive())
        timer_->start(idleMs_);
}

bool MenuIdleClose::Running() const { return timer_->isActive(); }

QMenu* MenuIdleClose::OpenMenu() const {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu && WidgetOf(window_, menu) ? menu : nullptr;
}

bool MenuIdleClose::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        if (qobject_cast<QMenu*>(watched) && WidgetOf(window_, watched))
            timer_->start(idleMs_);
        break;
    case QEvent::Hide:
        if (timer_->isActive() && qobject_cast<QMenu*>(watched) && WidgetOf(window_, watched))
            // The popup leaves the list of open popups after its hide event.
            QMetaObject::invokeMethod(
                this, [this] {
                    if (!OpenMenu())
                        timer_->stop();
                },
                Qt::QueuedConnection);
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        if (timer_->isActive() && WidgetOf(window_, watched))
            timer_->start(idleMs_);
        break;
    default:
        break;
    }
    return false;
}

void MenuIdleClose::TimeUp() {
    if (!OpenMenu())
        return;
    if (closable_ && !closable_()) {
        timer_->start(idleMs_);
        return;
    }
    // The innermost first: a sub-menu, then the menu it opened from.
    for (int left = 64; left > 0; --left) {
        QMenu* menu = OpenMenu();
        if (!menu)
            break;
        menu->close();
    }
}
