#include "ArchiveRig.h"
#include "archive/ArchiveMonths.h"
#include "archive/Sha256.h"
#include "cards/CardMonths.h"
#include "payroll/MonthSummary.h"
#include "worktime/MissingMonths.h"

#include <QCryptographicHash>


class TestArchive : public QObject {
    Q_OBJECT
private slots:
    void monthShift_data();
    void monthShift();
    void shiftCutShort_data();
    void shiftCutShort();
    void fullDisk();
    void deletedCard();
    void damagedFolder_data();
    void damagedFolder();
    void damagedSnapshotSetAside();
    void payrollFromTheArchive();
    void threeMonthEnds();
    void sha256();
    void numberReusedAfterDeletion();
    void monthFolderNames_data();
    void monthFolderNames();
    void damagedCardCostsOnlyItself_data();
    void damagedCardCostsOnlyItself();
    void leavers_data();
    void leavers();
};

void TestArchive::monthShift_data() {
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QStringList>("kept");
    // At the first of November September leaves; a PC off until December loses both.
    QTest::newRow("next month") << At(2026, 11, 1, 0, 0) << QStringList{u"2026-09"_s};
    QTest::newRow("two months on") << At(2026, 12, 3, 8, 0)
                                   << QStringList{u"2026-09"_s, u"2026-10"_s};
}

void TestArchive::monthShift() {
    QFETCH(QDateTime, when);
    QFETCH(QStringList, kept);
    Rig rig;
    const auto before = FilesOf(rig.data);
    const QByteArray csv[] = {rig.AllCardsCsv(CardExportRange::PreviousMonth),
                              rig.AllCardsCsv(CardExportRange::CurrentMonth)};
    rig.Midnight(when.date());

    QCOMPARE(QDir(rig.archive).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden), kept);
    for (int i = 0; i < kept.size(); ++i) {
        const auto files = FilesOf(rig.Snapshot(kept[i]));
        // The data files as they stood, the month's CSV as the browse hand-off writes it.
        QCOMPARE(int(files.size()), 6);
        for (const QString& name : {u"TC100.dat"_s, u"TC101.dat"_s, u"TC102.dat"_s, u"TC103.dat"_s})
            QCOMPARE(files.at(name), before.at(name));
        QCOMPARE(files.at(kept[i] + u".csv"_s), csv[i]);
        QVERIFY(CheckKeptFolder(rig.Snapshot(kept[i])).ok());
        CheckWithSha256sum(rig.Snapshot(kept[i]));
    }
    // And the shift itself: the cards moved on, nothing of the shift left beside them.
    QCOMPARE(rig.s->master.month, quint16(when.date().month()));
    QVERIFY(rig.s->monthShiftStopped.isEmpty());
    CardBuffer b(rig.data);
    QVERIFY(b.LoadCard(101));
    CardRecord old;
    DecodeCard(before.at(u"TC101.dat"_s), old);
    QVERIFY(b.Card().Previous().times == (kept.size() == 1 ? old.Current().times : TTCB{}.times));
    QVERIFY(b.Card().Current().times == TTCB{}.times);
    QCOMPARE(QDir(rig.data).entryList({u"*.shifting*"_s}, QDir::Files | QDir::Hidden), QStringList());
    // A second day routine writes nothing twice.
    rig.Start(when.addSecs(3600));
    QCOMPARE(QDir(rig.archive).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden), kept);
}

void TestArchive::shiftCutShort_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("kill");
    // Every step the shift over two months takes, found by watching one.
    Rig rig;
    QStringList steps;
    rig.hooks.step = [&steps](const QString& st) {
        steps << st;
        return true;
    };
    rig.Midnight(QDate(2026, 12, 1));
    QVERIFY(steps.size() > 10);
    for (const QString& st : std::as_const(steps)) {
        QTest::newRow(qPrintable(u"kill after "_s + st)) << st << true;
        QTest::newRow(qPrintable(u"failure at "_s + st)) << st << false;
    }
}

