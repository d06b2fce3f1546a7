// A punch through the real main window (key event to card saved and board repainted) against
// the floor of a durable write of the same card: the bare write of a temporary, its fsync,
// the rename and the folder's fsync, the syncs no punch can do without; and the month change
// over 108 full cards against reading those files and writing them back on the same floor.
#include "BenchRecorder.h"
#include "store/CardFile.h"
#include "store/MasterFile.h"
#include "timeclock/DayRoutine.h"
#include "timeclock/KeyTable.h"
#include "timeclock/Startup.h"
#include "timeclock/UYMSG.h"
#include "recorder/UeTC.h"
#include "base/Clock.h"
#include "base/Settings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// The floor of a durable write: no checks, no recording, nothing but the system's calls.
void FloorWrite(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    const QByteArray temp = name + ".floor";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    [[maybe_unused]] const ssize_t n = ::write(fd, bytes.constData(), size_t(bytes.size()));
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.constData(), name.constData());
    const int dir =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
}
} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const Folders folders = Folders::From(tmp.filePath(u"docs"_s), tmp.filePath(u"local"_s));
    bench::WriteInstallation(folders.data, 2026, 12);

    ManualClock clock(QDateTime(QDate(2026, 12, 16), QTime(8, 30)));
    MemorySettingsStore settings;
    bench::SilentMessages messages;
    bench::NoHelp help;
    bench::SilentDialog dialog;
    RecorderContext ctx;
    ctx.clock = &clock;
    ctx.settings = &settings;
    ctx.messages = &messages;
    ctx.help = &help;
    ctx.folders = folders;
    TfTC w(ctx);
    w.SetPunchDialog(&dialog);
    if (!w.Start())
        return 1;
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return 1;
    QApplication::processEvents();

    // 47 main keys: each a clock-in for another employee (load, write, save, repaint).
    const QList<int> qtKeys = [] {
        QList<int> k;
        for (int d = 0; d <= 9; ++d)
            k << Qt::Key_0 + d;
        for (int i = 0; i < 26; ++i)
            k << Qt::Key_A + i;
        return k;
    }();
    // Four rounds (in, out, in, out: two pairs a day), each against as many bare writes;
    // the medians of the rounds are compared.
    const QByteArray bytes = EncodeCard(bench::OpenCard(150, 65));
    const QString path = QDir(folders.data).filePath(u"bare.dat"_s);
    QElapsedTimer t;
    std::vector<double> punches, bares, paints;
    for (int round = 0; round < 4; ++round) {
        QTest::keyClick(&w, round % 2 ? Qt::Key_F3 : Qt::Key_F2);
        clock.Advance(60000);
        qint64 painting = 0;
        t.restart();
        for (int key : qtKeys) {
            QTest::keyClick(&w, Qt::Key(key));
            const qint64 before = t.nsecsElapsed();
            QApplication::processEvents(); // the repaint
            painting += t.nsecsElapsed() - before;
        }
        punches.push_back(double(t.nsecsElapsed()) / 1e6 / qtKeys.size());
        paints.push_back(double(painting) / 1e6 / qtKeys.size());
        t.restart();
        for (int i = 0; i < qtKeys.size(); ++i)
            FloorWrite(path, bytes);
        bares.push_back(double(t.nsecsElapsed()) / 1e6 / qtKeys.size());
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return (v[1] + v[2]) / 2;
    };
    int complete = 0; // employees with all four columns of today written
    for (int n = 101; n <= 208; ++n)
        complete += w.State().todayFlags[n] == 0x78;
    std::printf("employees with a full day punched: %d of %lld\n", complete,
                (long long)qtKeys.size());
    const double punch = median(punches), bare = median(bares);
    std::printf("punch through the window: %.3f ms (of which repainting %.3f ms), floor (write, "
                "fsync, rename, folder fsync): %.3f ms\n",
                punch, median(paints), bare);

    // The same punches straight into the engine: no key event, no window.
    {
        class NullUi : public PunchUi {
        public:
            bool Ask(const PunchMessage&) override { return true; }
            void Tell(const PunchMessage&) override {}
            void OpenCard(int) override {}
            void PlaySound(bool) override {}
            void ReportSaveError(const QString&) override {}
        } ui;
        const QString folder3 = tmp.filePath(u"engine"_s);
        bench::WriteInstallation(folder3, 2026, 12);
        RecorderState es(folder3);
        LoadInstallation(es, clock.Now());
        es.mode = Mode::ClockIn;
        PunchEngine engine(es, ui, nullptr);
        t.restart();
        for (int i = 0; i < 47; ++i)
            engine.PunchKey(KeyTableEntries()[i].left(3).trimmed().toInt(), clock.Now());
        std::printf("engine alone: %.3f ms a punch\n", double(t.nsecsElapsed()) / 1e6 / 47);
    }

    // Month change over 108 full cards.
    const QString folder2 = tmp.filePath(u"month"_s);
    bench::WriteInstallation(folder2, 2026, 11);
    RecorderState s(folder2);
    LoadInstallation(s, QDateTime(QDate(2026, 11, 30), QTime(23, 0)));
    DayRoutineHooks hooks;
    t.restart();
    // The day routine of the new month's first midnight: the month change of every card.
    DayRoutine(s, QDateTime(QDate(2026, 12, 1), QTime(0, 0, 0, 50)), hooks, nullptr);
    const double monthChange = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    for (int n = 101; n <= 208; ++n) {
        const QString p = QDir(folder2).filePath(CardFileName(n));
        QFile in(p);
        in.open(QIODevice::ReadOnly);
        const QByteArray raw = in.readAll();
        in.close();
        FloorWrite(p, raw);
    }
    const double raw = double(t.nsecsElapsed()) / 1e6;
    std::printf("month change of 108 cards: %.2f ms, raw read and floor write: %.2f ms\n", monthChange,
                raw);
    std::printf("bench_punch punch ratio %.2f (target <= 2)\n", punch / bare);
    std::printf("bench_punch month change ratio %.2f (target <= 3)\n", monthChange / raw);
    return 0;
}
