#pragma once
// The game's sound effects, made from a few sine tones and a little noise under short envelopes:
// a soft click for a tap, a rising pair of notes for a new route, a bright coin chime for a sale and
// a low-high "ka-ching" for a purchase.
#include <cstdint>
#include <vector>

#include "platform/world/SoundCue.h"

namespace fi::desktop {

constexpr int kSampleRate = 44100;

// Mono 16-bit samples of a cue at kSampleRate.
std::vector<int16_t> SynthesizeCue(SoundCue cue);

}  // namespace fi::desktop
