/*
 * Runs the annual paid leave window over a journal file that it only appends to. Refresh reads the
 * journal into entries_, rebuilds the employee list from the board, the deleted-employee provider
 * and the journal, and recomputes the duty lines. It then calls ShowEmployee, which computes
 * ledger_ for the chosen employee and fills both tables. Each change is one entry written by
 * Append, which then refreshes. Conditions, punched-day checks, deleted employees and the printer
 * come in through setters; an unset provider yields no conditions, no punches and no deleted
 * employees.
 */
#include "payroll/ULeave.h"

#include "base/Clock.h"
#include "payroll/LeavePrint.h"
#include "print/CardPrinter.h"
#include "ui/DialogKeys.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kNoHireDate = u"入社日が未設定です（設定管理 → 社員の勤務条件）"_s;
const QString kTitle = u"年次有給休暇管理簿"_s;

// A read-only table that selects whole rows one at a time, with no row numbers and its last column
// stretched.
QTableWidget* NewTable(const QString& name, const QStringList& headings) {
    auto* t = new QTableWidget;
    t->setObjectName(name);
    t->setColumnCount(int(headings.size()));
    t->setHorizontalHeaderLabels(headings);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Signals are blocked while rebuilding, so GrantChosen, wired to the grant table's selection, does
// not run on half-filled contents. A row with fewer strings than columns leaves the remaining
// cells empty.
void Fill(QTableWidget* t, const QList<QStringList>& rows) {
    const QSignalBlocker block(t);
    t->clearContents();
    t->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            t->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    t->resizeColumnsToContents();
}

QLabel* Buddy(const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
}

// With autoDefault off, a focused button here does not take the Enter key.
QPushButton* Button(const QString& text, const QString& name) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// A date typed as the ledger writes it, "2025/02/10": a line of text, all of it selected when
// its access key brings the cursor there, so the new date simply replaces the old one.
QLineEdit* DateField(const QString& name) {
    auto* d = new QLineEdit;
    d->setObjectName(name);
    d->setPlaceholderText(u"yyyy/mm/dd"_s);
    d->setMaxLength(12);
    // The width fits the ten characters of a date plus two spare ones, with 16 pixels for the
    // frame.
    d->setMaximumWidth(d->fontMetrics().horizontalAdvance(u"0000/00/00__"_s) + 16);
    return d;
}

const QString kDateForm = u"日付は 2025/02/10 のように入れてください。"_s;
} // namespace

