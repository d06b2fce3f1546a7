// The browse tool's rules without windows: the CSV reading rule, time normalising, table
// loading with its checks, lookups, copy texts, start arguments, card blocks and the list of
// tables.
#include "browse/CardBlocks.h"
#include "browse/ConversionTable.h"
#include "browse/CopyText.h"
#include "base/Csv.h"
#include "browse/GridMetrics.h"
#include "browse/StartArgs.h"
#include "browse/TableList.h"
#include "base/CodePage.h"
#include "base/FileIO.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The example table: a heading, three ranges and the "他" line.
const QStringList kExample = {u"kind,rounded,code"_s, u"0:00,0:00,A"_s, u"8:01,8:15,B"_s,
                              u"8:16,8:30,B"_s, u"他,,X"_s};

// Each call loads into a fresh table and returns it by value, so no test sees rows or errors left
// by another. The result of Load is ignored; checks read the outcome through Errors().
ConversionTable Loaded(const QStringList& lines) {
    ConversionTable t;
    t.Load(lines);
    return t;
}
} // namespace

class TestBrowseLogic : public QObject {
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at test locations, so nothing here reads or writes the
    // user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void splitCsvLine_data();
    void splitCsvLine();
    void normalizeTime_data();
    void normalizeTime();
    void stepAndPaste();
    void tableChecks_data();
    void tableChecks();
    void tableCells();
    void tableFileEncodings_data();
    void tableFileEncodings();
    void unreadableTable();
    void convertTime_data();
    void convertTime();
    void copyText_data();
    void copyText();
    void convertOneTime_data();
    void convertOneTime();
    void captions();
    void startArgs_data();
    void startArgs();
    void cardShape_data();
    void cardShape();
    void cardBlocks_data();
    void cardBlocks();
    void fitColumnWidths();
    void tableList();
};

// The rows pin the reading rule. An empty line gives no fields at all, not one empty field. Blanks
// around fields are kept, and a trailing comma adds an empty last field. A quote opens a quoted
// field only at the field's start, and a doubled quote inside it stands for one quote. Text after
// the closing quote joins the same field, and an unclosed quote runs to the end of the line.
void TestBrowseLogic::splitCsvLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("empty line: no fields") << QString() << QStringList();
    QTest::newRow("blanks kept") << u" a , b"_s << QStringList{u" a "_s, u" b"_s};
    QTest::newRow("trailing comma") << u"a,"_s << QStringList{u"a"_s, QString()};
    QTest::newRow("commas only") << u",,"_s << QStringList{QString(), QString(), QString()};
    QTest::newRow("quoted comma and blank")
        << u"\"03/01 (金)\",\"a,b\",c"_s << QStringList{u"03/01 (金)"_s, u"a,b"_s, u"c"_s};
    QTest::newRow("doubled quotes") << u"\"say \"\"hi\"\"\",x"_s
                                    << QStringList{u"say \"hi\""_s, u"x"_s};
    QTest::newRow("empty quoted") << u"\"\",x"_s << QStringList{QString(), u"x"_s};
    QTest::newRow("text after closing quote") << u"\"ab\"cd,e"_s
                                              << QStringList{u"abcd"_s, u"e"_s};
    QTest::newRow("unclosed quote runs to the end") << u"\"a,b"_s << QStringList{u"a,b"_s};
    QTest::newRow("quote inside unquoted field") << u"a\"b,c"_s
                                                 << QStringList{u"a\"b"_s, u"c"_s};
    QTest::newRow("ideographic space") << u"山田\u3000太郎"_s << QStringList{u"山田\u3000太郎"_s};
}

void TestBrowseLogic::splitCsvLine() {
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QCOMPARE(SplitCsvLine(line), fields);
    // FirstCsvField must agree with the first field of the full split. For the empty line,
    // value(0) gives an empty string, so the first field is expected to be empty too.
    QCOMPARE(FirstCsvField(line), fields.value(0));
}

