// Time card files on exact bytes: the CSV and text blocks, the file of every card, the dated
// save-all file, TCJ00.csv and its reading by the browse tool.
#include "CardsFixture.h"
#include "support/SmallDisk.h"
#include "base/CodePage.h"
#include "base/Csv.h"
#include "base/Helpers.h"
#include "base/Settings.h"
#include "browse/CardBlocks.h"
#include "browse/StartArgs.h"
#include "cards/CardCorrection.h"
#include "cards/CardFiles.h"
#include "timeclock/SetSection.h"
#include "support/Fakes.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <optional>
#include <sys/resource.h>

namespace {
using LineMap = QMap<int, QString>;

// Returns an empty array when the file cannot be opened, so a missing file and an empty one read
// the same; allCards_noEmployeeNoBytes checks that the file exists separately for that reason.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// A failed open fails the test from inside this helper; the count returned by the write is not
// compared.
void PutBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The lines of a file written by this program: every one ends in CR LF, no byte-order mark.
QStringList FileLines(const QByteArray& bytes) {
    // An empty file gives no lines at all rather than one empty line.
    if (bytes.isEmpty())
        return {};
    // Splitting on CR LF leaves an empty last element when the file ends properly. A line ended by
    // LF alone stays joined to the next, so the exact comparisons of the tests catch it.
    QStringList lines = DecodeText(bytes).split(u"\r\n"_s);
    // Example: "a\r\nb\r\n" splits into a, b and an empty string, and the empty one is dropped,
    // giving 2 lines. "a\r\nb" keeps b and gets the marker, so both the count and the last line
    // differ from what a test expects.
    if (lines.last().isEmpty())
        lines.removeLast();
    else
        lines << u"<no CR LF at the end>"_s;
    return lines;
}

// Makes writes past `bytes` fail as on a full disk, for the life of the object.
class FileSizeLimit {
public:
    // The old limits are saved for the destructor. SIGXFSZ is ignored so that a write past the
    // limit fails with an error instead of ending the test process.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit changes and the hard limit is kept, so the destructor can raise it
        // back without privileges. The limit holds for every file the process writes while the
        // object lives.
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    // Filled by getrlimit in the constructor; the zero start only matters if that call fails.
    rlimit old_{};
};

// A card fixture whose employees carry names, times, memos and remarks.
struct FilesFixture : CardsFixture {
    using CardsFixture::CardsFixture;

    // Changes the card of employee n on disk (and leaves it in the buffer).
    template <typename F> void EditCard(int n, F change) {
        // Clearing first means the change starts from the card Ensure brings in for n, whatever
        // card the buffer held before.
        state.card.Clear();
        QVERIFY(state.card.Ensure(n));
        // The lambda gets the buffered card by reference, and SaveCard writes what it left there.
        change(state.card.Card());
        QVERIFY(state.card.SaveCard().ok);
    }
    // Brings employee n's card into the buffer without changing it; tests use it to compare files
    // against the stored values.
    void Load(int n) {
        state.card.Clear();
        QVERIFY(state.card.Ensure(n));
    }
    // The layout is built before it is filled; the writers take the returned grid together with
    // the same state.
    CardGrid FilledGrid() {
        CardGrid g;
        BuildCardLayout(g, state);
        FillCardGrid(g, state);
        return g;
    }
    // Three employees over two board columns: 105 and 107 in column 0, 106 in column 1.
    void ThreeEmployees() {
        // 105 is already placed by the fixture at column 0, row 1, so only its card changes. 106
        // and 107 are placed first, giving board order 105 (0,1), 107 (0,2), 106 (1,1).
        EditCard(105, [](CardRecord& c) {
            c.header.displayName = u"山田"_s;
            // Written as 08:30 on day 2 of the previous month; 11715 below is written as 17:15 on
            // the same row.
            c.Previous().Time(1, 2) = 10830;
            c.Previous().Time(2, 2) = 11715;
            c.Current().Time(1, 5) = 10900;
        });
        PutEmployee(106, u"佐藤 花子"_s, 1, 1);
        EditCard(106, [](CardRecord& c) {
            // Day 27 of February 2015, column 3, shows as 13:00 in the browse file (read[66 + 4 +
            // 26]).
            c.Previous().Time(3, 27) = 11300;
            c.Previous().Time(4, 28) = 11800;
            // Column 2 of 1 March, written as 23:59 in the one-pair current-month file (cur[72 +
            // 4]).
            c.Current().Time(2, 1) = 12359;
        });
        PutEmployee(107, u"鈴木"_s, 0, 2);
        EditCard(107, [](CardRecord& c) {
            c.Previous().Time(1, 1) = 10700;
            // Index 0 is day 1, so the remark appears on 107's 02/01 line.
            c.Previous().remarksColumn[0] = u"早出"_s;
        });
    }
};
} // namespace

