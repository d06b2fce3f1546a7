/*
 * Loads, saves and edits the workplace holiday data. One file holds the weekly string followed by
 * sorted date keys; the other holds rule lines. InsertSorted keeps dates_ and rules_ ascending
 * without duplicates, which lets IsListed binary-search. The changed_ bits record which part was
 * edited. SaveHolidays writes only those parts, and after the dates file is written it recomputes
 * the month marks and puts them into the cards.
 */
#include "calendar/Holidays.h"

#include "base/FileIO.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Seven '0'/'1' characters; the character at index i belongs to weekday i+1, counting Sunday as 1.
bool IsWeeklyText(const QString& line) {
    return line.size() == 7 &&
           std::all_of(line.begin(), line.end(), [](QChar c) { return c == u'0' || c == u'1'; });
}

void InsertSorted(QStringList& list, const QString& item) {
    const auto at = std::lower_bound(list.begin(), list.end(), item);
    // Requires the list to be sorted already; an equal item is not inserted again.
    if (at == list.end() || *at != item)
        list.insert(at, item);
}
} // namespace

QString Holidays::DatesPath() const {
    return QDir(folder_).filePath(kHolidayDatesFileName);
}
QString Holidays::RulesPath() const {
    return QDir(folder_).filePath(kHolidayRulesFileName);
}

void Holidays::LoadHolidays(int parts) {
    if (parts & DatesPart)
        LoadDates();
    if (parts & RulesPart)
        LoadRules();
}

void Holidays::LoadDates() {
    // Reset first, so a missing file leaves only weekday 1 (Sunday) as a weekly holiday and no
    // listed dates.
    weekly_ = kDefaultWeeklyHolidays;
    dates_.clear();
    const auto lines = ReadTextFile(DatesPath());
    if (!lines)
        return;
    qsizetype first = 0;
    if (!lines->isEmpty() && IsWeeklyText(lines->first())) {
        weekly_ = lines->first();
        first = 1;
    }
    // A first line that is no weekly text is tried as a date like the rest.
    for (qsizetype i = first; i < lines->size(); ++i) {
        // Each key is re-formatted through DateKey. Surrounding blanks and malformed lines are
        // dropped, and duplicates collapse through AddDate.
        const QDate date = DateOfKey(lines->at(i).trimmed());
        if (date.isValid())
            AddDate(DateKey(date));
    }
}

void Holidays::LoadRules() {
    rules_.clear();
    const auto lines = ReadTextFile(RulesPath());
    // With no readable rule file, the default rules are used. They are marked unchanged, so they
    // reach a file only after an edit and a save.
    if (!lines) {
        for (const QString& line : DefaultHolidayRules())
            InsertSorted(rules_, line);
        return;
    }
    // Lines of no known form are dropped here, so the next save of the rules leaves them out of
    // the file.
    for (const QString& line : *lines)
        if (ParseRuleLine(line))
            InsertSorted(rules_, line);
}

HolidaysSaveResult Holidays::SaveHolidays(RecorderState& state) {
    HolidaysSaveResult result;
    if (changed_ & DatesPart) {
        // The weekly string is written first; LoadDates recognises it by its shape.
        const SaveResult saved = SaveTextFile(DatesPath(), QStringList{weekly_} + dates_);
        if (!saved) {
            // The cards keep the marks of the dates still on file.
            result.fileError = saved.error;
            // Returning here leaves both bits set and the rules unwritten, so pressing OK again
            // retries both.
            return result;
        }
        changed_ &= ~DatesPart;
        // The marks are recomputed from the dates just saved. Passing the current holiday
        // character as the old one lets cells that hold it be cleared on days that are no longer
        // holidays.
        ComputeMonthMarks(state);
        result.marks = ApplyMarksToAllCards(state, state.master.holidayChar);
    }
    if (changed_ & RulesPart) {
        const SaveResult saved = SaveTextFile(RulesPath(), rules_);
        if (!saved) {
            result.fileError = saved.error;
            return result;
        }
        changed_ &= ~RulesPart;
    }
    return result;
}

bool Holidays::IsListed(const QString& key) const {
    // This is only correct while dates_ stays sorted, which AddDate and LoadDates ensure.
    return std::binary_search(dates_.begin(), dates_.end(), key);
}

bool Holidays::IsHoliday(const QDate& date) const {
    return IsWeeklyHoliday(WeekdayOf(date)) || IsListed(DateKey(date));
}

void Holidays::AddDate(const QString& key) {
    InsertSorted(dates_, key);
}

void Holidays::ToggleWeekday(int weekday, bool holiday) {
    if (weekday < 1 || weekday > 7)
        return;
    if (holiday) {
        // Listed dates on a new weekly holiday are removed for good, as ToggleDate refuses weekly
        // holidays; switching the weekday back does not restore them.
        dates_.removeIf([weekday](const QString& key) {
            const QDate date = DateOfKey(key);
            return date.isValid() && WeekdayOf(date) == weekday;
        });
    }
    // weekly_ always has seven characters, because LoadDates only takes a first line of that
    // shape.
    weekly_[weekday - 1] = holiday ? u'1' : u'0';
    changed_ |= DatesPart;
}

bool Holidays::ToggleDate(int year, int month, int day) {
    const QDate date(year, month, day);
    // Days that are weekly holidays are never listed, which matches how ToggleWeekday drops them.
    if (!date.isValid() || IsWeeklyHoliday(WeekdayOf(date)))
        return false;
    const QString key = DateKey(date);
    if (IsListed(key))
        dates_.removeOne(key);
    else
        AddDate(key);
    changed_ |= DatesPart;
    return true;
}
