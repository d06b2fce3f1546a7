// The settings of the payroll figures (集計の設定): the one copy of them in the program, kept in
// a section of their own of the settings store ("Shukei"), read and written here only. The
// printed cards and the month's summary read them by reference; the settings dialog changes
// them through Apply, which writes them at once.
#pragma once

#include "worktime/WorkRules.h"

#include <QString>

class SettingsStore;

inline const QString kShukeiSection = QStringLiteral("Shukei");

class ShukeiSettings {
  public:
    // Reads the section; missing or damaged values take their defaults.
    explicit ShukeiSettings(SettingsStore& store);

    const WorkRules& Rules() const { return rules_; }
    // OK of the dialog: the values, each kept within its range, held and written now (a crash
    // later must not lose them).
    void Apply(const WorkRules& rules);

    static WorkRules Read(const SettingsStore& store);
    static void Write(SettingsStore& store, const WorkRules& rules);
    // The rules with every value out of its range taken back to its default.
    static WorkRules Checked(const WorkRules& rules);

  private:
    SettingsStore& store_;
    WorkRules rules_;
};