void TestArchive::shiftCutShort() {
    QFETCH(QString, step);
    QFETCH(bool, kill);
    // What the shift writes when nothing goes wrong.
    Rig reference;
    reference.Midnight(QDate(2026, 12, 1));
    const auto shiftedData = FilesOf(reference.data);
    const auto kept09 = FilesOf(reference.Snapshot(u"2026-09"_s));
    const auto kept10 = FilesOf(reference.Snapshot(u"2026-10"_s));

    Rig rig;
    const auto before = FilesOf(rig.data);
    rig.hooks.step = [&](const QString& st) {
        if (st != step)
            return true;
        if (kill)
            throw Killed{};
        return false;
    };
    bool killed = false;
    try {
        rig.Midnight(QDate(2026, 12, 1));
    } catch (const Killed&) {
        killed = true;
    }
    QCOMPARE(killed, kill);
    rig.hooks.step = {};
    // Once the new master is whole the shift is decided: a rename that fails is finished at
    // the next start, as after a kill.
    const bool decided = step.startsWith(u"renamed "_s);
    // After the last rename nothing is left to finish.
    const QString finished = step == u"renamed TC100.dat"_s ? QString() : u"中断していた月替わりを完了しました。"_s;
    if (!kill && decided) {
        QCOMPARE(rig.s->master.month, quint16(12));
        QVERIFY(rig.hooks.stops.isEmpty());
        rig.s.reset();
        QCOMPARE(rig.Start(At(2026, 12, 1, 7, 0)), finished);
    } else if (!kill) {
        // A failure stops the shift with every data file as it was, and says why.
        QCOMPARE(FilesOf(rig.data), before);
        QCOMPARE(rig.s->master.month, quint16(10));
        QCOMPARE(rig.hooks.stops.size(), 1);
        QVERIFY(rig.s->monthShiftStopped.startsWith(u"タイムカードの月替わり（2026/12 へ）を止めています。"_s));
        QVERIFY(rig.s->monthShiftStopped.contains(u"2026/09・2026/10"_s));
        // A punch of the new month is refused with the same words; nothing is written.
        rig.s->mode = Mode::ClockIn;
        rig.engine->PunchKey('A', At(2026, 12, 1, 8, 30));
        QCOMPARE(rig.ui.told.last().line1, rig.s->monthShiftStopped);
        QCOMPARE(FilesOf(rig.data), before);
        // The next day check tries again, and it goes through.
        DayRoutine(*rig.s, At(2026, 12, 1, 8, 31), rig.hooks, &rig.view);
        QCOMPARE(rig.hooks.stops.last(), QString());
    } else {
        // The next start puts the data in order: either every file as before, or every one
        // shifted; then its day routine finishes the shift.
        rig.s.reset();
        const QString note = rig.Start(At(2026, 12, 1, 7, 0));
        QCOMPARE(note, decided || step == u"staged TC100.dat"_s
                           ? finished
                           : step.startsWith(u"staged "_s)
                                 ? u"中断していた月替わりを取り消しました（次の日付の確認で行います）。"_s
                                 : QString());
    }
    QCOMPARE(FilesOf(rig.data), shiftedData);
    QCOMPARE(FilesOf(rig.Snapshot(u"2026-09"_s)), kept09);
    QCOMPARE(FilesOf(rig.Snapshot(u"2026-10"_s)), kept10);
    QCOMPARE(QDir(rig.archive).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{u"2026-09"_s, u"2026-10"_s}));
}

