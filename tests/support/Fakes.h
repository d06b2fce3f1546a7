// Fakes of the outside seams for tests: scripted answers, recorded texts.
#pragma once

#include "ui/KeyboardState.h"
#include "ui/Messages.h"

#include <QList>
#include <QString>
#include <QStringList>

struct ShownMessage {
    QString text;
    MsgKind kind;
    int buttons;
    int helpContext;
};

class FakeMessages : public MessageService {
public:
    // Answers for the next questions, in order; MsgOk (or the first button) when none is left.
    QList<int> answers;
    QList<ShownMessage> shown;

    int Show(const QString& text, MsgKind kind, int buttons, int helpContext,
             QWidget*) override {
        shown.append({text, kind, buttons, helpContext});
        if (!answers.isEmpty())
            return answers.takeFirst();
        return (buttons & MsgOk) ? MsgOk : (buttons & MsgYes) ? MsgYes : MsgCancel;
    }
    QStringList Texts() const {
        QStringList t;
        for (const auto& m : shown)
            t << m.text;
        return t;
    }
};

class FakeHelp : public HelpService {
public:
    QList<int> contexts;
    void ShowHelp(int context) override { contexts.append(context); }
};

class FakeKeyboard : public KeyboardState {
public:
    bool numLock = false;
    bool NumLockOn() const override { return numLock; }
    void SwitchNumLockOn() override { numLock = true; }
};
