/*
 * Opens files through the desktop's associations. Shows a file's path, size and modification time
 * in an information box with only an OK button.
 */
#include "ui/Shell.h"

#include "ui/Messages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

using namespace Qt::StringLiterals;

QString FilePropertiesText(const QString& path) {
    const QFileInfo info(path);
    QString text = u"ファイル： "_s + QDir::toNativeSeparators(info.absoluteFilePath());
    if (!info.exists())
        return text + u"\nファイルが有りません。"_s;
    // The size is grouped by the Japanese locale, so 1234567 bytes shows as 1,234,567. The time is
    // the file's last modification in local time.
    return text + u"\n大きさ： "_s +
           QLocale(QLocale::Japanese, QLocale::Japan).toString(info.size()) + u" バイト"_s +
           u"\n更新日時： "_s + info.lastModified().toString(u"yyyy/MM/dd HH:mm:ss"_s);
}

bool QtShellService::OpenFile(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtShellService::ShowFileProperties(const QString& path, QWidget* over) {
    messages_.Show(FilePropertiesText(path), MsgKind::Information, MsgOk, 0, over);
}
