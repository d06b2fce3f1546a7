// Printing card pages on paper. The windows see only this interface: the print support
// library (and the printing system's client behind it) is needed only once someone prints.
#pragma once

#include <QString>

class CardPages;
class QWidget;

struct PrintOutcome {
    enum Result { Printed, Cancelled, Failed };
    Result result = Failed;
    QString error; // the reason of a failure, as the printing system gives it
};

class CardPrinter {
public:
    virtual ~CardPrinter() = default;
    // Asks for the printer and its settings (the system's print dialog over `over`), then
    // prints every page; jobName names the job in the printer's queue.
    virtual PrintOutcome Print(QWidget* over, const CardPages& pages, const QString& jobName) = 0;
};
