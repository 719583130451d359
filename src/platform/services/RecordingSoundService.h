#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/services/SoundService.h"

namespace fi {

/// Counts the sound cues the game raised and keeps the most recent ones in order, for tests and the
/// headless runner's dump. A long game raises a sale every few frames: recording allocates nothing.
class RecordingSoundService : public SoundService {
public:
    static constexpr std::size_t kRecent = 256;

    void Play(SoundCue cue) override {
        ++counts_[static_cast<std::size_t>(cue)];
        recent_[total_ % kRecent] = cue;
        ++total_;
    }

    std::size_t Count(SoundCue cue) const { return counts_[static_cast<std::size_t>(cue)]; }
    /// Every cue raised so far.
    std::size_t Total() const { return total_; }
    /// The cues raised after the first `mark` ones, in order (at most the last kRecent of them).
    std::vector<SoundCue> Since(std::size_t mark) const {
        std::vector<SoundCue> out;
        std::size_t from = total_ - mark > kRecent ? total_ - kRecent : mark;
        for (std::size_t i = from; i < total_; ++i) out.push_back(recent_[i % kRecent]);
        return out;
    }

private:
    std::array<std::size_t, kSoundCueCount> counts_{};
    std::array<SoundCue, kRecent> recent_{};
    std::size_t total_ = 0;
};

}  // namespace fi
