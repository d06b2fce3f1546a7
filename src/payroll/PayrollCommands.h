// The payroll commands hosted by the main window: the window "月次集計" over the cards and the
// months kept, and the window "社員の勤務条件" of Ledger/employees.csv.
#pragma once

#include "timeclock/RecorderHost.h"

#include <QObject>
#include <functional>
#include <span>

class CardCommands;
class PrintCommands;
class TConditions;
class TShukei;

class PayrollCommands : public QObject, public CommandModule {
    Q_OBJECT
public:
    static std::span<const CommandDef> Defs();

    // cards: the rules and earlier months the figures are computed with; print: the printer.
    PayrollCommands(RecorderHost& host, CardCommands& cards, PrintCommands& print);
    ~PayrollCommands() override;

    // ActShukei: the window "月次集計".
    void ShowSummary();
    // How the summary window is run; modal unless replaced.
    void SetSummaryRunner(std::function<void()> runner) { summaryRunner_ = std::move(runner); }
    // The window, made at its first use.
    TShukei* SummaryWindow();

    // ActJoken: the window "社員の勤務条件".
    void ShowConditions();
    // How the conditions window is run; Prepare and the modal window unless replaced.
    void SetConditionsRunner(std::function<void()> runner) {
        conditionsRunner_ = std::move(runner);
    }
    // The window, made at its first use.
    TConditions* ConditionsWindow();

    void UpdateCommands() override;

private:
    RecorderHost& host_;
    CardCommands& cards_;
    PrintCommands& print_;
    TShukei* shukei_ = nullptr;
    std::function<void()> summaryRunner_;
    TConditions* conditions_ = nullptr;
    std::function<void()> conditionsRunner_;
};
