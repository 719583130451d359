#include "game/production/FactorySmoke.h"

#include "game/production/FactorySC.h"

FI_DEFINE_TYPE(FactorySmoke)

void FactorySmoke::Reflect(fi::TypeBuilder<FactorySmoke>& t) { t.field("Factory", &FactorySmoke::Factory); }

bool FactorySmoke::Producing(const FactorySC& factory) {
    if (!factory.GenerationBool || factory.Value >= factory.Stock) return false;
    const size_t inputs = factory.NeedResourseBox.size();
    if (inputs >= 1 && factory.ResValue_1 <= 0) return false;
    if (inputs >= 2 && factory.ResValue_2 <= 0) return false;
    return true;
}

void FactorySmoke::Update() {
    auto* plume = GetComponent<fi::ParticleSystem>();
    if (!plume || !Factory) return;
    const bool producing = Producing(*Factory);
    if (producing && !plume->isPlaying()) plume->Play();
    else if (!producing && plume->isPlaying()) plume->Stop();
}
