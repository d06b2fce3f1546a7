/*
 * Exercises BackupCommands against a temporary data folder, with fakes standing in for the clock,
 * the message boxes and the file dialogs. The fakes record what was shown and hand out queued
 * answers; an empty answer list acts as a cancel. The tests cover where a backup may go, how a
 * restore depends on the zip and on the user's answer, and how the progress dialog behaves,
 * including cancelling. A last test runs a real punch engine while a backup or restore is held
 * between steps. The watch hooks receive the dialog and the work before the work runs, so a test
 * can act at each Progress step.
 */
#include "admin/BackupCommands.h"
#include "admin/BackupWork.h"
#include "store/CardFile.h"
#include "store/MasterFile.h"
#include "support/Fakes.h"
#include "timeclock/DayRoutine.h"
#include "timeclock/PunchEngine.h"
#include "timeclock/Startup.h"

#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// An unreadable or missing file gives an empty array, so comparisons against expected bytes fail
// instead of throwing.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// 中止 as the user presses it.
void PressCancel(QProgressDialog& dialog) {
    // Matching on the button's text and clicking it sends the cancel through the dialog's own
    // button, the same path a user's click takes.
    const auto buttons = dialog.findChildren<QPushButton*>();
    for (QPushButton* b : buttons)
        if (b->text() == u"中止"_s)
            b->click();
}

// The board's side of a punch: the boxes told; every question answered No.
class TellingUi : public PunchUi {
public:
    // Every Tell is kept in order; punchMeanwhile expects none during a backup and exactly one
    // during a restore.
    QList<PunchMessage> told;
    bool Ask(const PunchMessage&) override { return false; }
    void Tell(const PunchMessage& m) override { told << m; }
    void OpenCard(int) override {}
    void PlaySound(bool) override {}
    void ReportSaveError(const QString&) override {}
};

// Its overrides do nothing, so RecountBoard, DayRoutine and the engine can run without a window on
// screen.
class QuietBoard : public BoardView {
public:
    void ShowCounts(const QString&) override {}
    void RepaintBoard() override {}
};

// A data folder with the master file and one card, and the commands over it.
struct Rig {
    // Must stay the first member: the initialisers below build their paths from it, and members
    // are initialised in declaration order.
    QTemporaryDir tmp;
    // The safety folder is derived from the data folder; backup() checks that it comes out as
    // P/Backup beside DAT.
    BackupPlaces places{tmp.filePath(u"P/DAT"_s), tmp.filePath(u"P/Share"_s),
                        SafetyFolderFor(tmp.filePath(u"P/DAT"_s)), QString(), QString()};
    // The fixed time 17:30:05 on 2026-12-16 is what makes the suggested name
    // Pontrec-backup-20261216-173005.zip and the pre-restore zip's stamp.
    ManualClock clock{QDateTime(QDate(2026, 12, 16), QTime(17, 30, 5))};
    FakeMessages messages;
    FakeFileDialogs dialogs;
    // Declared last so that places, clock and the fakes already exist when it takes them; Docs is
    // the folder the first save dialog opens in.
    BackupCommands commands{places, tmp.filePath(u"Docs"_s), clock, messages, dialogs, {}};

    Rig() {
        // SaveMaster writes into the folder, so the folder has to exist first.
        QDir().mkpath(places.data);
        TTCH m;
        m.SetInUse(101, true);
        SaveMaster(places.data, m);
        CardBuffer b(places.data);
        CardRecord c;
        c.header.employeeNo = 101;
        c.header.displayName = u"青木"_s;
        b.Put(c);
        b.SaveCard();
    }
    // The one card whose bytes the tests change and compare, to tell whether a restore took
    // effect.
    QString Card() const { return QDir(places.data).filePath(u"TC101.dat"_s); }
};
} // namespace

class TestBackupCommands : public QObject {
    Q_OBJECT
private slots:
    void backup();
    void restore_data();
    void restore();
    void progress_data();
    void progress();
    void punchMeanwhile_data();
    void punchMeanwhile();
};

