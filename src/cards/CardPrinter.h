// Printing card pages on paper. The windows see only this interface: the print support
// library (and the printing system's client behind it) is needed only once someone prints.
#pragma once

#include <QString>

class CardPages;
class QWidget;

struct PrintOutcome {
    // NoPrinter: the system has no printer to print on; nothing was asked or printed.
    enum Result { Printed, Cancelled, Failed, NoPrinter };
    Result result = Failed;
    QString error; // the reason of a failure, as the printing system gives it
};

struct PrintJob {
    QString name;       // the job's name in the printer's queue, and the name of a file
    QString fileFolder; // where printing into a file proposes to write it
};

class CardPrinter {
  public:
    virtual ~CardPrinter() = default;
    // Asks for the printer and its settings (the system's print dialog over `over`), then
    // prints every page on A4, or on the paper the user chose in the dialog.
    virtual PrintOutcome Print(QWidget* over, const CardPages& pages, const PrintJob& job) = 0;
};
