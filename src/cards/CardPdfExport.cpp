#include "cards/CardPdfExport.h"

#include "cards/CardCorrection.h"
#include "cards/UfTCR.h"
#include "ui/Messages.h"

#include <QFileDialog>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
bool Write(QWidget* over, const QString& path, const QByteArray& bytes, const QString& note,
           MessageService& messages) {
    const QString name = QFileInfo(path).fileName();
    const SaveResult r = SaveFileBytes(path, bytes);
    if (!r) {
        messages.Show(name + u" に保存出来ません。\n\n"_s + r.error, MsgKind::Error, MsgOk,
                      kCardInquiryHelp, over);
        return false;
    }
    messages.Show(u"タイムカード\n\n"_s + name + u" 作成完。"_s + note, MsgKind::Information, MsgOk,
                  kCardInquiryHelp, over);
    return true;
}
} // namespace

PdfPathChooser QtPdfPathChooser(const QString& folder) {
    return [folder](QWidget* parent, const QString& proposedName) {
        QFileDialog dialog(parent, u"タイムカードを、PDFで保存"_s, folder,
                           u"ＰＤＦファイル(*.pdf)"_s);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(u"pdf"_s);
        dialog.selectFile(proposedName);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().constFirst()
                   : QString();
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
    const QList<int> employees = EmployeesInBoardOrder(s);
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
