// Playing a WAV file without waiting for it; silent when the file or the sound device is
// missing.
#pragma once

#include <QString>
#include <QtPlugin>
#include <memory>

class ModuleLoader;

class SoundService {
public:
    virtual ~SoundService() = default;
    virtual void Play(const QString& wavPath) = 0;
};

// The sound module (pontrec_sound.so, ui/SoundModule.cpp): the platform's playback through Qt
// Multimedia, which brings PulseAudio and Qt Network with it. A start never needs it, so it is
// loaded when the first sound is to play.
class SoundModule {
public:
    virtual ~SoundModule() = default;
    virtual std::unique_ptr<SoundService> CreateSound() = 0;
};
Q_DECLARE_INTERFACE(SoundModule, "pontrec.SoundModule/1")

// The program's sound: loads the sound module at the first sound to play. Without the module
// every sound stays silent, as with a missing sound device.
class QtSoundService : public SoundService {
public:
    explicit QtSoundService(ModuleLoader& modules);
    ~QtSoundService() override;
    void Play(const QString& wavPath) override;
    // Whether the module has been loaded (by a sound that was to play).
    bool BackendLoaded() const { return backend_ != nullptr; }

private:
    ModuleLoader& modules_;
    std::unique_ptr<SoundService> backend_;
    bool triedModule_ = false;
};
