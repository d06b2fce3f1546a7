// The requests to end that come from outside the program's windows: SIGTERM and SIGHUP (a
// logoff, a shutdown, a closed terminal), SIGINT (Ctrl+C), and the session manager's request
// to save before the session ends. Each is taken into the event loop and ends the program the
// way its own exit command does, whatever box or dialog stands open at that moment.
#pragma once

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QWidget;

class ExitSignals : public QObject {
    Q_OBJECT
public:
    // Takes the three signals over for the life of this object, and the session manager's
    // request when there is one: each closes mainWindow as CloseForExit does. One object at a
    // time in a process (a signal has one handler).
    explicit ExitSignals(QWidget* mainWindow, QObject* parent = nullptr);
    ~ExitSignals() override;
    // The window the exit closes, when it is made after the signals are taken over (a
    // program whose start may show a box first).
    void SetMainWindow(QWidget* mainWindow) { main_ = mainWindow; }
    ExitSignals(const ExitSignals&) = delete;
    ExitSignals& operator=(const ExitSignals&) = delete;

signals:
    // A request arrived (the signal's number, 0 for the session manager's) and the exit began.
    void Requested(int signalNumber);

private:
    void SignalArrived();
    void Exit(int signalNumber);

    QPointer<QWidget> main_;
    QSocketNotifier* notifier_ = nullptr;
    bool exiting_ = false;
};

// Closes what stands open over the program (menus, boxes, dialogs) and, once every nested
// event loop has ended, the main window: its close runs the program's exit (what it saves,
// what it logs). Then the event loop ends, whatever other window is still open.
void CloseForExit(QWidget* mainWindow);
