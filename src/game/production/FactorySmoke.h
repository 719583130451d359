#pragma once
// The smoke over a factory's chimney: its particle plume plays while the factory is making goods
// (FactorySC::IsProducing: its production routine runs, its stock is not full and it has the inputs
// its recipe needs) and stops
// while it stands idle. Looks only; it changes nothing in the factory.
#include "platform/core/Engine.h"

class FactorySC;

class FactorySmoke : public fi::Behaviour {
    FI_TYPE(FactorySmoke)
public:
    FactorySC* Factory = nullptr;

    void Update() override;
};
