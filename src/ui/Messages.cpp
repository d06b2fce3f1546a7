/*
 * Builds and shows the program's message boxes. CenteredMessageService::Make creates a
 * CenteredMessageBox, titles it and, for a box about a window, places it over that window. Show
 * and ShowAt then run the box modally and return the button it recorded. PlaceAt keeps a box
 * within the work area of the screen it lands on.
 */
#include "ui/MessageBox.h"

#include "base/Helpers.h"
#include "ui/DialogKeys.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Picks the screen containing the point, else the fallback widget's screen, else the primary one,
// which is null when no screen exists.
QScreen* ScreenAt(QPoint point, const QWidget* fallback) {
    if (QScreen* s = QGuiApplication::screenAt(point))
        return s;
    if (fallback && fallback->screen())
        return fallback->screen();
    return QGuiApplication::primaryScreen();
}
} // namespace

CenteredMessageBox::CenteredMessageBox(const QString& title, const QString& text, MsgKind kind, int buttons,
                       int helpContext, HelpService* help, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(title);
    QStyle::StandardPixmap icon = QStyle::SP_MessageBoxInformation;
    if (kind == MsgKind::Error)
        icon = QStyle::SP_MessageBoxCritical;
    else if (kind == MsgKind::Confirmation)
        icon = QStyle::SP_MessageBoxQuestion;
    else if (kind == MsgKind::Warning)
        icon = QStyle::SP_MessageBoxWarning;
    auto* iconLabel = new QLabel;
    iconLabel->setPixmap(style()->standardIcon(icon).pixmap(32, 32));
    text_ = new QLabel(text);
    text_->setTextFormat(Qt::PlainText);
    text_->setObjectName(u"MessageText"_s);
    // A long text (a system error with a full path) wraps at a fixed width instead of running
    // off the screen; a text that fits stays on its lines as written. (QLabel's own choice
    // of width for wrapped text would fold even short texts into narrow columns.)
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int workWidth = screen ? screen->availableGeometry().width() : kMaxTextWidth;
    // With no screen the width falls back to kMaxTextWidth, giving a wrap width of 380; a
    // 1920-pixel work area gives 480, and a 500-pixel one gives 400.
    const int wrapWidth = std::min(kMaxTextWidth, workWidth - 100);
    if (text_->sizeHint().width() > wrapWidth) {
        text_->setWordWrap(true);
        // The height is what the wrapped text needs at that width, so no line is cut off.
        text_->setFixedSize(wrapWidth, text_->heightForWidth(wrapWidth));
    }
    auto* row = new QHBoxLayout;
    row->addWidget(iconLabel, 0, Qt::AlignTop);
    row->addWidget(text_, 1);
    auto* bb = new QDialogButtonBox;
    // This is the result when the box closes without a button press: Cancel if offered, else No,
    // else OK. With Yes and No offered, closing counts as No.
    pressed_ = (buttons & MsgCancel) ? MsgCancel : (buttons & MsgNo) ? MsgNo : MsgOk;
    auto add = [&](int which, const QString& caption, QDialogButtonBox::ButtonRole role) {
        if (!(buttons & which))
            return;
        QPushButton* b = bb->addButton(caption, role);
        // Help opens beside the box and leaves it open, so pressed_ never becomes MsgHelp; every
        // other button records itself and accepts.
        connect(b, &QPushButton::clicked, this, [this, which, help, helpContext] {
            if (which == MsgHelp) {
                if (help)
                    help->ShowHelp(helpContext);
                return;
            }
            pressed_ = which;
            accept();
        });
        if (which == MsgOk || which == MsgYes)
            b->setDefault(true);
    };
    add(MsgOk, u"OK"_s, QDialogButtonBox::AcceptRole);
    add(MsgYes, u"はい(&Y)"_s, QDialogButtonBox::YesRole);
    add(MsgNo, u"いいえ(&N)"_s, QDialogButtonBox::NoRole);
    add(MsgCancel, u"キャンセル"_s, QDialogButtonBox::RejectRole);
    add(MsgHelp, u"ヘルプ(&H)"_s, QDialogButtonBox::HelpRole);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(row);
    layout->addWidget(bb);
    KeepEnterForDefault(*this);
}

void CenteredMessageBox::PlaceAt(QPoint topLeft) {
    // Lays the box out first, so that size() is its final size.
    adjustSize();
    // The box is not framed yet: it will get a frame like its window's.
    QSize frameExtra;
    if (const QWidget* p = parentWidget())
        frameExtra = p->frameGeometry().size() - p->geometry().size();
    // Measured with the frame, so the fitting keeps the frame inside the work area as well as the
    // contents.
    const QRect wanted(topLeft, size() + frameExtra);
    // For a box that straddles two screens, the screen holding its centre decides.
    const QScreen* screen = ScreenAt(wanted.center(), parentWidget());
    move(screen ? FitToWorkArea(wanted, screen->availableGeometry()).topLeft() : topLeft);
}

QString CenteredMessageService::RecorderTitle() { return u"ポントレック"_s; }

std::unique_ptr<CenteredMessageBox> CenteredMessageService::Make(const QString& text, MsgKind kind,
                                                         int buttons, int helpContext,
                                                         QWidget* over) const {
    QWidget* window = over ? over->window() : nullptr;
    // title_ wins when it is set; otherwise the box takes the title of the window concerned, or
    // the application name when there is no window.
    QString title = title_;
    if (title.isEmpty())
        title = window ? window->windowTitle() : QApplication::applicationName();
    auto box = std::make_unique<CenteredMessageBox>(title, text, kind, buttons, helpContext, help_,
                                            window);
    // Without a window, the box keeps the position the window system gives it.
    if (window)
        box->PlaceAt(CenteredMessagePos(window->frameGeometry()));
    return box;
}

int CenteredMessageService::Show(const QString& text, MsgKind kind, int buttons,
                                 int helpContext, QWidget* over) {
    // The box lives until Show returns, and Pressed is read before then.
    const auto box = Make(text, kind, buttons, helpContext, over);
    box->exec();
    return box->Pressed();
}

int CenteredMessageService::ShowAt(const QString& text, MsgKind kind, int buttons,
                                   int helpContext, QWidget* over, QPoint topLeft) {
    const auto box = Make(text, kind, buttons, helpContext, over);
    // This placement replaces the one Make chose over the window.
    box->PlaceAt(topLeft);
    box->exec();
    return box->Pressed();
}
