/*
 * Turns card pages into the PDF and print commands the user runs. Each command builds CardPages,
 * either for the shown card from its grid and pending corrections or for every board employee
 * through CollectCardPages or CardsPdf. It then asks for a path or a printer through the
 * CardOutput it is given and reports the outcome in a message box. PrintCardPages falls back to
 * SaveCardPagesPdf when there is no printer, and cards that could not be read are named in the
 * success note. ShownCardPrinting builds a fresh CardOutput for every command.
 */
#include "print/CardPdfExport.h"

#include "ui/FileDialogs.h"

#include "cards/CardCorrection.h"
#include "cards/CardFiles.h"
#include "print/CardPrinter.h"
#include "cards/UfTCR.h"
#include "ui/Messages.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
// Saves the bytes with SaveFileBytes and reports either the system error text or success, with
// note appended to the success message; returns whether the save worked.
bool Write(QWidget* over, const QString& path, const QByteArray& bytes, const QString& note,
           MessageService& messages) {
    const QString name = QFileInfo(path).fileName();
    const SaveResult r = SaveFileBytes(path, bytes);
    if (!r) {
        messages.Show(name + u" に保存出来ません。\n\n"_s + SystemErrorText(r), MsgKind::Error,
                      MsgOk, kCardInquiryHelp, over);
        return false;
    }
    messages.Show(u"タイムカード\n\n"_s + name + u" 作成完。"_s + note, MsgKind::Information, MsgOk,
                  kCardInquiryHelp, over);
    return true;
}

} // namespace

bool SaveCardPagesPdf(QWidget* over, const CardPages& pages, const QString& name,
                      const QString& note, const CardOutput& out) {
    // A missing chooser counts as a cancel; with an empty path nothing is built, since pages.Pdf()
    // is only called after the check.
    const QString path = out.choose ? out.choose(over, out.folder, name + u".pdf"_s) : QString();
    if (path.isEmpty())
        return false;
    return Write(over, path, pages.Pdf(), note, out.messages);
}

namespace {
// The shown card's page: what the grid shows, pending corrections in their colours, except
// that a text that is no time is never applied: the paper shows what the card holds there.
CardPages ShownCardPages(const RecorderState& s, const CardGrid& grid,
                         const CardCorrection& correction, CardPdfMonth month,
                         const QDateTime& now, const WorkBasis& basis) {
    // Works on a copy, so the window's grid is untouched: each month cell whose correction is
    // Invalid gets its stored text back from CardCellText, for columns from 1 on.
    CardGrid shown = grid;
    const auto [first, last] = CardPdfRows(s, month);
    for (int r = first; r <= last; ++r)
        for (int c = 1; c < grid.ColumnCount(); ++c)
            if (correction.Mark(c, r) == CardMark::Invalid)
                shown.SetCell(c, r, CardCellText(s, c, r));
    CardPages pages(now, basis);
    // Invalid is reported as Unchanged so the restored cells print without correction colours. The
    // lambda holds correction by reference, so it must outlive every use of the returned pages;
    // that holds here because callers use the pages within the same call.
    pages.Add(s, shown, month, [&correction](int c, int r) {
        const CardMark m = correction.Mark(c, r);
        return m == CardMark::Invalid ? CardMark::Unchanged : m;
    });
    return pages;
}

QString ShownCardName(const RecorderState& s, CardPdfMonth month) {
    return s.card.Card().header.displayName + u" "_s + CardPdfMonthText(s, month);
}

QString AllCardsName(const RecorderState& s, CardPdfMonth month) {
    return u"タイムカード "_s + CardPdfMonthText(s, month);
}

// Returns true, after telling the user, only when the board lists nobody, so callers stop before
// any dialog.
bool ReportEmptyBoard(QWidget* over, const QList<int>& employees, MessageService& messages) {
    if (!employees.isEmpty())
        return false;
    messages.Show(u"出退表示ボードに社員が登録されていません。"_s, MsgKind::Information, MsgOk,
                  kCardInquiryHelp, over);
    return true;
}

// For unreadable {3, 7} the note is the sentence followed by CardFileName(3) and CardFileName(7)
// joined by a space; an empty list gives an empty note.
QString UnreadableNote(const QList<int>& unreadable) {
    if (unreadable.isEmpty())
        return QString();
    QStringList files;
    for (const int n : unreadable)
        files << CardFileName(n);
    return u"\n\n読めないため、次のタイムカードは入っていません。\n"_s + files.join(u' ');
}

} // namespace