// Walks one Rig through a cancel, two refused targets and a successful backup, counting the
// message boxes cumulatively.
void TestBackupCommands::backup() {
    Rig r;
    QCOMPARE(r.places.safety, r.tmp.filePath(u"P/Backup"_s));
    // No queued answer makes the save dialog cancel: it returns false and shows no box, but the
    // dialog's folder, name and suffix are still recorded.
    QVERIFY(!r.commands.RunBackup(nullptr)); // cancelled
    QCOMPARE(r.dialogs.saves.size(), 1);
    QCOMPARE(r.dialogs.saves[0].folder, r.tmp.filePath(u"Docs"_s));
    QCOMPARE(r.dialogs.saves[0].name, u"Pontrec-backup-20261216-173005.zip"_s);
    QCOMPARE(r.dialogs.saves[0].defaultSuffix, u"zip"_s);
    QVERIFY(r.messages.shown.isEmpty());

    // Not into the folders a restore replaces.
    const QString inside = QDir(r.places.data).filePath(u"b.zip"_s);
    // A target inside the data folder is refused with an error box, and no zip is written there.
    r.dialogs.answers = {inside};
    QVERIFY(!r.commands.RunBackup(nullptr));
    QVERIFY(!QFileInfo::exists(inside));
    QCOMPARE(r.messages.shown.size(), 1);
    QCOMPARE(r.messages.shown[0].kind, MsgKind::Error);

    const QString target = r.tmp.filePath(u"USB/b.zip"_s);
    r.dialogs.answers = {target};
    QVERIFY(r.commands.RunBackup(nullptr));
    QVERIFY(QFileInfo::exists(target));
    QCOMPARE(r.messages.shown.size(), 2);
    QCOMPARE(r.messages.shown[1].kind, MsgKind::Information);
    QCOMPARE(r.messages.shown[1].helpContext, kBackupHelpContext);
    QVERIFY(r.messages.shown[1].text.contains(target));
    // The next dialog starts where the last file went.
    r.commands.RunBackup(nullptr);
    QCOMPARE(r.dialogs.saves.last().folder, r.tmp.filePath(u"USB"_s));

    // Nor into them through a link.
    QVERIFY(QFile::link(r.places.data, r.tmp.filePath(u"Link"_s)));
    const QString viaLink = r.tmp.filePath(u"Link/c.zip"_s);
    r.dialogs.answers = {viaLink};
    // Earlier calls have already left boxes, so only the count added by this call is checked.
    const qsizetype boxes = r.messages.shown.size();
    QVERIFY(!r.commands.RunBackup(nullptr));
    QVERIFY(!QFileInfo::exists(viaLink));
    QCOMPARE(r.messages.shown.size(), boxes + 1);
    QCOMPARE(r.messages.shown.last().kind, MsgKind::Error);
}

void TestBackupCommands::restore_data() {
    QTest::addColumn<QString>("chosen"); // "", "damaged" or "good"
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QList<MsgKind>>("kinds");
    QTest::addColumn<bool>("restored");
    // With no file chosen, nothing is asked or shown and nothing is restored.
    QTest::newRow("cancelled") << QString() << QList<int>{} << QList<MsgKind>{} << false;
    QTest::newRow("damaged, no question")
        << u"damaged"_s << QList<int>{} << QList<MsgKind>{MsgKind::Error} << false;
    QTest::newRow("answered No") << u"good"_s << QList<int>{MsgNo}
                                 << QList<MsgKind>{MsgKind::Confirmation} << false;
    QTest::newRow("answered Yes") << u"good"_s << QList<int>{MsgYes}
                                  << QList<MsgKind>{MsgKind::Confirmation, MsgKind::Information}
                                  << true;
}

