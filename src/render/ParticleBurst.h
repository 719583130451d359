#pragma once
// How a playing particle effect looks at a moment of its run: a burst of soft dots flying out from
// the effect's position, shrinking and fading as the run ends. The same moment always gives the
// same dots, so screenshots repeat.
#include <array>
#include <cstddef>

#include "platform/core/Math.h"

namespace fi::render {

struct Particle {
    Vector3 position;
    float size = 0;
    Color color;
};

constexpr int kBurstParticles = 16;
constexpr int kSmokePuffs = 8;

// The dots of one effect at one moment: at most a burst's worth, held in place so that drawing a
// frame of effects needs no heap.
class Particles {
public:
    void Add(const Particle& p) { items_[count_++] = p; }
    const Particle* begin() const { return items_.data(); }
    const Particle* end() const { return items_.data() + count_; }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const Particle& operator[](size_t i) const { return items_[i]; }

private:
    std::array<Particle, kBurstParticles> items_{};
    size_t count_ = 0;
};

// The dots of an effect `elapsed` seconds into a run of `duration` seconds; a looping effect
// starts a new burst every `duration`. Returns nothing once a non-looping run is over.
Particles BurstParticles(Vector3 origin, float startSize, Color color, float elapsed, float duration, bool loop);

// A chimney's plume `elapsed` seconds after it began: puffs that each live `duration` seconds,
// rising about four sizes and drifting one, swelling to twice their size as they fade. A plume just
// begun has only its first puffs.
Particles SmokeParticles(Vector3 origin, float startSize, Color color, float elapsed, float duration);

}  // namespace fi::render
