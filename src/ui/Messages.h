// Message boxes and help: the seams through which every window talks to the user.
#pragma once

#include <QPoint>
#include <QString>
#include <memory>

class CenteredMessageBox;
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
    // The box over the middle of the window it concerns.
    virtual int Show(const QString& text, MsgKind kind, int buttons, int helpContext,
                     QWidget* over) = 0;
    // The box with its top-left corner at a screen point, for messages that belong to one
    // place of a window (a board cell). A service that cannot place boxes shows it as Show.
    virtual int ShowAt(const QString& text, MsgKind kind, int buttons, int helpContext,
                       QWidget* over, QPoint topLeft) {
        Q_UNUSED(topLeft);
        return Show(text, kind, buttons, helpContext, over);
    }
};

// The real message box, its top-left corner over the middle of the window it concerns.
class CenteredMessageService : public MessageService {
public:
    // Boxes carry the given title, the recorder's name unless told otherwise; an empty title
    // makes them carry the title of the window they are shown over (the browse tool's
    // application title follows its window's title).
    explicit CenteredMessageService(HelpService* help, QString title = RecorderTitle())
        : help_(help), title_(std::move(title)) {}
    static QString RecorderTitle();
    int Show(const QString& text, MsgKind kind, int buttons, int helpContext,
             QWidget* over) override;
    int ShowAt(const QString& text, MsgKind kind, int buttons, int helpContext, QWidget* over,
               QPoint topLeft) override;

    // The box Show would show, placed, not yet shown.
    std::unique_ptr<CenteredMessageBox> Make(const QString& text, MsgKind kind, int buttons,
                                     int helpContext, QWidget* over) const;

private:
    HelpService* help_;
    QString title_;
};
