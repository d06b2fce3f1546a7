// Closes a window that nobody has touched for a while. A window the employees open at the
// shared PC (the card of one of them, the month calendar) takes every key while it is up: left
// open, no other employee can punch, all night if nobody comes. After the idle time without a
// key press or a click in it, it closes as its close button closes it.
#pragma once

#include <QObject>
#include <functional>

class QTimer;
class QWidget;

class IdleClose : public QObject {
    Q_OBJECT
public:
    static constexpr int kIdleMs = 60000;

    // close: what the window's close button does. The watch runs while the window is shown
    // and the watch is on.
    IdleClose(QWidget& window, std::function<void()> close);

    // On for the showings that may be left open (the employees' side); off leaves the
    // window open as long as it is used or not.
    void SetOn(bool on);
    bool IsOn() const { return on_; }
    void SetIdleTime(int ms);
    int IdleTime() const;
    // Whether the window's time is running now.
    bool Running() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Start();
    void Stop();
    void TimeUp();
    bool Inside(const QObject* object) const;

    QWidget& window_;
    std::function<void()> close_;
    QTimer* timer_;
    int idleMs_ = kIdleMs;
    bool on_ = false;
    bool watching_ = false;
    bool closing_ = false;
};