// Each row starts from a good zip and a card changed after it, so only a completed restore brings
// the card back.
void TestBackupCommands::restore() {
    QFETCH(QString, chosen);
    QFETCH(QList<int>, answers);
    QFETCH(QList<MsgKind>, kinds);
    QFETCH(bool, restored);
    Rig r;
    const QString good = r.tmp.filePath(u"USB/good.zip"_s);
    QVERIFY(WriteBackup(r.places.data, r.places.share, good).ok());
    const QString damaged = r.tmp.filePath(u"USB/damaged.zip"_s);
    // The good zip minus its last 40 bytes, which the restore must reject before asking the
    // question.
    QVERIFY(SaveFileBytes(damaged, Bytes(good).chopped(40)));
    // A change after the backup, which only a restore takes back.
    QVERIFY(SaveFileBytes(r.Card(), "changed"));

    if (chosen == u"good"_s)
        r.dialogs.answers = {good};
    else if (chosen == u"damaged"_s)
        r.dialogs.answers = {damaged};
    // Consumed by the confirmation box; an empty list only works for rows where no question comes.
    r.messages.answers = answers;
    // The zip restored from, which the log names; nothing when the data stayed.
    QCOMPARE(r.commands.RunRestore(nullptr), restored ? good : QString());
    QList<MsgKind> shown;
    for (const ShownMessage& m : r.messages.shown) {
        shown << m.kind;
        QCOMPARE(m.helpContext, kBackupHelpContext);
    }
    QCOMPARE(shown, kinds);
    // The open dialog is shown once in every row, the cancelled one included.
    QCOMPARE(r.dialogs.opens, QStringList{u"バックアップから復元"_s});
    QCOMPARE(Bytes(r.Card()) == "changed", !restored);
    // The safety folder only comes into being when the pre-restore zip is written, which happens
    // only when the data is actually replaced.
    QCOMPARE(QFileInfo::exists(r.places.safety), restored);
    if (chosen == u"good"_s)
        QVERIFY(r.messages.shown[0].text.contains(u"good.zip"_s));
    if (restored)
        QVERIFY(r.messages.shown[1].text.contains(QDir::toNativeSeparators(
            r.places.safety + u"/Pontrec-before-restore-20261216-173005.zip"_s)));
}

void TestBackupCommands::progress_data() {
    QTest::addColumn<bool>("restore");
    // Phases are passed as ints so that -1 can mean "never".
    QTest::addColumn<int>("cancelIn"); // the phase at whose first step 中止 is pressed; -1: never
    QTest::newRow("backup") << false << -1;
    QTest::newRow("backup, cancelled reading") << false << int(WorkProgress::Reading);
    QTest::newRow("restore") << true << -1;
    QTest::newRow("restore, cancelled checking") << true << int(WorkProgress::Checking);
    QTest::newRow("restore, cancelled writing") << true << int(WorkProgress::Writing);
}

