// The file correction without windows: reading a card file, matching it to the months and
// an employee, the marks of its differences, applying, closing, and bad files.
#include "CardCsvFixture.h"
#include "base/CodePage.h"
#include "base/DateTimeValue.h"
#include "base/Helpers.h"
#include "cards/CardFileReading.h"
#include "cards/CardFiles.h"
#include "cards/FileCorrection.h"
#include "support/Fakes.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTest>

namespace {
// Error texts shared by read, match, badInput and the fuzz test.
const QString kMissing = u"日付が一部抜けています。"_s;
const QString kExtension = u"ファイル名の拡張子が「.csv」でありません。"_s;

// Dates of the fixture: today is Tuesday 6 March 2012; February 2012 has 29 days.
const QDate kJan1(2012, 1, 1), kFeb1(2012, 2, 1), kMar1(2012, 3, 1);
QDate Feb(int d) {
    return QDate(2012, 2, d);
}
QDate Mar(int d) {
    return QDate(2012, 3, d);
}

// Arguments of one call to the register hook, recorded for unknownName.
struct RegisterCall {
    int column, row;
    NewEmployeeTexts texts;
};

// The state with 山田 (105) and a card of a few days, a log, and the boxes.
struct Fixture : CardsFixture {
    FakeMessages messages;
    QList<RegisterCall> registered;
    // The answer of the first roster hook, that is, whether a key is left for a new employee.
    // unknownName turns it off.
    bool freeKey = true;
    // The three hooks in order: the free-key check; the list of key texts, whose first entry goes
    // into a registration; and the registration itself, which is recorded and always reports
    // success.
    RosterHooks roster{[this] { return freeKey; },
                       [] {
                           return QStringList{u" [0] → 0"_s, u" [1] → 1"_s};
                       },
                       [this](int c, int r, const NewEmployeeTexts& t) {
                           registered.append({c, r, t});
                           return RegisterOutcome{true, QString()};
                       }};
    // The roster cell selected when a file is matched. unknownName uses {0, 1} as an employee's
    // cell, {0, 0} as the heading row and {0, 2} as an empty cell.
    CellPos selected{0, 1};

    // twoPairs is passed to CardsFixture, and the card's LastColumn follows it.
    explicit Fixture(bool twoPairs = true) : CardsFixture(twoPairs) {}

