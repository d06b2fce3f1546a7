#include "ui/ExitSignals.h"

#include <QApplication>
#include <QDialog>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {
// The self-pipe: a signal handler may do next to nothing, so it writes the signal's number
// into a pipe whose other end the event loop watches. These two descriptors are the one
// piece of process-wide state a signal handler needs; ExitSignals owns them while it lives.
int pipeFds[2] = {-1, -1};
constexpr std::array kSignals{SIGTERM, SIGHUP, SIGINT};

extern "C" void OnExitSignal(int signalNumber) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);
    errno = saved;
}

// One round of CloseForExit: what stands open is closed, and the next round waits for the
// loops it ran in to end. A dialog that will not close holds the exit for a bounded number
// of rounds only.
void CloseRound(const std::function<QWidget*()>& mainOf, int roundsLeft) {
    QWidget* main = mainOf();
    bool closed = false;
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        closed = true;
        if (QApplication::activePopupWidget() == popup)
            break;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == main || !w->isVisible() || !w->isModal())
            continue;
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->done(QDialog::Rejected);
        else
            w->close();
        closed = true;
    }
    // Code after a dialog's exec() may open the next box: its loop must end first, so that
    // the main window closes from the program's outermost loop. Before that loop runs (a box
    // of the start, before the main window is shown) the exit waits for it: a quit before the
    // loop would be lost.
    const int level = QThread::currentThread()->loopLevel();
    if (level == 0) {
        QTimer::singleShot(0, qApp, [mainOf, roundsLeft] { CloseRound(mainOf, roundsLeft); });
        return;
    }
    if ((closed || level > 1) && roundsLeft > 0) {
        QTimer::singleShot(0, qApp, [mainOf, roundsLeft] { CloseRound(mainOf, roundsLeft - 1); });
        return;
    }
    if (main)
        main->close();
    QCoreApplication::quit();
}
} // namespace

void CloseForExit(QWidget* mainWindow) {
    QPointer<QWidget> main(mainWindow);
    CloseRound([main] { return main.data(); }, 200);
}

ExitSignals::ExitSignals(QWidget* mainWindow, QObject* parent)
    : QObject(parent), main_(mainWindow) {
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) == 0) {
        notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &ExitSignals::SignalArrived);
        struct sigaction action {};
        action.sa_handler = OnExitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int s : kSignals)
            ::sigaction(s, &action, nullptr);
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The session ends: the program saves what its exit saves and ends without asking.
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
            Exit(0);
        });
    }
}

ExitSignals::~ExitSignals() {
    if (notifier_) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        for (const int s : kSignals)
            ::sigaction(s, &action, nullptr);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        pipeFds[0] = pipeFds[1] = -1;
    }
}

void ExitSignals::SignalArrived() {
    unsigned char byte = 0;
    int last = 0;
    while (::read(pipeFds[0], &byte, 1) == 1)
        last = byte;
    if (last != 0)
        Exit(last);
}

void ExitSignals::Exit(int signalNumber) {
    if (exiting_)
        return;
    exiting_ = true;
    emit Requested(signalNumber);
    // The main window as it is when the exit gets to it: it may be made after the request.
    CloseRound([this] { return main_.data(); }, 200);
}
