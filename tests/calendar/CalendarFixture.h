// Small helpers the calendar tests share: a recorder state over a temporary folder at a
// fixed date, and card and holiday files written straight to disk.
#pragma once

#include "calendar/Holidays.h"
#include "base/FileIO.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The calendar values the day routine sets for today.
inline CalendarValues CalendarFor(const QDate& today) {
    CalendarValues c;
    c.today = today;
    c.year = today.year();
    c.month = today.month();
    c.day = today.day();
    c.firstDay = QDate(c.year, c.month, 1);
    c.daysInMonth = c.firstDay.daysInMonth();
    c.prevFirstDay = c.firstDay.addMonths(-1);
    c.prevYear = c.prevFirstDay.year();
    c.prevMonth = c.prevFirstDay.month();
    c.prevDays = c.prevFirstDay.daysInMonth();
    return c;
}

inline QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A data folder and a share folder under one temporary folder, a state at a fixed date.
struct CalendarFixture {
    QTemporaryDir dir;
    QString data;
    QString share;
    std::unique_ptr<RecorderState> state;

    explicit CalendarFixture(const QDate& today = QDate(2012, 5, 15)) {
        QStandardPaths::setTestModeEnabled(true);
        data = dir.filePath(QStringLiteral("DAT"));
        share = dir.filePath(QStringLiteral("Share"));
        QDir().mkpath(data);
        QDir().mkpath(share);
        state = std::make_unique<RecorderState>(data);
        state->calendar = CalendarFor(today);
        state->master.year = quint16(today.year());
        state->master.month = quint16(today.month());
    }

    // An empty card of employeeNo, its slot marked in use.
    CardRecord MakeCard(int employeeNo) {
        CardRecord c;
        c.header.employeeNo = quint8(employeeNo);
        c.header.displayName = QStringLiteral("emp%1").arg(employeeNo);
        state->master.SetInUse(employeeNo, true);
        return c;
    }

    void WriteCard(const CardRecord& card) {
        QVERIFY(SaveFileBytes(QDir(data).filePath(CardFileName(card.header.employeeNo)),
                              EncodeCard(card)));
    }

    CardRecord ReadCard(int employeeNo) {
        CardRecord c;
        DecodeCard(ReadBytes(QDir(data).filePath(CardFileName(employeeNo))), c);
        return c;
    }

    void WriteShareFile(const QString& name, const QByteArray& bytes) {
        QVERIFY(WriteBytes(QDir(share).filePath(name), bytes));
    }
};