    // Writes one cell of the card in memory only; SaveCard must follow for it to reach the disk.
    void Store(const QDate& d, int column, const QString& text) {
        StoreCardCell(state, column, Row(d), text);
    }
    void SaveCard() { QVERIFY(state.card.SaveCard().ok); }
    QString Path(const QString& name = u"card.csv"_s) const { return tmp.filePath(name); }
    // Boxes placed at the QPoint are recorded in messages.shownAt as well; unknownName finds its
    // box there.
    CardFileMatchContext Context() {
        return CardFileMatchContext{messages, nullptr, selected, QPoint(10, 20), &roster};
    }
    // Reads and matches; the error box's text, or empty on a match.
    // Through a file on disk, or (quick) through the bytes alone.
    std::optional<CardFileData> Match(const QByteArray& bytes, QString* shown = nullptr,
                                      bool onDisk = true) {
        QString error;
        // On disk the bytes go through a real file, so the file name and the modified time are
        // read too. Otherwise only ParseCardFile runs on the bytes, which the fuzz test uses for
        // 99 of every 100 tries.
        auto file = onDisk ? ReadCardFile(CardCsv::WriteBytes(Path(), bytes), &error)
                           : ParseCardFile(Path(), bytes, &error);
        if (!file) {
            if (shown)
                *shown = error;
            return std::nullopt;
        }
        // Boxes are counted before matching, so a refusal that shows no box leaves shown empty
        // rather than holding an older text.
        const qsizetype before = messages.shown.size();
        if (!MatchCardFile(state, *file, Context())) {
            if (shown)
                *shown = messages.shown.size() > before ? messages.shown.last().text : QString();
            return std::nullopt;
        }
        return file;
    }
    // The card file of 105 as bytes, or empty when it does not exist. Tests use it for
    // byte-for-byte checks that nothing was written.
    QByteArray CardBytes() const {
        QFile f(QDir(tmp.path()).filePath(CardFileName(105)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Character 28 of an entry holds its kind digit, and entries too short to have one are
    // skipped.
    QStringList EntriesOfKind(int kind) const {
        QStringList out;
        for (const QString& e : Corrections())
            if (e.size() > 28 && e[28] == QChar(u'0' + kind))
                out << e;
        return out;
    }
};

// Both months of the card as F12 exports them, with the card's values.
CardCsv BothMonths(const Fixture& f) {
    CardCsv csv(u"山田"_s, f.state.LastColumn());
    const int p = f.state.calendar.prevDays;
    csv.Rows(f.state, 1, p).Separator().Rows(f.state, p + 1, p + f.state.calendar.daysInMonth);
    return csv;
}
} // namespace

class TestFileCorrection : public QObject {
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void read_encodings_data();
    void read_encodings();
    void match_data();
    void match();
    void pendingRequestsReplacedAtClosing_data();
    void pendingRequestsReplacedAtClosing();
    void unknownName_data();
    void unknownName();
    void differences();
    void applyKeepsRedAndHeld();
    void roundTrip_unchangedTextStaysUnchanged_data();
    void roundTrip_unchangedTextStaysUnchanged();
    void currentMonthFileAppliesToCurrentMonth();
    void closing_data();
    void closing();
    void todaysState();
    void monthChangedWhileOpen();
    void fileTime_data();
    void fileTime();
    void badInput_data();
    void badInput();
    void fuzz_mutatedFilesNeverCrash();
};

void TestFileCorrection::read_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error"); // empty: read
    // A March card for six columns with display name, legal name and memo, which read checks on
    // every good row.
    const QByteArray good =
        CardCsv(u"山田"_s, 6, u"山田 太郎"_s, u"営業"_s).Days(kMar1, Mar(31)).Bytes();
    QTest::newRow("csv") << u"card.csv"_s << good << QString();
    // The extension is matched without regard to case, but only at the very end of the name.
    QTest::newRow("upper-case extension") << u"CARD.CSV"_s << good << QString();
    QTest::newRow("text extension") << u"card.txt"_s << good << kExtension;
    QTest::newRow("no extension") << u"card"_s << good << kExtension;
    QTest::newRow("csv inside the name") << u"card.csv.bak"_s << good << kExtension;
    // Fewer than three lines, an empty line among the first three, or a blank display name are all
    // refused with the missing-dates text.
    QTest::newRow("two lines") << u"card.csv"_s << QByteArray("x,,\r\n,,\r\n") << kMissing;
    QTest::newRow("empty file") << u"card.csv"_s << QByteArray() << kMissing;
    QTest::newRow("empty second line")
        << u"card.csv"_s << QByteArray("x,,\r\n\r\n,,\r\n") << kMissing;
    QTest::newRow("empty third line")
        << u"card.csv"_s << QByteArray("x,,\r\n,,\r\n\r\n") << kMissing;
    QTest::newRow("no display name")
        << u"card.csv"_s << QByteArray(" ,,\r\n,,\r\n,,\r\n") << kMissing;
}

void TestFileCorrection::read() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    Fixture f;
    const QString path = CardCsv::WriteBytes(f.Path(name), bytes);
    QString shown;
    const auto file = ReadCardFile(path, &shown);
    QCOMPARE(shown, error);
    QCOMPARE(file.has_value(), error.isEmpty());
    if (!file)
        return;
    QCOMPARE(file->fileName, name);
    QCOMPARE(file->displayName, u"山田"_s);
    QCOMPARE(file->legalName, u"山田 太郎"_s);
    QCOMPARE(file->memo, u"営業"_s);
    QCOMPARE(file->lines.size(), 32); // the heading and 31 days
    // A day line splits into the label and six fields, one for each of the six columns; all are
    // empty here.
    QCOMPARE(file->DayFields(0), (QStringList{u"03/01 木"_s, {}, {}, {}, {}, {}, {}}));
    // modified counts days, as the 0 that prints as 30 December 1899 in fileTime shows. The check
    // therefore allows one day back and one hour ahead of now.
    const double now = DateTimeToValue(QDateTime::currentDateTime());
    QVERIFY(file->modified > now - 1 && file->modified <= now + 1.0 / 24);
}

void TestFileCorrection::read_encodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The display name uses rare characters, and the legal name holds a comma, quotes and a tab,
    // so CSV quoting is exercised in every form.
    CardCsv csv(u"髙橋　①"_s, 4, u"a,\"b\"\tc"_s);
    csv.Days(kMar1, Mar(31)).Set(Mar(2), 4, u"出張, \"大阪\""_s).Set(Mar(3), 4, u"a\tb"_s);
    const QString text = csv.lines.join(u"\r\n"_s) + u"\r\n"_s;
    QStringEncoder le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QStringEncoder be(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    // The same text in five forms: the code page, UTF-8 and both UTF-16 byte orders with their
    // marks, and LF-only line ends. Each must read the same.
    QTest::newRow("code page 932") << csv.Bytes();
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF" + text.toUtf8());
    QTest::newRow("UTF-16 LE with mark") << QByteArray(le(text));
    QTest::newRow("UTF-16 BE with mark") << QByteArray(be(text));
    QTest::newRow("LF only") << QByteArray(EncodeText(csv.lines.join(u'\n')));
}

void TestFileCorrection::read_encodings() {
    QFETCH(QByteArray, bytes);
    Fixture f;
    QString error;
    const auto file = ReadCardFile(CardCsv::WriteBytes(f.Path(), bytes), &error);
    QVERIFY2(file, qPrintable(error));
    QCOMPARE(file->displayName, u"髙橋　①"_s);
    QCOMPARE(file->legalName, u"a,\"b\"\tc"_s);
    QCOMPARE(file->DayFields(1).value(4), u"出張, \"大阪\""_s);
    // A tab inside a field stays in that field; the ones behind it do not move.
    QCOMPARE(file->DayFields(2).size(), 5);
    QCOMPARE(file->DayFields(2).value(4), u"a\tb"_s);
    QCOMPARE(file->DayLines(), 31);
}

void TestFileCorrection::match_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("startRow"); // 0: refused
    QTest::addColumn<QString>("error");
    const QString name = u"山田"_s;
    // Both months start at row 1; a March-only file starts at 30, the first March row.
    QTest::newRow("both months of the card")
        << CardCsv(name, 6).Days(kFeb1, Feb(29)).Separator().Days(kMar1, Mar(31)).Bytes() << 1
        << QString();
    // The January lines are dropped, and the February lines land from row 1, as match's loop
    // checks line by line.
    QTest::newRow("two months exported last month, read now")
        << CardCsv(name, 6).Days(kJan1, QDate(2012, 1, 31)).Separator().Days(kFeb1, Feb(29)).Bytes()
        << 1 << QString();
    QTest::newRow("current month only")
        << CardCsv(name, 6).Days(kMar1, Mar(31)).Bytes() << 30 << QString();
    // 28 day lines of the current month are enough, while 27 are refused.
    QTest::newRow("current month up to the 28th")
        << CardCsv(name, 6).Days(kMar1, Mar(28)).Bytes() << 30 << QString();
    QTest::newRow("one pair's lines")
        << CardCsv(name, 4).Days(kMar1, Mar(31)).Bytes() << 30 << QString();
    QTest::newRow("27 day lines") << CardCsv(name, 6).Days(kMar1, Mar(27)).Bytes() << 0 << kMissing;
    QTest::newRow("only the month that has left")
        << CardCsv(name, 6).Days(kJan1, QDate(2012, 1, 31)).Bytes() << 0 << kMissing;
    // When the first line's date does not fit, the box names the file's own label. Further down,
    // it names the label that was expected at that place.
    QTest::newRow("a file of another year: the file's label")
        << CardCsv(name, 6).Days(QDate(2011, 3, 1), QDate(2011, 3, 31)).Bytes() << 0
        << u"03/01 火 の日付が違います。"_s;
    QTest::newRow("a day missing further down: the expected label")
        << CardCsv(name, 6).Days(kMar1, Mar(10)).Days(Mar(12), Mar(31)).Bytes() << 0
        << u"03/11 日 の日付が違います。"_s;
    QTest::newRow("a wrong weekday further down")
        << CardCsv(name, 6).Days(kMar1, Mar(31)).Raw(Mar(20), u"\"03/20 月\",,,,,,"_s).Bytes() << 0
        << u"03/20 火 の日付が違います。"_s;
    // 1 April lies beyond the card, so no label is expected and the text starts with a blank.
    QTest::newRow("a day beyond the card: no label expected")
        << CardCsv(name, 6).Days(kMar1, QDate(2012, 4, 1)).Bytes() << 0 << u" の日付が違います。"_s;
    QTest::newRow("a line before the first day")
        << CardCsv(name, 6).Days(Feb(29), Mar(31)).Bytes() << 0 << u"02/29 水 の日付が違います。"_s;
    // Lines without a date anywhere go, wherever they are.
    QTest::newRow("blank and empty lines among the days") << [&] {
        CardCsv c(name, 6);
        c.Days(kMar1, Mar(15));
        c.lines << u",,,,,,"_s << QString() << u"合計,,,,,,"_s;
        c.Days(Mar(16), Mar(31));
        return c.Bytes();
    }() << 30 << QString();
}

