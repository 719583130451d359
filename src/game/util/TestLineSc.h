#pragma once
// Route-layout fixture: a closed four-corner loop, its length, a quarter of it, and one marker at the
// middle of each side.
#include "platform/core/Engine.h"

class TestLineSc : public fi::Behaviour {
    FI_TYPE(TestLineSc)
public:
    fi::Transform* Pos_1 = nullptr;
    fi::Transform* Pos_2 = nullptr;
    fi::Transform* Pos_3 = nullptr;
    fi::Transform* Pos_4 = nullptr;
    fi::GameObject* testObject = nullptr;  // not read
    fi::Transform* Transform_1 = nullptr;  // not read
    fi::Transform* Transform_2 = nullptr;
    fi::Transform* Transform_3 = nullptr;
    fi::Transform* Transform_4 = nullptr;
    fi::Transform* Otrezok_1 = nullptr;
    fi::Transform* Otrezok_2 = nullptr;
    fi::Transform* Otrezok_3 = nullptr;
    fi::Transform* Otrezok_4 = nullptr;
    float Dlina = 0;
    float Interval = 0;

    void Update() override;
    /// Kept for scene bindings; does nothing.
    void CreateLineVoid(fi::Transform* a, fi::Transform* b);
};
