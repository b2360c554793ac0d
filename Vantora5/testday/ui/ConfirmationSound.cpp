/*
 * Plays a short confirmation tone, through an installed player if there is one and otherwise as a
 * chime built in memory. PlayConfirmationSound asks Player(), which holds one function object for
 * the whole program, and falls back on PlayChime while that object is empty. PlayChime writes the
 * chime to a temporary WAV file once and replays the loaded effect afterwards.
 */
#include "testday/ui/ConfirmationSound.h"

#include "platform/core/TempFiles.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>
#include <cmath>
#include <memory>

namespace {

ConfirmationSoundPlayer& Player() {
    static ConfirmationSoundPlayer player;
    return player;
}

void Append16(QByteArray& out, quint16 v) {
    v = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&v), 2);
}
void Append32(QByteArray& out, quint32 v) {
    v = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&v), 4);
}

// A two-tone chime of a fifth of a second, 16-bit mono PCM.
QByteArray MakeChime() {
    constexpr int rate = 22050;
    constexpr int samples = rate / 5;
    QByteArray pcm;
    for (int i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The tone changes at sample 2205 of 4410, after 0.1 s. By then 880 Hz has made 88 whole
        // waves and 1320 Hz would have made 132, so the second half also starts at zero and the
        // change does not click.
        const double frequency = i < samples / 2 ? 880.0 : 1320.0;
        const double fade = 1.0 - static_cast<double>(i) / samples;
        // The cast goes through qint16 because converting a negative double straight to an
        // unsigned type is undefined.
        Append16(pcm,
                 static_cast<quint16>(static_cast<qint16>(std::sin(2 * M_PI * frequency * t) * 9000 * fade)));
    }
    QByteArray wav("RIFF");
    Append32(wav, static_cast<quint32>(36 + pcm.size()));
    wav.append("WAVEfmt ");
    Append32(wav, 16);
    Append16(wav, 1);
    Append16(wav, 1);
    Append32(wav, rate);
    Append32(wav, rate * 2);
    Append16(wav, 2);
    Append16(wav, 16);
    wav.append("data");
    Append32(wav, static_cast<quint32>(pcm.size()));
    return wav + pcm;
}

void PlayChime() {
    static std::unique_ptr<QSoundEffect> effect;
    // The effect is static because play() returns before the sound ends. A failure below leaves it
    // null, so the next call tries again.
    if (!effect) {
        const std::string folder = platform::TemporaryFolder();
        if (folder.empty())
            return;
        const QString path = QString::fromStdString(folder) + "/confirm.wav";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(MakeChime()) < 0)
            return;
        file.close();
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(path));
    }
    effect->play();
}

} // namespace

void PlayConfirmationSound() {
    if (Player())
        Player()();
    else
        PlayChime();
}

ConfirmationSoundPlayer SetConfirmationSoundPlayer(ConfirmationSoundPlayer player) {
    ConfirmationSoundPlayer previous = std::move(Player());
    Player() = std::move(player);
    return previous;
}
