// The PDF and print commands as the user meets them: the save dialog or the print dialog, the
// file written whole, and the outcome told in a message box.
#pragma once

#include "cards/CardSeams.h"
#include "print/CardPdf.h"

#include <QDateTime>
#include <functional>

class CardCorrection;
class CardPrinter;
class MessageService;
class FileDialogService;
class QWidget;

// Asks for the PDF file to write (parent, the folder to start in, proposed file name); empty
// when cancelled.
using PdfPathChooser =
    std::function<QString(QWidget* parent, const QString& folder, const QString& proposedName)>;

// The save dialog.
PdfPathChooser PdfChooserOver(FileDialogService& dialogs);

// What the PDF and print commands use.
struct CardOutput {
    MessageService& messages;
    PdfPathChooser choose; // the save dialog of a PDF file
    CardPrinter* printer = nullptr;
    // Where the save dialog and printing into a file propose the file: the export folder.
    QString folder;
    // The moment of printing: the date in the footer, and the moment a clock-in with nothing
    // after it is still open at.
    QDateTime now;
    // The rules and earlier months of the figures.
    WorkBasis basis;
};

// Pages made elsewhere (a month of the archive): the save dialog proposes name + ".pdf" in
// out.folder; the print tells of a missing printer first and offers the PDF. note is added to
// the message of success.
bool SaveCardPagesPdf(QWidget* over, const CardPages& pages, const QString& name,
                      const QString& note, const CardOutput& out);
bool PrintCardPages(QWidget* over, const CardPages& pages, const QString& name,
                    const QString& note, const CardOutput& out);

// The card shown in a card window, one month: what its grid shows, pending corrections in their
// colours beside the stored values they replace, except cells whose text is no time, which
// print their stored value. The figures are those of the card as stored.
bool ExportShownCardPdf(QWidget* over, const RecorderState& s, const CardGrid& grid,
                        const CardCorrection& correction, CardPdfMonth month,
                        const CardOutput& out);

// Every employee on the board in board order, one month. Loads each card into the buffer.
bool ExportAllCardsPdf(QWidget* over, RecorderState& s, CardPdfMonth month, const CardOutput& out);

// The same pages on paper, through the system's print dialog. With no printer at all the
// user is told so before any dialog, and offered the PDF instead.
bool PrintShownCard(QWidget* over, const RecorderState& s, const CardGrid& grid,
                    const CardCorrection& correction, CardPdfMonth month, const CardOutput& out);
bool PrintAllCards(QWidget* over, RecorderState& s, CardPdfMonth month, const CardOutput& out);

// The card window's PDF and print commands through the functions above.
class ShownCardPrinting : public ShownCardOutput {
public:
    // basis: what the printed figures are computed with, asked at every command.
    ShownCardPrinting(MessageService& messages, std::function<WorkBasis()> basis)
        : messages_(messages), basis_(std::move(basis)) {}
    void SetPdfPathChooser(PdfPathChooser choose) { choose_ = std::move(choose); }
    void SetCardPrinter(CardPrinter* printer) { printer_ = printer; }
    CardPrinter* Printer() const { return printer_; }
    const PdfPathChooser& Chooser() const { return choose_; }

    bool SavePdf(const ShownCard& card) override;
    bool Print(const ShownCard& card) override;
    bool CanSavePdf() const override { return bool(choose_); }
    bool CanPrint() const override { return printer_ != nullptr; }

private:
    CardOutput Output(const ShownCard& card) const;

    MessageService& messages_;
    std::function<WorkBasis()> basis_;
    PdfPathChooser choose_;
    CardPrinter* printer_ = nullptr;
};
