/*
 * Builds time card pages and either writes them as a PDF or sends them to a printer, reporting
 * every outcome through MessageService with the card inquiry help. The shown-card commands build
 * their pages from a copy of the window's grid and its pending corrections. The all-card commands
 * first take the board order, stop with a message when it is empty, then load each card and note
 * the unreadable ones. The PDF is written in one SaveFileBytes call to a path from a
 * PdfPathChooser, and printing goes through a CardPrinter.
 */
#include "cards/CardPdfExport.h"

#include "ui/FileDialogs.h"

#include "cards/CardCorrection.h"
#include "cards/CardFiles.h"
#include "cards/CardPrinter.h"
#include "cards/UfTCR.h"
#include "ui/Messages.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
// Only the file name, not the folder, appears in either message; note is added after the success
// text and may be empty.
bool Write(QWidget* over, const QString& path, const QByteArray& bytes, const QString& note,
           MessageService& messages) {
    const QString name = QFileInfo(path).fileName();
    const SaveResult r = SaveFileBytes(path, bytes);
    if (!r) {
        messages.Show(name + u" に保存出来ません。\n\n"_s + SystemErrorText(r), MsgKind::Error, MsgOk,
                      kCardInquiryHelp, over);
        return false;
    }
    messages.Show(u"タイムカード\n\n"_s + name + u" 作成完。"_s + note, MsgKind::Information, MsgOk,
                  kCardInquiryHelp, over);
    return true;
}

// The shown card's page: what the grid shows, pending corrections in their colours, except
// that a text that is no time is never applied: the paper shows what the card holds there.
CardPages ShownCardPages(const RecorderState& s, const CardGrid& grid,
                         const CardCorrection& correction, CardPdfMonth month) {
    // Works on a copy so that the window's own grid keeps the text the user typed.
    CardGrid shown = grid;
    const auto [first, last] = CardPdfRows(s, month);
    // Only the month's rows are touched, and column 0 is never replaced.
    for (int r = first; r <= last; ++r)
        for (int c = 1; c < grid.ColumnCount(); ++c)
            if (correction.Mark(c, r) == CardMark::Invalid)
                shown.SetCell(c, r, CardCellText(s, c, r));
    CardPages pages(s.calendar.today);
    // Invalid becomes Unchanged so that the restored cells print without a correction colour. The
    // returned pages keep this reference to correction, so they must be drawn while correction
    // exists; both callers use them at once.
    pages.Add(s, shown, month, [&correction](int c, int r) {
        const CardMark m = correction.Mark(c, r);
        return m == CardMark::Invalid ? CardMark::Unchanged : m;
    });
    return pages;
}

// True means the message was shown and the caller should stop; with employees, nothing is shown
// and the caller goes on.
bool ReportEmptyBoard(QWidget* over, const QList<int>& employees, MessageService& messages) {
    if (!employees.isEmpty())
        return false;
    messages.Show(u"出退表示ボードに社員が登録されていません。"_s, MsgKind::Information, MsgOk,
                  kCardInquiryHelp, over);
    return true;
}

// Empty when every card was read, so the success messages then carry no extra text; otherwise the
// unreadable cards' file names follow on one line, separated by spaces.
QString UnreadableNote(const QList<int>& unreadable) {
    if (unreadable.isEmpty())
        return QString();
    QStringList files;
    for (const int n : unreadable)
        files << CardFileName(n);
    return u"\n\n読めないため、次のタイムカードは入っていません。\n"_s + files.join(u' ');
}

// A cancelled dialog shows nothing and gives false; a finished print is announced only when some
// cards were left out, and true is returned only then or when it printed without a note.
bool Print(QWidget* over, const CardPages& pages, const QString& jobName, const QString& note,
           MessageService& messages, CardPrinter& printer) {
    const PrintOutcome out = printer.Print(over, pages, jobName);
    if (out.result == PrintOutcome::Failed) {
        messages.Show(u"タイムカードを印刷出来ません。\n\n"_s + out.error, MsgKind::Error, MsgOk,
                      kCardInquiryHelp, over);
        return false;
    }
    if (out.result == PrintOutcome::Printed && !note.isEmpty())
        messages.Show(u"タイムカードを印刷しました。"_s + note, MsgKind::Information, MsgOk,
                      kCardInquiryHelp, over);
    return out.result == PrintOutcome::Printed;
}
} // namespace

PdfPathChooser PdfChooserOver(FileDialogService& dialogs, const QString& folder) {
    // dialogs is captured by reference and must outlive the chooser; folder is copied into it.
    return [&dialogs, folder](QWidget* parent, const QString& proposedName) {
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
                        MessageService& messages, const PdfPathChooser& choose) {
    const QString path = choose(over, s.card.Card().header.displayName + u" "_s +
                                          CardPdfMonthText(s, month) + u".pdf"_s);
    // An empty path is a cancelled dialog: nothing is written and no message is shown.
    if (path.isEmpty())
        return false;
    return Write(over, path, ShownCardPages(s, grid, correction, month).Pdf(), QString(), messages);
}

bool ExportAllCardsPdf(QWidget* over, RecorderState& s, CardPdfMonth month,
                       MessageService& messages, const PdfPathChooser& choose) {
    const QList<int> employees = BoardOrder(s);
    if (ReportEmptyBoard(over, employees, messages))
        return false;
    // The path is asked only after the board check, so an empty board never opens the save dialog.
    const QString path = choose(over, u"タイムカード "_s + CardPdfMonthText(s, month) + u".pdf"_s);
    if (path.isEmpty())
        return false;
    QList<int> unreadable;
    // This loads each listed card into s's buffer in turn, so the buffer no longer holds the card
    // it held before.
    const QByteArray bytes = CardsPdf(s, month, employees, &unreadable);
    return Write(over, path, bytes, UnreadableNote(unreadable), messages);
}

bool PrintShownCard(QWidget* over, const RecorderState& s, const CardGrid& grid,
                    const CardCorrection& correction, CardPdfMonth month, MessageService& messages,
                    CardPrinter& printer) {
    // No note is passed, so a successful print of the shown card ends without a message.
    return Print(over, ShownCardPages(s, grid, correction, month),
                 s.card.Card().header.displayName + u" "_s + CardPdfMonthText(s, month), QString(),
                 messages, printer);
}

bool PrintAllCards(QWidget* over, RecorderState& s, CardPdfMonth month, MessageService& messages,
                   CardPrinter& printer) {
    const QList<int> employees = BoardOrder(s);
    if (ReportEmptyBoard(over, employees, messages))
        return false;
    QList<int> unreadable;
    // The pages are all collected before the print dialog opens, so the dialog can offer the real
    // page count as its range.
    const CardPages pages = CollectCardPages(s, month, employees, &unreadable);
    return Print(over, pages, u"タイムカード "_s + CardPdfMonthText(s, month),
                 UnreadableNote(unreadable), messages, printer);
}
