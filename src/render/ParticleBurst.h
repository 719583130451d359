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

}  // namespace fi::render
