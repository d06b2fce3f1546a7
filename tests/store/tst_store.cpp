/*
 * Checks the store's tagged value encoding and the master and card files built on it, byte for
 * byte. ValueWriter and ValueReader tests pin each tag form and its read errors. Master and card
 * tests compare encoded bytes, round-trip them through saved files, and exercise CardBuffer's load
 * rules and the setting aside of broken card files. Save tests cap file size to force write
 * failures and check that the previous files survive. A seeded fuzz loop mutates valid encodings
 * to confirm that decoding only ever succeeds or throws ValueReadError with one of its two texts.
 */
#include "store/CardFile.h"
#include "store/MasterFile.h"
#include "store/ValueStream.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {
// QByteArray::fromHex skips characters that are not hex digits, so the spaces in the literals only
// group bytes for reading.
QByteArray Hex(const char* spaced) { return QByteArray::fromHex(QByteArray(spaced)); }

// Returns an empty array when the file cannot be opened, so a missing file compares equal to empty
// bytes.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Fills the header and both months with values that change with the day, so a field written to the
// wrong slot changes the round-trip bytes; the current month's memo is 休 on days 7, 14, 21 and 28
// and empty on the others.
CardRecord SampleCard(int employeeNo) {
    CardRecord c;
    c.header.employeeNo = quint8(employeeNo);
    c.header.cellState = true;
    c.header.installationStamp = 40000;
    c.header.keyCode = 65;
    c.header.column = 2;
    c.header.row = 3;
    c.header.punchState = 1;
    c.header.lastPunch = 40882.354166666664;
    c.header.displayName = u"山田"_s;
    c.header.legalName = u"山田 太郎 主任"_s;
    c.header.memo = u"No.12 tel 0123"_s;
    for (int day = 1; day <= 31; ++day) {
        c.Current().Time(1, day) = quint16(10800 + day);
        c.Current().Time(2, day) = quint16(11700 + day);
        c.Previous().Time(1, day) = quint16(10900 + day);
        c.Previous().Time(4, day) = quint16(12300 + day % 60);
        c.Current().memoColumn[day - 1] = day % 7 == 0 ? u"休"_s : QString();
        c.Previous().remarksColumn[day - 1] = u"残業 %1h"_s.arg(day % 3);
    }
    return c;
}

// Makes writes past `bytes` fail as on a full disk, for the life of the object.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored so that writing past the limit makes the write call fail instead of
    // ending the test process.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    // Puts back the limit saved by the constructor, so later tests can write files of any size.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};
} // namespace

class TestStore : public QObject {
    Q_OBJECT
private slots:
    void putInt_data();
    void putInt();
    void putText_data();
    void putText();
    void boolAndDate();
    void getText_acceptsEveryForm_data();
    void getText_acceptsEveryForm();
    void text_surviveLoadSaveLoad_data();
    void text_surviveLoadSaveLoad();
    void readErrors_data();
    void readErrors();

    void master_newInstallationBytes();
    void master_roundTripAndTags();
    void master_shortFlagBlock();

    void card_layout();
    void card_roundTrip();
    void loadCard_rules();
    void loadCard_brokenFileSetAside();
    void loadCard_errNameTaken();

    void save_failureKeepsPreviousFile();
    void fuzz_mutatedFilesNeverCrash();
};

// Values from -128 to 127 take a tag and one byte, for example 101 gives 02 65. Values 128 and
// -129 need the 03 form with two bytes, low byte first (128 gives 03 80 00). Values 32768 and
// 40000 need the 04 form with four bytes.
void TestStore::putInt_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("bytes");
    const struct {
        int v;
        const char* hex;
    } rows[] = {{0, "0200"},        {101, "0265"},     {127, "027F"},
                {128, "038000"},    {200, "03C800"},   {10830, "034E2A"},
                {2400, "036009"},   {40000, "04409C0000"}, {-129, "037FFF"},
                {-128, "0280"},     {32768, "0400800000"}};
    for (const auto& r : rows)
        QTest::addRow("%d", r.v) << r.v << Hex(r.hex);
}

