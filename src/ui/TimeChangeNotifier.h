// Tells when the wall clock was set (by the user or by time synchronisation).
#pragma once

#include <QObject>

class QSocketNotifier;

class TimeChangeNotifier : public QObject {
    Q_OBJECT
public:
    explicit TimeChangeNotifier(QObject* parent = nullptr);
    ~TimeChangeNotifier() override;
    bool IsActive() const { return fd_ >= 0; }

signals:
    void TimeChanged();

private:
    void Arm();
    void OnReadable();
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};
