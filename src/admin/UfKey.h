// TfKey: the list of the employee keys — all keys, the assigned keys in board order, or the
// free keys. A window of its own with its own task-bar entry, shown without blocking the
// main window; it shows the state of the moment it is shown or a view is chosen.
#pragma once

#include "admin/KeyList.h"

#include <QDialog>

class HelpService;
class QButtonGroup;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;
class SettingsStore;
class WindowPlacement;

class TfKey : public QDialog {
    Q_OBJECT
public:
    // Placed where it stood last time, else at 20 pixels right and below mainTopLeft (the
    // main window's corner); not owned by the main window.
    TfKey(const RecorderState& state, SettingsStore& settings, HelpService* help,
          QPoint mainTopLeft);
    // Writes the window's placement to the settings store.
    ~TfKey() override;

    // ActKeyList and the options dialog's button: the columns fitted to the board, the view
    // of the button that is down built, the window shown and brought to the front.
    void ShowList();
    // The options dialog closes the list before it opens.
    void CloseList();
    // A view button: that view, built from the state of the moment.
    void ShowView(KeyView view);
    KeyView CurrentView() const { return view_; }

    QTableWidget* KeyG() const { return keyG_; }
    QLabel* SLbN() const { return sLbN_; }
    QToolButton* ViewButton(KeyView view) const;
    QPushButton* OkButton() const { return okBtn_; }
    // The width of the character "1" in the list's font.
    int CharWidth() const { return charWidth_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FitColumns();

    const RecorderState& s_;
    SettingsStore& settings_;
    HelpService* help_;
    QPoint mainTopLeft_;
    QList<KeyListEntry> keys_;
    KeyView view_ = KeyView::Assigned;
    int charWidth_ = 8;
    WindowPlacement* placement_ = nullptr;
    QButtonGroup* views_;
    QTableWidget* keyG_;
    QLabel* sLbN_;
    QPushButton* okBtn_;
};
