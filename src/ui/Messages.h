// Message boxes and help: the seams through which every window talks to the user.
#pragma once

#include <QPoint>
#include <QString>

class QWidget;

enum class MsgKind { Information, Error, Confirmation, Warning };
enum MsgButton { MsgOk = 1, MsgCancel = 2, MsgYes = 4, MsgNo = 8, MsgHelp = 16 };

// Opens the help at a numbered context.
class HelpService {
public:
    virtual ~HelpService() = default;
    virtual void ShowHelp(int context) = 0;
};

// Shows a message box and returns the button pressed (never MsgHelp: help opens beside it).
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual int Show(const QString& text, MsgKind kind, int buttons, int helpContext,
                     QWidget* over) = 0;
    // The same box with its top-left corner at a screen point, for boxes about one cell of
    // the board (shown below it). Without a placement of its own, the box of Show.
    virtual int ShowAt(const QString& text, MsgKind kind, int buttons, int helpContext,
                       QWidget* parent, const QPoint& /*topLeft*/) {
        return Show(text, kind, buttons, helpContext, parent);
    }
};

// The real message box, its top-left corner over the middle of the window it concerns.
class CenteredMessageService : public MessageService {
public:
    explicit CenteredMessageService(HelpService* help) : help_(help) {}
    int Show(const QString& text, MsgKind kind, int buttons, int helpContext,
             QWidget* over) override;
    int ShowAt(const QString& text, MsgKind kind, int buttons, int helpContext, QWidget* parent,
               const QPoint& topLeft) override;

private:
    int Run(const QString& text, MsgKind kind, int buttons, int helpContext, QWidget* over,
            const QPoint* topLeft);
    HelpService* help_;
};