// Accepted input is H:MM or HH:MM, with hours 0–23 and minutes 0–59, after ASCII or ideographic
// blanks are dropped. The result is always zero-padded to HH:MM. Every other form gives an empty
// string: full-width digits, a sign, seconds, a dot, no colon, 24:00 or 8:60.
void TestBrowseLogic::normalizeTime_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("time");
    QTest::newRow("8:30") << u"8:30"_s << u"08:30"_s;
    QTest::newRow("08:30") << u"08:30"_s << u"08:30"_s;
    QTest::newRow("blanks") << u"  8:30 "_s << u"08:30"_s;
    QTest::newRow("ideographic spaces") << u"\u30008:30\u3000"_s << u"08:30"_s;
    QTest::newRow("0:00") << u"0:00"_s << u"00:00"_s;
    QTest::newRow("23:59") << u"23:59"_s << u"23:59"_s;
    QTest::newRow("24:00") << u"24:00"_s << QString();
    QTest::newRow("8:60") << u"8:60"_s << QString();
    QTest::newRow("8.30") << u"8.30"_s << QString();
    QTest::newRow("830") << u"830"_s << QString();
    QTest::newRow("full-width digits") << u"８:３０"_s << QString();
    QTest::newRow("sign") << u"+8:30"_s << QString();
    QTest::newRow("with seconds") << u"8:30:00"_s << QString();
    QTest::newRow("other") << u"他"_s << QString();
}

void TestBrowseLogic::normalizeTime() {
    QFETCH(QString, text);
    QFETCH(QString, time);
    QCOMPARE(NormalizeTime(text), time);
}

// Stepping wraps at midnight both ways, so 00:00 − 1 gives 23:59. A field with no digits, like "
// :  ", gives an empty string. Only the first field of the first line of clipboard text is read.
// An empty first line or a non-time first field gives an empty result, even when a time follows.
void TestBrowseLogic::stepAndPaste() {
    QCOMPARE(StepMinute(u"00:00"_s, -1), u"23:59"_s);
    QCOMPARE(StepMinute(u"23:59"_s, 1), u"00:00"_s);
    QCOMPARE(StepMinute(u"08:59"_s, 1), u"09:00"_s);
    QCOMPARE(StepMinute(u"09:00"_s, -1), u"08:59"_s);
    QCOMPARE(StepMinute(u"  :  "_s, 1), QString());

    QCOMPARE(TimeFromClipboard(u"8:30\tfoo\r\n9:00\r\n"_s), u"08:30"_s);
    QCOMPARE(TimeFromClipboard(u" 17:05 \nrest"_s), u"17:05"_s);
    QCOMPARE(TimeFromClipboard(u"abc\t8:30"_s), QString());
    QCOMPARE(TimeFromClipboard(u"\r\n8:30"_s), QString());
}

