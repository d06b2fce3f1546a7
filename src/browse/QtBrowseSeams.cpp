/*
 * Implements the clipboard, file chooser and shell interfaces with Qt's application clipboard, a
 * modal QFileDialog and QDesktopServices.
 */
#include "browse/QtBrowseSeams.h"

#include "ui/FileDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

std::optional<QString> QtClipboard::Text() const {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Null mime data and data without text both read as an empty clipboard, nullopt.
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

void QtClipboard::SetText(const QString& text) { QApplication::clipboard()->setText(text); }

std::unique_ptr<QFileDialog> QtFileChooser::MakeOpenDialog(const QString& title,
                                                           const QString& filter,
                                                           const QString& folder) {
    auto dialog = std::make_unique<QFileDialog>(nullptr, title, folder,
                                                QtNameFilters(filter).join(u";;"_s));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    return dialog;
}

std::optional<QString> QtFileChooser::OpenFile(const QString& title, const QString& filter,
                                               const QString& folder) {
    const auto dialog = MakeOpenDialog(title, filter, folder);
    // The dialog is owned by the unique_ptr and deleted on return; cancelling, or accepting with
    // no selection, gives nullopt.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().first();
}

bool QtShell::OpenFile(const QString& path, const QString& workingFolder) {
    Q_UNUSED(workingFolder); // the associated program is started by the desktop
    // Returns whether the desktop could open the file's URL.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