// Each value must encode to exactly its row's bytes, decode back to itself, and consume the whole
// buffer.
void TestStore::putInt() {
    QFETCH(int, value);
    QFETCH(QByteArray, bytes);
    ValueWriter w;
    w.PutInt(value);
    QCOMPARE(w.Bytes().toHex(' '), bytes.toHex(' '));
    ValueReader r(w.Bytes());
    QCOMPARE(r.GetInt(), value);
    QVERIFY(r.AtEnd());
}

// The rows fix how the writer picks a form. Empty text uses the UTF-16 tag with a zero count.
// ASCII text up to 255 characters takes the short form with a one-byte length, and 256 characters
// need the long form with four bytes. Text with 休 is written as UTF-8 only when that form is
// shorter than UTF-16. For A休, 4 UTF-8 bytes against 4 UTF-16 bytes keeps UTF-16. For AB休, 5 bytes
// against 6 switches to tag 14.
void TestStore::putText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QString() << Hex("1200000000");
    QTest::newRow("abc") << u"abc"_s << Hex("0603616263");
    QTest::newRow("08:45") << u"08:45"_s << Hex("06053038 3A3435");
    QTest::newRow("kyu") << u"休"_s << Hex("1201000000114F");
    QTest::newRow("A+kyu: 4 UTF-8 bytes, not fewer than 4") << u"A休"_s
                                                           << Hex("12020000004100114F");
    QTest::newRow("AB+kyu: 5 UTF-8 bytes, fewer than 6") << u"AB休"_s
                                                         << Hex("140500000041 42E4BC91");
    QTest::newRow("255 ASCII") << QString(255, u'x')
                               << Hex("06FF") + QByteArray(255, 'x');
    QTest::newRow("256 ASCII") << QString(256, u'x')
                               << Hex("0C00010000") + QByteArray(256, 'x');
}

void TestStore::putText() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    ValueWriter w;
    w.PutText(text);
    QCOMPARE(w.Bytes().toHex(' '), bytes.toHex(' '));
    ValueReader r(w.Bytes());
    QCOMPARE(r.GetText(), text);
    QVERIFY(r.AtEnd());
}

// The expected bytes show true as 09, false as 08, and a date as tag 11 followed by its 8-byte
// double.
void TestStore::boolAndDate() {
    ValueWriter w;
    w.PutBool(true);
    w.PutBool(false);
    w.PutDate(40882.354166666664); // 2011-12-05 08:30
    QCOMPARE(w.Bytes().toHex(' '), Hex("09 08 11 555555554BF6E340").toHex(' '));

    // GetBool never fails: any other byte is false and only that byte is consumed.
    ValueReader r(Hex("02 09"));
    QCOMPARE(r.GetBool(), false);
    QCOMPARE(r.Position(), 1);
    QCOMPARE(r.GetBool(), true);

    // GetDate takes integers as whole days, vaInt64 included.
    ValueReader d(Hex("0205 037FFF 13 0A00000000000000 04409C0000"));
    QCOMPARE(d.GetDate(), 5.0);
    QCOMPARE(d.GetDate(), -129.0);
    QCOMPARE(d.GetDate(), 10.0);
    QCOMPARE(d.GetDate(), 40000.0);
}

// The reader must accept every form a writer may have produced. That includes the short form
// holding code page 932 bytes, which decode to 休 even when mixed with ASCII control bytes.
void TestStore::getText_acceptsEveryForm_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("short ASCII for Japanese-free text") << Hex("06024142") << u"AB"_s;
    QTest::newRow("long ASCII") << Hex("0C020000004142") << u"AB"_s;
    QTest::newRow("UTF-16 for ASCII") << Hex("120200000041004200") << u"AB"_s;
    QTest::newRow("UTF-8 for Japanese") << Hex("1403000000E4BC91") << u"休"_s;
    QTest::newRow("code page 932 bytes under 0x06") << Hex("06028B78") << u"休"_s;
    QTest::newRow("code page 932 among ASCII control bytes")
        << Hex("06051A8B787F41") << u"\x1a休\x7f"_s + u'A';
}

void TestStore::getText_acceptsEveryForm() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    ValueReader r(bytes);
    QCOMPARE(r.GetText(), text);
    QVERIFY(r.AtEnd());
}

