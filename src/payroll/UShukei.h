// TShukei: the window "月次集計": a month chosen from every month kept (newest first; it opens
// on the previous month), one row per employee on the board with the wage ledger's figures and
// the 36 agreement's flags (flagged rows red), the days of the row selected with every figure
// they add, and the summary saved as a CSV file or printed on A4 landscape.
#pragma once

#include "cards/CardMonths.h"
#include "payroll/MonthSummary.h"
#include "ui/FileDialogs.h"

#include <QDialog>
#include <functional>

class CardPrinter;
class Clock;
class HelpService;
class MessageService;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

inline constexpr int kShukeiHelp = 600;

struct ShukeiServices {
    MessageService& messages;
    HelpService& help;
    FileDialogService* files;
    Clock& clock;
    QString folder; // where the CSV file and a PDF are proposed: the documents folder
};

class TShukei : public QDialog {
    Q_OBJECT
  public:
    // basis: the rules as set and the earlier months, asked for whenever the summary is made.
    TShukei(RecorderState& state, ShukeiServices services, std::function<WorkBasis()> basis,
            QWidget* mainWindow);
    void SetCardPrinter(CardPrinter* printer) { printer_ = printer; }

    // The months kept listed, the previous month chosen and summed up.
    void Prepare();
    int ShowModal();

    // "CSVで保存": the save dialog (Shift_JIS or UTF-8), then the file; true when written.
    // Shift_JIS chosen for names it would lose a character of: the box names whose and
    // offers UTF-8 instead.
    bool SaveCsv();
    // "印刷": the print dialog (with no printer, the offer of a PDF); true when printed.
    bool Print();

    const MonthSummary& Summary() const { return summary_; }
    QComboBox* MonthBox() const { return monthBox_; }
    QTableWidget* Table() const { return table_; }
    QTableWidget* DaysTable() const { return days_; }
    QLabel* Explanation() const { return explanation_; }

  private:
    void Summarize();
    void ShowDays();
    QString FileStem() const;
    // The save dialog's request for the month's file of that kind ("CSV", "PDF").
    SaveFileRequest Request(const QString& kind, const QString& suffix,
                            const QString& filter) const;
    // The save dialog for the month's file of that kind, the file written by write, and the
    // outcome told.
    bool SaveAs(const QString& kind, const QString& suffix, const QString& filter,
                const std::function<SaveResult(const QString& path)>& write);
    // The file written to path by write, and the outcome told (with the incomplete rows).
    bool Write(const QString& path, const std::function<SaveResult(const QString& path)>& write);

    RecorderState& s_;
    ShukeiServices services_;
    std::function<WorkBasis()> basis_;
    CardPrinter* printer_ = nullptr;
    QList<YearMonth> months_;
    MonthSummary summary_;
    WorkRules rules_; // those the summary was made with
    QComboBox* monthBox_;
    QTableWidget* table_;
    QTableWidget* days_;
    QLabel* explanation_;
    QLabel* note_;
};
