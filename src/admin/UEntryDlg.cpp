/*
 * Drives the four roster commands through one dialog: group name, registering or changing an
 * employee, deleting one, and registering a sample. The constructor builds four panels in
 * EntryMode order, and Prepare shows only the chosen mode's panel, fills it from the recorder
 * state and stores the cell and date. Run adds placement and the modal loop. PressOk passes the
 * panel's input to the matching Roster method and decides from the result kind whether the dialog
 * closes, while the event filter turns a typed character into a jump to that key's item.
 */
#include "admin/UEntryDlg.h"

#include "admin/KeyList.h"
#include "timeclock/Board.h"
#include "ui/DialogKeys.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Makes a named line edit; inputMethod false keeps the input method off, as for the time fields
// below that take only digits.
QLineEdit* Edit(const QString& name, bool inputMethod) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setAttribute(Qt::WA_InputMethodEnabled, inputMethod);
    return e;
}
} // namespace

TEntryDlg::TEntryDlg(RecorderState& state, Roster& roster, MessageService* messages,
                     HelpService* help, QWidget* mainWindow)
    : QDialog(mainWindow), s_(state), roster_(roster), messages_(messages), help_(help) {
    setObjectName(u"TEntryDlg"_s);

    auto* group = new QWidget;
    group->setObjectName(u"PanelGroupName"_s);
    editGroupName_ = Edit(u"EditGroupName"_s, true);
    editGroupName_->setToolTip(u"部課名、班名など"_s);
    auto* g = new QFormLayout(group);
    g->addRow(u"グループ名(&A) ："_s, editGroupName_);
    g->addRow(new QLabel(u"※　変更・削除もこれで行います。"_s));

    auto* shain = new QWidget;
    shain->setObjectName(u"PanelPutShain"_s);
    editName_ = Edit(u"EditName"_s, true);
    keyLBox_ = new QComboBox;
    keyLBox_->setObjectName(u"KeyLBox"_s);
    keyLBox_->setToolTip(u"意味は、キーの記号 → 入力される文字"_s);
    // Every item begins with a blank and "[": the list's own search by the first letters
    // would find nothing. The open list, too, takes the key's character.
    // A list of up to 108 keys: it drops down below the box and scrolls, instead of covering
    // the whole screen around the box as the style's own pop-up does. (Set before the list
    // is first asked for: the list takes its scroll bar from it.)
    keyLBox_->setStyleSheet(
        u"QComboBox { combobox-popup: 0; } QComboBox QAbstractItemView::item { padding: 2px; }"_s);
    keyLBox_->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Both the closed box and its pop-up list are filtered, so typing a key's character works
    // whether the list is open or not.
    keyLBox_->installEventFilter(this);
    keyLBox_->view()->installEventFilter(this);
    editLName_ = Edit(u"EditLName"_s, true);
    editMemoH_ = Edit(u"EditMemoH"_s, true);
    auto* p = new QFormLayout(shain);
    p->addRow(u"表示上の名前(&A) ："_s, editName_);
    p->addRow(u"割当てキー（&B） ："_s, keyLBox_);
    p->addRow(new QLabel(u"… 必須入力項目"_s));
    p->addRow(u"書類上の氏名・役職(&C) ："_s, editLName_);
    p->addRow(u"メ モ(&D) ："_s, editMemoH_);

    auto* del = new QWidget;
    del->setObjectName(u"PanelDelShain"_s);
    lbDelName_ = new QLabel;
    lbDelName_->setObjectName(u"LbDelName"_s);
    QFont bold = lbDelName_->font();
    bold.setBold(true);
    lbDelName_->setFont(bold);
    cboxSaveFile_ = new QCheckBox(u" タイムカードを保存してから削除する。(&A)"_s);
    cboxSaveFile_->setObjectName(u"CBoxSaveFile"_s);
    cboxSaveFile_->setToolTip(u"タイムカードのＣＳＶファイルを作成する"_s);
    auto* d = new QVBoxLayout(del);
    d->addWidget(new QLabel(u"[OK]とすれば、"_s));
    d->addWidget(lbDelName_);
    d->addWidget(new QLabel(u"さんの表示とタイムカードを削除します。"_s));
    d->addWidget(cboxSaveFile_);

    auto* sample = new QWidget;
    sample->setObjectName(u"PanelSample"_s);
    mEdDe_ = Edit(u"mEdDe"_s, false);
    // The mask allows only digits around the colon; these starting texts are set only here, so
    // later runs keep whatever was last typed.
    mEdDe_->setInputMask(u"99:99"_s);
    mEdDe_->setText(u"08:45"_s);
    mEdDe_->setToolTip(u"定時出社時刻より前を指定"_s);
    mEdTai_ = Edit(u"mEdTai"_s, false);
    mEdTai_->setInputMask(u"99:99"_s);
    mEdTai_->setText(u"18:00"_s);
    mEdTai_->setToolTip(u"定時退社時刻より後を指定"_s);
    auto* sl = new QFormLayout(sample);
    sl->addRow(new QLabel(u"出退勤時刻記入済みのタイムカードを登録します。"_s));
    sl->addRow(new QLabel(u"社員名と割当てキーは登録後に変更してください。"_s));
    sl->addRow(u"平均出勤時刻(&A) ："_s, mEdDe_);
    sl->addRow(u"平均退勤時刻(&B) ："_s, mEdTai_);

    // Indexed by EntryMode's values 0 to 3, which Prepare relies on to show one panel and hide the
    // rest.
    panels_[0] = group;
    panels_[1] = shain;
    panels_[2] = del;
    panels_[3] = sample;

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(u"キャンセル"_s, QDialogButtonBox::RejectRole);
    QPushButton* helpButton = buttons->addButton(u"ヘルプ(&H)"_s, QDialogButtonBox::HelpRole);
    connect(ok, &QPushButton::clicked, this, &TEntryDlg::PressOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, [this] {
        if (help_)
            help_->ShowHelp(120);
    });

    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : panels_)
        layout->addWidget(w);
    layout->addWidget(buttons);
    // With the fixed-size constraint the dialog resizes to the one visible panel, which Run needs
    // before it reads height().
    layout->setSizeConstraint(QLayout::SetFixedSize);
    KeepEnterForDefault(*this);
}