// A stored text read and written back must give the same bytes, or every punch (which
// rewrites the card) changes the names and memos in it.
void TestStore::text_surviveLoadSaveLoad_data() {
    // Each byte 0x00 to 0x7F is appended after AB, so every single-byte value is checked to come
    // back under the short form unchanged.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    for (int b = 0; b < 0x80; ++b) {
        const QByteArray stored = Hex("0603 4142") + char(b);
        QTest::addRow("byte 0x%02X", b) << stored << u"AB"_s + QChar(b);
    }
    // The surrogate rows hold UTF-16 that is not valid Unicode. They must come back under the same
    // UTF-16 tag with the same code units.
    QTest::newRow("lone high surrogate") << Hex("1202000000 4100 00D8") << u"A"_s + QChar(0xD800);
    QTest::newRow("lone low surrogate among ASCII")
        << Hex("1203000000 4100 4200 00DC") << u"AB"_s + QChar(0xDC00);
    QTest::newRow("surrogates in the wrong order")
        << Hex("1203000000 00DC 00D8 4100") << QString(QChar(0xDC00)) + QChar(0xD800) + u'A';
}

// A first decode, an encode and a second decode must reproduce both the original bytes and the
// text.
void TestStore::text_surviveLoadSaveLoad() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    ValueReader first(bytes);
    const QString loaded = first.GetText();
    QCOMPARE(loaded, text);
    ValueWriter w;
    w.PutText(loaded);
    QCOMPARE(w.Bytes().toHex(' '), bytes.toHex(' '));
    ValueReader again(w.Bytes());
    QCOMPARE(again.GetText(), text);
    QVERIFY(again.AtEnd());
}

// Two texts cover every failure. A wrong tag or a negative UTF-16 count gives the invalid-value
// text. Running out of data gives the end-of-stream text, and so do the 2 GB counts that exceed
// the bytes actually present.
void TestStore::readErrors_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("error");
    const QString invalid = u"プロパティ値が無効です"_s;
    const QString eos = u"ストリームからの読み取りエラー"_s;
    QTest::newRow("int over a string tag") << Hex("0603616263") << u"int"_s << invalid;
    QTest::newRow("text over an int tag") << Hex("0205") << u"text"_s << invalid;
    QTest::newRow("date over a string tag") << Hex("0600") << u"date"_s << invalid;
    QTest::newRow("empty stream") << QByteArray() << u"int"_s << eos;
    QTest::newRow("int16 cut short") << Hex("0380") << u"int"_s << eos;
    QTest::newRow("date cut short") << Hex("11555555") << u"date"_s << eos;
    QTest::newRow("short string cut short") << Hex("060561") << u"text"_s << eos;
    QTest::newRow("2 GB UTF-16 count") << Hex("12FFFFFF7F4100") << u"text"_s << eos;
    QTest::newRow("2 GB long string") << Hex("0CFFFFFF7F41") << u"text"_s << eos;
    QTest::newRow("2 GB UTF-8 string") << Hex("14FFFFFF7F41") << u"text"_s << eos;
    QTest::newRow("negative UTF-16 count") << Hex("12FFFFFFFF") << u"text"_s << invalid;
    QTest::newRow("bytes past the end") << Hex("0000") << u"bytes"_s << eos;
}

void TestStore::readErrors() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, read);
    QFETCH(QString, error);
    ValueReader r(bytes);
    try {
        if (read == u"int"_s)
            r.GetInt();
        else if (read == u"text"_s)
            r.GetText();
        else if (read == u"date"_s)
            r.GetDate();
        else
            r.GetBytes(3);
        // Reached only when the read returned normally, which fails the row.
        QFAIL("no ValueReadError");
    } catch (const ValueReadError& e) {
        QCOMPARE(e.Text(), error);
    }
}

// A new master holds 108 zero flag bytes, then the header values, then 108 empty group-name texts.
// The default font name is stored as UTF-16 because it is not ASCII.
void TestStore::master_newInstallationBytes() {
    TTCH h;
    h.installationStamp = 1234;
    h.year = 2026;
    h.month = 12;
    QByteArray expected(108, '\0');
    expected += Hex("03D204 03EA07 020C 0200 080809080808 0203 0208 0215 0240 0218");
    expected += Hex("1208000000") + QByteArray::fromRawData(
        reinterpret_cast<const char*>(u"ＭＳ Ｐゴシック"), 16);
    expected += Hex("020B 0200 0200 0200 0200 1200000000 1200000000 1201000000114F");
    for (int i = 0; i < 108; ++i)
        expected += Hex("1200000000");
    QCOMPARE(EncodeMaster(h).toHex(' '), expected.toHex(' '));

    QTemporaryDir dir;
    // SaveMaster writes the master to TC100.dat in the given folder, and the file must equal
    // EncodeMaster's bytes.
    QVERIFY(SaveMaster(dir.path(), h).ok);
    QCOMPARE(ReadAll(dir.filePath(u"TC100.dat"_s)), expected);
}

