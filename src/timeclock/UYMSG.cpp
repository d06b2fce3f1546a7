/*
 * Builds TYMsg, a modal box holding two panels in one dialog: a yes/no panel for questions and an
 * OK panel for notices. PrepareQuestion and PrepareInfo fill the labels, show one panel and hide
 * the other, mark the default button and place the box. Ask and Tell then run the box modally with
 * exec(). Help from either help button or from F1 opens the same help page through the optional
 * HelpService.
 */
#include "timeclock/UYMSG.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Every label gets an 18-pixel bold font. Header labels also get a navy background with white text
// and a 4-pixel margin; setAutoFillBackground is what makes the Window colour actually paint.
QLabel* MessageLabel(const QString& name, bool header) {
    auto* l = new QLabel;
    l->setObjectName(name);
    QFont f(u"ＭＳ Ｐ明朝"_s);
    f.setPixelSize(18);
    f.setBold(true);
    l->setFont(f);
    if (header) {
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(0, 0, 128));
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
        l->setMargin(4);
    }
    return l;
}
} // namespace

TYMsg::TYMsg(HelpService* help, QWidget* mainWindow)
    : QDialog(mainWindow), help_(help), mainWindow_(mainWindow) {
    setObjectName(u"TYMsg"_s);
    // help_ may be null, in which case the help buttons and F1 do nothing.
    auto openHelp = [this] {
        if (help_)
            help_->ShowHelp(90);
    };

    panelYN_ = new QWidget;
    panelYN_->setObjectName(u"PanelYN"_s);
    ynh_ = MessageLabel(u"YNH"_s, true);
    ynl1_ = MessageLabel(u"YNL1"_s, false);
    ynl2_ = MessageLabel(u"YNL2"_s, false);
    yes_ = new QPushButton(u"はい (Enter)"_s);
    no_ = new QPushButton(u"いいえ (Esc)"_s);
    auto* helpYN = new QPushButton(u"ヘルプ (Ｆ１)"_s);
    helpYN->setToolTip(u"解説ページへ"_s);
    connect(yes_, &QPushButton::clicked, this, &QDialog::accept);
    connect(no_, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpYN, &QPushButton::clicked, this, openHelp);
    auto* ynButtons = new QHBoxLayout;
    ynButtons->addStretch(1);
    ynButtons->addWidget(yes_);
    ynButtons->addWidget(no_);
    ynButtons->addWidget(helpYN);
    auto* yn = new QVBoxLayout(panelYN_);
    yn->addWidget(ynh_);
    yn->addWidget(ynl1_);
    yn->addWidget(ynl2_);
    yn->addLayout(ynButtons);

    panelInfo_ = new QWidget;
    panelInfo_->setObjectName(u"PanelInfo"_s);
    ih_ = MessageLabel(u"IH"_s, true);
    il_ = MessageLabel(u"IL"_s, false);
    ok_ = new QPushButton(u"OK (Enter)"_s);
    auto* helpInfo = new QPushButton(u"ヘルプ (F1)"_s);
    helpInfo->setToolTip(u"解説ページへ"_s);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(helpInfo, &QPushButton::clicked, this, openHelp);
    auto* infoButtons = new QHBoxLayout;
    infoButtons->addStretch(1);
    infoButtons->addWidget(ok_);
    infoButtons->addWidget(helpInfo);
    auto* info = new QVBoxLayout(panelInfo_);
    info->addWidget(ih_);
    info->addWidget(il_);
    info->addLayout(infoButtons);

    // With auto default cleared, a focused button does not become the dialog's default, so Enter
    // presses the button that Prepare* marked with setDefault.
    for (QPushButton* b : {yes_, no_, helpYN, ok_, helpInfo})
        b->setAutoDefault(false);
    // The shortcut sits on the dialog itself, so F1 works for whichever panel is shown and
    // wherever the focus is.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, openHelp);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panelYN_);
    layout->addWidget(panelInfo_);
    // A fixed-size constraint makes the dialog follow its size hint, so it shrinks to the visible
    // panel when the other one is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Puts the box 120 pixels right of and below the main window's outer top-left corner; without a
// main window, Qt's own placement stands.
void TYMsg::Place() {
    if (mainWindow_)
        move(mainWindow_->frameGeometry().topLeft() + QPoint(120, 120));
}

// Both panels stay built and only their visibility changes, so one dialog serves questions and
// notices in turn.
void TYMsg::PrepareQuestion(const PunchMessage& m) {
    setWindowTitle(u"問い合わせ"_s);
    ynh_->setText(m.header);
    ynl1_->setText(m.line1);
    ynl2_->setText(m.line2);
    panelInfo_->hide();
    panelYN_->show();
    yes_->setDefault(true);
    yes_->setFocus();
    Place();
}

// A notice shows only the header and line1; the message's line2 is not displayed.
void TYMsg::PrepareInfo(const PunchMessage& m) {
    setWindowTitle(u"情報"_s);
    ih_->setText(m.header);
    il_->setText(m.line1);
    panelYN_->hide();
    panelInfo_->show();
    ok_->setDefault(true);
    ok_->setFocus();
    Place();
}

// Yes accepts, while No and closing the box reject, so anything but Yes returns false.
bool TYMsg::Ask(const PunchMessage& m) {
    PrepareQuestion(m);
    return exec() == QDialog::Accepted;
}

// The exec() result is ignored because a notice has only one outcome.
void TYMsg::Tell(const PunchMessage& m) {
    PrepareInfo(m);
    exec();
}
