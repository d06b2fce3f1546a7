// TfTCR: the time card window. Shows the card in the buffer; in inquiry mode the employee's
// changes become requests (purple), in correction mode the administrator's become
// candidates (blue) that are applied at once. Created once, shown modally.
#pragma once

#include "cards/CardCorrection.h"
#include "cards/CardDialog.h"
#include "cards/CardFiles.h"
#include "cards/CardSeams.h"

#include <QHash>

class BoardView;
class FileDialogService;
class HelpService;
class IdleClose;
class MessageService;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
struct SetValues;
class QToolBar;
class SettingsStore;

inline constexpr int kCardCorrectionHelp = 150;
inline constexpr int kCardInquiryHelp = 95;

// What the card window is handed at creation.
struct CardWindowServices {
    SettingsStore& settings;
    const SetValues& set; // the options' values: the save dialog's first file type
    MessageService& messages;
    HelpService& help;
    TextClipboard& clipboard;
    FileDialogService* files = nullptr; // save dialogs of F10–F12; none: those do nothing
};

class TfTCR : public CardDialog {
    Q_OBJECT
public:
    // parent: the main window, whose frame places the window the first time.
    TfTCR(RecorderState& state, CorrectionLog& log, CardWindowServices services,
          BoardView* board, QWidget* parent = nullptr);
    ~TfTCR() override;

    // The word lists of the memo and remarks columns (WordsL.dat, WordsR.dat).
    void SetWordLists(const QStringList& memoWords, const QStringList& remarksWords);
    // The PDF and print commands of the shown card (the host hands in the printing floor's);
    // without it they do nothing.
    void SetShownCardOutput(ShownCardOutput* output) { output_ = output; }

    // Sets the window up for the card in the buffer, in the mode the main window is in.
    // False when the buffer holds no complete card (nothing is shown then).
    // ShowModal shows it; the card is written back when it closes.
    bool Prepare() override;

    QAction* Action(const QString& name) const { return actions_.value(name); }
    const CardCorrection& Correction() const { return correction_; }
    QLineEdit* TimeEditor() const { return edHHMM_; }
    QComboBox* MemoList() const { return boxKyu_; }
    QComboBox* RemarksList() const { return boxMemo_; }
    QWidget* DakePanel() const { return panelDake_; }
    QPushButton* DakeButton() const { return btnHyojiDake_; }
    bool Editing() const { return editing_; }
    // The inquiry closes by itself when nobody touches it (ui/IdleClose.h).
    IdleClose* IdleCloser() const { return idleClose_; }

    void UpdateActions() override;

    // The commands; those that edit cells are in CardCellEditing.cpp.
    void ActInpCell();
    void ActModosu();
    void ActCut();
    void ActCopy();
    void ActPaste();
    void ActDel();
    void ActHazusu();
    void ActKosin();
    void ActTCRLog();
    void ActPerson();
    void ActHyojiDake();
    // ActFZen, ActFKon, ActFZenKon: the shown card, with its unapplied changes, as a text or
    // CSV file the user names.
    void ExportCard(CardExportRange range);
    // Both months of the card in the buffer as a CSV file the user names, before the employee
    // is deleted. True only when the file was written; then the deletion may go on.
    bool SaveCardForDeletion();
    // The folder the save dialogs start in: that of the last file written.
    const QString& ExportFolder() const { return exportFolder_; }

protected:
    bool IsOpen() const override { return correction_.IsOpen(); }
    bool StillValid() override { return correction_.StillValid(); }
    int TodayRow() const override { return correction_.LastTimeRow(); }
    void EndOpening() override { correction_.Close(); }
    std::optional<SaveResult> CloseOpening() override { return correction_.Close(); }
    void FinishTyping() override;
    void ShowSelectionStatus() override;
    void ApplyFont() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Editor { None, Time, Memo, Remarks };
    QAction* AddAction(const QString& name, const QString& caption, const QKeySequence& key,
                       void (TfTCR::*slot)(), const QString& hint = QString());
    void BuildCommands();
    void SetCommandIcons();
    void BuildMenus();
    void SetExportCaptions();
    // The shown card of one month, as the PDF and print commands hand it over.
    ShownCard Shown(CardPdfMonth month);
    bool WriteChosenFile(const QString& path, CardFileFormat format, const CardGrid& grid,
                         CardExportRange range, const UseStoredValue& useStored);
    // The editing of cells (CardCellEditing.cpp).
    void BuildCellEditors();
    void LeaveEditor();
    void AfterChange(const QString& status);
    bool EditorHasFocus() const;
    QWidget* OpenEditor() const;
    QLineEdit* EditorLine() const;
    bool CellEditable(int column, int row) const;

    void SetStatus(const QString& text);
    void ReadSettings();
    void WriteSettings();

    CorrectionLog& log_;
    CardWindowServices services_;
    BoardView* board_;
    CardCorrection correction_;
    QString exportFolder_;
    ShownCardOutput* output_ = nullptr;

    Editor editor_ = Editor::None;
    int editColumn_ = 0, editRow_ = 0;
    QString editOriginal_;
    bool editing_ = false;
    bool commit_ = false;
    bool leaving_ = false;

    QMetaObject::Connection focusWatch_;
    QHash<QString, QAction*> actions_;
    bool iconsSet_ = false;
    QMenu* correctionMenu_ = nullptr;
    QMenu* popup_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QAction* personSeparator_ = nullptr;
    QList<QAction*> correctionToolActions_;
    QLineEdit* edHHMM_ = nullptr;
    QComboBox* boxKyu_ = nullptr;
    QComboBox* boxMemo_ = nullptr;
    QWidget* panelDake_ = nullptr;
    QPushButton* btnHyojiDake_ = nullptr;
    IdleClose* idleClose_ = nullptr;
};
