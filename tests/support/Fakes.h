// Fakes of the outside seams for tests: scripted answers, recorded texts.
#pragma once

#include "ui/FileDialogs.h"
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
    // The texts of the boxes placed at a point of the screen (below a board cell).
    QStringList shownAt;
    int ShowAt(const QString& text, MsgKind kind, int buttons, int helpContext, QWidget* parent,
               const QPoint&) override {
        shownAt.append(text);
        return Show(text, kind, buttons, helpContext, parent);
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

// File dialogs answered from a script: the next path, or an empty string (cancel) when the
// script is used up. Every request is recorded.
class FakeFileDialogs : public FileDialogService {
public:
    QStringList answers;
    QList<SaveFileRequest> saves;
    QStringList opens;   // titles of the open dialogs
    QStringList folders; // titles of the folder choosers

    QString SaveFileName(QWidget*, const SaveFileRequest& request) override {
        saves.append(request);
        return Next();
    }
    QString OpenFileName(QWidget*, const QString& title, const QString&, const QString&) override {
        opens.append(title);
        return Next();
    }
    QString FolderName(QWidget*, const QString& title, const QString&) override {
        folders.append(title);
        return Next();
    }

private:
    QString Next() { return answers.isEmpty() ? QString() : answers.takeFirst(); }
};
