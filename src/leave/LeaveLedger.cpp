/*
 * Builds one employee's paid-leave ledger from the journal entries. StandingEntries first drops
 * cancelled entries. ComputeLeaveLedger then lays out the scheduled grants with their corrections,
 * places each day taken on the oldest grants valid that day, and fills in each grant's year from
 * those placements. HoldingsThrough and HeldOn replay the placements to give what was left at any
 * date. CheckLeaveRequest runs the whole computation again with the request added to see whether
 * it fits; the remaining functions turn amounts and rows into text and CSV.
 */
#include "leave/LeaveLedger.h"

#include <algorithm>
#include <cstdlib>
#include <map>

using namespace Qt::StringLiterals;

namespace {
// What a grant holds while the days taken are placed.
struct Holding {
    // Whole and half days left on the grant, counted in halves.
    int halfDays = 0;
    // Hours broken out of days that are not yet used.
    int hours = 0;
};

// The cancellations applied: the entries that stand, in the journal's order, and a note for
// every cancellation that finds nothing to cancel.
QList<int> StandingEntries(const QList<LeaveEntry>& entries, int employeeNo, QStringList& notes) {
    // Holds indices into entries rather than copies, so later steps can still reach each entry and
    // its position in the journal.
    QList<int> standing;
    for (int i = 0; i < entries.size(); ++i) {
        const LeaveEntry& e = entries[i];
        if (e.employeeNo != employeeNo)
            continue;
        if (e.kind != LeaveKind::Cancel) {
            standing.append(i);
            continue;
        }
        const std::optional<LeaveKind> kind = CancelledKind(e.reason);
        bool found = false;
        // Searches backwards, so a cancellation removes the latest earlier entry with that date
        // and kind, and only entries already read. A reason naming no kind skips the search and is
        // noted with its raw text.
        for (qsizetype k = standing.size() - 1; k >= 0 && kind; --k) {
            const LeaveEntry& s = entries[standing[k]];
            if (s.date == e.date && s.kind == *kind) {
                standing.removeAt(k);
                found = true;
                break;
            }
        }
        if (!found)
            notes << u"%1 の取消（%2）に当たる記録がありません"_s.arg(
                LeaveDateText(e.date), kind ? LeaveKindText(*kind) : e.reason);
    }
    return standing;
}

// The scheduled grant nearest a date, the earlier one on a tie.
int NearestScheduled(const QList<QDate>& schedule, const QDate& date) {
    // On a tie the earlier grant stays, because only a strictly smaller distance replaces best.
    // ComputeLeaveLedger always builds at least one date before calling this.
    int best = 0;
    for (int i = 1; i < schedule.size(); ++i)
        if (std::abs(schedule[i].daysTo(date)) < std::abs(schedule[best].daysTo(date)))
            best = i;
    return best;
}

bool ValidOn(const LeaveGrantRow& g, const QDate& d) {
    return g.date <= d && d <= g.expires;
}

// Places hours on one grant: loose hours first, then a lone half day broken (when half a day is
// whole hours), then whole days. Returns the hours placed.
int TakeHours(Holding& h, int wanted, int perDay, LeaveTakingPart& part) {
    // Example with 8 hours a day, 3 halves, no loose hours and 6 hours wanted: the lone half
    // becomes 4 hours, then a whole day becomes 8 more. 6 hours are placed and 2 loose hours
    // remain; part records 3 broken halves and 12 broken hours.
    int placed = 0;
    for (;;) {
        const int use = std::min(h.hours, wanted - placed);
        h.hours -= use;
        part.hours += use;
        placed += use;
        if (placed == wanted || perDay <= 0)
            return placed;
        // A half day is broken only when half a day is whole hours. With 8 hours a day it gives 4;
        // with 7 it would give 3.5, so a whole day is broken instead.
        if (h.halfDays % 2 == 1 && perDay % 2 == 0) {
            h.halfDays -= 1;
            h.hours += perDay / 2;
            part.brokenHalfDays += 1;
            part.brokenHours += perDay / 2;
        } else if (h.halfDays >= 2) {
            h.halfDays -= 2;
            h.hours += perDay;
            part.brokenHalfDays += 2;
            part.brokenHours += perDay;
        } else {
            return placed;
        }
    }
}

LeaveAmount Remaining(const Holding& h) {
    return {h.halfDays, h.hours};
}

// The holdings after the days taken up to and including `through` (all when invalid).
QList<Holding> HoldingsThrough(const LeaveLedger& l, const QDate& through) {
    QList<Holding> h(l.grants.size());
    for (int i = 0; i < l.grants.size(); ++i)
        h[i].halfDays = 2 * l.grants[i].days;
    for (const LeaveTakingRow& t : l.takings) {
        // Stops at the first later taking, which relies on l.takings being in date order.
        if (through.isValid() && t.date > through)
            break;
        for (const LeaveTakingPart& p : t.parts) {
            // Replays each part: placed and broken halves leave the grant, broken hours join its
            // loose hours, and placed hours leave them again.
            h[p.grant].halfDays -= p.halfDays + p.brokenHalfDays;
            h[p.grant].hours += p.brokenHours - p.hours;
        }
    }
    return h;
}

LeaveAmount HeldOn(const LeaveLedger& l, const QList<Holding>& h, const QDate& validOn,
                   int except = -1) {
    LeaveAmount sum;
    // Sums every grant valid on the date. The except index leaves out one grant, so a grant's
    // carry-over does not include itself.
    for (int i = 0; i < l.grants.size(); ++i)
        if (i != except && ValidOn(l.grants[i], validOn))
            sum += Remaining(h[i]);
    return sum;
}

// An amount in the file: a number of days, with the loose hours after it when there are any.
QString CsvAmount(const LeaveAmount& a) {
    // 3 half days and no hours give "1.5"; with 4 loose hours the result is "1.5日4時間".
    return a.hours == 0 ? HalfDaysText(a.halfDays) : LeaveAmountText(a);
}
} // namespace

