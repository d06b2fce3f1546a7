// What the main window offers the subsystems whose commands it hosts: the shared state and
// services, its commands by name, the board, and what every command does once it has run.
#pragma once

#include "timeclock/RecorderContext.h"
#include "timeclock/RecorderState.h"

#include <QKeySequence>
#include <QPoint>
#include <QString>

class BoardGrid;
class BoardView;
class DayRoutineHooks;
class QAction;
class QWidget;

// Which modes a command belongs to: always, the employee modes only, or admin mode only.
enum class CmdClass { Always, NormalOnly, AdminOnly };

// A command as its subsystem defines it; the main window makes the action, places it in its
// menus and side panel, and switches it with the mode. The subsystem connects what it runs.
struct CommandDef {
    const char16_t* name;
    const char16_t* caption;
    QKeySequence shortcut;
    CmdClass cls;
    int help;
    const char16_t* hint;
};

class RecorderHost {
public:
    virtual ~RecorderHost() = default;
    virtual RecorderState& State() = 0;
    virtual RecorderContext& Context() = 0;
    // The main window: the parent and the placement of every dialog.
    virtual QWidget* Window() = 0;
    // A hosted command by its name (ActShain, ...).
    virtual QAction* Action(const QString& name) const = 0;
    // Whether the main window's button of a command is wanted (the "HTML（F6）" button has an
    // option of its own); the button still shows only while its command does.
    virtual void ShowCommandButton(const QString& command, bool shown) = 0;
    virtual BoardGrid* Board() const = 0;
    virtual BoardView* View() = 0;
    virtual DayRoutineHooks& DayHooks() = 0;
    // The screen point below the selected board cell, where some boxes appear.
    virtual QPoint PointBelowSelectedCell() const = 0;
    // After every dialog: employee keys must arrive as plain keys again.
    virtual void SuppressInputMethod() = 0;
    // After a command changed the board, the selection or the password: enabling anew.
    virtual void EnableCommands() = 0;
    // The day panel again (its colours follow the weekly holidays).
    virtual void RefreshDayPanel() = 0;
    virtual void ReportSaveError(const QString& error) = 0;
    // A note in the status bar on a long work that holds the board back (empty: none).
    virtual void ShowWorkNote(const QString& text) = 0;
};

// A subsystem's commands as the main window hosts them.
class CommandModule {
public:
    virtual ~CommandModule() = default;
    // The mode, the board or its selection changed: narrow the module's commands to it.
    virtual void UpdateCommands() {}
};