void TestFileCorrection::match() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, startRow);
    QFETCH(QString, error);
    Fixture f;
    QString shown;
    const auto file = f.Match(bytes, &shown);
    QCOMPARE(shown, error);
    QCOMPARE(file ? file->startRow : 0, startRow);
    if (!file) {
        // Every refusal shows exactly one error box, with help context 160, and none placed at a
        // position.
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(f.messages.shown[0].kind, MsgKind::Error);
        QCOMPARE(f.messages.shown[0].helpContext, 160);
        QVERIFY(f.messages.shownAt.isEmpty());
        return;
    }
    QCOMPARE(file->employeeNo, 105);
    // A match loads the matched employee's card into the buffer.
    QVERIFY(f.state.card.Holds(105));
    QVERIFY(f.messages.shown.isEmpty());
    // The lines left belong to consecutive rows from the start row.
    for (qsizetype k = 0; k < file->DayLines(); ++k)
        QCOMPARE(LineStart(file->DayFields(k), 7), DateLabel(RowDate(f.state, startRow + int(k))));
}

void TestFileCorrection::pendingRequestsReplacedAtClosing_data() {
    QTest::addColumn<bool>("keep");
    QTest::newRow("はい: the file's cells kept") << true;
    QTest::newRow("いいえ: dropped") << false;
}

void TestFileCorrection::pendingRequestsReplacedAtClosing() {
    // The file decides over the requests that wait for its card, but they leave TC300.dat
    // only in the closing's own write: a kill at any moment before leaves them as they were.
    QFETCH(bool, keep);
    Fixture f;
    f.log.Start();
    f.PutEmployee(106, u"鈴木"_s, 0, 2);
    // A request on 106's card is added while 106 is in the buffer, and it must come through
    // everything below untouched. Ensure(105) then brings 105 back.
    f.log.AddCorrectionEntry(kKindRequest, 2, f.Row(Mar(2)), u"09:00"_s); // 鈴木's
    QVERIFY(f.state.card.Ensure(105));
    f.log.AddCorrectionEntry(kKindRequest, 2, f.Row(Mar(1)), u"08:30"_s);
    f.log.AddCorrectionEntry(kKindRequest, 6, f.Row(Mar(5)), u"出張"_s);
    // The applied 17:00 is also stored in the card, so that cell shows no difference when the file
    // holds 17:00 too.
    f.log.AddCorrectionEntry(kKindApplied, 3, f.Row(Mar(1)), u"17:00"_s);
    f.Store(Mar(1), 3, u"17:00"_s); // as applied
    f.SaveCard();
    QCOMPARE(f.Corrections().size(), 4);
    f.clock.Advance(60 * 1000);
    KillPoints kills(f);
    const QStringList before = kills.Requests(0);
    const QStringList others = KillPoints::Requests(kills.disks[0].log, 106);
    // The two waiting requests of 105 are 08:30 on the 1st and the remark on the 5th.
    QCOMPARE(before.size(), 2);
    // A refused file leaves them, and so does a match.
    QVERIFY(!f.Match(CardCsv(u"山田"_s, 6).Days(kMar1, Mar(20)).Bytes()));
    auto file = f.Match(CardCsv(u"山田"_s, 6).Days(kMar1, Mar(31)).Set(Mar(1), 3, u"17:00"_s)
                            .Set(Mar(3), 2, u"08:45"_s).Set(Mar(4), 2, u"08:50"_s).Bytes());
    QVERIFY(file);
    CardGrid grid;
    FileCorrection fc(f.state, f.log, grid);
    fc.Open(*file);
    // The snapshot taken while the window is open shows a log equal to the first, so opening wrote
    // nothing.
    kills.Take(); // killed while the window is open
    QCOMPARE(kills.disks.size(), 2);
    QCOMPARE(kills.disks[1].log, kills.disks[0].log);
    // Kirikae holds 08:50 on the 4th, which leaves only 08:45 on the 3rd to apply.
    fc.Kirikae(2, f.Row(Mar(4)));
    QCOMPARE(fc.Teisei().cells, 1); // 08:45 on the 3rd
    // Close(keep) decides the held cell: it is kept as a request or dropped. 105's earlier
    // requests are gone either way.
    QVERIFY(fc.Close(keep).ok);
    kills.Take();
    const QStringList after = kills.Requests(kills.disks.size() - 1);
    QCOMPARE(after.size(), keep ? 1 : 0);
    if (keep)
        QVERIFY(after[0].startsWith(u"1052012/03/04 日2"_s) && after[0].endsWith(u"\t[]\t08:50"_s));
    kills.CheckEach(before, after);
    for (const KillPoints::Disk& d : std::as_const(kills.disks))
        QCOMPARE(KillPoints::Requests(d.log, 106), others); // another's requests stay
    const QStringList left = f.Corrections();
    QCOMPARE(left.size(), keep ? 4 : 3); // 鈴木's request, two applied, and what was kept
}