QString HalfDaysText(int halfDays) {
    // The sign is kept apart so that dividing a negative count does not lose it: -3 becomes
    // "-1.5".
    const QString sign = halfDays < 0 ? u"-"_s : QString();
    const int h = std::abs(halfDays);
    return sign + QString::number(h / 2) + (h % 2 ? u".5"_s : QString());
}

QString LeaveAmountText(const LeaveAmount& a) {
    if (a.hours == 0)
        return HalfDaysText(a.halfDays) + u"日"_s;
    if (a.halfDays == 0)
        return QString::number(a.hours) + u"時間"_s;
    // {3, 4} gives "1.5日4時間", and {0, 0} gives "0日".
    return HalfDaysText(a.halfDays) + u"日"_s + QString::number(a.hours) + u"時間"_s;
}

LeaveAmount LeaveLedger::Balance() const {
    // Every placed taking counts, including those after asOf, while only grants valid on asOf are
    // summed.
    const QList<Holding> h = HoldingsThrough(*this, {});
    return HeldOn(*this, h, asOf);
}

int LeaveLedger::YearOf(const QDate& date) const {
    // Relies on grants being in date order, so the last grant on or before the date wins. Gives -1
    // before the first grant.
    int year = -1;
    for (int i = 0; i < grants.size(); ++i)
        if (grants[i].date <= date)
            year = i;
    return year;
}

