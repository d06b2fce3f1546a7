/*
 * Loads the recorder's state at start. It clears the master data, then either creates a missing
 * data folder and seeds a fresh master record, or finishes an interrupted month shift, reads the
 * master file and places every in-use employee's card. Each outcome is reported as a StartupStatus
 * with an error text and an operation-log note instead of being thrown.
 */
#include "timeclock/Startup.h"

#include "base/FileIO.h"
#include "store/ValueStream.h"
#include "timeclock/Board.h"
#include "timeclock/DayRoutine.h"

#include <QDir>
#include <cmath>
#include <QFile>

using namespace Qt::StringLiterals;

// Scales the time of day to 0..65535. At noon, 43200000 ms gives a fraction of 0.5, and
// floor(32767.5) = 32767. The fraction stays below 1, so the result never exceeds 65534.
quint16 InstallationStamp(const QTime& time) {
    const double fraction = double(time.msecsSinceStartOfDay()) / 86400000.0;
    return quint16(std::floor(fraction * 65535.0));
}

// Hours 6 through 10 inclusive start in clock-in mode; hour 11 already gives clock-out.
Mode StartMode(int hour) { return hour >= 6 && hour <= 10 ? Mode::ClockIn : Mode::ClockOut; }

StartupResult LoadInstallation(RecorderState& s, const QDateTime& now) {
    s.ClearMasterData();
    s.now = now;
    const QString folder = s.card.Folder();
    QDir dir(folder);
    if (!dir.exists()) {
        QString why;
        if (!MakeFolders(folder, &why))
            return {StartupStatus::FolderFailed, u"データフォルダを作成できません。\n"_s + why,
                    QString()};
        s.master = TTCH{};
        s.master.installationStamp = InstallationStamp(now.time());
        return {StartupStatus::FirstStart, QString(), QString()};
    }
    // A month shift cut short is put in order before its files are read.
    bool shiftFinished = false;
    // Runs before the master file check so that a shift cut short is finished or taken back first;
    // its note is carried into every later result.
    const QString note = FinishMonthShift(folder, nullptr, &shiftFinished);
    if (!QFile::exists(dir.filePath(kMasterFileName)))
        return {StartupStatus::NoMasterFile, u"専用フォルダ内にデータ無し。使用不可です。"_s, note};
    try {
        LoadMaster(folder, s.master);
    } catch (const ValueReadError& e) {
        return {StartupStatus::MasterUnreadable, e.Text(), note};
    }
    // The months the cards hold, so that each card's today is found in its own row.
    SetCalendarValues(s, now.date());
    for (int n = kFirstEmployeeNo; n <= kLastEmployeeNo; ++n) {
        if (!s.master.InUse(n))
            continue;
        // A card that does not hold its employee after loading is dropped from the in-use set
        // instead of failing the start.
        s.card.LoadCard(n);
        if (s.card.Holds(n))
            PlaceCard(s);
        else
            s.master.SetInUse(n, false);
    }
    return {StartupStatus::Loaded, QString(), note, shiftFinished};
}
