// The options logic: "Set" values, OK in its order, the pair switch, holiday marks, word
// lists, the main window's options and Num Lock at start-up.
#include "OptionsFixture.h"

#include "base/CodePage.h"
#include "store/MasterFile.h"
#include "support/Fakes.h"

#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Fixed stamp for detecting writes: a file given this modification time that still carries it
// after an OK was never rewritten.
QDateTime OldTime() {
    return QDateTime(QDate(2000, 1, 1), QTime(12, 0));
}

// Opens read-write only to set the stamp; a failed QVERIFY here ends just this helper, leaving the
// calling test marked failed.
void SetOld(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(OldTime(), QFileDevice::FileModificationTime));
}
} // namespace

class TestOptions : public QObject {
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at test-only locations, so nothing these tests store can
    // land in the real user's settings or folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void setValues();
    void damagedPathsFallBack_data();
    void damagedPathsFallBack();
    void applyOptionsStoresEverything();
    void keyOptionsStayUnderAssignedKeys_data();
    void keyOptionsStayUnderAssignedKeys();
    void switchPairCount_data();
    void switchPairCount();
    void switchPairCountSkipsUnreadableCard();
    void holidayMarkChange_data();
    void holidayMarkChange();
    void wordLists();
    void wordListWriteFailureIsReportedAndRetried();
    void mainWindowOptions_data();
    void mainWindowOptions();
    void punchSound();
    void numLockAtStart_data();
    void numLockAtStart();
};

// Defaults when the store has nothing (or something unreadable); every value round trips.
void TestOptions::setValues() {
    // A fresh MemorySettingsStore holds no keys, so Read must produce exactly the defaults built
    // from the documents folder.
    MemorySettingsStore store;
    const QString docs = u"/home/u/Documents"_s;
    SetValues d = SetValues::Read(store, docs);
    QCOMPARE(d, SetValues::Defaults(docs));
    QVERIFY(!d.numLockAtStart && !d.sound && !d.saveAll && !d.html.output && !d.html.button && !d.html.automatic);
    QVERIFY(d.textExtension && d.html.convertEncoding);
    QVERIFY(d.clockInSound.isEmpty() && d.clockOutSound.isEmpty());
    QCOMPARE(d.saveAllFolder, docs);
    QCOMPARE(d.html.outputPath, docs + u"/Henkango.html"_s);

    // A value that is text but not a boolean reads as false rather than keeping anything odd.
    store.SetValue(kSetSection, u"Oto"_s, u"perhaps"_s);
    QCOMPARE(SetValues::Read(store, docs).sound, false);

    SetValues v;
    // Each boolean is flipped from its default, so the round trip proves every field is really
    // stored and not merely defaulted back.
    v.numLockAtStart = v.sound = v.saveAll = v.html.output = v.html.button = v.html.automatic = true;
    v.textExtension = v.html.convertEncoding = false;
    v.clockInSound = u"/snd/in.wav"_s;
    v.clockOutSound = u"/snd/out.wav"_s;
    v.saveAllFolder = u"/backup"_s;
    v.html.outputPath = u"/www/board.html"_s;
    v.Write(store);
    QCOMPARE(SetValues::Read(store, docs), v);
    // These twelve keys must each exist after Write, and the size check below proves Write adds no
    // thirteenth.
    const QStringList names = {u"NLS"_s, u"Oto"_s, u"OFd"_s, u"OFt"_s, u"ATsv"_s, u"ATI"_s,
                               u"ATd"_s, u"Ho"_s,  u"Hb"_s,  u"Hau"_s, u"Hec"_s,  u"Hna"_s};
    for (const QString& n : names)
        QVERIFY2(store.Value(kSetSection, n).isValid(), qPrintable(n));
    QCOMPARE(store.Values().size(), names.size());
}