class TestCardFiles : public QObject {
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at test locations, so no test reads or writes the user's
    // real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void csvField_data();
    void csvField();
    void csvBlock_data();
    void csvBlock();
    void textBlock();
    void redCellsWriteStoredValue();
    void unencodable_data();
    void unencodable();
    void formatOfName_data();
    void formatOfName();
    void writeFailureKeepsOldFile();

    void allCards_boardOrderAndBrowseStart();
    void allCards_unreadableCardLeftOut();
    void allCards_noEmployeeNoBytes();
    void saveAll_data();
    void saveAll();
    void roundTrip_browseToolReadsTheSameTimes();
};

// Rows cover the enclosing rule: a double quote, a comma, or any character of code 32 or less
// (blank, tab, control) makes a quoted field. The ideographic space is above 32 and stays bare.
void TestCardFiles::csvField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << u"山田"_s << u"山田"_s;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blank") << u"山田 太郎"_s << u"\"山田 太郎\""_s;
    QTest::newRow("comma") << u"a,b"_s << u"\"a,b\""_s;
    // Each inner quote is doubled and the whole field enclosed.
    QTest::newRow("quote doubled") << u"say \"hi\""_s << u"\"say \"\"hi\"\"\""_s;
    QTest::newRow("tab") << u"a\tb"_s << u"\"a\tb\""_s;
    QTest::newRow("control character") << u"a\x01"_s << u"\"a\x01\""_s;
    QTest::newRow("ideographic space kept bare") << u"山田　太郎"_s << u"山田　太郎"_s;
    // Every date label holds a blank, which is why all day lines start with a quoted field.
    QTest::newRow("date label") << u"03/05 月"_s << u"\"03/05 月\""_s;
}

void TestCardFiles::csvField() {
    QFETCH(QString, text);
    QFETCH(QString, field);
    // Appending ",x" makes the splitter see a field boundary after the quoted text, so the check
    // shows where the field ends as well as its content.
    QCOMPARE(CsvField(text), field);
    // The rule the readers use gives the text back.
    if (!text.isEmpty())
        QCOMPARE(SplitCsvLine(QString(field + u",x"_s)), (QStringList{text, u"x"_s}));
}

// lineCount is 4 heading lines (name, legal name, memo, column labels) plus the days, plus one
// separator line and the second month's days when both months are written.
void TestCardFiles::csvBlock_data() {
    QTest::addColumn<bool>("twoPairs");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<LineMap>("lines"); // line number (from 1) → exact text

    QTest::newRow("previous month of 30 days, one pair")
        << false << QDate(2012, 5, 10) << int(CardExportRange::PreviousMonth) << 34
        << LineMap{{1, u"\"山田 太郎\",,,,"_s},
                   {2, u"山田　太郎,,,,"_s},
                   {3, u"\"営業, 2課\",,,,"_s},
                   {4, u"\"　 日\",メモ,出勤,退勤,備考"_s},
                   {5, u"\"04/01 日\",休,,,"_s},
                   {6, u"\"04/02 月\",,08:30,17:15,\"遅刻 \"\"電車\"\"\""_s},
                   {34, u"\"04/30 月\",,,,"_s}};
    QTest::newRow("both months 29 + 31, two pairs")
        << true << QDate(2012, 3, 6) << int(CardExportRange::BothMonths) << 4 + 29 + 1 + 31
        << LineMap{{4, u"\"　 日\",メモ,出勤,退勤,出,退,備考"_s},
                   {5, u"\"02/01 水\",休,,,,,"_s},
                   {6, u"\"02/02 木\",,08:30,17:15,18:00,23:59,\"遅刻 \"\"電車\"\"\""_s},
                   {33, u"\"02/29 水\",,,,,,"_s},
                   {34, u",,,,,,"_s},
                   {35, u"\"03/01 木\",,,,,,"_s},
                   {39, u"\"03/05 月\",,09:00,,,,"_s},
                   {65, u"\"03/31 土\",,,,,,"_s}};
    QTest::newRow("current month, one pair")
        << false << QDate(2012, 3, 6) << int(CardExportRange::CurrentMonth) << 4 + 31
        << LineMap{{5, u"\"03/01 木\",,,,"_s},
                   {9, u"\"03/05 月\",,09:00,,"_s},
                   {35, u"\"03/31 土\",,,,"_s}};
}

