// Small helpers every window of both programs shares: blank trimming, the text form of a
// TimeCode, and the placement rules for windows and message boxes.
#pragma once

#include <QDate>
#include <QPoint>
#include <QRect>
#include <QString>

// A TimeCode: 0 empty, 10000 + HH*100 + MM a time of day, 2400 text that is no time.
inline constexpr int kTimeCodeEmpty = 0;
inline constexpr int kTimeCodeInvalid = 2400;

// Trailing (TrimRightBlanks) or leading and trailing (TrimBlanks) blanks removed; the
// ideographic space U+3000 counts as a blank, and two adjacent ASCII spaces inside the text
// come back as one U+3000.
QString TrimBlanks(const QString& text);
QString TrimRightBlanks(const QString& text);

// "HH:MM" (characters after the fifth ignored) to its TimeCode; empty text is 0, anything
// else that is no time of day is 2400.
int TextToTimeCode(const QString& text);
// The five characters HH:MM of a time; empty for 0, 2400 and anything below 10000.
QString TimeCodeToText(int code);

// The platform's integer reading of a short text: leading blanks, an optional sign, decimal
// digits or '$' and hexadecimal digits, nothing after them.
bool ParsePlatformInt(const QString& text, int* value);

// Moves (and where it is too large, shrinks) a window's frame into the work area.
QRect FitToWorkArea(const QRect& window, const QRect& workArea);

// The top-left corner of a message box shown over a window: its middle, less 170 and 50.
QPoint CenteredMessagePos(const QRect& window);

// The weekday as one character, 日 to 土, as dates are written everywhere in the program.
QChar WeekdayChar(const QDate& date);
