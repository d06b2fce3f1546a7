/*
 * Starts programs through QProcess and raises windows on X11 by asking the window manager.
 * RaiseWindow reads the manager's client list from the root window and compares each client's
 * title, from WindowTitle, with the one asked for. It then sends an activation request for the
 * first match. Without an X11 display, every raise fails.
 */
#include "ui/ProgramLauncher.h"

#include <QGuiApplication>
#include <QProcess>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
Display* DisplayOf() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// The window's title as the window manager shows it: _NET_WM_NAME (UTF-8), else WM_NAME.
QString WindowTitle(Display* d, Window w, Atom netWmName, Atom utf8) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QString title;
    // Reads at most 1024 32-bit units (4096 bytes) of the title, and takes it only as 8-bit
    // UTF8_STRING data.
    if (XGetWindowProperty(d, w, netWmName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data && type == utf8 && format == 8)
        title = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(count));
    if (data)
        XFree(data);
    if (title.isEmpty()) {
        XTextProperty text;
        if (XGetWMName(d, w, &text) && text.value) {
            char** list = nullptr;
            int n = 0;
            // A result above Success counts characters that could not be converted, so a partly
            // converted title is still used.
            if (Xutf8TextPropertyToTextList(d, &text, &list, &n) >= Success && list && n > 0)
                title = QString::fromUtf8(list[0]);
            if (list)
                XFreeStringList(list);
            XFree(text.value);
        }
    }
    return title;
}
} // namespace

bool SystemProgramLauncher::StartDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

bool SystemProgramLauncher::RaiseWindow(const QString& title) {
    Display* d = DisplayOf();
    // An empty title is refused, so that it cannot match the windows that have no title.
    if (!d || title.isEmpty())
        return false;
    const Window root = DefaultRootWindow(d);
    // Looked up without creating it: None means no client has ever set the list.
    const Atom clientList = XInternAtom(d, "_NET_CLIENT_LIST", True);
    const Atom netWmName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const Atom activate = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    if (clientList == None)
        return false; // no window manager that keeps the list
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, root, clientList, 0, 4096, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) != Success ||
        !data) {
        return false;
    }
    const auto* windows = reinterpret_cast<const Window*>(data);
    Window found = None;
    // The first window in the manager's list whose title is exactly equal wins, and the search
    // stops there.
    for (unsigned long i = 0; i < count && found == None; ++i)
        if (WindowTitle(d, windows[i], netWmName, utf8) == title)
            found = windows[i];
    XFree(data);
    if (found == None)
        return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = found;
    e.xclient.message_type = activate;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2; // asked for by the user, as a pager would: no focus-stealing guard
    e.xclient.data.l[1] = CurrentTime;
    // Sent to the root with these masks, the request goes to the window manager rather than to the
    // window. True means only that it was sent.
    XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
    return true;
}
