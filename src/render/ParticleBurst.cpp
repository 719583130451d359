#include "render/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fi::render {

namespace {

// A fixed pseudo-random number in [0, 1) for a particle and a channel.
float Hash01(uint32_t index, uint32_t channel) {
    uint32_t h = index * 0x9E3779B1u ^ (channel + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

}  // namespace

Particles BurstParticles(Vector3 origin, float startSize, Color color, float elapsed, float duration, bool loop) {
    Particles out;
    if (duration <= 0 || elapsed < 0) return out;
    if (loop) elapsed = std::fmod(elapsed, duration);
    else if (elapsed >= duration) return out;
    const float t = elapsed / duration;
    for (uint32_t i = 0; i < kBurstParticles; ++i) {
        // Directions spread over the upper half of the sphere: bursts on the map fly up and out.
        float azimuth = 2 * kPi * (static_cast<float>(i) + Hash01(i, 0)) / kBurstParticles;
        float elevation = 0.2f + 1.1f * Hash01(i, 1);
        Vector3 dir{std::cos(azimuth) * std::cos(elevation), std::sin(elevation), std::sin(azimuth) * std::cos(elevation)};
        float speed = startSize * (1.0f + Hash01(i, 2));
        // Quick start, slowing down: distance grows as 1 - (1 - t)^2.
        float travelled = speed * (1 - (1 - t) * (1 - t));
        Particle p;
        p.position = origin + dir * travelled;
        p.size = startSize * 0.35f * (1.0f - 0.6f * t);
        p.color = color;
        p.color.a = color.a * (1.0f - t);
        out.Add(p);
    }
    return out;
}

Particles SmokeParticles(Vector3 origin, float startSize, Color color, float elapsed, float duration) {
    static_assert(kSmokePuffs <= kBurstParticles, "a plume fits the dots an effect holds");
    Particles out;
    if (duration <= 0 || elapsed < 0) return out;
    const float spacing = duration / kSmokePuffs;
    for (uint32_t i = 0; i < kSmokePuffs; ++i) {
        // Puff i starts at i * spacing and again every duration after.
        const float born = spacing * static_cast<float>(i);
        if (elapsed < born) break;
        const float t = std::fmod(elapsed - born, duration) / duration;
        const uint32_t generation = static_cast<uint32_t>((elapsed - born) / duration) * kSmokePuffs + i;
        const float sway = Hash01(generation, 3) - 0.5f;
        Particle p;
        p.position = origin + Vector3{startSize * (1.0f * t + sway * 0.6f), startSize * 4.0f * t,
                                      startSize * 0.4f * t * (Hash01(generation, 4) - 0.5f)};
        p.size = startSize * (0.8f + 1.2f * t);
        p.color = color;
        p.color.a = color.a * std::min(1.0f, t * 6.0f) * (1.0f - t);
        out.Add(p);
    }
    return out;
}

}  // namespace fi::render
