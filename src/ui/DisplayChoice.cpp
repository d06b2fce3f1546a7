/*
 * Decides which Qt platform a program starts on and words the one-line messages for when no
 * display is usable. CurrentDisplayEnvironment gathers the environment variables, the -platform
 * argument, whether Qt's Wayland plugin is installed and whether the Wayland socket exists.
 * ChooseDisplay turns that into a choice, preferring xcb whenever DISPLAY is set. For a platform
 * the user chose, ChosenPlatforms splits the choice and ChosenPlatformProblem checks each name;
 * NoDisplayText and DisplayUnreachableText word the other failures.
 */
#include "ui/DisplayChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

using namespace Qt::StringLiterals;

// Order matters: the user's choice wins, then DISPLAY, then Wayland only when both the plugin and
// the socket are present. For example, DISPLAY=":0" together with a set WAYLAND_DISPLAY still
// gives xcb.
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
    // Only looks for a file named like the Wayland platform plugin in Qt's plugin folder; the
    // plugin is not loaded.
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/platforms"_s);
    env.waylandPlugin = !platforms.entryList({u"libqwayland*.so"_s}, QDir::Files).isEmpty();
    // WAYLAND_DISPLAY is a socket's name in XDG_RUNTIME_DIR, or its full path.
    const QString name = env.waylandDisplay.isEmpty() ? u"wayland-0"_s : env.waylandDisplay;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An absolute name is tested as it is. A relative name needs XDG_RUNTIME_DIR, and without it
    // waylandSocket stays false. For example, an unset WAYLAND_DISPLAY with a runtime of
    // "/run/user/1000" checks "/run/user/1000/wayland-0".
    if (QDir::isAbsolutePath(name))
        env.waylandSocket = QFileInfo::exists(name);
    else if (!runtime.isEmpty())
        env.waylandSocket = QFileInfo::exists(runtime + u'/' + name);
    return env;
}

// A set WAYLAND_DISPLAY whose socket is missing is reported as unreachable. A present one is
// reported as lacking both Xwayland and Qt's Wayland platform. With neither variable set, the
// message asks for a start inside a desktop.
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

QStringList ChosenPlatforms(const DisplayEnvironment& env) {
    // The command-line option replaces the variable outright; the two are not merged. For example,
    // "wayland:opt=1; ;xcb" gives ["wayland", "xcb"], because the blank entry trims to empty and
    // is dropped.
    const QString chosen = env.platformArgument.isEmpty() ? env.qpaPlatform : env.platformArgument;
    QStringList names;
    for (const QString& entry : chosen.split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

QString ChosenPlatformProblem(const QString& program, const DisplayEnvironment& env,
                              const std::function<bool()>& xServerAnswers) {
    const QStringList names = ChosenPlatforms(env);
    QStringList reasons;
    // The first name that may start ends the check with an empty result. Names other than xcb and
    // wayland* get no reason and so always pass. xServerAnswers is called only for xcb with
    // DISPLAY set.
    for (const QString& name : names) {
        QString reason;
        if (name == u"xcb"_s) {
            if (env.display.isEmpty())
                reason = u"DISPLAY が設定されていません。"_s;
            else if (!xServerAnswers())
                reason = u"X の画面 "_s + env.display + u" に接続出来ません。"_s;
        } else if (name.startsWith(u"wayland"_s)) {
            if (!env.waylandPlugin)
                reason = u"Qt の Wayland 用プラグインがありません。"_s;
            else if (!env.waylandSocket)
                reason = u"Wayland の画面 "_s +
                         (env.waylandDisplay.isEmpty() ? u"wayland-0"_s : env.waylandDisplay) +
                         u" がありません。"_s;
        }
        if (reason.isEmpty())
            return {}; // this one may start
        // Each reason is prefixed with its name only when several platforms were named, so a
        // single choice reads as one sentence.
        reasons << (names.size() > 1 ? name + u": "_s + reason : reason);
    }
    // Reached with no reasons only when the choice names no platform at all, for example
    // QT_QPA_PLATFORM=";".
    if (reasons.isEmpty())
        return {};
    // Quotes the choice as the user gave it: the -platform option when present, else the variable.
    const QString how = env.platformArgument.isEmpty() ? u"QT_QPA_PLATFORM="_s + env.qpaPlatform
                                                       : u"-platform "_s + env.platformArgument;
    return program + u": 画面に表示出来ません（"_s + how + u"）。"_s + reasons.join(QString()) +
           u"デスクトップの中で起動してください。"_s;
}
