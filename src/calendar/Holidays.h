// The workplace's holidays: the weekly holidays, the listed holiday dates and the rules that
// generate dates, their two files in the share folder, and the holiday marks of the previous
// and the current month that go into the memo column of every card.
#pragma once

#include "calendar/HolidayRuleLine.h"

#include "timeclock/RecorderState.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

inline const QString kHolidayDatesFileName = QStringLiteral("CalenderD.dat");
inline const QString kHolidayRulesFileName = QStringLiteral("CalenderS.dat");
inline const QString kDefaultWeeklyHolidays = QStringLiteral("1000000");

// The two parts of the holiday data, each loaded, changed and saved on its own.
enum HolidayPart { DatesPart = 1, RulesPart = 2, BothParts = DatesPart | RulesPart };

// The holiday character (or nothing) for days 1..31 of the two months on the cards.
struct HolidayMarks {
    std::array<QString, 31> previous;
    std::array<QString, 31> current;
};

// The state of the rule editor when "リストに追加" is pressed.
struct RuleEditor {
    bool fixedDate = true; // RadioBtn1; else RadioBtn2
    int ed1Month = 6;
    int ed1Day = 15;
    bool furikae = false;
    int ed2Month = 6;
    int nth = 1;     // "第 1" .. "第 5"
    int weekday = 1; // "日曜日" 1 .. "土曜日" 7
};

// What went wrong while the marks were put into the cards.
struct MarksResult {
    QList<int> skipped; // cards that could not be read: left as they are, not written
    QStringList errors; // cards that could not be written
    bool ok() const { return skipped.isEmpty() && errors.isEmpty(); }
};

struct HolidaysSaveResult {
    QString fileError; // a holiday file could not be written: its part stays changed
    MarksResult marks; // the cards, when the dates part was saved
    bool ok() const { return fileError.isEmpty() && marks.ok(); }
};

class Holidays {
  public:
    explicit Holidays(QString shareFolder) : folder_(std::move(shareFolder)) {}

    // Reads the parts asked for (HolidayPart bits) from their files; a missing or unreadable
    // file gives the defaults, lines of no known form are left out.
    void LoadHolidays(int parts);
    // Writes the changed parts. A changed dates part also recomputes the marks and puts
    // them into every card, the holiday character being unchanged.
    HolidaysSaveResult SaveHolidays(RecorderState& state);

    const QString& WeeklyHolidays() const { return weekly_; }
    // The date keys "yyyy/mm/dd", ascending, without duplicates.
    const QStringList& HolidayDates() const { return dates_; }
    // The rule lines, ascending as text.
    const QStringList& HolidayRules() const { return rules_; }
    bool IsWeeklyHoliday(int weekday) const { return weekly_[weekday - 1] == u'1'; }
    bool IsListed(const QString& key) const;
    bool IsHoliday(const QDate& date) const;

    // Weekday 1 (Sunday) .. 7 becomes a weekly holiday (every listed date on that weekday is
    // dropped) or a workday (the dropped dates stay dropped).
    void ToggleWeekday(int weekday, bool holiday);
    // Adds or removes a listed date; nothing (false) on a weekly holiday or an invalid date.
    bool ToggleDate(int year, int month, int day);
    // Adds the dates the rules give for the year todayYear + offset.
    void ApplyRulesToYear(int todayYear, int offset);
    // Day of the n-th weekday (1 Sunday .. 7) in a month whose 1st is weekday w1; 0 when
    // that weekday is a weekly holiday or the day lies past the month's plain length.
    int NthWeekdayDay(int w1, int month, int n, int weekday) const;
    // Adds the editor's rule; the index of the new line, or nothing when it is not valid or
    // already there.
    std::optional<qsizetype> AddRule(const RuleEditor& editor);
    void DeleteRules(QList<qsizetype> rows);

    // The marks of both months by the calendar values and the holiday mark option.
    void ComputeMonthMarks(const RecorderState& state);
    const HolidayMarks& Marks() const { return marks_; }
    // Memo column of the card's current (previous) month := the marks, for a freshly
    // cleared month.
    void PutCurrentMonthMarks(TTCB& current) const { current.memoColumn = marks_.current; }
    void PutPreviousMonthMarks(TTCB& previous) const { previous.memoColumn = marks_.previous; }
    // Puts the marks into the memo column of every card in use, keeping users' texts;
    // oldChar is the holiday character the cards may still hold.
    MarksResult ApplyMarksToAllCards(RecorderState& state, const QString& oldChar) const;

    // HolidayPart bits of the parts changed since ClearChanged.
    int ChangedParts() const { return changed_; }
    void ClearChanged() { changed_ = 0; }

    QString DatesPath() const;
    QString RulesPath() const;

  private:
    void AddDate(const QString& key);
    void LoadDates();
    void LoadRules();

    QString folder_;
    QString weekly_ = kDefaultWeeklyHolidays;
    QStringList dates_;
    QStringList rules_;
    HolidayMarks marks_;
    int changed_ = 0;
};
