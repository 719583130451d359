#pragma once
// A bare scene for the scene utilities, with frame helpers at 60 frames per second.
#include <cstdint>

#include "platform/core/Engine.h"

namespace util_test {

inline constexpr int64_t kFrameNanos = 16'666'667;

struct UtilScene {
    fi::Scene scene;
    UtilScene() { scene.MakeCurrent(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) scene.Frame(kFrameNanos);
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

}  // namespace util_test
