// The PDF and print commands as the user meets them: the save dialog or the print dialog, the
// file written whole, and the outcome told in a message box.
#pragma once

#include "cards/CardPdf.h"

#include <functional>

class CardCorrection;
class CardPrinter;
class MessageService;
class FileDialogService;
class QWidget;

// Asks for the PDF file to write (parent, proposed file name); empty when cancelled.
using PdfPathChooser = std::function<QString(QWidget* parent, const QString& proposedName)>;

// The save dialog, starting in folder.
PdfPathChooser PdfChooserOver(FileDialogService& dialogs, const QString& folder);

// The card shown in a card window, one month: what its grid shows, pending corrections in their
// colours, except cells whose text is no time, which print their stored value.
bool ExportShownCardPdf(QWidget* over, const RecorderState& s, const CardGrid& grid,
                        const CardCorrection& correction, CardPdfMonth month,
                        MessageService& messages, const PdfPathChooser& choose);

// Every employee on the board in board order, one month. Loads each card into the buffer.
bool ExportAllCardsPdf(QWidget* over, RecorderState& s, CardPdfMonth month,
                       MessageService& messages, const PdfPathChooser& choose);

// The same pages on paper, through the system's print dialog.
bool PrintShownCard(QWidget* over, const RecorderState& s, const CardGrid& grid,
                    const CardCorrection& correction, CardPdfMonth month, MessageService& messages,
                    CardPrinter& printer);
bool PrintAllCards(QWidget* over, RecorderState& s, CardPdfMonth month, MessageService& messages,
                   CardPrinter& printer);
