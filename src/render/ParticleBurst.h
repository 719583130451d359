#pragma once
// How a playing particle effect looks at a moment of its run: a burst of soft dots flying out from
// the effect's position, shrinking and fading as the run ends. The same moment always gives the
// same dots, so screenshots repeat.
#include <vector>

#include "platform/core/Math.h"

namespace fi::render {

struct Particle {
    Vector3 position;
    float size = 0;
    Color color;
};

constexpr int kBurstParticles = 16;

// The dots of an effect `elapsed` seconds into a run of `duration` seconds; a looping effect
// starts a new burst every `duration`. Returns nothing once a non-looping run is over.
std::vector<Particle> BurstParticles(Vector3 origin, float startSize, Color color, float elapsed, float duration,
                                     bool loop);

constexpr int kSmokePuffs = 8;

// A chimney's plume `elapsed` seconds after it began: puffs that each live `duration` seconds,
// rising about four sizes and drifting one, swelling to twice their size as they fade. A plume just
// begun has only its first puffs.
std::vector<Particle> SmokeParticles(Vector3 origin, float startSize, Color color, float elapsed, float duration);

}  // namespace fi::render
