// What the card windows ask of the outside beyond messages, help, settings and file dialogs:
// the clipboard's text (tests hand in fakes); the ranges of the card file exports; and the
// shown card on paper or as a PDF, which the printing floor draws above this one.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

class CardCorrection;
class CardGrid;
class QWidget;
class RecorderState;

class TextClipboard {
public:
    virtual ~TextClipboard() = default;
    // nullopt when the clipboard holds no text.
    virtual std::optional<QString> Text() const = 0;
    virtual void SetText(const QString& text) = 0;
};

enum class CardExportRange { PreviousMonth, CurrentMonth, BothMonths };

// One month of a card as a printed page.
enum class CardPdfMonth { Previous, Current };

// The card a card window shows, as its PDF and print commands hand it over.
struct ShownCard {
    QWidget* over = nullptr; // the window the dialogs and boxes belong to
    const RecorderState& s;
    const CardGrid& grid;             // what the window shows
    const CardCorrection& correction; // its pending corrections, printed in their colours
    CardPdfMonth month;
    QString folder; // where the save dialog and printing into a file propose the file
    QDateTime now;  // the moment of printing
};

// The card window's PDF and print commands: the pages are drawn, saved and printed by the
// printing floor, which the host hands in.
class ShownCardOutput {
public:
    virtual ~ShownCardOutput() = default;
    // The save dialog, the PDF written whole, the outcome told. True when written.
    virtual bool SavePdf(const ShownCard& card) = 0;
    // The system's print dialog; with no printer, the PDF offered instead.
    virtual bool Print(const ShownCard& card) = 0;
    // Whether each of the two can be offered now.
    virtual bool CanSavePdf() const = 0;
    virtual bool CanPrint() const = 0;
};
