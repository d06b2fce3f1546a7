// Message boxes and help: the seams through which every window talks to the user.
#pragma once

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
};

// The real message box, its top-left corner over the middle of the window it concerns.
class CenteredMessageService : public MessageService {
public:
    explicit CenteredMessageService(HelpService* help) : help_(help) {}
    int Show(const QString& text, MsgKind kind, int buttons, int helpContext,
             QWidget* over) override;

private:
    HelpService* help_;
};