void TEntryDlg::Prepare(EntryMode mode, int column, int row, const QDate& today) {
    mode_ = mode;
    column_ = column;
    row_ = row;
    today_ = today;
    // Cleared on every preparation so Succeeded reports only the latest OK.
    succeeded_ = false;
    for (int i = 0; i < 4; ++i)
        panels_[i]->setVisible(i == int(mode));
    switch (mode) {
    case EntryMode::GroupName:
        setWindowTitle(u"グループ名の登録・変更・削除"_s);
        editGroupName_->setText(s_.master.groupNames[column]);
        editGroupName_->setFocus();
        break;
    case EntryMode::Employee: {
        setWindowTitle(u"社員の登録・変更"_s);
        const int n = s_.cellEmployee[column][row];
        keyLBox_->clear();
        // An existing employee is one whose number is at least kFirstEmployeeNo and whose card
        // could be loaded; its header fills the fields, and the list also holds its own key,
        // selected at the position ListAssignableKeys returns (0 when it is not listed).
        if (n >= kFirstEmployeeNo && s_.card.Ensure(n)) {
            const TTCA& a = s_.card.Header();
            editName_->setText(a.displayName);
            editLName_->setText(a.legalName);
            editMemoH_->setText(a.memo);
            int own = 0;
            keyLBox_->addItems(ListAssignableKeys(s_, true, &own));
            keyLBox_->setCurrentIndex(own);
        } else {
            editName_->clear();
            editLName_->clear();
            editMemoH_->clear();
            keyLBox_->addItems(ListAssignableKeys(s_, false));
            // A new entry starts with no key selected, so currentText is empty and Roster gets no
            // chosen key unless the user picks one.
            keyLBox_->setCurrentIndex(-1);
        }
        // Refitted after the items change, because the row height is measured from the list's
        // first row.
        FitKeyListToScreen();
        editName_->setFocus();
        break;
    }
    case EntryMode::Delete:
        setWindowTitle(u"登録社員の削除"_s);
        lbDelName_->setText(CellText(s_, column, row));
        // Saving the card before deletion is preset on each time the delete panel is prepared.
        cboxSaveFile_->setChecked(true);
        break;
    case EntryMode::Sample:
        setWindowTitle(u"サンプルの登録"_s);
        mEdDe_->setFocus();
        break;
    }
}

