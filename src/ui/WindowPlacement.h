// One window's place on the screen, kept in the settings store from one run to the next.
// The stored rectangle is the frame's top-left corner and the client area's size: that is
// what Qt places before a window manager has framed the window and what it reports after, so
// a run that moves nothing writes back exactly what it read.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;
class SettingsStore;

// Where a window's values live; an empty name means the value is not kept.
struct PlacementKeys {
    QString section;
    QString left;
    QString top;
    QString width;
    QString height;
};

class WindowPlacement : public QObject {
public:
    // Reads the stored values at once; nothing is applied yet.
    WindowPlacement(QWidget& window, SettingsStore& settings, PlacementKeys keys);

    // Whether a position was stored by an earlier run.
    bool HasStoredPosition() const { return hasLeft_ && hasTop_; }

    // The first call places the window at the stored rectangle, each missing value taken
    // from the defaults; later calls leave it where the user put it.
    void Restore(QPoint defaultTopLeft, QSize defaultSize);
    // The same, but a stored width or height that no window can have here (0 or less, or
    // larger than the work area of the screen) is taken as missing: the window comes back at
    // its designed size rather than squeezed to nothing or stretched over the whole screen.
    void RestoreDesignSizeWhenUnusable(QPoint defaultTopLeft, QSize designSize);
    bool Restored() const { return restored_; }

    // Moves the frame into the work area of the screen the window is on, shrinking what is
    // larger than the work area. Before the window is framed its frame is taken as the
    // client area; once the window manager has framed it, it is fitted once more.
    void Fit();

    // Writes the window's rectangle; a window never placed writes back what was read.
    void Save();

    // The rectangle that Save would write now.
    QRect Current() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FrameKnown() const;
    void FitNow();

    QWidget& window_;
    SettingsStore& settings_;
    PlacementKeys keys_;
    QRect stored_;
    bool hasLeft_ = false;
    bool hasTop_ = false;
    bool hasWidth_ = false;
    bool hasHeight_ = false;
    bool restored_ = false;
    bool fitWhenFramed_ = false;
};
