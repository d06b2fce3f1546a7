/*
 * Changes the roster on the time-clock board: group names, adding, editing and deleting employees,
 * and a sample employee with random punch times. Roster works on the shared RecorderState s_,
 * whose current card holds one employee at a time. A new employee is taken by NewSlot, has its
 * header filled by the caller, and is written by CompleteNewCard, which saves the master file
 * before the card file. The view is repainted after each successful change when one is set.
 */
#include "admin/Roster.h"

#include "base/FileIO.h"
#include "base/Helpers.h"
#include "timeclock/KeyTable.h"

#include <QDir>
#include <QFile>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// The first three characters of a key table entry hold its code. The rest is the text that
// ListAssignableKeys returns.
int KeyOf(const QString& entry) { return entry.left(3).trimmed().toInt(); }

// Codes 96 to 111 are offered only with numPadKeys on, and codes from 304 up only with shiftKeys
// on. All other codes are always offered.
bool Offered(int code, const TTCH& m) {
    if (code >= 96 && code <= 111)
        return m.numPadKeys;
    if (code >= 304)
        return m.shiftKeys;
    return true;
}

const QString kMissing = u"必須項目が未入力です。"_s;
const QString kDuplicate = u"同じ名前が登録済みです。"_s;
} // namespace

KeyCounts CountUsedKeys(const RecorderState& s) {
    KeyCounts c;
    for (const QString& e : KeyTableEntries()) {
        const int code = KeyOf(e);
        // Keys without an employee owner are skipped. A pad or shift key counts only while its
        // group is switched on, as in Offered.
        if (s.OwnerOfKey(code) < kFirstEmployeeNo)
            continue;
        if (code >= 96 && code <= 111) {
            if (s.master.numPadKeys)
                ++c.pad;
        } else if (code >= 304) {
            if (s.master.shiftKeys)
                ++c.shift;
        } else {
            ++c.main;
        }
    }
    return c;
}

bool HasFreeKey(const RecorderState& s) {
    const KeyCounts c = CountUsedKeys(s);
    // True while any enabled group is below its limit. For example, 47 main keys used with both
    // other groups off gives false.
    return c.main < 47 || (s.master.numPadKeys && c.pad < 15) ||
           (s.master.shiftKeys && c.shift < 46);
}

QStringList ListAssignableKeys(const RecorderState& s, bool includeOwn, int* ownIndex) {
    QStringList list;
    int own = 0;
    const int ownCode = s.card.Card().header.keyCode;
    for (const QString& e : KeyTableEntries()) {
        const int code = KeyOf(e);
        if (!Offered(code, s.master))
            continue;
        const bool isOwn = includeOwn && code == ownCode;
        // An owner below 100 counts as free. With includeOwn, the current card's key is listed
        // too, and its position is reported through ownIndex (0 when it is not listed).
        if (s.OwnerOfKey(code) < 100 || isOwn) {
            if (isOwn)
                own = int(list.size());
            list << e.mid(3);
        }
    }
    if (ownIndex)
        *ownIndex = own;
    return list;
}

int SampleTime(int hour, int minute, std::mt19937& rng) {
    std::normal_distribution<double> deviate(0.0, 8.0);
    const int offset = int(std::trunc(deviate(rng)));
    int m = minute + offset;
    if (m >= 60) {
        ++hour;
        m -= 60;
    } else if (m < 0) {
        --hour;
        m += 60;
    }
    // Never past midnight either way.
    if (hour < 0)
        return 10000;
    if (hour > 23)
        return 12359;
    // The offset is a normal deviate with a spread of 8 minutes, truncated toward zero. The result
    // is packed as 10000 + hour*100 + minute: 8:45 with an offset of -50 gives minute -5, so hour
    // 7, minute 55, and the value 10755.
    return 10000 + hour * 100 + m;
}

bool Roster::IsNameFree(const QString& name, int except) const {
    for (int n = kFirstEmployeeNo; n <= kLastEmployeeNo; ++n)
        if (n != except && s_.master.InUse(n) && s_.names[n] == name)
            return false;
    return true;
}

RosterResult Roster::SaveError(const QString& error) const {
    return {RosterResult::Failed, error};
}

RosterResult Roster::SaveGroupName(int column, const QString& text) {
    if (text.isEmpty())
        return {RosterResult::MissingInput, kMissing};
    if (column < 0 || column >= kSlotCount)
        return {RosterResult::Refused, QString()};
    const QString old = s_.master.groupNames[column];
    s_.master.groupNames[column] = text;
    if (const SaveResult r = SaveMaster(s_.card.Folder(), s_.master); !r) {
        // The old name is put back when the save fails, so memory matches the master file.
        s_.master.groupNames[column] = old;
        return SaveError(r.error);
    }
    if (view_)
        view_->RepaintBoard();
    return {};
}

