#include "timeclock/PunchEngine.h"

#include "base/DateTimeValue.h"

using namespace Qt::StringLiterals;

// What a punch or an undo may change in memory, so that a failed save can be taken back
// and the tables match the file on disk again.
struct EmployeeSnapshot {
    quint8 punchState;
    double lastPunch;
    quint8 todayFlags;
    quint8 cellState;
    CellPos cell;
    UndoTarget undo;
};

namespace {
const QString kNotRecorded = u"[いいえ]なら、入力が無かったことにします。"_s;

bool ValidCell(const CellPos& p) {
    return p.column >= 0 && p.column < kBoardMaxColumns && p.row >= 0 && p.row < kBoardMaxRows;
}

EmployeeSnapshot Snapshot(const RecorderState& s, int n) {
    const CellPos p = s.employeeCell[n];
    return {s.punchState[n], s.lastPunch[n], s.todayFlags[n],
            ValidCell(p) ? s.cellState[p.column][p.row] : quint8(0), p, s.undo};
}
} // namespace

QString PunchEngine::PunchHeader(int n) const {
    return s_.names[n] + u" さんの "_s +
           (s_.mode == Mode::ClockIn ? u"出勤 の入力について"_s : u"退勤 の入力について"_s);
}

bool PunchEngine::EarlierDay(const QDate& date) const {
    return s_.calendar.today.isValid() && date < s_.calendar.today;
}

void PunchEngine::RefuseOffCards(int n, const QDateTime& now) {
    const CalendarValues& c = s_.calendar;
    if (c.DayOf(now.date()).place == CardDay::After && !s_.monthShiftStopped.isEmpty()) {
        // The new month has begun but the cards could not move to it: the reason is the
        // one the shift gave, so that nobody is told the clock is wrong when it is not.
        ui_.Tell({PunchHeader(n), s_.monthShiftStopped, QString()});
        ui_.LogOperation(s_.names[n] + u" さんの"_s +
                         (s_.mode == Mode::ClockIn ? u"出勤"_s : u"退勤"_s) +
                         u"を記録しませんでした（"_s + now.toString(u"yyyy/MM/dd HH:mm"_s) +
                         u"）："_s + QString(s_.monthShiftStopped).replace(u'\n', u' '));
        ui_.SuppressInputMethod();
        return;
    }
    const QString date = now.date().toString(u"yyyy/MM/dd"_s);
    const QString months = c.prevFirstDay.toString(u"yyyy/MM"_s) + u"・"_s +
                           c.firstDay.toString(u"yyyy/MM"_s);
    ui_.Tell({PunchHeader(n),
              u"パソコンの日付（"_s + date + u"）が、タイムカードの月（"_s + months +
                  u"）にないため、記録しません。\nパソコンの日付を確認してください。"_s,
              QString()});
    ui_.LogOperation(s_.names[n] + u" さんの"_s +
                     (s_.mode == Mode::ClockIn ? u"出勤"_s : u"退勤"_s) +
                     u"を記録しませんでした：パソコンの日付 "_s +
                     now.toString(u"yyyy/MM/dd HH:mm"_s) + u" が、タイムカードの期間 "_s +
                     c.prevFirstDay.toString(u"yyyy/MM/dd"_s) + u"〜"_s +
                     c.firstDay.addDays(c.daysInMonth - 1).toString(u"yyyy/MM/dd"_s) +
                     u" の外です。"_s);
    ui_.SuppressInputMethod();
}

void PunchEngine::RefuseWhileRestoring(int n) {
    // Nothing is written, not even to the operation log: the folder is being replaced, and
    // the log restored with it.
    const QString header = s_.mode == Mode::Inquiry
                               ? s_.names[n] + u" さんの タイムカード 照会 について"_s
                               : PunchHeader(n);
    ui_.Tell({header, kRestoringText, QString()});
    ui_.SuppressInputMethod();
}

void PunchEngine::SwitchCell(const CellPos& cell, bool in) {
    if (!ValidCell(cell) || bool(s_.cellState[cell.column][cell.row]) == in)
        return;
    s_.cellState[cell.column][cell.row] = in ? 1 : 0;
    if (view_)
        view_->RepaintCell(cell.column, cell.row);
    UpdateCounts(s_, view_);
}

