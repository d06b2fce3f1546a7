#include "ui/DisplayChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

using namespace Qt::StringLiterals;

DisplayChoice ChooseDisplay(const DisplayEnvironment& env) {
    using K = DisplayChoice::Kind;
    if (!env.platformArgument.isEmpty() || !env.qpaPlatform.isEmpty())
        return {K::AsChosen, {}};
    // A Wayland desktop runs Xwayland and names it in DISPLAY, whatever the session type.
    if (!env.display.isEmpty())
        return {K::Xcb, u"xcb"_s};
    if (!env.waylandDisplay.isEmpty() && env.waylandPlugin && env.waylandSocket)
        return {K::Wayland, u"wayland"_s};
    return {K::None, {}};
}

DisplayEnvironment CurrentDisplayEnvironment(int argc, char* argv[]) {
    DisplayEnvironment env;
    env.qpaPlatform = qEnvironmentVariable("QT_QPA_PLATFORM");
    env.display = qEnvironmentVariable("DISPLAY");
    env.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    env.sessionType = qEnvironmentVariable("XDG_SESSION_TYPE");
    // Qt reads "-platform name", also spelt with two dashes.
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArrayView arg(argv[i]);
        if (arg == "-platform" || arg == "--platform") {
            env.platformArgument = QString::fromLocal8Bit(argv[i + 1]);
            break;
        }
    }
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/platforms"_s);
    env.waylandPlugin = !platforms.entryList({u"libqwayland*.so"_s}, QDir::Files).isEmpty();
    // WAYLAND_DISPLAY is a socket's name in XDG_RUNTIME_DIR, or its full path.
    if (!env.waylandDisplay.isEmpty()) {
        const QString socket = QDir::isAbsolutePath(env.waylandDisplay)
                                   ? env.waylandDisplay
                                   : qEnvironmentVariable("XDG_RUNTIME_DIR") + u'/' +
                                         env.waylandDisplay;
        env.waylandSocket = QFileInfo::exists(socket);
    }
    return env;
}

QString NoDisplayText(const QString& program, const DisplayEnvironment& env) {
    if (!env.waylandDisplay.isEmpty() && !env.waylandSocket)
        return DisplayUnreachableText(program, env.waylandDisplay);
    if (!env.waylandDisplay.isEmpty())
        // A Wayland desktop without Xwayland, and without Qt's Wayland platform either.
        return program + u": 画面に表示出来ません。Wayland の画面 "_s + env.waylandDisplay +
               u" には X の画面（Xwayland）が無く、DISPLAY が設定されていません。"_s;
    return program +
           u": 画面がありません。デスクトップの中で起動してください（DISPLAY も WAYLAND_DISPLAY も設定されていません）。"_s;
}

QString DisplayUnreachableText(const QString& program, const QString& display) {
    return program + u": 画面 "_s + display + u" に接続出来ません。デスクトップの中で起動してください。"_s;
}
