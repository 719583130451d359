#pragma once
// The moments of the game that have a sound. Game code may announce them with SoundCues::Play; a
// front end that makes sound listens. Nothing listens in tests or headless runs, so a call costs
// nothing there. Whether a sound is heard is the front end's matter (it follows the "Sound" setting).
#include <functional>

namespace fi {

enum class SoundCue { Tap, NewRoute, Sale, Purchase };
constexpr int kSoundCueCount = 4;

class SoundCues {
public:
    using Listener = std::function<void(SoundCue)>;
    // One listener; an empty one stops listening.
    static void SetListener(Listener listener);
    static void Play(SoundCue cue);
};

}  // namespace fi