// A save-all folder or HTML file that no one can use starts as its default; a usable path is
// kept, whether or not it exists yet.
void TestOptions::damagedPathsFallBack_data() {
    // Each row stores one value under both the save-all folder key and the HTML file key; only an
    // absolute path is kept, and every other row falls back to the default.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("kept");
    QTest::newRow("empty") << QVariant(QString()) << false;
    QTest::newRow("blanks") << QVariant(u"   "_s) << false;
    QTest::newRow("relative") << QVariant(u"Henkango"_s) << false;
    QTest::newRow("number") << QVariant(42) << false;
    QTest::newRow("list") << QVariant(QStringList{u"/a"_s, u"/b"_s}) << false;
    QTest::newRow("control character") << QVariant(u"/home/u/a\nb"_s) << false;
    // An embedded NUL makes an otherwise absolute path unusable.
    QTest::newRow("nul") << QVariant(QString(u"/home/u/x"_s + QChar(0))) << false;
    QTest::newRow("absolute, missing") << QVariant(u"/nowhere/yet/out"_s) << true;
}

void TestOptions::damagedPathsFallBack() {
    QFETCH(QVariant, stored);
    QFETCH(bool, kept);
    const QString docs = u"/home/u/Documents"_s;
    const SetValues d = SetValues::Defaults(docs);
    MemorySettingsStore store;
    store.SetValue(kSetSection, u"ATd"_s, stored);
    store.SetValue(kSetSection, u"Hna"_s, stored);
    const SetValues v = SetValues::Read(store, docs);
    // When kept, the expected value is the stored string itself, not a normalised form of it.
    QCOMPARE(v.saveAllFolder, kept ? stored.toString() : d.saveAllFolder);
    QCOMPARE(v.html.outputPath, kept ? stored.toString() : d.html.outputPath);

    // A file path must name a file, not a folder.
    store.SetValue(kSetSection, u"Hna"_s, u"/www/"_s);
    // A trailing slash names a folder, so the stored value is rejected even though it is absolute.
    QCOMPARE(SetValues::Read(store, docs).html.outputPath, d.html.outputPath);
}

// Every setting of pages 1 to 5 reaches the master file or the store at OK.
void TestOptions::applyOptionsStoresEverything() {
    OptionsFixture f;
    RecordingMainWindow view;
    Options o(*f.state, f.settings, f.folders, f.HolidayData());
    // Start pushes the main window options once, before any OK.
    o.Start(&view, nullptr);
    QCOMPARE(view.applied.size(), 1);

    OptionsInput in = o.CurrentInput();
    in.numPadKeys = in.shiftKeys = in.doubleClick = in.employeeManualOnF1 = true;
    // Zero is the lowest undo setting and must be stored as zero, not replaced by a default.
    in.undoMinutes = 0;
    in.overnightRule = 2;
    in.numLockAtStart = in.sound = in.saveAll = true;
    in.textExtension = false;
    WorkingPaths paths{u"/s/in.wav"_s, u"/s/out.wav"_s, u"/save"_s, u"/www/b.html"_s};
    const ApplyReport r = o.ApplyOptions(in, paths);
    QVERIFY(r.errors.isEmpty());
    // The input's pair count is left as read, so the switch reports Unchanged; the master check
    // below shows the fixture starts with two pairs.
    QCOMPARE(r.pairs.outcome, PairSwitch::Unchanged);

    TTCH m;
    LoadMaster(f.folders.data, m);
    QVERIFY(m.numPadKeys && m.shiftKeys && m.doubleClickInput && m.employeeManualOnF1);
    QCOMPARE(m.undoMinutes, quint16(0));
    QCOMPARE(m.overnightRule, quint8(2));
    QVERIFY(m.twoPairs);

    const SetValues v = SetValues::Read(f.settings, f.folders.documents);
    QVERIFY(v.numLockAtStart && v.sound && v.saveAll && !v.textExtension);
    QCOMPARE(WorkingPaths({v.clockInSound, v.clockOutSound, v.saveAllFolder, v.html.outputPath}), paths);
    QCOMPARE(o.CommittedPaths(), paths);
    // OK pushes the main window options a second time, and the help caption changes because the
    // employee manual was put on F1.
    QCOMPARE(view.applied.size(), 2);
    QCOMPARE(view.applied.last().HelpCaption(), u"社員向けマニアル(&H)"_s);
}

// Row names give each key's kind; a key of one kind keeps only that kind's option on.
void TestOptions::keyOptionsStayUnderAssignedKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("padStays");
    QTest::addColumn<bool>("shiftStays");
    QTest::newRow("a main key") << int('A') << false << false;
    QTest::newRow("pad 5") << 101 << true << false;
    QTest::newRow("Shift+A") << 'A' + 255 << false << true;
}

