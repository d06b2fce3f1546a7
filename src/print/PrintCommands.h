// The printing commands hosted by the main window: every card of the board as a PDF or on
// paper; and the shown card's PDF and print for the card window. The printer comes with the
// print module, loaded at the first print.
#pragma once

#include "print/CardPdfExport.h"
#include "timeclock/RecorderHost.h"

#include <QObject>
#include <memory>
#include <span>

class CardCommands;
class CardPrinter;

class PrintCommands : public QObject, public CommandModule {
    Q_OBJECT
public:
    static std::span<const CommandDef> Defs();

    // cards: the card commands, whose card window this prints for and whose rules and
    // earlier months the printed figures are computed with.
    PrintCommands(RecorderHost& host, CardCommands& cards);
    ~PrintCommands() override;

    // The save dialog of the PDF commands, here and in the card window; the Qt dialog unless
    // replaced.
    void SetPdfPathChooser(PdfPathChooser choose);
    // The printer of the print commands, here, in the card window and for whoever asks
    // Printer(); the system's print dialog and printers unless replaced.
    void SetCardPrinter(CardPrinter* printer);
    CardPrinter* Printer() const { return shown_.Printer(); }

    void UpdateCommands() override;

private:
    // What the PDF and print commands of every card use, now.
    CardOutput Output();

    RecorderHost& host_;
    CardCommands& cards_;
    std::unique_ptr<CardPrinter> ownPrinter_;
    ShownCardPrinting shown_;
};
