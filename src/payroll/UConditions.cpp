/*
 * Runs the dialog that edits each board employee's hire date, weekly days, weekly hours and
 * manager flag. Prepare loads the conditions file into file_ and builds rows_ from the board state
 * and that file; the list mirrors rows_ index by index, and current_ names the row whose values
 * sit in the edit fields. TakeFields writes the fields back into rows_ when another row is chosen
 * and on OK, and accept writes the file only if some row differs from what was read. Prepare must
 * run before exec, as ShowModal does.
 */
#include "payroll/UConditions.h"

#include "ui/DialogKeys.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The order matches the header labels; ColCount sizes the list and bounds the resize loop.
enum Column { ColNo, ColName, ColHired, ColDays, ColHours, ColManager, ColCount };
}

TConditions::TConditions(const RecorderState& state, MessageService& messages, HelpService* help,
                         QString path, QWidget* mainWindow)
    : QDialog(mainWindow), s_(state), messages_(messages), help_(help), path_(std::move(path)) {
    setObjectName(u"TConditions"_s);
    setWindowTitle(u"社員の勤務条件"_s);

    list_ = new QTreeWidget;
    list_->setObjectName(u"LvShain"_s);
    list_->setColumnCount(ColCount);
    list_->setHeaderLabels({u"番号"_s, u"表示名"_s, u"入社日"_s, u"週所定労働日数"_s,
                            u"週所定労働時間"_s, u"管理監督者"_s});
    list_->setRootIsDecorated(false);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setMinimumSize(560, 220);
    auto* listLabel = new QLabel(u"社員(&L) ："_s);
    listLabel->setBuddy(list_);

    auto* form = new QGroupBox(u" 選んだ社員の勤務条件 "_s);
    who_ = new QLabel;
    who_->setObjectName(u"LbShain"_s);
    edHired_ = new QLineEdit;
    edHired_->setObjectName(u"EdNyusha"_s);
    edHired_->setPlaceholderText(u"例 2019/04/01（空でも可）"_s);
    edDays_ = new QLineEdit;
    edDays_->setObjectName(u"EdNissu"_s);
    edDays_->setMaxLength(2);
    edHours_ = new QLineEdit;
    edHours_->setObjectName(u"EdJikan"_s);
    edHours_->setMaxLength(6);
    cbxManager_ = new QCheckBox(u" 管理監督者（時間外・休日と36協定の対象外）(&K)"_s);
    cbxManager_->setObjectName(u"CBxKanri"_s);
    auto* f = new QFormLayout(form);
    f->addRow(u"社員 ："_s, who_);
    f->addRow(u"入社日(&J) ："_s, edHired_);
    f->addRow(u"週所定労働日数(&D) ："_s, edDays_);
    f->addRow(u"週所定労働時間(&W) ："_s, edHours_);
    f->addRow(cbxManager_);
    f->addRow(new QLabel(u"※ 入社日は年/月/日、日数は1～7、時間は時:分（例 40:00）。"_s));

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"BtnOK"_s);
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(u"キャンセル"_s, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"BtnCancel"_s);
    QPushButton* helpButton = buttons->addButton(u"ヘルプ(&H)"_s, QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, [this] {
        if (help_)
            help_->ShowHelp(kConditionsHelp);
    });

    // Another employee is chosen only once the fields of the one before are right.
    connect(list_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                // A null current item leaves nothing to show, and the same item again would only
                // reload its fields.
                if (!now || now == before)
                    return;
                // Items are added in rows_ order, so the item's index is also the row's index.
                const int index = list_->indexOfTopLevelItem(now);
                // Refused fields put the previous item back with signals blocked, so this handler
                // does not run again for the reverse change and current_ still points at the row
                // being edited.
                if (before && current_ >= 0 && !TakeFields()) {
                    const QSignalBlocker block(list_);
                    list_->setCurrentItem(before);
                    return;
                }
                ShowRow(index);
            });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listLabel);
    layout->addWidget(list_, 1);
    layout->addWidget(form);
    layout->addWidget(buttons);
    setTabOrder(list_, edHired_);
    setTabOrder(edHired_, edDays_);
    setTabOrder(edDays_, edHours_);
    setTabOrder(edHours_, cbxManager_);
    KeepEnterForDefault(*this);
}

