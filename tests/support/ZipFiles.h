// Zip files for the backup tests, made entry by entry with libzip.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <utility>
#include <zip.h>

// A zip of the entries in their order; stored entries (store) keep their bytes findable in
// the file.
inline QByteArray ZipOf(const QList<std::pair<QString, QByteArray>>& entries, bool store = false) {
    QTemporaryDir tmp;
    const QByteArray path = tmp.filePath(QStringLiteral("x.zip")).toUtf8();
    int error = 0;
    zip_t* z = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : entries) {
        zip_source_t* s = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t i = zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        if (store)
            zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    zip_close(z);
    QFile f(QString::fromUtf8(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
