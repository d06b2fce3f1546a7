// The clock seam: everything that needs the time of day asks it here.
#pragma once

#include <QDateTime>

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime Now() const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
};

// A clock that stands where it is set; tests move it by hand.
class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime now = {}) : now_(std::move(now)) {}
    QDateTime Now() const override { return now_; }
    void Set(const QDateTime& now) { now_ = now; }
    void Advance(qint64 msecs) { now_ = now_.addMSecs(msecs); }

private:
    QDateTime now_;
};
