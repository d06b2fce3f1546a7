/*
 * Runs one piece of work on a thread made by QThread::create, handing it a WorkProgress whose step
 * callback goes through Step and whose noReturn callback emits PastReturn. The thread's finished
 * signal reaches this object as a queued Finished. Step signals only a new phase or count, may
 * block until Resume, and answers whether to go on.
 */
#include "admin/BackupWork.h"

#include <QThread>

BackupWork::BackupWork(QObject* parent) : QObject(parent) {}

BackupWork::~BackupWork() {
    Cancel();
    // Resume comes before Wait: a worker held in Step would otherwise never wake, and Wait would
    // block for good.
    Resume();
    Wait();
    delete thread_;
}

void BackupWork::Start(std::function<void(const WorkProgress&)> work) {
    if (thread_)
        return;
    thread_ = QThread::create([this, work = std::move(work)] {
        WorkProgress progress;
        progress.step = [this](WorkProgress::Phase phase, qint64 done, qint64 total) {
            return Step(phase, done, total);
        };
        progress.noReturn = [this] { emit PastReturn(); };
        work(progress);
    });
    // Emitted on the work's thread, received on this object's.
    connect(thread_, &QThread::finished, this, &BackupWork::Finished, Qt::QueuedConnection);
    thread_->start();
}

bool BackupWork::Step(WorkProgress::Phase phase, qint64 done, qint64 total) {
    // A repeated phase and count neither signals nor holds, but still reports the cancel flag.
    if (int(phase) != lastPhase_ || done != lastDone_) {
        lastPhase_ = int(phase);
        lastDone_ = done;
        // Counted before the signal: a Resume() that answers it comes after.
        qint64 seen = 0;
        {
            std::lock_guard lock(mutex_);
            seen = resumes_;
        }
        emit Progress(int(phase), done, total);
        if (hold_) {
            std::unique_lock lock(mutex_);
            resumed_.wait(lock, [&] { return resumes_ != seen || !hold_; });
        }
    }
    return !cancel_;
}

void BackupWork::Cancel() { cancel_ = true; }

bool BackupWork::Running() const { return thread_ && !thread_->isFinished(); }

void BackupWork::Wait() {
    if (thread_)
        thread_->wait();
}

void BackupWork::SetHoldEachStep(bool hold) {
    hold_ = hold;
    if (!hold)
        Resume();
}

void BackupWork::Resume() {
    {
        std::lock_guard lock(mutex_);
        ++resumes_;
    }
    resumed_.notify_all();
}
