#pragma once

namespace fi {

/// The moments of the game that have a sound. The game raises them as they happen; whether they are
/// heard follows the player's "Sound" setting, which the game checks before raising one.
enum class SoundCue { Tap, NewRoute, Sale, Purchase, LevelUp, Upgrade, TutorialStep };
constexpr int kSoundCueCount = 7;

/// The cue's name as the headless dump and the browser page know it ("Tap", "NewRoute", ...).
const char* SoundCueName(SoundCue cue);

/// Plays the game's sound cues: SDL audio on the desktop, Web Audio in the browser, recorded in tests.
class SoundService {
public:
    virtual ~SoundService() = default;
    virtual void Play(SoundCue cue) = 0;
};

}  // namespace fi
