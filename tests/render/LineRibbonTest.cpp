// Lines drawn as flat ribbons: how wide they are, where they lie, and what they skip.
#include <gtest/gtest.h>

#include <cmath>

#include "render/LineRibbon.h"

namespace fi::testing {
using namespace fi::render;
namespace {

const Vector3 kLookingDown{0, -1, 0};
const Vector3 kTiltedView = Vector3{0, -1, 1}.normalized();

TEST(LineRibbon, AStraightRouteIsABandOfTheLinesWidthLyingFlatOnTheMap) {
    std::vector<FlatVertex> out;
    AppendLineRibbon(out, {{0, 0.5f, 0}, {10, 0.5f, 0}}, 2.0f, Color{0, 1, 0, 1}, kTiltedView);
    ASSERT_EQ(out.size(), 6u);
    float minZ = 1e9f, maxZ = -1e9f, minX = 1e9f, maxX = -1e9f;
    for (const FlatVertex& v : out) {
        EXPECT_FLOAT_EQ(v.y, 0.5f);  // flat, whatever the camera's tilt
        minZ = std::min(minZ, v.z), maxZ = std::max(maxZ, v.z);
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        EXPECT_FLOAT_EQ(v.g, 1.0f);
    }
    EXPECT_NEAR(maxZ - minZ, 2.0f, 1e-5);
    EXPECT_NEAR(minX, 0.0f, 1e-5);
    EXPECT_NEAR(maxX, 10.0f, 1e-5);
}

TEST(LineRibbon, ABendKeepsTheBandsWidthOnBothLegs) {
    std::vector<FlatVertex> out;
    AppendLineRibbon(out, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 1.0f, Color{}, kLookingDown);
    ASSERT_EQ(out.size(), 12u);
    // The second leg runs along z: its vertices at the far end sit 0.5 either side of x = 10.
    float a = out[6 + 2].x, b = out[6 + 5].x;  // far corners of the second quad
    EXPECT_NEAR(std::fabs(a - b), 1.0f, 1e-4);
    EXPECT_NEAR((a + b) / 2, 10.0f, 1e-4);
}

TEST(LineRibbon, ARisingStretchFacesTheCamera) {
    std::vector<FlatVertex> out;
    AppendLineRibbon(out, {{0, 0, 0}, {0, 10, 0}}, 1.0f, Color{}, Vector3{0, 0, 1});
    ASSERT_EQ(out.size(), 6u);
    for (const FlatVertex& v : out) EXPECT_NEAR(v.z, 0.0f, 1e-5);  // in the plane facing the camera
    float spread = 0;
    for (const FlatVertex& v : out) spread = std::max(spread, std::fabs(v.x));
    EXPECT_NEAR(spread, 0.5f, 1e-5);
}

TEST(LineRibbon, PointsWithoutLengthDrawNothingAndRepeatsAreSkipped) {
    std::vector<FlatVertex> out;
    AppendLineRibbon(out, {}, 1, Color{}, kLookingDown);
    AppendLineRibbon(out, {{1, 2, 3}}, 1, Color{}, kLookingDown);
    AppendLineRibbon(out, {{1, 2, 3}, {1, 2, 3}}, 1, Color{}, kLookingDown);
    EXPECT_TRUE(out.empty());
    AppendLineRibbon(out, {{0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {5, 0, 0}}, 1, Color{}, kLookingDown);
    EXPECT_EQ(out.size(), 6u);  // one segment
    for (const FlatVertex& v : out) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.z));
}

}  // namespace
}  // namespace fi::testing
