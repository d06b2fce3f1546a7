// Opening the browse window on a card file of 108 employees (31 days) against opening it on
// an empty file, and loading a 1,000-line conversion table against reading it as plain CSV.
#include "BenchSilent.h"
#include "BenchTiming.h"
#include "browse/ConversionTable.h"
#include "browse/StartArgs.h"
#include "browse/UTabulo.h"
#include "base/FileIO.h"
#include "ui/Fonts.h"
#include "base/Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
class NullClipboard : public Clipboard {
public:
    std::optional<QString> Text() const override { return std::nullopt; }
    void SetText(const QString&) override {}
};
class NullFiles : public FileChooser {
public:
    std::optional<QString> OpenFile(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};
class NullShell : public Shell {
public:
    bool OpenFile(const QString&, const QString&) override { return true; }
};

QStringList CardFile(int employees, int days) {
    QStringList lines;
    for (int e = 0; e < employees; ++e) {
        lines << u"社員%1,,,,,,"_s.arg(e) << u"山田 太郎 営業部主任,,,,,,"_s
              << u"内線 2%1,,,,,,"_s.arg(e) << u"\"　 日\",メモ,出勤,退勤,出,退,備考"_s;
        for (int d = 1; d <= days; ++d)
            lines << u"\"03/%1 月\",有休,08:30,12:00,13:00,17:45,外出 %2件"_s
                         .arg(d, 2, 10, QChar(u'0'))
                         .arg(d);
        lines << QString();
    }
    return lines;
}

QStringList Table(int lines) {
    QStringList t{u"区分,丸め,コード"_s, u"0:00,0:00,A"_s};
    for (int i = 1; i < lines - 2; ++i)
        t << u"%1:%2,%1:%3,コード%4"_s.arg(i / 60 % 24)
                 .arg(i % 60, 2, 10, QChar(u'0'))
                 .arg(i % 60 / 15 * 15, 2, 10, QChar(u'0'))
                 .arg(i % 7);
    t << u"他,,X"_s;
    return t;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterFontSubstitutes();
    QTemporaryDir dir;
    const QString full = dir.filePath(u"full/TCJ00.csv"_s);
    const QString empty = dir.filePath(u"empty/TCJ00.csv"_s);
    QDir().mkpath(dir.filePath(u"full"_s));
    QDir().mkpath(dir.filePath(u"empty"_s));
    if (!SaveTextFile(full, CardFile(108, 31)) || !SaveFileBytes(empty, QByteArray()))
        return 1;

    MemorySettingsStore settings;
    NullClipboard clipboard;
    bench::SilentMessages messages;
    bench::NoHelp help;
    NullFiles files;
    NullShell shell;
    BrowseContext context{settings, clipboard, messages, help, files, shell, dir.path()};
    auto open = [&](const QString& path) {
        TJR window(ParseStartArgs({path, u"6"_s, u"31"_s}, dir.path()), context);
        window.show();
        QApplication::processEvents();
        if (window.TabCount() == 0 && path == full)
            std::exit(2);
    };
    open(full); // warm-up: fonts, styles
    // The two take turns, in processor time, so that the machine's other work counts for
    // neither.
    std::vector<double> emptyRuns, fullRuns;
    for (int round = 0; round < 21; ++round) {
        emptyRuns.push_back(bench::ThreadCpuMs([&] { open(empty); }));
        fullRuns.push_back(bench::ThreadCpuMs([&] { open(full); }));
    }
    const double emptyMs = bench::Median(emptyRuns), fullMs = bench::Median(fullRuns);
    std::printf("open empty card file          %8.3f ms (processor)\n", emptyMs);
    std::printf("open 108 employees x 31 days  %8.3f ms (processor)\n", fullMs);

    // Loading a table is reading a CSV file (bytes, decoding, lines, fields) and then checking
    // and keeping its rows: the floor is that reading in its plainest form, every line split
    // at its commas, and the figure what the table's rules add to it. (Reading the bare bytes
    // of 20 kilobytes costs a few system calls, a fraction of any decoding of them: its ratio
    // is shown, but no table could come near it.) Processor time of this thread, the three
    // taking turns, so that what else runs on the machine counts for none of them.
    const QString table = dir.filePath(u"hyo.csv"_s);
    if (!SaveTextFile(table, Table(1000)))
        return 1;
    ConversionTable t;
    qsizetype fields = 0;
    std::vector<double> bytesMs, csvMs, loadMs;
    for (int round = 0; round < 201; ++round) {
        bytesMs.push_back(bench::ThreadCpuMs([&] { (void)ReadFileBytes(table); }));
        csvMs.push_back(bench::ThreadCpuMs([&] {
            for (const QString& line : ReadTextFile(table).value_or(QStringList()))
                fields += line.split(u',').size();
        }));
        loadMs.push_back(bench::ThreadCpuMs([&] { t.LoadFile(table); }));
    }
    if (t.HasErrors() || fields != 201 * 3000)
        return 3;
    const double bytes = bench::Median(bytesMs), csv = bench::Median(csvMs),
                 load = bench::Median(loadMs);
    std::printf("read 1000-line table bytes    %8.3f ms (processor)\n", bytes);
    std::printf("read it as lines and fields   %8.3f ms (processor)\n", csv);
    std::printf("LoadTable 1000 lines          %8.3f ms (processor), %.1f times the bytes\n", load,
                load / bytes);
    std::printf("bench_browse open ratio %.2f (target <= 1.5)\n", fullMs / emptyMs);
    std::printf("bench_browse LoadTable ratio %.2f (target <= 3)\n", load / csv);
    return 0;
}
