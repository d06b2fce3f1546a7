// The sound module: WAV playback through Qt Multimedia's QSoundEffect. Built as
// pontrec_sound.so and loaded by QtSoundService at the first sound (base/Modules.h).
#include "ui/Sound.h"

#include <QObject>
#include <QSoundEffect>
#include <QUrl>

namespace {
class EffectSound : public SoundService {
public:
    void Play(const QString& wavPath) override {
        if (!effect_ || source_ != wavPath) {
            effect_ = std::make_unique<QSoundEffect>();
            effect_->setSource(QUrl::fromLocalFile(wavPath));
            source_ = wavPath;
        }
        effect_->play(); // plays once loaded; an unplayable file stays silent
    }

private:
    std::unique_ptr<QSoundEffect> effect_;
    QString source_;
};
} // namespace

class QtSoundModule : public QObject, public SoundModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "pontrec.SoundModule/1")
    Q_INTERFACES(SoundModule)
public:
    std::unique_ptr<SoundService> CreateSound() override { return std::make_unique<EffectSound>(); }
};

#include "SoundModule.moc"
