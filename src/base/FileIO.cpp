#include "base/FileIO.h"

#include "base/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

SaveResult SaveFileBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, QFileInfo(path).fileName() + u": "_s + file.errorString()};
    // QSaveFile buffers; a write that fails while its buffer is flushed (a full disk) is not
    // seen by commit(), which would then put a cut-short file in place. Flush and check first.
    if (file.write(bytes) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        const QString error = file.errorString();
        file.cancelWriting();
        return {false, QFileInfo(path).fileName() + u": "_s + error};
    }
    if (!file.commit())
        return {false, QFileInfo(path).fileName() + u": "_s + file.errorString()};
    return {};
}

SaveResult ReplaceFileBytes(const QString& path, const QByteArray& bytes) {
    const QString name = QFileInfo(path).fileName();
    const auto failed = [&](const QString& error) {
        return SaveResult{false, name + u": "_s + error};
    };
    // A link stays a link: the file it leads to is the one replaced, as QSaveFile does.
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink() && depth < 16; ++depth)
        info = QFileInfo(info.symLinkTarget());
    // The new content goes into a file of its own beside the old one: a rename within one
    // folder replaces a file in one step.
    QTemporaryFile file(info.absolutePath() + u"/."_s + info.fileName() + u".XXXXXX"_s);
    if (!file.open())
        return failed(file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        return failed(file.errorString());
    const QFileDevice::Permissions rights =
        info.exists() ? info.permissions()
                      : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                            QFileDevice::WriteUser | QFileDevice::ReadGroup |
                            QFileDevice::ReadOther;
    if (!file.setPermissions(rights))
        return failed(file.errorString());
    file.close();
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(file.fileName()).toStdString(),
                            QFile::encodeName(info.absoluteFilePath()).toStdString(), error);
    if (error)
        return failed(QString::fromLocal8Bit(error.message()));
    file.setAutoRemove(false); // it is the file at path now
    return {};
}

std::optional<QByteArray> ReadFileBytes(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

QByteArray EncodeTextLines(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines) {
        out += EncodeText(line, CodePage::Cp932);
        out += "\r\n";
    }
    return out;
}

SaveResult SaveTextFile(const QString& path, const QStringList& lines) {
    return SaveFileBytes(path, EncodeTextLines(lines));
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << text.mid(start, i - start);
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

std::optional<QStringList> ReadTextFile(const QString& path, QString* error) {
    auto bytes = ReadFileBytes(path, error);
    if (!bytes)
        return std::nullopt;
    return SplitLines(DecodeTextFile(*bytes));
}
