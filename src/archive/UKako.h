// TKako, the window of past time cards (過去のタイムカード): the months kept, newest first,
// each with its number of cards and a mark when it is damaged; the employees of the chosen
// month, a card that cannot be read marked 破損 among them; a card shown read-only in the
// card window's grid, as PDF or on paper; the month as PDF, on paper or in the browse tool. It reads the archive only, and never changes it.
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
    // returned, shown but not waited for), the chosen card as a PDF file or on paper, the
    // month (every card) as a PDF file, on paper, and in the browse tool.
    QDialog* ShowCard();
    bool SaveCardPdf();
    bool PrintCard();
    bool SavePdf();
    bool Print();
    bool OpenInBrowseTool();

private:
    void ChooseMonth();
    void UpdateButtons();
    // The chosen card (nullptr when a card of the month is not chosen).
    const KeptCard* ChosenCard() const;
    // A page of each card given.
    CardPages Pages(const QList<KeptCard>& cards, const QDateTime& now) const;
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
    QPushButton* cardPdf_;
    QPushButton* cardPrint_;
    QPushButton* pdf_;
    QPushButton* print_;
    QPushButton* browse_;
};