bool TConditions::Prepare() {
    const WorkingConditionsFile read = LoadWorkingConditions(path_);
    const QString where = QDir::toNativeSeparators(path_);
    // Nothing is loaded on this path, so file_ and rows_ keep whatever an earlier Prepare left.
    if (!read.error.isEmpty()) {
        messages_.Show(u"社員の勤務条件のファイルを読めないため、開けません。\n\n"_s + where +
                           u"\n\n"_s + read.error,
                       MsgKind::Error, MsgOk, 0, parentWidget());
        return false;
    }
    // Unreadable lines only give a warning: the rest loads, and because accept writes file_ whole,
    // those lines are gone once OK finds a change and saves.
    if (!read.read.problems.isEmpty())
        messages_.Show(u"社員の勤務条件のファイルに読めない行があります。その行を除いて開きます"
                       u"（OKで保存すると、その行はファイルから除かれます）。\n\n"_s +
                           where + u"\n\n"_s + read.read.problems.join(u'\n'),
                       MsgKind::Warning, MsgOk, 0, parentWidget());
    file_ = read.read.conditions;
    rows_ = ConditionsRows(s_, file_);
    // Reset before filling, so no stale index refers into the new rows_.
    current_ = -1;
    {
        // Blocking signals keeps the handler from running TakeFields and ShowRow for each item
        // added and for the first item made current; ShowRow runs once below instead.
        const QSignalBlocker block(list_);
        list_->clear();
        for (int i = 0; i < rows_.size(); ++i) {
            list_->addTopLevelItem(new QTreeWidgetItem);
            FillItem(i);
        }
        for (int c = 0; c < ColCount; ++c)
            list_->resizeColumnToContents(c);
        if (!rows_.isEmpty())
            list_->setCurrentItem(list_->topLevelItem(0));
    }
    ShowRow(rows_.isEmpty() ? -1 : 0);
    list_->setFocus();
    return true;
}

void TConditions::ShowModal() {
    if (Prepare())
        exec();
}

// Rewrites every column of one item from rows_[index]; it runs on load and after TakeFields
// accepts new values, so the list shows what OK would save.
void TConditions::FillItem(int index) {
    const ConditionsRow& r = rows_[index];
    QTreeWidgetItem* item = list_->topLevelItem(index);
    item->setText(ColNo, QString::number(r.employeeNo));
    item->setText(ColName, r.displayName);
    item->setText(ColHired, HiredText(r.conditions.hired));
    item->setText(ColDays, QString::number(r.conditions.weeklyDays));
    item->setText(ColHours, WeeklyHoursText(r.conditions.weeklyMinutes));
    item->setText(ColManager, r.conditions.manager ? u"○"_s : QString());
    for (const int c : {int(ColNo), int(ColDays), int(ColHours)})
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(ColManager, Qt::AlignCenter);
}

// Only sets current_ and the widgets and reads nothing back, so callers run TakeFields first when
// the shown values must be kept. An index of -1 disables the fields.
void TConditions::ShowRow(int index) {
    current_ = index;
    const bool any = index >= 0;
    for (QWidget* w : {static_cast<QWidget*>(edHired_), static_cast<QWidget*>(edDays_),
                       static_cast<QWidget*>(edHours_), static_cast<QWidget*>(cbxManager_)})
        w->setEnabled(any);
    if (!any) {
        who_->setText(u"（出退表示ボードに社員がいません）"_s);
        return;
    }
    const ConditionsRow& r = rows_[index];
    who_->setText(u"%1  %2"_s.arg(r.employeeNo).arg(r.displayName));
    edHired_->setText(HiredText(r.conditions.hired));
    edDays_->setText(QString::number(r.conditions.weeklyDays));
    edHours_->setText(WeeklyHoursText(r.conditions.weeklyMinutes));
    cbxManager_->setChecked(r.conditions.manager);
}

bool TConditions::TakeFields() {
    // With no row shown there is nothing to check, so choosing and saving go ahead.
    if (current_ < 0)
        return true;
    ConditionsRow& r = rows_[current_];
    const ConditionsInput in = ReadConditionsInput(r.employeeNo, edHired_->text(), edDays_->text(),
                                                   edHours_->text(), cbxManager_->isChecked());
    // ReadConditionsInput gives no conditions when a field is refused, along with a message and
    // the field that failed; the row keeps its old values.
    if (!in.conditions) {
        messages_.Show(u"%1 さん：%2"_s.arg(r.displayName, in.message), MsgKind::Warning, MsgOk,
                       0, this);
        // Hired and Days pick their own field; any other field falls to the hours field.
        QLineEdit* field = in.field == ConditionsField::Hired ? edHired_
                           : in.field == ConditionsField::Days ? edDays_
                                                               : edHours_;
        field->setFocus();
        field->selectAll();
        return false;
    }
    r.conditions = *in.conditions;
    FillItem(current_);
    return true;
}

void TConditions::accept() {
    if (!TakeFields())
        return;
    // A line only for an employee whose values are not what the file gives already: one left
    // at the defaults without a line keeps having none.
    WorkingConditions next = file_;
    for (const ConditionsRow& r : std::as_const(rows_))
        if (next.Of(r.employeeNo) != r.conditions)
            next.Set(r.conditions);
    // When no row differs, nothing is written and OK just closes.
    if (next != file_) {
        // On a failed write file_ keeps the content that was read and the dialog stays open, so OK
        // can be tried again with the same edits.
        if (const SaveResult saved = SaveWorkingConditions(path_, next); !saved) {
            messages_.Show(u"社員の勤務条件を保存できません。\n\n"_s +
                               QDir::toNativeSeparators(path_) + u"\n\n"_s + saved.error,
                           MsgKind::Error, MsgOk, 0, this);
            return;
        }
        file_ = next;
    }
    QDialog::accept();
}