// Every check of a table, as small files and the error lines they must give, in order.
void TestBrowseLogic::tableChecks_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("errors");
    const QString e = u"[エラー] "_s;
    QTest::newRow("example: usable") << kExample << QStringList();
    // The two errors come in this order: first the missing value column, then the missing 0:00 and
    // 他 lines.
    QTest::newRow("empty file") << QStringList()
                                << QStringList{e + u"変換値の列がない"_s,
                                               e + u"『0:00』も『他』もない"_s};
    // All of 0:00, a time and 他 are present, but no line has a second field, so only the
    // value-column error is given.
    QTest::newRow("one field per line")
        << QStringList{u"0:00"_s, u"8:00"_s, u"他"_s} << QStringList{e + u"変換値の列がない"_s};
    QTest::newRow("time above 0:00")
        << QStringList{u"title,x"_s, u"7:00,a"_s, u"0:00,b"_s, u"他,c"_s}
        << QStringList{e + u"2 行目: 上に『0:00』がない"_s};
    // Between 0:00 and 他 each first field must be a time. The "note" below 他 raises no error.
    QTest::newRow("text between 0:00 and 他; below 他 accepted")
        << QStringList{u"0:00,a"_s, u"noon,b"_s, u"他,c"_s, u"note,d"_s}
        << QStringList{e + u"2 行目: 時刻でない"_s};
    // An empty line counts as a line whose first field is not a time.
    QTest::newRow("empty line inside the ranges")
        << QStringList{u"0:00,a"_s, QString(), u"他,c"_s} << QStringList{e + u"2 行目: 時刻でない"_s};
    QTest::newRow("他 before 0:00, then a second 他")
        << QStringList{u"他,a"_s, u"0:00,b"_s, u" 他 ,c"_s}
        << QStringList{e + u"1 行目: 『0:00』がない"_s, e + u"3 行目: 『他』が２個"_s};
    // 00:00 normalises to the same time as 0:00, so it counts as a second 0:00.
    QTest::newRow("two 0:00")
        << QStringList{u"0:00,a"_s, u"00:00,b"_s, u"他,c"_s}
        << QStringList{e + u"2 行目: 『0:00』が２個"_s};
    QTest::newRow("equal and falling times, also below 他")
        << QStringList{u"0:00,a"_s, u"8:00,b"_s, u"08:00,c"_s, u"7:00,d"_s, u"他,e"_s,
                       u"9:00,f"_s, u"8:59,g"_s}
        << QStringList{e + u"3 行目: 上と同じ時刻"_s, e + u"4 行目: 上より前の時刻"_s,
                       e + u"7 行目: 上より前の時刻"_s};
    QTest::newRow("no 他") << QStringList{u"0:00,a"_s} << QStringList{e + u"『他』がない"_s};
    // The first field plus thirty values makes 31 fields on each line. Each such line reports the
    // error separately, with no line number in the message.
    const QString thirty = QStringList(30, u"v"_s).join(u',');
    QTest::newRow("too many fields, once per line")
        << QStringList{u"0:00,"_s + thirty, u"他,"_s + thirty}
        << QStringList{e + u"変換値の列が多過ぎる"_s, e + u"変換値の列が多過ぎる"_s};
}

void TestBrowseLogic::tableChecks() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, errors);
    QCOMPARE(Loaded(lines).Errors(), errors);
}

// Rows and columns are 1-based. The time column shows normalised text (00:00, 08:01), while value
// columns keep the file's text (8:15). A row past RowCount gives an empty string.
void TestBrowseLogic::tableCells() {
    const ConversionTable t = Loaded(kExample);
    QCOMPARE(t.RowCount(), 5);
    QCOMPARE(t.ZeroRow(), 2);
    QCOMPARE(t.OtherRow(), 5);
    QCOMPARE(t.UsedColumns(), 3);
    QCOMPARE(t.Cell(2, 1), u"00:00"_s);
    QCOMPARE(t.Cell(3, 1), u"08:01"_s);
    QCOMPARE(t.Cell(3, 2), u"8:15"_s);
    QCOMPARE(t.Cell(5, 2), QString());
    QCOMPARE(t.Cell(6, 1), QString());

    // Value fields are kept as they are; the first field is trimmed; 30 fields keep 26.
    const ConversionTable wide =
        Loaded({u"\u3000他 , a ,"_s, QStringList(30, u"9"_s).join(u',')});
    // The first field loses its ideographic and ASCII blanks, but " a " in a value field keeps
    // them.
    QCOMPARE(wide.Cell(1, 1), u"他"_s);
    QCOMPARE(wide.Cell(1, 2), u" a "_s);
    // The 30-field line is cut to 26 columns, so column 27 reads empty.
    QCOMPARE(wide.UsedColumns(), 26);
    QCOMPARE(wide.Cell(2, 26), u"9"_s);
    QCOMPARE(wide.Cell(2, 27), QString());
}

// The same example text is written in four encodings. UTF-8 and both UTF-16 orders carry a byte
// order mark. The code page 932 bytes have none and must still load as the same text.
void TestBrowseLogic::tableFileEncodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QString text = kExample.join(u"\r\n"_s) + u"\r\n"_s;
    QTest::newRow("code page 932") << EncodeText(text, CodePage::Cp932);
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QStringEncoder le(QStringConverter::Utf16LE);
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE") + QByteArray(le(text));
    QStringEncoder be(QStringConverter::Utf16BE);
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF") + QByteArray(be(text));
}

