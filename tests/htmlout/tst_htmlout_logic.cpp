// The HTML output's logic: the template's keywords and table, the page's lines and bytes,
// the settings and the files written.
#include "HtmlFixture.h"
#include "base/Clock.h"
#include "base/CodePage.h"
#include "base/FileIO.h"
#include "base/Folders.h"
#include "base/Settings.h"
#include "htmlout/BoardSnapshot.h"
#include "htmlout/HtmlOutput.h"
#include "htmlout/HtmlPage.h"
#include "htmlout/HtmlTemplate.h"
#include "timeclock/Board.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Used as "now" in every conversion. Its date, a Sunday, is why the expected update texts carry 日
// as the weekday.
const QDateTime kNow(QDate(2026, 12, 6), QTime(8, 5, 3)); // a Sunday

// Builds a template from lines alone, with no file. It marks the keywords and table rows, then
// detects the output code page from the same lines.
HtmlTemplate TemplateOf(const QStringList& lines) {
    HtmlTemplate t;
    t.lines = lines;
    MarkKeywords(t);
    t.outputCodePage = DetectOutputCodePage(lines);
    return t;
}

} // namespace

class TestHtmlLogic : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void defaultTemplate() {
        const HtmlTemplate t = TemplateOf(DefaultTemplateLines());
        QCOMPARE(t.lines.size(), 24);
        QCOMPARE(t.lines[1],
                 u"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">"_s);
        QCOMPARE(t.dateLine, 8);
        QCOMPARE(t.countLine, 9);
        QCOMPARE(t.tableLine, 11);
        QCOMPARE(t.listLine, -1);
        QCOMPARE(t.rowsFirst, 13);
        QCOMPARE(t.rowsLast, 20);
        QCOMPARE(t.outputCodePage, CodePage::Cp932);
        // The three keywords where they stand, then the sample rows whole.
        QList<TemplateMark> marks{{8, 4, 6}, {9, 16, 8}, {11, 0, 7}};
        for (int k = 13; k <= 20; ++k)
            marks.append({k, 0, -1});
        QCOMPARE(t.marks, marks);
    }

