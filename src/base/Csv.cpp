/*
 * Splits a line of a card file or conversion table into fields. ReadField reads one field from a
 * position and leaves that position on the comma after it. SplitCsvLine calls ReadField over and
 * over, stepping past each comma, and FirstCsvField calls it once.
 */
#include "base/Csv.h"

namespace {
// Reads the field that starts at pos and leaves pos on the comma after it (or the end).
QString ReadField(QStringView line, qsizetype& pos) {
    const qsizetype n = line.size();
    if (pos < n && line[pos] == u'"') {
        QString field;
        ++pos;
        while (pos < n) {
            const QChar c = line[pos];
            if (c == u'"') {
                if (pos + 1 < n && line[pos + 1] == u'"') {
                    field += u'"';
                    pos += 2;
                    continue;
                }
                ++pos; // closing quote
                break;
            }
            field += c;
            ++pos;
        }
        // Text between the closing quote and the comma is added as it stands, so for "ab"c,d the
        // first field is abc.
        const qsizetype rest = pos;
        while (pos < n && line[pos] != u',')
            ++pos;
        if (pos > rest)
            field += line.sliced(rest, pos - rest);
        return field;
    }
    const qsizetype start = pos;
    while (pos < n && line[pos] != u',')
        ++pos;
    return line.sliced(start, pos - start).toString();
}
} // namespace

QStringList SplitCsvLine(QStringView line) {
    QStringList fields;
    if (line.isEmpty())
        return fields;
    qsizetype pos = 0;
    const qsizetype n = line.size();
    for (;;) {
        fields << ReadField(line, pos);
        if (pos >= n)
            break;
        ++pos; // the comma
        // A trailing comma leaves pos at the end, so the empty last field is added here: a, gives
        // two fields.
        if (pos == n) {
            fields << QString();
            break;
        }
    }
    return fields;
}

QString FirstCsvField(QStringView line) {
    qsizetype pos = 0;
    return line.isEmpty() ? QString() : ReadField(line, pos);
}
