// One recorder per user: the first instance holds a lock and listens; a later start asks it
// to come to the front and ends.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <memory>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only instance; otherwise the running one has been asked to show
    // itself and this one should end.
    bool Acquire();

signals:
    // Another start asked this instance to come to the front.
    void ActivationRequested();

private:
    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};
