// Three employees over a data folder with the archive beside it, their cards holding
// September and October 2026, the recorder's day routine with the archive's hooks and a
// punch engine: what the archive's tests start from.
#pragma once

#include "archive/Archive.h"
#include "archive/KeptMonths.h"
#include "base/Clock.h"
#include "base/CodePage.h"
#include "base/Folders.h"
#include "base/Helpers.h"
#include "cards/CardFiles.h"
#include "cards/CorrectionLog.h"
#include "store/ValueStream.h"
#include "support/SmallDisk.h"
#include "timeclock/DayRoutine.h"
#include "timeclock/PunchEngine.h"
#include "timeclock/SetSection.h"
#include "timeclock/Startup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>
#include <memory>



using namespace Qt::StringLiterals;

namespace archive_rig {
// A kill: thrown from a step, it leaves the disk as the step left it.
struct Killed {};

inline QDateTime At(int y, int mo, int d, int h = 12, int mi = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

class QuietUi : public PunchUi {
public:
    QList<PunchMessage> told;
    QStringList logged;
    std::function<void(const QDateTime&)> catchUp;
    bool Ask(const PunchMessage&) override { return true; }
    void Tell(const PunchMessage& m) override { told << m; }
    void OpenCard(int) override {}
    void PlaySound(bool) override {}
    void ReportSaveError(const QString& e) override { logged << e; }
    void CatchUpDay(const QDateTime& now) override {
        if (catchUp)
            catchUp(now);
    }
    void LogOperation(const QString& t) override { logged << t; }
};

// The recorder's hooks as far as the archive goes: the leaving months kept in the archive
// folder, every step of the archive and of the shift offered to the test.
class ArchiveHooks : public DayRoutineHooks {
public:
    QString archive;
    std::function<bool(const QString&)> step; // none: every step passes
    QStringList stops; // MonthShiftStopped, in order
    QStringList notes;
    QString KeepLeavingMonths(const RecorderState& s, const MonthShift& shift) override {
        return ::KeepLeavingMonths(archive, s, shift, &notes, [this](const QString& st) {
            return Step(u"archive "_s + st);
        });
    }
    void MonthShiftStopped(const QString& why) override { stops << why; }
    bool ShiftStep(const QString& st) override { return Step(st); }
    bool Step(const QString& st) { return !step || step(st); }
};

class NoView : public BoardView {
public:
    void ShowCounts(const QString&) override {}
    void RepaintBoard() override {}
};

// Every file of a folder, by name.
inline std::map<QString, QByteArray> FilesOf(const QString& folder) {
    std::map<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            files[name] = f.readAll();
    }
    return files;
}

// Three employees on a board (101 and 102 in the first column, 103 in the second), their
// cards holding September and October 2026 with times in both months, over a data folder
// "DAT" with the archive beside it.
struct Rig {
    QTemporaryDir tmp;
    QString root, data, archive;
    std::unique_ptr<RecorderState> s;
    ArchiveHooks hooks;
    NoView view;
    QuietUi ui;
    std::unique_ptr<PunchEngine> engine;

    // prefill: times in both months already (else none).
    explicit Rig(const QString& rootFolder = {}, bool prefill = true) {
        root = rootFolder.isEmpty() ? tmp.path() : rootFolder;
        data = root + u"/DAT"_s;
        archive = ArchiveFolderFor(data);
        hooks.archive = archive;
        QDir().mkpath(data);
        TTCH m;
        m.year = 2026;
        m.month = 10;
        CardBuffer b(data);
        const struct {
            int n, column, row;
            const char16_t* name;
        } people[] = {{101, 0, 1, u"青木"}, {102, 0, 2, u"井上 花子"}, {103, 1, 1, u"上田"}};
        for (const auto& p : people) {
            CardRecord c;
            c.header.employeeNo = quint8(p.n);
            c.header.keyCode = quint16('A' + p.n - 101);
            c.header.column = p.column;
            c.header.row = p.row;
            c.header.displayName = QString::fromUtf16(p.name);
            c.header.legalName = u"社員"_s + QString::number(p.n);
            for (int d = 1; d <= 30 && prefill; d += 3) {
                c.Previous().Time(1, d) = quint16(10800 + p.n % 10);
                c.Previous().Time(2, d) = quint16(11700 + d);
            }
            for (int d = 2; d <= 31 && prefill; d += 4) {
                c.Current().Time(1, d) = quint16(10900 + d);
                c.Current().Time(2, d) = quint16(11800 + p.n % 10);
            }
            c.Current().remarksColumn[4] = u"出張, 大阪"_s;
            b.Put(c);
            b.SaveCard();
            m.SetInUse(p.n, true);
        }
        SaveMaster(data, m);
        Start(At(2026, 10, 20));
    }
    // What a start of the recorder does with the data: a shift cut short put in order, the
    // installation read, the day routine.
    QString Start(const QDateTime& now) {
        s = std::make_unique<RecorderState>(data);
        const StartupResult r = LoadInstallation(*s, now);
        RecountBoard(*s, &view);
        DayRoutine(*s, now, hooks, &view);
        engine = std::make_unique<PunchEngine>(*s, ui, &view);
        ui.catchUp = [this](const QDateTime& t) {
            if (DayHasTurned(*s, t))
                MidnightEvent(*s, t, hooks, &view);
        };
        return r.note;
    }
    void Midnight(const QDate& day) {
        MidnightEvent(*s, QDateTime(day, QTime(0, 0, 0, 50)), hooks, &view);
    }
    // What the file of every card holds for a month now, as the browse hand-off writes it.
    QByteArray AllCardsCsv(CardExportRange range) {
        ManualClock clock(s->now);
        CorrectionLog log(*s, clock, data);
        const SetValues set = SetValues::Defaults(data);
        CardFiles files(*s, log, clock, set);
        const QString path = tmp.filePath(u"all.csv"_s);
        [&] { QVERIFY(files.WriteAllCards(range, path).ok); }();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    QString Snapshot(const QString& month) const { return QDir(archive).filePath(month); }
};

// Runs `sha256sum -c` in a folder, as anyone checking the archive would.
inline void CheckWithSha256sum(const QString& folder) {
    const QString tool = QStandardPaths::findExecutable(u"sha256sum"_s);
    if (tool.isEmpty())
        return;
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(tool, {u"-c"_s, u"--quiet"_s, u"--strict"_s, kSumsFileName});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
}
} // namespace archive_rig
using namespace archive_rig;
