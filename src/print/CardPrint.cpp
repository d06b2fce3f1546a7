#include "print/CardPrint.h"

#include "base/FileIO.h"

#include <QChildEvent>
#include <QComboBox>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

PrintPaperWatch::PrintPaperWatch(QDialog& dialog) : dialog_(dialog) {
    dialog.installEventFilter(this);
    for (QDialog* properties : dialog.findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        properties->installEventFilter(this);
}

bool PrintPaperWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &dialog_ && event->type() == QEvent::ChildAdded) {
        // Watched from its making on: it is not a dialog yet while it is being made.
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
    } else if (watched != &dialog_ && event->type() == QEvent::Show && !shown_ &&
               qobject_cast<QDialog*>(watched)) {
        shown_ = true;
        // The paper list of the properties' page tab, by its name in Qt's dialog; properties
        // without one are left as they are.
        auto* sizes = watched->findChild<QComboBox*>(u"pageSizeCombo"_s);
        for (int i = 0; sizes && i < sizes->count(); ++i)
            if (sizes->itemData(i).value<QPageSize>().id() == QPageSize::A4) {
                sizes->setCurrentIndex(i);
                break;
            }
    }
    return false;
}

PrintOutcome QtCardPrinter::Print(QWidget* over, const PrintPages& pages, const PrintJob& job) {
    // No printer at all: the dialog would offer nothing but a file, under a name and in a
    // folder of its own choosing. The caller says so and offers the PDF instead.
    if (pdfFile_.isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty())
        return {PrintOutcome::NoPrinter, {}};
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(job.name);
    printer.setCreator(u"ポントレック"_s);
    // A4 in the pages' orientation unless the dialog is told otherwise; the page is drawn
    // from the paper's corner, its own margins keeping clear of what printers cannot reach.
    const QPageLayout a4(QPageSize(QPageSize::A4), pages.Orientation(), QMarginsF(0, 0, 0, 0),
                         QPageLayout::Millimeter);
    printer.setPageLayout(a4);
    printer.setFullPage(true);
    if (!pdfFile_.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile_);
    } else {
        // Printing into a file proposes the card's name in the export folder: left alone,
        // the dialog proposes the program's working folder, which is the data folder.
        printer.setOutputFileName(QDir(job.fileFolder).filePath(job.name + u".pdf"_s));
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPageLayout(a4);
        QPrintDialog dialog(&printer, over);
        dialog.setWindowTitle(job.title.isEmpty() ? u"タイムカードの印刷"_s : job.title);
        dialog.setMinMax(1, pages.PageCount());
        const PrintPaperWatch paper(dialog);
        if (dialog.exec() != QDialog::Accepted)
            return {PrintOutcome::Cancelled, {}};
        if (!paper.PropertiesShown())
            printer.setPageLayout(a4);
    }
    const bool range = printer.printRange() == QPrinter::PageRange;
    PdfGlyphText glyphText;
    if (!pages.Paint(printer, range ? printer.fromPage() : 1, range ? printer.toPage() : 0,
                     &glyphText) ||
        printer.printerState() == QPrinter::Error) {
        const QString name = printer.outputFormat() == QPrinter::PdfFormat
                                 ? printer.outputFileName()
                                 : printer.printerName();
        return {PrintOutcome::Failed,
                name.isEmpty() ? u"プリンターが使えません。"_s : name + u" に印刷出来ません。"_s};
    }
    // A file: every drawn character in its text, as in the PDF the program saves.
    if (printer.outputFormat() == QPrinter::PdfFormat && !glyphText.isEmpty()) {
        const QString path = printer.outputFileName();
        const std::optional<QByteArray> bytes = ReadFileBytes(path);
        if (!bytes)
            return {PrintOutcome::Failed, path + u" に印刷出来ません。"_s};
        if (const SaveResult r = SaveFileBytes(path, AddPdfGlyphText(*bytes, glyphText)); !r)
            return {PrintOutcome::Failed, path + u" に印刷出来ません。\n"_s + SystemErrorText(r)};
    }
    return {PrintOutcome::Printed, {}};
}
