#pragma once
// The game's sound effects, made from a few sine tones and a little noise under short envelopes:
// a soft click for a tap, a rising pair of notes for a new route, a bright coin chime for a sale, a
// low-high "ka-ching" for a purchase, a rising three-note fanfare for a city's new level, a quick
// ratchet-and-ding for a factory upgrade and a gentle two-note bell for a tutorial hint. The desktop
// queues them to SDL; the browser hands the same samples to Web Audio.
#include <cstdint>
#include <vector>

#include "platform/services/SoundService.h"

namespace fi::desktop {

constexpr int kSampleRate = 44100;

// Mono 16-bit samples of a cue at kSampleRate.
std::vector<int16_t> SynthesizeCue(SoundCue cue);

}  // namespace fi::desktop
