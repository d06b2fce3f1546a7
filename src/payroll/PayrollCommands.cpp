#include "payroll/PayrollCommands.h"

#include "cards/CardCommands.h"
#include "payroll/UConditions.h"
#include "payroll/UShukei.h"
#include "print/PrintCommands.h"

#include <QAction>

using namespace Qt::StringLiterals;

std::span<const CommandDef> PayrollCommands::Defs() {
    using K = QKeySequence;
    static const CommandDef defs[] = {
        {u"ActShukei", u"月次集計(&U)...", K(), CmdClass::AdminOnly, kShukeiHelp,
         u"月ごとの労働時間、時間外・深夜・休日労働と36協定の限度"},
        {u"ActJoken", u"社員の勤務条件(&E)...", K(), CmdClass::AdminOnly, kConditionsHelp,
         u"社員ごとの入社日、週所定労働日数・時間、管理監督者"},
    };
    return defs;
}

PayrollCommands::PayrollCommands(RecorderHost& host, CardCommands& cards, PrintCommands& print)
    : host_(host), cards_(cards), print_(print) {
    connect(host_.Action(u"ActShukei"_s), &QAction::triggered, this,
            &PayrollCommands::ShowSummary);
    connect(host_.Action(u"ActJoken"_s), &QAction::triggered, this,
            &PayrollCommands::ShowConditions);
}

PayrollCommands::~PayrollCommands() {
    delete shukei_;
    shukei_ = nullptr;
    delete conditions_;
    conditions_ = nullptr;
}

TConditions* PayrollCommands::ConditionsWindow() {
    if (!conditions_) {
        RecorderContext& ctx = host_.Context();
        conditions_ = new TConditions(host_.State(), *ctx.messages, ctx.help,
                                      WorkingConditionsPath(ctx.folders.data), host_.Window());
    }
    return conditions_;
}

void PayrollCommands::ShowConditions() {
    if (host_.State().mode != Mode::Admin)
        return;
    cards_.CloseLogWindow();
    if (conditionsRunner_)
        conditionsRunner_();
    else if (TConditions* w = ConditionsWindow())
        w->ShowModal();
    host_.SuppressInputMethod();
}

TShukei* PayrollCommands::SummaryWindow() {
    if (!shukei_) {
        RecorderContext& ctx = host_.Context();
        shukei_ = new TShukei(host_.State(),
                              ShukeiServices{*ctx.messages, *ctx.help, ctx.files, *ctx.clock,
                                             ctx.folders.documents},
                              [this] { return cards_.Basis(); }, host_.Window());
        shukei_->SetCardPrinter(print_.Printer());
    }
    return shukei_;
}

void PayrollCommands::ShowSummary() {
    if (host_.State().mode != Mode::Admin)
        return;
    cards_.CloseLogWindow();
    if (summaryRunner_)
        summaryRunner_();
    else if (TShukei* w = SummaryWindow())
        w->ShowModal();
    host_.SuppressInputMethod();
}

void PayrollCommands::UpdateCommands() {
    const RecorderState& s = host_.State();
    if (s.mode == Mode::Admin)
        host_.Action(u"ActShukei"_s)->setEnabled(s.onBoard > 0);
}
