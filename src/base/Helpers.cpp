/*
 * Implements the shared text, time and window helpers. Trimming first turns each ideographic space
 * into two ASCII spaces, so one blank test covers both kinds, and afterwards folds space pairs
 * back into U+3000. Each two-digit part of a TimeCode is read through ParsePlatformInt, and the
 * code is written back out of its own decimal digits.
 */
#include "base/Helpers.h"

using namespace Qt::StringLiterals;

namespace {
constexpr QChar kIdeographicSpace = QChar(0x3000);

QString ToAsciiPairs(const QString& text) {
    QString s = text;
    s.replace(kIdeographicSpace, u"  "_s);
    return s;
}

QString FromAsciiPairs(const QString& text) {
    QString s = text;
    s.replace(u"  "_s, QString(kIdeographicSpace));
    return s;
}

// Every character up to U+0020 counts, so tabs, line breaks and other control characters are
// trimmed along with spaces.
bool IsBlank(QChar c) { return c.unicode() <= 0x20; }
} // namespace

QString TrimBlanks(const QString& text) {
    const QString s = ToAsciiPairs(text);
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    // Folding runs left to right, so three inner spaces come back as U+3000 followed by one space.
    return FromAsciiPairs(s.mid(b, e - b));
}

QString TrimRightBlanks(const QString& text) {
    const QString s = ToAsciiPairs(text);
    qsizetype e = s.size();
    while (e > 0 && IsBlank(s[e - 1]))
        --e;
    return FromAsciiPairs(s.left(e));
}

bool ParsePlatformInt(const QString& text, int* value) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only ASCII spaces are skipped, and the sign comes before any '$', so "-$1F" gives -31.
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    }
    if (i >= n)
        return false;
    qint64 v = 0;
    for (; i < n; ++i) {
        int digit = -1;
        if (text[i].unicode() < 0x80) {
            const char c = char(text[i].unicode());
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
        }
        if (digit < 0)
            return false;
        v = v * base + digit;
        // Checked after every digit, so the magnitude never exceeds 2147483647 and the result lies
        // in -2147483647..2147483647.
        if (v > 0x7fffffffLL)
            return false;
    }
    *value = int(negative ? -v : v);
    return true;
}

int TextToTimeCode(const QString& text) {
    if (text.isEmpty())
        return kTimeCodeEmpty;
    // Each part may start with a blank or a sign, so " 9:05" reads as 10905; "08:30" gives 10000 +
    // 800 + 30 = 10830.
    if (text.size() < 5 || text[2] != u':')
        return kTimeCodeInvalid;
    int hh = 0, mm = 0;
    if (!ParsePlatformInt(text.left(2), &hh) || hh < 0 || hh > 23)
        return kTimeCodeInvalid;
    if (!ParsePlatformInt(text.mid(3, 2), &mm) || mm < 0 || mm > 59)
        return kTimeCodeInvalid;
    return 10000 + hh * 100 + mm;
}

QString TimeCodeToText(int code) {
    if (code < 10000)
        return QString();
    // The second to fifth decimal digits, "hh:mm": written straight into the one string,
    // as a month's export turns thousands of codes.
    char16_t digits[10];
    int n = 0;
    // For 10830 the loop stores 0,3,8,0,1 with n = 5, so text is digits[3], digits[2], ':',
    // digits[1], digits[0], giving "08:30".
    for (unsigned v = unsigned(code); v != 0; v /= 10)
        digits[n++] = char16_t(u'0' + v % 10);
    // digits[] runs from the last digit back; the first is digits[n - 1].
    const char16_t text[5] = {digits[n - 2], digits[n - 3], u':', digits[n - 4], digits[n - 5]};
    return QString(reinterpret_cast<const QChar*>(text), 5);
}

QRect FitToWorkArea(const QRect& window, const QRect& workArea) {
    int left = window.x(), top = window.y();
    int width = window.width(), height = window.height();
    const int workRight = workArea.x() + workArea.width();
    const int workBottom = workArea.y() + workArea.height();
    // A frame at least as wide as the work area takes its whole width; a narrower one is only
    // shifted, so a left edge of -50 moves to the work area's left.
    if (width < workArea.width()) {
        if (left < workArea.x())
            left = workArea.x();
        if (left + width > workRight)
            left = workRight - width;
    } else {
        left = workArea.x();
        width = workArea.width();
    }
    if (height < workArea.height()) {
        if (top < workArea.y())
            top = workArea.y();
        if (top + height > workBottom)
            top = workBottom - height;
    } else {
        top = workArea.y();
        height = workArea.height();
    }
    return QRect(left, top, width, height);
}

QPoint CenteredMessagePos(const QRect& window) {
    return QPoint(window.x() + window.width() / 2 - 170, window.y() + window.height() / 2 - 50);
}

QChar WeekdayChar(const QDate& date) {
    static const char16_t names[] = u"月火水木金土日";
    const int d = date.dayOfWeek(); // 1 Monday .. 7 Sunday
    // An invalid date has dayOfWeek 0 and gets a space.
    return d >= 1 && d <= 7 ? QChar(names[d - 1]) : QChar(u' ');
}
