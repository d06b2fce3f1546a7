// Boards and files for the HTML output tests.
#pragma once

#include "base/Folders.h"
#include "base/Settings.h"
#include "htmlout/BoardSnapshot.h"
#include "htmlout/HtmlOutput.h"

#include <QFile>
#include <QStringList>

using namespace Qt::StringLiterals;

// The HTML output over settings kept in a store, as the options keep them in the program:
// read when it is made, stored when the pages commit new ones.
struct HtmlSettingsHolder {
    HtmlSettings settings;
};
class StoredHtmlOutput : private HtmlSettingsHolder, public HtmlOutput {
public:
    StoredHtmlOutput(SettingsStore& store, const Clock& clock, const Folders& folders)
        : HtmlSettingsHolder{HtmlSettings::Read(store, folders.documents)},
          HtmlOutput(
              settings,
              [this, &store](const HtmlSettings& h) {
                  settings = h;
                  h.Write(store);
              },
              clock, folders) {}
};

// A board from its columns: first the heading, then the employee cells from row 1 on; a
// leading '+' marks an employee who is in, an empty text an empty cell.
inline BoardSnapshot MakeBoard(const QList<QStringList>& columns) {
    BoardSnapshot b;
    b.lastColumn = int(columns.size()) - 1;
    for (const QStringList& c : columns)
        b.lastRow = std::max(b.lastRow, int(c.size()) - 1);
    for (const QStringList& c : columns) {
        QList<BoardCell> cells(b.lastRow + 1);
        for (int r = 0; r < c.size(); ++r) {
            QString t = c[r];
            const bool in = r > 0 && t.startsWith(u'+');
            if (in)
                t.remove(0, 1);
            cells[r] = {t, in};
            b.employees += r > 0 && !t.isEmpty();
            b.in += in;
        }
        b.columns << cells;
    }
    return b;
}

inline QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool PutFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
