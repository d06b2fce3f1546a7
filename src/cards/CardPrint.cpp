/*
 * Prints card pages on a high-resolution QPrinter set to A4 portrait with no margins and full-page
 * drawing. With a PDF file set, it writes there without asking; otherwise the print dialog is
 * shown, limited to the pages there are. The chosen range is handed to CardPages::Paint, and a
 * failure is reported with the output file or printer name.
 */
#include "cards/CardPrint.h"

#include "cards/CardPdf.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

PrintOutcome QtCardPrinter::Print(QWidget* over, const CardPages& pages, const QString& jobName) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName);
    printer.setCreator(u"ポントレック"_s);
    // A4 portrait unless the dialog is told otherwise; the page is drawn from the paper's
    // corner, its own margins keeping clear of what printers cannot reach.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    // Full-page mode puts the drawing origin at the paper's corner instead of inside the printer's
    // margins.
    printer.setFullPage(true);
    if (!pdfFile_.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile_);
    } else {
        QPrintDialog dialog(&printer, over);
        dialog.setWindowTitle(u"タイムカードの印刷"_s);
        dialog.setMinMax(1, pages.PageCount());
        if (dialog.exec() != QDialog::Accepted)
            return {PrintOutcome::Cancelled, {}};
    }
    // Without a chosen range, 1 and 0 ask Paint for every page; choosing pages 2 to 3 gives
    // Paint(printer, 2, 3).
    const bool range = printer.printRange() == QPrinter::PageRange;
    // Either Paint refusing the device or a printer left in its error state counts as a failure.
    if (!pages.Paint(printer, range ? printer.fromPage() : 1, range ? printer.toPage() : 0) ||
        printer.printerState() == QPrinter::Error) {
        const QString name = printer.outputFormat() == QPrinter::PdfFormat
                                 ? printer.outputFileName()
                                 : printer.printerName();
        return {PrintOutcome::Failed,
                name.isEmpty() ? u"プリンターが使えません。"_s : name + u" に印刷出来ません。"_s};
    }
    return {PrintOutcome::Printed, {}};
}