void PunchEngine::SaveOrRestore(int n, const EmployeeSnapshot& before) {
    const SaveResult r = s_.card.SaveCard();
    if (r)
        return;
    // Nothing reached the disk: put the tables back as they were and read the card anew
    // next time, so that nothing shows a punch that was not saved.
    s_.punchState[n] = before.punchState;
    s_.lastPunch[n] = before.lastPunch;
    s_.todayFlags[n] = before.todayFlags;
    if (ValidCell(before.cell))
        s_.cellState[before.cell.column][before.cell.row] = before.cellState;
    s_.undo = before.undo;
    s_.card.Clear();
    UpdateCounts(s_, view_);
    if (view_)
        view_->RepaintBoard();
    ui_.ReportSaveError(r.error);
}

bool PunchEngine::Confirm(const PunchMessage& m, const QString& confirmed) {
    return (!confirmed.isEmpty() && m.line1 == confirmed) || ui_.Ask(m);
}

bool PunchEngine::DayTurnedWhileAsking(const QDateTime& pressed, QDateTime* answered) {
    if (!clock_)
        return false;
    const QDateTime t = clock_->Now();
    // Only a day that has begun behind the question; a clock set back meanwhile leaves the
    // press at the time it was made.
    if (!t.isValid() || t.date() <= pressed.date())
        return false;
    ui_.CatchUpDay(t);
    *answered = t;
    return true;
}

void PunchEngine::PunchKey(int code, const QDateTime& now) {
    if (s_.mode == Mode::Admin)
        return;
    const int n = s_.OwnerOfKey(code);
    if (n < 100)
        return;
    if (s_.restoring) {
        RefuseWhileRestoring(n);
        return;
    }
    // Everything below is filed by the date of the press: a day that has begun is turned
    // first.
    ui_.CatchUpDay(now);
    if (s_.mode == Mode::Inquiry) {
        if (s_.card.Ensure(n))
            ui_.OpenCard(n);
        ui_.SuppressInputMethod();
        return;
    }
    s_.now = now;
    // A press before the guard's (the clock was set back since) is no repeat of it.
    const double since =
        s_.repeat.time.isValid() ? DateTimeToValue(now) - DateTimeToValue(s_.repeat.time) : -1.0;
    if (code == s_.repeat.keyCode && s_.mode == s_.repeat.mode && since >= 0.0 && since < 0.00002)
        return;
    s_.repeat = {code, s_.mode, now};
    Punch(n, code, now, QString());
}