void TestCardFiles::csvBlock() {
    QFETCH(bool, twoPairs);
    QFETCH(QDate, today);
    QFETCH(int, range);
    QFETCH(int, lineCount);
    QFETCH(LineMap, lines);
    FilesFixture f(twoPairs, today);
    // The card holds each quoting case at once: a name with a blank, a memo with a comma, and a
    // remark with double quotes.
    f.EditCard(105, [](CardRecord& c) {
        c.header.displayName = u"山田 太郎"_s;
        c.header.legalName = u"山田　太郎"_s;
        c.header.memo = u"営業, 2課"_s;
        // memoColumn is indexed from 0 by day, so 休 lands on day 1.
        c.Previous().memoColumn[0] = u"休"_s;
        c.Previous().Time(1, 2) = 10830;
        c.Previous().Time(2, 2) = 11715;
        c.Previous().Time(3, 2) = 11800;
        c.Previous().Time(4, 2) = 12359;
        c.Previous().remarksColumn[1] = u"遅刻 \"電車\""_s;
        c.Previous().Time(1, 3) = 2400; // not a time: written empty
        c.Current().Time(1, 5) = 10900;
    });
    const CardGrid g = f.FilledGrid();
    const QStringList block = CsvCardBlock(g, f.state, CardExportRange(range));
    const QString path = f.tmp.filePath(u"card.csv"_s);
    // The file is checked against the block built in memory, so the writer has to add nothing but
    // the line ends and the code page.
    QVERIFY(WriteCardFile(path, CardFileFormat::Csv, g, f.state, CardExportRange(range)).ok);
    const QByteArray bytes = FileBytes(path);
    // EF BB BF is the UTF-8 byte-order mark; the files carry none.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    // Each line, the last included, ends in CR LF.
    QCOMPARE(bytes, EncodeText(block.join(u"\r\n"_s) + u"\r\n"_s));
    const QStringList read = FileLines(bytes);
    QCOMPARE(read.size(), lineCount);
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        QCOMPARE(read[it.key() - 1], it.value());
    // Every line has LastColumn + 1 fields, the separator line included.
    const int fields = f.state.LastColumn() + 1;
    for (const QString& line : read)
        QCOMPARE(SplitCsvLine(line).size(), fields);
}

// The text block pads each column to the widest of its heading and its values in the range,
// measured in code page bytes rather than characters.
void TestCardFiles::textBlock() {
    FilesFixture f(false, QDate(2012, 3, 6));
    f.EditCard(105, [](CardRecord& c) {
        c.header.displayName = u"山田 太郎"_s;
        c.header.legalName = u"山田　太郎"_s;
        c.Previous().Time(1, 2) = 10830;
        c.Previous().Time(2, 2) = 11715;
        c.Previous().remarksColumn[1] = u"早退しました"_s; // 12 bytes
        c.Current().remarksColumn[0] = u"café"_s;          // é has no place: 〓, 2 bytes
    });
    const CardGrid g = f.FilledGrid();
    const QString path = f.tmp.filePath(u"card.txt"_s);
    QVERIFY(WriteCardFile(path, CardFileFormat::Text, g, f.state, CardExportRange::BothMonths).ok);
    const QStringList read = FileLines(FileBytes(path));
    // The same line count as the CSV block of both months, the empty line between the months
    // included.
    QCOMPARE(read.size(), 4 + 29 + 1 + 31);
    QCOMPARE(read[0], u"山田 太郎"_s);
    QCOMPARE(read[1], u"山田　太郎"_s);
    // An empty memo gives an empty line here, with no blank columns as in CSV.
    QCOMPARE(read[2], QString());
    // The empty memo column is 4 blanks wide after its own blank; times 5, remarks 12 bytes.
    QCOMPARE(read[3], u"　 日    メモ 出勤  退勤  備考        "_s);
    // An empty day is padded with memo 4 + 1, two times of 5 + 1 each, and remarks 12 + 1: 30
    // blanks.
    QCOMPARE(read[4], u"02/01 水"_s + QString(5 + 6 + 6 + 13, u' '));
    // The six blanks are the memo's five plus the blank before the time. The 12-byte remark fills
    // its column, so no padding follows.
    QCOMPARE(read[5], u"02/02 木      08:30 17:15 早退しました"_s);
    QCOMPARE(read[32], u"02/29 水"_s + QString(5 + 6 + 6 + 13, u' '));
    QCOMPARE(read[33], QString());
    // caf〓 is 3 + 2 = 5 bytes, so 7 blanks bring it to the remarks width of 12.
    QCOMPARE(read[34], u"03/01 木"_s + QString(5 + 6 + 6, u' ') + u" caf〓"_s + QString(7, u' '));
    // Heading and date labels line up: 8 bytes each.
    QCOMPARE(EncodeText(read[3]).size(), EncodeText(read[4]).size());

    // One month only: no empty line, and widths from that month's rows alone.
    const QStringList current = TextCardBlock(g, f.state, CardExportRange::CurrentMonth);
    QCOMPARE(current.size(), 4 + 31);
    QCOMPARE(current[3], u"　 日    メモ 出勤 退勤 備考 "_s);
    // The block keeps é itself; replacement by 〓 happens only when the text is encoded.
    QCOMPARE(current[4], u"03/01 木"_s + QString(5 + 5 + 5, u' ') + u" café"_s);
}