// Both options on, both unchecked in the dialog: an assigned key of a kind keeps its option.
void TestOptions::keyOptionsStayUnderAssignedKeys() {
    QFETCH(int, key);
    QFETCH(bool, padStays);
    QFETCH(bool, shiftStays);
    OptionsFixture f;
    f.state->master.numPadKeys = f.state->master.shiftKeys = true;
    // Employee 101 gets the row's key, which decides which option is in use.
    f.Register(101, u"青木"_s, key);
    Options o(*f.state, f.settings, f.folders, f.HolidayData());
    // The in-use answers hold before any OK, so the dialog can know which boxes must stay on.
    QCOMPARE(o.NumPadKeysInUse(), padStays);
    QCOMPARE(o.ShiftKeysInUse(), shiftStays);
    OptionsInput in = o.CurrentInput();
    in.numPadKeys = in.shiftKeys = false;
    // Passing the committed paths back unchanged limits this OK to the two key options.
    o.ApplyOptions(in, o.CommittedPaths());
    QCOMPARE(f.state->master.numPadKeys, padStays);
    QCOMPARE(f.state->master.shiftKeys, shiftStays);
}

// Switched rows may rewrite punch state: with in and out today, two to one moves 0 to 2, while in
// today keeps 1. Refused rows end with the state they began with.
void TestOptions::switchPairCount_data() {
    QTest::addColumn<bool>("fromTwo");
    QTest::addColumn<quint8>("flags"); // employee 102's flags today (101 has none)
    QTest::addColumn<quint8>("stateBefore");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<quint8>("stateAfter"); // in memory and on the card
    // Second-pair times on earlier days never count, only today's flags.
    QTest::newRow("2 to 1, in and out today")
        << true << quint8(0x60) << quint8(0) << int(PairSwitch::Switched) << quint8(2);
    QTest::newRow("2 to 1, in today")
        << true << quint8(0x40) << quint8(1) << int(PairSwitch::Switched) << quint8(1);
    QTest::newRow("2 to 1, second in today")
        << true << quint8(0x70) << quint8(1) << int(PairSwitch::Refused) << quint8(1);
    QTest::newRow("2 to 1, second out only")
        << true << quint8(0x08) << quint8(2) << int(PairSwitch::Refused) << quint8(2);
    QTest::newRow("1 to 2, in and out today")
        << false << quint8(0x60) << quint8(2) << int(PairSwitch::Switched) << quint8(0);
}

void TestOptions::switchPairCount() {
    QFETCH(bool, fromTwo);
    QFETCH(quint8, flags);
    QFETCH(quint8, stateBefore);
    QFETCH(int, outcome);
    QFETCH(quint8, stateAfter);
    OptionsFixture f;
    f.state->master.twoPairs = fromTwo;
    CardRecord& a = f.Register(101, u"青木"_s);
    a.Current().Time(3, 2) = 11300; // second pair on the 2nd and the 14th
    a.Current().Time(4, 14) = 11800;
    // Employee 102 carries the row's flags and punch state; 101 has neither, so only 102 can
    // refuse or change.
    CardRecord& b = f.Register(102, u"井上"_s, 0, flags, stateBefore);
    // A second-pair time on day 1 only, which the row rule says must not block the switch.
    b.Current().Time(3, 1) = 11300;
    f.WriteCards();
    // Byte snapshots show which card files a switch rewrites.
    const QByteArray before101 = f.Bytes(f.CardPath(101));
    const QByteArray before102 = f.Bytes(f.CardPath(102));

    Options o(*f.state, f.settings, f.folders, f.HolidayData());
    // Always asks for the opposite of the current count.
    const PairSwitch r = o.SwitchPairCount(!fromTwo);
    QCOMPARE(int(r.outcome), outcome);
    QVERIFY(r.skipped.isEmpty() && r.errors.isEmpty());
    QCOMPARE(f.state->master.twoPairs, outcome == PairSwitch::Switched ? !fromTwo : fromTwo);
    // Two pairs give 4 time columns and last column 6; one pair gives 2 and 4, so the last column
    // stays two past the time columns.
    QCOMPARE(f.state->TimeColumns(), f.state->master.twoPairs ? 4 : 2);
    QCOMPARE(f.state->LastColumn(), f.state->master.twoPairs ? 6 : 4);
    QCOMPARE(f.state->punchState[102], stateAfter);
    QCOMPARE(f.ReadCard(102).header.punchState, stateAfter);
    // Only a card whose state changed is written.
    QCOMPARE(f.Bytes(f.CardPath(101)), before101);
    // File 102 changes exactly when its state does; row "2 to 1, in today" keeps 1, so its bytes
    // stay equal.
    QCOMPARE(f.Bytes(f.CardPath(102)) == before102, stateAfter == stateBefore);
    if (outcome == PairSwitch::Refused)
        QCOMPARE(r.message, u"タイムカードの出退勤欄の数の変更はしません。\n"
                            u"井上 さんの今日の「出」または「退」の欄が入力済みです。"_s);
    else
        QVERIFY(r.message.isEmpty());
    // Asking for the count already in force is Unchanged, whatever happened above.
    QCOMPARE(o.SwitchPairCount(f.state->master.twoPairs).outcome, PairSwitch::Unchanged);
}

