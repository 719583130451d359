#pragma once
// Frame lengths the tests run at, and running a scene for a number of frames or seconds.
#include <cstdint>

#include "platform/core/Scene.h"

namespace fi::testing {

constexpr int64_t kFrameAt60 = 16'666'667;  // nanoseconds, rounded like a front end's clock
constexpr int64_t kFrameAt30 = 33'333'333;
constexpr int64_t kFrameOfOneFixedStep = 20'000'000;  // exactly one default fixed step per frame

inline void RunFrames(Scene& scene, int frames, int64_t frameNanos = kFrameAt60) {
    for (int i = 0; i < frames; ++i) scene.Frame(frameNanos);
}
// Whole 60-fps frames nearest to `seconds`.
inline void RunSeconds(Scene& scene, float seconds) { RunFrames(scene, static_cast<int>(seconds * 60.0f + 0.5f)); }

}  // namespace fi::testing