// The window is opened in correction mode. Each mark (red, blue, purple, memo) is then set and
// written, showing which value reaches the file.
void TestCardFiles::redCellsWriteStoredValue() {
    FilesFixture f(false, QDate(2012, 3, 6));
    f.EditCard(105, [](CardRecord& c) {
        c.Current().Time(1, 1) = 10800;
        c.Current().Time(1, 2) = 10800;
    });
    CardGrid g;
    BuildCardLayout(g, f.state);
    CardCorrection c(f.state, f.log, g);
    c.Open(CardWindowMode::Correction);
    // Row numbers start at the first day of the previous month: 1 February 2012 to 1 March is 29
    // days, so row1 is 30.
    const int row1 = f.Row(QDate(2012, 3, 1));
    c.SetCorrection(2, row1, u"8:30"_s);      // red: not a time
    c.SetCorrection(2, row1 + 1, u"09:15"_s); // blue
    c.SetCorrection(3, row1 + 1, u"18:00"_s); // blue, then held back: purple
    c.Hazusu(3, row1 + 1);
    c.SetCorrection(1, row1 + 2, u"有休"_s);
    QCOMPARE(c.Mark(2, row1), CardMark::Invalid);
    QCOMPARE(c.Mark(3, row1 + 1), CardMark::OnHold);
    const QStringList block =
        CsvCardBlock(g, f.state, CardExportRange::CurrentMonth, InvalidCellsOf(c));
    // The red cell writes the stored 08:00, not the typed 8:30.
    QCOMPARE(block[4], u"\"03/01 木\",,08:00,,"_s);
    // The blue 09:15 and the held-back purple 18:00 are both written as corrected.
    QCOMPARE(block[5], u"\"03/02 金\",,09:15,18:00,"_s);
    QCOMPARE(block[6], u"\"03/03 土\",有休,,,"_s);
    const QStringList text =
        TextCardBlock(g, f.state, CardExportRange::CurrentMonth, InvalidCellsOf(c));
    // The memo 有休 sets the memo width to 4. The 08:00 times make the time width 5, so the empty 退勤
    // takes 6 blanks and the empty remarks 5 (heading 4 + 1).
    QCOMPARE(text[4], u"03/01 木      08:00"_s + QString(6 + 5, u' '));
}

// Characters code page 932 holds stay as they are. Each one it does not hold becomes one 〓, an
// emoji or a character outside the basic plane counting as one character.
void TestCardFiles::unencodable_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("kept: JIS and the vendor rows") << u"髙①～－∥ｱ山"_s << u"髙①～－∥ｱ山"_s;
    QTest::newRow("accented letter") << u"café"_s << u"caf〓"_s;
    QTest::newRow("emoji is one character") << u"a😀b"_s << u"a〓b"_s;
    QTest::newRow("kanji outside JIS") << u"𠮷野"_s << u"〓野"_s;
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + u'x' << u"〓x"_s;
    QTest::newRow("zero character") << u"a"_s + QChar(0) + u"b"_s << u"a〓b"_s;
    // Forms the JIS table maps one way are turned into the code page's forms, pair by pair in
    // order.
    QTest::newRow("JIS forms take the code page's")
        << u"9時\u301C18時 \u2212\u2016\u2014\u00A2\u00A3\u00AC"_s
        << u"9時\uFF5E18時 \uFF0D\u2225\u2015\uFFE0\uFFE1\uFFE2"_s;
}

