#pragma once
// Sound in the browser: the game's cues played through Web Audio, from the same synthesised samples
// as on the desktop. Browsers allow sound only after the player has touched the page, so the audio
// context is made (or resumed) on the first touch, click or key; cues raised before that are not
// heard. Every cue is also recorded, so the state dump lists them as on other platforms.
#include "platform/services/RecordingSoundService.h"

namespace fi::web {

class WebSoundService : public RecordingSoundService {
public:
    // Hands the samples of every cue to the page and waits for the first touch there.
    WebSoundService();
    void Play(SoundCue cue) override;
};

}  // namespace fi::web
