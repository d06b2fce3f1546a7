#include "ui/Sound.h"

#include "base/Modules.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

QtSoundService::QtSoundService(ModuleLoader& modules) : modules_(modules) {}
QtSoundService::~QtSoundService() = default;

void QtSoundService::Play(const QString& wavPath) {
    if (wavPath.isEmpty() || !QFileInfo(wavPath).isFile())
        return;
    if (!backend_ && !triedModule_) {
        // Tried once: a module that does not load now will not load at the next punch either.
        triedModule_ = true;
        if (SoundModule* m = modules_.Load<SoundModule>(u"sound"_s))
            backend_ = m->CreateSound();
        else
            qWarning("sound module: %s", qUtf8Printable(modules_.ErrorText()));
    }
    if (backend_)
        backend_->Play(wavPath);
}
