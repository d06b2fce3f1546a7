/*
 * Keeps one window's frame corner and client size in the settings store across runs. The
 * constructor reads the four values and notes which ones were there. Restore applies them once and
 * fills the gaps from defaults. Fit pulls the frame into the screen's work area; while the window
 * manager has not framed the window yet, it also arms the event filter to fit again once the frame
 * shows. Save writes Current(), which stays the read rectangle until Restore has run.
 */
#include "ui/WindowPlacement.h"

#include "base/Helpers.h"
#include "base/Settings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

WindowPlacement::WindowPlacement(QWidget& window, SettingsStore& settings, PlacementKeys keys)
    : QObject(&window), window_(window), settings_(settings), keys_(std::move(keys)) {
    // A value counts as stored only when its key is named and the setting converts to an int. An
    // empty key leaves its flag false, and a failed conversion sets it false; both give 0.
    const auto read = [this](const QString& name, bool* has) {
        if (name.isEmpty())
            return 0;
        bool ok = false;
        const int v = settings_.Value(keys_.section, name).toInt(&ok);
        *has = ok;
        return ok ? v : 0;
    };
    stored_.setLeft(read(keys_.left, &hasLeft_));
    stored_.setTop(read(keys_.top, &hasTop_));
    stored_.setWidth(read(keys_.width, &hasWidth_));
    stored_.setHeight(read(keys_.height, &hasHeight_));
    window_.installEventFilter(this);
}

void WindowPlacement::Restore(QPoint defaultTopLeft, QSize defaultSize) {
    // Only the first call applies anything, so a later call cannot undo a move by the user.
    // restored_ also switches Current and Save over to the live window.
    if (restored_)
        return;
    restored_ = true;
    const QPoint at(hasLeft_ ? stored_.left() : defaultTopLeft.x(),
                    hasTop_ ? stored_.top() : defaultTopLeft.y());
    const QSize size(hasWidth_ ? stored_.width() : defaultSize.width(),
                     hasHeight_ ? stored_.height() : defaultSize.height());
    // move() places the frame's corner, resize() the client area: the same two that Save
    // writes. (setGeometry would put the client area's corner there instead.)
    window_.resize(size);
    window_.move(at);
}

void WindowPlacement::RestoreDesignSizeWhenUnusable(QPoint defaultTopLeft, QSize designSize) {
    const QPoint at(hasLeft_ ? stored_.left() : defaultTopLeft.x(),
                    hasTop_ ? stored_.top() : defaultTopLeft.y());
    // The screen is the one under the position the window will get, else the primary one. With no
    // screen at all, work is invalid and only a size of 0 or less is dropped. Example: a stored
    // width of 3000 on a work area 1920 wide clears hasWidth_, so designSize's width is used.
    const QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QSize work = screen ? screen->availableGeometry().size() : QSize();
    if (stored_.width() <= 0 || (work.isValid() && stored_.width() > work.width()))
        hasWidth_ = false;
    if (stored_.height() <= 0 || (work.isValid() && stored_.height() > work.height()))
        hasHeight_ = false;
    Restore(defaultTopLeft, designSize);
}

bool WindowPlacement::FrameKnown() const {
    // A shown window whose frame equals its client geometry has not been framed yet, so a
    // difference means the real frame is known.
    return window_.isVisible() && window_.frameGeometry() != window_.geometry();
}

void WindowPlacement::Fit() {
    FitNow();
    // While the frame is unknown, the fit just made used the client area as the frame, so the
    // filter fits once more when the frame appears.
    fitWhenFramed_ = !FrameKnown();
}

void WindowPlacement::FitNow() {
    const QRect frame = window_.frameGeometry();
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window_.screen();
    if (!screen)
        return;
    const QRect fitted = FitToWorkArea(frame, screen->availableGeometry());
    if (fitted == frame)
        return;
    // resize takes the client size, so it changes by what the frame must lose. Example: a frame
    // 1000 wide fitted to 900 takes 100 off the client width.
    if (fitted.size() != frame.size())
        window_.resize(window_.size() + (fitted.size() - frame.size()));
    window_.move(fitted.topLeft());
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    // The filter acts only while a second fit is armed. Hide disarms it, and every event is still
    // passed on to the window.
    if (watched == &window_ && fitWhenFramed_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            if (FrameKnown()) {
                fitWhenFramed_ = false;
                FitNow();
            }
            break;
        case QEvent::Hide:
            fitWhenFramed_ = false;
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

QRect WindowPlacement::Current() const {
    // Until Restore runs, the window does not hold the settings' rectangle, so the values read are
    // returned.
    if (!restored_)
        return stored_;
    return QRect(window_.pos(), window_.size());
}

void WindowPlacement::Save() {
    const QRect r = Current();
    const auto write = [this](const QString& name, bool has, int value) {
        // After Restore every named key is written. Before it, only the values that were read are
        // written, so a key absent from the settings is not created with 0.
        if (!name.isEmpty() && (restored_ || has))
            settings_.SetValue(keys_.section, name, value);
    };
    write(keys_.left, hasLeft_, r.left());
    write(keys_.top, hasTop_, r.top());
    write(keys_.width, hasWidth_, r.width());
    write(keys_.height, hasHeight_, r.height());
}
