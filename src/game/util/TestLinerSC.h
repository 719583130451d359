#pragma once
// Route-layout fixture: a two-point line from its object to a far end.
#include "platform/core/Engine.h"

class TestLinerSC : public fi::Behaviour {
    FI_TYPE(TestLinerSC)
public:
    fi::Transform* Pos2 = nullptr;

    void Update() override;
};