void TestFileCorrection::unknownName_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("freeKey");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("registers");
    const QString notSelected = u"名前「佐藤」は未登録ですが、空きセルが選択されていません。\n"
                                u"※ 空きセル選択時は、ファイルの情報で社員登録ができます。"_s;
    const QString question = u"名前「佐藤」は未登録です。この空きセルに\n"
                             u"この社員を登録するなら、[ＯＫ]を選択してください。\n"
                             u"登録後、再度読ませると残りのデータも更新できます。"_s;
    // Row 0 is the heading row and is refused like an employee's cell, with the not-selected text.
    QTest::newRow("an employee's cell") << 0 << 1 << true << int(MsgOk) << notSelected << false;
    QTest::newRow("the heading row") << 0 << 0 << true << int(MsgOk) << notSelected << false;
    QTest::newRow("an empty cell, OK") << 0 << 2 << true << int(MsgOk) << question << true;
    QTest::newRow("an empty cell, cancel") << 0 << 2 << true << int(MsgCancel) << question << false;
    // With no free key, a different box appears, with help context 200.
    QTest::newRow("no key left") << 0 << 2 << false << int(MsgOk)
                                 << u"新規登録の社員に割当てるキーがありません。"_s << false;
}

void TestFileCorrection::unknownName() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(bool, freeKey);
    QFETCH(int, answer);
    QFETCH(QString, box);
    QFETCH(bool, registers);
    Fixture f;
    f.selected = {column, row};
    f.freeKey = freeKey;
    f.messages.answers = {answer};
    const QByteArray cardBefore = f.CardBytes();
    // The file's name carries a trailing blank that is trimmed for registration. The registration
    // gets that name, the first key text, the legal name and the memo.
    const auto file =
        f.Match(CardCsv(u"佐藤 "_s, 6, u"佐藤 一郎"_s, u"経理"_s).Days(kMar1, Mar(31)).Bytes());
    QVERIFY(!file); // registered or not, the file is read again to be corrected
    QCOMPARE(f.messages.shownAt, QStringList{box});
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown[0].helpContext, freeKey ? 160 : 200);
    QCOMPARE(f.registered.size(), int(registers));
    if (registers) {
        QCOMPARE(f.messages.shown[0].buttons, MsgOk | MsgCancel);
        const RegisterCall& c = f.registered[0];
        QCOMPARE(c.column, 0);
        QCOMPARE(c.row, 2);
        QCOMPARE(c.texts.displayName, u"佐藤"_s);
        QCOMPARE(c.texts.keyText, u" [0] → 0"_s); // the first free key
        QCOMPARE(c.texts.legalName, u"佐藤 一郎"_s);
        QCOMPARE(c.texts.memo, u"経理"_s);
    }
    // Registered or not, the card file is not touched.
    QCOMPARE(f.CardBytes(), cardBefore);
}

void TestFileCorrection::differences() {
    Fixture f;
    f.Store(Mar(1), 2, u"09:00"_s);
    f.Store(Mar(2), 2, u"09:00"_s);
    f.Store(Mar(2), 3, u"18:00"_s);
    f.Store(Mar(2), 6, u"早退"_s);
    f.Store(Mar(5), 2, u"09:00"_s);
    f.Store(Mar(5), 3, u"18:00"_s);
    f.Store(Mar(5), 6, u"出張"_s);
    f.SaveCard();
    CardCsv csv = BothMonths(f);
    csv.Set(Mar(1), 2, u" 09:00 "_s)     // blanks around: the same
        .Raw(Mar(2), u"\"03/02 金\","_s) // a short line: stored values deleted
        .Set(Mar(4), 2, u"8:00"_s)       // four characters: no time
        .Set(Mar(4), 3, u"24:00"_s)      // no time of day
        .Set(Mar(4), 1, u"8:00"_s)       // any text in the memo
        .Set(Mar(5), 3, u"18:30"_s)      // a changed time
        .Set(Mar(5), 6, u"出張  大阪"_s) // a changed remark
        .Set(Mar(7), 2, u"09:00"_s)      // tomorrow's time: not compared
        .Set(Mar(7), 1, u"有休"_s)       // tomorrow's memo: compared
        .Set(Feb(10), 4, u"13:00"_s);    // the previous month's second pair
    auto file = f.Match(csv.Bytes());
    QVERIFY(file);
    CardGrid grid;
    FileCorrection fc(f.state, f.log, grid);
    fc.Open(*file);

    struct Expect {
        QDate date;
        int column;
        CardMark mark;
        QString shown;
        QString status;
    };
    // Marks, grid text and status line expected for each cell. The status line shows the stored
    // value before input, or blank when empty. The two half-width blanks of the remark show as one
    // ideographic space.
    const QList<Expect> expected = {
        {Mar(1), 2, CardMark::Unchanged, u"09:00"_s, QString()},
        {Mar(2), 1, CardMark::Unchanged, QString(), QString()},
        {Mar(2), 2, CardMark::Candidate, QString(), u" 入力前：09:00"_s},
        {Mar(2), 3, CardMark::Candidate, QString(), u" 入力前：18:00"_s},
        {Mar(2), 6, CardMark::Candidate, QString(), u" 入力前：早退"_s},
        {Mar(4), 1, CardMark::Candidate, u"8:00"_s, u" 入力前： 空欄"_s},
        {Mar(4), 2, CardMark::Invalid, u"8:00"_s, u" 入力前： 空欄"_s},
        {Mar(4), 3, CardMark::Invalid, u"24:00"_s, u" 入力前： 空欄"_s},
        {Mar(5), 2, CardMark::Unchanged, u"09:00"_s, QString()},
        {Mar(5), 3, CardMark::Candidate, u"18:30"_s, u" 入力前：18:00"_s},
        {Mar(5), 6, CardMark::Candidate, u"出張　大阪"_s, u" 入力前：出張"_s},
        {Mar(7), 1, CardMark::Candidate, u"有休"_s, u" 入力前： 空欄"_s},
        {Mar(7), 2, CardMark::Unchanged, QString(), QString()},
        {Feb(10), 4, CardMark::Candidate, u"13:00"_s, u" 入力前： 空欄"_s},
    };
    for (const Expect& e : expected) {
        const int row = f.Row(e.date);
        QVERIFY2(fc.Mark(e.column, row) == e.mark,
                 qPrintable(DateLabel(e.date) + u" column "_s + QString::number(e.column)));
        QCOMPARE(grid.Cell(e.column, row), e.shown);
        QCOMPARE(fc.StatusFor(e.column, row), e.status);
    }
    // Eight blue cells: three on the 2nd, the memo on the 4th, two on the 5th, the memo on the 7th
    // and February's cell. Two red cells, both on the 4th.
    QCOMPARE(fc.Candidates(), 8);
    QCOMPARE(fc.Invalid(), 2);
    QCOMPARE(fc.OnHold(), 0);
    // Times after today's row are not compared, so the last time row is today's.
    QCOMPARE(fc.LastTimeRow(), f.TodayRow());
}

