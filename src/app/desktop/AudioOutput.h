#pragma once
// Plays the game's sound cues through SDL audio. Without an audio device the game stays silent
// (one warning) and goes on.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/services/SoundService.h"

namespace fi::desktop {

class AudioOutput : public SoundService {
public:
    AudioOutput() = default;
    ~AudioOutput() override;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Needs SDL_INIT_AUDIO. False (and silent) when no device opens.
    bool Open();
    void Play(SoundCue cue) override;
    bool open() const { return device_ != 0; }
    // Cues the game raised, and how many of them reached the device.
    int raisedCount() const { return raised_; }
    int playedCount() const { return played_; }

private:
    uint32_t device_ = 0;
    int raised_ = 0;
    int played_ = 0;
    std::array<std::vector<int16_t>, kSoundCueCount> samples_;
};

}  // namespace fi::desktop
