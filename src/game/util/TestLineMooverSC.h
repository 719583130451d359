#pragma once
// Route-layout fixture: moves its object around four waypoints at the carriers' speed.
#include "platform/core/Engine.h"

class TestLineMooverSC : public fi::Behaviour {
    FI_TYPE(TestLineMooverSC)
public:
    fi::Transform* Pos_1 = nullptr;
    fi::Transform* Pos_2 = nullptr;
    fi::Transform* Pos_3 = nullptr;
    fi::Transform* Pos_4 = nullptr;
    fi::Transform* ActivePos = nullptr;

    void FixedUpdate() override;

private:
    float Speed = 0.2f;
};
