/*
 * Declares the four administrator commands that make a PDF of, or print, every card for the
 * previous or current month, and connects each to its export. It also hands the card commands a
 * ShownCardPrinting that uses the same PDF chooser and printer. The default printer is a
 * ModuleCardPrinter owned here; the setters can replace it.
 */
#include "print/PrintCommands.h"

#include "base/Modules.h"
#include "cards/CardCommands.h"
#include "print/PrintModule.h"
#include "ui/FileDialogs.h"

#include <QAction>

using namespace Qt::StringLiterals;

std::span<const CommandDef> PrintCommands::Defs() {
    using K = QKeySequence;
    // Each entry gives the action's name, menu text, no shortcut, its class, a number and its
    // status text; the names must match those looked up in the constructor and UpdateCommands.
    static const CommandDef defs[] = {
        {u"ActZenPDF", u"前月分タイムカードのPDF(&B)...", K(), CmdClass::AdminOnly, 95,
         u"全員の前月分タイムカードを印刷用のPDFファイルにする"},
        {u"ActKonPDF", u"今月分タイムカードのPDF(&K)...", K(), CmdClass::AdminOnly, 95,
         u"全員の今月分タイムカードを印刷用のPDFファイルにする"},
        {u"ActZenPrint", u"前月分タイムカードの印刷(&I)...", K(), CmdClass::AdminOnly, 95,
         u"全員の前月分タイムカードを印刷する"},
        {u"ActKonPrint", u"今月分タイムカードの印刷(&J)...", K(), CmdClass::AdminOnly, 95,
         u"全員の今月分タイムカードを印刷する"},
    };
    return defs;
}

PrintCommands::PrintCommands(RecorderHost& host, CardCommands& cards)
    : host_(host), cards_(cards),
      shown_(*host.Context().messages, [&cards] { return cards.Basis(); }) {
    RecorderContext& ctx = host_.Context();
    shown_.SetPdfPathChooser(PdfChooserOver(*ctx.files));
    // The print support library comes with the printer's module, loaded at the first print.
    ownPrinter_ = std::make_unique<ModuleCardPrinter>(*ctx.modules);
    // shown_ keeps only the pointer; being declared after ownPrinter_, it is destroyed before it.
    shown_.SetCardPrinter(ownPrinter_.get());
    for (const auto& [name, month] : {std::pair{u"ActZenPDF", CardPdfMonth::Previous},
                                      std::pair{u"ActKonPDF", CardPdfMonth::Current}})
        connect(host_.Action(QString::fromUtf16(name)), &QAction::triggered, this,
                [this, m = month] {
                    // Each trigger builds a fresh Output, so the clock's time and the basis are
                    // read at that moment, after the log window has closed.
                    cards_.CloseLogWindow();
                    ExportAllCardsPdf(host_.Window(), host_.State(), m, Output());
                    host_.SuppressInputMethod();
                });
    for (const auto& [name, month] : {std::pair{u"ActZenPrint", CardPdfMonth::Previous},
                                      std::pair{u"ActKonPrint", CardPdfMonth::Current}})
        connect(host_.Action(QString::fromUtf16(name)), &QAction::triggered, this,
                [this, m = month] {
                    cards_.CloseLogWindow();
                    PrintAllCards(host_.Window(), host_.State(), m, Output());
                    host_.SuppressInputMethod();
                });
    cards_.SetShownCardOutput(&shown_);
}

// Unhooks shown_ from the card commands before it is destroyed along with this object.
PrintCommands::~PrintCommands() { cards_.SetShownCardOutput(nullptr); }

void PrintCommands::SetPdfPathChooser(PdfPathChooser choose) {
    shown_.SetPdfPathChooser(std::move(choose));
}

void PrintCommands::SetCardPrinter(CardPrinter* printer) { shown_.SetCardPrinter(printer); }

CardOutput PrintCommands::Output() {
    RecorderContext& ctx = host_.Context();
    // The administrator's files of every card start in the documents folder.
    return CardOutput{*ctx.messages, shown_.Chooser(), shown_.Printer(),
                      ctx.folders.documents, ctx.clock->Now(), cards_.Basis()};
}

void PrintCommands::UpdateCommands() {
    const RecorderState& s = host_.State();
    // Outside admin mode the actions keep whatever enabled state they had.
    if (s.mode != Mode::Admin)
        return;
    // The commands are enabled only while at least one card is on the board.
    for (const char16_t* name : {u"ActZenPDF", u"ActKonPDF", u"ActZenPrint", u"ActKonPrint"})
        host_.Action(QString::fromUtf16(name))->setEnabled(s.onBoard > 0);
}
