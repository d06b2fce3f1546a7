// One recorder per user: the first instance holds a lock and listens; a later start asks it
// to come to the front and ends.
#pragma once

#include <QObject>

class QSocketNotifier;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Start {
        Alone,         // this is the only instance: go on
        OtherShown,    // the running instance came to the front: end quietly
        OtherSilent,   // an instance holds the lock but does not answer: end, and say so
    };

    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock, or asks the instance that holds it to show itself.
    Start Acquire(int answerTimeoutMs = 3000);

    // The lock file of a name (for tests that play a running instance).
    static QString LockPath(const QString& name);
    // The local socket the running instance listens on (user-only access).
    static QString SocketPath(const QString& name);

    // What a second start says when the running instance does not answer.
    static QString SilentOtherText();

signals:
    // Another start asked this instance to come to the front.
    void ActivationRequested();

private:
    bool Listen();
    void AnswerRequests();

    QString name_;
    int lock_ = -1; // the lock file, held with flock() while this instance runs
    int listener_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};