void TestBrowseLogic::tableFileEncodings() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"hyo.csv"_s);
    QVERIFY(SaveFileBytes(path, bytes));
    ConversionTable t;
    QVERIFY(t.LoadFile(path));
    QCOMPARE(t.Errors(), QStringList());
    QCOMPARE(t.Cell(5, 1), u"他"_s);
    // 8:20 falls in the range that starts at 8:16 (row 4). Its value fields, joined by a tab, give
    // "8:30\tB".
    QCOMPARE(t.ConvertTime(u"8:20"_s), u"8:30\tB"_s);
}

// The table is first loaded with good rows, so the test shows that a failed LoadFile replaces
// them. Afterwards the errors hold the single open error, RowCount is 0, and the optional
// out-parameter holds a non-empty reason.
void TestBrowseLogic::unreadableTable() {
    QTemporaryDir dir;
    ConversionTable t;
    t.Load(kExample);
    QString error;
    QVERIFY(!t.LoadFile(dir.filePath(u"missing.csv"_s), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(t.Errors(), QStringList{u"[エラー] ファイルが開けず"_s});
    QCOMPARE(t.RowCount(), 0);
}

// The lookup takes the last range whose start is not after the time. 07:59 falls back to the 0:00
// row 2, 08:01 matches row 3 exactly, and 23:59 stays on the last range, row 4. Text that is not a
// time, or empty text, takes the 他 row 5; its empty and X fields give "\tX".
void TestBrowseLogic::convertTime_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("values");
    QTest::addColumn<int>("row");
    QTest::newRow("before the first range") << u"07:59"_s << u"0:00\tA"_s << 2;
    QTest::newRow("range start exactly") << u"08:01"_s << u"8:15\tB"_s << 3;
    QTest::newRow("inside a range") << u"08:20"_s << u"8:30\tB"_s << 4;
    QTest::newRow("after the last start") << u"23:59"_s << u"8:30\tB"_s << 4;
    QTest::newRow("midnight") << u"0:00"_s << u"0:00\tA"_s << 2;
    QTest::newRow("not a time") << u"03/01 (金)"_s << u"\tX"_s << 5;
    QTest::newRow("empty") << QString() << u"\tX"_s << 5;
}

void TestBrowseLogic::convertTime() {
    QFETCH(QString, text);
    QFETCH(QString, values);
    QFETCH(int, row);
    const ConversionTable t = Loaded(kExample);
    int found = 0;
    QCOMPARE(t.ConvertTime(text, &found), values);
    QCOMPARE(found, row);
}

// Plain mode joins cells with a tab and ends every row with CRLF. The blanks flag puts a space in
// place of each tab, so the 他 row becomes "他" plus two spaces. Convert mode keeps only the values
// found for the leftmost cell. AddConverted keeps the leftmost cell followed by its values and
// drops the other columns, so 17:00 and "x y" vanish.
void TestBrowseLogic::copyText_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("blanks");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << int(CopyMode::Plain) << false
                           << u"08:20\t17:00\tx y\r\n他\t\t\r\n"_s;
    QTest::newRow("plain, blanks") << int(CopyMode::Plain) << true
                                   << u"08:20 17:00 x y\r\n他  \r\n"_s;
    QTest::newRow("convert: leftmost column only")
        << int(CopyMode::Convert) << false << u"8:30\tB\r\n\tX\r\n"_s;
    QTest::newRow("add converted") << int(CopyMode::AddConverted) << false
                                   << u"08:20\t8:30\tB\r\n他\t\tX\r\n"_s;
    QTest::newRow("add converted, blanks") << int(CopyMode::AddConverted) << true
                                           << u"08:20 8:30 B\r\n他  X\r\n"_s;
}

