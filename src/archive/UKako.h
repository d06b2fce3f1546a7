// TKako, the window of past time cards (過去のタイムカード): the months kept, newest first,
// each with its number of cards and a mark when it is damaged; the employees of the chosen
// month; a card shown read-only in the card window's grid; the month as PDF, on paper or in
// the browse tool. It reads the archive only, and never changes it.
#pragma once

#include "archive/KeptMonths.h"
#include "print/CardPdfExport.h"

#include <QDialog>
#include <functional>

class CardPrinter;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
struct RecorderContext;

class TKako : public QDialog {
    Q_OBJECT
public:
    // printer: where the month goes on paper (asked for at each print); basis: what the
    // printed cards' figures are computed with (asked for at each print).
    TKako(RecorderState& live, RecorderContext& ctx, std::function<CardPrinter&()> printer,
          std::function<WorkBasis()> basis, QWidget* parent);

    // The months read anew (the window shows them as they are each time it opens).
    void Refresh();
    QTreeWidget* MonthList() const { return months_; }
    QListWidget* EmployeeList() const { return employees_; }
    const MonthCards& ChosenMonth() const { return month_; }
    QLabel* OldestLabel() const { return oldest_; }
    QLabel* SizeLabel() const { return size_; }
    QLabel* DamageLabel() const { return damage_; }

    // The buttons' work (also for tests): the chosen card in a read-only grid (the dialog is
    // returned, shown but not waited for), the month as a PDF file, on paper, and in the
    // browse tool.
    QDialog* ShowCard();
    bool SavePdf();
    bool Print();
    bool OpenInBrowseTool();

private:
    void ChooseMonth();
    void UpdateButtons();
    // A page of every card of the month.
    CardPages MonthPages(const QDateTime& now) const;
    CardOutput Output(CardPrinter* printer) const;
    QString MonthText() const;

    RecorderState& live_;
    RecorderContext& ctx_;
    std::function<CardPrinter&()> printer_;
    std::function<WorkBasis()> basis_;
    QList<KeptMonth> kept_;
    MonthCards month_;
    QTreeWidget* months_;
    QListWidget* employees_;
    QLabel* oldest_;
    QLabel* size_;
    QLabel* damage_;
    QPushButton* show_;
    QPushButton* pdf_;
    QPushButton* print_;
    QPushButton* browse_;
};
