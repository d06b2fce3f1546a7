#include "ui/Sound.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>
#include <memory>

struct QtSoundService::Impl {
    std::unique_ptr<QSoundEffect> effect;
    QString source;
};

QtSoundService::QtSoundService() : impl_(new Impl) {}
QtSoundService::~QtSoundService() { delete impl_; }

void QtSoundService::Play(const QString& wavPath) {
    if (wavPath.isEmpty() || !QFileInfo(wavPath).isFile())
        return;
    if (!impl_->effect || impl_->source != wavPath) {
        impl_->effect = std::make_unique<QSoundEffect>();
        impl_->effect->setSource(QUrl::fromLocalFile(wavPath));
        impl_->source = wavPath;
    }
    impl_->effect->play(); // plays once loaded; an unplayable file stays silent
}
