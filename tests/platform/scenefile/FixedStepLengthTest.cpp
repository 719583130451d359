// The fixed step length is a float setting; a step of 0.1 s must come every 0.1 s of frame time.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

TEST(FixedStepLength, AFloatStepLengthDoesNotDriftAgainstExactFrameTimes) {
    for (float step : {0.02f, 0.1f, 0.05f}) {
        fi::Scene scene;
        scene.MakeCurrent();
        scene.fixedDeltaTime = step;
        scene.Begin();
        // Frame k ends at exactly k / 60 s, as the runner's clock gives it.
        int64_t previous = 0;
        for (int64_t k = 1; k <= 600; ++k) {
            int64_t end = k * 1'000'000'000 / 60;
            scene.Frame(end - previous);
            previous = end;
        }
        EXPECT_EQ(scene.fixedStepCount(), static_cast<int64_t>(10.0f / step + 0.5f)) << "step " << step;
    }
}
