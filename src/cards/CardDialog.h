// CardDialog: the window code the card window (TfTCR) and the file correction window (TFdata)
// share. A card grid under a tool bar and the employee panel, a status bar with the close and
// help buttons, the three font commands, the place and font height kept in "SubWnd", an
// opening shown with today's row at the bottom, applying the blue cells after the question,
// and a closing that first checks whether the month changed while the window was open.
// What each window does with the card stays in the window: its corrections, commands and
// what closing asks.
#pragma once

#include "base/FileIO.h"
#include "cards/CardGrid.h"
#include "cards/CardPersonPanel.h"
#include "cards/CorrectionMarks.h"

#include <QDialog>
#include <QRect>
#include <functional>
#include <optional>

class CardGridView;
class MessageService;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolBar;
class SettingsStore;
class TLogs;
class WindowPlacement;

class CardDialog : public QDialog {
    Q_OBJECT
public:
    ~CardDialog() override;

    // The log window, for the applied corrections of this employee.
    void SetLogWindow(TLogs* logs) { logs_ = logs; }

    // Sets the window up for its card; false when there is nothing to show.
    virtual bool Prepare() = 0;
    // Prepare, then modal.
    int ShowModal();

    // Recomputes which commands may run now.
    virtual void UpdateActions() = 0;
    void ChangeFont(int height);

    CardGridView* Grid() const { return grid_; }
    const CardGrid& GridData() const { return data_; }
    QLabel* StatusText() const { return status_; }
    CardPersonPanel* PersonPanel() const { return panelPerson_; }
    QLabel* PersonLabel(int i) const;
    int FontHeight() const { return fontHeight_; }

protected:
    // Where a window keeps itself in "SubWnd", and what its boxes say and point to.
    struct Setup {
        SettingsStore& settings;
        MessageService& messages;
        QString left, top, height, font; // the keys of the place and the font height
        QString monthChanged;            // the notice when the month changed meanwhile
        int help = 0;                    // the help page of the corrections' boxes
    };
    // The buttons at the left of the status bar, placed as each window has them.
    struct StatusButtons {
        QString closeCaption;
        QRect closeAt;
        QString helpCaption;
        QRect helpAt;
        QSize panel;
    };

    CardDialog(RecorderState& state, Setup setup, QWidget* parent);

    // A command of this window only; the caller keeps it by name.
    QAction* NewCommand(const QString& name, const QString& caption, const QKeySequence& key,
                        const QString& hint = QString());
    // Larger, smaller, the first size: the three font commands under the names given.
    QList<QAction*> AddFontCommands(const QString& larger, const QString& smaller,
                                    const QString& initial);
    // The last menu, "その他": person, the font commands, help.
    void AddOtherMenu(QMenuBar* menuBar, QAction* person, QAction* help);
    // The tool bar, the employee panel (its close button unchecks person) and the grid,
    // whose context menu is popup.
    void BuildFrame(QToolBar* toolBar, QMenu* popup, QAction* person,
                    std::function<CardMark(int column, int row)> marks);
    // The status bar; returns its close button.
    QPushButton* BuildStatusBar(const StatusButtons& buttons, QAction* help);
    // The grid filled and fitted, the window placed (the first showing 20 pixels right and
    // below the main window, unless it stood somewhere before; the width always follows the
    // columns), today's row selected at the bottom.
    void ShowOpening();
    // Applies the blue cells when the opening is still valid and the question is answered
    // with OK; the box when the card could not be saved. False when nothing was tried.
    bool ApplyAfterQuestion(const QString& question,
                            const std::function<CorrectionMarks::Applied()>& apply);
    void ShowPerson(bool shown);
    void ShowLog();
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

    // What differs, each window its own.
    virtual bool IsOpen() const = 0;
    virtual bool StillValid() = 0;
    virtual int TodayRow() const = 0;
    // After a month change: ends the opening and writes nothing.
    virtual void EndOpening() = 0;
    // The closing of a valid opening, after any question it asks; nothing: the window stays.
    virtual std::optional<SaveResult> CloseOpening() = 0;
    // Before the opening is closed: what is being typed is taken.
    virtual void FinishTyping() {}
    virtual void ShowSelectionStatus() = 0;
    virtual void ApplyFont();

    RecorderState& s_;
    MessageService& messages_;
    CardGrid data_;
    int fontHeight_ = kCardFontDefault;
    WindowPlacement* placement_ = nullptr;
    CardGridView* grid_ = nullptr;
    QLabel* status_ = nullptr;
    CardPersonPanel* panelPerson_ = nullptr;

private:
    Setup setup_;
    QList<QAction*> fontCommands_;
    TLogs* logs_ = nullptr;
};
