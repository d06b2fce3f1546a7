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
        const unsigned mask = NumLockMask(d);
        return mask != 0 && (state.locked_mods & mask) != 0;
    }
    void SwitchNumLockOn() override {
        Display* d = DisplayOf();
        if (!d)
            return;
        const unsigned mask = NumLockMask(d);
        if (mask) {
            XkbLockModifiers(d, XkbUseCoreKbd, mask, mask);
            XFlush(d);
        }
    }

private:
    // The modifier Num Lock sets. Looking it up fetches the keyboard map from the server, so
    // the answer is kept: the state is asked for four times a second.
    unsigned NumLockMask(Display* d) const {
        if (!numLockMask_)
            numLockMask_ = XkbKeysymToModifiers(d, XK_Num_Lock);
        return numLockMask_;
    }
    static Display* DisplayOf() {
        auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        return x11 ? x11->display() : nullptr;
    }

    mutable unsigned numLockMask_ = 0;
};
} // namespace

KeyboardState* CreateSystemKeyboardState() { return new X11KeyboardState; }
