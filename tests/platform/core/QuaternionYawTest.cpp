// A turn about y alone, and the y angle alone, give the very bits the full Euler sums give: a carrier
// turns at every waypoint through these, and its rotation must not change by a bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "platform/core/Math.h"

namespace {

bool SameBits(const fi::Quaternion& a, const fi::Quaternion& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z) &&
           std::bit_cast<uint32_t>(a.w) == std::bit_cast<uint32_t>(b.w);
}
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

TEST(QuaternionYaw, IsEulerWithNoTurnAboutXAndZToTheBit) {
    const float table[] = {0.0f, -0.0f, 1e-30f, -1e-30f, 45, -45, 90, 180, 270, 359.999f, 360, -360, 720.5f,
                           12345.678f, -98765.4f, std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (float y : table)
        EXPECT_TRUE(SameBits(fi::Quaternion::Yaw(y), fi::Quaternion::Euler(0, y, 0))) << "yaw " << y;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(-1000.0f, 1000.0f);
    int differing = 0;
    for (int i = 0; i < 20000; ++i) {
        const float y = angle(random);
        if (!SameBits(fi::Quaternion::Yaw(y), fi::Quaternion::Euler(0, y, 0))) ++differing;
    }
    EXPECT_EQ(differing, 0);
}

TEST(QuaternionYaw, TheYAngleAloneIsEulerAnglesYToTheBit) {
    // Rotations a carrier's LookAt leaves under its segment holder, gimbal-locked ones (a quarter
    // turn of pitch either way), and quaternions that are not quite of unit length.
    std::vector<fi::Quaternion> cases = {fi::Quaternion::identity(), fi::Quaternion::Euler(90, 30, 0),
                                         fi::Quaternion::Euler(-90, 200, 10), fi::Quaternion::Euler(89.9999f, 5, 5),
                                         fi::Quaternion::Euler(0, 180, 0), {0, 1, 0, 0}, {0.5f, 0.5f, 0.5f, 0.5f},
                                         {0.0f, -0.0f, 0.0f, -1.0f}, {0.01f, 0.7f, -0.02f, 0.72f}};
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> degrees(-360.0f, 360.0f);
    for (int i = 0; i < 20000; ++i) {
        const fi::Vector3 dir{unit(random), unit(random) * 0.1f, unit(random)};
        const fi::Quaternion parent = fi::Quaternion::Euler(degrees(random), degrees(random), degrees(random));
        cases.push_back(parent.Inverse() * fi::Quaternion::LookRotation(dir));
        cases.push_back({unit(random), unit(random), unit(random), unit(random)});
    }
    int differing = 0;
    for (const fi::Quaternion& q : cases)
        if (!SameBits(q.eulerY(), q.eulerAngles().y)) ++differing;
    EXPECT_EQ(differing, 0) << "of " << cases.size();
    for (size_t i = 0; i < 9; ++i)
        EXPECT_TRUE(SameBits(cases[i].eulerY(), cases[i].eulerAngles().y)) << "table case " << i;
}

}  // namespace
