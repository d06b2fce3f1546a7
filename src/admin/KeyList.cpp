/*
 * Builds the key list from the key table texts, parses a code from each, and turns the list into
 * rows for the three views from the recorder state's key owners and board cells. A typed character
 * is matched against the last character of each key text. Column widths come from code-page 932
 * byte lengths of the board's cell texts.
 */
#include "admin/KeyList.h"

#include "base/CodePage.h"
#include "timeclock/Board.h"
#include "timeclock/KeyTable.h"

#include <algorithm>

QList<KeyListEntry> BuildKeyList() {
    QList<KeyListEntry> list;
    // The first three characters, trimmed, give the code (an unparsable prefix gives 0); the text
    // shown is everything from index 3 on.
    for (const QString& e : KeyTableEntries())
        list.append({e.left(3).trimmed().toInt(), e.mid(3)});
    return list;
}

int KeyItemForTyped(const QStringList& keyTexts, QChar typed, bool onKeypad) {
    // Every key text ends in the character its key types; the pad's texts name the pad.
    static const QString kPad = QStringLiteral("テンキー");
    int main = -1, pad = -1, otherCase = -1;
    for (int i = 0; i < keyTexts.size(); ++i) {
        const QString& t = keyTexts[i];
        if (t.isEmpty())
            continue;
        const QChar c = t.back();
        const bool isPad = t.contains(kPad);
        if (c == typed) {
            if (isPad && pad < 0)
                pad = i;
            else if (!isPad && main < 0)
                main = i;
        } else if (otherCase < 0 && !isPad && typed.isLetter() &&
                   c.toCaseFolded() == typed.toCaseFolded()) {
            // Only the first match of each kind is kept; a match by case folding counts only for
            // letters and never for a pad key.
            otherCase = i;
        }
    }
    if (onKeypad && pad >= 0)
        return pad;
    if (main >= 0)
        return main;
    // A pad character with neither a pad nor a main match gives -1, never the other case's key.
    return onKeypad ? -1 : otherCase;
}

int KeyCapacity(const TTCH& m) {
    return 47 + (m.numPadKeys ? 15 : 0) + (m.shiftKeys ? 46 : 0);
}

QList<KeyListRow> KeyListRows(const RecorderState& s, const QList<KeyListEntry>& keys,
                              KeyView view) {
    QList<KeyListRow> rows;
    if (view == KeyView::Assigned) {
        // Board order: an employee of an earlier column comes first, whatever the keys.
        QString keyOf[kLastEmployeeNo + 1];
        // keyOf is indexed by employee number, so an employee who holds no key gets an empty key
        // text.
        for (const KeyListEntry& k : keys) {
            const int owner = s.OwnerOfKey(k.code);
            if (owner >= kFirstEmployeeNo && owner <= kLastEmployeeNo)
                keyOf[owner] = k.text;
        }
        for (int c = 0; c <= s.highestColumn && c < kBoardMaxColumns; ++c)
            for (int r = 1; r <= s.highestRow && r < kBoardMaxRows; ++r) {
                const int n = s.cellEmployee[c][r];
                if (n >= kFirstEmployeeNo && n <= kLastEmployeeNo)
                    rows.append({keyOf[n], s.names[n], CellText(s, c, 0)});
            }
        return rows;
    }
    // All and Unassigned follow table order and leave out keys the current options do not offer;
    // Unassigned keeps only keys with no employee owner.
    for (const KeyListEntry& k : keys) {
        if (!IsOfferedKey(k.code, s.master.numPadKeys, s.master.shiftKeys))
            continue;
        const int owner = s.OwnerOfKey(k.code);
        if (owner < kFirstEmployeeNo || owner > kLastEmployeeNo) {
            rows.append({k.text, {}, {}});
        } else if (view == KeyView::All) {
            rows.append({k.text, s.names[owner], CellText(s, s.employeeCell[owner].column, 0)});
        }
    }
    return rows;
}

int AnsiLength(const QString& text) {
    return int(EncodeText(text, CodePage::Cp932).size());
}

KeyColumnChars KeyColumnWidths(const RecorderState& s) {
    KeyColumnChars w;
    w.key = s.master.numPadKeys ? 30 : s.master.shiftKeys ? 20 : 12;
    int names = 6, headings = 8;
    for (int c = 0; c <= s.highestColumn && c < kBoardMaxColumns; ++c) {
        headings = std::max(headings, AnsiLength(CellText(s, c, 0)));
        for (int r = 1; r <= s.highestRow && r < kBoardMaxRows; ++r)
            names = std::max(names, AnsiLength(CellText(s, c, r)));
    }
    w.name = names + 1;
    w.group = headings + 1;
    return w;
}