void TestFileCorrection::applyKeepsRedAndHeld() {
    Fixture f;
    f.Store(Mar(5), 3, u"18:00"_s);
    f.SaveCard();
    CardCsv csv = BothMonths(f);
    csv.Set(Mar(5), 3, u"18:30"_s)
        .Set(Mar(5), 6, u"出張"_s)
        .Set(Mar(4), 2, u"8:00"_s)
        .Set(Feb(20), 2, u"08:55"_s);
    auto file = f.Match(csv.Bytes());
    QVERIFY(file);
    CardGrid grid;
    FileCorrection fc(f.state, f.log, grid);
    fc.Open(*file);
    // Three blue cells: 18:30 and the remark on the 5th, and 08:55 on 20 February. 8:00 on the 4th
    // is red.
    QCOMPARE(fc.Candidates(), 3);
    // Holding the February cell leaves two cells to apply.
    fc.Kirikae(2, f.Row(Feb(20)));
    QCOMPARE(fc.Mark(2, f.Row(Feb(20))), CardMark::OnHold);
    fc.Kirikae(2, f.Row(Mar(4))); // red stays red
    QCOMPARE(fc.Mark(2, f.Row(Mar(4))), CardMark::Invalid);
    QCOMPARE(fc.TeiseiQuestion(), u"青の訂正データで訂正を行いますか？。\n\n"
                                  u"訂正実施( 青 → 黒 ) ： 2 セル\n"
                                  u"訂正無し( 紫 ) ： 1 セル\n"
                                  u"エラー　( 赤 ) ： 1 セル"_s);
    // Teisei applies the cells at once. todayTouched is false, as neither applied row is today's.
    QVERIFY(!fc.Teisei().todayTouched); // not today's row
    const TTCB& mar = f.state.card.Card().Current();
    // Time takes column − 1 and the day, so 18:30 in column 3 on the 5th reads 11830.
    // remarksColumn is indexed by day − 1.
    QCOMPARE(int(mar.Time(2, 5)), 11830);
    QCOMPARE(mar.remarksColumn[4], u"出張"_s);
    QCOMPARE(int(mar.Time(1, 4)), 0); // 8:00 was not applied
    QCOMPARE(int(f.state.card.Card().Previous().Time(1, 20)), 0);
    QCOMPARE(fc.Mark(3, f.Row(Mar(5))), CardMark::Unchanged);
    QCOMPARE(fc.Mark(2, f.Row(Mar(4))), CardMark::Invalid);
    QCOMPARE(fc.Mark(2, f.Row(Feb(20))), CardMark::OnHold);
    QCOMPARE(fc.Candidates(), 0);
    QVERIFY(fc.CardChanged());
    // Two applied entries, with the stored value before the change.
    const QStringList applied = f.EntriesOfKind(kKindApplied);
    QCOMPARE(applied.size(), 2);
    QVERIFY(applied[0].startsWith(u"1052012/03/05 月3"_s));
    QVERIFY(applied[0].endsWith(u"\t[18:00]\t18:30"_s));
    QVERIFY(applied[1].startsWith(u"1052012/03/05 月6"_s));
    QVERIFY(applied[1].endsWith(u"\t[]\t出張"_s));
    // Closing saves the card that changed.
    QVERIFY(fc.Close(false).ok);
    CardBuffer disk(f.tmp.path());
    QVERIFY(disk.Ensure(105));
    QCOMPARE(int(disk.Card().Current().Time(2, 5)), 11830);
}

void TestFileCorrection::roundTrip_unchangedTextStaysUnchanged_data() {
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QByteArray>("written"); // the remark's bytes in the exported file
    // Each row's expected bytes are these two runs around the bytes of the middle character.
    const QByteArray ku = QByteArray::fromHex("398E9E"), ji = QByteArray::fromHex("31388E9E");
    // Typed by a Linux input method; the file carries the code page's own form.
    QTest::newRow("〜") << u"9時\u301C18時"_s << ku + QByteArray::fromHex("8160") + ji;
    QTest::newRow("−") << u"9時\u221218時"_s << ku + QByteArray::fromHex("817C") + ji;
    QTest::newRow("‖") << u"9時\u201618時"_s << ku + QByteArray::fromHex("8161") + ji;
    QTest::newRow("—") << u"9時\u201418時"_s << ku + QByteArray::fromHex("815C") + ji;
    QTest::newRow("¢") << u"9時\u00A218時"_s << ku + QByteArray::fromHex("8191") + ji;
    QTest::newRow("£") << u"9時\u00A318時"_s << ku + QByteArray::fromHex("8192") + ji;
    QTest::newRow("¬") << u"9時\u00AC18時"_s << ku + QByteArray::fromHex("81CA") + ji;
    // No form in the code page: the geta mark.
    QTest::newRow("😀") << u"9時😀18時"_s << ku + QByteArray::fromHex("81AC") + ji;
    // Only from a damaged or foreign card: never a zero byte, which makes a file unreadable.
    QTest::newRow("zero character")
        << u"a"_s + QChar(0) + u"b"_s << QByteArray::fromHex("2261 81AC 6222");
    // Blanks at either end are kept in quotes and read back as they are.
    QTest::newRow("blank first") << u" 半休"_s << QByteArray::fromHex("2220 94BC 8B78 22");
    QTest::newRow("blank last") << u"半休 "_s << QByteArray::fromHex("2294 BC8B 7820 22");
    QTest::newRow("ideographic space last") << u"半休　"_s << QByteArray::fromHex("94BC8B788140");
}

