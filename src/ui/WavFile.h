// Whether the sound service can play a WAV file, read from its header, so that a file it
// cannot play is refused where it is chosen instead of staying silent at every punch.
#pragma once

#include <QByteArrayView>
#include <QString>

struct WavCheck {
    bool playable = false;
    QString reason; // why not, in words for the administrator; empty when playable
};

// The header of a WAV file (its first bytes; the chunks up to "data" are enough).
WavCheck CheckWavHeader(QByteArrayView bytes);
WavCheck CheckWavFile(const QString& path);

// "この WAV ファイルは再生できません。" and the reason, as the options dialog shows it.
QString UnplayableWavText(const WavCheck& check);
