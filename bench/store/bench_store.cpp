// Loading all 108 full cards through CardBuffer::LoadCard against reading their raw bytes,
// and one SaveCard against a bare QSaveFile write of the same bytes.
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
CardRecord FullCard(int n) {
    CardRecord c;
    c.header.employeeNo = quint8(n);
    c.header.keyCode = quint16(48 + n - 101);
    c.header.column = (n - 101) / 20;
    c.header.row = (n - 101) % 20 + 1;
    c.header.displayName = u"山田%1"_s.arg(n);
    c.header.legalName = u"山田 太郎 営業部主任"_s;
    c.header.memo = u"社員番号 %1 内線 2%1"_s.arg(n);
    for (auto& m : c.months)
        for (int d = 1; d <= 31; ++d) {
            m.Time(1, d) = 10830;
            m.Time(2, d) = 11745;
            m.Time(3, d) = 11900;
            m.Time(4, d) = 12130;
            m.memoColumn[d - 1] = d % 7 ? u"有休"_s : u"休"_s;
            m.remarksColumn[d - 1] = u"外出 %1件"_s.arg(d);
        }
    return c;
}

template <typename F> double MedianMs(int rounds, F f) {
    std::vector<double> t;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        t.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CardBuffer writer(dir.path());
    for (int n = 101; n <= 208; ++n) {
        writer.Put(FullCard(n));
        if (!writer.SaveCard().ok)
            return 1;
    }
    std::printf("card file size: %lld bytes\n",
                (long long)QFileInfo(dir.filePath(u"TC150.dat"_s)).size());

    qint64 sink = 0;
    const double raw = MedianMs(51, [&] {
        for (int n = 101; n <= 208; ++n) {
            QFile f(QDir(dir.path()).filePath(CardFileName(n)));
            f.open(QIODevice::ReadOnly);
            sink += f.readAll().size();
        }
    });
    const double load = MedianMs(51, [&] {
        CardBuffer b(dir.path());
        for (int n = 101; n <= 208; ++n)
            sink += b.LoadCard(n);
    });
    std::printf("load 108 cards: LoadCard %.3f ms, raw read %.3f ms, ratio %.2f (target <= 3)\n",
                load, raw, load / raw);

    const QByteArray bytes = EncodeCard(FullCard(150));
    const QString path = QDir(dir.path()).filePath(u"TC150.dat"_s);
    const double bare = MedianMs(101, [&] {
        QSaveFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.commit();
    });
    CardBuffer one(dir.path());
    one.Put(FullCard(150));
    const double save = MedianMs(101, [&] { sink += one.SaveCard().ok; });
    std::printf("save one card: SaveCard %.3f ms, bare QSaveFile %.3f ms, ratio %.2f (target <= 1.5)\n",
                save, bare, save / bare);
    return sink > 0 ? 0 : 1;
}
