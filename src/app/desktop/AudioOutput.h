#pragma once
// Plays the synthesised effects through SDL audio. Without an audio device the game stays silent
// (one warning) and goes on.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/world/SoundCue.h"

namespace fi::desktop {

class AudioOutput {
public:
    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Needs SDL_INIT_AUDIO. False (and silent) when no device opens.
    bool Open();
    void Play(SoundCue cue);
    void SetMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }
    bool open() const { return device_ != 0; }
    int playedCount() const { return played_; }
    int mutedCount() const { return mutedCount_; }

private:
    uint32_t device_ = 0;
    bool muted_ = false;
    int played_ = 0;
    int mutedCount_ = 0;
    std::array<std::vector<int16_t>, kSoundCueCount> samples_;
};

}  // namespace fi::desktop
