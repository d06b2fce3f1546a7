// The message box window of CenteredMessageService.
#pragma once

#include "ui/Messages.h"

#include <QDialog>

class QLabel;

// One message box as it is about to be shown: the text wraps, the box stays in the work area.
class CenteredMessageBox : public QDialog {
public:
    CenteredMessageBox(const QString& title, const QString& text, MsgKind kind, int buttons,
               int helpContext, HelpService* help, QWidget* parent);
    // Puts the box's top-left corner at the point, or as near as the work area allows.
    void PlaceAt(QPoint topLeft);
    int Pressed() const { return pressed_; }
    QLabel* TextLabel() const { return text_; }

    // Texts wrap at this width, or at the work area's where that is narrower.
    static constexpr int kMaxTextWidth = 480;

private:
    QLabel* text_ = nullptr;
    int pressed_ = MsgOk;
};

