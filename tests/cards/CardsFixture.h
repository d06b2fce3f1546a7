// A recorder state over a temporary data folder with one employee's card in the buffer,
// dated 5 March 2012 (February 2012 has 29 days), and a clock that stands still.
#pragma once

#include "base/Clock.h"
#include "cards/CardGrid.h"
#include "cards/CorrectionLog.h"
#include "cards/LogFile.h"
#include "timeclock/DayRoutine.h"
#include "timeclock/SetSection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

struct CardsFixture {
    QTemporaryDir tmp;
    ManualClock clock{QDateTime(QDate(2012, 3, 6), QTime(9, 15, 30))};
    RecorderState state{tmp.path()};
    CorrectionLog log{state, clock, tmp.path()};
    // The options' values as a store without any gives them.
    SetValues set = SetValues::Defaults(tmp.path());

    explicit CardsFixture(bool twoPairs = true, QDate today = QDate(2012, 3, 6)) {
        state.master.twoPairs = twoPairs;
        state.master.year = quint16(today.year());
        state.master.month = quint16(today.month());
        SetToday(today);
        state.now = clock.Now();
        PutEmployee(105, u"山田"_s, 0, 1);
    }
    void SetToday(const QDate& today) {
        CalendarValues& c = state.calendar;
        c.today = today;
        c.year = today.year();
        c.month = today.month();
        c.day = today.day();
        c.firstDay = QDate(c.year, c.month, 1);
        c.daysInMonth = DaysInMonth(c.year, c.month);
        c.prevFirstDay = c.firstDay.addMonths(-1);
        c.prevYear = c.prevFirstDay.year();
        c.prevMonth = c.prevFirstDay.month();
        c.prevDays = DaysInMonth(c.prevYear, c.prevMonth);
    }
    // A registered employee on the board, with its card in the buffer and on disk.
    void PutEmployee(int n, const QString& name, int column, int row) {
        CardRecord c;
        c.header.employeeNo = quint8(n);
        c.header.displayName = name;
        c.header.column = column;
        c.header.row = row;
        c.header.keyCode = quint16(65 + n - 101);
        state.master.SetInUse(n, true);
        state.card.Put(c);
        state.card.SaveCard();
        state.cellEmployee[column][row] = n;
        state.employeeCell[n] = {column, row};
        state.names[n] = name;
        state.highestColumn = std::max(state.highestColumn, column);
        state.highestRow = std::max(state.highestRow, row);
        state.onBoard += 1;
    }
    int Row(const QDate& d) const { return int(state.calendar.prevFirstDay.daysTo(d)) + 1; }
    int TodayRow() const { return Row(state.calendar.today); }
    QString DataPath(const QString& name) const { return QDir(tmp.path()).filePath(name); }
    QByteArray DataFileBytes(const QString& name) const {
        QFile f(DataPath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A folder where a data file was: the file can no longer be written (even by root), the
    // rest of the folder still can.
    bool BlockWithFolder(const QString& name) const {
        return QFile::remove(DataPath(name)) && QDir().mkpath(DataPath(name) + u"/x"_s);
    }
    bool Unblock(const QString& name, const QByteArray& bytes) const {
        QFile f(DataPath(name));
        return QDir(DataPath(name)).removeRecursively() && f.open(QIODevice::WriteOnly) &&
               f.write(bytes) == bytes.size();
    }
    // A log that can no longer reach its file: what the disk holds when the program was
    // killed before the log was written.
    void KillBeforeLogWrites() {
        log.SetFileWriter([](const QString&, const QByteArray&) {
            return SaveResult{false, u"TC300.dat: killed"_s};
        });
    }
    QStringList Corrections() const {
        QStringList out;
        for (const QString& e : log.Entries())
            if (!e.startsWith(u'3'))
                out << e;
        return out;
    }
};

// What the next start finds in the data folder after the program was killed: the card read
// from its file, the log from TC300.dat. The two agree when every applied correction the log
// names is what the card holds.
struct AfterRestart {
    RecorderState state;
    CorrectionLog log;
    bool cardRead = false;
    QStringList applied;          // the applied entries of the employee
    QStringList appliedNotOnCard; // those whose new value the card does not hold

    AfterRestart(const CardsFixture& f, int employeeNo = 105)
        : AfterRestart(f, f.tmp.path(), employeeNo) {}
    // The same over another folder holding the fixture's files as a kill left them.
    AfterRestart(const CardsFixture& f, const QString& folder, int employeeNo)
        : state(folder), log(state, f.clock, folder) {
        state.calendar = f.state.calendar;
        state.master = f.state.master;
        cardRead = state.card.Ensure(employeeNo);
        log.LoadLogFile();
        log.ResetScan();
        CorrectionEntryFields e;
        while (log.NextCorrectionEntry(employeeNo, kKindsApplied, &e) == ScanResult::Found) {
            const QString line = e.dateLabel + u' ' + QString::number(e.column) + u' ' + e.newValue;
            applied << line;
            if (CardCellText(state, e.column, e.row) != e.newValue)
                appliedNotOnCard << line;
        }
    }
    QString Cell(int column, int row) const { return CardCellText(state, column, row); }
};

// What the data folder holds when the program is killed at any moment of a correction
// window's opening and closing: TC300.dat and the card file before anything is written, after
// every write of the log (taken right after it, before whatever comes next), and whenever the
// test takes them (after the closing's card save).
struct KillPoints {
    struct Disk {
        QByteArray log, card;
    };
    CardsFixture& f;
    int employeeNo;
    QList<Disk> disks;

    explicit KillPoints(CardsFixture& fixture, int n = 105) : f(fixture), employeeNo(n) {
        Take();
        f.log.SetFileWriter([this](const QString& path, const QByteArray& bytes) {
            const SaveResult saved = SaveFileBytes(path, bytes);
            Take();
            return saved;
        });
    }
    void Take() {
        disks.append({f.DataFileBytes(kLogFileName), f.DataFileBytes(CardFileName(employeeNo))});
    }
    // The pending requests of employee n in a TC300.dat, in log order.
    static QStringList Requests(const QByteArray& log, int n) {
        QStringList out;
        for (const QString& e : DecodeLogFile(log))
            if (e.startsWith(QString::number(n)) && e.size() > 28 && e[28] == u'1')
                out << e;
        return out;
    }
    QStringList Requests(qsizetype at) const { return Requests(disks[at].log, employeeNo); }
    // Every kill point leaves the requests either as they were or as the closing wrote them,
    // never neither, and a card and a log that agree (every applied entry on the card).
    void CheckEach(const QStringList& before, const QStringList& after) const {
        for (qsizetype i = 0; i < disks.size(); ++i) {
            const QStringList now = Requests(i);
            QVERIFY2(now == before || now == after,
                     qPrintable(u"kill point %1: "_s.arg(i) + now.join(u" | "_s)));
            QTemporaryDir dir;
            for (const auto& [name, bytes] : {std::pair{kLogFileName, disks[i].log},
                                              std::pair{CardFileName(employeeNo), disks[i].card}}) {
                QFile file(dir.filePath(name));
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
            }
            const AfterRestart after(f, dir.path(), employeeNo);
            QVERIFY(after.cardRead);
            QVERIFY2(after.appliedNotOnCard.isEmpty(), qPrintable(after.appliedNotOnCard.join(u'|')));
        }
    }
};
