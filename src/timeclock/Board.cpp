/*
 * Keeps the board tables in RecorderState in step with the cards and the master record. PlaceCard
 * copies one card's header into the per-employee and per-cell arrays, and RecountBoard and
 * UpdateCounts derive the board's extent and the in and out counts from those arrays. The text
 * functions read the same arrays for drawing and for a screen reader. DropBoardCell changes a
 * heading or a card header and saves it, and only after a successful save does it touch the
 * arrays, then recounts.
 */
#include "timeclock/Board.h"

#include "base/DateTimeValue.h"

using namespace Qt::StringLiterals;

namespace {
// The bounds of the cellState and cellEmployee arrays, not the configured board size, which
// BoardGrid clamps into this same range.
bool OnBoard(int column, int row) {
    return column >= 0 && column < kBoardMaxColumns && row >= 0 && row < kBoardMaxRows;
}
} // namespace

void PlaceCard(RecorderState& s) {
    const TTCA& a = s.card.Card().header;
    const int n = a.employeeNo;
    // A card numbered outside 101..208 leaves every table untouched.
    if (n < kFirstEmployeeNo || n > kLastEmployeeNo)
        return;
    // A key code above kMaxKeyCode registers no key, but the card is still placed.
    if (a.keyCode <= kMaxKeyCode)
        s.keyOwner[a.keyCode] = n;
    const int c = a.column, r = a.row;
    // A card whose cell lies off the board still gets its cell position and name, but no cell
    // entry, so it is neither drawn nor counted as in.
    const bool cellOk = OnBoard(c, r);
    if (cellOk) {
        s.cellState[c][r] = a.cellState ? 1 : 0;
        s.cellEmployee[c][r] = n;
    }
    s.employeeCell[n] = {c, r};
    s.names[n] = a.displayName;

    const double now = DateTimeToValue(s.now);
    // A last punch 1.0 or more before now on the DateTimeToValue scale clears both the punch state
    // and the cell's in flag.
    if (now - a.lastPunch >= 1.0) {
        s.punchState[n] = 0;
        if (cellOk)
            s.cellState[c][r] = 0;
    } else {
        s.punchState[n] = a.punchState;
        const QDateTime last = ValueToDateTime(a.lastPunch);
        // Punch state 2 survives only for a valid last punch made today; one made on an earlier
        // calendar day resets it to 0, even if it lies less than 1.0 back.
        if (a.punchState == 2 && (!last.isValid() || last.date() < s.now.date()))
            s.punchState[n] = 0;
    }
    s.lastPunch[n] = a.lastPunch;
    // Today's row, wherever it lies on the cards (none when today is not on them).
    const CardDay today = s.calendar.DayOf(s.now.date());
    if (!today.OnCards())
        return;
    // Time column i with a time today sets bit 128 >> i, so column 1 sets 0x40 and column 2 sets
    // 0x20; the bits are ORed into what todayFlags already holds.
    for (int i = 1; i <= s.TimeColumns(); ++i)
        if (MonthOf(s.card.Card(), today).Time(i, today.day) != 0)
            s.todayFlags[n] |= quint8(128 >> i);
}

void RecountBoard(RecorderState& s, BoardView* view) {
    // Starts from the last column that has a group name; in-use employees can only widen it. For
    // example, headings in 0..2 and an employee in column 5 give 5.
    s.highestColumn = 0;
    for (int i = kSlotCount - 1; i >= 0; --i)
        if (!s.master.groupNames[i].isEmpty()) {
            s.highestColumn = i;
            break;
        }
    s.highestRow = 0;
    s.onBoard = 0;
    // Row extent and the on-board count come from in-use employees only; an employee placed off
    // the board still counts.
    for (int n = kFirstEmployeeNo; n <= kLastEmployeeNo; ++n) {
        if (!s.master.InUse(n))
            continue;
        s.highestColumn = std::max(s.highestColumn, s.employeeCell[n].column);
        s.highestRow = std::max(s.highestRow, s.employeeCell[n].row);
        ++s.onBoard;
    }
    UpdateCounts(s, view);
}

