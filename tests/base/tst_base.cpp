#include "base/CodePage.h"
#include "base/DateTimeValue.h"
#include "base/FileIO.h"
#include "base/Folders.h"
#include "base/Settings.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>

using namespace Qt::StringLiterals;

class TestUiCore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void textFile_writesCp932WithCrLf();
    void textFile_reads_data();
    void textFile_reads();
    void dateTimeValue_data();
    void dateTimeValue();
    void settings_typedReadsFallBack();
    void settings_qsettingsRoundTrip();
    void folders();
    void encodeText_lackingCharacters_data();
    void encodeText_lackingCharacters();
    void encodeText_codePageForms_data();
    void encodeText_codePageForms();
    void replaceFile_wholeAndRightsKept();
    void replaceFile_failureLeavesOldFile();
    void fullDisk_systemsText();
    void readOnlyDisk_saysWhy();
    void writerLeftovers_onlyOurs();
    void readFile_tooLargeRefusedUnread();
    void readFile_bufferFollowsTheFile();
    void readFile_withoutSize_data();
    void readFile_withoutSize();
    void readFile_endlessDeviceRefused();
    void readFile_unreadableSaysWhy();
    void syncFolder();
};

void TestUiCore::textFile_writesCp932WithCrLf() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.csv"_s);
    QVERIFY(SaveTextFile(path, {u"休,A"_s, QString(), u"～"_s}).ok);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // 休 is 8B 78 in code page 932; the wave dash of Windows (U+FF5E) is 81 60.
    QCOMPARE(f.readAll().toHex(' '), QByteArray::fromHex("8B782C41 0D0A 0D0A 8160 0D0A").toHex(' '));
}

void TestUiCore::textFile_reads_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    const QStringList expected = {u"休日"_s, u"a,b"_s};
    QTest::newRow("cp932 crlf") << EncodeText(u"休日\r\na,b\r\n"_s) << expected;
    QTest::newRow("utf-8 bom lf") << QByteArray("\xEF\xBB\xBF") + u"休日\na,b"_s.toUtf8()
                                  << expected;
    QByteArray le("\xFF\xFE");
    for (QChar c : u"休日\r\na,b\r\n"_s)
        le += char(c.unicode() & 0xFF), le += char(c.unicode() >> 8);
    QTest::newRow("utf-16le bom") << le << expected;
    QTest::newRow("empty line kept") << QByteArray("a\r\n\r\nb\r\n")
                                     << QStringList{u"a"_s, QString(), u"b"_s};
    QTest::newRow("empty file") << QByteArray() << QStringList();
}

void TestUiCore::textFile_reads() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    QFile f(dir.filePath(u"in.txt"_s));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const auto read = ReadTextFile(f.fileName());
    QVERIFY(read.has_value());
    QCOMPARE(*read, lines);
    QString error;
    QVERIFY(!ReadTextFile(dir.filePath(u"none.txt"_s), &error).has_value());
    QVERIFY(!error.isEmpty());
}

void TestUiCore::dateTimeValue_data() {
    QTest::addColumn<QDateTime>("dt");
    QTest::addColumn<double>("value");
    QTest::newRow("epoch+1") << QDateTime(QDate(1899, 12, 31), QTime(0, 0)) << 1.0;
    QTest::newRow("2011-12-05 08:30") << QDateTime(QDate(2011, 12, 5), QTime(8, 30))
                                      << 40882.354166666664;
    QTest::newRow("noon") << QDateTime(QDate(2026, 12, 16), QTime(12, 0)) << 46372.5;
}

void TestUiCore::dateTimeValue() {
    QFETCH(QDateTime, dt);
    QFETCH(double, value);
    QCOMPARE(DateTimeToValue(dt), value);
    QCOMPARE(ValueToDateTime(value), dt);
    QVERIFY(!ValueToDateTime(0.0).isValid());
    QVERIFY(!ValueToDateTime(1e300).isValid());
}

