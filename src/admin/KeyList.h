// The key list shown to employees and administrators: every offered key with its owner, the
// assigned keys in board order, or the free keys; how many keys can be given; and the widths
// of the list's columns in characters of a fixed-pitch font.
#pragma once

#include "timeclock/RecorderState.h"

#include <QList>
#include <QString>
#include <QStringList>

enum class KeyView { All, Assigned, Unassigned };

// One entry of the key table: its code and the text shown for it (" [A] → a").
struct KeyListEntry {
    int code = 0;
    QString text;
};
// The 108 keys in table order.
QList<KeyListEntry> BuildKeyList();

// The item of a list of key texts that a typed character stands for: the key that types it
// (" [A] → a" for a, " [Shift] + [A] → A" for A). A character typed on the numeric pad
// picks the pad's key, or the main key when the pad's is not in the list; a letter with no
// key of its own case picks the other case's. -1 when no item fits.
int KeyItemForTyped(const QStringList& keyTexts, QChar typed, bool onKeypad);

// 47 main keys, plus 15 numeric-pad keys and 46 Shift keys when those options are on.
int KeyCapacity(const TTCH& m);

struct KeyListRow {
    QString key;   // key text
    QString name;  // the owner's display name; empty for a free key
    QString group; // the heading of the owner's board column
    bool operator==(const KeyListRow&) const = default;
};
QList<KeyListRow> KeyListRows(const RecorderState& s, const QList<KeyListEntry>& keys,
                              KeyView view);

// The length of a text in bytes of the system's ANSI code page, 932: a full-width character
// counts 2, a character the code page lacks 1 (it becomes "?").
int AnsiLength(const QString& text);

// Widths of the three columns, in widths of the character "1".
struct KeyColumnChars {
    int key = 12;
    int name = 7;
    int group = 9;
};
KeyColumnChars KeyColumnWidths(const RecorderState& s);