void TestCardFiles::unencodable() {
    QFETCH(QString, text);
    QFETCH(QString, written);
    QCOMPARE(ToCodePage932(text), written);
    // EncodeCardFile ends each line, the last included, with CR LF.
    const QByteArray bytes = EncodeCardFile({text, u"x"_s});
    // Read back, the line is the replaced text, never bytes no reader shows and never a zero
    // byte that makes the file unreadable as text.
    QCOMPARE(DecodeText(bytes), written + u"\r\nx\r\n"_s);
    QVERIFY(!bytes.contains("\xFC\xFC"));
    QVERIFY(!bytes.contains('\0'));
    // The byte count used for text widths equals the length of the text as written, so padding
    // computed before replacement still lines up in the file.
    QCOMPARE(Cp932Length(text), int(EncodeText(written).size()));
}

// Case does not matter for the extension, only the last suffix counts, and a name without a dot is
// Unknown even when it reads csv.
void TestCardFiles::formatOfName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    QTest::newRow("txt") << u"/x/山田.txt"_s << int(CardFileFormat::Text);
    QTest::newRow("TXT") << u"/x/山田.TXT"_s << int(CardFileFormat::Text);
    QTest::newRow("Csv") << u"/x/山田.Csv"_s << int(CardFileFormat::Csv);
    QTest::newRow("doc") << u"/x/山田.doc"_s << int(CardFileFormat::Unknown);
    QTest::newRow("csv inside") << u"/x/a.csv.doc"_s << int(CardFileFormat::Unknown);
    QTest::newRow("no extension") << u"/x/csv"_s << int(CardFileFormat::Unknown);
}

void TestCardFiles::formatOfName() {
    QFETCH(QString, name);
    QFETCH(int, format);
    QCOMPARE(int(FormatOfName(name)), format);
}

void TestCardFiles::writeFailureKeepsOldFile() {
    FilesFixture f(true, QDate(2012, 3, 6));
    const CardGrid g = f.FilledGrid();
    const QString path = f.tmp.filePath(u"山田.csv"_s);
    PutBytes(path, "old\r\n");
    {
        // 100 bytes is less than the block of both months, so the write fails partway.
        FileSizeLimit full(100); // the disk fills after 100 bytes of any file
        const SaveResult r =
            WriteCardFile(path, CardFileFormat::Csv, g, f.state, CardExportRange::BothMonths);
        QVERIFY(!r.ok);
        // The reason comes from the system and does not repeat the file name.
        QVERIFY(!SystemErrorText(r).isEmpty());
        QVERIFY(!SystemErrorText(r).contains(u"山田.csv"_s));
    }
    // Checked after the limit is lifted: the failed write left the earlier bytes whole.
    QCOMPARE(FileBytes(path), QByteArray("old\r\n"));
    // A folder that is not there.
    const SaveResult r = WriteCardFile(f.tmp.filePath(u"none/山田.csv"_s), CardFileFormat::Csv, g,
                                       f.state, CardExportRange::BothMonths);
    // A missing folder also fails, with no limit needed.
    QVERIFY(!r.ok);
}

