// A punch through the real main window with the automatic HTML output on against the same
// punch with it off, 108 employees on the board; and the page's output alone against a bare
// card save.
#include "BenchRecorder.h"
#include "base/Clock.h"
#include "base/CodePage.h"
#include "base/Settings.h"
#include "htmlout/BoardSnapshot.h"
#include "htmlout/HtmlCommands.h"
#include "htmlout/HtmlOutput.h"
#include "htmlout/HtmlPage.h"
#include "recorder/UeTC.h"
#include "store/CardFile.h"
#include "store/MasterFile.h"
#include "timeclock/KeyTable.h"
#include "timeclock/UYMSG.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// One installation with its window; the HTML output on or off.
struct Recorder {
    Folders folders;
    MemorySettingsStore settings;
    bench::SilentMessages messages;
    bench::NoHelp help;
    bench::SilentDialog dialog;
    RecorderContext ctx;
    std::unique_ptr<TfTC> w;

    Recorder(const QString& root, Clock& clock, bool autoHtml) {
        folders = Folders::From(root + u"/docs"_s, root + u"/local"_s);
        bench::WriteInstallation(folders.data, 2026, 12, true);
        QDir().mkpath(folders.documents);
        settings.SetValue(u"Set"_s, u"Ho"_s, autoHtml);
        settings.SetValue(u"Set"_s, u"Hau"_s, autoHtml);
        ctx.clock = &clock;
        ctx.settings = &settings;
        ctx.messages = &messages;
        ctx.help = &help;
        ctx.folders = folders;
        w = std::make_unique<TfTC>(ctx);
        w->SetPunchDialog(&dialog);
    }
};

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The folder to work in may be given (to compare storage); a temporary one by default.
    QTemporaryDir tmp(argc > 1 ? QString::fromLocal8Bit(argv[1]) + u"/bench_html-XXXXXX"_s
                               : QDir::tempPath() + u"/bench_html-XXXXXX"_s);
    const QList<int> qtKeys = [] {
        QList<int> k;
        for (int d = 0; d <= 9; ++d)
            k << Qt::Key_0 + d;
        for (int i = 0; i < 26; ++i)
            k << Qt::Key_A + i;
        return k;
    }();
    // Five installations, each with a window with the output off and one with it on. In each,
    // four rounds (in, out, in, out: two pairs a day) of 36 punches per window, the two windows
    // taking turns so that both see the same machine; the medians of the 20 rounds are compared.
    constexpr int kSets = 5;
    ManualClock clock(QDateTime(QDate(2026, 12, 16), QTime(8, 30)));
    std::unique_ptr<Recorder> off, on;
    QElapsedTimer t;
    std::vector<double> offTimes, onTimes;
    int complete = 0, current = 0;
    for (int set = 0; set < kSets; ++set) {
        on.reset();
        off.reset();
        clock.Set(QDateTime(QDate(2026, 12, 16), QTime(8, 30)));
        const QString folder = tmp.filePath(QString::number(set));
        off = std::make_unique<Recorder>(folder + u"/off"_s, clock, false);
        on = std::make_unique<Recorder>(folder + u"/on"_s, clock, true);
        for (Recorder* r : {off.get(), on.get()}) {
            if (!r->w->Start())
                return 1;
            r->w->show();
            if (!QTest::qWaitForWindowExposed(r->w.get()))
                return 1;
        }
        QApplication::processEvents();
        const QString page = on->w->Html()->Output().Settings().outputPath;
        if (!QFileInfo(page).lastModified().isValid())
            return 1; // the start-up page is missing
        for (int round = 0; round < 4; ++round) {
            clock.Advance(60000);
            for (Recorder* r : {off.get(), on.get()}) {
                // The mode keys are the window's shortcuts: they reach the active window only.
                r->w->activateWindow();
                if (!QTest::qWaitForWindowActive(r->w.get()))
                    return 1;
                QTest::keyClick(r->w.get(), round % 2 ? Qt::Key_F3 : Qt::Key_F2);
                QApplication::processEvents();
                t.restart();
                for (int key : qtKeys) {
                    QTest::keyClick(r->w.get(), Qt::Key(key));
                    QApplication::processEvents(); // the repaint
                }
                const double ms = double(t.nsecsElapsed()) / 1e6 / qtKeys.size();
                (r == off.get() ? offTimes : onTimes).push_back(ms);
                // The page written after the round's last punch shows its count.
                if (r == on.get()) {
                    const int in = round % 2 ? 0 : int(qtKeys.size());
                    QFile f(page);
                    f.open(QIODevice::ReadOnly);
                    current += DecodeText(f.readAll()).contains(InOutCountText(in, 108 - in));
                }
            }
        }
        for (int n = 101; n <= 208; ++n)
            complete +=
                on->w->State().todayFlags[n] == 0x78 && off->w->State().todayFlags[n] == 0x78;
    }
    HtmlOutput& html = on->w->Html()->Output();
    const QString page = html.Settings().outputPath;
    std::printf("employees with a full day punched in both windows: %d of %lld; rounds that "
                "left the page current %d of %d, page %lld bytes\n",
                complete, (long long)(kSets * qtKeys.size()), current, 4 * kSets,
                (long long)QFileInfo(page).size());
    const double a = bench::Median(offTimes), b = bench::Median(onTimes);
    std::printf("punch through the main window: automatic HTML off %.3f ms, on %.3f ms, "
                "ratio %.2f\n",
                a, b, b / a);

    // The output alone (snapshot, conversion, encoding, the file replaced) against a bare card
    // save through QSaveFile.
    const int n = 200;
    std::vector<double> outs, saves;
    const QByteArray card = EncodeCard(bench::OpenCard(150, 65));
    const QString bare = QDir(on->folders.data).filePath(u"bare.dat"_s);
    for (int rep = 0; rep < 5; ++rep) {
        t.restart();
        for (int i = 0; i < n; ++i)
            html.OutputBoardHtml(SnapshotOfBoard(on->w->State()));
        outs.push_back(double(t.nsecsElapsed()) / 1e6 / n);
        t.restart();
        for (int i = 0; i < n; ++i) {
            QSaveFile f(bare);
            f.open(QIODevice::WriteOnly);
            f.write(card);
            f.commit();
        }
        saves.push_back(double(t.nsecsElapsed()) / 1e6 / n);
    }
    std::printf("OutputBoardHtml alone: %.3f ms, bare QSaveFile card write: %.3f ms, "
                "ratio %.2f\n",
                bench::Median(outs), bench::Median(saves), bench::Median(outs) / bench::Median(saves));
    // The part that is not the file write: the board taken, the page made and encoded.
    std::vector<double> makes;
    qsizetype size = 0;
    for (int rep = 0; rep < 5; ++rep) {
        t.restart();
        for (int i = 0; i < n; ++i)
            size +=
                EncodeHtmlPage(ConvertTemplateLines(html.Template(), SnapshotOfBoard(on->w->State()),
                                                    clock.Now()),
                               html.Template().outputCodePage, true)
                    .size();
        makes.push_back(double(t.nsecsElapsed()) / 1e6 / n);
    }
    std::printf("of which making the page (no file): %.3f ms (%lld bytes)\n", bench::Median(makes),
                (long long)(size / (5 * n)));
    std::printf("bench_html punch with the page ratio %.2f (target <= 1.5)\n", b / a);
    return 0;
}