bool PrintCardPages(QWidget* over, const CardPages& pages, const QString& name,
                    const QString& note, const CardOutput& out) {
    if (!out.printer)
        return false;
    const PrintOutcome result = out.printer->Print(over, pages, PrintJob{name, out.folder, {}});
    if (result.result == PrintOutcome::NoPrinter) {
        // Said before any dialog: the print dialog would turn the print into a file of its
        // own choosing without a word.
        if (out.messages.Show(u"使用できるプリンターがありません。\n\n"_s
                              u"印刷の代わりに、PDFファイルに保存しますか？"_s,
                              MsgKind::Confirmation, MsgYes | MsgNo, kCardInquiryHelp,
                              over) != MsgYes)
            return false;
        // A yes goes on to the PDF save dialog with the same name and note.
        return SaveCardPagesPdf(over, pages, name, note, out);
    }
    if (result.result == PrintOutcome::Failed) {
        out.messages.Show(u"タイムカードを印刷出来ません。\n\n"_s + result.error, MsgKind::Error,
                          MsgOk, kCardInquiryHelp, over);
        return false;
    }
    // Only a finished print with a non-empty note shows a message; any other outcome returns false
    // without one.
    if (result.result == PrintOutcome::Printed && !note.isEmpty())
        out.messages.Show(u"タイムカードを印刷しました。"_s + note, MsgKind::Information, MsgOk,
                          kCardInquiryHelp, over);
    return result.result == PrintOutcome::Printed;
}

PdfPathChooser PdfChooserOver(FileDialogService& dialogs) {
    // The lambda keeps dialogs by reference, so the service must outlive the chooser.
    return [&dialogs](QWidget* parent, const QString& folder, const QString& proposedName) {
        SaveFileRequest request;
        request.title = u"タイムカードを、PDFで保存"_s;
        request.folder = folder;
        request.name = proposedName;
        request.filter = u"ＰＤＦファイル(*.pdf)|*.pdf"_s;
        request.defaultSuffix = u"pdf"_s;
        return dialogs.SaveFileName(parent, request);
    };
}

bool ExportShownCardPdf(QWidget* over, const RecorderState& s, const CardGrid& grid,
                        const CardCorrection& correction, CardPdfMonth month,
                        const CardOutput& out) {
    return SaveCardPagesPdf(over, ShownCardPages(s, grid, correction, month, out.now, out.basis),
                   ShownCardName(s, month), QString(), out);
}

bool ExportAllCardsPdf(QWidget* over, RecorderState& s, CardPdfMonth month, const CardOutput& out) {
    const QList<int> employees = BoardOrder(s);
    if (ReportEmptyBoard(over, employees, out.messages))
        return false;
    // The path is asked before CardsPdf loads each card into the buffer, so a cancel loads
    // nothing.
    const QString path =
        out.choose ? out.choose(over, out.folder, AllCardsName(s, month) + u".pdf"_s) : QString();
    if (path.isEmpty())
        return false;
    QList<int> unreadable;
    const QByteArray bytes = CardsPdf(s, month, employees, out.now, out.basis, &unreadable);
    return Write(over, path, bytes, UnreadableNote(unreadable), out.messages);
}

bool PrintShownCard(QWidget* over, const RecorderState& s, const CardGrid& grid,
                    const CardCorrection& correction, CardPdfMonth month, const CardOutput& out) {
    return PrintCardPages(over, ShownCardPages(s, grid, correction, month, out.now, out.basis),
                          ShownCardName(s, month),
                 QString(), out);
}

bool PrintAllCards(QWidget* over, RecorderState& s, CardPdfMonth month, const CardOutput& out) {
    const QList<int> employees = BoardOrder(s);
    if (ReportEmptyBoard(over, employees, out.messages))
        return false;
    QList<int> unreadable;
    const CardPages pages = CollectCardPages(s, month, employees, out.now, out.basis, &unreadable);
    return PrintCardPages(over, pages, AllCardsName(s, month), UnreadableNote(unreadable), out);
}

CardOutput ShownCardPrinting::Output(const ShownCard& card) const {
    // basis_ is called at every command, so figures follow the current rules; without it, a
    // default WorkBasis is used.
    return CardOutput{messages_, choose_, printer_, card.folder, card.now,
                      basis_ ? basis_() : WorkBasis{}};
}

bool ShownCardPrinting::SavePdf(const ShownCard& card) {
    // Without a chooser this returns false with no message, as CanSavePdf reports.
    return choose_ && ExportShownCardPdf(card.over, card.s, card.grid, card.correction,
                                         card.month, Output(card));
}

bool ShownCardPrinting::Print(const ShownCard& card) {
    // Without a printer this returns false with no message, as CanPrint reports.
    return printer_ && PrintShownCard(card.over, card.s, card.grid, card.correction, card.month,
                                      Output(card));
}
