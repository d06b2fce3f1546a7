#include "cards/CardPdfExport.h"

#include "ui/FileDialogs.h"

#include "cards/CardCorrection.h"
#include "cards/CardFiles.h"
#include "cards/UfTCR.h"
#include "ui/Messages.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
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
} // namespace

PdfPathChooser PdfChooserOver(FileDialogService& dialogs, const QString& folder) {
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
    if (path.isEmpty())
        return false;
    // A text that is no time is never applied: the paper shows what the card holds there.
    CardGrid shown = grid;
    const auto [first, last] = CardPdfRows(s, month);
    for (int r = first; r <= last; ++r)
        for (int c = 1; c < grid.ColumnCount(); ++c)
            if (correction.Mark(c, r) == CardMark::Invalid)
                shown.SetCell(c, r, CardCellText(s, c, r));
    CardPdf pdf;
    pdf.AddPage(s, shown, month, [&correction](int c, int r) {
        const CardMark m = correction.Mark(c, r);
        return m == CardMark::Invalid ? CardMark::Unchanged : m;
    });
    return Write(over, path, pdf.Finish(), QString(), messages);
}

bool ExportAllCardsPdf(QWidget* over, RecorderState& s, CardPdfMonth month,
                       MessageService& messages, const PdfPathChooser& choose) {
    const QList<int> employees = BoardOrder(s);
    if (employees.isEmpty()) {
        messages.Show(u"出退表示ボードに社員が登録されていません。"_s, MsgKind::Information, MsgOk,
                      kCardInquiryHelp, over);
        return false;
    }
    const QString path = choose(over, u"タイムカード "_s + CardPdfMonthText(s, month) + u".pdf"_s);
    if (path.isEmpty())
        return false;
    QList<int> unreadable;
    const QByteArray bytes = CardsPdf(s, month, employees, &unreadable);
    QString note;
    if (!unreadable.isEmpty()) {
        QStringList files;
        for (const int n : unreadable)
            files << CardFileName(n);
        note = u"\n\n読めないため、次のタイムカードは入っていません。\n"_s + files.join(u' ');
    }
    return Write(over, path, bytes, note, messages);
}
