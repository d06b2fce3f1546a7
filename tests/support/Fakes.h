// Fakes of the outside seams for tests: scripted answers, recorded texts.
#pragma once

#include "ui/FileDialogs.h"
#include "ui/FontDialog.h"
#include "ui/KeyboardState.h"
#include "ui/Messages.h"
#include "ui/ProgramLauncher.h"
#include "ui/Shell.h"
#include "ui/Sound.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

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
    int ShowAt(const QString& text, MsgKind kind, int buttons, int helpContext, QWidget* over,
               QPoint) override {
        shownAt.append(text);
        return Show(text, kind, buttons, helpContext, over);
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
    QStringList starts;      // where each open dialog and folder chooser began
    QStringList openFilters; // the filters of the open dialogs

    // The filters the next save dialogs are left at (counted from 1); the one the dialog
    // was opened with when none is left.
    QList<int> filterAnswers;

    QString SaveFileName(QWidget*, const SaveFileRequest& request) override {
        saves.append(request);
        return Next();
    }
    SaveFileChoice SaveFileChosen(QWidget* parent, const SaveFileRequest& request) override {
        const int filter = filterAnswers.isEmpty() ? request.filterIndex : filterAnswers.takeFirst();
        return {SaveFileName(parent, request), filter};
    }
    QString OpenFileName(QWidget*, const QString& title, const QString& folder,
                         const QString& filter) override {
        opens.append(title);
        starts.append(folder);
        openFilters.append(filter);
        return Next();
    }
    QString FolderName(QWidget*, const QString& title, const QString& folder) override {
        folders.append(title);
        starts.append(folder);
        return Next();
    }

private:
    QString Next() { return answers.isEmpty() ? QString() : answers.takeFirst(); }
};

// Records the programs it is asked to start and the windows to raise; starts nothing.
class FakeLauncher : public ProgramLauncher {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };
    bool startWorks = true;
    QStringList openWindows; // titles RaiseWindow finds
    QList<Start> starts;
    QStringList raised; // every title asked for, found or not

    bool StartDetached(const QString& program, const QStringList& arguments) override {
        starts.append({program, arguments});
        return startWorks;
    }
    bool RaiseWindow(const QString& title) override {
        raised.append(title);
        return openWindows.contains(title);
    }
};

// Records the files it was asked to play.
class FakeSound : public SoundService {
public:
    QStringList played;
    void Play(const QString& wavPath) override { played.append(wavPath); }
};

// The font dialog: answers for the next choices in order (nullopt: cancelled), and the fonts
// it was opened with. With no answer left it is cancelled.
class FakeFontDialog : public FontDialogService {
public:
    QList<std::optional<QFont>> answers;
    QList<QFont> opened;
    std::optional<QFont> ChooseFont(const QFont& initial, QWidget*) override {
        opened.append(initial);
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
};

// A shell that only records what it was asked to do.
class FakeShell : public ShellService {
public:
    QStringList opened, properties;
    bool OpenFile(const QString& path) override {
        opened << path;
        return true;
    }
    void ShowFileProperties(const QString& path, QWidget*) override { properties << path; }
};