LeaveLedger ComputeLeaveLedger(const LeaveConditions& conditions, int employeeNo,
                               const QList<LeaveEntry>& entries, const QDate& asOf) {
    LeaveLedger l;
    l.employeeNo = employeeNo;
    l.conditions = conditions;
    l.asOf = asOf;
    l.hoursPerDay = HoursPerLeaveDay(conditions);
    const QList<int> standing = StandingEntries(entries, employeeNo, l.notes);
    // Without a hire date there is no schedule, so the ledger holds only the cancellation notes.
    if (!conditions.hired.isValid())
        return l;

    QDate horizon = asOf;
    // Grants are laid out up to the later of asOf and the last day taken, so future takings still
    // find their grants.
    for (const int i : standing)
        if (IsTaking(entries[i].kind) && entries[i].date > horizon)
            horizon = entries[i].date;

    // The schedule, far enough past the horizon to hold every correction's grant and the end of
    // the last year shown.
    QList<QDate> schedule;
    // Runs until a scheduled date passes the horizon plus three years. So at least one date
    // exists, and a correction near the horizon still finds its scheduled grant.
    for (int i = 0; schedule.isEmpty() || schedule.last() <= horizon.addYears(3); ++i)
        schedule << ScheduledGrantDate(conditions.hired, i);
    std::map<int, int> marks; // scheduled grant -> the last correction or mark on it
    for (const int i : standing) {
        const LeaveKind k = entries[i].kind;
        if (k == LeaveKind::GrantCorrection || k == LeaveKind::BelowEightyPercent)
            marks[NearestScheduled(schedule, entries[i].date)] = i;
    }
    QList<LeaveGrantRow> all;
    for (int i = 0; i < schedule.size(); ++i) {
        LeaveGrantRow g;
        g.scheduled = i;
        g.date = schedule[i];
        g.statutoryDays = StatutoryGrantDays(conditions, i);
        g.days = g.statutoryDays;
        if (const auto o = marks.find(i); o != marks.end()) {
            const LeaveEntry& e = entries[o->second];
            g.reason = e.reason;
            if (e.kind == LeaveKind::GrantCorrection) {
                g.corrected = true;
                g.date = e.date;
                // A correction moves the grant to its own date and replaces the statutory days: 24
                // half days give 12 days. The expiry below then follows the moved date.
                g.days = e.halfDays.value_or(0) / 2;
            } else {
                g.belowEightyPercent = true;
                g.days = 0;
            }
        }
        g.expires = GrantExpiry(g.date);
        all << g;
    }
    // A moved grant may pass its neighbour, so the rows are sorted again. The sort is stable, so
    // equal dates keep schedule order.
    std::stable_sort(all.begin(), all.end(), [](const LeaveGrantRow& a, const LeaveGrantRow& b) {
        return a.date < b.date;
    });
    for (int i = 0; i + 1 < all.size(); ++i)
        all[i].yearEnd = all[i + 1].date.addDays(-1);
    // The last row has no next grant and so no yearEnd, which keeps it out below along with every
    // grant after the horizon.
    for (const LeaveGrantRow& g : all)
        if (g.date <= horizon && g.yearEnd.isValid())
            l.grants << g;

    // The days taken, by date, each placed on the grants valid on its day, oldest first.
    QList<int> takings;
    for (const int i : standing)
        if (IsTaking(entries[i].kind))
            takings << i;
    // Stable, so takings on the same date keep journal order.
    std::stable_sort(takings.begin(), takings.end(),
                     [&](int a, int b) { return entries[a].date < entries[b].date; });
    QList<Holding> holding(l.grants.size());
    for (int i = 0; i < l.grants.size(); ++i)
        holding[i].halfDays = 2 * l.grants[i].days;
    std::map<int, int> hourlyInYear;
    const int cap = HourlyLeaveCap(conditions);
    for (const int i : takings) {
        const LeaveEntry& e = entries[i];
        LeaveTakingRow t;
        t.entry = i;
        t.date = e.date;
        t.kind = e.kind;
        t.reason = e.reason;
        t.halfDays = e.kind == LeaveKind::Hourly ? 0 : e.halfDays.value_or(0);
        t.hours = e.kind == LeaveKind::Hourly ? e.hours.value_or(0) : 0;
        // Placement works on a copy. A taking that cannot be covered in full leaves the holdings
        // untouched and is marked short with no parts.
        QList<Holding> trial = holding;
        int halfDays = t.halfDays;
        int hours = t.hours;
        // Grants are in date order, so the oldest valid grant is drawn on first. Each grant gives
        // its half days, then hours through TakeHours.
        for (int g = 0; g < l.grants.size() && (halfDays > 0 || hours > 0); ++g) {
            if (!ValidOn(l.grants[g], t.date))
                continue;
            LeaveTakingPart part;
            part.grant = g;
            part.halfDays = std::min(trial[g].halfDays, halfDays);
            trial[g].halfDays -= part.halfDays;
            halfDays -= part.halfDays;
            hours -= TakeHours(trial[g], hours, l.hoursPerDay, part);
            if (part.halfDays || part.hours || part.brokenHalfDays)
                t.parts << part;
        }
        if (halfDays > 0 || hours > 0) {
            t.shortOfDays = true;
            t.parts.clear();
        } else {
            holding = trial;
        }
        if (t.kind == LeaveKind::Hourly && !t.shortOfDays) {
            // Hours are summed per grant year in date order. overHourlyCap marks the taking that
            // first pushes its year past the cap, and every later one in that year.
            int& inYear = hourlyInYear[l.YearOf(t.date)];
            inYear += t.hours;
            t.overHourlyCap = inYear > cap;
        }
        l.takings << t;
    }

    // Each grant's year.
    const QList<Holding> atEnd = HoldingsThrough(l, {});
    for (int i = 0; i < l.grants.size(); ++i) {
        LeaveGrantRow& g = l.grants[i];
        const QList<Holding> before = HoldingsThrough(l, g.date.addDays(-1));
        // What the other grants still valid on this grant's date held at the end of the day
        // before.
        g.carried = HeldOn(l, before, g.date, i);
        for (const LeaveTakingRow& t : l.takings) {
            if (t.shortOfDays)
                continue;
            // Short takings are skipped throughout, so only placed days count towards taken, duty
            // and ownUsed.
            if (t.date >= g.date && t.date <= g.yearEnd) {
                g.taken.halfDays += t.halfDays;
                g.taken.hours += t.hours;
                g.hourlyTaken += t.hours;
            }
            // Only days and half days count towards the duty; hours never do.
            if (t.date >= g.date && t.date <= DutyDeadline(g.date))
                g.duty.takenHalfDays += t.halfDays;
            for (const LeaveTakingPart& p : t.parts)
                if (p.grant == i) {
                    g.ownUsed.halfDays += p.halfDays;
                    g.ownUsed.hours += p.hours;
                }
        }
        const bool ended = g.yearEnd < asOf;
        // Everything held at the end of the year. Once the year is over this is read on yearEnd;
        // otherwise it is read on asOf, but never before the grant's own date.
        g.left =
            HeldOn(l, HoldingsThrough(l, g.yearEnd), ended ? g.yearEnd : std::max(asOf, g.date));
        g.expired = g.expires < asOf;
        (g.expired ? g.lapsed : g.ownLeft) = Remaining(atEnd[i]);

        g.duty.deadline = DutyDeadline(g.date);
        // Grants under 10 days carry no duty. Otherwise 10 half days must be taken by the
        // deadline: with 3 days taken, 10 - 6 = 4 halves are still needed.
        if (g.days < 10) {
            g.duty.state = LeaveDutyState::NotApplicable;
            g.duty.neededHalfDays = 0;
        } else {
            g.duty.neededHalfDays = std::max(0, 10 - g.duty.takenHalfDays);
            if (g.duty.neededHalfDays == 0)
                g.duty.state = LeaveDutyState::Met;
            else if (g.duty.deadline < asOf)
                g.duty.state = LeaveDutyState::Missed;
            else if (g.duty.deadline <= asOf.addMonths(3))
                g.duty.state = LeaveDutyState::NeedsDesignation;
            else
                g.duty.state = LeaveDutyState::Open;
        }
    }
    return l;
}

