// The keyboard's lock state, where the platform tells it.
#pragma once

class KeyboardState {
public:
    virtual ~KeyboardState() = default;
    virtual bool NumLockOn() const = 0;
    // Switches NumLock on, as one press of the key would.
    virtual void SwitchNumLockOn() = 0;
};

// The real keyboard: X11 where the program runs on it, otherwise always off.
KeyboardState* CreateSystemKeyboardState();
