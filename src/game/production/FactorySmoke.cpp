/*
 * Each frame the chimney's plume is checked against the factory's IsProducing and switched only on
 * a mismatch, so a playing plume is not restarted.
 */
#include "game/production/FactorySmoke.h"

#include "game/production/FactorySC.h"

FI_DEFINE_TYPE(FactorySmoke)

void FactorySmoke::Reflect(fi::TypeBuilder<FactorySmoke>& t) { t.field("Factory", &FactorySmoke::Factory); }

void FactorySmoke::Update() {
    auto* plume = GetComponent<fi::ParticleSystem>();
    if (!plume || !Factory) return;
    const bool producing = Factory->IsProducing();
    if (producing && !plume->isPlaying()) plume->Play();
    else if (!producing && plume->isPlaying()) plume->Stop();
}
