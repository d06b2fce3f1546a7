// TFdata: the file correction window. Shows the card of the employee a card file names,
// with every cell that differs from the file already changed to the file's value: blue
// candidates, purple held back, red invalid times. Nothing can be typed here. Created once,
// shown modally after a file was read and matched.
#pragma once

#include "cards/CardDialog.h"
#include "cards/CardFileReading.h"
#include "cards/FileCorrection.h"

#include <QHash>

class FileDialogService;
class HelpService;
class MessageService;
class QAction;
class QMenu;
class QPushButton;
class QToolBar;
class SettingsStore;

// What the file correction window is handed at creation.
struct FileCorrectionServices {
    SettingsStore& settings;
    MessageService& messages;
    HelpService& help;
    FileDialogService* files = nullptr; // the open dialog; none: no file is ever read
    QString documents;                  // where the open dialog starts
};

class TFdata : public CardDialog {
    Q_OBJECT
public:
    // parent: the main window, over which the boxes of reading appear and whose frame
    // places the window the first time.
    TFdata(RecorderState& state, CorrectionLog& log, FileCorrectionServices services,
           QWidget* parent = nullptr);
    ~TFdata() override;

    // The open dialog, reading the chosen file and matching it to a card (the boxes of
    // failures are shown). True when the window is to be shown for it.
    bool ReadCardFile(const CardFileMatchContext& match);
    // Sets the window up for the file read last and the card in the buffer.
    // ShowModal shows it; the closing question decides what becomes of the rest.
    bool Prepare() override;

    QAction* Action(const QString& name) const { return actions_.value(name); }
    const FileCorrection& Correction() const { return correction_; }
    const CardFileData& File() const { return file_; }
    QPushButton* CloseButton() const { return btnClose_; }

    void UpdateActions() override;

    // The commands.
    void ActFKirikae();
    void ActFTeisei();
    void ActLog();
    void ActFInfo();
    void ActPersonF();

protected:
    bool IsOpen() const override { return correction_.IsOpen(); }
    bool StillValid() override { return correction_.StillValid(); }
    int TodayRow() const override { return correction_.LastTimeRow(); }
    void EndOpening() override { correction_.Close(false); }
    std::optional<SaveResult> CloseOpening() override;
    void ShowSelectionStatus() override;

private:
    QAction* AddAction(const QString& name, const QString& caption, const QKeySequence& key,
                       const QString& hint = QString());
    void BuildCommands();
    void SetCommandIcons();
    void BuildMenus();

    CorrectionLog& log_;
    FileCorrectionServices services_;
    FileCorrection correction_;
    CardFileData file_;

    QHash<QString, QAction*> actions_;
    bool iconsSet_ = false;
    QMenu* popup_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QPushButton* btnClose_ = nullptr;
};