void TestUiCore::settings_typedReadsFallBack() {
    MemorySettingsStore s;
    s.SetValue(u"Wnd"_s, u"fTCW"_s, u"abc"_s);
    s.SetValue(u"Wnd"_s, u"fTCH"_s, 420);
    s.SetValue(u"Wnd"_s, u"fTCSB"_s, u"garbage"_s);
    QCOMPARE(s.ReadInt(u"Wnd"_s, u"fTCW"_s, 549), 549);
    QCOMPARE(s.ReadInt(u"Wnd"_s, u"fTCH"_s, 375), 420);
    QCOMPARE(s.ReadInt(u"Wnd"_s, u"fTCL"_s, 20), 20);
    QCOMPARE(s.ReadBool(u"Wnd"_s, u"fTCSB"_s, true), true);
    QCOMPARE(s.ReadString(u"Set"_s, u"x"_s, u"d"_s), u"d"_s);
}

void TestUiCore::settings_qsettingsRoundTrip() {
    {
        QtSettingsStore s;
        s.SetValue(u"Wnd"_s, u"fTCP2"_s, true);
        s.SetValue(u"Set"_s, u"Hna"_s, u"出力.html"_s);
    }
    QtSettingsStore s;
    QCOMPARE(s.ReadBool(u"Wnd"_s, u"fTCP2"_s, false), true);
    QCOMPARE(s.ReadString(u"Set"_s, u"Hna"_s, QString()), u"出力.html"_s);
}

void TestUiCore::folders() {
    const Folders f = Folders::From(u"/home/u/Documents"_s, u"/home/u/.local/share"_s);
    QCOMPARE(f.product, u"/home/u/Documents/Pontrec"_s);
    QCOMPARE(f.data, u"/home/u/.local/share/Pontrec Rodo/Pontrec/DAT"_s);
    QCOMPARE(f.share, u"/home/u/.local/share/Pontrec Rodo/Pontrec/Share"_s);
}

void TestUiCore::encodeText_lackingCharacters_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    const int cp932 = int(CodePage::Cp932), euc = int(CodePage::EucJp);
    const int jis = int(CodePage::Iso2022Jp);
    QTest::newRow("932 sign") << cp932 << u"a\u263Ab休"_s << QByteArray::fromHex("613F628B78");
    QTest::newRow("932 accent") << cp932 << u"Jos\u00E9"_s << QByteArray("Jos?");
    QTest::newRow("932 surrogate pair") << cp932 << u"x\U0001F600y"_s << QByteArray("x?y");
    QTest::newRow("932 all there") << cp932 << u"休a"_s << QByteArray::fromHex("8B7861");
    QTest::newRow("euc-jp") << euc << u"a\u263A休"_s << QByteArray::fromHex("613FB5D9");
    QTest::newRow("iso-2022-jp")
        << jis << u"\u263A休\u263A"_s << QByteArray::fromHex("3F1B244235591B28423F");
}

void TestUiCore::encodeText_lackingCharacters() {
    QFETCH(int, page);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // A character the code page lacks is written as '?', never as bytes no reader shows.
    QCOMPARE(EncodeText(text, CodePage(page)).toHex(' '), bytes.toHex(' '));
}

void TestUiCore::encodeText_codePageForms_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("bytes"); // of code page 932, as Windows writes the character
    QTest::newRow("〜 wave dash") << u"\u301C"_s << QByteArray::fromHex("8160");
    QTest::newRow("− minus sign") << u"\u2212"_s << QByteArray::fromHex("817C");
    QTest::newRow("‖ double vertical line") << u"\u2016"_s << QByteArray::fromHex("8161");
    QTest::newRow("— em dash") << u"\u2014"_s << QByteArray::fromHex("815C");
    QTest::newRow("¢ cent") << u"\u00A2"_s << QByteArray::fromHex("8191");
    QTest::newRow("£ pound") << u"\u00A3"_s << QByteArray::fromHex("8192");
    QTest::newRow("¬ not sign") << u"\u00AC"_s << QByteArray::fromHex("81CA");
}