void TestFileCorrection::roundTrip_unchangedTextStaysUnchanged() {
    QFETCH(QString, remark);
    QFETCH(QByteArray, written);
    Fixture f;
    f.Store(Mar(2), 6, remark);
    f.Store(Mar(5), 6, remark);
    f.SaveCard();
    // Exported as F12 writes it.
    CardGrid exported;
    BuildCardLayout(exported, f.state);
    FillCardGrid(exported, f.state);
    QVERIFY(
        WriteCardFile(f.Path(), CardFileFormat::Csv, exported, f.state, CardExportRange::BothMonths)
            .ok);
    QFile out(f.Path());
    QVERIFY(out.open(QIODevice::ReadOnly));
    const QByteArray bytes = out.readAll();
    out.close();
    // The remark is the last field of its line, so it is looked for as a comma, the expected bytes
    // and CRLF.
    const QByteArray field = QByteArray(",") + written + QByteArray("\r\n");
    QVERIFY2(bytes.contains(field), bytes.toHex(' ').constData());
    // No zero byte may appear anywhere in the file.
    QVERIFY(!bytes.contains('\0'));

    // Another program changes a time beside the remark and the text of the other one;
    // everything else stays as written.
    CardCsv csv = CardCsv::Read(f.Path(), 6);
    const QString changed = ToCodePage932(remark) + u"まで"_s;
    csv.Set(Mar(2), 2, u"09:05"_s).Set(Mar(5), 6, changed);
    auto file = f.Match(csv.Bytes());
    QVERIFY(file);
    CardGrid grid;
    FileCorrection fc(f.state, f.log, grid);
    fc.Open(*file);
    // The 2nd's remark comes back unedited in the file's form and must stay Unchanged.
    QCOMPARE(fc.Mark(6, f.Row(Mar(2))), CardMark::Unchanged);
    QCOMPARE(fc.Mark(2, f.Row(Mar(2))), CardMark::Candidate);
    QCOMPARE(fc.Mark(6, f.Row(Mar(5))), CardMark::Candidate);
    QCOMPARE(fc.Candidates(), 2);
    QCOMPARE(fc.Invalid(), 0);

    QCOMPARE(fc.Teisei().cells, 2);
    QVERIFY(fc.Close(false).ok);
    CardBuffer disk(f.tmp.path());
    QVERIFY(disk.Ensure(105));
    const TTCB& mar = disk.Card().Current();
    QCOMPARE(mar.remarksColumn[1], remark); // the card keeps its text
    // 09:05 in column 2 on the 2nd reads 10905.
    QCOMPARE(int(mar.Time(1, 2)), 10905);
    QCOMPARE(mar.remarksColumn[4], TrimBlanks(changed)); // a real change is applied
    QCOMPARE(f.EntriesOfKind(kKindApplied).size(), 2);
}

void TestFileCorrection::currentMonthFileAppliesToCurrentMonth() {
    // Runs for both layouts; in each, the remark is the last column.
    for (const bool twoPairs : {true, false}) {
        Fixture f(twoPairs);
        const int last = f.state.LastColumn();
        CardCsv csv(u"山田"_s, last);
        csv.Days(kMar1, Mar(31)).Set(Mar(3), 2, u"08:45"_s).Set(Mar(3), last, u"遅刻"_s);
        auto file = f.Match(csv.Bytes());
        QVERIFY(file);
        // March starts at row 30.
        QCOMPARE(file->startRow, 30);
        CardGrid grid;
        FileCorrection fc(f.state, f.log, grid);
        fc.Open(*file);
        QCOMPARE(fc.Candidates(), 2);
        // Teisei applies both cells to the current month, and the previous month's same day stays
        // empty.
        fc.Teisei();
        QCOMPARE(int(f.state.card.Card().Current().Time(1, 3)), 10845);
        QCOMPARE(f.state.card.Card().Current().remarksColumn[2], u"遅刻"_s);
        QCOMPARE(int(f.state.card.Card().Previous().Time(1, 3)), 0);
        QCOMPARE(f.state.card.Card().Previous().remarksColumn[2], QString());
    }
}

void TestFileCorrection::closing_data() {
    QTest::addColumn<bool>("keep");
    QTest::addColumn<int>("requests");
    // Three unsettled cells: kept as three requests, or none.
    QTest::newRow("はい: kept as requests") << true << 3;
    QTest::newRow("いいえ: dropped") << false << 0;
}

void TestFileCorrection::closing() {
    QFETCH(bool, keep);
    QFETCH(int, requests);
    Fixture f;
    CardCsv csv = BothMonths(f);
    csv.Set(Mar(1), 2, u"09:00"_s).Set(Mar(2), 2, u"09:10"_s).Set(Mar(6), 3, u"18:00"_s);
    auto file = f.Match(csv.Bytes());
    QVERIFY(file);
    CardGrid grid;
    FileCorrection fc(f.state, f.log, grid);
    fc.Open(*file);
    // Holding 09:10 on the 2nd leaves 09:00 on the 1st and 18:00 today blue. 2 blue plus 1 held
    // makes the 3 of the question.
    fc.Kirikae(2, f.Row(Mar(2)));
    QCOMPARE(fc.Candidates(), 2);
    QCOMPARE(fc.OnHold(), 1);
    QVERIFY(fc.HasUnsettled());
    QCOMPARE(fc.CloseQuestion(), u"未訂正のデータ( 3 件)を残しますか？。\n\n"
                                 u"はい　 ： 訂正を先送りし(未訂正ログ)、閉じる。\n"
                                 u"いいえ ： 捨てて、閉じる。\n"
                                 u"※　キャンセルなら、そのまま閉じずに処理続行。"_s);
    // Not saved unless changed: a change held only in memory does not reach the disk.
    const QByteArray before = f.CardBytes();
    f.state.card.Header().memo = u"memory only"_s;
    // Closing applies nothing; keep turns the three cells into requests.
    QVERIFY(fc.Close(keep).ok);
    QVERIFY(!fc.IsOpen());
    const QStringList kept = f.EntriesOfKind(kKindRequest);
    QCOMPARE(kept.size(), requests);
    QVERIFY(f.EntriesOfKind(kKindApplied).isEmpty());
    if (keep) {
        QVERIFY(kept[0].startsWith(u"1052012/03/01 木2"_s) && kept[0].endsWith(u"\t[]\t09:00"_s));
        QVERIFY(kept[1].endsWith(u"\t[]\t09:10"_s));
        QVERIFY(kept[2].startsWith(u"1052012/03/06 火3"_s));
        // A requested clock-out today counts as made: the flags follow, the card is saved.
        QCOMPARE(int(f.state.todayFlags[105]), 0x20);
        QVERIFY(f.CardBytes() != before);
    } else {
        // When dropped, there are no flags and no save, so the memo held only in memory never
        // reaches the disk.
        QCOMPARE(int(f.state.todayFlags[105]), 0);
        QCOMPARE(f.CardBytes(), before);
    }
    // Closing twice does nothing more.
    QVERIFY(fc.Close(keep).ok);
    QCOMPARE(f.EntriesOfKind(kKindRequest).size(), requests);
}