void TestBrowseLogic::copyText() {
    QFETCH(int, mode);
    QFETCH(bool, blanks);
    QFETCH(QString, text);
    const ConversionTable t = Loaded(kExample);
    const QList<QStringList> rows = {{u"08:20"_s, u"17:00"_s, u"x y"_s},
                                     {u"他"_s, QString(), QString()}};
    QCOMPARE(BuildCopyText(rows, CopyMode(mode), blanks, &t), text);
}

// text is the form for the clipboard. image is the display form, whose fields are joined by "|",
// or by spaces when blanks are on. Plain mode with an empty time gives empty text and an image of
// one blank.
void TestBrowseLogic::convertOneTime_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("blanks");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("image");
    QTest::newRow("m2 + mSpc") << int(CopyMode::AddConverted) << true << u"08:20"_s
                               << u"08:20 8:30 B"_s << u"08:20 8:30 B"_s;
    QTest::newRow("m2") << int(CopyMode::AddConverted) << false << u"08:20"_s
                        << u"08:20\t8:30\tB"_s << u"08:20|8:30|B"_s;
    QTest::newRow("m1") << int(CopyMode::Convert) << false << u"08:20"_s << u"8:30\tB"_s
                        << u"8:30|B"_s;
    QTest::newRow("m0 empty") << int(CopyMode::Plain) << false << QString() << QString()
                              << u" "_s;
}

void TestBrowseLogic::convertOneTime() {
    QFETCH(int, mode);
    QFETCH(bool, blanks);
    QFETCH(QString, time);
    QFETCH(QString, text);
    QFETCH(QString, image);
    const ConvertedTime r = ConvertOneTime(time, CopyMode(mode), blanks, Loaded(kExample));
    QCOMPARE(r.text, text);
    QCOMPARE(r.image, image);
}

// The title shows the count in parentheses only when it is not zero. The status says コピー for Plain
// and 転記 for both converting modes, with the count padded by a space on each side. "&C" in the
// captions marks C as the access key.
void TestBrowseLogic::captions() {
    QCOMPARE(BrowseTitle(u"山田"_s, 0), u"山田 - 縦覧"_s);
    QCOMPARE(BrowseTitle(u"山田"_s, 3), u"山田 (3) - 縦覧"_s);
    QCOMPARE(CopyStatusText(u"山田"_s, 2, CopyMode::Plain), u"山田 のコピー( 2 回目)"_s);
    QCOMPARE(CopyStatusText(u"山田"_s, 1, CopyMode::Convert), u"山田 の転記( 1 回目)"_s);
    QCOMPARE(CopyButtonCaption(CopyMode::Plain), u"コピー(&C)"_s);
    QCOMPARE(CopyButtonCaption(CopyMode::Convert), u"転記(&C)\r\n\r\nX ⇒ Y.."_s);
    QCOMPARE(CopyButtonCaption(CopyMode::AddConverted), u"転記(&C)\r\n\r\nX ⇒ X Y.."_s);
}

// The arguments are path, last column and days. blockRows is days plus five: 30 gives 35, and 31
// gives 36. With no arguments at all, TCJ00.csv in the given documents folder is used with column
// 6 and 31 days, and no notice is given. Each missing or refused number adds one notice. Column 0
// or 26 is refused and 25 is taken; days of -5 or 32 are refused and 31 is taken.
void TestBrowseLogic::startArgs_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("lastColumn");
    QTest::addColumn<int>("blockRows");
    QTest::addColumn<int>("notices");
    QTest::newRow("none") << QStringList() << u"/docs/TCJ00.csv"_s << 6 << 36 << 0;
    QTest::newRow("three") << QStringList{u"/d/TCJ00.csv"_s, u"4"_s, u"30"_s}
                           << u"/d/TCJ00.csv"_s << 4 << 35 << 0;
    QTest::newRow("non-numeric") << QStringList{u"/d/a.csv"_s, u"six"_s, u"x"_s}
                                 << u"/d/a.csv"_s << 6 << 36 << 2;
    QTest::newRow("path only") << QStringList{u"/d/a.csv"_s} << u"/d/a.csv"_s << 6 << 36 << 2;
    QTest::newRow("zero and negative days") << QStringList{u"/d/a.csv"_s, u"0"_s, u"-5"_s}
                                            << u"/d/a.csv"_s << 6 << 36 << 2;
    QTest::newRow("too large") << QStringList{u"/d/a.csv"_s, u"26"_s, u"32"_s}
                               << u"/d/a.csv"_s << 6 << 36 << 2;
    QTest::newRow("largest") << QStringList{u"/d/a.csv"_s, u"25"_s, u"31"_s} << u"/d/a.csv"_s
                             << 25 << 36 << 0;
}

