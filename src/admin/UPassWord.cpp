/*
 * Runs the admin password dialog in two forms that share one window. The entry form checks a typed
 * password against the stored one before admin mode, and the settings form turns password use off
 * or stores a new hashed password. PrepareEntry or PrepareSettings picks the visible panel and
 * resets the result flags; OnOk does the form's work and ends in done, which shows any message
 * left in pending_ and then keeps the dialog open instead of closing. A change to the stored
 * password is saved to the master file at once and undone in memory when the save fails.
 */
#include "admin/UPassWord.h"

#include "admin/Password.h"
#include "ui/DialogKeys.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Masked echo and no input method, so the password is typed as plain keyboard characters.
QLineEdit* PasswordEdit(const QString& name) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setEchoMode(QLineEdit::Password);
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    return e;
}
} // namespace

TPassWordDlg::TPassWordDlg(TTCH& master, QString dataFolder, MessageService* messages,
                           HelpService* help, QWidget* mainWindow)
    : QDialog(mainWindow), master_(master), dataFolder_(std::move(dataFolder)),
      messages_(messages), help_(help), mainWindow_(mainWindow) {
    setObjectName(u"TPassWordDlg"_s);

    panelInpPW_ = new QWidget;
    panelInpPW_->setObjectName(u"PanelInpPW"_s);
    edP_ = PasswordEdit(u"EdP"_s);
    auto* inp = new QFormLayout(panelInpPW_);
    inp->addRow(new QLabel(u"パスワードが一致すれば『管理』にします。"_s));
    inp->addRow(u"パスワード(&P)　："_s, edP_);

    panelPWkanri_ = new QWidget;
    panelPWkanri_->setObjectName(u"PanelPWkanri"_s);
    cboxPWsiyo_ = new QCheckBox(u" パスワードを入力して『管理』にする(&P)"_s);
    cboxPWsiyo_->setObjectName(u"CBoxPWsiyo"_s);
    cboxPWsiyo_->setToolTip(u"パスワード入力ダイアログの有無を指示"_s);
    gBox_ = new QGroupBox(u" パスワードの設定 "_s);
    gBox_->setObjectName(u"GBox"_s);
    edN_ = PasswordEdit(u"EdN"_s);
    edN_->setToolTip(u"半角で１文字以上"_s);
    edR_ = PasswordEdit(u"EdR"_s);
    auto* g = new QFormLayout(gBox_);
    g->addRow(new QLabel(u"両方に同じ新パスワードを入力してください。"_s));
    g->addRow(u"新パスワード(&N) ："_s, edN_);
    g->addRow(u"新パスワードの確認(&R) ："_s, edR_);
    auto* kanri = new QVBoxLayout(panelPWkanri_);
    kanri->addWidget(cboxPWsiyo_);
    kanri->addWidget(gBox_);
    connect(cboxPWsiyo_, &QCheckBox::toggled, this, &TPassWordDlg::SetGroupEnabled);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(u"キャンセル"_s, QDialogButtonBox::RejectRole);
    QPushButton* helpButton = buttons->addButton(u"ヘルプ(&H)"_s, QDialogButtonBox::HelpRole);
    connect(ok, &QPushButton::clicked, this, &TPassWordDlg::OnOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, [this] {
        if (help_)
            help_->ShowHelp(100);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panelInpPW_);
    layout->addWidget(panelPWkanri_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    KeepEnterForDefault(*this);
}

void TPassWordDlg::SetGroupEnabled(bool on) {
    gBox_->setEnabled(on);
    // Focus moves to the new password only on a visible dialog, that is when the user ticks the
    // box, not while PrepareSettings sets the form up.
    if (on && isVisible())
        edN_->setFocus();
}

void TPassWordDlg::Place() {
    // Positioned only on the first showing; later runs keep wherever the dialog was last.
    if (firstShowing_ && mainWindow_) {
        move(mainWindow_->frameGeometry().topLeft() + QPoint(20, 20));
        firstShowing_ = false;
    }
}

bool TPassWordDlg::RunEntry() {
    PrepareEntry();
    exec();
    return !notVerified_;
}

void TPassWordDlg::PrepareEntry() {
    entryForm_ = true;
    setWindowTitle(u"パスワード入力"_s);
    panelInpPW_->show();
    panelPWkanri_->hide();
    edP_->clear();
    // Starts unverified, so Cancel, closing the window or a wrong password leaves RunEntry false.
    notVerified_ = true;
    pending_.clear();
    Place();
    edP_->setFocus();
}

bool TPassWordDlg::RunSettings() {
    PrepareSettings();
    exec();
    return changed_;
}

void TPassWordDlg::PrepareSettings() {
    entryForm_ = false;
    setWindowTitle(u"管理用パスワード"_s);
    panelInpPW_->hide();
    panelPWkanri_->show();
    cboxPWsiyo_->setChecked(!master_.password.isEmpty());
    // The box starts ticked when a password is stored; its toggled signal fires only on a change,
    // so this call enables or disables the fields in every case.
    SetGroupEnabled(cboxPWsiyo_->isChecked());
    edN_->clear();
    edR_->clear();
    changed_ = false;
    pending_.clear();
    Place();
}

void TPassWordDlg::OnOk() {
    if (entryForm_) {
        switch (CheckPassword(edP_->text(), master_.password, LegacyPasswordMask())) {
        case PasswordCheck::Correct:
            notVerified_ = false;
            break;
        case PasswordCheck::CorrectNeedsRehash: {
            // The older scrambled form is replaced by a hash at its first use.
            const QString hashed = HashPassword(edP_->text());
            // If hashing yields nothing the older form stays stored, and a failed save restores it
            // in memory; the password was right either way, so admin mode is still granted.
            if (!hashed.isEmpty()) {
                const QString old = master_.password;
                master_.password = hashed;
                if (!SaveMaster(dataFolder_, master_))
                    master_.password = old;
            }
            notVerified_ = false;
            break;
        }
        case PasswordCheck::Wrong:
            // The message is left in pending_, so the done call below shows it and keeps the
            // dialog open for another try.
            pending_ = u"パスワードが違います。"_s;
            break;
        }
        done(Accepted);
        return;
    }
    if (!cboxPWsiyo_->isChecked()) {
        // Turning the password off saves only when one was stored; with none stored the dialog
        // just closes and changed_ stays false.
        if (!master_.password.isEmpty()) {
            const QString old = master_.password;
            master_.password.clear();
            if (const SaveResult r = SaveMaster(dataFolder_, master_); !r) {
                master_.password = old;
                pending_ = r.error;
                done(Accepted);
                return;
            }
            changed_ = true;
            messages_->Show(u"今後は、パスワード無しの運用となります。"_s, MsgKind::Information,
                            MsgOk | MsgHelp, 100, this);
        }
        done(Accepted);
        return;
    }
    if (edN_->text().isEmpty())
        pending_ = u"新パスワードが入力されていません。"_s;
    else if (edN_->text() != edR_->text())
        pending_ = u"双方不一致です。"_s;
    if (pending_.isEmpty()) {
        const QString hashed = HashPassword(edN_->text());
        const QString old = master_.password;
        master_.password = hashed;
        // An empty hash is handled like a failed save with that error text, so the old password is
        // restored and the dialog stays open.
        if (const SaveResult r = hashed.isEmpty() ? SaveResult{false, u"Argon2id"_s}
                                                  : SaveMaster(dataFolder_, master_);
            !r) {
            master_.password = old;
            pending_ = r.error;
        } else {
            changed_ = true;
            messages_->Show(u"新パスワードを登録しました。"_s, MsgKind::Information,
                            MsgOk | MsgHelp, 100, this);
        }
    }
    done(Accepted);
}

void TPassWordDlg::done(int r) {
    if (!pending_.isEmpty()) {
        const QString text = pending_;
        // Cleared before showing, so the next OK starts without a stale message.
        pending_.clear();
        messages_->Show(text, MsgKind::Error, MsgOk | MsgHelp, 100, this);
        return; // stays open
    }
    QDialog::done(r);
}