// The work runs behind a dialog that shows and counts; the work is held at each step, and
// 中止 stops a backup without a zip, a restore with the data as they were.
void TestBackupCommands::progress() {
    QFETCH(bool, restore);
    QFETCH(int, cancelIn);
    Rig r;
    const QString zip = r.tmp.filePath(u"USB/b.zip"_s);
    if (restore) {
        QVERIFY(WriteBackup(r.places.data, r.places.share, zip).ok());
        QVERIFY(SaveFileBytes(r.Card(), "changed"));
        r.messages.answers = {MsgYes};
    }
    r.dialogs.answers = {zip};
    int steps = 0, hidden = 0, miscounted = 0;
    bool stopShown = false;
    qint64 most = 0;
    QList<int> phases;
    // The hook receives the dialog and the work before the work starts, so the connection is in
    // place for the first step.
    r.commands.SetWorkWatch([&](QProgressDialog& dialog, BackupWork& work) {
        // A held work waits after each Progress until Resume; the handler resumes at every step,
        // so the checks run while the dialog is up.
        work.SetHoldEachStep(true);
        QObject::connect(&work, &BackupWork::Progress, &dialog,
                         [&, d = &dialog, w = &work](int phase, qint64 done, qint64 total) {
                             ++steps;
                             hidden += d->isVisible() ? 0 : 1;
                             // A step counts as miscounted when the bar's value or maximum, or the
                             // label's "done / total", differs from what the signal carries.
                             miscounted += d->value() == done && d->maximum() == total &&
                                                   d->labelText().contains(
                                                       u"%1 / %2"_s.arg(done).arg(total))
                                               ? 0
                                               : 1;
                             most = std::max(most, done);
                             // Cancel is pressed at most once, at the first step of the chosen
                             // phase.
                             if (!phases.contains(phase)) {
                                 phases << phase;
                                 if (phase == cancelIn) {
                                     PressCancel(*d);
                                     // Up until the work has stopped, saying so.
                                     stopShown = d->isVisible() &&
                                                 d->labelText() == u"中止しています…"_s;
                                 }
                             }
                             w->Resume();
                         });
    });
    // Both commands are reduced to "the zip path or empty", so a single comparison covers backup
    // and restore.
    const QString result = restore ? r.commands.RunRestore(nullptr)
                                   : QString(r.commands.RunBackup(nullptr) ? zip : QString());
    const bool cancelled = cancelIn >= 0;
    QVERIFY(steps > 0);
    QCOMPARE(hidden, 0);
    QCOMPARE(miscounted, 0);
    QVERIFY(most >= 1);
    // The last phase seen is the cancelled one: no later phase began after 中止.
    QVERIFY(!cancelled || phases.last() == cancelIn); // nothing after the phase stopped
    QCOMPARE(stopShown, cancelled);
    QCOMPARE(result, cancelled ? QString() : zip);
    QCOMPARE(r.messages.shown.last().text.contains(u"中止"_s), cancelled);
    if (restore) {
        QCOMPARE(Bytes(r.Card()) == "changed", cancelled);
        // A completed restore leaves exactly one pre-restore zip; a cancelled one writes none.
        QCOMPARE(QDir(r.places.safety).entryList(QDir::Files).size(), cancelled ? 0 : 1);
        // Whether finished or cancelled, no working folder is left beside the data folder.
        QVERIFY(!QFileInfo::exists(r.places.data + u".restoring"_s));
    } else {
        // Listed with Hidden as well, so a cancelled backup must leave no hidden partial file
        // behind either.
        QCOMPARE(QDir(r.tmp.filePath(u"USB"_s)).entryList(QDir::Files | QDir::Hidden),
                 cancelled ? QStringList() : QStringList{u"b.zip"_s});
    }
}

// The board beside the commands: a real punch engine over the same data folder. A key pressed
// while a backup runs is punched (the zip holds the card as it was before or after it); one
// pressed while a restore replaces the data is refused with a box that says why, and the
// restored card is the backup's. A second command asked for meanwhile does not start.
void TestBackupCommands::punchMeanwhile_data() {
    QTest::addColumn<bool>("restore");
    QTest::newRow("backup") << false;
    QTest::newRow("restore") << true;
}

