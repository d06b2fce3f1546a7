// The 108 keys that can be given to employees, their codes and texts, and the translation
// of a key press into a key code.
#pragma once

#include <QString>
#include <QStringList>

// The key table in its fixed order: each entry the code right-aligned in three characters
// followed by the key text (" [A] → a").
const QStringList& KeyTableEntries();
// The key text of a code (" [A] → a"); empty when the code is not in the table.
QString KeyTextOfCode(int code);
// The code of a key text; 0 when no entry has that text.
int KeyCodeOfText(const QString& text);
// Whether a code is one of the keys the options offer.
bool IsOfferedKey(int code, bool numPadKeys, bool shiftKeys);

enum class KeyAction { None, Undo, Punch };

struct TranslatedKey {
    KeyAction action = KeyAction::None;
    int code = 0;
};

// A key press (virtual-key code and modifiers) to what it does.
TranslatedKey TranslateKey(int virtualKey, bool shift, bool alt, bool numPadKeys, bool shiftKeys);
