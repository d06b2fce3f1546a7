/*
 * Converts the program's "label|pattern" filter strings into QFileDialog name filters and offers
 * save, open and folder choices through QFileDialog. SaveFileChosen builds the save dialog itself
 * so it can read back which filter the user left selected.
 */
#include "ui/FileDialogs.h"

#include <QDir>
#include <QFileDialog>

using namespace Qt::StringLiterals;

QStringList QtNameFilters(const QString& filter) {
    QStringList out;
    const QStringList parts = filter.split(u'|');
    // Parts are taken two at a time, and an odd last label with no pattern is dropped. For
    // example, "CSV|*.csv;*.txt" gives "CSV (*.csv *.txt)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& label = parts[i];
        const QString pattern = parts[i + 1].trimmed().replace(u';', u' ');
        const QString suffix = u'(' + pattern + u')';
        out << (label.endsWith(suffix) ? label : label + u' ' + suffix);
    }
    // A filter with no '|' is passed through as a single Qt filter, and an empty one yields no
    // filters.
    if (parts.size() == 1 && !filter.isEmpty())
        out << filter;
    return out;
}

QString QtFileDialogService::SaveFileName(QWidget* parent, const SaveFileRequest& request) {
    return SaveFileChosen(parent, request).path;
}

SaveFileChoice QtFileDialogService::SaveFileChosen(QWidget* parent,
                                                   const SaveFileRequest& request) {
    QFileDialog dialog(parent, request.title, request.folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = QtNameFilters(request.filter);
    dialog.setNameFilters(filters);
    // The index counts from 1, and one outside the list is ignored.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.name.isEmpty())
        dialog.selectFile(request.name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {QString(), request.filterIndex};
    // The chosen filter is mapped back to its place counted from 1; if it is not in the list, the
    // requested index is reported.
    const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
    return {dialog.selectedFiles().constFirst(),
            chosen >= 0 ? int(chosen) + 1 : request.filterIndex};
}

QString QtFileDialogService::OpenFileName(QWidget* parent, const QString& title,
                                          const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, folder, QtNameFilters(filter).join(u";;"_s));
}

QString QtFileDialogService::FolderName(QWidget* parent, const QString& title,
                                        const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, title, folder);
}