void TestCardFiles::allCards_boardOrderAndBrowseStart() {
    // February 2015 has 28 days, so each previous-month block is 4 + 28 + 1 = 33 lines, ending
    // with an empty line.
    FilesFixture f(true, QDate(2015, 3, 10)); // February 2015: 28 days
    f.ThreeEmployees();
    // Board order goes down column 0 first (105, 107), then column 1 (106).
    QCOMPARE(BoardOrder(f.state), (QList<int>{105, 107, 106}));
    MemorySettingsStore settings;
    const SetValues set = SetValues::Read(settings, f.tmp.path());
    CardFiles files(f.state, f.log, f.clock, set);
    const BrowseFile file = files.WriteBrowseFile(CardExportRange::PreviousMonth);
    QVERIFY(file.saved.ok);
    QCOMPARE(file.path, QDir(f.tmp.path()).filePath(u"TCJ00.csv"_s));
    // The arguments are the path, the LastColumn (6 with two pairs) and the days in the month.
    QCOMPARE(file.Arguments(), (QStringList{file.path, u"6"_s, u"28"_s}));
    // The name of the first employee in board order.
    QCOMPARE(file.firstName, u"山田"_s);

    const QStringList read = FileLines(FileBytes(file.path));
    QCOMPARE(read.size(), 3 * 33);
    for (int b = 0; b < 3; ++b) {
        QCOMPARE(read[b * 33 + 3], u"\"　 日\",メモ,出勤,退勤,出,退,備考"_s);
        QCOMPARE(read[b * 33 + 32], QString()); // each block ends with an empty line
    }
    QCOMPARE(read[0], u"山田,,,,,,"_s);
    QCOMPARE(read[33], u"鈴木,,,,,,"_s);
    QCOMPARE(read[66], u"\"佐藤 花子\",,,,,,"_s);
    QCOMPARE(read[5], u"\"02/02 月\",,08:30,17:15,,,"_s);
    QCOMPARE(read[33 + 4], u"\"02/01 日\",,07:00,,,,早出"_s);
    // The third block starts at 66; 4 heading lines and 26 earlier days lead to 27 February.
    QCOMPARE(read[66 + 4 + 26], u"\"02/27 金\",,,,13:00,,"_s);

    // The browse tool is started from the program's folder with the three values, and a
    // browse window already open on the same first employee comes to the front.
    FakeLauncher launcher;
    // A window whose title starts with the first employee's name is the one brought to the front.
    launcher.openWindows << u"山田 - 縦覧"_s;
    QVERIFY(StartBrowseTool(launcher, u"/opt/pontrec/bin"_s, file));
    QCOMPARE(launcher.starts.size(), 1);
    // The program path is the given folder joined with the tool's file name.
    QCOMPARE(launcher.starts[0].program, u"/opt/pontrec/bin/Tabulo"_s);
    QCOMPARE(launcher.starts[0].arguments, (QStringList{file.path, u"6"_s, u"28"_s}));
    QCOMPARE(launcher.raised, QStringList{u"山田 - 縦覧"_s});
    // A missing tool: nothing else happens.
    FakeLauncher missing;
    missing.startWorks = false;
    QVERIFY(!StartBrowseTool(missing, u"/nowhere"_s, file));
    QVERIFY(missing.raised.isEmpty());

    // The current month with one pair: 31 days, LastColumn 4.
    f.state.master.twoPairs = false;
    const BrowseFile current = files.WriteBrowseFile(CardExportRange::CurrentMonth);
    QCOMPARE(current.Arguments(), (QStringList{current.path, u"4"_s, u"31"_s}));
    const QStringList cur = FileLines(FileBytes(current.path));
    QCOMPARE(cur.size(), 3 * 36);
    QCOMPARE(cur[4 + 4], u"\"03/05 木\",,09:00,,"_s);
    QCOMPARE(cur[72 + 4], u"\"03/01 日\",,,23:59,"_s);
}

void TestCardFiles::allCards_unreadableCardLeftOut() {
    FilesFixture f(true, QDate(2015, 3, 10));
    f.ThreeEmployees();
    // The buffer holds 105's card with a change the card window has not saved yet.
    f.Load(105);
    // Changed in the buffer only, never saved.
    f.state.card.Card().Current().Time(2, 5) = 11700;
    // 107's file is damaged: reading it stops half-way, leaving part of it in the buffer.
    const QString damaged = QDir(f.tmp.path()).filePath(u"TC107.dat"_s);
    // Keeping the first 40 bytes makes the card unreadable.
    PutBytes(damaged, FileBytes(damaged).left(40));

    MemorySettingsStore settings;
    const SetValues set = SetValues::Read(settings, f.tmp.path());
    CardFiles files(f.state, f.log, f.clock, set);
    const QString path = f.tmp.filePath(u"all.csv"_s);
    QVERIFY(files.WriteAllCards(CardExportRange::PreviousMonth, path).ok);
    const QStringList read = FileLines(FileBytes(path));
    // Only 105 and 106 remain, 2 × 33 lines, and 107's 早出 is nowhere in the file.
    QCOMPARE(read.size(), 2 * 33);
    QCOMPARE(read[0], u"山田,,,,,,"_s);
    QCOMPARE(read[33], u"\"佐藤 花子\",,,,,,"_s);
    QVERIFY(!read.join(u'\n').contains(u"早出"_s));
    // The left-out card is reported as an operation entry, the last one in the log.
    QCOMPARE(OperationText(f.log.Entries().constLast()),
             u"TC107.dat を読めません。全タイムカードのファイルから外しました。"_s);
    // The buffer is as it was: the card window's card with its change.
    QVERIFY(f.state.card.Holds(105));
    QCOMPARE(f.state.card.Card().Current().Time(2, 5), quint16(11700));
}

