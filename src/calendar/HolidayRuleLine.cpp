/*
 * Builds and parses the three text forms of a holiday rule line, converts dates to and from
 * "yyyy/mm/dd" keys, and supplies the default rule list. The formatting functions produce exactly
 * the lengths and positions that ParseRuleLine checks: 6 characters for a fixed date, 17 with the
 * substitute text, and 14 for an n-th weekday. So a line they write parses back to the same
 * values. Month lengths come from a plain table in which February always has 28 days.
 */
#include "calendar/HolidayRuleLine.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {
// Because February is 28 here, a fixed rule for day 29 of month 2 is rejected in every year.
constexpr std::array<int, 12> kPlainDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

QString Pad2(int value) {
    return QString::number(value).rightJustified(2, u' ');
}

// A two-character number as the rule lines write it: blank or digit, then a digit.
int TwoCharNumber(QStringView s) {
    // QChar::isDigit also accepts digits of other scripts, all of which lie above '9', so the
    // second test keeps only ASCII 0-9.
    if (s.size() != 2 || !s[1].isDigit() || s[1].unicode() > u'9')
        return -1;
    if (s[0] != u' ' && (!s[0].isDigit() || s[0].unicode() > u'9'))
        return -1;
    // A leading blank counts as 0, so " 7" gives 7 and "11" gives 11; anything else gives -1,
    // which every caller's range check rejects.
    return (s[0] == u' ' ? 0 : s[0].unicode() - u'0') * 10 + (s[1].unicode() - u'0');
}

QString WeekdayName(int weekday) {
    // The weekday must be 1..7; for example, 2 gives the letter at index 1 followed by the "曜日"
    // suffix.
    return kWeekdayLetters[weekday - 1] + u"曜日"_s;
}
} // namespace

int PlainDaysOfMonth(int month) {
    return month >= 1 && month <= 12 ? kPlainDays[month - 1] : 0;
}

int WeekdayOf(const QDate& date) {
    // Qt numbers Monday 1 to Sunday 7; the modulo maps Sunday 7 to 1, Monday 1 to 2 and Saturday 6
    // to 7.
    return date.dayOfWeek() % 7 + 1;
}

QString DateKey(const QDate& date) {
    return u"%1/%2/%3"_s.arg(date.year(), 4, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.day(), 2, 10, QChar(u'0'));
}

QDate DateOfKey(const QString& key) {
    // Only the exact 10-character shape with ASCII digits passes; out-of-range values such as
    // month 13 still yield an invalid QDate, so callers test isValid.
    if (key.size() != 10 || key[4] != u'/' || key[7] != u'/')
        return {};
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (key[i].unicode() < u'0' || key[i].unicode() > u'9')
            return {};
    return QDate(key.left(4).toInt(), key.mid(5, 2).toInt(), key.mid(8, 2).toInt());
}

QString FixedDateKey(int month, int day) {
    // Blank-padded, so month 2 day 11 gives " 2/11". This prefix is what AddRule compares to find
    // an existing rule for the same date, with or without the substitute text.
    return u" "_s + Pad2(month) + u"/"_s + Pad2(day);
}

QString FixedDateRule(int month, int day, bool substitute) {
    return substitute ? FixedDateKey(month, day) + u" "_s + kFurikaeText : FixedDateKey(month, day);
}

QString NthWeekdayRule(int month, int n, int weekday) {
    // For example, month 1, n 2 and weekday 2 give " 1/   第 2 月曜日", which is 14 characters long.
    return u" "_s + Pad2(month) + u"/   第 "_s + QString::number(n) + u" "_s + WeekdayName(weekday);
}

std::optional<RuleLine> ParseRuleLine(const QString& line) {
    if (line.size() != 6 && line.size() != 14 && line.size() != 17)
        return std::nullopt;
    if (line[0] != u' ' || line[3] != u'/')
        return std::nullopt;
    RuleLine r;
    r.month = TwoCharNumber(QStringView(line).mid(1, 2));
    if (r.month < 1 || r.month > 12)
        return std::nullopt;
    if (line.size() == 14) {
        r.fixedDate = false;
        if (line.mid(4, 5) != u"   第 "_s || line[10] != u' ')
            return std::nullopt;
        r.n = line[9].unicode() - u'0';
        // indexOf returns -1 for a character that is not a weekday letter, which becomes 0 and
        // fails the weekday < 1 test.
        r.weekday = int(kWeekdayLetters.indexOf(line[11])) + 1;
        // Comparing the whole tail also checks the "曜日" suffix after the letter.
        if (r.n < 1 || r.n > 5 || r.weekday < 1 || line.mid(11) != WeekdayName(r.weekday))
            return std::nullopt;
        return r;
    }
    r.day = TwoCharNumber(QStringView(line).mid(4, 2));
    // The day is checked against the plain table, so a fixed rule always yields a valid date in
    // any year.
    if (r.day < 1 || r.day > PlainDaysOfMonth(r.month))
        return std::nullopt;
    if (line.size() == 17) {
        if (line[6] != u' ' || line.mid(7) != kFurikaeText)
            return std::nullopt;
        r.substitute = true;
    }
    return r;
}

// LoadRules sorts these lines as text, so this order is not the order in which they are shown.
QStringList DefaultHolidayRules() {
    return {
        FixedDateRule(1, 1, false),   FixedDateRule(1, 2, false),  FixedDateRule(1, 3, false),
        NthWeekdayRule(1, 2, 2),      FixedDateRule(2, 11, true),  FixedDateRule(4, 29, true),
        FixedDateRule(5, 3, false),   FixedDateRule(5, 4, false),  FixedDateRule(5, 5, true),
        NthWeekdayRule(7, 3, 2),      NthWeekdayRule(9, 3, 2),     NthWeekdayRule(10, 2, 2),
        FixedDateRule(11, 3, true),   FixedDateRule(11, 23, true), FixedDateRule(12, 23, true),
        FixedDateRule(12, 31, false),
    };
}