// A card that cannot be read is set aside and never written back from a partly read buffer.
void TestOptions::switchPairCountSkipsUnreadableCard() {
    OptionsFixture f;
    f.Register(101, u"青木"_s, 0, 0x60, 0);
    f.Register(102, u"井上"_s, 0, 0x60, 0);
    f.WriteCards();
    // The first 40 bytes of a valid card stand in for a card that cannot be read.
    const QByteArray garbage = f.Bytes(f.CardPath(101)).left(40);
    QVERIFY(f.WriteBytes(f.CardPath(101), garbage));

    Options o(*f.state, f.settings, f.folders, f.HolidayData());
    // False means one pair; the fixture starts with two, so this is a real switch.
    const PairSwitch r = o.SwitchPairCount(false);
    QCOMPARE(r.outcome, PairSwitch::Switched);
    QCOMPARE(r.skipped, QList<int>{101});
    // The unreadable card leaves its name and is kept byte for byte as ErrTC101.dat, while 102
    // moves from 0 to 2 as in the matching switch row.
    QVERIFY(!QFileInfo::exists(f.CardPath(101)));
    QCOMPARE(f.Bytes(QDir(f.folders.data).filePath(u"ErrTC101.dat"_s)), garbage);
    QCOMPARE(f.ReadCard(102).header.punchState, quint8(2));

    // Through OK the skipped card is told, and the rest of OK is applied.
    OptionsFixture g;
    // A second fixture checks the same failure through OK, this time switching one pair to two.
    g.Register(101, u"青木"_s, 0, 0x60, 2);
    g.WriteCards();
    QVERIFY(g.WriteBytes(g.CardPath(101), garbage));
    g.state->master.twoPairs = false;
    Options p(*g.state, g.settings, g.folders, g.HolidayData());
    OptionsInput in = p.CurrentInput();
    in.twoPairs = true;
    in.undoMinutes = 7;
    const ApplyReport report = p.ApplyOptions(in, p.CommittedPaths());
    // The skipped card gives exactly one error, yet the pair count and undo minutes are both
    // saved.
    QCOMPARE(report.errors.size(), 1);
    QVERIFY(report.errors[0].contains(u"TC101.dat: 読めません。"_s));
    TTCH m;
    LoadMaster(g.folders.data, m);
    QVERIFY(m.twoPairs);
    QCOMPARE(m.undoMinutes, quint16(7));
}

