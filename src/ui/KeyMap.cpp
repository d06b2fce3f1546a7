/*
 * Maps a key press to a virtual-key code in one of two ways: by the physical key, when the native
 * code minus 8 is found in a fixed evdev table, or else by the Qt key and the keypad flag.
 * VirtualKeyOf chooses the route, and the evdev route falls back to VirtualKeyFromQtKey for keys
 * outside its tables.
 */
#include "ui/KeyMap.h"

#include <Qt>

namespace {
// evdev key numbers (xkb key code - 8) of a JIS keyboard to virtual-key codes.
int VirtualKeyOfEvdev(quint32 evdev, int qtKey, bool keypad) {
    static const struct {
        quint16 evdev;
        quint8 vk;
    } table[] = {
        {2, 49},   {3, 50},   {4, 51},   {5, 52},   {6, 53},   {7, 54},   {8, 55},
        {9, 56},   {10, 57},  {11, 48},  {12, 189}, {13, 222}, {124, 220}, {14, 8},
        {16, 'Q'}, {17, 'W'}, {18, 'E'}, {19, 'R'}, {20, 'T'}, {21, 'Y'}, {22, 'U'},
        {23, 'I'}, {24, 'O'}, {25, 'P'}, {26, 192}, {27, 219}, {30, 'A'}, {31, 'S'},
        {32, 'D'}, {33, 'F'}, {34, 'G'}, {35, 'H'}, {36, 'J'}, {37, 'K'}, {38, 'L'},
        {39, 187}, {40, 186}, {43, 221}, {44, 'Z'}, {45, 'X'}, {46, 'C'}, {47, 'V'},
        {48, 'B'}, {49, 'N'}, {50, 'M'}, {51, 188}, {52, 190}, {53, 191}, {89, 226},
        {55, 106}, {74, 109}, {78, 107}, {98, 111},
    };
    // Fixed keys are checked first, so a key in this table gets its code whatever layout or
    // modifiers produced the Qt key.
    for (const auto& e : table)
        if (e.evdev == evdev)
            return e.vk;
    // Keypad digits and the decimal key are digits only while NumLock is on; otherwise
    // they are the cursor keys and Del, which the Qt key tells.
    static const struct {
        quint16 evdev;
        quint8 digit;
    } pad[] = {{82, 0}, {79, 1}, {80, 2}, {81, 3}, {75, 4}, {76, 5}, {77, 6},
               {71, 7}, {72, 8}, {73, 9}};
    // With NumLock on, evdev 79 arrives as Qt::Key_1 and gives 96 + 1 = 97; with it off, the Qt
    // key that arrives is mapped instead.
    for (const auto& p : pad)
        if (p.evdev == evdev)
            return qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9 ? 96 + p.digit
                                                            : VirtualKeyFromQtKey(qtKey, keypad);
    // The keypad decimal key gives 110 for either a period or a comma, so the layout's decimal
    // character does not matter.
    if (evdev == 83)
        return qtKey == Qt::Key_Period || qtKey == Qt::Key_Comma ? 110
                                                                 : VirtualKeyFromQtKey(qtKey, keypad);
    return VirtualKeyFromQtKey(qtKey, keypad);
}
} // namespace

int VirtualKeyFromQtKey(int k, bool keypad) {
    if (keypad) {
        // Keypad digits give 96 to 105, set apart from the 48 to 57 of the main row; keypad keys
        // not listed here fall through to the main-row mapping below.
        if (k >= Qt::Key_0 && k <= Qt::Key_9)
            return 96 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return 48 + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 65 + (k - Qt::Key_A);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Exclam: return 49;
    case Qt::Key_QuoteDbl: return 50;
    case Qt::Key_NumberSign: return 51;
    case Qt::Key_Dollar: return 52;
    case Qt::Key_Percent: return 53;
    case Qt::Key_Ampersand: return 54;
    case Qt::Key_Apostrophe: return 55;
    case Qt::Key_ParenLeft: return 56;
    case Qt::Key_ParenRight: return 57;
    // Characters that share a code are the two printed on one JIS key, shifted and unshifted.
    case Qt::Key_Minus:
    case Qt::Key_Equal: return 189;
    case Qt::Key_AsciiCircum:
    case Qt::Key_AsciiTilde: return 222;
    case Qt::Key_Backslash:
    case Qt::Key_yen:
    case Qt::Key_Bar: return 220;
    case Qt::Key_At:
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Semicolon:
    case Qt::Key_Plus: return 187;
    case Qt::Key_Colon:
    case Qt::Key_Asterisk: return 186;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 221;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 188;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 191;
    case Qt::Key_Underscore: return 226;
    // Any other key gives 0.
    default: return 0;
    }
}

int VirtualKeyOf(quint32 scanCode, int qtKey, bool keypad) {
    // Native codes 0 to 8 carry no usable evdev number, so the Qt key decides; code 10 becomes
    // evdev 2, which the table maps to 49.
    if (scanCode > 8)
        return VirtualKeyOfEvdev(scanCode - 8, qtKey, keypad);
    return VirtualKeyFromQtKey(qtKey, keypad);
}
