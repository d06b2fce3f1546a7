#include "ui/FileDialogs.h"

#include <QFileDialog>

QString QtFileDialogService::OpenFileName(QWidget* parent, const QString& caption,
                                          const QString& start, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, start, filter);
}

QString QtFileDialogService::SaveFileName(QWidget* parent, const QString& caption,
                                          const QString& start, const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, start, filter);
}

QString QtFileDialogService::FolderName(QWidget* parent, const QString& caption,
                                        const QString& start) {
    // The chooser offers a new-folder button and an edit line of its own.
    return QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::ShowDirsOnly);
}