void TestBackupCommands::punchMeanwhile() {
    QFETCH(bool, restore);
    Rig r;
    // A master with its year and month, plus a card with key A in row 1, gives the engine a board
    // on which key A punches 101.
    TTCH m;
    m.year = 2026;
    m.month = 12;
    m.SetInUse(101, true);
    QVERIFY(SaveMaster(r.places.data, m));
    {
        CardBuffer b(r.places.data);
        CardRecord c;
        c.header.employeeNo = 101;
        c.header.keyCode = u'A';
        c.header.row = 1;
        c.header.displayName = u"青木"_s;
        b.Put(c);
        QVERIFY(b.SaveCard());
    }
    const QString zip = r.tmp.filePath(u"USB/b.zip"_s);
    if (restore) {
        QVERIFY(WriteBackup(r.places.data, r.places.share, zip).ok());
        r.messages.answers = {MsgYes};
    }
    // Taken after any restore backup was written, so in the restore case it equals the zip's card.
    const QByteArray cardBefore = Bytes(r.Card());
    RecorderState s(r.places.data);
    const QDateTime now = r.clock.Now();
    // The recorder state is loaded, counted and put through the day routine the same way start-up
    // does, before it is switched to clock-in.
    QCOMPARE(LoadInstallation(s, now).status, StartupStatus::Loaded);
    QuietBoard view;
    RecountBoard(s, &view);
    DayRoutineHooks hooks;
    DayRoutine(s, now, hooks, &view);
    s.mode = Mode::ClockIn;
    TellingUi ui;
    PunchEngine engine(s, ui, &view);
    QList<bool> replacing;
    // Mirrors the command's replacing phase into s.restoring; that flag is what lets the engine
    // refuse a key during a restore.
    r.commands.SetReplacingWatch([&](bool on) {
        replacing << on;
        s.restoring = on;
    });
    r.dialogs.answers = {zip};
    int runs = 0;
    bool againStarted = true;
    r.commands.SetWorkWatch([&](QProgressDialog& dialog, BackupWork& work) {
        // The key is pressed during the backup, or during the restore's own work (not
        // during its check, before the question).
        const bool pressHere = ++runs == (restore ? 2 : 1);
        work.SetHoldEachStep(true);
        QObject::connect(&work, &BackupWork::Progress, &dialog, [&, pressHere, w = &work] {
            // Acts once: before any box has been told and before any punch has been recorded.
            if (pressHere && ui.told.isEmpty() && s.undo.employeeNo == 0) {
                QVERIFY(r.commands.Busy());
                const qsizetype asked = r.dialogs.answers.size();
                // A second command counts as started if it returned true or used up a queued file
                // answer, that is, if it got as far as asking for a file.
                againStarted = r.commands.RunBackup(nullptr) ||
                               r.dialogs.answers.size() != asked;
                engine.PunchKey(u'A', now);
                if (!restore)
                    QVERIFY(s.undo.employeeNo == 101);
            }
            w->Resume();
        });
    });
    const bool ran = restore ? !r.commands.RunRestore(nullptr).isEmpty()
                             : r.commands.RunBackup(nullptr);
    QVERIFY(ran);
    QVERIFY(!r.commands.Busy());
    QVERIFY(!againStarted);
    QVERIFY(r.messages.Texts().contains(
        u"バックアップまたは復元を実行しています。終わってから、もう一度選んでください。"_s));
    QVERIFY(!s.restoring);
    if (restore) {
        QCOMPARE(replacing, (QList<bool>{true, false}));
        QCOMPARE(ui.told.size(), 1);
        QCOMPARE(ui.told[0].header, u"青木 さんの 出勤 の入力について"_s);
        QCOMPARE(ui.told[0].line1, kRestoringText);
        // The refused punch left no trace: the restored card is byte for byte the backup's.
        QCOMPARE(Bytes(r.Card()), cardBefore);
    } else {
        QVERIFY(replacing.isEmpty());
        QVERIFY(ui.told.isEmpty());
        const QByteArray punched = Bytes(r.Card());
        QVERIFY(punched != cardBefore);
        CardBuffer b(r.places.data);
        QVERIFY(b.LoadCard(101));
        QCOMPARE(b.Card().Current().Time(1, 16), quint16(11730));
        // The zip's card is whole: as it was before the punch or after it.
        BackupContents contents;
        // The zip is read back through the restore's own check, which fills contents with its
        // files.
        QVERIFY(CheckBackupFile(zip, {}, &contents).ok());
        QByteArray zipped;
        for (const BackupFile& f : contents.data)
            if (f.name == u"TC101.dat"_s)
                zipped = f.bytes;
        QVERIFY(zipped == cardBefore || zipped == punched);
    }
}

QTEST_MAIN(TestBackupCommands)
#include "tst_backup_commands.moc"
