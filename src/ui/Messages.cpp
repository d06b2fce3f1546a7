#include "ui/Messages.h"

#include "base/Helpers.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

int CenteredMessageService::Show(const QString& text, MsgKind kind, int buttons,
                                 int helpContext, QWidget* over) {
    return Run(text, kind, buttons, helpContext, over, nullptr);
}

int CenteredMessageService::ShowAt(const QString& text, MsgKind kind, int buttons,
                                   int helpContext, QWidget* parent, const QPoint& topLeft) {
    return Run(text, kind, buttons, helpContext, parent, &topLeft);
}

int CenteredMessageService::Run(const QString& text, MsgKind kind, int buttons, int helpContext,
                                QWidget* over, const QPoint* topLeft) {
    QDialog box(over ? over->window() : nullptr);
    box.setWindowTitle(QApplication::applicationDisplayName());
    QStyle::StandardPixmap icon = QStyle::SP_MessageBoxInformation;
    if (kind == MsgKind::Error)
        icon = QStyle::SP_MessageBoxCritical;
    else if (kind == MsgKind::Confirmation)
        icon = QStyle::SP_MessageBoxQuestion;
    else if (kind == MsgKind::Warning)
        icon = QStyle::SP_MessageBoxWarning;
    auto* iconLabel = new QLabel;
    iconLabel->setPixmap(box.style()->standardIcon(icon).pixmap(32, 32));
    auto* textLabel = new QLabel(text);
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setObjectName(u"MessageText"_s);
    auto* row = new QHBoxLayout;
    row->addWidget(iconLabel, 0, Qt::AlignTop);
    row->addWidget(textLabel, 1);
    auto* bb = new QDialogButtonBox;
    int result = (buttons & MsgCancel) ? MsgCancel : (buttons & MsgNo) ? MsgNo : MsgOk;
    auto add = [&](int which, const QString& caption, QDialogButtonBox::ButtonRole role) {
        if (!(buttons & which))
            return;
        QPushButton* b = bb->addButton(caption, role);
        QObject::connect(b, &QPushButton::clicked, &box, [&, which] {
            if (which == MsgHelp) {
                if (help_)
                    help_->ShowHelp(helpContext);
                return;
            }
            result = which;
            box.accept();
        });
        if (which == MsgOk || which == MsgYes)
            b->setDefault(true);
    };
    add(MsgOk, u"OK"_s, QDialogButtonBox::AcceptRole);
    add(MsgYes, u"はい(&Y)"_s, QDialogButtonBox::YesRole);
    add(MsgNo, u"いいえ(&N)"_s, QDialogButtonBox::NoRole);
    add(MsgCancel, u"キャンセル"_s, QDialogButtonBox::RejectRole);
    add(MsgHelp, u"ヘルプ(&H)"_s, QDialogButtonBox::HelpRole);
    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(row);
    layout->addWidget(bb);
    if (topLeft) {
        box.move(*topLeft);
    } else if (over) {
        const QWidget* w = over->window();
        box.move(CenteredMessagePos(w->frameGeometry()));
    }
    box.exec();
    return result;
}