void TestArchive::fullDisk() {
    // Room for the data files, not for a snapshot besides them.
    SmallDisk disk("size=28k");
    if (!disk.mounted)
        QSKIP("mounting a small disk needs root");
    Rig rig(disk.dir.path());
    const auto before = FilesOf(rig.data);
    rig.Midnight(QDate(2026, 11, 1));
    QCOMPARE(FilesOf(rig.data), before);
    QCOMPARE(rig.s->master.month, quint16(10));
    QCOMPARE(rig.hooks.stops.size(), 1);
    QVERIFY2(rig.s->monthShiftStopped.contains(u"過去のタイムカード 2026-09 を保管できません："_s),
             qPrintable(rig.s->monthShiftStopped));
    QVERIFY(rig.s->monthShiftStopped.contains(u"No space left on device"_s));
    QCOMPARE(QDir(rig.archive).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    // Every try at the day check stops the same way, and says so once.
    DayRoutine(*rig.s, At(2026, 11, 1, 0, 1), rig.hooks, &rig.view);
    QCOMPARE(rig.hooks.stops.size(), 1);
    rig.s->mode = Mode::ClockIn;
    rig.engine->PunchKey('B', At(2026, 11, 1, 8, 50));
    QCOMPARE(rig.ui.told.size(), 1);
    QCOMPARE(rig.ui.told[0].line1, rig.s->monthShiftStopped);
    QVERIFY(rig.ui.logged.last().startsWith(u"井上 花子 さんの出勤を記録しませんでした（2026/11/01 08:50）"_s));
    QCOMPARE(FilesOf(rig.data), before);
    // Room made: the next try keeps September and shifts.
    QCOMPARE(::mount(nullptr, QFile::encodeName(disk.dir.path()).constData(), nullptr,
                     MS_REMOUNT, "size=1m"),
             0);
    DayRoutine(*rig.s, At(2026, 11, 1, 8, 51), rig.hooks, &rig.view);
    QCOMPARE(rig.hooks.stops.last(), QString());
    QCOMPARE(rig.s->master.month, quint16(11));
    QVERIFY(CheckKeptFolder(rig.Snapshot(u"2026-09"_s)).ok());
    rig.engine->PunchKey('B', At(2026, 11, 1, 8, 52));
    CardBuffer b(rig.data);
    QVERIFY(b.LoadCard(102));
    QCOMPARE(b.Card().Current().Time(1, 1), quint16(10852));
}

void TestArchive::deletedCard() {
    Rig rig;
    const auto before = FilesOf(rig.data);
    QString folder;
    const KeepResult r =
        KeepDeletedCard(rig.archive, *rig.s, 102, QDate(2026, 10, 20), &folder);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(QFileInfo(folder).fileName(), u"102_井上 花子_2026-10-20"_s);
    const auto files = FilesOf(folder);
    QCOMPARE(files.at(u"TC102.dat"_s), before.at(u"TC102.dat"_s));
    QCOMPARE(files.at(u"TC100.dat"_s), before.at(u"TC100.dat"_s));
    // The CSV of both months, as the card window's export of the card writes it.
    CardGrid grid;
    QVERIFY(rig.s->card.Ensure(102));
    BuildCardLayout(grid, *rig.s);
    FillCardGrid(grid, *rig.s);
    const QString exported = rig.tmp.filePath(u"export.csv"_s);
    QVERIFY(WriteCardFile(exported, CardFileFormat::Csv, grid, *rig.s, CardExportRange::BothMonths).ok);
    QFile e(exported);
    QVERIFY(e.open(QIODevice::ReadOnly));
    QCOMPARE(files.at(u"102_井上 花子_2026-10-20.csv"_s), e.readAll());
    CheckWithSha256sum(folder);
    // A second deletion of the same name on the same day gets a folder of its own.
    QVERIFY(KeepDeletedCard(rig.archive, *rig.s, 102, QDate(2026, 10, 20), &folder).ok);
    QCOMPARE(QFileInfo(folder).fileName(), u"102_井上 花子_2026-10-20-2"_s);
    QDir(folder).removeRecursively();
    QCOMPARE(DeletedFolderName(104, u"a/b:c"_s, QDate(2027, 1, 2)), u"104_a_b_c_2027-01-02"_s);

    // The employee is listed in both months the card held: while they are on the cards, and
    // after they have left them.
    for (int pass = 0; pass < 2; ++pass) {
        for (const QDate& month : {QDate(2026, 9, 1), QDate(2026, 10, 1)}) {
            const MonthCards m = ReadKeptMonth(rig.archive, *rig.s, month);
            QVERIFY(!m.damaged);
            QCOMPARE(m.cards.size(), 4);
            const KeptCard& k = m.cards.last();
            QVERIFY(k.deleted);
            QCOMPARE(KeptCardName(k), u"井上 花子 (削除 2026/10/20)"_s);
            QCOMPARE(k.range, month.month() == 10 ? CardExportRange::CurrentMonth
                                                  : CardExportRange::PreviousMonth);
            QCOMPARE(k.card.header.employeeNo, quint8(102));
        }
        rig.Midnight(QDate(2026, 12, 1)); // both months leave the cards
    }
    const QList<KeptMonth> months = ListKeptMonths(rig.archive, *rig.s);
    QCOMPARE(months.size(), 4); // December, November on the cards; October, September kept
    QCOMPARE(months[2].month, QDate(2026, 10, 1));
    QCOMPARE(months[2].cards, 4);
    QVERIFY(!months[2].onCards);
}

void TestArchive::damagedFolder_data() {
    QTest::addColumn<QString>("damage"); // what is done to the snapshot
    QTest::addColumn<QString>("text");
    // The cards read back (by number): every card whose own sum matches; none without the
    // sums file.
    QTest::addColumn<QList<int>>("cards");
    QTest::addColumn<QStringList>("unreadable");
    QTest::newRow("card changed") << u"flip TC101.dat"_s << u"TC101.dat のチェックサムが一致しません。"_s
                                  << QList<int>{102, 103} << QStringList{u"TC101.dat"_s};
    QTest::newRow("card gone") << u"remove TC103.dat"_s << u"TC103.dat がありません。"_s
                               << QList<int>{101, 102} << QStringList{u"TC103.dat"_s};
    QTest::newRow("sums gone") << u"remove SHA256SUMS"_s << u"SHA256SUMS がありません。"_s
                               << QList<int>{} << QStringList{};
    QTest::newRow("file added") << u"add notes.txt"_s << u"notes.txt は SHA256SUMS にありません。"_s
                                << QList<int>{101, 102, 103} << QStringList{};
    QTest::newRow("sums garbled") << u"garble SHA256SUMS"_s << u"SHA256SUMS の書式が正しくありません。"_s
                                  << QList<int>{} << QStringList{};
}

void TestArchive::damagedFolder() {
    QFETCH(QString, damage);
    QFETCH(QString, text);
    QFETCH(QList<int>, cards);
    QFETCH(QStringList, unreadable);
    Rig rig;
    rig.Midnight(QDate(2026, 11, 1));
    const QString folder = rig.Snapshot(u"2026-09"_s);
    QVERIFY(!ListKeptMonths(rig.archive, *rig.s).last().damaged);
    const QString what = damage.section(u' ', 0, 0), name = damage.section(u' ', 1);
    QFile f(QDir(folder).filePath(name));
    if (what == u"remove"_s) {
        QVERIFY(f.remove());
    } else if (what == u"add"_s) {
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    } else {
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        if (what == u"flip"_s)
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
        else
            bytes.replace("  ", " ?");
        f.seek(0);
        f.write(bytes);
    }
    f.close();
    const KeptMonth listed = ListKeptMonths(rig.archive, *rig.s).last();
    QCOMPARE(listed.month, QDate(2026, 9, 1));
    QVERIFY(listed.damaged);
    QCOMPARE(listed.damage, text);
    const MonthCards m = ReadKeptMonth(rig.archive, *rig.s, QDate(2026, 9, 1));
    QVERIFY(m.damaged);
    QCOMPARE(m.damage, text);
    QList<int> read;
    for (const KeptCard& k : m.cards)
        read << k.card.header.employeeNo;
    QCOMPARE(read, cards);
    QStringList lost;
    for (const MonthCards::Unreadable& u : m.unreadable) {
        lost << u.file;
        QCOMPARE(u.why, text);
    }
    QCOMPARE(lost, unreadable);
    // The browse tool gets the month's CSV as it was kept (it has a sum of its own); without
    // any card, nothing.
    QCOMPARE(MonthBrowseBytes(m).isEmpty(), cards.isEmpty());
    // The payroll figures read the same cards.
    ArchiveMonths archive(rig.archive);
    for (const int n : {101, 102, 103})
        QCOMPARE(archive.Punches(n, {2026, 9}).status,
                 cards.contains(n) ? MonthPunches::Kept : MonthPunches::Unreadable);
}

void TestArchive::damagedSnapshotSetAside() {
    // A month's folder is there when the month leaves, but not whole (a disk fault, or a
    // restored backup that carried it so): the month is kept anew from the cards, and the
    // damaged folder stays beside it under another name.
    Rig rig;
    const QByteArray csv = rig.AllCardsCsv(CardExportRange::PreviousMonth);
    const QString damaged = rig.Snapshot(u"2026-09"_s);
    QVERIFY(QDir().mkpath(damaged));
    QFile junk(QDir(damaged).filePath(u"TC101.dat"_s));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("half a card");
    junk.close();

    rig.Midnight(QDate(2026, 11, 1));
    QCOMPARE(rig.s->master.month, quint16(11));
    QVERIFY(CheckKeptFolder(rig.Snapshot(u"2026-09"_s)).ok());
    QCOMPARE(FilesOf(rig.Snapshot(u"2026-09"_s)).at(u"2026-09.csv"_s), csv);
    CheckWithSha256sum(rig.Snapshot(u"2026-09"_s));
    QCOMPARE(FilesOf(QDir(rig.archive).filePath(u"2026-09.破損"_s)).at(u"TC101.dat"_s),
             QByteArray("half a card"));
    QCOMPARE(rig.hooks.notes.size(), 1);
    QVERIFY(rig.hooks.notes.first().contains(u"2026-09.破損"_s));
    // The set-aside folder is no month of its own.
    const QList<KeptMonth> months = ListKeptMonths(rig.archive, *rig.s);
    QCOMPARE(months.size(), 3);
    QVERIFY(!months.last().damaged);
}

void TestArchive::payrollFromTheArchive() {
    // A month's payroll figures are the same whether the cards still hold it or it has left
    // them for the archive.
    Rig rig;
    const QDateTime now = At(2026, 10, 31, 23, 0);
    const WorkRules rules;
    QList<EmployeeMonth> before;
    {
        CardMonths cards = RecorderCardMonths(*rig.s, nullptr);
        for (const int n : {101, 103})
            for (const YearMonth m : {YearMonth{2026, 9}, YearMonth{2026, 10}})
                before << SummarizeEmployeeMonth(cards, n, m, rules, now, true);
    }
    QVERIFY(before.first().figures.work > 0);
    rig.Midnight(QDate(2026, 12, 1));

    ArchiveMonths archive(rig.archive);
    QCOMPARE(archive.MonthsKept(), (QList<YearMonth>{{2026, 10}, {2026, 9}}));
    CardMonths cards = RecorderCardMonths(*rig.s, &archive);
    int i = 0;
    for (const int n : {101, 103})
        for (const YearMonth m : {YearMonth{2026, 9}, YearMonth{2026, 10}}) {
            const EmployeeMonth after = SummarizeEmployeeMonth(cards, n, m, rules, now, true);
            QVERIFY(after.unreadable.isEmpty());
            QVERIFY(after.figures == before[i].figures);
            QVERIFY(after.history == before[i].history);
            ++i;
        }
    QCOMPARE(archive.Punches(150, {2026, 10}).status, MonthPunches::NotKept);
    QCOMPARE(archive.Punches(101, {2026, 8}).status, MonthPunches::NotKept);

    // A snapshot that no longer checks is not read: the month is named unreadable.
    QFile f(QDir(rig.Snapshot(u"2026-09"_s)).filePath(u"TC101.dat"_s));
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
    QVERIFY(f.seek(0));
    f.write(bytes);
    f.close();
    ArchiveMonths damaged(rig.archive);
    const MonthPunches p = damaged.Punches(101, {2026, 9});
    QCOMPARE(p.status, MonthPunches::Unreadable);
    QCOMPARE(p.error, u"過去のタイムカード 2026-09：TC101.dat のチェックサムが一致しません。"_s);
    QCOMPARE(damaged.Punches(101, {2026, 10}).status, MonthPunches::Kept);
    QCOMPARE(damaged.Punches(103, {2026, 9}).status, MonthPunches::Kept);

    // The figures read the cards alone: a damaged or missing CSV leaves them as they were,
    // though the month is listed damaged.
    const QString csv = QDir(rig.Snapshot(u"2026-10"_s)).filePath(u"2026-10.csv"_s);
    QFile c(csv);
    QVERIFY(c.open(QIODevice::Append));
    c.write("x");
    c.close();
    ArchiveMonths csvDamaged(rig.archive);
    QCOMPARE(csvDamaged.Punches(101, {2026, 10}).status, MonthPunches::Kept);
    QCOMPARE(CheckKeptFolder(rig.Snapshot(u"2026-10"_s)).kind, FolderCheck::Mismatch);
    QVERIFY(QFile::remove(csv));
    ArchiveMonths csvGone(rig.archive);
    QCOMPARE(csvGone.Punches(101, {2026, 10}).status, MonthPunches::Kept);
    QCOMPARE(CheckKeptFolder(rig.Snapshot(u"2026-10"_s)).kind, FolderCheck::Missing);
}

void TestArchive::threeMonthEnds() {
    // A clock that runs from 20 October to 5 January: every weekday each employee clocks in
    // and out, every midnight turns the day as the window turns it.
    Rig rig(QString(), false);
    std::map<QDate, std::map<int, std::pair<int, int>>> punched; // day → employee → in, out
    for (QDate d(2026, 10, 20); d <= QDate(2027, 1, 5); d = d.addDays(1)) {
        if (d > QDate(2026, 10, 20))
            rig.Midnight(d);
        if (d.dayOfWeek() > 5)
            continue;
        for (int n = 101; n <= 103; ++n) {
            const QTime in(8, (d.day() + n) % 60), out(17, (d.day() * 7 + n) % 60);
            rig.s->mode = Mode::ClockIn;
            rig.engine->PunchKey('A' + n - 101, QDateTime(d, in));
            rig.s->mode = Mode::ClockOut;
            rig.engine->PunchKey('A' + n - 101, QDateTime(d, out));
            punched[d][n] = {10000 + in.hour() * 100 + in.minute(),
                             10000 + out.hour() * 100 + out.minute()};
        }
    }
    QVERIFY(rig.hooks.stops.isEmpty());
    // One snapshot for every month that left: September at November 1st, October at
    // December 1st, November at January 1st.
    QCOMPARE(QDir(rig.archive).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{u"2026-09"_s, u"2026-10"_s, u"2026-11"_s}));
    for (const QDate& month : {QDate(2026, 10, 1), QDate(2026, 11, 1)}) {
        const QString folder = rig.Snapshot(MonthFolderName(month));
        QVERIFY(CheckKeptFolder(folder).ok());
        CheckWithSha256sum(folder);
        // The CSV holds exactly what was punched: three blocks of days + 5 lines, the
        // month's rows in order, in and out in columns 2 and 3.
        QFile f(QDir(folder).filePath(MonthFolderName(month) + u".csv"_s));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = SplitLines(DecodeTextFile(f.readAll()));
        const int block = month.daysInMonth() + 5;
        QCOMPARE(lines.size(), 3 * block);
        const int order[] = {101, 102, 103};
        for (int b = 0; b < 3; ++b) {
            for (int day = 1; day <= month.daysInMonth(); ++day) {
                const QDate d(month.year(), month.month(), day);
                const QStringList fields = lines[b * block + 3 + day].split(u',');
                QCOMPARE(fields[0], u"\""_s + DateLabel(d) + u"\""_s);
                const auto it = punched.find(d);
                const bool worked = it != punched.end();
                QCOMPARE(fields[2], worked ? TimeCodeToText(it->second.at(order[b]).first) : QString());
                QCOMPARE(fields[3], worked ? TimeCodeToText(it->second.at(order[b]).second) : QString());
            }
        }
        // Read back as cards, and handed to the browse tool as it was stored.
        const MonthCards m = ReadKeptMonth(rig.archive, *rig.s, month);
        QCOMPARE(m.cards.size(), 3);
        QCOMPARE(m.cards[1].card.header.displayName, u"井上 花子"_s);
        QCOMPARE(MonthBrowseBytes(m), m.csv);
    }
    const QList<KeptMonth> months = ListKeptMonths(rig.archive, *rig.s);
    QCOMPARE(months.size(), 5);
    QCOMPARE(months.first().month, QDate(2027, 1, 1));
    QVERIFY(months[0].onCards && months[1].onCards && !months[2].onCards);
    QCOMPARE(months.last().month, QDate(2026, 9, 1));
    for (const KeptMonth& k : months) {
        QCOMPARE(k.cards, 3);
        QVERIFY(!k.damaged);
    }
    QVERIFY(ArchiveSize(rig.archive) > 0);
}