void TestOptions::holidayMarkChange_data() {
    QTest::addColumn<bool>("markBefore");
    QTest::addColumn<QString>("charBefore");
    QTest::addColumn<bool>("markAfter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("charAfter");
    QTest::addColumn<QString>("holidayMemo"); // what a plain holiday's memo then holds
    QTest::addColumn<bool>("cardsWritten");
    QTest::newRow("switched on") << false << u"休"_s << true << u"休"_s << u"休"_s << u"休"_s
                                 << true;
    QTest::newRow("character changed")
        << true << u"休"_s << true << u"○　 "_s << u"○"_s << u"○"_s << true;
    QTest::newRow("switched off") << true << u"休"_s << false << u"休"_s << u"休"_s << QString()
                                  << true;
    QTest::newRow("blank keeps the old")
        << true << u"休"_s << true << u"　 "_s << u"休"_s << u"休"_s << false;
}

// Today 2012/05/15: Sundays 04/01 and 05/06 are holidays of both months on the cards.
void TestOptions::holidayMarkChange() {
    QFETCH(bool, markBefore);
    QFETCH(QString, charBefore);
    QFETCH(bool, markAfter);
    QFETCH(QString, typed);
    QFETCH(QString, charAfter);
    QFETCH(QString, holidayMemo);
    QFETCH(bool, cardsWritten);
    OptionsFixture f;
    f.state->master.holidayMark = markBefore;
    f.state->master.holidayChar = charBefore;
    for (int n : {101, 102}) {
        CardRecord& c = f.Register(n, u"社員%1"_s.arg(n));
        // Old marks exist on the cards only when marks were on before.
        const QString old = markBefore ? charBefore : QString();
        // Memo index is day minus one: [0] is 04/01, [7] is 04/08, and [5] below is 05/06.
        c.Previous().memoColumn[0] = old;
        c.Previous().memoColumn[7] = old;
        c.Current().memoColumn[5] = old;
        c.Current().memoColumn[12] = u"出張"_s; // Sunday 05/13: a user's memo stays
        c.Current().memoColumn[14] = u"通院"_s; // a workday's memo stays
    }
    f.WriteCards();
    // Snapshot of card 102 to tell whether OK rewrote the cards.
    const QByteArray before = f.Bytes(f.CardPath(102));

    Options o(*f.state, f.settings, f.folders, f.HolidayData());
    OptionsInput in = o.CurrentInput();
    in.holidayMark = markAfter;
    in.holidayChar = typed;
    QVERIFY(o.ApplyOptions(in, o.CommittedPaths()).errors.isEmpty());
    QCOMPARE(f.state->master.holidayMark, markAfter);
    QCOMPARE(f.state->master.holidayChar, charAfter);
    TTCH m;
    LoadMaster(f.folders.data, m);
    QCOMPARE(m.holidayChar, charAfter);
    for (int n : {101, 102}) {
        const CardRecord c = f.ReadCard(n);
        QCOMPARE(c.Previous().memoColumn[0], holidayMemo);
        QCOMPARE(c.Previous().memoColumn[7], holidayMemo); // Sunday 04/08
        QCOMPARE(c.Current().memoColumn[5], holidayMemo);
        QCOMPARE(c.Current().memoColumn[12], u"出張"_s);
        QCOMPARE(c.Current().memoColumn[14], u"通院"_s);
        // Day 2 held no mark before and must stay empty in every row.
        QCOMPARE(c.Current().memoColumn[1], QString());
    }
    // Compares the whole file, so the blank row proves OK leaves the cards alone when the
    // character does not change.
    QCOMPARE(f.Bytes(f.CardPath(102)) != before, cardsWritten);
}

// Code page 932 with CR LF after every line; a missing file is an empty list; only a
// changed list is written; the card window hears of every change.
void TestOptions::wordLists() {
    OptionsFixture f;
    const QString memoPath = f.Share(kMemoWordsFileName);
    const QString remarksPath = f.Share(kRemarksWordsFileName);
    // The remarks file has an empty middle line, and it is backdated so any rewrite would show.
    QVERIFY(f.WriteBytes(remarksPath, EncodeText(u"有給\r\n\r\n半休\r\n"_s)));
    SetOld(remarksPath);
    Options o(*f.state, f.settings, f.folders, f.HolidayData());
    int told = 0;
    QStringList toldMemo, toldRemarks;
    // The callback counts notices and keeps the last lists it was given.
    o.wordListsChanged = [&](const QStringList& m, const QStringList& r) {
        ++told;
        toldMemo = m;
        toldRemarks = r;
    };
    o.Start(nullptr, nullptr);
    QVERIFY(o.MemoWords().isEmpty());
    // A missing memo file reads as an empty list; an empty line stays as an empty entry.
    QCOMPARE(o.RemarksWords(), QStringList({u"有給"_s, QString(), u"半休"_s}));

    OptionsInput in = o.CurrentInput();
    // Half-width katakana and a trailing empty entry test encoding and line ends; CR LF follows
    // each entry, so the empty one adds a final "\r\n".
    in.memoWords = {u"出張"_s, u"ﾃｽﾄ"_s, QString()};
    QVERIFY(o.ApplyOptions(in, o.CommittedPaths()).errors.isEmpty());
    QCOMPARE(f.Bytes(memoPath), EncodeText(u"出張\r\nﾃｽﾄ\r\n\r\n"_s));
    // The remarks list was not changed, so its file keeps the old stamp.
    QCOMPARE(QFileInfo(remarksPath).lastModified(), OldTime());
    QCOMPARE(told, 1);
    // The callback receives both lists, the unchanged remarks included.
    QCOMPARE(toldMemo, in.memoWords);
    QCOMPARE(toldRemarks, o.RemarksWords());

    // Nothing changed: nothing written, nobody told.
    SetOld(memoPath);
    // Applying the current input back changes no list.
    o.ApplyOptions(o.CurrentInput(), o.CommittedPaths());
    QCOMPARE(QFileInfo(memoPath).lastModified(), OldTime());
    QCOMPARE(QFileInfo(remarksPath).lastModified(), OldTime());
    QCOMPARE(told, 1);

    // A new start reads what was written.
    Options again(*f.state, f.settings, f.folders, f.HolidayData());
    // A second Options starting on the same folders proves the file, not memory, carries the list.
    again.Start(nullptr, nullptr);
    QCOMPARE(again.MemoWords(), in.memoWords);
}

void TestOptions::wordListWriteFailureIsReportedAndRetried() {
    OptionsFixture f;
    const QString memoPath = f.Share(kMemoWordsFileName);
    Options o(*f.state, f.settings, f.folders, f.HolidayData());
    o.Start(nullptr, nullptr);
    QVERIFY(QDir().mkpath(memoPath)); // a folder where the file should be
    OptionsInput in = o.CurrentInput();
    in.memoWords = {u"出張"_s};
    in.undoMinutes = 9;
    const ApplyReport r = o.ApplyOptions(in, o.CommittedPaths());
    // One error, naming the memo file; the other settings of this OK still go through.
    QCOMPARE(r.errors.size(), 1);
    QVERIFY2(r.errors[0].startsWith(u"WordsL.dat の保存が出来ません。\n\n"_s),
             qPrintable(r.errors[0]));
    QCOMPARE(f.state->master.undoMinutes, quint16(9)); // the rest of OK went on
    QVERIFY(QDir().rmdir(memoPath));
    // The failed list still counts as unsaved, so an OK with no new edit writes it once the folder
    // is gone.
    QVERIFY(o.ApplyOptions(o.CurrentInput(), o.CommittedPaths()).errors.isEmpty());
    QCOMPARE(f.Bytes(memoPath), EncodeText(u"出張\r\n"_s));
}

// Output, button and automatic are stored; the command follows output alone, while button and
// automatic count only with output on, as row two shows. The caption follows the manual setting.
void TestOptions::mainWindowOptions_data() {
    QTest::addColumn<bool>("ho");
    QTest::addColumn<bool>("hb");
    QTest::addColumn<bool>("hau");
    QTest::addColumn<bool>("manual");
    QTest::addColumn<bool>("button");
    QTest::addColumn<bool>("command");
    QTest::addColumn<bool>("autoHtml");
    QTest::addColumn<QString>("caption");
    QTest::newRow("all off") << false << false << false << false << false << false << false
                             << u"ヘルプを表示(&H)"_s;
    QTest::newRow("button and auto without output")
        << false << true << true << true << false << false << false << u"社員向けマニアル(&H)"_s;
    QTest::newRow("output only") << true << false << false << false << false << true << false
                                 << u"ヘルプを表示(&H)"_s;
    QTest::newRow("output, button, auto")
        << true << true << true << false << true << true << true << u"ヘルプを表示(&H)"_s;
}

// At start-up from the stored values, and again when the HTML pages commit theirs.
void TestOptions::mainWindowOptions() {
    QFETCH(bool, ho);
    QFETCH(bool, hb);
    QFETCH(bool, hau);
    QFETCH(bool, manual);
    QFETCH(bool, button);
    QFETCH(bool, command);
    QFETCH(bool, autoHtml);
    QFETCH(QString, caption);
    // Built in the field order of MainWindowOptions: button, command, automatic, manual.
    const MainWindowOptions expected{button, command, autoHtml, manual};

    OptionsFixture f;
    f.state->master.employeeManualOnF1 = manual;
    SetValues v = SetValues::Defaults(f.folders.documents);
    v.html.output = ho;
    v.html.button = hb;
    v.html.automatic = hau;
    // The values must be stored before Start, which reads them.
    v.Write(f.settings);
    RecordingMainWindow view;
    Options o(*f.state, f.settings, f.folders, f.HolidayData());
    o.Start(&view, nullptr);
    // Exactly one push at start-up, already matching the expected options.
    QCOMPARE(view.applied, QList<MainWindowOptions>{expected});
    QCOMPARE(view.applied[0].HelpCaption(), caption);

    Options fresh(*f.state, f.settings, f.folders, f.HolidayData());
    RecordingMainWindow view2;
    fresh.Start(&view2, nullptr);
    // The false in fourth place ends up as the stored convertEncoding, whose default is true.
    fresh.SetHtml({ho, hb, hau, false, u"/www/x.html"_s});
    // One push from Start and one from SetHtml.
    QCOMPARE(view2.applied.size(), 2);
    QCOMPARE(view2.applied.last(), expected);
    QCOMPARE(SetValues::Read(f.settings, f.folders.documents).html.outputPath, u"/www/x.html"_s);
    QCOMPARE(SetValues::Read(f.settings, f.folders.documents).html.convertEncoding, false);
}

// A punch plays its own file while sounds are on, nothing while they are off, and follows OK.
void TestOptions::punchSound() {
    OptionsFixture f;
    SetValues v = SetValues::Defaults(f.folders.documents);
    v.sound = true;
    v.clockInSound = u"/snd/in.wav"_s;
    v.clockOutSound = u"/snd/out.wav"_s;
    v.Write(f.settings);
    Options o(*f.state, f.settings, f.folders, f.HolidayData());
    o.Start(nullptr, nullptr);
    // With sounds on, a clock-in and a clock-out each return their own file.
    QCOMPARE(o.PunchSound(true), u"/snd/in.wav"_s);
    QCOMPARE(o.PunchSound(false), u"/snd/out.wav"_s);
    OptionsInput in = o.CurrentInput();
    in.sound = false;
    // After OK turns sounds off, an empty string means nothing is played.
    o.ApplyOptions(in, o.CommittedPaths());
    QCOMPARE(o.PunchSound(true), QString());
    QCOMPARE(o.PunchSound(false), QString());
}

// Num Lock is switched on only when asked; one already on stays on.
void TestOptions::numLockAtStart_data() {
    QTest::addColumn<bool>("nls");
    QTest::addColumn<bool>("onBefore");
    QTest::addColumn<bool>("onAfter");
    QTest::newRow("asked, off") << true << false << true;
    QTest::newRow("asked, already on") << true << true << true;
    QTest::newRow("not asked") << false << false << false;
}

void TestOptions::numLockAtStart() {
    QFETCH(bool, nls);
    QFETCH(bool, onBefore);
    QFETCH(bool, onAfter);
    OptionsFixture f;
    // The value is stored directly, as a previous session would have left it.
    f.settings.SetValue(kSetSection, u"NLS"_s, nls);
    FakeKeyboard keyboard;
    keyboard.numLock = onBefore;
    Options o(*f.state, f.settings, f.folders, f.HolidayData());
    // Start reads the stored value and acts on the given keyboard.
    o.Start(nullptr, &keyboard);
    QCOMPARE(keyboard.numLock, onAfter);
    // Without a keyboard the platform cannot tell: nothing, and nothing said.
    Options silent(*f.state, f.settings, f.folders, f.HolidayData());
    // Only checks that Start goes through with no keyboard at all.
    silent.Start(nullptr, nullptr);
}

// Runs without a widget application, since this file drives Options through fakes only.
QTEST_GUILESS_MAIN(TestOptions)
#include "tst_options.moc"
