// Printing the program's pages on paper (time cards, the month's summary). The windows see
// only this interface: the print support library (and the printing system's client behind it)
// is needed only once someone prints.
#pragma once

#include "print/PdfUnicode.h"

#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class QWidget;

// Pages the program draws itself, on A4 in the orientation they ask for.
class PrintPages {
  public:
    virtual ~PrintPages() = default;
    virtual int PageCount() const = 0;
    virtual QPageLayout::Orientation Orientation() const { return QPageLayout::Portrait; }
    // Draws the pages from..to (counted from 1; to 0: to the end) on device, which is set up
    // for its paper already: the A4 page scaled to fit the paper. False when the device
    // cannot be painted on. glyphText: what the device's PDF lacks for the text of the
    // glyphs drawn (AddPdfGlyphText), when it makes one.
    virtual bool Paint(QPagedPaintDevice& device, int from, int to,
                       PdfGlyphText* glyphText) const = 0;
};

struct PrintOutcome {
    // NoPrinter: the system has no printer to print on; nothing was asked or printed.
    enum Result { Printed, Cancelled, Failed, NoPrinter };
    Result result = Failed;
    QString error; // the reason of a failure, as the printing system gives it
};

struct PrintJob {
    QString name;       // the job's name in the printer's queue, and the name of a file
    QString fileFolder; // where printing into a file proposes to write it
    QString title;      // the print dialog's title; empty: "タイムカードの印刷"
};

class CardPrinter {
  public:
    virtual ~CardPrinter() = default;
    // Asks for the printer and its settings (the system's print dialog over `over`), then
    // prints every page on A4, or on the paper the user chose in the dialog.
    virtual PrintOutcome Print(QWidget* over, const PrintPages& pages, const PrintJob& job) = 0;
};
