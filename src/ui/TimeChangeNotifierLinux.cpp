#include "ui/TimeChangeNotifier.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

// A realtime timer set far in the future with TFD_TIMER_CANCEL_ON_SET: the kernel cancels it,
// and makes its descriptor readable, exactly when the wall clock is set discontinuously.
TimeChangeNotifier::TimeChangeNotifier(QObject* parent) : QObject(parent) {
    fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0)
        return;
    notifier_ = new QSocketNotifier(qintptr(fd_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TimeChangeNotifier::OnReadable);
    Arm();
}

TimeChangeNotifier::~TimeChangeNotifier() {
    if (fd_ >= 0)
        ::close(fd_);
}

void TimeChangeNotifier::Arm() {
    itimerspec farAhead{};
    farAhead.it_value.tv_sec = INT32_MAX; // absolute time far ahead: never expires by itself
    timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &farAhead, nullptr);
}

void TimeChangeNotifier::OnReadable() {
    uint64_t expirations = 0;
    const ssize_t n = ::read(fd_, &expirations, sizeof expirations);
    if (n < 0 && errno == ECANCELED) {
        Arm();
        emit TimeChanged();
    } else if (n < 0 && errno == EAGAIN) {
        return;
    } else {
        Arm();
    }
}