// Takes the lowest free employee number and marks it in use in memory only. The new card becomes
// current, but nothing is written until CompleteNewCard. Returns 0 when every number is taken.
int Roster::NewSlot(int column, int row) {
    int n = 0;
    for (int i = kFirstEmployeeNo; i <= kLastEmployeeNo; ++i)
        if (!s_.master.InUse(i)) {
            n = i;
            break;
        }
    if (n == 0)
        return 0;
    s_.master.SetInUse(n, true);
    CardRecord card;
    card.header.employeeNo = quint8(n);
    card.header.installationStamp = s_.master.installationStamp;
    card.header.column = column;
    card.header.row = row;
    hooks_.PutCurrentMonthMarks(card.Current());
    hooks_.PutPreviousMonthMarks(card.Previous());
    s_.card.Put(card);
    return n;
}

RosterResult Roster::CompleteNewCard(int n) {
    if (const SaveResult r = SaveMaster(s_.card.Folder(), s_.master); !r) {
        s_.master.SetInUse(n, false);
        s_.card.Clear();
        return SaveError(r.error);
    }
    if (const SaveResult r = s_.card.SaveCard(); !r) {
        // No slot flag without its card file.
        s_.master.SetInUse(n, false);
        // The result of this save is not checked; the card's error is the one reported.
        SaveMaster(s_.card.Folder(), s_.master);
        s_.card.Clear();
        return SaveError(r.error);
    }
    PlaceCard(s_);
    RecountBoard(s_, view_);
    if (view_)
        view_->RepaintBoard();
    return {};
}

RosterResult Roster::SaveEmployee(int column, int row, const EmployeeInput& in) {
    const QString name = TrimRightBlanks(in.name);
    if (name.isEmpty() || in.keyText.isEmpty())
        return {RosterResult::MissingInput, kMissing};
    const int existing = s_.cellEmployee[column][row];
    const bool isNew = existing < kFirstEmployeeNo;
    if (!IsNameFree(name, isNew ? 0 : existing))
        return {RosterResult::DuplicateName, kDuplicate};
    const int key = KeyCodeOfText(in.keyText);
    if (key == 0)
        return {RosterResult::MissingInput, kMissing};
    if (isNew) {
        if (s_.OwnerOfKey(key) >= 100)
            return {RosterResult::Refused, u"そのキーは他の社員に割当て済みです。"_s};
        const int n = NewSlot(column, row);
        if (n == 0)
            return {RosterResult::Refused, u"新規登録の社員に割当てるキーがありません。"_s};
        TTCA& a = s_.card.Header();
        a.displayName = name;
        a.legalName = in.legalName;
        a.memo = in.memo;
        a.keyCode = quint16(key);
        return CompleteNewCard(n);
    }
    // Loads this employee's card as the current one. The key check below skips the employee's own
    // key.
    if (!s_.card.Ensure(existing))
        return {RosterResult::Refused, CardFileName(existing) + u" を読めません。"_s};
    TTCA& a = s_.card.Header();
    const int oldKey = a.keyCode;
    if (key != oldKey && s_.OwnerOfKey(key) >= 100)
        return {RosterResult::Refused, u"そのキーは他の社員に割当て済みです。"_s};
    const TTCA before = a;
    a.displayName = name;
    a.legalName = in.legalName;
    a.memo = in.memo;
    a.keyCode = quint16(key);
    if (const SaveResult r = s_.card.SaveCard(); !r) {
        a = before;
        return SaveError(r.error);
    }
    // The name table and key owners change only once the card is on disk. The old key is released
    // only while it still points at this employee.
    s_.names[existing] = name;
    if (key != oldKey) {
        if (oldKey <= kMaxKeyCode && s_.keyOwner[oldKey] == existing)
            s_.keyOwner[oldKey] = 0;
        s_.keyOwner[key] = existing;
    }
    if (view_)
        view_->RepaintBoard();
    return {};
}