void TestStore::master_roundTripAndTags() {
    TTCH h;
    h.installationStamp = 50000; // above 32767: tag 0x04
    h.year = 2026;
    h.month = 1;
    h.overnightRule = 2;
    h.numPadKeys = h.shiftKeys = h.holidayMark = h.doubleClickInput = true;
    h.twoPairs = false;
    h.undoMinutes = 59;
    h.boardColumns = 3;
    h.fontName = u"ＭＳ ゴシック"_s;
    h.fontStyle = 5;
    h.password = u"pw"_s;
    h.holidayChar = u"祝"_s;
    h.SetInUse(101, true);
    h.SetInUse(208, true);
    h.groupNames[0] = u"Sales"_s;
    h.groupNames[107] = u"製造部"_s;
    const QByteArray bytes = EncodeMaster(h);
    // The installation stamp is the first value after the 108-byte flag block. Sales, being short
    // ASCII, must appear in the short form.
    QVERIFY(bytes.mid(108).startsWith(Hex("0450C30000")));
    QVERIFY(bytes.contains(Hex("060553616C6573")));

    QTemporaryDir dir;
    QVERIFY(SaveMaster(dir.path(), h).ok);
    TTCH back;
    // Clearing the default font name makes the comparison below prove that the value came from the
    // file.
    back.fontName.clear();
    LoadMaster(dir.path(), back);
    QCOMPARE(EncodeMaster(back), bytes);
    QCOMPARE(back.installationStamp, quint16(50000));
    QCOMPARE(back.groupNames[107], u"製造部"_s);
    QVERIFY(back.InUse(208) && !back.InUse(102));
}

void TestStore::master_shortFlagBlock() {
    QTemporaryDir dir;
    // A file of 107 bytes is one byte short of the flag block, so loading must fail with the
    // end-of-stream text.
    WriteAll(dir.filePath(u"TC100.dat"_s), QByteArray(107, '\0'));
    TTCH h;
    try {
        LoadMaster(dir.path(), h);
        QFAIL("no error");
    } catch (const ValueReadError& e) {
        QCOMPARE(e.Text(), u"ストリームからの読み取りエラー"_s);
    }
}

void TestStore::card_layout() {
    CardRecord c;
    c.header.employeeNo = 127;
    c.header.displayName = u"Suzuki"_s;
    c.Current().Time(1, 5) = 10830;
    QByteArray b = EncodeCard(c);
    QVERIFY(b.startsWith(Hex("027F 08 0200 0200 0200 0200 0200 11 0000000000000000 0606")));
    // Header ends after the two empty names; then 124 times of the current month, the
    // 5th being day 5 of column 1.
    const qsizetype timesAt = 2 + 1 + 2 * 5 + 9 + 8 + 5 + 5;
    QCOMPARE(b.mid(timesAt + 4 * 2, 3), Hex("034E2A"));
    QCOMPARE(b.mid(timesAt, 8), Hex("0200020002000200"));
    // With no times set, everything from timesAt on is 124 zero times and 62 empty texts, first
    // for the current month, then for the previous month.
    c.Current().Time(1, 5) = 0;
    b = EncodeCard(c);
    QByteArray noTimes;
    for (int i = 0; i < 124; ++i)
        noTimes += Hex("0200");
    QByteArray noTexts;
    for (int i = 0; i < 62; ++i)
        noTexts += Hex("1200000000");
    QCOMPARE(b.mid(timesAt), noTimes + noTexts + noTimes + noTexts);

    // Employee 128 no longer fits one byte, and a non-ASCII display name switches that text to
    // UTF-16.
    c.header.employeeNo = 128;
    c.header.displayName = u"鈴木"_s;
    b = EncodeCard(c);
    QVERIFY(b.startsWith(Hex("038000")));
    QVERIFY(b.contains(Hex("1202000000 3492 2867")));
}

