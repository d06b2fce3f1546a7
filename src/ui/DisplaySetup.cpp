#include "ui/DisplaySetup.h"

#include "ui/DisplayChoice.h"

#include <cstdio>

namespace {
bool XServerAnswers();

void SayLine(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}
} // namespace

bool DisplaySetup::Prepare(int argc, char* argv[], const QString& program) {
    const DisplayEnvironment env = CurrentDisplayEnvironment(argc, argv);
    const DisplayChoice choice = ChooseDisplay(env);
    switch (choice.kind) {
    case DisplayChoice::Kind::AsChosen:
        // A chosen platform without its server would end in Qt's abort as well.
        if (const QString problem = ChosenPlatformProblem(program, env, XServerAnswers);
            !problem.isEmpty()) {
            SayLine(problem);
            return false;
        }
        return true;
    case DisplayChoice::Kind::None:
        SayLine(NoDisplayText(program, env));
        return false;
    case DisplayChoice::Kind::Xcb:
        // A DISPLAY that names no running server (a session that ended, a mistyped name)
        // would end in Qt's abort with a core dump: asked here first.
        if (!XServerAnswers()) {
            SayLine(DisplayUnreachableText(program, env.display));
            return false;
        }
        break;
    case DisplayChoice::Kind::Wayland:
        break;
    }
    had_ = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    old_ = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", choice.platform.toLocal8Bit());
    set_ = true;
    return true;
}

void DisplaySetup::Restore() {
    if (!set_)
        return;
    if (had_)
        qputenv("QT_QPA_PLATFORM", old_);
    else
        qunsetenv("QT_QPA_PLATFORM");
    set_ = false;
}

// Xlib last: its macros (None, Status, ...) clash with the names above.
#include <X11/Xlib.h>

namespace {
bool XServerAnswers() {
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return false;
    XCloseDisplay(d);
    return true;
}
} // namespace
