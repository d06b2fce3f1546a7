#include "timeclock/DayRoutine.h"

#include "base/DateTimeValue.h"
#include "base/FileIO.h"
#include "base/Helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

using namespace Qt::StringLiterals;

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return days[month - 1] + (month == 2 && leap ? 1 : 0);
}

DayPanel DayPanelFor(const QDate& today, const DayRoutineHooks& hooks) {
    const int weekday = today.dayOfWeek() % 7 + 1; // 1 Sunday .. 7 Saturday
    DayPanel p;
    const int day = today.day();
    p.dayText = day < 10 ? u"  "_s + QString::number(day) : QString::number(day);
    p.weekText = u"("_s + WeekdayChar(today) + u")"_s;
    const QColor navy(0, 0, 128), red(255, 0, 0), blue(0, 0, 255), purple(128, 0, 128);
    p.weekColor = weekday == 1 ? red : weekday == 7 ? blue : navy;
    if (hooks.IsWeeklyHoliday(weekday))
        p.dayColor = weekday == 1 ? red : purple;
    else
        p.dayColor = navy;
    return p;
}

int MidnightIntervalMs(const QDateTime& now) {
    const double fraction = double(now.time().msecsSinceStartOfDay()) / 86400000.0;
    return int(std::llround((1.0 - fraction) * 86400000.0)) + 50;
}

namespace {
int MonthIndex(int year, int month) { return year * 12 + (month - 1); }

bool MasterHoldsMonth(const TTCH& m) { return m.year > 0 && m.month >= 1 && m.month <= 12; }

void SetMonths(CalendarValues& c, int year, int month) {
    c.year = year;
    c.month = month;
    c.firstDay = QDate(c.year, c.month, 1);
    c.daysInMonth = DaysInMonth(c.year, c.month);
    c.prevYear = c.month == 1 ? c.year - 1 : c.year;
    c.prevMonth = c.month == 1 ? 12 : c.month - 1;
    c.prevFirstDay = QDate(c.prevYear, c.prevMonth, 1);
    c.prevDays = DaysInMonth(c.prevYear, c.prevMonth);
}

void ClearMonth(TTCB& m) {
    m = TTCB{};
}
} // namespace

void SetCalendarValues(RecorderState& s, const QDate& today) {
    CalendarValues& c = s.calendar;
    c.today = today;
    c.day = today.day();
    if (MasterHoldsMonth(s.master))
        SetMonths(c, s.master.year, s.master.month);
    else
        SetMonths(c, today.year(), today.month());
}

MonthShift PlanMonthShift(const TTCH& master, const QDate& today) {
    MonthShift shift;
    shift.year = today.year();
    shift.month = today.month();
    const int to = MonthIndex(shift.year, shift.month);
    if (!MasterHoldsMonth(master)) {
        // A new installation: no month is held yet, nothing leaves.
        shift.due = true;
        return shift;
    }
    const int from = MonthIndex(master.year, master.month);
    if (to <= from)
        return shift;
    shift.due = true;
    shift.nextMonth = to == from + 1;
    const QDate current(master.year, master.month, 1);
    shift.leaving << current.addMonths(-1);
    if (!shift.nextMonth)
        shift.leaving << current;
    return shift;
}

QString ShiftingName(const QString& fileName) {
    return fileName + u".shifting"_s;
}

