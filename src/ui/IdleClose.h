// Closes a window that nobody has touched for a while. A window the employees open at the
// shared PC (the card of one of them, the month calendar) takes every key while it is up: left
// open, no other employee can punch, all night if nobody comes. After the idle time without a
// key press or a click in it, it closes as its close button closes it.
#pragma once

#include <QObject>
#include <functional>

class QMenu;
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

// Closes the menus of a window that nobody touches. A menu open at the shared PC (Alt and a
// letter open one) takes every key: left open, each employee's key goes to the menu and is
// lost. After the idle time without a key press or a click in them, the menus open over the
// window close as Esc closes them, and the next key reaches the window again.
class MenuIdleClose : public QObject {
    Q_OBJECT
public:
    // closable: whether a menu left open may be closed now (the employees' side); asked when
    // the time is up, a menu not to be closed gets its time anew.
    MenuIdleClose(QWidget& window, std::function<bool()> closable);
    ~MenuIdleClose() override;

    void SetIdleTime(int ms);
    int IdleTime() const { return idleMs_; }
    // Whether a menu of the window is open and its time running.
    bool Running() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu* OpenMenu() const;
    void TimeUp();

    QWidget& window_;
    std::function<bool()> closable_;
    QTimer* timer_;
    int idleMs_ = IdleClose::kIdleMs;
};
