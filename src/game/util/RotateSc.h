#pragma once
// Turns its object about its own vertical axis by a fixed angle every physics step.
#include "platform/core/Engine.h"

class RotateSc : public fi::Behaviour {
    FI_TYPE(RotateSc)
public:
    float Speed = 0.0f;  // degrees per fixed step

    void FixedUpdate() override;
};
