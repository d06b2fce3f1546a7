/*
 * Builds one fixed list of key entries and looks entries up by code or by text. Each entry is a
 * code right-aligned in three characters followed by the key text. Codes 48–222 are plain keys,
 * 96–111 are numpad keys, and 304–477 are shifted keys, each a plain key's code plus 255.
 * TranslateKey turns a press into one of these codes, and IsOfferedKey filters codes by the two
 * options.
 */
#include "timeclock/KeyTable.h"

using namespace Qt::StringLiterals;

namespace {
const QString kArrow = QString(QChar(0x2192));

// Three characters hold any code up to 999. Entry(65, " [A] → a") gives " 65 [A] → a", which the
// lookups below split at position 3.
QString Entry(int code, const QString& keyText) {
    return QString::number(code).rightJustified(3, u' ') + keyText;
}

QStringList BuildTable() {
    QStringList t;
    auto main = [&](int code, QString k, QString c) {
        t << Entry(code, u" ["_s + k + u"] "_s + kArrow + u' ' + c);
    };
    for (int d = 0; d <= 9; ++d)
        main(48 + d, QString::number(d), QString::number(d));
    for (int i = 0; i < 26; ++i)
        main(65 + i, QString(QChar(u'A' + i)), QString(QChar(u'a' + i)));
    const struct {
        int code;
        char16_t k;
    } punct[] = {{189, u'-'}, {222, u'^'}, {220, u'\\'}, {192, u'@'}, {219, u'['}, {187, u';'},
                 {186, u':'}, {221, u']'}, {188, u','}, {190, u'.'}, {191, u'/'}};
    for (const auto& p : punct)
        main(p.code, QString(QChar(p.k)), QString(QChar(p.k)));

    auto pad = [&](int code, QChar k) {
        t << Entry(code, u" NumLock + テンキーの["_s + k + u"] "_s + kArrow + u' ' + k);
    };
    for (int d = 0; d <= 9; ++d)
        pad(96 + d, QChar(u'0' + d));
    pad(106, u'*');
    pad(107, u'+');
    pad(109, u'-');
    pad(110, u'.');
    pad(111, u'/');

    auto shift = [&](int code, QString k, QChar c) {
        t << Entry(code, u" [Shift] + ["_s + k + u"] "_s + kArrow + u' ' + c);
    };
    const char16_t shifted[] = u"!\"#$%&'()";
    // A shifted code is the plain code plus 255: digit 1 (49) becomes 304, the same code
    // TranslateKey yields for Shift+1.
    for (int d = 1; d <= 9; ++d)
        shift(303 + d, QString::number(d), QChar(shifted[d - 1]));
    for (int i = 0; i < 26; ++i)
        shift(320 + i, QString(QChar(u'A' + i)), QChar(u'A' + i));
    const struct {
        int code;
        char16_t k, c;
    } sp[] = {{444, u'-', u'='}, {477, u'^', u'~'}, {475, u'\\', u'|'}, {447, u'@', u'`'},
              {474, u'[', u'{'}, {442, u';', u'+'}, {441, u':', u'*'}, {476, u']', u'}'},
              {443, u',', u'<'}, {445, u'.', u'>'}, {446, u'/', u'?'}};
    for (const auto& p : sp)
        shift(p.code, QString(QChar(p.k)), QChar(p.c));
    return t;
}
} // namespace

const QStringList& KeyTableEntries() {
    // Built once, at the first call; entries keep the order in which BuildTable appends them.
    static const QStringList table = BuildTable();
    return table;
}

QString KeyTextOfCode(int code) {
    for (const QString& e : KeyTableEntries())
        if (e.left(3).trimmed().toInt() == code)
            return e.mid(3);
    return QString();
}

// The whole text after the code must match exactly, leading space included; 0 is never a table
// code.
int KeyCodeOfText(const QString& text) {
    for (const QString& e : KeyTableEntries())
        if (e.mid(3) == text)
            return e.left(3).trimmed().toInt();
    return 0;
}

bool IsOfferedKey(int code, bool numPadKeys, bool shiftKeys) {
    if (KeyTextOfCode(code).isEmpty())
        return false;
    // Codes not in the table are refused first, so these ranges only gate entries that exist.
    if (code >= 96 && code <= 111)
        return numPadKeys;
    if (code >= 300)
        return shiftKeys;
    return true;
}

TranslatedKey TranslateKey(int vk, bool shift, bool alt, bool numPadKeys, bool shiftKeys) {
    if (alt)
        return {};
    if (vk == 8)
        return {KeyAction::Undo, 0};
    if ((vk >= 48 && vk <= 57) || (vk >= 65 && vk <= 90) || (vk >= 186 && vk <= 222))
        return {KeyAction::Punch, shiftKeys && shift ? vk + 255 : vk};
    // Without the numpad option a numpad digit maps to the plain digit: 101 (numpad 5) minus 48
    // gives 53, the code of "5".
    if (vk >= 96 && vk <= 111)
        return {KeyAction::Punch, numPadKeys ? vk : vk - 48};
    return {};
}
