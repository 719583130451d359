/*
 * Builds each sound cue from a short table of tones and mixes them into one mono buffer of 16-bit
 * samples. SynthesizeCue picks the table, and Render sizes the buffer to the tone that ends last,
 * adds the tones up in floating point and converts the sum once at the end. Tones may overlap, so
 * chords and ringing notes need no extra handling. Nothing is kept between calls, and the noise
 * starts from the same seed, so a cue gives the same samples again.
 */
#include "app/shared/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace fi::desktop {

namespace {

constexpr float kTwoPi = 6.28318530718f;

struct Tone {
    float start;      // seconds into the effect
    float length;     // seconds
    float frequency;  // Hz at the start
    float endFrequency;
    float volume;     // 0..1
    float noise;      // share of noise mixed in
};

std::vector<int16_t> Render(std::initializer_list<Tone> tones) {
    float total = 0;
    for (const Tone& t : tones) total = std::max(total, t.start + t.length);
    // The extra sample keeps the buffer from being empty: 0.045 s gives 1984 + 1 samples.
    std::vector<float> mix(static_cast<size_t>(total * kSampleRate) + 1, 0.0f);
    uint32_t seed = 0x1234567u;
    for (const Tone& t : tones) {
        auto first = static_cast<size_t>(t.start * kSampleRate);
        auto count = static_cast<size_t>(t.length * kSampleRate);
        float phase = 0;
        for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
            float s = static_cast<float>(i) / kSampleRate;
            float k = s / t.length;
            float freq = t.frequency + (t.endFrequency - t.frequency) * k;
            // Adding up the phase step by step keeps the wave continuous while the pitch slides,
            // as in the tap's 1400 to 900 Hz.
            phase += kTwoPi * freq / kSampleRate;
            // 4 ms attack, then an exponential fall: no clicks at either end.
            float attack = std::min(1.0f, s / 0.004f);
            // The exponential alone would stop at about 0.7% of the volume; the factor 1 - k takes
            // it down to zero.
            float envelope = attack * std::exp(-5.0f * k) * (1.0f - k);
            seed = seed * 1664525u + 1013904223u;
            float noise = static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * 2.0f - 1.0f;
            mix[first + i] += t.volume * envelope * ((1.0f - t.noise) * std::sin(phase) + t.noise * noise);
        }
    }
    std::vector<int16_t> out(mix.size());
    // Overlapping tones can add up past 1, so the sum is clamped before scaling; 32000 stays
    // inside the 16-bit range.
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(mix[i], -1.0f, 1.0f) * 32000.0f);
    return out;
}

}  // namespace

std::vector<int16_t> SynthesizeCue(SoundCue cue) {
    switch (cue) {
        case SoundCue::Tap:
            return Render({{0, 0.045f, 1400, 900, 0.35f, 0.35f}});
        case SoundCue::NewRoute:
            return Render({{0, 0.12f, 523, 523, 0.4f, 0}, {0.09f, 0.22f, 784, 790, 0.4f, 0}});
        case SoundCue::Sale:
            return Render({{0, 0.09f, 1319, 1319, 0.3f, 0}, {0.06f, 0.25f, 1976, 1976, 0.3f, 0}});
        case SoundCue::Purchase:
            return Render({{0, 0.08f, 392, 370, 0.45f, 0.15f}, {0.08f, 0.3f, 1568, 1568, 0.35f, 0},
                           {0.08f, 0.3f, 2093, 2093, 0.2f, 0}});
        case SoundCue::LevelUp:
            return Render({{0, 0.14f, 523, 523, 0.35f, 0}, {0.1f, 0.14f, 659, 659, 0.35f, 0},
                           {0.2f, 0.35f, 784, 784, 0.4f, 0}, {0.2f, 0.35f, 1047, 1047, 0.2f, 0}});
        case SoundCue::Upgrade:
            return Render({{0, 0.05f, 600, 300, 0.3f, 0.5f}, {0.05f, 0.05f, 700, 350, 0.3f, 0.5f},
                           {0.1f, 0.28f, 1175, 1175, 0.35f, 0}});
        case SoundCue::TutorialStep:
            return Render({{0, 0.3f, 880, 880, 0.25f, 0}, {0.12f, 0.35f, 1109, 1109, 0.22f, 0}});
    }
    return {};
}

}  // namespace fi::desktop
