/*
 * Loads the print module only at the first Print call, then creates one printer from it, passing
 * on the PDF file given at construction, and sends that print and every later one to it.
 */
#include "base/Modules.h"
#include "print/PrintModule.h"

using namespace Qt::StringLiterals;

ModuleCardPrinter::ModuleCardPrinter(ModuleLoader& modules, QString pdfFile)
    : modules_(modules), pdfFile_(std::move(pdfFile)) {}

ModuleCardPrinter::~ModuleCardPrinter() = default;

PrintOutcome ModuleCardPrinter::Print(QWidget* over, const PrintPages& pages,
                                      const PrintJob& job) {
    if (!printer_) {
        // Tried again at the next print: the user may have installed what was missing.
        PrintModule* m = modules_.Load<PrintModule>(u"print"_s);
        // A failed load returns Failed with the loader's error text and leaves printer_ unset.
        if (!m)
            return {PrintOutcome::Failed,
                    u"印刷の機能を読み込めません。\n"_s + modules_.ErrorText()};
        printer_ = m->CreatePrinter(pdfFile_);
    }
    return printer_->Print(over, pages, job);
}
