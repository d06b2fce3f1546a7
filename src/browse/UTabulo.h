// TJR, the browse window: one tab per employee block of the card file, the card in a
// read-only grid, and copying of the selected cells as they are or through the conversion
// table, for transcription into other programs.
#pragma once

#include "browse/BrowseSeams.h"
#include "browse/CardBlocks.h"
#include "browse/CopyText.h"
#include "browse/GridMetrics.h"
#include "browse/StartArgs.h"
#include "browse/TableList.h"

#include <QFont>
#include <QMainWindow>
#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QPushButton;
class TabStrip;
class QTableWidget;
class QToolButton;
class THyo;
class WindowPlacement;

class TJR : public QMainWindow {
    Q_OBJECT
public:
    TJR(const StartArgs& start, BrowseContext& context);
    ~TJR() override;

    // The grid as the card shows it: row 1 … BlockRows − 1, column 0 … LastColumn.
    QString CellText(int row, int column) const;
    int GridRows() const; // rows including the fixed row 0
    int GridColumns() const;
    int TabCount() const;
    int CurrentTab() const;
    QString TabCaption(int index) const;
    int CopyCount() const { return copyCount_; }
    QString StatusText() const;
    QString NoticeText() const;
    int FontHeight() const { return fontHeight_; }
    const TableList& Tables() const { return tables_; }
    QString OpenFolder() const { return openFolder_; }
    QString DialogFolder() const { return dialogFolder_; }
    THyo& Hyo() { return *hyo_; }

    void ShowTab();
    void FitColumns();
    void UpdateCaption();
    void CopySelection();
    void SelectCells(int top, int left, int bottom, int right);
    // Chooses an entry of the table list as the user would in the drop-down list.
    void ChooseTable(int index);

    // What the conversion table window uses of this window.
    const GridMetrics& Metrics() const { return metrics_; }
    QFont GridFont() const { return gridFont_; }
    void SetTableStatus(const QString& text);
    void SetConvertModesEnabled(bool enabled);
    void FallBackToPlainCopy();
    void ReleaseHyoButton();
    void SetDialogFolder(const QString& folder) { dialogFolder_ = folder; }
    void ShowMessage(const QString& text, MsgKind kind, int helpContext);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static constexpr int kDefaultFontHeight = -16;

    // The commands, menus and controls (TabuloControls.cpp).
    void BuildActions();
    void BuildMenus();
    void BuildControls();
    QAction* MakeAction(const char* name, const QString& caption, const QKeySequence& key,
                        int helpContext);

    void ReadSettings();
    void WriteSettings();
    void ReadCardFile(const QString& path);
    void ShowHowToMakeCardFile();
    void ApplyGridFont();
    void SetFontHeight(int height);
    void MoveTab(int step);
    void UpdateCopyButton();
    CopyMode CurrentCopyMode() const;

    // The list of conversion tables (TabuloTables.cpp).
    void ReadTableList();
    void ShowHyoWindow();
    void OpenTableFile();
    void RemoveTableEntry();
    void DeleteTableEntry();
    void ReloadTable();
    void RunTableFile();
    void LoadAndReveal(const QString& path);

    BrowseContext& context_;
    int lastColumn_;
    int blockRows_;
    QString cardPath_;
    QString listFolder_; // the card file's folder: TCJ0H.dat lives here
    CardBlocks blocks_;
    TableList tables_;
    QString openFolder_;   // JRO, changed only by ActFileOpen
    QString dialogFolder_; // where the open dialog starts
    QStringList notices_;
    int copyCount_ = 0;
    int fontHeight_ = -16;
    GridMetrics metrics_;
    QFont gridFont_;
    bool fitted_ = false;

    TabStrip* tabCtrl_ = nullptr;
    QTableWidget* dg_ = nullptr;
    QLabel* stsText_ = nullptr;
    QLabel* noticeText_ = nullptr;
    QLabel* howTo_ = nullptr; // in place of the card while there is no card file
    QPushButton* tugiBtn_ = nullptr;
    QPushButton* copyBtn_ = nullptr;
    QToolButton* btnHenkanHyo_ = nullptr;
    QComboBox* fileCBox_ = nullptr;
    QActionGroup* modeGroup_ = nullptr;
    QAction* actFileOpen_ = nullptr;
    QAction* actReload_ = nullptr;
    QAction* actHyoShow_ = nullptr;
    QAction* actDel_ = nullptr;
    QAction* actFileRun_ = nullptr;
    QAction* actExit_ = nullptr;
    QAction* actXX_ = nullptr;
    QAction* actXY_ = nullptr;
    QAction* actXXY_ = nullptr;
    QAction* actSpc_ = nullptr;
    QAction* actNextTab_ = nullptr;
    QAction* actPreviousTab_ = nullptr;
    QAction* actCopy_ = nullptr;
    QAction* actFontL_ = nullptr;
    QAction* actFontS_ = nullptr;
    QAction* actFontD_ = nullptr;
    QAction* actShowStsB_ = nullptr;
    QAction* actHelpTabulo_ = nullptr;
    std::unique_ptr<THyo> hyo_;
    WindowPlacement* placement_ = nullptr;
};
