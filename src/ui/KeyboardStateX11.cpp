#include "ui/KeyboardState.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {
class X11KeyboardState : public KeyboardState {
public:
    bool NumLockOn() const override {
        Display* d = DisplayOf();
        if (!d)
            return false;
        XkbStateRec state;
        if (XkbGetState(d, XkbUseCoreKbd, &state) != Success)
            return false;
        const unsigned mask = XkbKeysymToModifiers(d, XK_Num_Lock);
        return mask != 0 && (state.locked_mods & mask) != 0;
    }
    void SwitchNumLockOn() override {
        Display* d = DisplayOf();
        if (!d)
            return;
        const unsigned mask = XkbKeysymToModifiers(d, XK_Num_Lock);
        if (mask) {
            XkbLockModifiers(d, XkbUseCoreKbd, mask, mask);
            XFlush(d);
        }
    }

private:
    static Display* DisplayOf() {
        auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        return x11 ? x11->display() : nullptr;
    }
};
} // namespace

KeyboardState* CreateSystemKeyboardState() { return new X11KeyboardState; }