void TestUiCore::encodeText_codePageForms() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, bytes);
    const QString text = u"9時"_s + typed + u"18時"_s;
    const QByteArray written = EncodeText(text, CodePage::Cp932, u'〓');
    const QByteArray expected =
        QByteArray::fromHex("398E9E") + bytes + QByteArray::fromHex("31388E9E");
    QCOMPARE(written.toHex(' '), expected.toHex(' '));
    // What a reader gets back is the code page's own character, and it is what the text
    // becomes before it is written.
    const QString back = DecodeText(written);
    QCOMPARE(back.size(), text.size());
    QVERIFY(back != text);
    QCOMPARE(CodePageForms(text, CodePage::Cp932), back);
    QCOMPARE(ReplaceUnencodable(text, CodePage::Cp932, u'〓'), back);
    QCOMPARE(EncodeText(back, CodePage::Cp932), written);
    // The other code pages are left to their own conversion.
    QCOMPARE(CodePageForms(text, CodePage::EucJp), text);
    QCOMPARE(CodePageForms(text, CodePage::Utf8), text);
}

void TestUiCore::replaceFile_wholeAndRightsKept() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.html"_s);
    const auto bytesOf = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // A new file is readable by everyone: other machines read the page.
    QVERIFY(ReplaceFileBytes(path, "one").ok);
    QCOMPARE(bytesOf(), QByteArray("one"));
    QVERIFY(QFile::permissions(path) & QFileDevice::ReadOther);
    // A replaced one keeps the rights it was given.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QVERIFY(QFile::setPermissions(path, ownerOnly));
    QVERIFY(ReplaceFileBytes(path, QByteArray(5000, 'x')).ok);
    QCOMPARE(bytesOf(), QByteArray(5000, 'x'));
    // Qt adds the user bits for the file's owner: they are left out here.
    QCOMPARE(QFile::permissions(path) & 0x7077, ownerOnly);
    // Nothing else is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"page.html"_s});
    // Through a link the file it leads to is replaced; the link stays.
    const QString link = dir.filePath(u"link.html"_s);
    QVERIFY(QFile::link(u"page.html"_s, link));
    QVERIFY(ReplaceFileBytes(link, "three").ok);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(bytesOf(), QByteArray("three"));
}

