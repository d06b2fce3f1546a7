/*
 * Hosts the three admin-only payroll commands of the main window. It connects their actions,
 * creates each window at its first use and deletes them at destruction. Into the leave window it
 * passes the functions it holds for working conditions, punched days and deleted employees. Each
 * Set function stores its function and forwards it at once if the leave window exists, so calling
 * it before or after LeaveWindow gives the same result. UpdateCommands follows admin mode and, on
 * each entry into it, schedules TellLeaveDuty, which shows the 時季指定 warning at most once a
 * calendar day.
 */
#include "payroll/PayrollCommands.h"

#include "cards/CardCommands.h"
#include "payroll/ULeave.h"
#include "payroll/UConditions.h"
#include "payroll/UShukei.h"
#include "print/PrintCommands.h"
#include "worktime/WorkingConditions.h"

#include <QAction>
#include <QDir>
#include <QTimer>

using namespace Qt::StringLiterals;

std::span<const CommandDef> PayrollCommands::Defs() {
    using K = QKeySequence;
    // All three are AdminOnly and have no key sequence. The last member is the text describing
    // each command.
    static const CommandDef defs[] = {
        {u"ActShukei", u"月次集計(&U)...", K(), CmdClass::AdminOnly, kShukeiHelp,
         u"月ごとの労働時間、時間外・深夜・休日労働と36協定の限度"},
        {u"ActYukyu", u"年次有給休暇(&Y)...", K(), CmdClass::AdminOnly, kLeaveHelp,
         u"年次有給休暇の付与・取得・残日数と管理簿、時季指定が必要な社員"},
        {u"ActJoken", u"社員の勤務条件(&E)...", K(), CmdClass::AdminOnly, kConditionsHelp,
         u"社員ごとの入社日、週所定労働日数・時間、管理監督者"},
    };
    return defs;
}

PayrollCommands::PayrollCommands(RecorderHost& host, CardCommands& cards, PrintCommands& print)
    : host_(host), cards_(cards), print_(print) {
    connect(host_.Action(u"ActShukei"_s), &QAction::triggered, this,
            &PayrollCommands::ShowSummary);
    connect(host_.Action(u"ActYukyu"_s), &QAction::triggered, this, &PayrollCommands::ShowLeave);
    // The basis is asked for at each call, so the test follows whatever card and earlier months
    // the cards' commands hold at that moment.
    punchedDay_ = [this](int n, const QDate& date) {
        return CardHasPunches(host_.State(), cards_.Basis().earlier, n, date);
    };
    // The working conditions as the workplace keeps them (社員の勤務条件), read when asked: an
    // employee without 入社日 has no grant to compute.
    leaveConditions_ = [this](int n) -> std::optional<LeaveConditions> {
        // The conditions file is loaded anew for each employee asked about, so changes saved in
        // 社員の勤務条件 apply from the next call on.
        const WorkingConditionsFile loaded =
            LoadWorkingConditions(WorkingConditionsPath(host_.Context().folders.data));
        const EmployeeConditions c = loaded.read.conditions.Of(n);
        if (!c.hired.isValid())
            return std::nullopt;
        return LeaveConditions{c.hired, c.weeklyDays, c.weeklyMinutes};
    };
    connect(host_.Action(u"ActJoken"_s), &QAction::triggered, this,
            &PayrollCommands::ShowConditions);
}

PayrollCommands::~PayrollCommands() {
    delete shukei_;
    shukei_ = nullptr;
    delete conditions_;
    conditions_ = nullptr;
    delete leave_;
    leave_ = nullptr;
}

QString PayrollCommands::LeaveJournalFile() const {
    return LeaveJournalPath(host_.Context().folders.data);
}

void PayrollCommands::SetLeaveConditions(LeaveConditionsOf conditions) {
    leaveConditions_ = std::move(conditions);
    if (leave_)
        leave_->SetConditions(leaveConditions_);
}

void PayrollCommands::SetPunchedDay(PunchedDayOf punched) {
    punchedDay_ = std::move(punched);
    if (leave_)
        leave_->SetPunchedDay(punchedDay_);
}

void PayrollCommands::SetDeletedEmployees(std::function<QList<LeaveEmployee>()> deleted) {
    deletedEmployees_ = std::move(deleted);
    if (leave_)
        leave_->SetDeletedEmployees(deletedEmployees_);
}

TLeave* PayrollCommands::LeaveWindow() {
    if (!leave_) {
        RecorderContext& ctx = host_.Context();
        leave_ = new TLeave(host_.State(),
                            LeaveServices{*ctx.messages, ctx.files, *ctx.clock,
                                          ctx.folders.documents, LeaveJournalFile()},
                            host_.Window());
        // The functions and printer held now go into the new window. Later Set calls forward
        // theirs directly.
        leave_->SetConditions(leaveConditions_);
        leave_->SetPunchedDay(punchedDay_);
        leave_->SetDeletedEmployees(deletedEmployees_);
        leave_->SetCardPrinter(print_.Printer());
    }
    return leave_;
}

void PayrollCommands::ShowLeave() {
    // Outside admin mode nothing happens. A runner, when set, replaces the modal window, and then
    // LeaveWindow is never created here.
    if (host_.State().mode != Mode::Admin)
        return;
    cards_.CloseLogWindow();
    if (leaveRunner_)
        leaveRunner_();
    else if (TLeave* w = LeaveWindow())
        w->ShowModal();
    host_.SuppressInputMethod();
}

bool PayrollCommands::TellLeaveDuty() {
    RecorderContext& ctx = host_.Context();
    // Returning here leaves dutyToldOn_ untouched, so a later entry into admin mode on the same
    // day still tries again.
    if (!leaveConditions_ || !ctx.clock || !ctx.messages || host_.State().mode != Mode::Admin)
        return false;
    const QDate today = ctx.clock->Now().date();
    // dutyToldOn_ is set only once the box is shown. A day on which nobody needed 時季指定 does not
    // count as told.
    if (dutyToldOn_ == today)
        return false;
    // A journal that cannot be read counts as having no entries, so grants are computed from the
    // working conditions alone.
    const std::optional<LeaveJournal> journal = ReadLeaveJournal(LeaveJournalFile());
    const QList<LeaveEntry> entries = journal ? journal->entries : QList<LeaveEntry>{};
    // The deleted employees come from the handed-in function when one is set; otherwise the
    // journal alone names them.
    const QList<LeaveEmployee> employees = LeaveEmployees(
        BoardLeaveEmployees(host_.State()),
        deletedEmployees_ ? deletedEmployees_() : QList<LeaveEmployee>{}, entries);
    const QStringList lines =
        LeaveDutyLines(employees, LeaveLedgersOf(employees, leaveConditions_, entries, today));
    if (lines.isEmpty())
        return false;
    dutyToldOn_ = today;
    ctx.messages->Show(u"年次有給休暇の時季指定が必要な社員がいます（年5日の取得）。\n\n"_s +
                           lines.join(u'\n') +
                           u"\n\nタイムカード管理 → 年次有給休暇 で確認してください。"_s,
                       MsgKind::Warning, MsgOk, kLeaveHelp, host_.Window());
    host_.SuppressInputMethod();
    return true;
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
    const bool admin = s.mode == Mode::Admin;
    if (admin)
        host_.Action(u"ActShukei"_s)->setEnabled(s.onBoard > 0);
    // Entering admin mode: the note of 時季指定, once the mode's switch is over.
    if (admin && !wasAdmin_)
        QTimer::singleShot(0, this, &PayrollCommands::TellLeaveDuty);
    wasAdmin_ = admin;
}