QTEST_GUILESS_MAIN(TestArchive)
// Both ways of hashing against Qt's SHA-256: every length around the block and padding
// edges (55, 56, 63, 64 bytes), several blocks, and a card-sized file.
void TestArchive::sha256() {
    QCOMPARE(Sha256("abc").toHex(),
             QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    QByteArray bytes(2500, Qt::Uninitialized);
    quint32 x = 12345;
    for (char& c : bytes)
        c = char((x = x * 1103515245u + 12345u) >> 24);
    const bool extensions = Sha256HasShaExtensions();
    if (!extensions)
        qInfo("no SHA instructions here: the portable way alone is checked");
    for (qsizetype n = 0; n <= bytes.size(); n += n < 300 ? 1 : 97) {
        const QByteArrayView v(bytes.constData(), n);
        const QByteArray want = QCryptographicHash::hash(v, QCryptographicHash::Sha256);
        QCOMPARE(Sha256(v, Sha256Way::Portable), want);
        if (extensions)
            QCOMPARE(Sha256(v, Sha256Way::ShaExtensions), want);
        else
            QVERIFY(Sha256(v, Sha256Way::ShaExtensions).isEmpty());
        QCOMPARE(Sha256(v), want);
    }
}

// A number given to a new employee after its last holder was deleted: the months kept
// before the deletion are the old holder's and count for nobody on the board now.
void TestArchive::numberReusedAfterDeletion() {
    Rig rig;
    rig.Midnight(QDate(2026, 12, 1)); // September and October kept
    ArchiveMonths archive(rig.archive);
    const YearMonth september{2026, 9}, october{2026, 10};
    QCOMPARE(archive.Punches(101, september).status, MonthPunches::Kept);
    QCOMPARE(archive.Punches(101, october).status, MonthPunches::Kept);

    // Deleted on 20 November: September's snapshot (1 November) was the old holder's;
    // October's (1 December) was written after, with the number's next card.
    QVERIFY(KeepDeletedCard(rig.archive, *rig.s, 101, QDate(2026, 11, 20)).ok);
    // Within a run of reads the archive is taken as it was at the run's start.
    QCOMPARE(archive.Punches(101, september).status, MonthPunches::Kept);
    archive.BeginReading();
    QCOMPARE(archive.Punches(101, september).status, MonthPunches::NotKept);
    QCOMPARE(archive.Punches(101, october).status, MonthPunches::Kept);
    QCOMPARE(archive.Punches(102, september).status, MonthPunches::Kept);

    // A later deletion of the same number moves the line on.
    QVERIFY(KeepDeletedCard(rig.archive, *rig.s, 101, QDate(2026, 12, 2)).ok);
    archive.BeginReading();
    QCOMPARE(archive.Punches(101, october).status, MonthPunches::NotKept);
    QCOMPARE(archive.Punches(102, october).status, MonthPunches::Kept);
}

#include "tst_archive.moc"

// A folder is a month only by its exact name: one that ends in a line feed (or anything else)
// is no month kept, though "$" alone would take it.
void TestArchive::monthFolderNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("month");
    QTest::newRow("a month") << u"2026-08"_s << true;
    QTest::newRow("line feed after it") << u"2026-08\n"_s << false;
    QTest::newRow("line feed before it") << u"\n2026-08"_s << false;
    QTest::newRow("set aside") << u"2026-08.破損"_s << false;
    QTest::newRow("one digit") << u"2026-8"_s << false;
}

