#include "browse/QtBrowseSeams.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

std::optional<QString> QtClipboard::Text() const {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

void QtClipboard::SetText(const QString& text) { QApplication::clipboard()->setText(text); }

std::optional<QString> QtFileChooser::OpenFile(const QString& title, const QString& filter,
                                               const QString& folder) {
    const qsizetype bar = filter.indexOf(u'|');
    const QString qtFilter =
        bar < 0 ? filter : filter.left(bar) + u" ("_s + filter.mid(bar + 1) + u')';
    const QString path = QFileDialog::getOpenFileName(nullptr, title, folder, qtFilter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool QtShell::OpenFile(const QString& path, const QString& workingFolder) {
    Q_UNUSED(workingFolder); // the associated program is started by the desktop
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