void TestCardFiles::allCards_noEmployeeNoBytes() {
    FilesFixture f(true, QDate(2012, 3, 6));
    // Emptying the only board cell leaves no employee to write.
    f.state.cellEmployee[0][1] = 0;
    MemorySettingsStore settings;
    const SetValues set = SetValues::Read(settings, f.tmp.path());
    CardFiles files(f.state, f.log, f.clock, set);
    const BrowseFile file = files.WriteBrowseFile(CardExportRange::CurrentMonth);
    QVERIFY(file.saved.ok);
    QVERIFY(QFile::exists(file.path));
    // The file is still made, with no bytes, and the tool still starts with nothing to raise.
    QCOMPARE(FileBytes(file.path), QByteArray());
    QVERIFY(file.firstName.isEmpty());
    FakeLauncher launcher;
    QVERIFY(StartBrowseTool(launcher, u"/bin"_s, file));
    QVERIFY(launcher.raised.isEmpty());
}

// file is the name of the dated file, YYMMDD of the clock; entry is the expected operation text,
// empty when none is added.
void TestCardFiles::saveAll_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("folderThere");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("file");  // written; empty: none
    QTest::addColumn<QString>("entry"); // the operation entry added; empty: none
    const QDate day(2012, 3, 5);
    QTest::newRow("at exit on 5 March")
        << QDateTime(day, QTime(18, 30)) << true << true << false << u"120305.csv"_s << QString();
    // The midnight that ends 5 March: the name is the new date, the months still those of
    // 5 March, because the day has not been taken over yet.
    QTest::newRow("at the midnight ending 5 March")
        << QDateTime(day.addDays(1), QTime(0, 0, 0, 50)) << true << true << false << u"120306.csv"_s
        << QString();
    // Option off: no file and no entry.
    QTest::newRow("option off") << QDateTime(day, QTime(18, 30)) << false << true << false
                                << QString() << QString();
    // A missing folder is not created; the entry says so.
    QTest::newRow("folder deleted") << QDateTime(day, QTime(18, 30)) << true << false << false
                                    << QString() << u"全タイムカードの保存フォルダが有りません。"_s;
    // A file size limit: the system's reason for it follows the entry.
    QTest::newRow("disk full") << QDateTime(day, QTime(18, 30)) << true << true << true << QString()
                               << u"全タイムカードの保存失敗。File too large"_s;
    // A disk with no room left (a small tmpfs).
    QTest::newRow("no space") << QDateTime(day, QTime(18, 30)) << true << true << true
                              << QString() << u"全タイムカードの保存失敗。No space left on device"_s;
}

void TestCardFiles::saveAll() {
    QFETCH(QDateTime, now);
    QFETCH(bool, on);
    QFETCH(bool, folderThere);
    QFETCH(bool, diskFull);
    QFETCH(QString, file);
    QFETCH(QString, entry);
    FilesFixture f(true, QDate(2012, 3, 5));
    // Written as 08:52 on 5 March, which is read[4 + 29 + 1 + 4] = read[38].
    f.EditCard(105, [](CardRecord& c) { c.Current().Time(1, 5) = 10852; });
    f.clock.Set(now);
    std::optional<SmallDisk> disk;
    // Only the "no space" row mounts a 4k tmpfs, and mounting needs root.
    if (QByteArrayView(QTest::currentDataTag()) == "no space") {
        disk.emplace("size=4k");
        if (!disk->mounted)
            QSKIP("needs root to mount a small tmpfs");
    }
    const QString folder = disk ? disk->dir.filePath(u"save all"_s) : f.tmp.filePath(u"save all"_s);
    if (folderThere)
        QVERIFY(QDir().mkpath(folder));
    MemorySettingsStore settings;
    // ATsv switches the save on and ATd names its folder, read through SetValues as the program
    // reads them.
    settings.SetValue(u"Set"_s, u"ATsv"_s, on);
    settings.SetValue(u"Set"_s, u"ATd"_s, folder);
    const SetValues set = SetValues::Read(settings, f.tmp.path());
    CardFiles files(f.state, f.log, f.clock, set);
    const QString previous = QDir(folder).filePath(u"120305.csv"_s);
    if (diskFull)
        PutBytes(previous, "yesterday\r\n");
    const qsizetype entriesBefore = f.log.Entries().size();
    {
        // The 200-byte process limit stands in for a full disk except on the tmpfs row, which runs
        // out of space by itself.
        std::optional<FileSizeLimit> full;
        if (diskFull && !disk)
            full.emplace(200);
        files.SaveAllCards();
    }
    const QStringList written = QDir(folder).entryList(QDir::Files);
    if (file.isEmpty()) {
        // After a failed save only the old file is there; in every other row without a file,
        // nothing is.
        QCOMPARE(written, diskFull ? QStringList{u"120305.csv"_s} : QStringList());
    } else {
        QCOMPARE(written, QStringList{file});
        const QStringList read = FileLines(FileBytes(QDir(folder).filePath(file)));
        // Both months plus the separator, then one empty line ending the block: 66 lines, read[65]
        // empty.
        QCOMPARE(read.size(), 4 + 29 + 1 + 31 + 1);
        QCOMPARE(read[4], u"\"02/01 水\",,,,,,"_s);
        QCOMPARE(read[33], u",,,,,,"_s);
        QCOMPARE(read[38], u"\"03/05 月\",,08:52,,,,"_s);
        QCOMPARE(read[65], QString());
    }
    if (diskFull)
        QCOMPARE(FileBytes(previous), QByteArray("yesterday\r\n")); // the old file stays whole
    if (entry.isEmpty()) {
        QCOMPARE(f.log.Entries().size(), entriesBefore);
    } else {
        QCOMPARE(f.log.Entries().size(), entriesBefore + 1);
        const QString text = OperationText(f.log.Entries().constLast());
        // The prefix check prints the whole entry on failure, and the exact compare then shows
        // that nothing follows the system's reason.
        QVERIFY2(text.startsWith(entry), qPrintable(text));
        QCOMPARE(text, entry);
    }
}

