// TfTCR: the time card window. Shows the card in the buffer; in inquiry mode the employee's
// changes become requests (purple), in correction mode the administrator's become
// candidates (blue) that are applied at once. Created once, shown modally.
#pragma once

#include "cards/CardCorrection.h"
#include "cards/CardFiles.h"
#include "cards/CardGrid.h"
#include "cards/CardPersonPanel.h"
#include "cards/CardPdfExport.h"
#include "cards/CardSeams.h"

#include <QDialog>
#include <QHash>

class BoardView;
class CardGridView;
class FileDialogService;
class HelpService;
class MessageService;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class SettingsStore;
class TLogs;
class WindowPlacement;

inline constexpr int kCardCorrectionHelp = 150;
inline constexpr int kCardInquiryHelp = 95;

// What the card window is handed at creation.
struct CardWindowServices {
    SettingsStore& settings;
    MessageService& messages;
    HelpService& help;
    TextClipboard& clipboard;
    FileDialogService* files = nullptr; // save dialogs of F10–F12; none: those do nothing
};

class TfTCR : public QDialog {
    Q_OBJECT
public:
    // parent: the main window, whose frame places the window the first time.
    TfTCR(RecorderState& state, CorrectionLog& log, CardWindowServices services,
          BoardView* board, QWidget* parent = nullptr);
    ~TfTCR() override;

    // The log window, for the applied corrections of this employee (ActTCRLog).
    void SetLogWindow(TLogs* logs) { logs_ = logs; }
    // The word lists of the memo and remarks columns (WordsL.dat, WordsR.dat).
    void SetWordLists(const QStringList& memoWords, const QStringList& remarksWords);
    // The save dialog of the PDF commands (the card commands hand theirs in); without one
    // the commands do nothing.
    void SetPdfPathChooser(PdfPathChooser choose) { pdfChooser_ = std::move(choose); }
    // The printer of the print commands (the card commands hand theirs in); without one they
    // do nothing.
    void SetCardPrinter(CardPrinter* printer) { printer_ = printer; }

    // Sets the window up for the card in the buffer, in the mode the main window is in.
    // False when the buffer holds no complete card (nothing is shown then).
    bool Prepare();
    // Prepare, then modal; the card is written back when it closes.
    int ShowModal();

    QAction* Action(const QString& name) const { return actions_.value(name); }
    CardGridView* Grid() const { return grid_; }
    const CardGrid& GridData() const { return data_; }
    const CardCorrection& Correction() const { return correction_; }
    QLabel* StatusText() const { return status_; }
    QLineEdit* TimeEditor() const { return edHHMM_; }
    QComboBox* MemoList() const { return boxKyu_; }
    QComboBox* RemarksList() const { return boxMemo_; }
    CardPersonPanel* PersonPanel() const { return panelPerson_; }
    QWidget* DakePanel() const { return panelDake_; }
    QPushButton* DakeButton() const { return btnHyojiDake_; }
    QLabel* PersonLabel(int i) const;
    int FontHeight() const { return fontHeight_; }
    bool Editing() const { return editing_; }

    // Recomputes which commands may run now.
    void UpdateActions();

    // The commands.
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
    void ChangeFont(int height);
    // ActFZen, ActFKon, ActFZenKon: the shown card, with its unapplied changes, as a text or
    // CSV file the user names.
    void ExportCard(CardExportRange range);
    // Both months of the card in the buffer as a CSV file the user names, before the employee
    // is deleted. True only when the file was written; then the deletion may go on.
    bool SaveCardForDeletion();
    // The folder the save dialogs start in: that of the last file written.
    const QString& ExportFolder() const { return exportFolder_; }

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Editor { None, Time, Memo, Remarks };
    QAction* AddAction(const QString& name, const QString& caption, const QKeySequence& key,
                       void (TfTCR::*slot)(), const QString& hint = QString());
    void BuildCommands();
    void SetCommandIcons();
    void BuildMenus();
    void BuildStatusBar(QWidget* bar);
    void ApplyFont();
    void Fit();
    void SetExportCaptions();
    bool WriteChosenFile(const QString& path, CardFileFormat format, const CardGrid& grid,
                         CardExportRange range, const UseStoredValue& useStored);
    void LeaveEditor();
    void AfterChange(const QString& status);
    void ShowSelectionStatus();
    bool EditorHasFocus() const;
    QWidget* OpenEditor() const;
    QLineEdit* EditorLine() const;
    bool CellEditable(int column, int row) const;
    void SetStatus(const QString& text);
    void ReadSettings();
    void WriteSettings();

    RecorderState& s_;
    CorrectionLog& log_;
    CardWindowServices services_;
    BoardView* board_;
    TLogs* logs_ = nullptr;
    CardGrid data_;
    CardCorrection correction_;
    int fontHeight_ = kCardFontDefault;
    WindowPlacement* placement_ = nullptr;
    QString exportFolder_;
    PdfPathChooser pdfChooser_;
    CardPrinter* printer_ = nullptr;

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
    CardGridView* grid_ = nullptr;
    QLineEdit* edHHMM_ = nullptr;
    QComboBox* boxKyu_ = nullptr;
    QComboBox* boxMemo_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* panelDake_ = nullptr;
    QPushButton* btnHyojiDake_ = nullptr;
    CardPersonPanel* panelPerson_ = nullptr;
};
