#include "base/FileIO.h"

#include "base/CodePage.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
SaveResult Failed(const QString& path, const QString& system) {
    return {false, QFileInfo(path).fileName() + u": "_s + system, system};
}

// Writes all bytes unbuffered, again after a short write: on a full disk the write that
// comes after the short one reports the system's reason ("No space left on device"), where
// a buffered flush would only see fewer bytes written and say "Unknown error".
bool WriteAll(QFileDevice& file, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += qsizetype(n);
    }
    return file.error() == QFileDevice::NoError;
}
} // namespace

QString SystemErrorText(const SaveResult& result) {
    if (!result.system.isEmpty())
        return result.system;
    // The writer put the file name and ": " before the system's words.
    const qsizetype colon = result.error.indexOf(u": "_s);
    return colon >= 0 ? result.error.mid(colon + 2) : result.error;
}

SaveResult SaveFileBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Failed(path, file.errorString());
    if (!WriteAll(file, bytes)) {
        const QString error = file.errorString();
        file.cancelWriting();
        return Failed(path, error);
    }
    if (!file.commit())
        return Failed(path, file.errorString());
    return {};
}

bool SyncFolder(const QString& path, QString* error) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int failure = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::fsync(fd) != 0)
            failure = errno;
        ::close(fd);
    }
    if (failure != 0 && error)
        *error = QDir::toNativeSeparators(path) + u": "_s +
                 QString::fromLocal8Bit(std::strerror(failure));
    return failure == 0;
}

QString WritingFolderName(const QString& name) {
    return u"."_s + name + u".writing"_s;
}

SaveResult SaveFolderWhole(const QString& parent, const QString& name,
                           const QList<FolderFile>& files, const FolderStepHook& step) {
    const QDir dir(parent);
    const QString target = dir.filePath(name);
    const QString writing = dir.filePath(WritingFolderName(name));
    const auto stopped = [&](const QString& what) {
        return step && !step(what);
    };
    const auto fail = [&](const QString& system) {
        // What a failed write leaves goes; what a kill leaves, the next write removes.
        QDir(writing).removeRecursively();
        return SaveResult{false, name + u": "_s + system, system};
    };
    if (QFileInfo::exists(target))
        return {false, name + u": "_s + u"既にあります。"_s, u"既にあります。"_s};
    const bool parentNew = !dir.exists();
    if (!QDir().mkpath(dir.absolutePath()))
        return {false, name + u": "_s + QDir::toNativeSeparators(parent),
                QDir::toNativeSeparators(parent)};
    QString error;
    // A new parent must itself reach the disk, or a power cut could lose it with everything
    // renamed into it.
    if (parentNew && !SyncFolder(QFileInfo(dir.absolutePath()).absolutePath(), &error))
        return {false, name + u": "_s + error, error};
    if (QFileInfo::exists(writing) && !QDir(writing).removeRecursively())
        return fail(QDir::toNativeSeparators(writing));
    if (!QDir().mkdir(writing))
        return fail(QDir::toNativeSeparators(writing));
    if (stopped(u"folder"_s))
        return fail(u"folder"_s);
    for (const FolderFile& f : files) {
        const SaveResult r = SaveFileBytes(QDir(writing).filePath(f.name), f.bytes);
        if (!r)
            return fail(SystemErrorText(r));
        if (stopped(u"file "_s + f.name))
            return fail(u"file "_s + f.name);
    }
    if (!SyncFolder(writing, &error))
        return fail(error);
    if (stopped(u"synced"_s))
        return fail(u"synced"_s);
    std::error_code renameError;
    std::filesystem::rename(QFile::encodeName(writing).toStdString(),
                            QFile::encodeName(target).toStdString(), renameError);
    if (renameError)
        return fail(QString::fromLocal8Bit(renameError.message()));
    if (stopped(u"renamed"_s))
        return {false, name + u": renamed"_s, u"renamed"_s};
    // The rename reaches the disk with the parent: until then a power cut could take the
    // folder back to its temporary name.
    if (!SyncFolder(dir.absolutePath(), &error))
        return {false, name + u": "_s + error, error};
    return {};
}