void PunchEngine::Punch(int n, int code, const QDateTime& now, const QString& confirmed) {
    s_.now = now;
    // Every punch goes into the row of its own date. A date on neither month of the cards
    // has no row: the cards never move back to the clock.
    const CardDay where = s_.calendar.DayOf(now.date());
    if (!where.OnCards()) {
        RefuseOffCards(n, now);
        return;
    }
    const double nowValue = DateTimeToValue(now);
    const int mode = int(s_.mode);
    if (s_.punchState[n] != mode) {
        PunchMessage m{PunchHeader(n), QString(), QString()};
        bool yes = false;
        switch (s_.punchState[n]) {
        case 0:
            m.line1 = u"出勤の記録が無い、退勤でイイですか？。"_s;
            m.line2 = kNotRecorded;
            yes = Confirm(m, confirmed);
            break;
        case 1: {
            const QDateTime last = ValueToDateTime(s_.lastPunch[n]);
            if (last.isValid() && last.date() == now.date()) {
                if (!s_.master.twoPairs) {
                    m.line1 = u"既に出勤済みです。入力が無かったことにします。"_s;
                    ui_.Tell(m);
                    break;
                }
                m.line1 = u"１度目の退勤の記録が無い、２度目の出勤でイイですか？。"_s;
            } else {
                m.line1 = u"昨日の退勤の記録が無い、今日の出勤でイイですか？。"_s;
            }
            m.line2 = kNotRecorded;
            yes = Confirm(m, confirmed);
            break;
        }
        default:
            m.line1 = u"今日は既に勤務終了です。入力が無かったことにします。"_s;
            ui_.Tell(m);
            break;
        }
        ui_.SuppressInputMethod();
        if (!yes)
            return;
        if (QDateTime answered; DayTurnedWhileAsking(now, &answered)) {
            Punch(n, code, answered, m.line1);
            return;
        }
    }

    // A card that cannot be read now is not punched: the buffer may hold another's card.
    if (!s_.card.Ensure(n))
        return;
    const EmployeeSnapshot before = Snapshot(s_, n);
    const int t = 10000 + now.time().hour() * 100 + now.time().minute();
    TTCA& a = s_.card.Header();
    const CellPos cell{a.column, a.row};
    // Today's column flags belong to today. A row of an earlier day (the clock was set back
    // over midnight) is judged by the times it holds, and never has one of them overwritten.
    const bool earlier = EarlierDay(now.date());
    const auto rowFlags = [&] {
        if (!earlier)
            return s_.todayFlags[n];
        quint8 f = 0;
        const TTCB& month = MonthOf(s_.card.Card(), where);
        for (int i = 1; i <= 4; ++i)
            if (month.Time(i, where.day) != 0)
                f |= quint8(128 >> i);
        return f;
    };
    const auto refuseFilled = [&](int column) {
        if (!earlier || (column <= s_.TimeColumns() &&
                         MonthOf(s_.card.Card(), where).Time(column, where.day) == 0))
            return false;
        ui_.Tell({PunchHeader(n),
                  now.date().toString(u"MM/dd"_s) +
                      u" の欄は既に記録済みです。入力が無かったことにします。"_s,
                  QString()});
        ui_.SuppressInputMethod();
        return true;
    };
    UndoTarget undo;
    undo.employeeNo = n;
    undo.keyCode = code;
    undo.date = now.date();
    undo.punchStateBefore = s_.punchState[n];
    undo.cellStateBefore = ValidCell(cell) && s_.cellState[cell.column][cell.row];
    undo.columnFlagsBefore = s_.todayFlags[n];
    undo.lastPunchBefore = s_.lastPunch[n];

    if (s_.mode == Mode::ClockOut) {
        int yesterdayColumn = 0;
        QDate yesterday;
        QDateTime answered;
        QString yesGiven = confirmed;
        const Overnight overnight = ResolveOvernight(n, t, now, &yesGiven, &answered,
                                                     &yesterdayColumn, &yesterday);
        if (overnight == Overnight::DayTurned) {
            Punch(n, code, answered, yesGiven);
            return;
        }
        if (!s_.card.Holds(n))
            return; // the card could not be read again after the question
        if (overnight == Overnight::Yesterday) {
            a.cellState = false;
            a.punchState = 0;
            s_.punchState[n] = 0;
            a.lastPunch = nowValue;
            s_.lastPunch[n] = nowValue;
            // Outside every undo window: an overnight clock-out cannot be taken back.
            undo.referenceTime = now.addSecs(-(3600 + 60));
            undo.column = yesterdayColumn;
            undo.date = yesterday;
        } else {
            int column = 2;
            if (s_.master.twoPairs && (rowFlags() & (0x20 | 0x10)))
                column = 4;
            if (refuseFilled(column))
                return;
            a.cellState = false;
            MonthOf(s_.card.Card(), where).Time(column, where.day) = quint16(t);
            const quint8 state = column == 2 && s_.master.twoPairs ? 0 : 2;
            a.punchState = state;
            s_.punchState[n] = state;
            if (!earlier)
                s_.todayFlags[n] |= quint8(128 >> column);
            a.lastPunch = nowValue;
            s_.lastPunch[n] = nowValue;
            undo.column = column;
            undo.referenceTime = now;
        }
        ui_.PlaySound(false);
    } else {
        const int column = (rowFlags() & (0x40 | 0x20)) ? 3 : 1;
        if (refuseFilled(column))
            return;
        a.cellState = true;
        a.punchState = 1;
        s_.punchState[n] = 1;
        MonthOf(s_.card.Card(), where).Time(column, where.day) = quint16(t);
        ui_.PlaySound(true);
        if (!earlier)
            s_.todayFlags[n] |= quint8(128 >> column);
        a.lastPunch = nowValue;
        s_.lastPunch[n] = nowValue;
        undo.column = column;
        undo.referenceTime = now;
    }
    s_.undo = undo;

    SwitchCell(cell, a.cellState);
    SaveOrRestore(n, before);
}