LeaveEntry RequestEntry(const QDateTime& recorded, int employeeNo, const LeaveRequest& request,
                        const QString& reason) {
    LeaveEntry e;
    e.recorded = recorded;
    e.employeeNo = employeeNo;
    e.kind = request.kind;
    e.date = request.date;
    e.reason = reason;
    // An hourly entry carries only hours; a full day carries 2 half days and either half day
    // carries 1.
    if (request.kind == LeaveKind::Hourly)
        e.hours = request.hours;
    else
        e.halfDays = request.kind == LeaveKind::FullDay ? 2 : 1;
    return e;
}

QString CheckLeaveRequest(const LeaveConditions& conditions, int employeeNo,
                          const QList<LeaveEntry>& entries, const LeaveRequest& request,
                          const QDate& asOf) {
    const QString day = LeaveDateText(request.date);
    // The checks run in this order and the first one that fails gives the message; an empty string
    // means the request is accepted.
    if (!IsTaking(request.kind))
        return u"取得の種類（全日、午前半休、午後半休、時間単位）を選んでください。"_s;
    if (!request.date.isValid())
        return u"日付を入れてください。"_s;
    if (!conditions.hired.isValid())
        return u"入社日が登録されていません。"_s;
    if (request.kind == LeaveKind::FullDay && request.dayHasPunches)
        return u"%1 には打刻があります。全日の有給休暇にはできません（半休なら取得できます）。"_s
            .arg(day);
    const int perDay = HoursPerLeaveDay(conditions);
    if (request.kind == LeaveKind::Hourly) {
        if (perDay <= 0)
            return u"週所定労働時間と週所定労働日数が登録されていないため、時間単位では取得できません。"_s;
        if (request.hours < 1 || request.hours > perDay)
            return u"時間単位は 1～%1 時間です（1日分は %1 時間）。"_s.arg(perDay);
    }

    // Computed as of the request's date only to find the first grant. With no grant laid out, the
    // first scheduled date is used instead.
    const LeaveLedger before = ComputeLeaveLedger(conditions, employeeNo, entries, request.date);
    const QDate first = ScheduledGrantDate(conditions.hired, 0);
    const QDate firstGrant = before.grants.isEmpty() ? first : before.grants.first().date;
    if (request.date < firstGrant)
        return u"%1 は最初の付与日（%2）より前です。まだ有給休暇がありません。"_s.arg(
            day, LeaveDateText(firstGrant));

    // The same day: a full day leaves room for nothing else, a half day is taken once.
    const LeaveLedger now = ComputeLeaveLedger(conditions, employeeNo, entries, asOf);
    // Short takings count here too. Hourly requests may share a day with half days and with each
    // other, but a full day clashes with anything, and the same half day cannot repeat.
    for (const LeaveTakingRow& t : now.takings) {
        if (t.date != request.date)
            continue;
        if (t.kind == LeaveKind::FullDay || request.kind == LeaveKind::FullDay ||
            (t.kind == request.kind && t.kind != LeaveKind::Hourly))
            return u"%1 にはすでに%2の有給休暇があります。"_s.arg(day, LeaveKindText(t.kind));
    }

    QList<LeaveEntry> with = entries;
    // The request goes at the end with an invalid recorded time, a field the ledger never reads.
    with << RequestEntry(QDateTime(), employeeNo, request);
    const LeaveLedger after = ComputeLeaveLedger(conditions, employeeNo, with, asOf);
    if (request.kind == LeaveKind::Hourly) {
        const int year = after.YearOf(request.date);
        if (year >= 0) {
            const LeaveGrantRow& g = after.grants[year];
            if (g.hourlyTaken > HourlyLeaveCap(conditions))
                return u"時間単位の有給休暇は1年に5日分（%1時間）までです。%2 からの1年にすでに %3時間 取得しています。"_s
                    .arg(HourlyLeaveCap(conditions))
                    .arg(LeaveDateText(g.date))
                    .arg(g.hourlyTaken - request.hours);
        }
    }
    int shortBefore = 0;
    for (const LeaveTakingRow& t : now.takings)
        shortBefore += t.shortOfDays;
    int shortAfter = 0;
    for (const LeaveTakingRow& t : after.takings)
        shortAfter += t.shortOfDays;
    // Comparing counts also catches a request that is placed itself but takes days a later taking
    // needed, since placement goes by date.
    if (shortAfter > shortBefore) {
        const QList<Holding> all = HoldingsThrough(now, {});
        return u"残日数が足りません（%1 に使える残りは %2 です）。"_s.arg(
            day, LeaveAmountText(HeldOn(now, all, request.date)));
    }
    return {};
}