    // found holds the table line, first row and last row, with -1 for each when the keyword finds
    // no table. A table counts only if <table>, a <tr> and </table> follow the keyword. Tags match
    // in any case, and only the first keyword is used. A row runs to its </tr>, or to the </table>
    // line when it has none.
    void markKeywords_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("found"); // table, rowsFirst, rowsLast
        QTest::newRow("no keyword")
            << QStringList{u"<table>"_s, u"<tr></tr>"_s, u"</table>"_s} << QList<int>{-1, -1, -1};
        QTest::newRow("no row after it")
            << QStringList{u"<tr>"_s, u"≪下記のセル≫"_s, u"<table>"_s, u"</table>"_s}
            << QList<int>{-1, -1, -1};
        QTest::newRow("no table end")
            << QStringList{u"≪下記のセル≫"_s, u"<table>"_s, u"<tr><td>a</td></tr>"_s}
            << QList<int>{-1, -1, -1};
        QTest::newRow("rows in any case")
            << QStringList{u"≪下記のセル≫"_s, u"<TABLE>"_s,  u"<Tr>"_s,    u"<td>a</td>"_s,
                           u"</tR>"_s,        u"<!-- -->"_s, u"</Table>"_s}
            << QList<int>{0, 2, 4};
        QTest::newRow("one-line row")
            << QStringList{u"≪下記のセル≫<table>"_s, u"<tr><td>a</td></tr>"_s, u"</table>"_s}
            << QList<int>{0, 1, 1};
        QTest::newRow("no row end: up to the table end")
            << QStringList{u"≪下記のセル≫"_s, u"<table>"_s, u"<tr><td>a"_s, u"</table>"_s}
            << QList<int>{0, 2, 3};
        // The </tr> stands on the same line as </table>, so the rows run 1..2.
        QTest::newRow("table and row end on one line")
            << QStringList{u"≪下記のセル≫"_s, u"<table><tr>"_s, u"<td>a</td></tr></table>"_s}
            << QList<int>{0, 1, 2};
        QTest::newRow("first keyword counts")
            << QStringList{u"≪下記のセル≫"_s, u"<p>"_s,   u"≪下記のセル≫"_s,
                           u"<table><tr>"_s,  u"</tr>"_s, u"</table>"_s}
            << QList<int>{0, 3, 4};
    }
    // Counts the whole-line marks, one per replaced row line; for example, rows 2..4 give 3. With
    // no table found there are none, though the keyword keeps its own mark.
    void markKeywords() {
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, found);
        const HtmlTemplate t = TemplateOf(lines);
        QCOMPARE((QList<int>{t.tableLine, t.rowsFirst, t.rowsLast}), found);
        // Blue: the keyword (even when no table follows) and the rows replaced.
        int rowMarks = 0;
        for (const TemplateMark& m : t.marks)
            rowMarks += m.length < 0;
        QCOMPARE(rowMarks, found[1] < 0 ? 0 : found[2] - found[1] + 1);
    }

    // Only the first "charset" counts, and a match at the very first character is not taken. The
    // name must lie within reach of the word: 12 extra blanks still find EUC-JP but 13 do not, and
    // 13 still find UTF-8 but 14 do not. Names match whole, so EUC-JP-MS falls back to Cp932, as
    // does anything unknown or absent.
    void detectCodePage_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<CodePage>("codePage");
        QTest::newRow("Shift_JIS") << u"<meta content=\"text/html; charset=Shift_JIS\">"_s << CodePage::Cp932;
        QTest::newRow("EUC_JP") << u"<meta charset=\"EUC_JP\">"_s << CodePage::EucJp;
        QTest::newRow("EUC-JP, the standard name") << u"<meta charset=\"EUC-JP\">"_s << CodePage::EucJp;
        QTest::newRow("alias after blanks and a quote")
            << u"<meta content='text/html; charset = \"x-sjis\"'>"_s << CodePage::Cp932;
        QTest::newRow("alias in single quotes") << u"<meta charset='euc-jp'>"_s << CodePage::EucJp;
        QTest::newRow("alias too far after the word")
            << u"<meta charset =" + QString(13, u' ') + u"EUC-JP>"_s << CodePage::Cp932;
        QTest::newRow("alias within 20 characters")
            << u"<meta charset =" + QString(12, u' ') + u"EUC-JP>"_s << CodePage::EucJp;
        QTest::newRow("a name that only begins like one")
            << u"<meta charset=\"EUC-JP-MS\">"_s << CodePage::Cp932;
        QTest::newRow("another character set") << u"<meta charset=ISO-8859-1>"_s << CodePage::Cp932;
        QTest::newRow("iso-2022-jp") << u"<meta CHARSET=ISO-2022-JP>"_s << CodePage::Iso2022Jp;
        QTest::newRow("utf-8 small") << u"<meta charset=utf-8>"_s << CodePage::Utf8;
        QTest::newRow("none") << u"<html><body>"_s << CodePage::Cp932;
        QTest::newRow("only the first charset")
            << u"<meta charset=\"xx\">\r\n<meta charset=\"UTF-8\">"_s << CodePage::Cp932;
        QTest::newRow("too far after the word")
            << u"<meta charset =" + QString(14, u' ') + u"UTF-8>"_s << CodePage::Cp932;
        QTest::newRow("within 20 characters")
            << u"<meta charset =" + QString(13, u' ') + u"UTF-8>"_s << CodePage::Utf8;
        QTest::newRow("not at the first character") << u"charset=UTF-8"_s << CodePage::Cp932;
        // Both names are within reach, and Shift_JIS wins over the UTF-8 written before it.
        QTest::newRow("names in order of the list") << u"<meta charset=UTF-8 Shift_JIS>"_s << CodePage::Cp932;
    }
    void detectCodePage() {
        QFETCH(QString, text);
        QFETCH(CodePage, codePage);
        // SplitLines runs first, so the \r\n row checks that the charset on a later line is never
        // seen.
        QCOMPARE(DetectOutputCodePage(SplitLines(text)), codePage);
    }

    // Each row gives template lines, a board and the expected output lines. Date and count
    // keywords are replaced in place, and the table keyword's line becomes empty. The marked rows
    // give way to a maroon heading row and one row per board row, with green cells for employees
    // who are in.
    void convert_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<BoardSnapshot>("board");
        QTest::addColumn<QStringList>("expected");

        // One employee in (a1) and one out (b1), so the count reads 出勤 1, 退勤 1.
        const BoardSnapshot twoColumns = MakeBoard({{u"A"_s, u"+a1"_s}, {u"B"_s, u"b1"_s}});
        QStringList def = DefaultTemplateLines();
        def[8] = u"更新： 12 月 6 日(日) 8 時 5 分 3 秒<br>"_s;
        def[9] = u"更新時点の出勤者と退勤者の数： 出勤： 1　退勤： 1"_s;
        def[11] = QString();
        // Lines 14 … 21 of the template (its sample rows) give way to the board's rows.
        QTest::newRow("default template, two columns")
            << DefaultTemplateLines() << twoColumns
            << def.mid(0, 13) +
                   QStringList{u"  <tr bgcolor=\"maroon\">"_s,
                               u"     <td><font color=\"white\">A</font></td>"_s,
                               u"     <td><font color=\"white\">B</font></td>"_s,
                               u"  </tr>"_s,
                               u"  <tr>"_s,
                               u"     <td bgcolor=\"green\"><font color=\"white\">a1</font></td>"_s,
                               u"     <td>b1</td>"_s,
                               u"  </tr>"_s} +
                   def.mid(21);

        const QStringList small{u"≪下記のセル≫"_s, u"<table>"_s, u"<tr><td>x</td></tr>"_s,
                                u"</table>"_s};
        // Columns of unequal length are padded to the longest, so B's missing third cell and A's
        // empty second cell both come out as a full-width space.
        QTest::newRow("empty cells and headings")
            << small << MakeBoard({{u"A"_s, u""_s, u"+a2"_s}, {u""_s, u"b1"_s}})
            << QStringList{u""_s,
                           u"<table>"_s,
                           u"  <tr bgcolor=\"maroon\">"_s,
                           u"     <td><font color=\"white\">A</font></td>"_s,
                           u"     <td>　</td>"_s,
                           u"  </tr>"_s,
                           u"  <tr>"_s,
                           u"     <td>　</td>"_s,
                           u"     <td>b1</td>"_s,
                           u"  </tr>"_s,
                           u"  <tr>"_s,
                           u"     <td bgcolor=\"green\"><font color=\"white\">a2</font></td>"_s,
                           u"     <td>　</td>"_s,
                           u"  </tr>"_s,
                           u"</table>"_s};

        // Without the table keyword the table is copied as it stands, and only the date and count
        // keywords change.
        const QStringList noKeyword{u"<p>≪更新日時≫</p>"_s, u"<table>"_s, u"<tr>"_s,
                                    u"<td>x</td>"_s,        u"</tr>"_s,   u"</table>"_s,
                                    u"≪出勤退勤者数≫"_s};
        QStringList noKeywordOut = noKeyword;
        noKeywordOut[0] = u"<p>12 月 6 日(日) 8 時 5 分 3 秒</p>"_s;
        noKeywordOut[6] = u"出勤： 1　退勤： 1"_s;
        QTest::newRow("no table keyword") << noKeyword << twoColumns << noKeywordOut;
        // When no row follows the keyword, the keyword text and the table stay, and only the count
        // keyword on the same line is replaced.
        const QStringList noRow{u"≪下記のセル≫ ≪出勤退勤者数≫"_s, u"<table>"_s, u"</table>"_s};
        QTest::newRow("keyword without a row after it")
            << noRow << twoColumns
            << QStringList{u"≪下記のセル≫ 出勤： 1　退勤： 1"_s, u"<table>"_s, u"</table>"_s};
        const QStringList noEnd{u"≪下記のセル≫"_s, u"<table>"_s, u"<tr><td>x</td></tr>"_s};
        QTest::newRow("keyword without a table end") << noEnd << twoColumns << noEnd;

        // The replaced range starts at the line holding both <table border=1> and <tr>, so that
        // whole line, the table start included, is dropped from the output.
        QTest::newRow("table and row on one line")
            << QStringList{u"≪下記のセル≫"_s, u"<table border=1><tr>"_s, u"<td>x</td>"_s,
                           u"</tr>"_s, u"</table>"_s}
            << MakeBoard({{u"A"_s, u"a1"_s}})
            << QStringList{u""_s,
                           u"  <tr bgcolor=\"maroon\">"_s,
                           u"     <td><font color=\"white\">A</font></td>"_s,
                           u"  </tr>"_s,
                           u"  <tr>"_s,
                           u"     <td>a1</td>"_s,
                           u"  </tr>"_s,
                           u"</table>"_s};

        // With no </tr>, the rows run through the </table> line, so it is replaced with them;
        // "end" survives after the rows.
        QTest::newRow("no row end: the table end goes too")
            << QStringList{u"≪下記のセル≫"_s, u"<table>"_s, u"<tr><td>x"_s, u"</table>"_s, u"end"_s}
            << MakeBoard({{u"A"_s}})
            << QStringList{u""_s,
                           u"<table>"_s,
                           u"  <tr bgcolor=\"maroon\">"_s,
                           u"     <td><font color=\"white\">A</font></td>"_s,
                           u"  </tr>"_s,
                           u"end"_s};

        // The list keyword's whole line, its text before and after included, becomes divs column
        // by column. Each column has a maroon heading, a green div for an employee in, and
        // full-width spaces for empty cells.
        QTest::newRow("list with text around it")
            << QStringList{u"<body>"_s, u"before ≪出退勤一覧≫ after"_s, u"</body>"_s}
            << MakeBoard({{u"A"_s, u"+a1"_s, u"a2"_s}, {u""_s, u""_s, u"b2"_s}})
            << QStringList{u"<body>"_s,
                           u"<div style=\"background-color:maroon; color:white;\">A</div>"_s,
                           u"<div style=\"background-color:green; color:white\">a1</div>"_s,
                           u"<div>a2</div>"_s,
                           u"<div style=\"background-color:maroon; color:white;\">　</div>"_s,
                           u"<div>　</div>"_s,
                           u"<div>b2</div>"_s,
                           u"</body>"_s};

        // The second date keyword on a line and later lines holding a keyword already used stay as
        // written. The list line swallows the count keyword beside it, and a heading-only board
        // counts 0 and 0.
        QTest::newRow("only the first of each keyword")
            << QStringList{u"≪更新日時≫ ≪更新日時≫"_s, u"≪出勤退勤者数≫"_s,
                           u"≪出勤退勤者数≫ ≪出退勤一覧≫"_s, u"≪出退勤一覧≫"_s}
            << MakeBoard({{u"A"_s}})
            << QStringList{u"12 月 6 日(日) 8 時 5 分 3 秒 ≪更新日時≫"_s, u"出勤： 0　退勤： 0"_s,
                           u"<div style=\"background-color:maroon; color:white;\">A</div>"_s,
                           u"≪出退勤一覧≫"_s};

        // Markup-like board text is escaped in both the table and the list, while the template's
        // own <b> tags pass through unchanged.
        const QString evil = u"<img src=x onerror=\"alert('&')\">"_s;
        const QString escaped = u"&lt;img src=x onerror=&quot;alert(&#39;&amp;&#39;)&quot;&gt;"_s;
        QTest::newRow("board texts escaped, template kept")
            << QStringList{u"<b>≪下記のセル≫</b>"_s, u"<table><tr>"_s, u"</tr></table>"_s,
                           u"≪出退勤一覧≫"_s}
            << MakeBoard({{u"R&D <1>"_s, u"+"_s + evil, u"a<b"_s}})
            << QStringList{u"<b></b>"_s,
                           u"  <tr bgcolor=\"maroon\">"_s,
                           u"     <td><font color=\"white\">R&amp;D &lt;1&gt;</font></td>"_s,
                           u"  </tr>"_s,
                           u"  <tr>"_s,
                           u"     <td bgcolor=\"green\"><font color=\"white\">"_s + escaped +
                               u"</font></td>"_s,
                           u"  </tr>"_s,
                           u"  <tr>"_s,
                           u"     <td>a&lt;b</td>"_s,
                           u"  </tr>"_s,
                           u"<div style=\"background-color:maroon; color:white;\">R&amp;D "
                           u"&lt;1&gt;</div>"_s,
                           u"<div style=\"background-color:green; color:white\">"_s + escaped +
                               u"</div>"_s,
                           u"<div>a&lt;b</div>"_s};
    }
    void convert() {
        QFETCH(QStringList, lines);
        QFETCH(BoardSnapshot, board);
        QFETCH(QStringList, expected);
        QCOMPARE(ConvertTemplateLines(TemplateOf(lines), board, kNow), expected);
    }

    // The update text gives month, day, weekday and time without zero padding. The status text
    // gives the time alone, so midnight reads 0 時 0 分 0 秒.
    void texts_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("status");
        QTest::newRow("morning") << kNow << u"12 月 6 日(日) 8 時 5 分 3 秒"_s
                                 << u" HTML出力： 8 時 5 分 3 秒"_s;
        QTest::newRow("Saturday night")
            << QDateTime(QDate(2027, 1, 30), QTime(23, 59, 10))
            << u"1 月 30 日(土) 23 時 59 分 10 秒"_s << u" HTML出力： 23 時 59 分 10 秒"_s;
        QTest::newRow("midnight") << QDateTime(QDate(2026, 12, 14), QTime(0, 0, 0))
                                  << u"12 月 14 日(月) 0 時 0 分 0 秒"_s
                                  << u" HTML出力： 0 時 0 分 0 秒"_s;
    }
    void texts() {
        QFETCH(QDateTime, now);
        QFETCH(QString, update);
        QFETCH(QString, status);
        QCOMPARE(UpdateTimeText(now), update);
        QCOMPARE(HtmlStatusText(now.time()), status);
    }

    // The bytes of a two-line page in every character set, against bytes computed
    // independently of the program.
    void encode_data() {
        QTest::addColumn<QString>("charset");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QByteArray>("line2");
        const QByteArray sjis = "8ed088f5208f6f8bce81462031814091de8bce814620300d0a";
        const QByteArray euc = "bcd2b0f720bdd0b6d0a1a72031a1a1c2e0b6d0a1a720300d0a";
        QTest::newRow("Shift_JIS") << u"Shift_JIS"_s << true << sjis;
        QTest::newRow("EUC_JP, Hec on") << u"EUC_JP"_s << true << euc;
        QTest::newRow("EUC_JP, Hec off") << u"EUC_JP"_s << false << sjis;
        // Every usual spelling of the four, in any case, writes its character set.
        const QByteArray iso = "1b24423c5230771b2842201b24423d50365021271b284220311b244221214260365"
                               "021271b284220300d0a";
        const QByteArray utf8 =
            "e7a4bee593a120e587bae58ba4efbc9a2031e38080e98080e58ba4efbc9a20300d0a";
        for (const char* name : {"shift-jis", "SHIFT_JIS", "x-sjis", "sjis", "Windows-31J",
                                 "MS_Kanji", "csShiftJIS", "cp932", "ms932"})
            QTest::newRow(name) << QString::fromLatin1(name) << true << sjis;
        for (const char* name : {"EUC-JP", "euc-jp", "euc_jp", "eucJP", "x-euc-jp",
                                 "csEUCPkdFmtJapanese"})
            QTest::newRow(name) << QString::fromLatin1(name) << true << euc;
        for (const char* name : {"ISO-2022-JP", "csISO2022JP"})
            QTest::newRow(name) << QString::fromLatin1(name) << true << iso;
        for (const char* name : {"UTF8", "Unicode-1-1-UTF-8"})
            QTest::newRow(name) << QString::fromLatin1(name) << true << utf8;
        QTest::newRow("EUC-JP, Hec off") << u"EUC-JP"_s << false << sjis;
        QTest::newRow("ISO-8859-1: the ANSI code page") << u"ISO-8859-1"_s << true << sjis;
        QTest::newRow("iso-2022-jp")
            << u"iso-2022-jp"_s << true
            << QByteArray("1b24423c5230771b2842201b24423d50365021271b284220311b244221214260365"
                          "021271b284220300d0a");
        QTest::newRow("utf-8 in small letters")
            << u"utf-8"_s << true
            << QByteArray("e7a4bee593a120e587bae58ba4efbc9a2031e38080e98080e58ba4efbc9a20300d0a");
        QTest::newRow("UTF-8, Hec off") << u"UTF-8"_s << false << sjis;
    }
    void encode() {
        QFETCH(QString, charset);
        QFETCH(bool, convert);
        QFETCH(QByteArray, line2);
        // The first line is plain ASCII, so its Latin-1 bytes are what every encoding must write;
        // each line ends in CRLF, the last included.
        const QString first = u"<meta content=\"text/html; charset="_s + charset + u"\">"_s;
        const HtmlTemplate t = TemplateOf({first, u"社員 ≪出勤退勤者数≫"_s});
        const QStringList lines =
            ConvertTemplateLines(t, MakeBoard({{u"営業"_s, u"+山田"_s}}), kNow);
        const QByteArray bytes = EncodeHtmlPage(lines, t.outputCodePage, convert);
        // No byte-order mark: the page starts with its first character.
        QCOMPARE(bytes, first.toLatin1() + "\r\n" + QByteArray::fromHex(line2));
    }

    // A name the code page lacks (𠮷 of 𠮷田) reaches every browser as a numeric character
    // reference; inside a tag, a comment, a script or a style of the template, where no
    // browser reads one, it becomes "?".
    void encodeOutsideCodePage_data() {
        QTest::addColumn<QString>("charset");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QByteArray>("ta"); // 田 in the page's character set
        QTest::newRow("Shift_JIS") << u"Shift_JIS"_s << true << QByteArray::fromHex("9363");
        QTest::newRow("EUC_JP") << u"EUC_JP"_s << true << QByteArray::fromHex("c5c4");
        QTest::newRow("EUC_JP, Hec off") << u"EUC_JP"_s << false << QByteArray::fromHex("9363");
        QTest::newRow("iso-2022-jp")
            << u"iso-2022-jp"_s << true << QByteArray::fromHex("1b244245441b2842");
        QTest::newRow("UTF-8") << u"UTF-8"_s << true << QByteArray();
    }
    void encodeOutsideCodePage() {
        QFETCH(QString, charset);
        QFETCH(bool, convert);
        QFETCH(QByteArray, ta);
        const QString meta = u"<meta content=\"text/html; charset="_s + charset + u"\">"_s;
        // 𠮷 stands in an attribute, a comment, a script, a style written in capitals, and plain
        // text, so each context's handling is checked on one line.
        const QString places =
            u"<p title=\"𠮷\">𠮷</p><!--𠮷--><script>\"𠮷\"</script><STYLE>/*𠮷*/</STYLE>𠮷"_s;
        const HtmlTemplate t = TemplateOf({meta, u"≪出退勤一覧≫"_s, places});
        const QStringList lines = ConvertTemplateLines(t, MakeBoard({{u"A"_s, u"𠮷田"_s}}), kNow);
        const QByteArray bytes = EncodeHtmlPage(lines, t.outputCodePage, convert);
        const QByteArray head = meta.toLatin1() +
                                "\r\n<div style=\"background-color:maroon; color:white;\">A</div>\r\n";
        if (ta.isEmpty()) { // UTF-8 has every character
            QCOMPARE(bytes, (lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8());
            return;
        }
        // 134071 is the decimal form of 𠮷's code point U+20BB7. It is written as a reference in
        // text and in the board's div, while the four markup contexts get "?".
        QCOMPARE(bytes, head + "<div>&#134071;" + ta + "</div>\r\n" +
                            "<p title=\"?\">&#134071;</p><!--?--><script>\"?\"</script>"
                            "<STYLE>/*?*/</STYLE>&#134071;\r\n");
    }

    // Places three employees in a RecorderState and recounts before taking the snapshot. Group
    // names fill the heading row, and column 1 has none, so its heading is empty. The furthest
    // cell, column 3, and the lowest, row 3, set lastColumn and lastRow, which gives 4 columns, 3
    // employees and 2 in.
    void snapshot() {
        RecorderState s(QDir::tempPath());
        s.master.groupNames[0] = u"営業"_s;
        s.master.groupNames[2] = u"製造"_s;
        auto place = [&s](int n, int c, int r, const QString& name, bool in) {
            s.master.SetInUse(n, true);
            s.employeeCell[n] = {c, r};
            s.cellEmployee[c][r] = n;
            s.names[n] = name;
            s.cellState[c][r] = in;
        };
        place(101, 0, 1, u"山田"_s, true);
        place(102, 0, 3, u"田中"_s, false);
        place(103, 3, 2, u"佐藤"_s, true);
        RecountBoard(s, nullptr);
        const BoardSnapshot b = SnapshotOfBoard(s);
        QCOMPARE(b.lastColumn, 3);
        QCOMPARE(b.lastRow, 3);
        QCOMPARE(b.employees, 3);
        QCOMPARE(b.in, 2);
        QCOMPARE(b.columns.size(), 4);
        QCOMPARE(b.Cell(0, 0).text, u"営業"_s);
        QCOMPARE(b.Cell(1, 0).text, QString());
        QCOMPARE(b.Cell(2, 0).text, u"製造"_s);
        QCOMPARE(b.Cell(0, 1).text, u"山田"_s);
        QVERIFY(b.Cell(0, 1).in);
        QCOMPARE(b.Cell(0, 2).text, QString());
        QVERIFY(!b.Cell(0, 3).in);
        QCOMPARE(b.Cell(3, 2).text, u"佐藤"_s);
        QVERIFY(b.Cell(3, 2).in);
    }

    // A template with no mark is read as code page 932, a UTF-8 mark is dropped, and UTF-16 LE
    // with its mark is decoded. A final line ending adds no empty line. The code page comes from
    // the charset in the lines, so UTF-16 text without one stays Cp932.
    void readTemplate_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<CodePage>("codePage");
        QTest::newRow("code page 932")
            << QByteArray("<meta charset=Shift_JIS>\r\n\x8f\x6f\x8b\xce\r\n")
            << QStringList{u"<meta charset=Shift_JIS>"_s, u"出勤"_s} << CodePage::Cp932;
        QTest::newRow("UTF-8 with its mark")
            << QByteArray("\xef\xbb\xbf<meta charset=UTF-8>\n\xe5\x87\xba\xe5\x8b\xa4")
            << QStringList{u"<meta charset=UTF-8>"_s, u"出勤"_s} << CodePage::Utf8;
        // The explicit length of 12 keeps the bytes after the first NUL, which would otherwise end
        // the C string.
        QTest::newRow("UTF-16 LE with its mark") << QByteArray("\xff\xfe<\0a\0\r\0\n\0\xfa\x51", 12)
                                                 << QStringList{u"<a"_s, u"出"_s} << CodePage::Cp932;
    }
    void readTemplate() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(CodePage, codePage);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"変換元.html"_s);
        QVERIFY(PutFile(path, bytes));
        HtmlTemplate t;
        QCOMPARE(ReadTemplate(path, t).status, TemplateStatus::Read);
        QCOMPARE(t.lines, lines);
        QCOMPARE(t.outputCodePage, codePage);
    }

    // Both a missing file and a folder in the file's place throw away the earlier lines. The
    // default template takes their place with its marks already found.
    void readTemplateFails() {
        QTemporaryDir dir;
        HtmlTemplate t;
        t.lines = QStringList{u"old"_s};
        QCOMPARE(ReadTemplate(dir.filePath(u"none.html"_s), t).status, TemplateStatus::Missing);
        QCOMPARE(t.lines, DefaultTemplateLines());
        QCOMPARE(t.tableLine, 11);
        // A folder in the file's place exists but cannot be read as a file.
        QVERIFY(QDir(dir.path()).mkdir(u"変換元.html"_s));
        t.lines = QStringList{u"old"_s};
        const TemplateReadResult r = ReadTemplate(dir.filePath(u"変換元.html"_s), t);
        QCOMPARE(r.status, TemplateStatus::Unreadable);
        QCOMPARE(t.lines, DefaultTemplateLines());
        QCOMPARE(t.rowsFirst, 13);
    }

    // By default everything is off except encoding conversion, and the page goes to Henkango.html
    // in the documents folder. Write then Read gives back equal settings. ShowButton needs output
    // and the button, and AutoOutput needs output and automatic. An empty, bare, numeric or
    // folder-only Hna value falls back to the default path.
    void settings() {
        MemorySettingsStore store;
        const HtmlSettings d = HtmlSettings::Read(store, u"/home/u/Documents"_s);
        QVERIFY(!d.output && !d.button && !d.automatic && d.convertEncoding);
        QCOMPARE(d.outputPath, u"/home/u/Documents/Henkango.html"_s);
        HtmlSettings s{true, true, false, false, u"/srv/www/board.html"_s};
        s.Write(store);
        QCOMPARE(store.Values().value(u"Set/Hec"_s), QVariant(false));
        QCOMPARE(HtmlSettings::Read(store, u"/x"_s), s);
        QVERIFY(s.ShowButton() && !s.AutoOutput());
        s.automatic = true;
        s.output = false;
        QVERIFY(!s.ShowButton() && !s.AutoOutput());
        // A damaged output file starts as the default one, as the options dialog shows it.
        for (const QVariant& garbage :
             {QVariant(QString()), QVariant(u"board.html"_s), QVariant(7), QVariant(u"/www/"_s)}) {
            store.SetValue(u"Set"_s, u"Hna"_s, garbage);
            QCOMPARE(HtmlSettings::Read(store, u"/home/u/Documents"_s).outputPath,
                     u"/home/u/Documents/Henkango.html"_s);
        }
    }

    // Start-up and OK write the template file only with output on and only when missing.
    void templateFile() {
        QTemporaryDir dir;
        const Folders folders = Folders::From(dir.filePath(u"docs"_s), dir.filePath(u"local"_s));
        const QString path = folders.product + u"/変換元.html"_s;
        MemorySettingsStore store;
        ManualClock clock(kNow);
        {
            // Destroyed at the block's end, before the user's own template is put in place for the
            // next instance.
            StoredHtmlOutput off(store, clock, folders);
            off.Start();
            QCOMPARE(off.TemplatePath(), path);
            QVERIFY(!QFileInfo::exists(path));
            HtmlSettings on = off.Settings();
            on.output = true;
            off.ApplySettings(on); // OK with output switched on: the folder and the file
            QCOMPARE(FileBytes(path), EncodeTextLines(DefaultTemplateLines()));
            QCOMPARE(store.Values().value(u"Set/Ho"_s), QVariant(true));
        }
        const QByteArray own = "<html>\r\n<meta charset=utf-8>\r\n</html>\r\n";
        QVERIFY(PutFile(path, own));
        StoredHtmlOutput on(store, clock, folders);
        on.Start();
        QCOMPARE(on.Template().outputCodePage, CodePage::Utf8);
        on.ApplySettings(on.Settings());
        QCOMPARE(FileBytes(path), own);
        // Deleted while running: OK writes the template as it was read.
        QVERIFY(QFile::remove(path));
        on.ApplySettings(on.Settings());
        QCOMPARE(FileBytes(path), own);
        QCOMPARE(on.ReloadTemplate().status, TemplateStatus::Read);
    }

    // With output off, nothing is written anywhere, even with automatic output on. With output on,
    // the page holds 24 lines: 8 sample lines give way to 4 heading lines and 4 for the one
    // employee row. A write to a missing folder names that folder in the error, while a folder
    // standing in the page's place does not. In both cases the earlier page stays as it was.
    void output() {
        QTemporaryDir dir;
        const Folders folders = Folders::From(dir.filePath(u"docs"_s), dir.filePath(u"local"_s));
        QVERIFY(QDir().mkpath(folders.documents));
        MemorySettingsStore store;
        store.SetValue(u"Set"_s, u"Hau"_s, true);
        ManualClock clock(kNow);
        StoredHtmlOutput html(store, clock, folders);
        html.Start();
        const QString page = folders.documents + u"/Henkango.html"_s;
        const BoardSnapshot board = MakeBoard({{u"A"_s, u"+a1"_s}, {u"B"_s, u"b1"_s}});

        // Output off: nothing written, even with automatic output on.
        QVERIFY(!html.OutputBoardHtml(board));
        QVERIFY(!QFileInfo::exists(page));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());

        HtmlSettings s = html.Settings();
        s.output = true;
        html.ApplySettings(s);
        const auto r = html.OutputBoardHtml(board);
        QVERIFY(r && r->ok);
        QCOMPARE(r->statusText, u" HTML出力： 8 時 5 分 3 秒"_s);
        const QByteArray bytes = FileBytes(page);
        const QStringList lines = ConvertTemplateLines(html.Template(), board, kNow);
        QCOMPARE(lines.size(), 24);
        QCOMPARE(bytes, EncodeText(lines.join(u"\r\n"_s) + u"\r\n"_s));
        QVERIFY(bytes.startsWith("<html>\r\n<META"));
        QVERIFY(bytes.endsWith("</table>\r\n</body>\r\n</html>\r\n"));
        QVERIFY(bytes.contains("     <td>b1</td>\r\n  </tr>\r\n</table>"));

        // A page that cannot be written: the old one stays, the error is the system's.
        clock.Advance(1000);
        s.outputPath = dir.filePath(u"missing/folder/page.html"_s);
        html.ApplySettings(s);
        const auto failed = html.OutputBoardHtml(board);
        QVERIFY(failed && !failed->ok);
        QCOMPARE(failed->statusText, u" HTML出力： エラー発生"_s);
        // The whole path, the system's text and the missing folder named.
        QCOMPARE(failed->error,
                 u"HTML出力エラー。%1: No such file or directory（出力先のフォルダ %2 が有りません。）"_s
                     .arg(QDir::toNativeSeparators(s.outputPath),
                          QDir::toNativeSeparators(dir.filePath(u"missing/folder"_s))));
        // A folder that is there but refuses the page: no note about the folder.
        QVERIFY(QDir().mkpath(dir.filePath(u"taken"_s)));
        // A folder at the page's own path makes the write fail even though the parent folder
        // exists.
        QVERIFY(QDir().mkpath(dir.filePath(u"taken/page.html/x"_s))); // a folder in its way
        s.outputPath = dir.filePath(u"taken/page.html"_s);
        html.ApplySettings(s);
        const auto refused = html.OutputBoardHtml(board);
        QVERIFY(refused && !refused->ok);
        QVERIFY2(refused->error.startsWith(u"HTML出力エラー。%1: "_s.arg(
                     QDir::toNativeSeparators(s.outputPath))),
                 qPrintable(refused->error));
        QVERIFY(!refused->error.contains(u"フォルダ"_s));
        QCOMPARE(FileBytes(page), bytes);
    }
};

QTEST_GUILESS_MAIN(TestHtmlLogic)
#include "tst_htmlout_logic.moc"