TLeave::TLeave(RecorderState& state, LeaveServices services, QWidget* mainWindow)
    : QDialog(mainWindow), s_(state), services_(std::move(services)) {
    setObjectName(u"TLeave"_s);
    setWindowTitle(u"年次有給休暇"_s);

    duty_ = new QLabel;
    duty_->setObjectName(u"LbDuty"_s);
    duty_->setWordWrap(true);
    duty_->setStyleSheet(u"color: red"_s);

    employees_ = new QComboBox;
    employees_->setObjectName(u"CBEmployee"_s);
    auto* top = new QHBoxLayout;
    top->addWidget(Buddy(u"社員(&S) ："_s, employees_));
    top->addWidget(employees_, 1);
    info_ = new QLabel;
    info_->setObjectName(u"LbInfo"_s);
    info_->setWordWrap(true);
    note_ = new QLabel;
    note_->setObjectName(u"LbNote"_s);
    note_->setWordWrap(true);
    note_->setStyleSheet(u"color: red"_s);

    grants_ = NewTable(u"GrantSG"_s, LeaveGrantHeadings());
    takings_ = NewTable(u"TakenSG"_s, LeaveTakingHeadings());

    // A day taken.
    date_ = DateField(u"EdDate"_s);
    kind_ = new QComboBox;
    kind_->setObjectName(u"CBKind"_s);
    // Each entry carries its LeaveKind as int data, which AddDay and KindChosen read back.
    for (const LeaveKind k : {LeaveKind::FullDay, LeaveKind::MorningHalf, LeaveKind::AfternoonHalf,
                              LeaveKind::Hourly})
        kind_->addItem(LeaveKindText(k), int(k));
    hours_ = new QSpinBox;
    hours_->setObjectName(u"SEHours"_s);
    // Hours are asked for only for hourly leave, from 1 to 24 per entry.
    hours_->setRange(1, 24);
    auto* add = Button(u"追加(&A)"_s, u"BtnAdd"_s);
    auto* cancel = Button(u"選んだ日を取り消す(&X)"_s, u"BtnCancelDay"_s);
    auto* dayBox = new QGroupBox(u"取得した日"_s);
    auto* dayRow = new QHBoxLayout(dayBox);
    dayRow->addWidget(Buddy(u"日付(&D)"_s, date_));
    dayRow->addWidget(date_);
    dayRow->addWidget(Buddy(u"種類(&K)"_s, kind_));
    dayRow->addWidget(kind_);
    dayRow->addWidget(Buddy(u"時間数(&U)"_s, hours_));
    dayRow->addWidget(hours_);
    dayRow->addWidget(add);
    dayRow->addStretch(1);
    dayRow->addWidget(cancel);

    // A grant corrected.
    grantDate_ = DateField(u"EdGrantDate"_s);
    grantDays_ = new QSpinBox;
    grantDays_->setObjectName(u"SEGrantDays"_s);
    // Whole days from 0 to 40; CorrectGrant stores the value doubled, as half days.
    grantDays_->setRange(0, 40);
    reason_ = new QLineEdit;
    reason_->setObjectName(u"EdReason"_s);
    auto* correct = Button(u"付与を訂正(&R)"_s, u"BtnCorrect"_s);
    auto* below = Button(u"出勤率8割未満(&E)"_s, u"BtnBelow80"_s);
    auto* grantBox = new QGroupBox(u"選んだ付与の訂正"_s);
    auto* grantRow = new QHBoxLayout(grantBox);
    grantRow->addWidget(Buddy(u"基準日(&B)"_s, grantDate_));
    grantRow->addWidget(grantDate_);
    grantRow->addWidget(Buddy(u"付与日数(&N)"_s, grantDays_));
    grantRow->addWidget(grantDays_);
    grantRow->addWidget(Buddy(u"理由(&W)"_s, reason_));
    grantRow->addWidget(reason_, 1);
    grantRow->addWidget(correct);
    grantRow->addWidget(below);

    auto* print = Button(u"印刷(&P)..."_s, u"BtnPrint"_s);
    auto* pdf = Button(u"PDFで保存(&F)..."_s, u"BtnPdf"_s);
    auto* csv = Button(u"CSVで保存(&C)..."_s, u"BtnCsv"_s);
    auto* close = Button(u"閉じる"_s, u"BtnClose"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(pdf);
    buttons->addWidget(csv);
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(duty_);
    layout->addLayout(top);
    layout->addWidget(info_);
    layout->addWidget(note_);
    layout->addWidget(Buddy(u"付与(&G)："_s, grants_));
    layout->addWidget(grants_, 2);
    layout->addWidget(grantBox);
    layout->addWidget(Buddy(u"取得した日(&T)："_s, takings_));
    layout->addWidget(takings_, 3);
    layout->addWidget(dayBox);
    layout->addLayout(buttons);
    resize(960, 700);

    connect(employees_, &QComboBox::currentIndexChanged, this, &TLeave::ShowEmployee);
    connect(grants_, &QTableWidget::itemSelectionChanged, this, &TLeave::GrantChosen);
    connect(kind_, &QComboBox::currentIndexChanged, this, &TLeave::KindChosen);
    connect(add, &QPushButton::clicked, this, &TLeave::AddDay);
    connect(cancel, &QPushButton::clicked, this, &TLeave::CancelDay);
    connect(correct, &QPushButton::clicked, this, &TLeave::CorrectGrant);
    connect(below, &QPushButton::clicked, this, &TLeave::MarkBelowEighty);
    connect(print, &QPushButton::clicked, this, &TLeave::Print);
    connect(pdf, &QPushButton::clicked, this, &TLeave::SavePdf);
    connect(csv, &QPushButton::clicked, this, &TLeave::SaveCsv);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    KeepEnterForDefault(*this);
    // Sets the hours field's enabled state for the first kind, since the signal fires only on
    // later changes.
    KindChosen();
}

void TLeave::Prepare() {
    date_->setText(LeaveDateText(services_.clock.Now().date()));
    // Clearing the choice first means Refresh has no previous employee to keep, so it falls to the
    // first in the list.
    employees_->setCurrentIndex(-1);
    Refresh();
    if (employees_->count() > 0 && employees_->currentIndex() < 0)
        employees_->setCurrentIndex(0);
    employees_->setFocus();
}

int TLeave::ShowModal() {
    Prepare();
    return exec();
}

void TLeave::Refresh() {
    QString error;
    // A failed read leaves entries_ empty and shows the path with the error; a read with bad lines
    // keeps the rest and names each skipped line.
    const std::optional<LeaveJournal> journal = ReadLeaveJournal(services_.journalPath, &error);
    journalRead_ = journal.has_value();
    entries_ = journal ? journal->entries : QList<LeaveEntry>{};
    QStringList notes;
    if (!journal)
        notes << u"%1 を読めません。\n%2"_s.arg(QDir::toNativeSeparators(services_.journalPath), error);
    else
        for (const LeaveJournalProblem& p : journal->problems)
            notes << u"leave.csv の %1 行目を読めません（%2）。この行は数えていません。"_s.arg(p.line)
                         .arg(p.text);
    note_->setText(notes.join(u'\n'));
    note_->setVisible(!notes.isEmpty());

    // The shown employee is taken before the box is rebuilt and chosen again by number; if that
    // number is gone, the first employee is chosen, or none when the list is empty.
    const int shown = CurrentEmployee();
    list_ = LeaveEmployees(BoardLeaveEmployees(s_), deleted_ ? deleted_() : QList<LeaveEmployee>{},
                           entries_);
    {
        // Blocked so the adds and the reselection do not each call ShowEmployee; it runs once at
        // the end.
        const QSignalBlocker block(employees_);
        employees_->clear();
        for (const LeaveEmployee& e : list_)
            employees_->addItem(LeaveEmployeeLabel(e), e.employeeNo);
        const int at = employees_->findData(shown);
        employees_->setCurrentIndex(at >= 0 ? at : list_.isEmpty() ? -1 : 0);
    }
    // Duty lines are computed over every listed employee as of today, whichever employee is
    // chosen.
    const QStringList duty =
        LeaveDutyLines(list_, LeaveLedgersOf(list_, conditions_, entries_,
                                             services_.clock.Now().date()));
    duty_->setText(duty.isEmpty() ? QString()
                                  : u"時季指定が必要な社員：\n"_s + duty.join(u'\n'));
    duty_->setVisible(!duty.isEmpty());
    ShowEmployee();
}

int TLeave::CurrentEmployee() const {
    // 0 means no employee; ConditionsOf treats numbers of 0 or below as having no conditions.
    return employees_->currentIndex() >= 0 ? employees_->currentData().toInt() : 0;
}

std::optional<LeaveConditions> TLeave::ConditionsOf(int employeeNo) const {
    if (!conditions_ || employeeNo <= 0)
        return std::nullopt;
    std::optional<LeaveConditions> c = conditions_(employeeNo);
    // Conditions without a valid hire date count as none, so callers report kNoHireDate instead of
    // computing a ledger with no start.
    if (c && !c->hired.isValid())
        return std::nullopt;
    return c;
}

void TLeave::ShowEmployee() {
    const int n = CurrentEmployee();
    const std::optional<LeaveConditions> c = ConditionsOf(n);
    // With no conditions, ledger_ is a default ledger and hasLedger_ makes the cancel and grant
    // actions refuse.
    hasLedger_ = c.has_value();
    ledger_ = c ? ComputeLeaveLedger(*c, n, entries_, services_.clock.Now().date()) : LeaveLedger{};
    if (n <= 0) {
        info_->clear();
    } else if (!c) {
        info_->setText(kNoHireDate);
    } else {
        QString text = u"入社日 %1　週%2日・%3時間"_s.arg(LeaveDateText(c->hired))
                           .arg(c->weeklyDays)
                           .arg(QString::number(c->weeklyMinutes / 60.0, 'g', 4));
        if (ledger_.hoursPerDay > 0)
            text += u"　時間単位の1日 %1時間"_s.arg(ledger_.hoursPerDay);
        text += u"　残 "_s + LeaveAmountText(ledger_.Balance());
        // When there is no grant yet, the first scheduled grant date from the hire date is shown.
        if (ledger_.grants.isEmpty())
            text += u"　最初の付与 "_s + LeaveDateText(ScheduledGrantDate(c->hired, 0));
        for (const QString& note : std::as_const(ledger_.notes))
            text += u'\n' + note;
        info_->setText(text);
    }
    QList<QStringList> grantRows;
    for (const LeaveGrantRow& g : std::as_const(ledger_.grants))
        grantRows << LeaveGrantCells(g);
    Fill(grants_, grantRows);
    QList<QStringList> takingRows;
    for (const LeaveTakingRow& t : std::as_const(ledger_.takings))
        takingRows << LeaveTakingCells(ledger_, t);
    Fill(takings_, takingRows);
    // The latest grant is selected and GrantChosen copies it into the correction fields; with no
    // grants, GrantChosen leaves those fields as they were.
    if (!grantRows.isEmpty())
        grants_->selectRow(int(grantRows.size()) - 1);
    GrantChosen();
}

void TLeave::GrantChosen() {
    const int r = grants_->currentRow();
    if (r < 0 || r >= ledger_.grants.size())
        return;
    grantDate_->setText(LeaveDateText(ledger_.grants[r].date));
    grantDays_->setValue(ledger_.grants[r].days);
}

void TLeave::KindChosen() {
    hours_->setEnabled(LeaveKind(kind_->currentData().toInt()) == LeaveKind::Hourly);
}

// Always false, so an action can report and fail in one step with return Refuse(...).
bool TLeave::Refuse(const QString& why) {
    services_.messages.Show(why, MsgKind::Error, MsgOk, kLeaveHelp, this);
    return false;
}

bool TLeave::Append(const LeaveEntry& entry) {
    // Refresh runs whether or not the write worked, so the window reflects the file before any
    // failure is reported.
    const SaveResult r = AppendLeaveEntry(services_.journalPath, entry);
    Refresh();
    if (!r)
        return Refuse(u"年次有給休暇の記録（%1）に書き込めません。\n\n%2"_s.arg(
            QDir::toNativeSeparators(services_.journalPath), SystemErrorText(r)));
    return true;
}

bool TLeave::AddDay() {
    const int n = CurrentEmployee();
    Refresh(); // what the file holds now
    // n is taken before Refresh, which keeps that employee selected; the checks below use the
    // freshly read entries_.
    const std::optional<LeaveConditions> c = ConditionsOf(n);
    if (!c)
        return Refuse(kNoHireDate);
    LeaveRequest request;
    request.date = ParseLeaveDate(date_->text());
    if (!request.date.isValid())
        return Refuse(kDateForm);
    request.kind = LeaveKind(kind_->currentData().toInt());
    // Hours count only for hourly leave; every other kind sends 0.
    request.hours = request.kind == LeaveKind::Hourly ? hours_->value() : 0;
    // With no punched-day provider, the day counts as having no punches.
    request.dayHasPunches = punched_ && punched_(n, request.date);
    const QDateTime now = services_.clock.Now();
    // CheckLeaveRequest returns an empty string to accept; any other text is the refusal shown.
    if (const QString why = CheckLeaveRequest(*c, n, entries_, request, now.date()); !why.isEmpty())
        return Refuse(why);
    return Append(RequestEntry(now, n, request));
}

bool TLeave::CancelDay() {
    const int r = takings_->currentRow();
    // currentRow can stay set after the selection is cleared, so an actual selection is required
    // as well.
    if (!hasLedger_ || r < 0 || r >= ledger_.takings.size() || !takings_->selectionModel() ||
        !takings_->selectionModel()->hasSelection())
        return Refuse(u"取り消す日を、取得した日の一覧で選んでください。"_s);
    const LeaveTakingRow t = ledger_.takings[r];
    const QString what = LeaveDateText(t.date) + u' ' + LeaveKindText(t.kind);
    if (services_.messages.Show(what + u" の有給休暇を取り消しますか？"_s, MsgKind::Confirmation,
                                MsgYes | MsgNo, kLeaveHelp, this) != MsgYes)
        return false;
    // The cancellation is a new Cancel entry dated on the taken day; CancelReason builds its
    // reason from the kind and the typed reason.
    LeaveEntry e;
    e.recorded = services_.clock.Now();
    e.employeeNo = ledger_.employeeNo;
    e.kind = LeaveKind::Cancel;
    e.date = t.date;
    e.reason = CancelReason(t.kind, reason_->text().trimmed());
    return Append(e);
}

bool TLeave::CorrectGrant() {
    const int r = grants_->currentRow();
    if (!hasLedger_ || r < 0 || r >= ledger_.grants.size())
        return Refuse(u"訂正する付与を、付与の一覧で選んでください。"_s);
    const QString reason = reason_->text().trimmed();
    if (reason.isEmpty())
        return Refuse(u"訂正の理由を入れてください。"_s);
    const QDate date = ParseLeaveDate(grantDate_->text());
    if (!date.isValid())
        return Refuse(kDateForm);
    // The new date must lie within 182 days of the selected grant's date in either direction: 182
    // days away is accepted and 183 is refused.
    if (qAbs(date.daysTo(ledger_.grants[r].date)) > 182)
        return Refuse(u"基準日は、選んだ付与の日（%1）から半年以内にしてください。"_s.arg(
            LeaveDateText(ledger_.grants[r].date)));
    LeaveEntry e;
    e.recorded = services_.clock.Now();
    e.employeeNo = ledger_.employeeNo;
    e.kind = LeaveKind::GrantCorrection;
    e.date = date;
    // Stored as half days, so 10 days are written as 20.
    e.halfDays = grantDays_->value() * 2;
    e.reason = reason;
    const bool ok = Append(e);
    // The reason is cleared only after a successful write, so a failed attempt keeps what was
    // typed.
    if (ok)
        reason_->clear();
    return ok;
}

bool TLeave::MarkBelowEighty() {
    const int r = grants_->currentRow();
    if (!hasLedger_ || r < 0 || r >= ledger_.grants.size())
        return Refuse(u"出勤率8割未満とする付与を、付与の一覧で選んでください。"_s);
    const QString reason = reason_->text().trimmed();
    if (reason.isEmpty())
        return Refuse(u"出勤率8割未満とする理由を入れてください。"_s);
    // The entry is dated on the selected grant's own date and carries no days, only the reason.
    LeaveEntry e;
    e.recorded = services_.clock.Now();
    e.employeeNo = ledger_.employeeNo;
    e.kind = LeaveKind::BelowEightyPercent;
    e.date = ledger_.grants[r].date;
    e.reason = reason;
    const bool ok = Append(e);
    if (ok)
        reason_->clear();
    return ok;
}

QList<NamedLeaveLedger> TLeave::AllLedgers() const {
    // Ledgers of every listed employee as of today, used for printing, PDF and CSV.
    return LeaveLedgersOf(list_, conditions_, entries_, services_.clock.Now().date());
}

QString TLeave::FileStem() const {
    // The title, a space and today's date as yyyyMMdd; this is the proposed file name and the
    // print job name.
    return kTitle + u' ' + services_.clock.Now().date().toString(u"yyyyMMdd"_s);
}

bool TLeave::SaveAs(const QString& kind, const QString& suffix, const QString& filter,
                    const std::function<SaveResult(const QString& path, int filter)>& write) {
    // Without a file dialog service there is nothing to ask, so the save does nothing and returns
    // false.
    if (!services_.files)
        return false;
    SaveFileRequest request;
    request.title = kTitle + u"を、"_s + kind + u"で保存"_s;
    request.folder = services_.folder;
    request.name = FileStem() + u"."_s + suffix;
    request.filter = filter;
    request.defaultSuffix = suffix;
    const SavedFileChoice chosen = services_.files->SaveFileAndFilter(this, request);
    // An empty path means no file was chosen, which returns false without a message.
    if (chosen.path.isEmpty())
        return false;
    const QString name = QFileInfo(chosen.path).fileName();
    // write receives the chosen path and filter index; a failure is reported with the file name,
    // not the whole path.
    if (const SaveResult r = write(chosen.path, chosen.filterIndex); !r)
        return Refuse(name + u" に保存出来ません。\n\n"_s + SystemErrorText(r));
    services_.messages.Show(kTitle + u"\n\n"_s + name + u" 作成完。"_s, MsgKind::Information,
                            MsgOk, kLeaveHelp, this);
    return true;
}

bool TLeave::SaveCsv() {
    Refresh();
    // lines is captured by reference, which holds because SaveAs runs write before this function
    // returns.
    const QStringList lines = LeaveCsvLines(AllLedgers());
    return SaveAs(u"CSV"_s, u"csv"_s, u"CSV (Shift_JIS)|*.csv|CSV (UTF-8)|*.csv"_s,
                  [&lines](const QString& path, int filter) {
                      // Filter index 2, the second entry CSV (UTF-8) of the filter string, passes
                      // true to LeaveCsvBytes; any other index passes false.
                      return SaveFileBytes(path, LeaveCsvBytes(lines, filter == 2));
                  });
}

bool TLeave::SavePdf() {
    Refresh();
    const LeaveBookPages pages(AllLedgers(), services_.clock.Now());
    return SaveAs(u"PDF"_s, u"pdf"_s, u"ＰＤＦファイル(*.pdf)|*.pdf"_s,
                  [&pages](const QString& path, int) { return SaveFileBytes(path, pages.Pdf()); });
}

bool TLeave::Print() {
    // With no printer set, printing does nothing and returns false.
    if (!printer_)
        return false;
    Refresh();
    const LeaveBookPages pages(AllLedgers(), services_.clock.Now());
    const PrintOutcome result = printer_->Print(
        this, pages, PrintJob{FileStem(), services_.folder, kTitle + u"の印刷"_s});
    // When no printer is usable, the user is offered a PDF save instead, and its result is
    // returned.
    if (result.result == PrintOutcome::NoPrinter) {
        if (services_.messages.Show(u"使用できるプリンターがありません。\n\n"_s
                                    u"印刷の代わりに、PDFファイルに保存しますか？"_s,
                                    MsgKind::Confirmation, MsgYes | MsgNo, kLeaveHelp,
                                    this) != MsgYes)
            return false;
        return SavePdf();
    }
    if (result.result == PrintOutcome::Failed)
        return Refuse(kTitle + u"を印刷出来ません。\n\n"_s + result.error);
    // Any outcome other than Printed, Failed or NoPrinter returns false without a message.
    return result.result == PrintOutcome::Printed;
}