// For each month the arguments the launcher received go through the browse tool's own parsing and
// block reading, and every time is compared with the stored card.
void TestCardFiles::roundTrip_browseToolReadsTheSameTimes() {
    // The recorder writes TCJ00.csv and starts the browse tool; the browse tool's own logic
    // takes the three arguments it was given and reads the file into one tab per employee.
    FilesFixture f(true, QDate(2015, 3, 10));
    f.ThreeEmployees();
    MemorySettingsStore settings;
    const SetValues set = SetValues::Read(settings, f.tmp.path());
    CardFiles files(f.state, f.log, f.clock, set);
    for (const CardExportRange month :
         {CardExportRange::PreviousMonth, CardExportRange::CurrentMonth}) {
        FakeLauncher launcher;
        QVERIFY(StartBrowseTool(launcher, f.tmp.path(), files.WriteBrowseFile(month)));
        const StartArgs start = ParseStartArgs(launcher.starts[0].arguments, f.tmp.path());
        QVERIFY(start.notices.isEmpty());
        const auto lines = ReadTextFile(start.cardPath);
        QVERIFY(lines.has_value());
        const CardBlocks blocks(*lines, start.blockRows);
        QCOMPARE(blocks.TabCaptions(), (QStringList{u"山田"_s, u"鈴木"_s, u"佐藤 花子"_s}));
        QVERIFY(!blocks.LastBlockIncomplete());
        const bool previous = month == CardExportRange::PreviousMonth;
        const QList<int> order{105, 107, 106};
        // Tabs follow board order, so tab t is compared with the card of order[t].
        for (int t = 0; t < blocks.TabCount(); ++t) {
            f.Load(order[t]);
            const TTCB& m =
                previous ? f.state.card.Card().Previous() : f.state.card.Card().Current();
            const QList<QStringList> rows = blocks.BlockFields(t);
            // Block rows are 4 heading lines, the days and one empty line: 33 - 5 = 28 days in
            // February 2015.
            const int days = start.blockRows - 5;
            QCOMPARE(rows[3].value(0), u"　 日"_s);
            for (int d = 1; d <= days; ++d) {
                const QStringList& fields = rows[3 + d];
                QCOMPARE(fields.size(), start.lastColumn + 1);
                // Field 0 is the date label and field 1 the memo, so time column c sits in field c
                // + 1.
                for (int c = 1; c <= 4; ++c)
                    QCOMPARE(fields[c + 1], TimeCodeToText(m.Time(c, d)));
                // Remarks are indexed from 0, one per day, and sit in field 6 with two pairs.
                QCOMPARE(fields[6], m.remarksColumn[d - 1]);
            }
        }
    }
}

// The tests run under QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCardFiles)
#include "tst_cardfiles.moc"