namespace {
// Stops a shift: the user is told once, and again only when the reason changes (the day
// check tries again every few seconds).
bool StopShift(RecorderState& s, DayRoutineHooks& hooks, const MonthShift& shift,
               const QString& reason) {
    // The cards still hold the master's month and the one before.
    const QDate held(s.master.year, s.master.month, 1);
    const QString why = u"タイムカードの月替わり（%1 へ）を止めています。\n"_s.arg(
                            QDate(shift.year, shift.month, 1).toString(u"yyyy/MM"_s)) +
                        reason + u"\nタイムカードは %1・%2 のまま、新しい月の打刻は記録しません。"_s.arg(
                                     held.addMonths(-1).toString(u"yyyy/MM"_s),
                                     held.toString(u"yyyy/MM"_s));
    if (s.monthShiftStopped != why) {
        s.monthShiftStopped = why;
        hooks.MonthShiftStopped(why);
    }
    return false;
}

// The data files a shift has written beside the old ones, master last when present.
struct ShiftFiles {
    QStringList cards; // "TC<n>.dat" whose new content waits as TC<n>.dat.shifting
    bool master = false;
};
ShiftFiles FindShiftFiles(const QDir& dir) {
    ShiftFiles f;
    for (int n = kFirstEmployeeNo; n <= kLastEmployeeNo; ++n)
        if (QFileInfo::exists(dir.filePath(ShiftingName(CardFileName(n)))))
            f.cards << CardFileName(n);
    f.master = QFileInfo::exists(dir.filePath(ShiftingName(kMasterFileName)));
    return f;
}

bool RenameInto(const QDir& dir, const QString& name, QString* error) {
    return RenameFile(dir.filePath(ShiftingName(name)), dir.filePath(name), error);
}

// The renames of a shift whose new master is whole: every card, the folder synced, then the
// master, and the folder synced again. The cards' new months are on the disk before the
// master names their month, so a power cut never leaves the master a month ahead of a card.
// Each rename is done at most once, so a kill in between is finished by doing the rest.
bool CommitShift(const QDir& dir, DayRoutineHooks* hooks, QString* error) {
    const ShiftFiles f = FindShiftFiles(dir);
    for (const QString& card : f.cards) {
        if (!RenameInto(dir, card, error))
            return false;
        if (hooks && !hooks->ShiftStep(u"renamed "_s + card)) {
            *error = card;
            return false;
        }
    }
    if (f.master) {
        if (!f.cards.isEmpty() && !SyncFolder(dir.absolutePath(), error))
            return false;
        if (!RenameInto(dir, kMasterFileName, error))
            return false;
        if (hooks && !hooks->ShiftStep(u"renamed "_s + kMasterFileName)) {
            *error = kMasterFileName;
            return false;
        }
    }
    return SyncFolder(dir.absolutePath(), error);
}

void RemoveShiftFiles(const QDir& dir) {
    const ShiftFiles f = FindShiftFiles(dir);
    for (const QString& card : f.cards)
        RemoveFile(dir.filePath(ShiftingName(card)));
    if (f.master)
        RemoveFile(dir.filePath(ShiftingName(kMasterFileName)));
    SyncFolder(dir.absolutePath());
}
} // namespace

QString FinishMonthShift(const QString& dataFolder, DayRoutineHooks* hooks, bool* finished) {
    const QDir dir(dataFolder);
    const ShiftFiles f = FindShiftFiles(dir);
    if (finished)
        *finished = false;
    if (f.master) {
        QString error;
        if (!CommitShift(dir, hooks, &error))
            return u"中断していた月替わりを完了できません："_s + error;
        if (finished)
            *finished = true;
        return u"中断していた月替わりを完了しました。"_s;
    }
    if (f.cards.isEmpty())
        return {};
    // Cut short before the new master was whole: the old files are all still in place, and
    // the shift is planned again.
    RemoveShiftFiles(dir);
    return u"中断していた月替わりを取り消しました（次の日付の確認で行います）。"_s;
}

