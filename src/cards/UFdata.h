// TFdata: the file correction window. Shows the card of the employee a card file names,
// with every cell that differs from the file already changed to the file's value: blue
// candidates, purple held back, red invalid times. Nothing can be typed here. Created once,
// shown modally after a file was read and matched.
#pragma once

#include "cards/CardFileReading.h"
#include "cards/CardGrid.h"
#include "cards/CardPersonPanel.h"
#include "cards/FileCorrection.h"

#include <QDialog>
#include <QHash>

class CardGridView;
class FileDialogService;
class HelpService;
class MessageService;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolBar;
class SettingsStore;
class TLogs;
class WindowPlacement;

// What the file correction window is handed at creation.
struct FileCorrectionServices {
    SettingsStore& settings;
    MessageService& messages;
    HelpService& help;
    FileDialogService* files = nullptr; // the open dialog; none: no file is ever read
    QString documents;                  // where the open dialog starts
};

class TFdata : public QDialog {
    Q_OBJECT
public:
    // parent: the main window, over which the boxes of reading appear and whose frame
    // places the window the first time.
    TFdata(RecorderState& state, CorrectionLog& log, FileCorrectionServices services,
           QWidget* parent = nullptr);
    ~TFdata() override;

    // The log window, for the applied corrections of this employee (ActLog).
    void SetLogWindow(TLogs* logs) { logs_ = logs; }

    // The open dialog, reading the chosen file and matching it to a card (the boxes of
    // failures are shown). True when the window is to be shown for it.
    bool ReadCardFile(const CardFileMatchContext& match);
    // Sets the window up for the file read last and the card in the buffer.
    bool Prepare();
    // Prepare, then modal; the closing question decides what becomes of the rest.
    int ShowModal();

    QAction* Action(const QString& name) const { return actions_.value(name); }
    CardGridView* Grid() const { return grid_; }
    const CardGrid& GridData() const { return data_; }
    const FileCorrection& Correction() const { return correction_; }
    const CardFileData& File() const { return file_; }
    QLabel* StatusText() const { return status_; }
    CardPersonPanel* PersonPanel() const { return panelPerson_; }
    QLabel* PersonLabel(int i) const;
    QPushButton* CloseButton() const { return btnClose_; }
    int FontHeight() const { return fontHeight_; }

    void UpdateActions();

    // The commands.
    void ActFKirikae();
    void ActFTeisei();
    void ActLog();
    void ActFInfo();
    void ActPersonF();
    void ChangeFont(int height);

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    QAction* AddAction(const QString& name, const QString& caption, const QKeySequence& key,
                       const QString& hint = QString());
    void BuildCommands();
    void SetCommandIcons();
    void BuildMenus();
    void BuildStatusBar(QWidget* bar);
    void ApplyFont();
    void ShowSelectionStatus();
    void ReadSettings();
    void WriteSettings();

    RecorderState& s_;
    CorrectionLog& log_;
    FileCorrectionServices services_;
    TLogs* logs_ = nullptr;
    CardGrid data_;
    FileCorrection correction_;
    CardFileData file_;
    int fontHeight_ = kCardFontDefault;
    WindowPlacement* placement_ = nullptr;

    QHash<QString, QAction*> actions_;
    bool iconsSet_ = false;
    QMenu* popup_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    CardGridView* grid_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    CardPersonPanel* panelPerson_ = nullptr;
};
