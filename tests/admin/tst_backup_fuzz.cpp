// The zip reading of a restore under mutated input: a few thousand zips, each a real backup
// or a small handmade one with bytes flipped, overwritten with sizes and counts that headers
// use, cut off, doubled or moved. Seeded, so that a failure comes back the same way. Every
// one must give a refusal with its text, or a result within the limits; none may crash or
// hang.
#include "support/ZipFiles.h"
#include "admin/Backup.h"
#include "base/FileIO.h"
#include "cards/LogFile.h"
#include "store/CardFile.h"
#include "store/MasterFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {
// One mutation of bytes, drawn from rng.
void Mutate(QByteArray& b, QRandomGenerator& rng) {
    if (b.isEmpty()) {
        b = "PK\x03\x04";
        return;
    }
    const auto at = [&] { return qsizetype(rng.bounded(quint32(b.size()))); };
    // Values headers hold: sizes, counts and offsets at their edges.
    static const quint32 edges[] = {0,          1,          0x7f,       0xff,      0xffff,
                                    0x10000,    0x7fffffff, 0xffffffff, 100,       16777217,
                                    0x04034b50, 0x02014b50, 0x06054b50, 0x06064b50};
    switch (rng.bounded(7)) {
    case 0: // a few bits
        for (int i = 0, n = 1 + int(rng.bounded(4)); i < n; ++i)
            b[at()] = char(b[at()] ^ (1 << rng.bounded(8)));
        break;
    case 1: // a random byte
        b[at()] = char(rng.bounded(256));
        break;
    case 2: { // a field value, 2 or 4 bytes
        const qsizetype p = at();
        const quint32 v = edges[rng.bounded(quint32(std::size(edges)))];
        if (p + 4 <= b.size())
            qToLittleEndian<quint32>(v, b.data() + p);
        else if (p + 2 <= b.size())
            qToLittleEndian<quint16>(quint16(v), b.data() + p);
        break;
    }
    case 3: // cut off
        b.truncate(at());
        break;
    case 4: { // a piece doubled
        const qsizetype p = at();
        b.insert(p, b.mid(p, 1 + qsizetype(rng.bounded(64))));
        break;
    }
    case 5: { // a piece removed
        const qsizetype p = at();
        b.remove(p, 1 + qsizetype(rng.bounded(32)));
        break;
    }
    default: { // a piece copied elsewhere (headers into data and back)
        const qsizetype from = at(), to = at();
        const QByteArray piece = b.mid(from, 1 + qsizetype(rng.bounded(46)));
        b.replace(to, std::min(piece.size(), b.size() - to), piece);
        break;
    }
    }
}
} // namespace

class TestBackupFuzz : public QObject {
    Q_OBJECT
  private slots:
    void mutatedZips();
};

void TestBackupFuzz::mutatedZips() {
    // The seeds: a backup of an installation with two cards, a log and a word list, the same
    // stored without compression, and one with a folder entry and a file deeper down.
    TTCH m;
    m.year = 2026;
    m.month = 12;
    m.SetInUse(101, true);
    m.SetInUse(102, true);
    const QByteArray master = EncodeMaster(m);
    CardRecord c;
    c.header.employeeNo = 101;
    c.header.keyCode = 'A';
    c.header.displayName = u"青木"_s;
    const QByteArray card = EncodeCard(c);
    const QByteArray log = EncodeLogFile({u"2026/12/10 06:00 起動"_s});
    const QList<std::pair<QString, QByteArray>> entries{
        {u"DAT/TC100.dat"_s, master},
        {u"DAT/TC101.dat"_s, card},
        {u"DAT/TC300.dat"_s, log},
        {u"Share/WordsL.dat"_s, "\x97\x4c\x8b\x78\r\n"},
    };
    auto nested = entries;
    nested.append({u"Share/"_s, {}});
    nested.append({u"Share/tables/a.csv"_s, "08:00,08:30\r\n"});
    const QList<QByteArray> seeds{ZipOf(entries, false), ZipOf(entries, true),
                                  ZipOf(nested, false)};
    for (const QByteArray& s : seeds)
        QVERIFY(ReadBackup(s, LogFileDecodes, nullptr).ok());

    const RestoreLimits limits;
    QRandomGenerator rng(20261216);
    QElapsedTimer timer;
    timer.start();
    int restored = 0, refused = 0;
    const int rounds = 20000;
    for (int i = 0; i < rounds; ++i) {
        QByteArray zip = seeds[i % seeds.size()];
        for (int k = 0, n = 1 + int(rng.bounded(4)); k < n; ++k)
            Mutate(zip, rng);
        BackupContents contents;
        const RestoreResult r = ReadBackup(zip, LogFileDecodes, &contents);
        if (r.ok()) {
            ++restored;
            qint64 total = 0;
            bool master = false;
            for (const QList<BackupFile>* files : {&contents.data, &contents.share})
                for (const BackupFile& f : *files) {
                    QVERIFY(f.bytes.size() <= limits.entryBytes);
                    QVERIFY(!f.name.isEmpty() && !f.name.contains(u".."_s));
                    total += f.bytes.size();
                    master = master || (files == &contents.data && f.name == kMasterFileName);
                }
            QVERIFY(total <= limits.totalBytes);
            QVERIFY(master);
        } else {
            ++refused;
            QVERIFY(contents.data.isEmpty() && contents.share.isEmpty());
            const QString text = RestoreMessage(r, u"x.zip"_s);
            QVERIFY2(text.contains(u"データは変更していません。"_s), qPrintable(text));
        }
    }
    qInfo("%d zips: %d read whole, %d refused, %lld ms", rounds, restored, refused,
          timer.elapsed());
    QVERIFY(refused > rounds / 2);
}

QTEST_GUILESS_MAIN(TestBackupFuzz)
#include "tst_backup_fuzz.moc"
