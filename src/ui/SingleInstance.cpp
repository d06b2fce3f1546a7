#include "ui/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {
// The running instance answers every request, so a later start can tell a recorder that
// came forward from one that hangs.
constexpr char kAnswer = '!';
} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), name_(name), server_(this) {
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_.nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            s->write(&kAnswer, 1);
            s->flush();
            emit ActivationRequested();
        }
    });
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::LockPath(const QString& name) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return QDir(dir).filePath(name + u".lock"_s);
}

QString SingleInstance::SilentOtherText() {
    return u"ポントレックは既に起動していますが、応答がありません。\n"
           u"二重に起動すると打刻が失われるおそれがあるため、起動を中止します。"_s;
}

SingleInstance::Start SingleInstance::Acquire(int answerTimeoutMs) {
    lock_ = std::make_unique<QLockFile>(LockPath(name_));
    lock_->setStaleLockTime(0); // only a dead owner makes the lock stale
    if (!lock_->tryLock(0)) {
        // Somebody runs: ask them to come forward, then end. A second writer on the same
        // files would lose punches, so even a recorder that does not answer is not joined.
        QLocalSocket socket;
        socket.connectToServer(name_);
        if (!socket.waitForConnected(answerTimeoutMs))
            return Start::OtherSilent;
        socket.write("show");
        socket.waitForBytesWritten(answerTimeoutMs);
        // The answer may have come in while the request went out.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(answerTimeoutMs))
            return Start::OtherSilent;
        socket.disconnectFromServer();
        return Start::OtherShown;
    }
    QLocalServer::removeServer(name_); // left over from an instance that died
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(name_);
    return Start::Alone;
}
