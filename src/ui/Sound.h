// Playing a WAV file without waiting for it; silent when the file or the sound device is
// missing.
#pragma once

#include <QString>

class SoundService {
public:
    virtual ~SoundService() = default;
    virtual void Play(const QString& wavPath) = 0;
};

class QtSoundService : public SoundService {
public:
    QtSoundService();
    ~QtSoundService() override;
    void Play(const QString& wavPath) override;

private:
    struct Impl;
    Impl* impl_;
};
