// A backup or a restore run on a thread of its own, so that the window's thread goes on
// (the board takes punches meanwhile): its progress and its end arrive as signals on the
// thread that started it.
#pragma once

#include "admin/Backup.h"

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class QThread;

class BackupWork : public QObject {
    Q_OBJECT
public:
    explicit BackupWork(QObject* parent = nullptr);
    // Asks the work to stop and waits for its end.
    ~BackupWork() override;

    // Runs work on its own thread, handing it the progress that signals here. Once.
    void Start(std::function<void(const WorkProgress&)> work);
    // Asks the work to stop where it still may.
    void Cancel();
    bool Running() const;
    // Waits until the work has ended (nothing is signalled from then on).
    void Wait();
    // For tests: after every step the work waits until Resume(), so that what the window
    // does at a given step is done while the work is there.
    void SetHoldEachStep(bool hold);
    void Resume();

signals:
    void Progress(int phase, qint64 done, qint64 total);
    // A restore past its last point of return: a stop is no longer possible.
    void PastReturn();
    void Finished();

private:
    bool Step(WorkProgress::Phase phase, qint64 done, qint64 total);

    QThread* thread_ = nullptr;
    std::atomic<bool> cancel_ = false;
    std::atomic<bool> hold_ = false;
    std::mutex mutex_;
    std::condition_variable resumed_;
    qint64 resumes_ = 0;
    // The last step signalled, so that the window is not flooded with equal ones.
    int lastPhase_ = -1;
    qint64 lastDone_ = -1;
};
