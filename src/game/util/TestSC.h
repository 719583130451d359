#pragma once
// Route-layout fixture: holds its object at the middle of two points, facing the first.
#include "platform/core/Engine.h"

class TestSC : public fi::Behaviour {
    FI_TYPE(TestSC)
public:
    fi::Transform* Pos_1 = nullptr;
    fi::Transform* Pos_2 = nullptr;
    float Dlina = 0;

    void Update() override;
};
