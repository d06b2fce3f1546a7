/*
 * Turns the log's entries into the bytes of its file and back again. EncodeLogFile joins the
 * entries with CR LF, masks each UTF-16 unit and writes it as four hex digits, then ends the file
 * with one CR LF. DecodeLogFile reads only up to the first CR or LF byte, takes the digits four at
 * a time, unmasks them and splits the text at the CR and LF units this gives. LogFileDecodes runs
 * the decoder only for its damage flag.
 */
#include "cards/LogFile.h"

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
} // namespace

QByteArray EncodeLogFile(const QStringList& entries) {
    static const char digits[] = "0123456789ABCDEF";
    QString text;
    for (const QString& e : entries)
        text += e + u"\r\n";
    QByteArray out;
    // Each unit takes four digits and the closing break takes two more, so the buffer is reserved
    // once.
    out.reserve(text.size() * 4 + 2);
    for (QChar ch : std::as_const(text)) {
        const quint16 u = ch.unicode() ^ kLogFileMask;
        // High nibble first: a masked value of 0x1F2E is written as "1F2E".
        out.append(digits[(u >> 12) & 15]);
        out.append(digits[(u >> 8) & 15]);
        out.append(digits[(u >> 4) & 15]);
        out.append(digits[u & 15]);
    }
    out.append("\r\n");
    return out;
}

QStringList DecodeLogFile(QByteArrayView bytes, bool* damaged) {
    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    // A length that is not a multiple of four means a group was cut short. Its leftover digits are
    // never read, but they still count as damage.
    bool anyDamage = (end % 4) != 0;
    QStringList lines;
    QString line;
    bool lineDamaged = false;
    auto finishLine = [&] {
        if (lineDamaged)
            anyDamage = true;
        else if (!line.isEmpty())
            lines << line;
        line.clear();
        lineDamaged = false;
    };
    for (qsizetype i = 0; i + 4 <= end; i += 4) {
        int value = 0;
        bool ok = true;
        for (int k = 0; k < 4; ++k) {
            const int d = HexDigit(bytes[i + k]);
            ok = ok && d >= 0;
            // A bad digit adds zero so that the loop can run on. Only ok decides whether the group
            // is dropped.
            value = value * 16 + std::max(d, 0);
        }
        if (!ok) {
            lineDamaged = true;
            continue;
        }
        const QChar ch(char16_t(quint16(value) ^ kLogFileMask));
        // A CR LF pair ends the line at the CR and then gives an empty line at the LF, which
        // finishLine skips.
        if (ch == u'\r' || ch == u'\n')
            finishLine();
        else
            line += ch;
    }
    // A last line without its break was cut short: keep it only when nothing else is wrong
    // with it, as the reader of the old format did.
    finishLine();
    if (damaged)
        *damaged = anyDamage;
    return lines;
}

bool LogFileDecodes(QByteArrayView bytes) {
    bool damaged = false;
    DecodeLogFile(bytes, &damaged);
    return !damaged;
}
