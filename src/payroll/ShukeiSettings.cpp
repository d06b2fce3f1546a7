/*
 * Reads, range-checks and writes the payroll work rules kept in the settings store's Shukei
 * section. Read takes each key with the default WorkRules value as its fallback and passes the
 * result through Checked. Apply checks the new rules, replaces the held copy, writes every key and
 * syncs the store at once. Write sets the same keys Read reads, so checked rules that are written
 * read back unchanged.
 */
#include "payroll/ShukeiSettings.h"

#include "base/Settings.h"

using namespace Qt::StringLiterals;

namespace {
// The ranges a value may take: a weekday, a month, hours of a month and of a year.
constexpr int kMonthHours = 31 * 24;
constexpr int kYearHours = 366 * 24;

// Both ends are inclusive. A value outside the range is replaced by the default rather than
// clamped: a monthOvertime of 800 becomes the default, not 744.
int InRange(int value, int lo, int hi, int def) {
    return value >= lo && value <= hi ? value : def;
}
} // namespace

WorkRules ShukeiSettings::Checked(const WorkRules& r) {
    const WorkRules d;
    WorkRules c = r;
    // restDay and weekStart are weekdays from 1 to 7, and agreementStartMonth is a month from 1 to
    // 12.
    c.restDay = InRange(r.restDay, 1, 7, d.restDay);
    c.weekStart = InRange(r.weekStart, 1, 7, d.weekStart);
    c.agreementStartMonth = InRange(r.agreementStartMonth, 1, 12, d.agreementStartMonth);
    AgreementLimits& l = c.limits;
    const AgreementLimits& dl = d.limits;
    l.monthOvertime = InRange(l.monthOvertime, 1, kMonthHours, dl.monthOvertime);
    l.yearOvertime = InRange(l.yearOvertime, 1, kYearHours, dl.yearOvertime);
    l.monthWithHoliday = InRange(l.monthWithHoliday, 1, kMonthHours, dl.monthWithHoliday);
    l.averageWithHoliday = InRange(l.averageWithHoliday, 1, kMonthHours, dl.averageWithHoliday);
    l.specialYearOvertime = InRange(l.specialYearOvertime, 1, kYearHours, dl.specialYearOvertime);
    // Every limit must be at least one hour except monthsOverAllowed, which may be 0 and at most
    // 11.
    l.monthsOverAllowed = InRange(l.monthsOverAllowed, 0, 11, dl.monthsOverAllowed);
    return c;
}

WorkRules ShukeiSettings::Read(const SettingsStore& store) {
    const WorkRules d;
    const QString& s = kShukeiSection;
    WorkRules r;
    r.autoBreak = store.ReadBool(s, u"Kyukei"_s, d.autoBreak);
    r.restDay = store.ReadInt(s, u"HoteiKyujitu"_s, d.restDay);
    r.weekStart = store.ReadInt(s, u"ShuKiten"_s, d.weekStart);
    r.agreementStartMonth = store.ReadInt(s, u"NendoKiten"_s, d.agreementStartMonth);
    r.specialClause = store.ReadBool(s, u"Tokubetu"_s, d.specialClause);
    AgreementLimits& l = r.limits;
    l.monthOvertime = store.ReadInt(s, u"GetuJikan"_s, d.limits.monthOvertime);
    l.yearOvertime = store.ReadInt(s, u"NenJikan"_s, d.limits.yearOvertime);
    l.monthWithHoliday = store.ReadInt(s, u"GetuKyujitu"_s, d.limits.monthWithHoliday);
    l.averageWithHoliday = store.ReadInt(s, u"Heikin"_s, d.limits.averageWithHoliday);
    l.specialYearOvertime = store.ReadInt(s, u"TokuNen"_s, d.limits.specialYearOvertime);
    l.monthsOverAllowed = store.ReadInt(s, u"TokuKaisu"_s, d.limits.monthsOverAllowed);
    // Only the keys that are out of range fall back to their defaults. The valid ones read from
    // the store are kept.
    return Checked(r);
}

void ShukeiSettings::Write(SettingsStore& store, const WorkRules& r) {
    const QString& s = kShukeiSection;
    store.SetValue(s, u"Kyukei"_s, r.autoBreak);
    store.SetValue(s, u"HoteiKyujitu"_s, r.restDay);
    store.SetValue(s, u"ShuKiten"_s, r.weekStart);
    store.SetValue(s, u"NendoKiten"_s, r.agreementStartMonth);
    store.SetValue(s, u"Tokubetu"_s, r.specialClause);
    const AgreementLimits& l = r.limits;
    store.SetValue(s, u"GetuJikan"_s, l.monthOvertime);
    store.SetValue(s, u"NenJikan"_s, l.yearOvertime);
    store.SetValue(s, u"GetuKyujitu"_s, l.monthWithHoliday);
    store.SetValue(s, u"Heikin"_s, l.averageWithHoliday);
    store.SetValue(s, u"TokuNen"_s, l.specialYearOvertime);
    store.SetValue(s, u"TokuKaisu"_s, l.monthsOverAllowed);
}

ShukeiSettings::ShukeiSettings(SettingsStore& store) : store_(store), rules_(Read(store)) {}

void ShukeiSettings::Apply(const WorkRules& rules) {
    // The held copy is the checked one, so Rules() never returns a value outside its range.
    rules_ = Checked(rules);
    Write(store_, rules_);
    store_.Sync();
}
