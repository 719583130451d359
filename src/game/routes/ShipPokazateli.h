#pragma once
// Approach distances of a dock ship, set in the scene and handed to its ShipController at start.
#include "platform/core/Engine.h"

class ShipPokazateli : public fi::Behaviour {
    FI_TYPE(ShipPokazateli)
public:
    float DistanceWaiting = 0;
    float DistaceComming = 0;
    float DistaceStop = 0;
    float CityDistaceComming = 0;
    float CityDistaceStop = 0;
    float FactoryDistaceComming = 0;
    float FactoryDistaceStop = 0;

    void Start() override;
};