void TestBrowseLogic::startArgs() {
    QFETCH(QStringList, args);
    QFETCH(QString, path);
    QFETCH(int, lastColumn);
    QFETCH(int, blockRows);
    QFETCH(int, notices);
    const StartArgs s = ParseStartArgs(args, u"/docs"_s);
    QCOMPARE(s.cardPath, path);
    QCOMPARE(s.lastColumn, lastColumn);
    QCOMPARE(s.blockRows, blockRows);
    QCOMPARE(s.notices.size(), notices);
}

// The shape of the recorder's card file, read from the file for a start from the menu.
void TestBrowseLogic::cardShape_data() {
    // The file's shape is read successfully only when a blank separator ends the first block and
    // the day count is 1 to 31. Lines with one field or with 27 fields are refused, while 5 and 7
    // fields are read. The last column found is the field count less one.
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("separator");
    QTest::addColumn<bool>("read");
    QTest::newRow("two pairs, 31 days") << 7 << 31 << true << true;
    QTest::newRow("one pair, 28 days") << 5 << 28 << true << true;
    QTest::newRow("one day") << 5 << 1 << true << true;
    QTest::newRow("no separator") << 7 << 30 << false << false;
    QTest::newRow("no day line") << 7 << 0 << true << false;
    QTest::newRow("32 days") << 7 << 32 << true << false;
    QTest::newRow("one column") << 1 << 30 << true << false;
    QTest::newRow("27 columns") << 27 << 30 << true << false;
}

// Each employee block is four heading lines, then one line per day, then the blank separator if
// the row asks for one. The whole list is then repeated as a second employee. On failure both
// out-parameters must keep their -1.
void TestBrowseLogic::cardShape() {
    QFETCH(int, fields);
    QFETCH(int, days);
    QFETCH(bool, separator);
    QFETCH(bool, read);
    const QString line = QStringList(fields, u"x"_s).join(u',');
    QStringList lines(4 + days, line);
    if (separator)
        lines << QString();
    lines << lines; // a second employee
    int lastColumn = -1;
    int gotDays = -1;
    QCOMPARE(ReadCardShape(lines, &lastColumn, &gotDays), read);
    QCOMPARE(lastColumn, read ? fields - 1 : -1);
    QCOMPARE(gotDays, read ? days : -1);
}

// Each 35-line block is 34 text lines, the first of which carries the name, followed by an empty
// separator. 104 lines lack only the final separator and still count as complete. 72 lines are two
// whole blocks plus two lines of a third: three tabs, the last marked incomplete. A lone line
// gives no tab.
void TestBrowseLogic::cardBlocks_data() {
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<bool>("incomplete");
    // Blocks of 35 lines (30 days).
    QTest::newRow("three whole blocks") << 105 << 3 << false;
    QTest::newRow("last separator missing") << 104 << 3 << false;
    QTest::newRow("last block cut after its name") << 72 << 3 << true;
    QTest::newRow("one line only") << 1 << 0 << false;
    QTest::newRow("empty") << 0 << 0 << false;
}