// SaveCard writes the buffered card to TC<employee number>.dat. A second buffer's load must give
// identical bytes and the exact lastPunch double.
void TestStore::card_roundTrip() {
    QTemporaryDir dir;
    CardBuffer buffer(dir.path());
    buffer.Put(SampleCard(105));
    QVERIFY(buffer.SaveCard().ok);
    const QByteArray bytes = ReadAll(dir.filePath(u"TC105.dat"_s));
    QCOMPARE(bytes, EncodeCard(SampleCard(105)));

    CardBuffer other(dir.path());
    QVERIFY(other.LoadCard(105));
    QVERIFY(other.Holds(105));
    QCOMPARE(EncodeCard(other.Card()), bytes);
    QCOMPARE(other.Card().header.lastPunch, 40882.354166666664);
}

void TestStore::loadCard_rules() {
    QTemporaryDir dir;
    CardBuffer buffer(dir.path());
    buffer.Put(SampleCard(105));
    QVERIFY(buffer.SaveCard().ok);
    buffer.Put(SampleCard(106));
    QVERIFY(buffer.SaveCard().ok);

    CardBuffer b(dir.path());
    QVERIFY(b.LoadCard(105));
    // Already in the buffer: false, and the buffer is not read again.
    b.Card().header.memo = u"changed in memory"_s;
    QVERIFY(!b.LoadCard(105));
    QCOMPARE(b.Card().header.memo, u"changed in memory"_s);
    // Missing file: false, buffer untouched.
    QVERIFY(!b.LoadCard(107));
    QVERIFY(b.Holds(105));
    QVERIFY(!b.Holds(107));
    QVERIFY(b.LoadCard(106));
    QCOMPARE(b.Card().header.employeeNo, quint8(106));
}

// Two good cards are saved so that a valid card is already in the buffer when the broken one is
// loaded.
void TestStore::loadCard_brokenFileSetAside() {
    QTemporaryDir dir;
    CardBuffer writer(dir.path());
    writer.Put(SampleCard(105));
    QVERIFY(writer.SaveCard().ok);
    writer.Put(SampleCard(106));
    QVERIFY(writer.SaveCard().ok);
    // Cut TC105.dat in the middle of the current month's texts (item 13).
    const QByteArray full = ReadAll(dir.filePath(u"TC105.dat"_s));
    // Cutting 3 bytes into the first 休 text leaves its length field incomplete, so decoding ends
    // with end-of-stream.
    const qsizetype cut = full.indexOf(Hex("1201000000114F")) + 3;
    WriteAll(dir.filePath(u"TC105.dat"_s), full.left(cut));

    CardBuffer b(dir.path());
    QVERIFY(b.LoadCard(106));
    QVERIFY(!b.LoadCard(105));
    QVERIFY(!QFile::exists(dir.filePath(u"TC105.dat"_s)));
    QCOMPARE(ReadAll(dir.filePath(u"ErrTC105.dat"_s)), full.left(cut));
    // The header read before the failure is in the buffer, but it is not a card to write to.
    QCOMPARE(b.Card().header.employeeNo, quint8(105));
    QVERIFY(!b.Holds(105));
    QVERIFY(!b.Holds(106));
    QVERIFY(!b.Ensure(105));
    // The next load of 106 reads the file again rather than trusting the broken buffer.
    QVERIFY(b.LoadCard(106));
    QVERIFY(b.Holds(106));
}

// When ErrTC110.dat already exists, the unreadable TC110.dat (a lone int tag) is left in place and
// the older file is not overwritten.
void TestStore::loadCard_errNameTaken() {
    QTemporaryDir dir;
    WriteAll(dir.filePath(u"ErrTC110.dat"_s), "older");
    WriteAll(dir.filePath(u"TC110.dat"_s), Hex("02"));
    CardBuffer b(dir.path());
    QVERIFY(!b.LoadCard(110));
    QCOMPARE(ReadAll(dir.filePath(u"ErrTC110.dat"_s)), QByteArray("older"));
    QCOMPARE(ReadAll(dir.filePath(u"TC110.dat"_s)), Hex("02"));
}