void TestUiCore::replaceFile_failureLeavesOldFile() {
    QTemporaryDir dir;
    // A folder where the file should be, and a folder that does not exist.
    QVERIFY(QDir(dir.path()).mkdir(u"page.html"_s));
    const SaveResult onFolder = ReplaceFileBytes(dir.filePath(u"page.html"_s), "new");
    QVERIFY(!onFolder.ok);
    QVERIFY2(onFolder.error.startsWith(u"page.html: "_s) && onFolder.error.size() > 11,
             qPrintable(onFolder.error));
    QVERIFY(QFileInfo(dir.filePath(u"page.html"_s)).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    const SaveResult missing = ReplaceFileBytes(dir.filePath(u"none/page.html"_s), "new");
    QVERIFY(!missing.ok);
    QVERIFY(missing.error.startsWith(u"page.html: "_s) && missing.error.size() > 11);
}


// A disk mounted read-only: every durable write (a file, a folder whole, a folder made) says
// why, in words the user can read, beside the path; nothing is left behind.
void TestUiCore::readOnlyDisk_saysWhy() {
    SmallDisk disk;
    if (!disk.mounted)
        QSKIP("needs root to mount a small tmpfs");
    const QString path = disk.dir.filePath(u"TC101.dat"_s);
    QVERIFY(SaveFileBytes(path, "old"));
    QCOMPARE(::mount(nullptr, QFile::encodeName(disk.dir.path()).constData(), nullptr,
                     MS_REMOUNT | MS_RDONLY, nullptr),
             0);
    const QString why = u"読み取り専用のディスクのため書き込めません"_s;
    const SaveResult file = SaveFileBytes(path, "new");
    QCOMPARE(file.error, u"TC101.dat: "_s + why);
    const SaveResult folder =
        SaveFolderWhole(disk.dir.filePath(u"Archive"_s), u"2026-09"_s, {{u"a"_s, "x"}});
    QVERIFY(!folder.ok);
    QVERIFY2(folder.error.endsWith(why), qPrintable(folder.error));
    QVERIFY2(folder.error.contains(u"Archive"_s), qPrintable(folder.error));
    QString error;
    QVERIFY(!MakeFolders(disk.dir.filePath(u"DAT/Sub"_s), &error));
    QCOMPARE(error, QDir::toNativeSeparators(disk.dir.filePath(u"DAT"_s)) + u": "_s + why);
    QCOMPARE(QDir(disk.dir.path()).entryList(QDir::AllEntries | QDir::Hidden |
                                             QDir::NoDotAndDotDot),
             QStringList{u"TC101.dat"_s});
    QCOMPARE(ReadFileBytes(path).value_or(QByteArray()), QByteArray("old"));
}

// A disk that fills during the write: both writers report the system's reason, not
// "Unknown error", and the old file stays whole with nothing beside it.
void TestUiCore::fullDisk_systemsText() {
    SmallDisk disk;
    if (!disk.mounted)
        QSKIP("needs root to mount a small tmpfs");
    const QByteArray big(1024 * 1024, 'x');
    for (const bool replace : {false, true}) {
        const QString path = disk.dir.filePath(u"all.csv"_s);
        QVERIFY(SaveFileBytes(path, "old"));
        const SaveResult r = replace ? ReplaceFileBytes(path, big) : SaveFileBytes(path, big);
        QVERIFY(!r.ok);
        QCOMPARE(SystemErrorText(r), u"No space left on device"_s);
        QCOMPARE(r.error, u"all.csv: No space left on device"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old"));
        QCOMPARE(QDir(disk.dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"all.csv"_s});
        QVERIFY(QFile::remove(path));
    }
}

// The temporaries of the program's writers go; files that only look alike stay.
void TestUiCore::writerLeftovers_onlyOurs() {
    QTemporaryDir dir;
    const QStringList ours{u"TC101.dat.AbC123"_s, u"TC300.dat.zzzzzz"_s, u".page.html.xYz987"_s};
    const QStringList others{u"TC101.dat"_s,          u"TC101.dat.AbC12"_s,
                             u"TC101.dat.AbC1234"_s,  u"TC101.dat.bak-01"_s,
                             u"TC1011.dat.AbC123"_s,  u"notes.txt.AbC123"_s,
                             u"page.html.xYz987"_s,   u".TC101.dat.AbC123"_s,
                             u"TC101.dat.AbC12!"_s,   u"xTC101.dat.AbC123"_s};
    for (const QString& name : ours + others)
        QVERIFY(SaveFileBytes(dir.filePath(name), "x"));
    // A folder and a link with our names stay too.
    QVERIFY(QDir(dir.path()).mkdir(u"TC102.dat.AbC123"_s));
    QVERIFY(QFile::link(dir.filePath(u"TC101.dat"_s), dir.filePath(u"TC103.dat.AbC123"_s)));
    // A temporary named as QSaveFile names its own, left behind.
    QTemporaryFile left(dir.filePath(u"TC104.dat.XXXXXX"_s));
    QVERIFY(left.open());
    left.setAutoRemove(false);
    const QString leftName = QFileInfo(left.fileName()).fileName();
    left.close();

    const QRegularExpression saved(u"TC\\d{3}\\.dat"_s);
    const QRegularExpression replaced(u"page\\.html"_s);
    QStringList removed = RemoveWriterLeftovers(dir.path(), saved, replaced);
    removed.sort();
    QStringList expected = ours + QStringList{leftName};
    expected.sort();
    QCOMPARE(removed, expected);
    QStringList rest = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden |
                                                  QDir::NoDotAndDotDot | QDir::System);
    rest.sort();
    expected = others + QStringList{u"TC102.dat.AbC123"_s, u"TC103.dat.AbC123"_s};
    expected.sort();
    QCOMPARE(rest, expected);
}

// A file larger than the reader takes is refused with the limit named, whatever it holds; at
// the limit it is read whole. A text file goes through the same reader.
void TestUiCore::readFile_tooLargeRefusedUnread() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big.dat"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(kReadFileMaxBytes + 1)); // sparse: no disk space taken
    f.close();
    QString error;
    QVERIFY(!ReadFileBytes(path, &error));
    QCOMPARE(error, u"ファイルが大きすぎます（16 MB を超えています）。"_s);
    error.clear();
    QVERIFY(!ReadTextFile(path, &error));
    QCOMPARE(error, u"ファイルが大きすぎます（16 MB を超えています）。"_s);
    QVERIFY(!ReadFileBytes(path, &error, 100, u"大きすぎる"_s));
    QCOMPARE(error, u"大きすぎる"_s);

    QVERIFY(f.resize(kReadFileMaxBytes));
    const auto whole = ReadFileBytes(path, &error);
    QVERIFY(whole);
    QCOMPARE(whole->size(), kReadFileMaxBytes);
}