void TestBrowseLogic::cardBlocks() {
    QFETCH(int, lineCount);
    QFETCH(int, tabs);
    QFETCH(bool, incomplete);
    QStringList lines;
    for (int i = 0; i < lineCount; ++i) {
        const int k = i % 35;
        lines << (k == 34 ? QString() : u"\"name %1 line %2\",b"_s.arg(i / 35).arg(k + 1));
    }
    const CardBlocks blocks(lines, 35);
    QCOMPARE(blocks.TabCount(), tabs);
    QCOMPARE(blocks.LastBlockIncomplete(), incomplete);
    if (tabs == 0)
        return;
    // The tab caption is the first field of the block's first line, with its quotes removed.
    QCOMPARE(blocks.TabCaptions().last(), u"name %1 line 1"_s.arg(tabs - 1));
    const QList<QStringList> rows = blocks.BlockFields(tabs - 1);
    // BlockFields returns the 34 lines before the separator. In a cut block, lines past the end of
    // the file come back as empty lists, so row 33 is empty only when the block is incomplete.
    QCOMPARE(rows.size(), 34);
    QCOMPARE(rows[1], (QStringList{u"name %1 line 2"_s.arg(tabs - 1), u"b"_s}));
    QCOMPARE(rows[33].isEmpty(), incomplete);
}

void TestBrowseLogic::fitColumnWidths() {
    GridMetrics m;
    m.charWidth = 10;
    QList<QStringList> rows(8, QStringList(5));
    rows[4][1] = u"有休"_s;            // row 5: memo, 4 bytes: below the default width
    rows[6][4] = u"外出 abcdefgh"_s;   // row 7: remarks, 13 bytes
    rows[1][4] = u"not a day line, very long"_s; // row 2 is ignored
    rows[5][2] = u"long time column"_s;          // only columns 1 and LastColumn are fitted
    // The 13-byte remark in row 7 widens the last column to 134, four more than 13 × 10. The
    // 4-byte memo stays within the default 54. With a third argument of 5, the row-7 remark is
    // left out and every column keeps its default.
    QCOMPARE(FitColumnWidths(rows, 4, 9, m), (QList<int>{84, 54, 54, 54, 134}));
    QCOMPARE(FitColumnWidths(rows, 4, 5, m), (QList<int>{84, 54, 54, 54, 54}));
    // Half-width katakana and ASCII count one byte each, and hiragana counts two: 1 + 1 + 2 = 4.
    QCOMPARE(AnsiByteLength(u"ｱ1あ"_s), 4);
}

void TestBrowseLogic::tableList() {
    QTemporaryDir dir;
    // Writing one line is enough to make the file exist, so Read keeps its entry.
    auto touch = [&](const QString& name) {
        const QString p = dir.filePath(name);
        SaveTextFile(p, {u"x"_s});
        return p;
    };
    const QString b = touch(u"b.csv"_s);
    const QString a = touch(u"早出.csv"_s);
    const QString c = touch(u"C.csv"_s);
    QVERIFY(QFile::exists(a) && QFile::exists(b) && QFile::exists(c));
    const QString list = dir.filePath(u"TCJ0H.dat"_s);
    // Written out of order and with a vanished entry.
    QVERIFY(SaveTextFile(list, {a, dir.filePath(u"gone.csv"_s), c, b}));
    // Read drops the entry whose file is gone and sorts the rest by name without regard to case,
    // so b.csv comes before C.csv.
    TableList tables = TableList::Read(list);
    QCOMPARE(tables.Count(), 3);
    QCOMPARE(tables.At(0).path, b);
    QCOMPARE(tables.At(1).path, c);
    QCOMPARE(tables.At(2).name, u"早出.csv"_s);
    QCOMPARE(tables.IndexOfName(u"C.csv"_s), 1);
    // Add places a.csv at index 0 by name, though no such file was written. Remove(2) then drops
    // C.csv from the list a, b, C, 早出, leaving the three paths that Write stores.
    QCOMPARE(tables.Add(dir.filePath(u"a.csv"_s)), 0);
    tables.Remove(2);
    QVERIFY(tables.Write(list));
    const auto lines = ReadTextFile(list);
    QVERIFY(lines);
    QCOMPARE(*lines, (QStringList{dir.filePath(u"a.csv"_s), b, a}));
    // Reading a list file that does not exist gives an empty list.
    QCOMPARE(TableList::Read(dir.filePath(u"none.dat"_s)).Count(), 0);
}

// These checks open no windows, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestBrowseLogic)
#include "tst_browse_logic.moc"