void TEntryDlg::FitKeyListToScreen() {
    const QScreen* screen = keyLBox_->screen();
    if (!screen)
        return;
    // The font height plus 4 is the least row height counted, which also covers an empty list or a
    // row that measures smaller.
    const int row = std::max(keyLBox_->view()->sizeHintForRow(0),
                             keyLBox_->fontMetrics().height() + 4);
    // Half the screen's available height divided by the row height, but at least 5: with 1040
    // pixels free and 20-pixel rows, 1040 / 2 / 20 = 26 items show before the list scrolls.
    keyLBox_->setMaxVisibleItems(std::max(5, screen->availableGeometry().height() / 2 / row));
}

int TEntryDlg::Run(EntryMode mode, int column, int row, const QDate& today,
                   const QPoint& cellPoint, int workAreaBottom, int rowHeight) {
    Prepare(mode, column, row, today);
    // Resized first, so height() is that of the panel just made visible.
    adjustSize();
    QPoint at = cellPoint;
    // When the dialog would reach past workAreaBottom it goes above the cell instead: with
    // cellPoint.y 900, height 300, bottom 1000 and rows of 20, 1200 > 1000, so y becomes 900 − 300
    // − 20 = 580.
    if (at.y() + height() > workAreaBottom)
        at.setY(cellPoint.y() - height() - rowHeight);
    move(at);
    return exec();
}

bool TEntryDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress ||
        (watched != keyLBox_ && watched != keyLBox_->view()))
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    // Keys without a single printable, non-space character (arrows, Enter, Space, Backspace) and
    // Ctrl or Alt combinations keep their normal handling, so the list can still be moved through
    // and confirmed.
    if (typed.size() != 1 || !typed[0].isPrint() || typed[0].isSpace() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QDialog::eventFilter(watched, event);
    QStringList items;
    for (int i = 0; i < keyLBox_->count(); ++i)
        items << keyLBox_->itemText(i);
    // The item texts and whether the key came from the numeric pad decide the matching item; a
    // negative row means no item matches.
    const int row = KeyItemForTyped(items, typed[0], key->modifiers() & Qt::KeypadModifier);
    if (row >= 0) {
        // On the closed box the selection changes at once; in the open list only the highlighted
        // row moves and is scrolled into view, and the choice takes effect when the user confirms
        // it.
        if (watched == keyLBox_) {
            keyLBox_->setCurrentIndex(row);
        } else {
            const QModelIndex index = keyLBox_->model()->index(row, keyLBox_->modelColumn());
            keyLBox_->view()->setCurrentIndex(index);
            keyLBox_->view()->scrollTo(index);
        }
    }
    return true; // a character no key types selects nothing
}

void TEntryDlg::PressOk() {
    RosterResult r;
    switch (mode_) {
    case EntryMode::GroupName:
        r = roster_.SaveGroupName(column_, editGroupName_->text());
        break;
    case EntryMode::Employee:
        // The fields go in EmployeeInput's order: display name, key text, legal name, memo.
        r = roster_.SaveEmployee(column_, row_,
                                 {editName_->text(), keyLBox_->currentText(), editLName_->text(),
                                  editMemoH_->text()});
        break;
    case EntryMode::Delete:
        r = roster_.DeleteEmployee(column_, row_, cboxSaveFile_->isChecked());
        break;
    case EntryMode::Sample:
        r = roster_.RegisterSample(column_, row_, mEdDe_->text(), mEdTai_->text(), today_);
        break;
    }
    succeeded_ = r.ok();
    if (!r.message.isEmpty())
        messages_->Show(r.message, r.kind == RosterResult::Failed ? MsgKind::Error
                                   : r.kind == RosterResult::Refused ? MsgKind::Information
                                                                     : MsgKind::Error,
                        MsgOk, 0, this);
    // Missing input and a duplicate name keep the dialog open in every mode so the user can
    // correct them; a failure keeps it open only for the group name and employee forms, while
    // delete and sample failures and all refusals close it with Rejected.
    const bool staysOpen = (r.kind == RosterResult::MissingInput ||
                            r.kind == RosterResult::DuplicateName) ||
                           ((mode_ == EntryMode::GroupName || mode_ == EntryMode::Employee) &&
                            r.kind == RosterResult::Failed);
    if (!staysOpen)
        done(succeeded_ ? Accepted : Rejected);
}
