#pragma once
// A bare scene for the scene utilities, with frame helpers at 60 frames per second.
#include <cstdint>

#include "platform/core/Engine.h"
#include "support/Frames.h"

namespace fi::testing {


struct UtilScene {
    fi::Scene scene;
    UtilScene() { scene.MakeCurrent(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) scene.Frame(kFrameAt60);
    }
};

/// Records its own destruction, so a test can see that children's behaviours went with their parent.
class UtilDestroyProbe : public fi::Behaviour {
    FI_TYPE(UtilDestroyProbe)
public:
    bool* destroyed = nullptr;
    void OnDestroy() override {
        if (destroyed) *destroyed = true;
    }
};

}  // namespace fi::testing
