// The programs as a logoff, a shutdown or Ctrl+C end them: the real binaries started over a
// home folder of their own, sent SIGTERM, SIGHUP or SIGINT, with and without a box open. The
// recorder's exit is that of F9: the file of every card of the day, "終了" in the log, the
// window settings; the exit status is 0.
#include "base/FileIO.h"
#include "cards/LogFile.h"
#include "store/CardFile.h"
#include "store/MasterFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace Qt::StringLiterals;

namespace {
// Whether the process has its own handler for each of the three signals yet (its start has
// got that far): the mask of caught signals in /proc.
bool CatchesExitSignals(qint64 pid) {
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:"))
            continue;
        const quint64 mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
        const quint64 wanted = (1ULL << (SIGTERM - 1)) | (1ULL << (SIGHUP - 1)) |
                               (1ULL << (SIGINT - 1));
        return (mask & wanted) == wanted;
    }
    return false;
}

QStringList LogEntries(const QString& path) {
    const auto bytes = ReadFileBytes(path);
    return bytes ? DecodeLogFile(*bytes) : QStringList();
}

struct Home {
    QTemporaryDir dir;
    QString Path(const QString& p) const { return dir.filePath(p); }
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, dir.path());
        env.insert(u"XDG_CONFIG_HOME"_s, Path(u".config"_s));
        env.insert(u"XDG_DATA_HOME"_s, Path(u".local/share"_s));
        env.insert(u"XDG_CACHE_HOME"_s, Path(u".cache"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, Path(u"run"_s));
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        return env;
    }
};
} // namespace

class TestExitSignals : public QObject {
    Q_OBJECT
private slots:
    void recorder_data();
    void recorder();
    void browse_data();
    void browse();
};

void TestExitSignals::recorder_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("box");
    for (const int s : {SIGTERM, SIGHUP, SIGINT})
        for (const bool box : {false, true})
            QTest::addRow("%s%s", strsignal(s), box ? ", a box open" : "") << s << box;
}

void TestExitSignals::recorder() {
    QFETCH(int, signal);
    QFETCH(bool, box);
    Home home;
    QVERIFY(QDir().mkpath(home.Path(u"run"_s)));
    QFile::setPermissions(home.Path(u"run"_s), QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner);
    const QString data = home.Path(u".local/share/Pontrec Rodo/Pontrec/DAT"_s);
    const QString saveAll = home.Path(u"saved"_s);
    QVERIFY(QDir().mkpath(data));
    QVERIFY(QDir().mkpath(saveAll));
    // One employee; the cards on this month, or, for the box, on a month long gone whose
    // shift stops (the archive cannot be made: a file has its name) and says so in a box.
    const QDate today = QDate::currentDate();
    TTCH m;
    m.year = quint16(box ? 2000 : today.year());
    m.month = quint16(box ? 1 : today.month());
    CardBuffer cards(data);
    CardRecord c;
    c.header.employeeNo = 101;
    c.header.keyCode = quint16('A');
    c.header.column = 0;
    c.header.row = 1;
    c.header.displayName = u"青木"_s;
    cards.Put(c);
    QVERIFY(cards.SaveCard());
    m.SetInUse(101, true);
    QVERIFY(SaveMaster(data, m));
    if (box)
        QVERIFY(SaveFileBytes(home.Path(u".local/share/Pontrec Rodo/Pontrec/Archive"_s), "x"));
    QVERIFY(QDir().mkpath(home.Path(u".config/Pontrec-Rodo"_s)));
    QFile conf(home.Path(u".config/Pontrec-Rodo/Pontrec.conf"_s));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("[Set]\nATsv=true\nATd=" + QFile::encodeName(saveAll) + "\n");
    conf.close();

    QProcess p;
    p.setProcessEnvironment(home.Environment());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(PONTREC_PROGRAM), {});
    QVERIFY(p.waitForStarted());
    const QString log = QDir(data).filePath(u"TC300.dat"_s);
    // Up and running: the log holds "起動" (and, for the box, the stop the box tells).
    const QString shown = box ? u"月替わり"_s : u"\t起動"_s;
    QTRY_VERIFY_WITH_TIMEOUT(LogEntries(log).join(u'\n').contains(shown), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(CatchesExitSignals(p.processId()), 5000);
    QVERIFY(!QFile::exists(QDir(saveAll).filePath(today.toString(u"yyMMdd"_s) + u".csv"_s)));
    ::kill(pid_t(p.processId()), signal);
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    // The day's file of every card, "終了" last in the log, the window's settings.
    QVERIFY(QFile::exists(QDir(saveAll).filePath(today.toString(u"yyMMdd"_s) + u".csv"_s)));
    const QStringList entries = LogEntries(log);
    QVERIFY(!entries.isEmpty());
    QVERIFY2(entries.last().endsWith(u"\t終了"_s), qPrintable(entries.last()));
    QVERIFY(conf.open(QIODevice::ReadOnly));
    const QByteArray settings = conf.readAll();
    QVERIFY2(settings.contains("[Wnd]") && settings.contains("fTCW="), settings.constData());
}

void TestExitSignals::browse_data() {
    QTest::addColumn<int>("signal");
    for (const int s : {SIGTERM, SIGHUP, SIGINT})
        QTest::addRow("%s", strsignal(s)) << s;
}

void TestExitSignals::browse() {
    QFETCH(int, signal);
    Home home;
    QVERIFY(QDir().mkpath(home.Path(u"run"_s)));
    QProcess p;
    p.setProcessEnvironment(home.Environment());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(TABULO_PROGRAM), {});
    QVERIFY(p.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(CatchesExitSignals(p.processId()), 20000);
    ::kill(pid_t(p.processId()), signal);
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestExitSignals)
#include "tst_exitsignals.moc"
