#include "base/FileIO.h"

#include "base/CodePage.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRandomGenerator>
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

namespace {
FileOpRecorder* recorder = nullptr;

void Record(FileOp::Kind kind, const QString& path, const QString& to = {},
            const QByteArray& bytes = {}) {
    if (recorder)
        recorder->Record({kind, QFileInfo(path).absoluteFilePath(),
                          to.isEmpty() ? QString() : QFileInfo(to).absoluteFilePath(), bytes});
}

QString PathError(const QString& path, int errorNumber) {
    return QDir::toNativeSeparators(path) + u": "_s + SystemErrorText(errorNumber);
}

QString RandomSuffix() {
    static const char16_t letters[] =
        u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s(6, u'X');
    for (QChar& c : s)
        c = QChar(letters[QRandomGenerator::global()->bounded(62)]);
    return s;
}

// Writes all of bytes to fd, again after a short write: on a full disk the write after the
// short one reports the system's reason. 0, or the error number.
int WriteAllTo(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        done += n;
    }
    return 0;
}
} // namespace

RecordFileOps::RecordFileOps(FileOpRecorder& r) : previous_(recorder) { recorder = &r; }
RecordFileOps::~RecordFileOps() { recorder = previous_; }

QString SystemErrorText(int errorNumber) {
    if (errorNumber == EROFS)
        return u"読み取り専用のディスクのため書き込めません"_s;
    return qt_error_string(errorNumber);
}

SaveResult SaveFileBytes(const QString& path, const QByteArray& bytes) {
    // A link stays a link: the file it leads to is the one replaced.
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink() && depth < 16; ++depth)
        info = QFileInfo(info.symLinkTarget());
    const QString target = info.absoluteFilePath();
    const QByteArray targetName = QFile::encodeName(target);
    // The old file's rights go to the new one; a new file gets those the user's mask allows.
    struct stat old {};
    const bool hadOld = ::stat(targetName.constData(), &old) == 0 && S_ISREG(old.st_mode);
    QString temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = target + u'.' + RandomSuffix();
        fd = ::open(QFile::encodeName(temp).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return Failed(path, SystemErrorText(errno));
    }
    if (fd < 0)
        return Failed(path, SystemErrorText(EEXIST));
    const QByteArray tempName = QFile::encodeName(temp);
    const auto fail = [&](int errorNumber) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tempName.constData());
        return Failed(path, SystemErrorText(errorNumber));
    };
    if (hadOld && ::fchmod(fd, old.st_mode & 07777) != 0)
        return fail(errno);
    Record(FileOp::Kind::Write, temp, {}, bytes);
    if (const int e = WriteAllTo(fd, bytes); e != 0)
        return fail(e);
    if (::fsync(fd) != 0)
        return fail(errno);
    Record(FileOp::Kind::SyncFile, temp);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(errno);
    if (::rename(tempName.constData(), targetName.constData()) != 0)
        return fail(errno);
    Record(FileOp::Kind::Rename, temp, target);
    // The rename reaches the disk with the folder: until then a power cut could bring the
    // old file back.
    QString error;
    if (!SyncFolder(info.absolutePath(), &error))
        return {false, info.fileName() + u": "_s + error, error};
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
        *error = PathError(path, failure);
    if (failure == 0)
        Record(FileOp::Kind::SyncFolder, path);
    return failure == 0;
}

bool RenameFile(const QString& from, const QString& to, QString* error) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        if (error)
            *error = QDir::toNativeSeparators(from) + u" → "_s + PathError(to, errno);
        return false;
    }
    Record(FileOp::Kind::Rename, from, to);
    return true;
}

bool RemoveFile(const QString& path, QString* error) {
    if (::unlink(QFile::encodeName(path).constData()) != 0) {
        if (error)
            *error = PathError(path, errno);
        return false;
    }
    Record(FileOp::Kind::Remove, path);
    return true;
}

bool RemoveFolderTree(const QString& path, QString* error) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    const bool removed = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively()
                                                           : QFile::remove(path);
    if (!removed) {
        if (error)
            *error = QDir::toNativeSeparators(path);
        return false;
    }
    Record(FileOp::Kind::Remove, path);
    return true;
}

bool MakeFolders(const QString& path, QString* error) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The missing folders, the top one first.
    QStringList missing;
    for (QString p = absolute; !QFileInfo(p).isDir(); p = QFileInfo(p).absolutePath()) {
        if (QFileInfo(p).exists() || p == QFileInfo(p).absolutePath()) {
            if (error)
                *error = PathError(p, ENOTDIR);
            return false;
        }
        missing.prepend(p);
    }
    for (const QString& p : std::as_const(missing)) {
        if (::mkdir(QFile::encodeName(p).constData(), 0777) != 0 && errno != EEXIST) {
            if (error)
                *error = PathError(p, errno);
            return false;
        }
        Record(FileOp::Kind::MakeFolder, p);
        if (!SyncFolder(QFileInfo(p).absolutePath(), error))
            return false;
    }
    return true;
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
        RemoveFolderTree(writing);
        return SaveResult{false, name + u": "_s + system, system};
    };
    if (QFileInfo::exists(target))
        return {false, name + u": "_s + u"既にあります。"_s, u"既にあります。"_s};
    QString error;
    // A new parent reaches the disk with its own parent, or a power cut could lose it with
    // everything renamed into it.
    if (!MakeFolders(dir.absolutePath(), &error))
        return {false, name + u": "_s + error, error};
    if (QFileInfo::exists(writing) && !RemoveFolderTree(writing, &error))
        return fail(error);
    if (::mkdir(QFile::encodeName(writing).constData(), 0777) != 0)
        return fail(PathError(writing, errno));
    Record(FileOp::Kind::MakeFolder, writing);
    if (stopped(u"folder"_s))
        return fail(u"folder"_s);
    for (const FolderFile& f : files) {
        const SaveResult r = SaveFileBytes(QDir(writing).filePath(f.name), f.bytes);
        if (!r)
            return fail(SystemErrorText(r));
        if (stopped(u"file "_s + f.name))
            return fail(u"file "_s + f.name);
    }
    // The files are in the folder on the disk (each save synced it); the folder's own entry
    // reaches the disk with the rename below and the sync of the parent.
    if (stopped(u"synced"_s))
        return fail(u"synced"_s);
    if (!RenameFile(writing, target, &error))
        return fail(error);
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
