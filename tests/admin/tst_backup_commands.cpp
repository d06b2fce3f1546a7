#include "admin/BackupCommands.h"
#include "store/CardFile.h"
#include "store/MasterFile.h"
#include "support/Fakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A data folder with the master file and one card, and the commands over it.
struct Rig {
    QTemporaryDir tmp;
    BackupPlaces places{tmp.filePath(u"P/DAT"_s), tmp.filePath(u"P/Share"_s),
                        SafetyFolderFor(tmp.filePath(u"P/DAT"_s)), QString(), QString()};
    ManualClock clock{QDateTime(QDate(2026, 12, 16), QTime(17, 30, 5))};
    FakeMessages messages;
    FakeFileDialogs dialogs;
    BackupCommands commands{places, tmp.filePath(u"Docs"_s), clock, messages, dialogs, {}};

    Rig() {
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
    QString Card() const { return QDir(places.data).filePath(u"TC101.dat"_s); }
};
} // namespace

class TestBackupCommands : public QObject {
    Q_OBJECT
private slots:
    void backup();
    void restore_data();
    void restore();
};

void TestBackupCommands::backup() {
    Rig r;
    QCOMPARE(r.places.safety, r.tmp.filePath(u"P/Backup"_s));
    QVERIFY(!r.commands.RunBackup(nullptr)); // cancelled
    QCOMPARE(r.dialogs.saves.size(), 1);
    QCOMPARE(r.dialogs.saves[0].folder, r.tmp.filePath(u"Docs"_s));
    QCOMPARE(r.dialogs.saves[0].name, u"Pontrec-backup-20261216-173005.zip"_s);
    QCOMPARE(r.dialogs.saves[0].defaultSuffix, u"zip"_s);
    QVERIFY(r.messages.shown.isEmpty());

    // Not into the folders a restore replaces.
    const QString inside = QDir(r.places.data).filePath(u"b.zip"_s);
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
    QTest::newRow("cancelled") << QString() << QList<int>{} << QList<MsgKind>{} << false;
    QTest::newRow("damaged, no question")
        << u"damaged"_s << QList<int>{} << QList<MsgKind>{MsgKind::Error} << false;
    QTest::newRow("answered No") << u"good"_s << QList<int>{MsgNo}
                                 << QList<MsgKind>{MsgKind::Confirmation} << false;
    QTest::newRow("answered Yes") << u"good"_s << QList<int>{MsgYes}
                                  << QList<MsgKind>{MsgKind::Confirmation, MsgKind::Information}
                                  << true;
}

void TestBackupCommands::restore() {
    QFETCH(QString, chosen);
    QFETCH(QList<int>, answers);
    QFETCH(QList<MsgKind>, kinds);
    QFETCH(bool, restored);
    Rig r;
    const QString good = r.tmp.filePath(u"USB/good.zip"_s);
    QVERIFY(WriteBackup(r.places.data, r.places.share, good).ok());
    const QString damaged = r.tmp.filePath(u"USB/damaged.zip"_s);
    QVERIFY(SaveFileBytes(damaged, Bytes(good).chopped(40)));
    // A change after the backup, which only a restore takes back.
    QVERIFY(SaveFileBytes(r.Card(), "changed"));

    if (chosen == u"good"_s)
        r.dialogs.answers = {good};
    else if (chosen == u"damaged"_s)
        r.dialogs.answers = {damaged};
    r.messages.answers = answers;
    // The zip restored from, which the log names; nothing when the data stayed.
    QCOMPARE(r.commands.RunRestore(nullptr), restored ? good : QString());
    QList<MsgKind> shown;
    for (const ShownMessage& m : r.messages.shown) {
        shown << m.kind;
        QCOMPARE(m.helpContext, kBackupHelpContext);
    }
    QCOMPARE(shown, kinds);
    QCOMPARE(r.dialogs.opens, QStringList{u"バックアップから復元"_s});
    QCOMPARE(Bytes(r.Card()) == "changed", !restored);
    QCOMPARE(QFileInfo::exists(r.places.safety), restored);
    if (chosen == u"good"_s)
        QVERIFY(r.messages.shown[0].text.contains(u"good.zip"_s));
    if (restored)
        QVERIFY(r.messages.shown[1].text.contains(QDir::toNativeSeparators(
            r.places.safety + u"/Pontrec-before-restore-20261216-173005.zip"_s)));
}

QTEST_GUILESS_MAIN(TestBackupCommands)
#include "tst_backup_commands.moc"