void TestArchive::monthFolderNames() {
    QFETCH(QString, name);
    QFETCH(bool, month);
    Rig rig;
    QVERIFY(QDir(rig.archive).mkpath(name));
    QCOMPARE(MonthOfFolderName(name).isValid(), month);
    const QList<YearMonth> kept = ArchiveMonths(rig.archive).MonthsKept();
    QCOMPARE(kept, (month ? QList<YearMonth>{{2026, 8}} : QList<YearMonth>{}));
    const QList<KeptMonth> listed = ListKeptMonths(rig.archive, *rig.s);
    QCOMPARE(listed.size(), month ? 3 : 2); // the cards' two, and the folder when a month
    // The names of a card and of a deleted card's folder are read as exactly.
    QVERIFY(IsCardFileName(u"TC101.dat"_s));
    QVERIFY(!IsCardFileName(u"TC101.dat\n"_s));
    QCOMPARE(ReadDeletedFolderName(u"101_青木_2026-10-20"_s).employeeNo, 101);
    QCOMPARE(ReadDeletedFolderName(u"101_青木_2026-10-20\n"_s).employeeNo, 0);
}

namespace {
// Employee 101 works the week from Sunday 27 September to Saturday 3 October: 28-30
// September 8:00 each (08:00-17:00), 1 and 2 October 9:00 (08:00-18:00, 1:00 over the day),
// 3 October 8:00. The week's regular time passes 40:00 on the 3rd by 8:00; without
// September it stays at 24:00.
void WeekAcrossSeptember(Rig& rig) {
    CardBuffer b(rig.data);
    QVERIFY(b.LoadCard(101));
    CardRecord& c = b.Card();
    for (const int d : {28, 29, 30}) {
        c.Previous().Time(1, d) = 10800;
        c.Previous().Time(2, d) = 11700;
    }
    for (const int d : {1, 2, 3}) {
        c.Current().Time(1, d) = 10800;
        c.Current().Time(2, d) = d < 3 ? 11800 : 11700;
    }
    QVERIFY(b.SaveCard());
    rig.Start(At(2026, 10, 20));
}

void FlipByte(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
    QVERIFY(f.seek(0));
    f.write(bytes);
}
} // namespace

