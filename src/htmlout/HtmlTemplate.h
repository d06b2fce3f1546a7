// The HTML template "変換元.html": its lines as read, where its keywords and its board table
// are, and the character set the finished page is written in.
#pragma once

#include "base/CodePage.h"

#include <QList>
#include <QString>
#include <QStringList>

// The keywords the workplace writes into its template.
inline constexpr char16_t kKeyDate[] = u"≪更新日時≫";
inline constexpr char16_t kKeyCount[] = u"≪出勤退勤者数≫";
inline constexpr char16_t kKeyTable[] = u"≪下記のセル≫";
inline constexpr char16_t kKeyList[] = u"≪出退勤一覧≫";

// A stretch of the template shown in blue: a keyword that is converted, or a table row that
// the board replaces (length -1: the whole line).
struct TemplateMark {
    int line = 0;
    int start = 0;
    int length = -1;
    bool operator==(const TemplateMark&) const = default;
};

struct HtmlTemplate {
    QStringList lines;
    int dateLine = -1;
    int countLine = -1;
    int tableLine = -1; // -1 also when no usable table follows the keyword
    int listLine = -1;
    int rowsFirst = -1;
    int rowsLast = -1;
    CodePage outputCodePage = CodePage::Cp932;
    QList<TemplateMark> marks;
};

// The 24 lines used when the template file is missing or cannot be read.
QStringList DefaultTemplateLines();

// Finds the keywords and the board table's rows, and what to show in blue.
void MarkKeywords(HtmlTemplate& t);

// The code page the template's first "charset" names: Shift_JIS, EUC_JP, iso-2022-jp or UTF-8
// in the 20 characters after it, else the value it is given there, by any of the usual names
// and aliases of those (EUC-JP, x-sjis, windows-31j, utf8, ...), without regard to case;
// anything else is code page 932.
CodePage DetectOutputCodePage(const QStringList& lines);

enum class TemplateStatus { Read, Missing, Unreadable };

struct TemplateReadResult {
    TemplateStatus status = TemplateStatus::Read;
    QString error; // the system's text when unreadable
};

// Reads the template file (through its byte-order mark, else code page 932), or takes the
// default lines when it is missing or unreadable; then marks it and finds its code page.
TemplateReadResult ReadTemplate(const QString& path, HtmlTemplate& t);
