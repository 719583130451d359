// Euler angles read back as they were set, also at and near a quarter turn of pitch, where a
// straight-down camera sits.
#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace {
float AngleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}
}  // namespace

TEST(EulerRoundTrip, AnglesReadBackAsSetIncludingAQuarterTurnOfPitch) {
    const fi::Vector3 cases[] = {{90, 0, 0}, {89.5f, 30, 0}, {60, 0, 0}, {0, 200, 0}, {-90, 45, 0},
                                 {30, 120, 15}, {0, 0, 0}, {10, 350, 5}};
    for (fi::Vector3 e : cases) {
        fi::Vector3 back = fi::Quaternion::Euler(e).eulerAngles();
        fi::Quaternion again = fi::Quaternion::Euler(back);
        fi::Quaternion want = fi::Quaternion::Euler(e);
        // Same rotation (q and -q are the same turn) ...
        float dot = again.x * want.x + again.y * want.y + again.z * want.z + again.w * want.w;
        EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-6f) << e.x << "," << e.y << "," << e.z;
        // ... and, away from the gimbal point, the same angles.
        if (std::fabs(std::fabs(e.x) - 90) > 1) {
            EXPECT_LT(AngleGap(back.x, e.x), 1e-3f);
            EXPECT_LT(AngleGap(back.y, e.y), 1e-3f);
            EXPECT_LT(AngleGap(back.z, e.z), 1e-3f);
        } else {
            EXPECT_LT(AngleGap(back.x, e.x), 1e-3f) << "pitch " << e.x << " read back as " << back.x;
        }
    }
}