// One byte changed in September's TC101.dat: 101's September cannot be read, and the figures
// that needed it (September itself, October's first week, the agreement over both) are
// computed from what is readable and say what is missing; 102's are as they were.
void TestArchive::damagedCardCostsOnlyItself_data() {
    QTest::addColumn<int>("employee");
    QTest::addColumn<YearMonth>("month");
    QTest::addColumn<QString>("note");
    QTest::newRow("its own month") << 101 << YearMonth{2026, 9}
                                   << u"2026年9月のカードを読めません：この月の集計・36協定は不完全"_s;
    QTest::newRow("a week reaching into it")
        << 101 << YearMonth{2026, 10}
        << u"2026年9月のカードを読めません：週の時間外・36協定は不完全"_s;
    QTest::newRow("the agreement over it") << 101 << YearMonth{2026, 11}
                                           << u"2026年9月のカードを読めません：36協定は不完全"_s;
    QTest::newRow("an intact card") << 102 << YearMonth{2026, 10} << QString();
    QTest::newRow("an intact card, later") << 102 << YearMonth{2026, 11} << QString();
}

void TestArchive::damagedCardCostsOnlyItself() {
    QFETCH(int, employee);
    QFETCH(YearMonth, month);
    QFETCH(QString, note);
    Rig rig;
    WeekAcrossSeptember(rig);
    rig.Midnight(QDate(2026, 12, 1)); // September and October kept
    const WorkRules rules;
    const QDateTime now = At(2026, 12, 2);
    // A snapshot's files are checked once by an archive's months: each reading gets its own.
    const auto figures = [&] {
        ArchiveMonths archive(rig.archive);
        CardMonths cards = RecorderCardMonths(*rig.s, &archive);
        return SummarizeEmployeeMonth(cards, employee, month, rules, now, true);
    };
    const EmployeeMonth before = figures();
    QVERIFY(before.unreadable.isEmpty());
    FlipByte(QDir(rig.Snapshot(u"2026-09"_s)).filePath(u"TC101.dat"_s));
    const EmployeeMonth after = figures();
    QCOMPARE(MissingMonthsNote(after, rules), note);
    const bool damaged = employee == 101;
    QCOMPARE(after.unreadable, (damaged ? QList<YearMonth>{{2026, 9}} : QList<YearMonth>{}));

    // Each month of the history: September counts as not worked, October loses the week's
    // 8:00, every other month is as it was.
    const YearMonth sep{2026, 9}, oct{2026, 10};
    QCOMPARE(after.history.size(), before.history.size());
    int lost = 0; // overtime and holiday work missing from the months through this one
    for (qsizetype i = 0; i < after.history.size(); ++i) {
        const MonthFigures& b = before.history[i];
        const MonthFigures& a = after.history[i];
        if (damaged && a.month == sep) {
            QVERIFY(b.OvertimeAndHoliday() > 0);
            QVERIFY(!a.kept);
            QCOMPARE(a.work, 0);
            lost += b.OvertimeAndHoliday();
        } else if (damaged && a.month == oct) {
            QCOMPARE(a.overtime, b.overtime - 8 * 60);
            lost += 8 * 60;
        } else {
            QVERIFY(a == b);
        }
    }
    // The averages reach over the damaged month: the sum from September through this month.
    const int k = month.Index() - sep.Index() + 1;
    QCOMPARE(after.agreement.sums[k], before.agreement.sums[k] - lost);

    // The month's other cards read as usual; the window's month names the one card.
    const MonthCards m = ReadKeptMonth(rig.archive, *rig.s, QDate(2026, 9, 1));
    QCOMPARE(m.cards.size(), 2);
    QCOMPARE(m.unreadable.size(), 1);
    QCOMPARE(m.unreadable[0].file, u"TC101.dat"_s);
}