QString CountsText(int in, int out) {
    return u" 出勤 ： "_s + QString::number(in) + u" 　退勤 ： "_s + QString::number(out);
}

void UpdateCounts(RecorderState& s, BoardView* view) {
    int in = 0;
    // Heading row 0 is skipped. The "out" figure is every employee counted on the board minus
    // those lit here, so 10 on the board with 3 lit shows 出勤 3 and 退勤 7.
    for (int c = 0; c <= s.highestColumn && c < kBoardMaxColumns; ++c)
        for (int r = 1; r <= s.highestRow && r < kBoardMaxRows; ++r)
            in += s.cellState[c][r] ? 1 : 0;
    s.inCount = in;
    // With no view the count is only stored.
    if (view) {
        view->ShowCounts(CountsText(in, s.onBoard - in));
        view->CountsUpdated();
    }
}

QString CellText(const RecorderState& s, int column, int row) {
    if (!OnBoard(column, row))
        return QString();
    if (row == 0)
        return s.master.groupNames[column];
    const int n = s.cellEmployee[column][row];
    // A cell left at 0 after a move shows nothing.
    return n >= kFirstEmployeeNo && n <= kLastEmployeeNo ? s.names[n] : QString();
}

QString CellSpokenText(const RecorderState& s, int column, int row) {
    const QString text = CellText(s, column, row);
    // A name of only spaces is spoken as empty, though CellText still returns it.
    if (text.trimmed().isEmpty())
        return u"空き"_s;
    if (row == 0)
        return text;
    return text + (s.cellState[column][row] ? u" 出勤"_s : u" 退勤"_s);
}

CellCommands CellCommandsFor(const RecorderState& s, int column, int row) {
    CellCommands c;
    // Row 0 (or a negative row) offers only the group command.
    if (row <= 0) {
        c.group = true;
        return c;
    }
    // Delete and correct need a name in the cell; sample is offered only on an empty one.
    const bool hasText = !CellText(s, column, row).isEmpty();
    c.employee = true;
    c.deleteEmployee = hasText;
    c.correct = hasText;
    c.sample = !hasText;
    return c;
}

bool DropBoardCell(RecorderState& s, CellPos from, CellPos to, BoardView* view,
                   QString* error) {
    // Only in admin mode, from a real cell; a drop onto itself does nothing.
    if (s.mode != Mode::Admin || from.column < 0 || from.row < 0 || from == to)
        return false;
    // A heading goes only onto a heading and an employee only onto an employee cell, and the
    // target must show no text.
    if ((from.row == 0) != (to.row == 0) || !CellText(s, to.column, to.row).isEmpty())
        return false;
    if (from.row == 0) {
        TTCH& m = s.master;
        const QString moved = m.groupNames[from.column];
        m.groupNames[to.column] = moved;
        m.groupNames[from.column].clear();
        // The whole master is saved; on failure both names are put back, so memory matches the
        // file.
        if (const SaveResult r = SaveMaster(s.card.Folder(), m); !r) {
            m.groupNames[from.column] = moved;
            m.groupNames[to.column].clear();
            *error = r.error;
            return false;
        }
        return true;
    }
    const int n = s.cellEmployee[from.column][from.row];
    // An empty source cell holds 0, below the first number, and is refused.
    if (n < kFirstEmployeeNo || !s.card.Ensure(n))
        return false;
    TTCA& a = s.card.Header();
    a.column = to.column;
    a.row = to.row;
    // The card is saved before the board arrays change, so a failed save leaves the board as it
    // was and only the header needs restoring.
    if (const SaveResult r = s.card.SaveCard(); !r) {
        a.column = from.column;
        a.row = from.row;
        *error = r.error;
        return false;
    }
    s.employeeCell[n] = to;
    s.cellEmployee[to.column][to.row] = n;
    s.cellEmployee[from.column][from.row] = 0;
    // The in flag moves with the employee.
    s.cellState[to.column][to.row] = s.cellState[from.column][from.row];
    s.cellState[from.column][from.row] = 0;
    // The move can change the highest column or row.
    RecountBoard(s, view);
    return true;
}