RosterResult Roster::DeleteEmployee(int column, int row, bool saveFirst) {
    const int n = s_.cellEmployee[column][row];
    if (n < kFirstEmployeeNo)
        return {RosterResult::Refused, QString()};
    // An unreadable card can still be deleted when saveFirst is false. Its key then comes from the
    // owner table.
    const bool readable = s_.card.Ensure(n);
    if (saveFirst) {
        if (!readable)
            return {RosterResult::Refused, CardFileName(n) + u" を読めません。"_s};
        if (!saveCardForDeletion || !saveCardForDeletion(s_.card.Card()))
            return {RosterResult::Refused, QString()};
    }
    // The card is kept before it goes (one that cannot be read has been set aside as
    // ErrTC<n>.dat already, and stays in the data folder).
    if (readable && archiveDeletedCard)
        if (const QString why = archiveDeletedCard(n); !why.isEmpty())
            return {RosterResult::Failed,
                    s_.names[n] + u" さんのタイムカードを保管できないため、削除しません。\n\n"_s + why};
    // The key: from the card, or, when it cannot be read, from the owner table.
    int key = readable ? s_.card.Header().keyCode : 0;
    if (!readable)
        for (int k = kMinKeyCode; k <= kMaxKeyCode; ++k)
            if (s_.keyOwner[k] == n)
                key = k;
    const QString path = QDir(s_.card.Folder()).filePath(CardFileName(n));
    if (QFile::exists(path) && !RemoveFile(path))
        return SaveError(CardFileName(n) + u" を削除できません。"_s);
    if (deleteCorrectionEntries)
        deleteCorrectionEntries(n);
    s_.master.SetInUse(n, false);
    // The master save result is held until the tables are cleared, so the board drops the employee
    // even when this save fails.
    const SaveResult saved = SaveMaster(s_.card.Folder(), s_.master);
    if (key > 0 && key <= kMaxKeyCode && s_.keyOwner[key] == n)
        s_.keyOwner[key] = 0;
    const CellPos cell = s_.employeeCell[n];
    // Both the employee's recorded cell and the clicked cell are cleared, each only when it is in
    // range and still holds this employee.
    for (const CellPos p : {cell, CellPos{column, row}})
        if (p.column >= 0 && p.column < kBoardMaxColumns && p.row >= 0 && p.row < kBoardMaxRows &&
            s_.cellEmployee[p.column][p.row] == n) {
            s_.cellEmployee[p.column][p.row] = 0;
            s_.cellState[p.column][p.row] = 0;
        }
    s_.employeeCell[n] = {0, 0};
    s_.names[n].clear();
    s_.punchState[n] = 0;
    s_.todayFlags[n] = 0;
    s_.lastPunch[n] = 0.0;
    if (s_.undo.employeeNo == n)
        s_.undo = UndoTarget{};
    s_.card.Clear();
    RecountBoard(s_, view_);
    if (view_)
        view_->RepaintBoard();
    if (!saved)
        return SaveError(saved.error);
    if (recordDeletion)
        if (const QString why = recordDeletion(n); !why.isEmpty())
            return SaveError(why);
    return {};
}

RosterResult Roster::RegisterSample(int column, int row, const QString& inTime,
                                    const QString& outTime, const QDate& today) {
    const QStringList keys = ListAssignableKeys(s_, false);
    if (keys.isEmpty())
        return {RosterResult::Refused, u"新規登録の社員に割当てるキーがありません。"_s};
    const int n = NewSlot(column, row);
    if (n == 0)
        return {RosterResult::Refused, u"新規登録の社員に割当てるキーがありません。"_s};
    TTCA& a = s_.card.Header();
    a.keyCode = quint16(KeyCodeOfText(keys.first()));
    // The name is the literal prefix, then k spaces, then the key text's last character, with k
    // raised until the name is free. A key ending in "A" gives "社員 A", then "社員  A".
    const QString typed = keys.first().right(1);
    for (int k = 1;; ++k) {
        const QString candidate = u"社員"_s + QString(k, u' ') + typed;
        if (IsNameFree(candidate, 0)) {
            a.displayName = candidate;
            break;
        }
    }
    // Reads the hour from characters 0-1 and the minute from 3-4. A part that does not parse falls
    // back to its default: 8:45 in, 17:30 out.
    auto parse = [](const QString& text, int defHour, int defMinute, int* h, int* m) {
        bool okH = false, okM = false;
        *h = text.left(2).toInt(&okH);
        *m = text.mid(3, 2).toInt(&okM);
        if (!okH)
            *h = defHour;
        if (!okM)
            *m = defMinute;
    };
    int inH, inM, outH, outM;
    parse(inTime, 8, 45, &inH, &inM);
    parse(outTime, 17, 30, &outH, &outM);
    auto fill = [&](TTCB& month, const QDate& first, int lastDay) {
        for (int d = 1; d <= lastDay; ++d) {
            const int weekday = first.addDays(d - 1).dayOfWeek(); // 1 Monday .. 7 Sunday
            // Saturdays and Sundays stay empty. Time row 1 gets the in time and row 2 the out
            // time.
            if (weekday >= 6)
                continue;
            month.Time(1, d) = quint16(SampleTime(inH, inM, rng_));
            month.Time(2, d) = quint16(SampleTime(outH, outM, rng_));
        }
    };
    const QDate firstPrev = QDate(today.year(), today.month(), 1).addMonths(-1);
    fill(s_.card.Card().Previous(), firstPrev, firstPrev.daysInMonth());
    // The current month is filled only up to yesterday. On the 1st, lastDay is 0, so only the
    // previous month gets times.
    fill(s_.card.Card().Current(), QDate(today.year(), today.month(), 1), today.day() - 1);
    return CompleteNewCard(n);
}
