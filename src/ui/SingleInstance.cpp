#include "ui/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The request and its answer go over a plain local (Unix domain) socket: Qt's own local
// socket would load Qt Network, and with it Kerberos, at every start only for this.

namespace {
// The running instance answers every request, so a later start can tell a recorder that
// came forward from one that hangs.
constexpr char kAnswer = '!';
constexpr char kRequest[] = "show";

bool SocketAddress(const QString& path, sockaddr_un* addr) {
    const QByteArray p = QFile::encodeName(path);
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    if (p.size() >= qsizetype(sizeof addr->sun_path))
        return false;
    std::memcpy(addr->sun_path, p.constData(), size_t(p.size()));
    return true;
}

// Waits for the file descriptor to become readable; false on timeout or error.
bool WaitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    int r;
    while ((r = ::poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    return r > 0;
}
} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), name_(name) {}

SingleInstance::~SingleInstance() {
    if (listener_ >= 0) {
        delete notifier_;
        ::close(listener_);
        QFile::remove(SocketPath(name_));
    }
    // The file stays: removing it could let a start that just opened it take a lock on a
    // file no later start sees.
    if (lock_ >= 0)
        ::close(lock_);
}

static QString RuntimeFolder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

QString SingleInstance::LockPath(const QString& name) {
    return QDir(RuntimeFolder()).filePath(name + u".lock"_s);
}

QString SingleInstance::SocketPath(const QString& name) {
    return QDir(RuntimeFolder()).filePath(name + u".socket"_s);
}

QString SingleInstance::SilentOtherText() {
    return u"ポントレックは既に起動していますが、応答がありません。\n"
           u"二重に起動すると打刻が失われるおそれがあるため、起動を中止します。"_s;
}

SingleInstance::Start SingleInstance::Acquire(int answerTimeoutMs) {
    // The system holds the lock for this process and lets it go when the process ends, however
    // it ends: no owner to check, and nothing written (or synced) at every start. Qt's lock
    // file of earlier versions takes the same kind of lock, so either version sees the other.
    const QByteArray path = QFile::encodeName(LockPath(name_));
    lock_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock_ >= 0 && ::flock(lock_, LOCK_EX | LOCK_NB) == 0) {
        Listen();
        return Start::Alone;
    }
    if (lock_ >= 0) {
        ::close(lock_);
        lock_ = -1;
    }
    // Somebody runs: ask them to come forward, then end. A second writer on the same files
    // would lose punches, so even a recorder that does not answer is not joined.
    sockaddr_un addr;
    if (!SocketAddress(SocketPath(name_), &addr))
        return Start::OtherSilent;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Start::OtherSilent;
    char answer = 0;
    // A listener that no longer accepts (its queue full) refuses at once rather than block.
    bool answered = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (answered) {
        // The answer counts even when the request came too late to be read.
        ::send(fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL);
        answered = WaitReadable(fd, answerTimeoutMs) && ::recv(fd, &answer, 1, 0) == 1 &&
                   answer == kAnswer;
    }
    ::close(fd);
    return answered ? Start::OtherShown : Start::OtherSilent;
}

bool SingleInstance::Listen() {
    // Holding the lock, any socket of that name is left over from an instance that died.
    const QString path = SocketPath(name_);
    sockaddr_un addr;
    if (!SocketAddress(path, &addr))
        return false;
    ::unlink(addr.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // Only this user may ask: the socket is made unreachable to others before it exists.
    const mode_t old = ::umask(0077);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::umask(old);
    if (!bound || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    listener_ = fd;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SingleInstance::AnswerRequests);
    return true;
}

void SingleInstance::AnswerRequests() {
    int client;
    while ((client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0) {
        ::send(client, &kAnswer, 1, MSG_NOSIGNAL);
        ::close(client);
        emit ActivationRequested();
    }
}
