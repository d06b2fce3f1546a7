// What the options tests share: an installation in a temporary folder at a fixed date, its
// holiday data, an in-memory settings store, and cards written straight to disk.
#pragma once

#include "admin/Options.h"
#include "base/FileIO.h"
#include "base/Settings.h"
#include "calendar/Holidays.h"
#include "store/CardFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Records what the main window was told.
struct RecordingMainWindow : MainWindowOptionsView {
    // Each call is appended in order, so a test can check how often the window was told and with
    // what.
    QList<MainWindowOptions> applied;
    void ApplyMainWindowOptions(const MainWindowOptions& o) override { applied << o; }
};

// Members are built in declaration order: dir comes first so that folders can point into it, and
// state and holidays are made in the constructor once the folders exist.
struct OptionsFixture {
    QTemporaryDir dir;
    Folders folders;
    std::unique_ptr<RecorderState> state;
    std::unique_ptr<Holidays> holidays;
    MemorySettingsStore settings;

    // Today 2012/05/15: the cards hold April and May 2012.
    explicit OptionsFixture(const QDate& today = QDate(2012, 5, 15)) {
        // Test mode points QStandardPaths at test locations, so a run leaves the user's own
        // folders alone.
        QStandardPaths::setTestModeEnabled(true);
        folders = Folders::From(dir.filePath(QStringLiteral("docs")),
                                dir.filePath(QStringLiteral("local")));
        QDir().mkpath(folders.data);
        QDir().mkpath(folders.documents);
        state = std::make_unique<RecorderState>(folders.data);
        // The calendar is filled in from today by hand: for 2012-05-15, firstDay is 2012-05-01 and
        // daysInMonth is 31; addMonths(-1) gives prevFirstDay 2012-04-01 and prevDays 30, and a
        // January today gives December of the year before.
        CalendarValues& c = state->calendar;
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
        // The master's month is set to today's, matching the calendar above.
        state->master.year = quint16(today.year());
        state->master.month = quint16(today.month());
        holidays = std::make_unique<Holidays>(folders.share);
        holidays->LoadHolidays(BothParts);
    }

    std::function<Holidays*()> HolidayData() {
        // The lambda captures this, so it must not outlive the fixture; each call returns the
        // holidays object held at that time.
        return [this] { return holidays.get(); };
    }

    // A registered employee with a card on disk: name, key and today's column flags.
    CardRecord& Register(int n, const QString& name, int key = 0, quint8 todayFlags = 0,
                         quint8 punchState = 0) {
        // A fresh record first, so a repeated Register of one number starts over. The reference
        // into cards lets a test fill in more of the card before WriteCards.
        cards[n] = CardRecord{};
        CardRecord& c = cards[n];
        c.header.employeeNo = quint8(n);
        c.header.displayName = name;
        c.header.keyCode = quint16(key);
        c.header.punchState = punchState;
        // The state is set to match the card, as if loaded: in use, name, today's flags and punch
        // state. A key of 0 is made no one's key.
        state->master.SetInUse(n, true);
        state->names[n] = name;
        state->todayFlags[n] = todayFlags;
        state->punchState[n] = punchState;
        if (key)
            state->keyOwner[key] = n;
        return c;
    }
    void WriteCards() {
        // Writes only the records in cards; a failing QVERIFY returns from this member at once,
        // leaving the later cards unwritten.
        for (auto it = cards.cbegin(); it != cards.cend(); ++it)
            QVERIFY(SaveFileBytes(CardPath(it.key()), EncodeCard(it.value())));
    }
    QString CardPath(int n) const { return QDir(folders.data).filePath(CardFileName(n)); }
    CardRecord ReadCard(int n) const {
        CardRecord c;
        DecodeCard(Bytes(CardPath(n)), c);
        return c;
    }
    QString Share(const QString& name) const { return QDir(folders.share).filePath(name); }

    static QByteArray Bytes(const QString& path) {
        QFile f(path);
        // Empty bytes when the file cannot be opened, the same as for an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool WriteBytes(const QString& path, const QByteArray& bytes) {
        // The parent folder is made first, so a file can go into a folder that does not exist yet.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // True only when the file opened and every byte was written.
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }

    QMap<int, CardRecord> cards;
};