SaveResult ReplaceFileBytes(const QString& path, const QByteArray& bytes) {
    // A link stays a link: the file it leads to is the one replaced, as QSaveFile does.
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink() && depth < 16; ++depth)
        info = QFileInfo(info.symLinkTarget());
    // The new content goes into a file of its own beside the old one: a rename within one
    // folder replaces a file in one step.
    QTemporaryFile temp(info.absolutePath() + u"/."_s + info.fileName() + u".XXXXXX"_s);
    if (!temp.open())
        return Failed(path, temp.errorString());
    temp.close();
    QFile file(temp.fileName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !WriteAll(file, bytes))
        return Failed(path, file.errorString());
    const QFileDevice::Permissions rights =
        info.exists() ? info.permissions()
                      : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                            QFileDevice::WriteUser | QFileDevice::ReadGroup |
                            QFileDevice::ReadOther;
    if (!file.setPermissions(rights))
        return Failed(path, file.errorString());
    file.close();
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temp.fileName()).toStdString(),
                            QFile::encodeName(info.absoluteFilePath()).toStdString(), error);
    if (error)
        return Failed(path, QString::fromLocal8Bit(error.message()));
    temp.setAutoRemove(false); // it is the file at path now
    return {};
}

QStringList RemoveWriterLeftovers(const QString& folder, const QRegularExpression& saved,
                                  const QRegularExpression& replaced) {
    // QTemporaryFile and QSaveFile put six letters or digits in place of XXXXXX: "<name>.XXXXXX".
    const auto temporaryOf = [](const QString& file) -> QString {
        const qsizetype n = file.size();
        if (n < 8 || file.at(n - 7) != u'.')
            return {};
        for (qsizetype i = n - 6; i < n; ++i) {
            const char16_t c = file.at(i).unicode();
            if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
                return {};
        }
        return file.left(n - 7);
    };
    const auto whole = [](const QRegularExpression& names, const QString& name) {
        const QRegularExpressionMatch m = names.match(name);
        return !name.isEmpty() && m.hasMatch() && m.capturedStart() == 0 &&
               m.capturedLength() == name.size();
    };
    QStringList removed;
    if (folder.isEmpty())
        return removed;
    // Names only: the folder's files are not looked at one by one for the few left over.
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& file : files) {
        const QString name = temporaryOf(file);
        if (name.isEmpty())
            continue;
        const bool ours = whole(saved, name) ||
                          (name.startsWith(u'.') && whole(replaced, name.mid(1)));
        if (ours && QFile::remove(dir.filePath(file)))
            removed << file;
    }
    return removed;
}

std::optional<QByteArray> ReadFileBytes(const QString& path, QString* error, qint64 maxBytes,
                                        const QString& tooLarge) {
    const auto fail = [error](const QString& why) -> std::optional<QByteArray> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const auto refuse = [&] {
        return fail(!tooLarge.isEmpty()
                        ? tooLarge
                        : u"ファイルが大きすぎます（%1 MB を超えています）。"_s.arg(
                              maxBytes / (1024 * 1024)));
    };
    // Straight through the system's calls: the file opened, its size asked once, read into
    // the array returned, closed. Every card of the board comes through here at start-up and
    // one at every punch; QFile would first build its own picture of the path and ask for
    // the size three times. The system's words are those QFile would give.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(qt_error_string(errno));
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(qt_error_string(errno));
    if (S_ISDIR(st.st_mode))
        return fail(qt_error_string(EISDIR));
    // The buffer follows what the file holds, never the limit: a card is read into a few
    // kilobytes, however much the reader would accept. A file with a size gets that size and
    // one byte more, where the read that finds the end lands; a pipe, a device or a file of
    // the system that claims no size is read in chunks that grow with what arrives. Either
    // way the count of bytes actually read decides, so a file that grows while it is read is
    // still refused past the limit.
    constexpr qint64 kChunk = 16 * 1024;
    const qint64 claimed = S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
    if (claimed > maxBytes)
        return refuse();
    QByteArray bytes;
    bytes.resize(qsizetype(claimed > 0 ? claimed + 1 : std::min(kChunk, maxBytes + 1)));
    qint64 done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > maxBytes)
                return refuse();
            bytes.resize(qsizetype(std::min(std::max(done * 2, done + kChunk), maxBytes + 1)));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(qt_error_string(errno));
        }
        if (n == 0)
            break;
        done += n;
    }
    if (done > maxBytes)
        return refuse();
    bytes.truncate(qsizetype(done));
    if (claimed == 0)
        bytes.squeeze(); // chunks may have grown well past what came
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
