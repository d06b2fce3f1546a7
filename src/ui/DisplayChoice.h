// Which window system the programs run on. Debian's desktop session is Wayland, where a
// native Wayland window is placed by the compositor (the saved places are ignored) and Num
// Lock cannot be read or set. Through Xwayland (Qt's xcb platform) placement, Num Lock and
// the keys behave as on X11, so xcb is chosen unless the user chose a platform.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What the start sees of its environment and command line.
struct DisplayEnvironment {
    QString qpaPlatform;      // QT_QPA_PLATFORM
    QString platformArgument; // Qt's own -platform option on the command line
    QString display;          // DISPLAY: an X server, Xwayland on a Wayland desktop
    QString waylandDisplay;   // WAYLAND_DISPLAY
    QString sessionType;      // XDG_SESSION_TYPE
    bool waylandPlugin = false; // Qt's Wayland platform is installed
    // The compositor's socket is there: the one WAYLAND_DISPLAY names, or wayland-0 when it is
    // unset (where a chosen Wayland platform looks then).
    bool waylandSocket = false;
};

struct DisplayChoice {
    enum class Kind {
        AsChosen, // the user named a platform: Qt takes it as it is
        Xcb,      // the X server (Xwayland on a Wayland desktop)
        Wayland,  // a Wayland desktop without Xwayland: the only window system there is
        None,     // nothing to show a window on
    };
    Kind kind = Kind::None;
    // The value for QT_QPA_PLATFORM; empty when it is left as it is.
    QString platform;
};

DisplayChoice ChooseDisplay(const DisplayEnvironment& env);

// The environment of this process; the platform argument from argv.
DisplayEnvironment CurrentDisplayEnvironment(int argc, char* argv[]);

// The one line a program says when it has no display. program: its name as the user knows it.
QString NoDisplayText(const QString& program, const DisplayEnvironment& env);
// The one line when the X display named in DISPLAY does not answer.
QString DisplayUnreachableText(const QString& program, const QString& display);

// The platforms a user's choice names, in the order Qt tries them: Qt's -platform option before
// QT_QPA_PLATFORM, a list separated by ';' ("wayland;xcb"), each name without its options
// ("xcb:option=value" is "xcb").
QStringList ChosenPlatforms(const DisplayEnvironment& env);

// The one line when none of the platforms the user chose can show a window: xcb without an X
// server, Wayland without its compositor or without Qt's Wayland platform. Empty when one of
// them may start; a platform of no window server (offscreen, vnc, ...) is taken as it is.
// xServerAnswers: whether the X server named in DISPLAY answers, asked only when it matters.
QString ChosenPlatformProblem(const QString& program, const DisplayEnvironment& env,
                              const std::function<bool()>& xServerAnswers);