bool MonthChange(RecorderState& s, const MonthShift& shift, DayRoutineHooks& hooks) {
    if (!shift.due)
        return false;
    // Nothing is cleared that is not kept first.
    if (!shift.leaving.isEmpty())
        if (const QString why = hooks.KeepLeavingMonths(s, shift); !why.isEmpty())
            return StopShift(s, hooks, shift, why);

    const QDir dir(s.card.Folder());
    const auto failed = [&](const QString& what) {
        RemoveShiftFiles(dir);
        s.card.Clear();
        return StopShift(s, hooks, shift, u"タイムカードを書き込めません："_s + what);
    };
    TTCH master = s.master;
    master.year = quint16(shift.year);
    master.month = quint16(shift.month);
    QList<int> shifted;
    for (int n = kFirstEmployeeNo; n <= kLastEmployeeNo; ++n) {
        if (!s.master.InUse(n))
            continue;
        // A card that cannot be read now is left alone: the buffer may hold another's card.
        if (!s.card.Ensure(n)) {
            hooks.ReportError(CardFileName(n));
            continue;
        }
        CardRecord card = s.card.Card();
        if (shift.nextMonth) {
            card.Previous() = card.Current();
        } else {
            ClearMonth(card.Previous());
            hooks.PutPreviousMonthMarks(card.Previous());
        }
        ClearMonth(card.Current());
        hooks.PutCurrentMonthMarks(card.Current());
        const QString name = CardFileName(n);
        if (const SaveResult r = SaveFileBytes(dir.filePath(ShiftingName(name)), EncodeCard(card));
            !r)
            return failed(r.error);
        if (!hooks.ShiftStep(u"staged "_s + name))
            return failed(name);
        shifted << n;
    }
    // The new master, whole, decides the shift: from here on it is finished, if need be at
    // the next start.
    if (const SaveResult r =
            SaveFileBytes(dir.filePath(ShiftingName(kMasterFileName)), EncodeMaster(master));
        !r)
        return failed(r.error);
    // Each staged file was on the disk, its folder synced, before the next was written: the
    // cards before the master that makes the shift count.
    QString error;
    if (!hooks.ShiftStep(u"staged "_s + kMasterFileName))
        return failed(kMasterFileName);

    s.master.year = master.year;
    s.master.month = master.month;
    for (const int n : shifted)
        s.todayFlags[n] = 0;
    s.card.Clear(); // the buffer holds a card as it was before the shift
    if (!CommitShift(dir, &hooks, &error))
        hooks.ReportError(u"月替わりのファイルを置き換えられません（次の起動で完了します）："_s + error);
    if (!s.monthShiftStopped.isEmpty()) {
        s.monthShiftStopped.clear();
        hooks.MonthShiftStopped({});
    }
    return true;
}

void ResetStaleStates(RecorderState& s, const QDateTime& now, BoardView* view) {
    s.now = now;
    const double nowValue = DateTimeToValue(now);
    for (int n = kFirstEmployeeNo; n <= kLastEmployeeNo; ++n) {
        if (!s.master.InUse(n))
            continue;
        if (s.punchState[n] == 1 && nowValue - s.lastPunch[n] >= 1.0) {
            const CellPos p = s.employeeCell[n];
            if (p.column >= 0 && p.column < kBoardMaxColumns && p.row >= 0 &&
                p.row < kBoardMaxRows)
                s.cellState[p.column][p.row] = 0;
            s.punchState[n] = 0;
        } else if (s.punchState[n] == 2) {
            const QDateTime last = ValueToDateTime(s.lastPunch[n]);
            if (!last.isValid() || last.date() < now.date())
                s.punchState[n] = 0;
        }
    }
    UpdateCounts(s, view);
    if (view)
        view->RepaintBoard();
}

DayPanel DayRoutine(RecorderState& s, const QDateTime& now, DayRoutineHooks& hooks,
                    BoardView* view) {
    // A clock set back leaves today where it was: the flags of today's columns, and the
    // rows that are past, stay those of the later day.
    QDate today = now.date();
    if (s.calendar.today.isValid() && s.calendar.today > today)
        today = s.calendar.today;
    const MonthShift shift = PlanMonthShift(s.master, today);
    if (!shift.due)
        s.monthShiftStopped.clear(); // the clock went back before the month it waited for
    if (shift.due) {
        // The holiday marks the shifted cards get are those of the new months. (What leaves
        // is kept by the master's months, which have not moved yet.)
        SetCalendarValues(s, today);
        SetMonths(s.calendar, shift.year, shift.month);
        hooks.ComputeMonthMarks(s);
        if (MonthChange(s, shift, hooks))
            hooks.PruneLog(s.calendar.prevFirstDay);
    }
    SetCalendarValues(s, today);
    hooks.ComputeMonthMarks(s);
    ResetStaleStates(s, now, view);
    return DayPanelFor(now.date(), hooks);
}

bool DayHasTurned(const RecorderState& s, const QDateTime& now) {
    return s.calendar.today.isValid() && now.isValid() && now.date() > s.calendar.today;
}

DayPanel MidnightEvent(RecorderState& s, const QDateTime& now, DayRoutineHooks& hooks,
                       BoardView* view) {
    s.todayFlags.fill(0);
    return DayRoutine(s, now, hooks, view);
}
