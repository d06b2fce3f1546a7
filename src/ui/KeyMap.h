// Physical keys to the key codes employees own: the virtual-key codes of a JIS keyboard,
// taken from the key's position so that the active layout does not matter.
#pragma once

#include <QtGlobal>

// The virtual-key code of a key press. scanCode is the native (xkb) key code, 0 when the
// platform gives none; then the Qt key and whether it came from the keypad decide.
// Returns 0 for keys that have no code of their own here.
int VirtualKeyOf(quint32 scanCode, int qtKey, bool keypad);
// The same, from the Qt key alone (by the character a JIS keyboard prints on it).
int VirtualKeyFromQtKey(int qtKey, bool keypad);
