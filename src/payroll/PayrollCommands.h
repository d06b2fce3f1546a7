// The payroll commands hosted by the main window: the window "月次集計" over the cards and the
// months kept; the window "年次有給休暇" over the leave journal, and the note of who needs
// 時季指定, given once a day on entering admin mode; and the window "社員の勤務条件" of
// Ledger/employees.csv.
#pragma once

#include "payroll/LeaveBook.h"
#include "timeclock/RecorderHost.h"

#include <QObject>
#include <functional>
#include <span>

class CardCommands;
class PrintCommands;
class TLeave;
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

    // ActYukyu: the window "年次有給休暇".
    void ShowLeave();
    void SetLeaveRunner(std::function<void()> runner) { leaveRunner_ = std::move(runner); }
    TLeave* LeaveWindow();
    // The employees' working conditions (入社日, 週所定労働日数, 週所定労働時間); without them
    // no employee has a grant.
    void SetLeaveConditions(LeaveConditionsOf conditions);
    // Whether a card holds punches on a day; the cards' months and the earlier ones unless
    // replaced.
    void SetPunchedDay(PunchedDayOf punched);
    // The deleted employees known elsewhere (the archive's cards); none unless handed in.
    void SetDeletedEmployees(std::function<QList<LeaveEmployee>()> deleted);
    // The journal of annual paid leave: Ledger/leave.csv beside the data folder.
    QString LeaveJournalFile() const;
    // The box of who needs 時季指定, once a day: shown when someone does and it was not shown
    // yet today. True when shown.
    bool TellLeaveDuty();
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
    TLeave* leave_ = nullptr;
    std::function<void()> leaveRunner_;
    LeaveConditionsOf leaveConditions_;
    PunchedDayOf punchedDay_;
    std::function<QList<LeaveEmployee>()> deletedEmployees_;
    bool wasAdmin_ = false;
    QDate dutyToldOn_; // the day the box of 時季指定 was last shown
    TConditions* conditions_ = nullptr;
    std::function<void()> conditionsRunner_;
};
