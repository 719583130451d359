#pragma once
// Removes its object, with its children, a set time after the object starts.
#include "platform/core/Engine.h"

class DestroyerScript : public fi::Behaviour {
    FI_TYPE(DestroyerScript)
public:
    float DestroyTime = 1.0f;  // seconds

    void Start() override;

private:
    fi::Routine DestroyIE();
};
