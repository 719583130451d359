/*
 * Registers the editable fields of the world's drawable components and runs the playback clock of
 * particle effects. Play and Stop switch the playing state, and Tick starts an effect on its first
 * run if asked to, then advances the time and ends a non-looping effect at its duration.
 */
#include "platform/world/Render.h"

#include "platform/core/GameObject.h"

namespace fi {

FI_DEFINE_TYPE(MeshRenderer)
void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("shape", &MeshRenderer::shape)
        .field("color", &MeshRenderer::color)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("enabled", &MeshRenderer::enabled);
}
FI_DEFINE_TYPE(LineRenderer)
void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.field("positions", &LineRenderer::positions)
        .field("width", &LineRenderer::width)
        .field("color", &LineRenderer::color)
        .field("style", &LineRenderer::style)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("enabled", &LineRenderer::enabled);
}
FI_DEFINE_TYPE(TextMesh)
void TextMesh::Reflect(TypeBuilder<TextMesh>& t) {
    t.field("text", &TextMesh::text)
        .field("characterSize", &TextMesh::characterSize)
        .field("fontSize", &TextMesh::fontSize)
        .field("color", &TextMesh::color);
}
FI_DEFINE_TYPE(ParticleSystem)
void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("loop", &ParticleSystem::loop)
        .field("duration", &ParticleSystem::duration)
        .field("color", &ParticleSystem::color)
        .field("startSize", &ParticleSystem::startSize)
        .field("style", &ParticleSystem::style)
        .state("playing", &ParticleSystem::playing_)
        .op("Play", &ParticleSystem::Play)
        .op("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::Play() {
    playing_ = true;
    // Marks the automatic start as done, so a Play before the first tick is not restarted by it.
    autoPlayed_ = true;
    time_ = 0;
    // After its first tick a stopped effect reports itself idle and may be asleep, so it has to be
    // woken to tick again.
    WakeUp();
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Tick(float dt) {
    if (!autoPlayed_) {
        autoPlayed_ = true;
        if (playOnAwake) Play();
    }
    if (!playing_) return;
    time_ += dt;
    // With duration 1 and steps of 0.25, the fourth tick ends the effect, as the starting tick
    // counts too. A looping effect's time keeps growing past the duration.
    if (!loop && time_ >= duration) playing_ = false;
}

}  // namespace fi