void TestStore::save_failureKeepsPreviousFile() {
    QTemporaryDir dir;
    CardBuffer buffer(dir.path());
    buffer.Put(SampleCard(105));
    QVERIFY(buffer.SaveCard().ok);
    const QByteArray before = ReadAll(dir.filePath(u"TC105.dat"_s));
    TTCH h;
    QVERIFY(SaveMaster(dir.path(), h).ok);
    const QByteArray masterBefore = ReadAll(dir.filePath(u"TC100.dat"_s));

    // A 4000-character memo and 108 names of 20 characters make both encodings larger than the
    // 512-byte cap below.
    buffer.Card().header.memo = QString(4000, u'm');
    h.groupNames.fill(QString(20, u'g'));
    {
        FileSizeLimit full(512); // the disk fills after 512 bytes of any file
        const SaveResult card = buffer.SaveCard();
        QVERIFY(!card.ok);
        // The error text is prefixed with the file name so a caller can tell which file failed.
        QVERIFY(card.error.startsWith(u"TC105.dat: "_s));
        QVERIFY(!SaveMaster(dir.path(), h).ok);
    }
    QCOMPARE(ReadAll(dir.filePath(u"TC105.dat"_s)), before);
    QCOMPARE(ReadAll(dir.filePath(u"TC100.dat"_s)), masterBefore);
    // Only TC105.dat and TC100.dat remain, so each failed save must remove whatever it had begun
    // writing.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary left

    // A folder that does not exist.
    CardBuffer nowhere(dir.filePath(u"missing/folder"_s));
    nowhere.Put(SampleCard(105));
    QVERIFY(!nowhere.SaveCard().ok);
}

void TestStore::fuzz_mutatedFilesNeverCrash() {
    // Seeded random mutations of valid files: every outcome is a clean load or a
    // ValueReadError with one of its texts.
    TTCH master;
    master.groupNames[3] = u"営業"_s;
    master.password = u"secret"_s;
    const QList<QByteArray> seeds = {EncodeCard(SampleCard(130)), EncodeMaster(master),
                                     EncodeCard(CardRecord{})};
    const QStringList texts = {ValueReadError::InvalidValueText(),
                               ValueReadError::EndOfStreamText()};
    // The fixed seed makes every run apply the same mutations, so a failure can be repeated.
    QRandomGenerator rng(20261216);
    int errors = 0, loads = 0;
    for (int i = 0; i < 20000; ++i) {
        // Each iteration takes the seeds in turn, so an index with i % 3 == 1 is the master
        // encoding and the others are cards.
        QByteArray b = seeds[i % seeds.size()];
        const int edits = 1 + int(rng.bounded(4));
        for (int e = 0; e < edits; ++e) {
            // For an empty buffer, the bound of 1 keeps bounded() valid and gives position 0.
            const int pos = int(rng.bounded(qint64(b.size() ? b.size() : 1)));
            switch (rng.bounded(5)) {
            case 0: // random byte
                if (!b.isEmpty())
                    b[pos] = char(rng.bounded(256));
                break;
            case 1: // truncate
                b.truncate(pos);
                break;
            case 2: // huge length field after a string tag
                // Plants a string tag with a length of 0x7FFFFFFF, which must end in end-of-stream
                // rather than a huge allocation.
                if (pos + 5 <= b.size()) {
                    b[pos] = char(rng.bounded(2) ? 0x12 : 0x0C);
                    b.replace(pos + 1, 4, Hex("FFFFFF7F"));
                }
                break;
            case 3: // insert junk
                b.insert(pos, QByteArray(int(rng.bounded(8)), char(rng.bounded(256))));
                break;
            default: // delete a stretch
                b.remove(pos, int(rng.bounded(16)));
                break;
            }
        }
        try {
            if (i % seeds.size() == 1) {
                TTCH h;
                DecodeMaster(b, h);
            } else {
                CardRecord c;
                DecodeCard(b, c);
            }
            ++loads;
        } catch (const ValueReadError& e) {
            if (!texts.contains(e.Text()))
                QFAIL(qPrintable(u"unexpected error text "_s + e.Text()));
            ++errors;
        }
    }
    // More than half the 20000 mutated inputs must fail, and at least one must still decode.
    QVERIFY(errors > 10000);
    QVERIFY(loads > 0);
}

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
