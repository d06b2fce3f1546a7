// The print module (pontrec_print.so, cards/PrintModule.cpp): the system's print dialog and
// printers through Qt Print Support and CUPS. Loading them costs every start a share of its
// time, and few starts ever print, so the module is loaded at the first print (base/Modules.h).
#pragma once

#include "print/CardPrinter.h"

#include <QString>
#include <QtPlugin>
#include <memory>

class ModuleLoader;

class PrintModule {
public:
    virtual ~PrintModule() = default;
    // The printer of the print commands: the system's print dialog and printers, or, with a
    // file name, the same printer code writing that PDF file without asking.
    virtual std::unique_ptr<CardPrinter> CreatePrinter(const QString& pdfFile) = 0;
};
Q_DECLARE_INTERFACE(PrintModule, "pontrec.PrintModule/2")

// The printer the windows are given: it loads the print module at the first Print and hands
// the job to the module's printer. When the module does not load, the print fails with the
// loader's reason, which the command shows like any other failure to print.
class ModuleCardPrinter : public CardPrinter {
public:
    explicit ModuleCardPrinter(ModuleLoader& modules, QString pdfFile = {});
    ~ModuleCardPrinter() override;
    PrintOutcome Print(QWidget* over, const PrintPages& pages, const PrintJob& job) override;

private:
    ModuleLoader& modules_;
    QString pdfFile_;
    std::unique_ptr<CardPrinter> printer_;
};