PunchEngine::Overnight PunchEngine::ResolveOvernight(int n, int t, const QDateTime& now,
                                                     QString* confirmed, QDateTime* answered,
                                                     int* writtenColumn, QDate* writtenDate) {
    const TTCA& a = s_.card.Card().header;
    const QDateTime last = ValueToDateTime(a.lastPunch);
    if (s_.punchState[n] == 0)
        return Overnight::Today;
    if (last.isValid() && last.date() == now.date())
        return Overnight::Today;
    if (s_.master.overnightRule == 1)
        return Overnight::Today;
    if (DateTimeToValue(now) - a.lastPunch >= 1.0)
        return Overnight::Today;
    // A clock set back behind the clock-in: this clock-out ends no night.
    if (DateTimeToValue(now) < a.lastPunch)
        return Overnight::Today;
    if (last.isValid() && last.time().hour() == now.time().hour() &&
        last.time().minute() == now.time().minute())
        return Overnight::Today;
    // Yesterday must be a row of the cards.
    const QDate yesterday = now.date().addDays(-1);
    if (!s_.calendar.DayOf(yesterday).OnCards())
        return Overnight::Today;
    if (s_.master.overnightRule == 2) {
        const PunchMessage m{PunchHeader(n), u"お疲れ様でした！。昨日の退勤欄に記入しますか？"_s,
                             u"[いいえ]なら、今日の退勤欄に記入します。"_s};
        const bool yes = Confirm(m, *confirmed);
        ui_.SuppressInputMethod();
        if (DayTurnedWhileAsking(now, answered)) {
            *confirmed = yes ? m.line1 : QString();
            return Overnight::DayTurned;
        }
        // Whatever ran behind the question may have read another card into the buffer.
        if (!s_.card.Ensure(n) || !yes)
            return Overnight::Today;
    }
    // Looked up again: a question may have run a month shift behind it.
    const CardDay where = s_.calendar.DayOf(yesterday);
    if (!where.OnCards())
        return Overnight::Today;
    TTCB& month = MonthOf(s_.card.Card(), where);
    int column = 2;
    if (s_.master.twoPairs && (month.Time(2, where.day) != 0 || month.Time(3, where.day) != 0))
        column = 4;
    month.Time(column, where.day) = quint16(t);
    *writtenColumn = column;
    *writtenDate = yesterday;
    return Overnight::Yesterday;
}

void PunchEngine::UndoLastPunch(const QDateTime& now) {
    const UndoTarget u = s_.undo;
    if (s_.restoring) {
        ui_.Tell({u"取消しの入力について"_s, kRestoringText, QString()});
        ui_.SuppressInputMethod();
        return;
    }
    if (u.employeeNo == 0) {
        ui_.Tell({u"取消しの入力について"_s, u"出退勤の入力に連続してないと、取消せません。"_s,
                  QString()});
        ui_.SuppressInputMethod();
        return;
    }
    ui_.CatchUpDay(now);
    const int n = u.employeeNo;
    const QString header = s_.names[n] + u" さんの "_s +
                           (u.column == 1 || u.column == 3 ? u"出勤 の入力について"_s
                                                           : u"退勤 の入力について"_s);
    if (now > u.referenceTime.addSecs(qint64(s_.master.undoMinutes) * 60 + 59)) {
        ui_.Tell({header, u"取消せません。取消しが設定時間より遅れました。"_s, QString()});
        ui_.SuppressInputMethod();
        return;
    }
    const bool yes = ui_.Ask({header,
                              u.referenceTime.toString(u"hh:mm"_s) + u" の入力を取り消しますか？"_s,
                              u"[いいえ]ならそのままです。"_s});
    ui_.SuppressInputMethod();
    if (!yes)
        return;
    // Midnight may have passed behind the question: the day is turned first. The row is
    // found by the punch's date, so it is the same row.
    QDateTime answered;
    DayTurnedWhileAsking(now, &answered);
    // Refused without a change when the card cannot be read now.
    if (!s_.card.Ensure(n))
        return;
    const EmployeeSnapshot before = Snapshot(s_, n);
    CardRecord& card = s_.card.Card();
    // The row of the punch's own date, wherever a month shift since has put it.
    const CardDay where = s_.calendar.DayOf(u.date);
    if (where.OnCards() && u.column >= 1 && u.column <= 4)
        MonthOf(card, where).Time(u.column, where.day) = 0;
    card.header.punchState = u.punchStateBefore;
    s_.punchState[n] = u.punchStateBefore;
    // Today's flags hold the column only when the punch was today's.
    if (u.column >= 1 && u.column <= 4 && u.date == s_.calendar.today)
        s_.todayFlags[n] &= quint8(~(128 >> u.column));
    const CellPos cell{card.header.column, card.header.row};
    if (ValidCell(cell) && bool(s_.cellState[cell.column][cell.row]) != u.cellStateBefore) {
        card.header.cellState = u.cellStateBefore;
        SwitchCell(cell, u.cellStateBefore);
    }
    const double ref = DateTimeToValue(u.referenceTime);
    card.header.lastPunch = ref;
    s_.lastPunch[n] = ref;
    s_.undo = UndoTarget{};
    SaveOrRestore(n, before);
}
