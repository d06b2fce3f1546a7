// Fakes of the outside seams for tests: scripted answers, recorded texts.
#pragma once

#include "ui/FileDialogs.h"
#include "ui/KeyboardState.h"
#include "ui/Messages.h"
#include "ui/Sound.h"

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

// Scripted file and folder choosers: the next answers in order (the empty text cancels), and
// a record of what each dialog was asked to show.
class FakeFileDialogs : public FileDialogService {
public:
    struct Call {
        QString kind; // "open", "save" or "folder"
        QString caption;
        QString start;
        QString filter;
    };
    QStringList answers;
    QList<Call> calls;

    QString OpenFileName(QWidget*, const QString& caption, const QString& start,
                         const QString& filter) override {
        return Answer({QStringLiteral("open"), caption, start, filter});
    }
    QString SaveFileName(QWidget*, const QString& caption, const QString& start,
                         const QString& filter) override {
        return Answer({QStringLiteral("save"), caption, start, filter});
    }
    QString FolderName(QWidget*, const QString& caption, const QString& start) override {
        return Answer({QStringLiteral("folder"), caption, start, QString()});
    }

private:
    QString Answer(const Call& c) {
        calls.append(c);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

// Records the files it was asked to play.
class FakeSound : public SoundService {
public:
    QStringList played;
    void Play(const QString& wavPath) override { played.append(wavPath); }
};