// The deleted employees of a month: 103 deleted on 5 November, with days in September (a
// snapshot written while 103 held the number) and October (their deleted card), none in
// November. Their rows follow the board's, with the figures their cards give.
void TestArchive::leavers_data() {
    QTest::addColumn<YearMonth>("month");
    QTest::addColumn<QStringList>("rows"); // number and 注記
    QTest::newRow("days in a kept month")
        << YearMonth{2026, 9} << QStringList{u"101:"_s, u"102:"_s, u"103:削除 2026/11/05"_s};
    QTest::newRow("days on the deleted card")
        << YearMonth{2026, 10} << QStringList{u"101:"_s, u"102:"_s, u"103:削除 2026/11/05"_s};
    QTest::newRow("no day in the month") << YearMonth{2026, 11}
                                         << QStringList{u"101:"_s, u"102:"_s};
}

void TestArchive::leavers() {
    QFETCH(YearMonth, month);
    QFETCH(QStringList, rows);
    Rig rig;
    const WorkRules rules;
    const QDateTime now = At(2026, 12, 2);
    EmployeeMonth before; // 103's figures while on the board
    if (month <= YearMonth{2026, 10}) {
        CardMonths cards = RecorderCardMonths(*rig.s, nullptr);
        before = SummarizeEmployeeMonth(cards, 103, month, rules, now, true);
        QVERIFY(before.figures.work > 0);
    }
    rig.Midnight(QDate(2026, 11, 1)); // September kept
    // 103 deleted as the roster deletes: the card kept, then gone from the board.
    QVERIFY(KeepDeletedCard(rig.archive, *rig.s, 103, QDate(2026, 11, 5)).ok);
    QVERIFY(QFile::remove(QDir(rig.data).filePath(u"TC103.dat"_s)));
    rig.s->master.SetInUse(103, false);
    QVERIFY(SaveMaster(rig.data, rig.s->master));
    rig.Start(At(2026, 11, 5, 13, 0));
    rig.Midnight(QDate(2026, 12, 1)); // October kept, without 103

    ArchiveMonths archive(rig.archive);
    CardMonths cards = RecorderCardMonths(*rig.s, &archive);
    const MonthSummary summary = SummarizeMonth(*rig.s, cards, month, rules, now);
    QStringList got;
    for (const SummaryRow& r : summary.rows)
        got << QString::number(r.employeeNo) + u':' + SummaryNote(r);
    QCOMPARE(got, rows);
    QVERIFY(summary.unreadable.isEmpty());
    if (rows.size() == 3) {
        const SummaryRow& r = summary.rows.last();
        QCOMPARE(r.displayName, u"上田"_s);
        QCOMPARE(r.legalName, u"社員103"_s);
        QCOMPARE(r.deletedOn, QDate(2026, 11, 5));
        QVERIFY(r.work.figures == before.figures);
        QVERIFY(r.work.history == before.history);
    }
}
