#pragma once
// Frame lengths and small helpers shared by the engine core tests.
#include <cstdint>

#include "platform/core/Scene.h"

namespace fi::test {

constexpr int64_t kFrameAt60 = 16'666'667;  // nanoseconds, rounded like a front end's clock
constexpr int64_t kFrameAt30 = 33'333'333;
constexpr int64_t kFrameOfOneFixedStep = 20'000'000;  // exactly one default fixed step per frame

inline void RunFrames(Scene& scene, int frames, int64_t frameNanos = kFrameAt60) {
    for (int i = 0; i < frames; ++i) scene.Frame(frameNanos);
}

}  // namespace fi::test
