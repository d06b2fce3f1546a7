// THyo, the conversion table window: shows the loaded table with its errors, and converts a
// single time typed or pasted into it. It holds the table the browse window converts with.
#pragma once

#include "browse/BrowseSeams.h"
#include "browse/ConversionTable.h"
#include "browse/CopyText.h"

#include <QDateTime>
#include <QWidget>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTableWidget;
class QToolButton;
class TJR;

class THyo : public QWidget {
    Q_OBJECT
public:
    THyo(TJR& browse, BrowseContext& context);

    // Reads and checks a table file; afterwards the state below and the window describe it.
    void LoadTable(const QString& path);
    // Forgets the table (its entry left the list): no table chosen.
    void ForgetTable();
    void UpdateTableState();
    // The first showing places the window below the browse window's top-left corner.
    void ShowBesideBrowse();

    const ConversionTable& Table() const { return table_; }
    bool TableUsable() const { return tableUsable_; }
    QString TablePath() const { return tablePath_; }
    QDateTime TableTime() const { return tableTime_; }

    // The window's own commands, also for tests.
    void Convert();
    void Paste();
    void StepTime(int delta);
    QString TimeText() const;
    void SetTimeText(const QString& text);
    QString ImageText() const;
    QString MessageText() const;
    QStringList ErrorLines() const;
    int CurrentTableRow() const; // row of the table (from 1) of the grid's current cell
    int TopVisibleRow() const;   // row of the table (from 1) at the top of the grid
    int VisibleRows() const;
    QString GridCell(int row, int column) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FillGrid(int rows);
    void EmptyValueCells();
    CopyMode ConvertMode() const;

    TJR& browse_;
    BrowseContext& context_;
    ConversionTable table_;
    QString tablePath_;
    QDateTime tableTime_;
    bool tableUsable_ = false;
    bool placed_ = false;

    QGroupBox* conversionGroup_ = nullptr;
    QToolButton* btnPaste_ = nullptr;
    QLineEdit* edHHMM_ = nullptr;
    QToolButton* btnCopyImage_ = nullptr;
    QLabel* cnvDT_ = nullptr;
    QTableWidget* hg_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QListWidget* msgLBox_ = nullptr;
    QLabel* panel1_ = nullptr;
    QAction* m0_ = nullptr;
    QAction* m1_ = nullptr;
    QAction* m2_ = nullptr;
    QAction* mSpc_ = nullptr;
    QAction* mClipB_ = nullptr;
    QAction* convertKey_ = nullptr;
    QAction* pasteKey_ = nullptr;
};
