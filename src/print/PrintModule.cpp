// The print module: QtCardPrinter with Qt Print Support. Built as pontrec_print.so and loaded
// by ModuleCardPrinter at the first print.
#include "print/PrintModule.h"

#include "print/CardPrint.h"

#include <QObject>

class QtPrintModule : public QObject, public PrintModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "pontrec.PrintModule/2")
    Q_INTERFACES(PrintModule)
public:
    std::unique_ptr<CardPrinter> CreatePrinter(const QString& pdfFile) override {
        return pdfFile.isEmpty() ? std::make_unique<QtCardPrinter>()
                                 : std::make_unique<QtCardPrinter>(pdfFile);
    }
};

#include "PrintModule.moc"
