#pragma once
// Drives a camera's orthographic size by a fixed step every frame while its object is active.
#include "platform/core/Engine.h"

class CamSizer : public fi::Behaviour {
    FI_TYPE(CamSizer)
public:
    fi::Camera* MainCamera = nullptr;
    float Size = 0;  // running size; starts at 0 each time the behaviour is made
    float Speed = 0;

    void Update() override;
};