QString LeaveDayLabel(const LeaveLedger& ledger, const QDate& date) {
    QStringList parts;
    for (const LeaveTakingRow& t : ledger.takings) {
        // Short takings get no label. Several takings on one day are joined with spaces, e.g.
        // "午前半休 有給 2h".
        if (t.date != date || t.shortOfDays)
            continue;
        switch (t.kind) {
        case LeaveKind::FullDay:
            parts << u"有給"_s;
            break;
        case LeaveKind::Hourly:
            parts << u"有給 %1h"_s.arg(t.hours);
            break;
        default:
            parts << LeaveKindText(t.kind);
            break;
        }
    }
    return parts.join(u' ');
}

LeaveAmount LeaveTakenBetween(const LeaveLedger& ledger, const QDate& first, const QDate& last) {
    LeaveAmount sum;
    for (const LeaveTakingRow& t : ledger.takings)
        if (!t.shortOfDays && t.date >= first && t.date <= last)
            sum += {t.halfDays, t.hours};
    return sum;
}

QString DutyNoticeText(const LeaveGrantRow& row) {
    // Only a grant needing designation gets text; 4 needed halves show as "あと2日".
    if (row.duty.state != LeaveDutyState::NeedsDesignation)
        return {};
    return u"あと%1日（期限 %2）"_s.arg(HalfDaysText(row.duty.neededHalfDays),
                                        LeaveDateText(row.duty.deadline));
}

QStringList LeaveCsvLines(const QList<NamedLeaveLedger>& ledgers) {
    QStringList lines{
        u"番号,氏名,基準日,付与日数,繰越日数,取得日数,取得時間,残日数,時効,時季指定"_s};
    for (const NamedLeaveLedger& n : ledgers) {
        const LeaveLedger& l = n.ledger;
        for (const LeaveGrantRow& g : l.grants) {
            // One row for each grant already given by asOf whose year ended no more than a year
            // before asOf: the current year and the one just closed.
            if (g.date > l.asOf || g.yearEnd < l.asOf.addYears(-1))
                continue;
            // The last column is filled only when the duty is still open at designation time or
            // already missed.
            const bool short_ = g.duty.state == LeaveDutyState::NeedsDesignation ||
                                g.duty.state == LeaveDutyState::Missed;
            lines << QStringList{QString::number(l.employeeNo),
                                 LeaveCsvField(n.name),
                                 LeaveDateText(g.date),
                                 QString::number(g.days),
                                 CsvAmount(g.carried),
                                 HalfDaysText(g.taken.halfDays),
                                 QString::number(g.taken.hours),
                                 CsvAmount(g.left),
                                 LeaveDateText(g.expires),
                                 short_ ? HalfDaysText(g.duty.neededHalfDays) : QString()}
                         .join(u',');
        }
    }
    return lines;
}