void TestFileCorrection::todaysState() {
    Fixture f;
    // A clock-in at 09:00 today, with lastPunch, flags and punchState set as they would be after
    // that punch.
    f.Store(Mar(6), 2, u"09:00"_s);
    f.state.card.Header().lastPunch = DateTimeToValue(QDateTime(Mar(6), QTime(9, 0)));
    f.SaveCard();
    f.state.todayFlags[105] = 0x40;
    f.state.punchState[105] = 1;
    CardCsv csv = BothMonths(f);
    // The file adds 12:00 in column 3 and 13:00 in column 4 of today's row.
    csv.Set(Mar(6), 3, u"12:00"_s).Set(Mar(6), 4, u"13:00"_s);
    auto file = f.Match(csv.Bytes());
    QVERIFY(file);
    CardGrid grid;
    FileCorrection fc(f.state, f.log, grid);
    fc.Open(*file);
    QCOMPARE(fc.Candidates(), 2);
    QVERIFY(fc.Teisei().todayTouched); // today's row
    // lastPunch moves to 13:00, the latest time now on today's row.
    QCOMPARE(ValueToDateTime(f.state.card.Header().lastPunch), QDateTime(Mar(6), QTime(13, 0)));
    QVERIFY(fc.Close(false).ok);
    // In, out, in again: the second pair's clock-in makes the employee in.
    QCOMPARE(int(f.state.todayFlags[105]), 0x70);
    QCOMPARE(int(f.state.punchState[105]), 1);
    CardBuffer disk(f.tmp.path());
    QVERIFY(disk.Ensure(105));
    // 13:00 in column 4 on the 6th reads 11300.
    QCOMPARE(int(disk.Card().Current().Time(3, 6)), 11300);
}

void TestFileCorrection::monthChangedWhileOpen() {
    Fixture f;
    f.PutEmployee(106, u"鈴木"_s, 0, 2);
    CardCsv csv(u"山田"_s, 6);
    csv.Days(kMar1, Mar(31)).Set(Mar(3), 2, u"08:45"_s).Set(Mar(4), 2, u"08:50"_s);
    auto file = f.Match(csv.Bytes());
    QVERIFY(file);
    CardGrid grid;
    FileCorrection fc(f.state, f.log, grid);
    fc.Open(*file);
    fc.Kirikae(2, f.Row(Mar(4)));
    QVERIFY(fc.StillValid());
    // Midnight into April while the window is open: every card shifted, another one in the
    // buffer.
    f.SetToday(QDate(2012, 4, 1));
    QVERIFY(f.state.card.Ensure(106));
    const QByteArray card105 = f.CardBytes();
    QFile other(QDir(f.tmp.path()).filePath(CardFileName(106)));
    QVERIFY(other.open(QIODevice::ReadOnly));
    const QByteArray card106 = other.readAll();
    other.close();
    QVERIFY(!fc.StillValid());
    // After the month change the apply does nothing, and Close(true) keeps no requests. There are
    // no entries, and both card files are byte-for-byte as before.
    QCOMPARE(fc.Teisei().cells, 0);
    QVERIFY(fc.Close(true).ok);
    QVERIFY(!fc.IsOpen());
    QVERIFY(f.Corrections().isEmpty());
    QCOMPARE(f.CardBytes(), card105);
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), card106);
    // The buffer, now holding 106, has no 08:45 on the 3rd either.
    QCOMPARE(int(f.state.card.Card().Current().Time(1, 3)), 0);
}

void TestFileCorrection::fileTime_data() {
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("text");
    // Seconds are dropped: 09:15:59 prints as 09 時 15 分.
    QTest::newRow("example") << QDateTime(QDate(2012, 3, 5), QTime(9, 15, 59))
                             << u"2012 年 3 月 5 日 (月) 09 時 15 分"_s;
    QTest::newRow("evening") << QDateTime(QDate(2026, 12, 31), QTime(23, 59))
                             << u"2026 年 12 月 31 日 (木) 23 時 59 分"_s;
    // An invalid time is stored as 0, which prints as 30 December 1899.
    QTest::newRow("unknown") << QDateTime() << u"1899 年 12 月 30 日 (土) 00 時 00 分"_s;
}

void TestFileCorrection::fileTime() {
    QFETCH(QDateTime, time);
    QFETCH(QString, text);
    CardFileData file;
    file.fileName = u"山田.csv"_s;
    file.modified = time.isValid() ? DateTimeToValue(time) : 0.0;
    QCOMPARE(FileInfoText(file), u" 山田.csv ファイルの更新日時　：　\n"_s + text);
}

