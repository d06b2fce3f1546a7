// A punch through the real main window with the automatic HTML output on against the same
// punch with it off, 108 employees on the board; and the page's output alone against a bare
// card save.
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
class SilentMessages : public MessageService {
public:
    int Show(const QString&, MsgKind, int, int, QWidget*) override { return MsgOk; }
};
class SilentDialog : public PunchDialogService {
public:
    bool Ask(const PunchMessage&) override { return true; }
    void Tell(const PunchMessage&) override {}
};
class NoHelp : public HelpService {
public:
    void ShowHelp(int) override {}
};

CardRecord FullCard(int n, int key) {
    CardRecord c;
    c.header.employeeNo = quint8(n);
    c.header.keyCode = quint16(key);
    c.header.column = (n - 101) / 20;
    c.header.row = (n - 101) % 20 + 1;
    c.header.displayName = u"山田%1"_s.arg(n);
    c.header.legalName = u"山田 太郎 営業部主任"_s;
    for (auto& m : c.months)
        for (int d = 1; d <= 31; ++d) {
            m.Time(1, d) = 10830;
            m.Time(2, d) = 11745;
            m.Time(3, d) = 11900;
            m.Time(4, d) = 12130;
            m.remarksColumn[d - 1] = u"外出 %1件"_s.arg(d);
        }
    for (int col = 1; col <= 4; ++col)
        c.Current().Time(col, 16) = 0; // today is still to be punched
    return c;
}

// 108 employees with the 108 keys in six groups, every card full.
void WriteInstallation(const QString& folder) {
    QDir().mkpath(folder);
    TTCH m;
    m.year = 2026;
    m.month = 12;
    m.numPadKeys = m.shiftKeys = true;
    for (int g = 0; g < 6; ++g)
        m.groupNames[g] = u"グループ%1"_s.arg(g + 1);
    CardBuffer b(folder);
    const QStringList keys = KeyTableEntries();
    for (int i = 0; i < 108; ++i) {
        const int n = 101 + i;
        m.SetInUse(n, true);
        b.Put(FullCard(n, keys[i].left(3).trimmed().toInt()));
        b.SaveCard();
    }
    SaveMaster(folder, m);
}

// One installation with its window; the HTML output on or off.
struct Recorder {
    Folders folders;
    MemorySettingsStore settings;
    SilentMessages messages;
    NoHelp help;
    SilentDialog dialog;
    RecorderContext ctx;
    std::unique_ptr<TfTC> w;

    Recorder(const QString& root, Clock& clock, bool autoHtml) {
        folders = Folders::From(root + u"/docs"_s, root + u"/local"_s);
        WriteInstallation(folders.data);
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

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The folder to work in may be given (to compare storage); a temporary one by default.
    QTemporaryDir tmp(argc > 1 ? QString::fromLocal8Bit(argv[1]) + u"/bench_html-XXXXXX"_s
                               : QDir::tempPath() + u"/bench_html-XXXXXX"_s);
    ManualClock clock(QDateTime(QDate(2026, 12, 16), QTime(8, 30)));
    Recorder off(tmp.filePath(u"off"_s), clock, false);
    Recorder on(tmp.filePath(u"on"_s), clock, true);
    for (Recorder* r : {&off, &on}) {
        if (!r->w->Start())
            return 1;
        r->w->show();
        if (!QTest::qWaitForWindowExposed(r->w.get()))
            return 1;
    }
    QApplication::processEvents();
    HtmlOutput& html = on.w->Html()->Output();
    const QString page = html.Settings().outputPath;
    const QDateTime startPage = QFileInfo(page).lastModified();
    if (!startPage.isValid())
        return 1; // the start-up page is missing
    int writes = 0;

    const QList<int> qtKeys = [] {
        QList<int> k;
        for (int d = 0; d <= 9; ++d)
            k << Qt::Key_0 + d;
        for (int i = 0; i < 26; ++i)
            k << Qt::Key_A + i;
        return k;
    }();
    // Four rounds (in, out, in, out: two pairs a day) of 36 punches in each window, the two
    // windows taking turns so that both see the same machine; the medians are compared.
    QElapsedTimer t;
    std::vector<double> offTimes, onTimes;
    for (int round = 0; round < 4; ++round) {
        clock.Advance(60000);
        for (Recorder* r : {&off, &on}) {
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
            // The page written after the round's last punch shows its count.
            if (r == &on) {
                const int in = round % 2 ? 0 : int(qtKeys.size());
                QFile f(page);
                f.open(QIODevice::ReadOnly);
                writes += DecodeText(f.readAll()).contains(InOutCountText(in, 108 - in));
            }
            const double ms = double(t.nsecsElapsed()) / 1e6 / qtKeys.size();
            (r == &off ? offTimes : onTimes).push_back(ms);
        }
    }
    int complete = 0;
    for (int n = 101; n <= 208; ++n)
        complete += on.w->State().todayFlags[n] == 0x78 && off.w->State().todayFlags[n] == 0x78;
    std::printf("employees with a full day punched in both windows: %d of %lld; rounds that "
                "left the page current %d of 4, page %lld bytes\n",
                complete, (long long)qtKeys.size(), writes, (long long)QFileInfo(page).size());
    const double a = Median(offTimes), b = Median(onTimes);
    std::printf("punch through the main window: automatic HTML off %.3f ms, on %.3f ms, "
                "ratio %.2f (target <= 1.5)\n",
                a, b, b / a);

    // The output alone (snapshot, conversion, encoding, QSaveFile) against a bare card save.
    const int n = 200;
    std::vector<double> outs, saves;
    const QByteArray card = EncodeCard(FullCard(150, 65));
    const QString bare = QDir(on.folders.data).filePath(u"bare.dat"_s);
    for (int rep = 0; rep < 5; ++rep) {
        t.restart();
        for (int i = 0; i < n; ++i)
            html.OutputBoardHtml(SnapshotOfBoard(on.w->State()));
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
                Median(outs), Median(saves), Median(outs) / Median(saves));
    // The part that is not the file write: the board taken, the page made and encoded.
    std::vector<double> makes;
    qsizetype size = 0;
    for (int rep = 0; rep < 5; ++rep) {
        t.restart();
        for (int i = 0; i < n; ++i)
            size +=
                EncodeHtmlPage(ConvertTemplateLines(html.Template(), SnapshotOfBoard(on.w->State()),
                                                    clock.Now()),
                               html.Template().outputCodePage, true)
                    .size();
        makes.push_back(double(t.nsecsElapsed()) / 1e6 / n);
    }
    std::printf("of which making the page (no file): %.3f ms (%lld bytes)\n", Median(makes),
                (long long)(size / (5 * n)));
    return 0;
}