// The reader's buffer is the file's size, not its limit: a small file is read under a limit no
// machine could allocate.
void TestUiCore::readFile_bufferFollowsTheFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"TC101.dat"_s);
    const QByteArray bytes = QByteArray(3000, 'c') + "end";
    QVERIFY(SaveFileBytes(path, bytes));
    QString error;
    const auto read = ReadFileBytes(path, &error, qint64(1) << 40);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(*read, bytes);
}

// A pipe claims no size: it is read in chunks to its end, and refused once it brings more
// than the limit.
void TestUiCore::readFile_withoutSize_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("read");
    QTest::newRow("empty") << 0 << 1000 << true;
    QTest::newRow("many chunks") << 300001 << 1000000 << true;
    QTest::newRow("at the limit") << 200000 << 200000 << true;
    QTest::newRow("one byte past") << 200001 << 200000 << false;
}

void TestUiCore::readFile_withoutSize() {
    QFETCH(int, size);
    QFETCH(int, limit);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"pipe"_s);
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 % 251);
    // The writer gives the pipe exactly these bytes and closes it: the reader sees its end.
    std::thread writer([&] {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            out.write(bytes);
    });
    QString error;
    const auto got = ReadFileBytes(path, &error, limit, u"大きすぎる"_s);
    writer.join();
    QCOMPARE(got.has_value(), read);
    if (read)
        QCOMPARE(*got, bytes);
    else
        QCOMPARE(error, u"大きすぎる"_s);
}

// A device that never ends is refused at the limit instead of being read forever.
void TestUiCore::readFile_endlessDeviceRefused() {
    if (!QFileInfo(u"/dev/zero"_s).isReadable())
        QSKIP("no /dev/zero");
    QString error;
    QVERIFY(!ReadFileBytes(u"/dev/zero"_s, &error, 1024 * 1024));
    QCOMPARE(error, u"ファイルが大きすぎます（1 MB を超えています）。"_s);
}

// A missing file and a folder are not read as empty: each is refused with the system's reason.
void TestUiCore::readFile_unreadableSaysWhy() {
    QTemporaryDir dir;
    for (const QString& path : {dir.filePath(u"none.dat"_s), dir.path()}) {
        QString error;
        QVERIFY2(!ReadFileBytes(path, &error), qPrintable(path));
        QVERIFY2(!error.isEmpty(), qPrintable(path));
    }
}

void TestUiCore::syncFolder() {
    // A folder's entries forced to the disk; what is no folder says why, with its path.
    QTemporaryDir dir;
    QString error;
    QVERIFY(SyncFolder(dir.path(), &error));
    QVERIFY(error.isEmpty());
    QVERIFY(!SyncFolder(dir.filePath(u"missing"_s), &error));
    QVERIFY2(error.startsWith(QDir::toNativeSeparators(dir.filePath(u"missing"_s)) + u": "_s) &&
                 error.size() > dir.filePath(u"missing"_s).size() + 2,
             qPrintable(error));
    QVERIFY(SaveFileBytes(dir.filePath(u"file"_s), "x"));
    QVERIFY(!SyncFolder(dir.filePath(u"file"_s), &error));
}

QTEST_GUILESS_MAIN(TestUiCore)
#include "tst_base.moc"
