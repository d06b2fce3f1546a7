// Loading all 108 full cards through CardBuffer::LoadCard against reading their raw bytes,
// and one SaveCard against a bare QSaveFile write of the same bytes.
#include "BenchCards.h"
#include "store/CardFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CardBuffer writer(dir.path());
    // The 108 cards, for employees 101 to 208, are saved one by one; any failed save ends the run
    // with 1 before any timing.
    for (int n = 101; n <= 208; ++n) {
        writer.Put(bench::FullCard(n));
        if (!writer.SaveCard().ok)
            return 1;
    }
    // This prints the size of the file that the save rounds below later write over.
    std::printf("card file size: %lld bytes\n",
                (long long)QFileInfo(dir.filePath(u"TC150.dat"_s)).size());

    // sink collects the bytes read, the load results and the save results, so the timed work has
    // an effect; main returns 1 if it is still zero.
    qint64 sink = 0;
    const double raw = bench::MedianMs(51, [&] {
        for (int n = 101; n <= 208; ++n) {
            QFile f(QDir(dir.path()).filePath(CardFileName(n)));
            f.open(QIODevice::ReadOnly);
            sink += f.readAll().size();
        }
    });
    const double load = bench::MedianMs(51, [&] {
        // A new CardBuffer is made each round, so no round starts from what an earlier round left
        // in the buffer.
        CardBuffer b(dir.path());
        for (int n = 101; n <= 208; ++n)
            sink += b.LoadCard(n);
    });
    std::printf("load 108 cards: LoadCard %.3f ms, raw read %.3f ms\n", load, raw);

    // The bare rounds write the same encoded card to the same path that SaveCard of card 150
    // writes, so the two times compare like for like.
    const QByteArray bytes = EncodeCard(bench::FullCard(150));
    const QString path = QDir(dir.path()).filePath(u"TC150.dat"_s);
    const double bare = bench::MedianMs(101, [&] {
        QSaveFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.commit();
    });
    CardBuffer one(dir.path());
    one.Put(bench::FullCard(150));
    const double save = bench::MedianMs(101, [&] { sink += one.SaveCard().ok; });
    std::printf("save one card: SaveCard %.3f ms, bare QSaveFile %.3f ms\n", save, bare);
    // Both ratios are time through CardBuffer over the bare file operation, median against median.
    std::printf("bench_store load ratio %.2f (target <= 3)\n", load / raw);
    std::printf("bench_store save ratio %.2f (target <= 1.5)\n", save / bare);
    return sink > 0 ? 0 : 1;
}