void TestFileCorrection::badInput_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error"); // empty: the file matches all the same
    const QString notText =
        u"card.csv が開けません。\n\n文字コードが読めません。Shift_JIS（コードページ"
        u" 932）か、BOM 付きの UTF-8・UTF-16 で保存してください。"_s;
    const CardCsv good = CardCsv(u"山田"_s, 6).Days(kMar1, Mar(31));
    // 4096 random bytes from a fixed seed, so every run sees the same data.
    QByteArray binary(4096, '\0');
    QRandomGenerator rng(7);
    for (char& c : binary)
        c = char(rng.bounded(256));
    QTest::newRow("binary") << binary << notText;
    QStringEncoder le(QStringConverter::Utf16LE);
    // UTF-16 without a byte order mark is refused with the same text as binary data.
    QTest::newRow("UTF-16 without a mark") << QByteArray(le(good.lines.join(u"\r\n"_s))) << notText;
    // Three lines followed by a million line feeds. The blank lines are dropped and leave too few
    // days, and the file of about a million bytes passes the size check.
    QTest::newRow("a million empty lines")
        << QByteArray(good.lines.mid(0, 3).join(u"\r\n"_s).toUtf8() + QByteArray(1000000, '\n'))
        << kMissing;
    QByteArray million;
    // Each line is 18 bytes, so the file is about 18 MB and is refused for its size.
    for (int i = 0; i < 1000000; ++i)
        million += "\"03/01 \x96\xd8\",,,,,,\r\n";
    QTest::newRow("a million day lines")
        << million
        << u"card.csv が開けません。\n\nタイムカードファイルにしては大きすぎます（1 MB を超えています）。"_s;
    CardCsv longLine = good;
    // The 900,000-character first line has no date, and the label in the box is cut short at 03/01
    // x.
    longLine.Raw(Mar(1), u"03/01 "_s + QString(900000, u'x'));
    QTest::newRow("a very long line") << longLine.Bytes() << u"03/01 x の日付が違います。"_s;
    CardCsv longField = good;
    // An over-long remark and half a million commas still match; what they hold only becomes cells
    // to review.
    longField.Set(Mar(3), 6, QString(300000, u'備'));
    QTest::newRow("a very long remark") << longField.Bytes() << QString();
    CardCsv commas = good;
    commas.Raw(Mar(3), u"\"03/03 土\""_s + QString(500000, u','));
    QTest::newRow("half a million commas") << commas.Bytes() << QString();
    CardCsv strayFirst = good;
    strayFirst.Raw(Mar(1), u"x\"03/01 木\",,,"_s);
    QTest::newRow("a stray quote before the label")
        << strayFirst.Bytes() << u"x\"03/01 の日付が違います。"_s;
    CardCsv strayInside = good;
    // Unclosed and doubled quotes still match.
    strayInside.Raw(Mar(2), u"\"03/02 金,09:00,\"18:00"_s).Raw(Mar(3), u"\"03/03 土\"\",,\","_s);
    QTest::newRow("unclosed and doubled quotes") << strayInside.Bytes() << QString();
}

void TestFileCorrection::badInput() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    Fixture f;
    f.Store(Mar(2), 2, u"09:00"_s);
    f.SaveCard();
    f.log.AddCorrectionEntry(kKindApplied, 2, f.Row(Mar(1)), u"08:30"_s);
    const QByteArray card = f.CardBytes();
    const QStringList log = f.log.Entries();
    QString shown;
    auto file = f.Match(bytes, &shown);
    QCOMPARE(shown, error);
    QCOMPARE(file.has_value(), error.isEmpty());
    if (file) {
        // Whatever the file says lands in cells to be looked at, not in the card.
        CardGrid grid;
        FileCorrection fc(f.state, f.log, grid);
        fc.Open(*file);
        // Every accepted row in the data differs from the card somewhere, so at least one cell is
        // blue or red.
        QVERIFY(fc.Candidates() + fc.Invalid() > 0);
        QVERIFY(fc.Close(false).ok);
    }
    // Neither reading nor closing without keeping writes to the card or the log.
    QCOMPARE(f.CardBytes(), card);
    QCOMPARE(f.log.Entries(), log);
}

void TestFileCorrection::fuzz_mutatedFilesNeverCrash() {
    // Seeded random mutations of a valid export: every outcome is a match or one of the
    // boxes; the card on disk and the log never change by reading.
    Fixture f;
    f.Store(Mar(2), 2, u"09:00"_s);
    f.Store(Mar(2), 6, u"出張"_s);
    f.SaveCard();
    f.selected = {0, 1}; // an employee's cell: an unknown name is only refused
    const QByteArray card = f.CardBytes();
    const QStringList log = f.log.Entries();
    // Two seeds are used: both months as exported, and March alone.
    const QList<QByteArray> seeds = {BothMonths(f).Bytes(),
                                     CardCsv(u"山田"_s, 6).Days(kMar1, Mar(31)).Bytes()};
    // Bytes likely to upset CSV and time parsing. sizeof − 1 leaves out the terminating zero.
    const char junk[] = "\",/\r\n\t 0123:";
    // A fixed seed keeps every run's mutations the same.
    QRandomGenerator rng(20120306);
    int matched = 0, refused = 0;
    for (int i = 0; i < 20000; ++i) {
        QByteArray b = seeds[i % seeds.size()];
        const int edits = 1 + int(rng.bounded(4));
        for (int e = 0; e < edits; ++e) {
            // bounded needs a positive bound, so an empty array uses 1. pos 0 then still works for
            // truncate, insert and remove.
            const int pos = int(rng.bounded(qint64(b.size() ? b.size() : 1)));
            // Five kinds of edit: a random byte, a junk byte, a cut at pos, a run of 1 to 8 equal
            // junk bytes, or removing up to 39 bytes.
            switch (rng.bounded(5)) {
            case 0:
                if (!b.isEmpty())
                    b[pos] = char(rng.bounded(256));
                break;
            case 1:
                if (!b.isEmpty())
                    b[pos] = junk[rng.bounded(int(sizeof junk - 1))];
                break;
            case 2:
                b.truncate(pos);
                break;
            case 3:
                b.insert(pos, QByteArray(1 + int(rng.bounded(8)),
                                         junk[rng.bounded(int(sizeof junk - 1))]));
                break;
            default:
                b.remove(pos, int(rng.bounded(40)));
                break;
            }
        }
        // The boxes are cleared each round, so the list does not grow across 20,000 tries.
        f.messages.shown.clear();
        QString shown;
        // Every hundredth try goes through a file on disk, the rest through the bytes alone.
        auto file = f.Match(b, &shown, i % 100 == 0);
        if (file) {
            CardGrid grid;
            FileCorrection fc(f.state, f.log, grid);
            fc.Open(*file);
            // A matched file is opened and then closed without keeping, which must write nothing.
            QVERIFY(fc.Close(false).ok);
            ++matched;
            continue;
        }
        ++refused;
        // Every refusal must be one of the known boxes: cannot open, extension, missing dates,
        // wrong date, unknown name, or cannot read.
        const bool known = shown.contains(u" が開けません。\n\n"_s) || shown == kExtension ||
                           shown == kMissing || shown.endsWith(u" の日付が違います。"_s) ||
                           shown.startsWith(u"名前「"_s) || shown.endsWith(u" を読めません。"_s);
        QVERIFY2(known, qPrintable(u"unexpected box: "_s + shown));
    }
    QCOMPARE(f.CardBytes(), card);
    QCOMPARE(f.log.Entries(), log);
    // The thresholds make sure that both matches and refusals were exercised many times.
    QVERIFY(matched > 500);
    QVERIFY(refused > 5000);
}

QTEST_GUILESS_MAIN(TestFileCorrection)
#include "tst_filecorr.moc"
