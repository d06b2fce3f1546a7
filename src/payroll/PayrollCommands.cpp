#include "payroll/PayrollCommands.h"

#include "cards/CardCommands.h"
#include "payroll/UShukei.h"
#include "print/PrintCommands.h"

#include <QAction>

using namespace Qt::StringLiterals;

std::span<const CommandDef> PayrollCommands::Defs() {
    using K = QKeySequence;
    static const CommandDef defs[] = {
        {u"ActShukei", u"月次集計(&U)...", K(), CmdClass::AdminOnly, kShukeiHelp,
         u"月ごとの労働時間、時間外・深夜・休日労働と36協定の限度"},
    };
    return defs;
}

PayrollCommands::PayrollCommands(RecorderHost& host, CardCommands& cards, PrintCommands& print)
    : host_(host), cards_(cards), print_(print) {
    connect(host_.Action(u"ActShukei"_s), &QAction::triggered, this,
            &PayrollCommands::ShowSummary);
}

PayrollCommands::~PayrollCommands() {
    delete shukei_;
    shukei_ = nullptr;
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
