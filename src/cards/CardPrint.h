// The system's print dialog and printer (Qt Print Support, which hands the job to CUPS).
#pragma once

#include "cards/CardPrinter.h"

class QtCardPrinter : public CardPrinter {
public:
    QtCardPrinter() = default;
    // Prints into a PDF file through the same printer code, without asking: for trying the
    // printing where no printer may be used.
    explicit QtCardPrinter(QString pdfFile) : pdfFile_(std::move(pdfFile)) {}
    PrintOutcome Print(QWidget* over, const CardPages& pages, const PrintJob& job) override;

private:
    QString pdfFile_;
};
