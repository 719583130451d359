/*
 * Checks how a RotateSc turns its object, by running a scene for a number of frames and comparing
 * the transform before and after. Each test builds its object through MakeSpinner, reads any
 * starting axes or rotation, then calls Begin and Frames. The turn is tied to fixed steps, so
 * expected angles come from the scene's fixedStepCount, and the tests assert that count first,
 * since a scene that ran no fixed step would prove nothing.
 */
#include "game/util/RotateSc.h"

#include <gtest/gtest.h>

#include "UtilTestScene.h"

namespace fi::testing {
namespace {

constexpr float kTolerance = 1e-4f;

void ExpectNear(fi::Vector3 actual, fi::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

struct Spinner {
    fi::GameObject* object;
    RotateSc* rotate;
};

Spinner MakeSpinner(UtilScene& s, float speed, fi::Vector3 startEuler = {}) {
    fi::GameObject* obj = s.scene.CreateObject("Windmill");
    obj->transform()->SetLocalEulerAngles(startEuler);
    RotateSc* r = obj->AddComponent<RotateSc>();
    r->Speed = speed;
    return {obj, r};
}

TEST(RotateScTest, ZeroSpeedLeavesTheRotationExactlyAsItWas) {
    UtilScene s;
    Spinner sp = MakeSpinner(s, 0.0f, {10, 20, 30});
    // A copy taken before Begin, compared exactly and not within kTolerance: at speed zero even
    // rounding drift in the quaternion would fail.
    const fi::Quaternion before = sp.object->transform()->localRotation();
    s.scene.Begin();
    s.Frames(30);
    ASSERT_GT(s.scene.fixedStepCount(), 0);
    EXPECT_EQ(sp.object->transform()->localRotation(), before);
}

TEST(RotateScTest, TurnsBySpeedDegreesEveryFixedStepInThePositiveSenseAboutUp) {
    struct Case {
        float speed;
        fi::Vector3 forwardAfterOneStep;
    };
    // Left-handed, y up: a positive turn brings +z toward +x (clockwise seen from above).
    const Case cases[] = {{90.0f, {1, 0, 0}}, {-90.0f, {-1, 0, 0}}, {180.0f, {0, 0, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        UtilScene s;
        Spinner sp = MakeSpinner(s, c.speed);
        s.scene.fixedDeltaTime = 1.0f;  // one fixed step per second of frames: exactly one below
        s.scene.Begin();
        s.Frames(60);
        ASSERT_EQ(s.scene.fixedStepCount(), 1);
        ExpectNear(sp.object->transform()->forward(), c.forwardAfterOneStep);
    }
}

TEST(RotateScTest, TheRateFollowsTheFixedStepCountNotTheFrames) {
    UtilScene s;
    Spinner sp = MakeSpinner(s, 1.5f);
    s.scene.Begin();
    s.Frames(90);
    const int64_t steps = s.scene.fixedStepCount();
    ASSERT_GT(steps, 10);
    // At the default step of 20 ms, 90 frames are about 75 steps, so 1.5 * 75 = 112.5 degrees. The
    // expected value is not wrapped, so a longer run that passed 360 degrees (240 steps) would
    // need Repeat360.
    EXPECT_NEAR(sp.object->transform()->localEulerAngles().y, 1.5f * static_cast<float>(steps), 1e-2f);
}

TEST(RotateScTest, TurnsAboutItsOwnTiltedUpAxisWhichNeverChanges) {
    UtilScene s;
    Spinner sp = MakeSpinner(s, 7.0f, {30, 0, 20});
    const fi::Vector3 upBefore = sp.object->transform()->up();
    const fi::Vector3 forwardBefore = sp.object->transform()->forward();
    s.scene.Begin();
    s.Frames(45);
    ASSERT_GT(s.scene.fixedStepCount(), 5);
    ExpectNear(sp.object->transform()->up(), upBefore);
    // It did turn: the forward axis moved, staying square to the unchanged up axis.
    const fi::Vector3 forwardAfter = sp.object->transform()->forward();
    EXPECT_GT(std::fabs(forwardAfter.x - forwardBefore.x) + std::fabs(forwardAfter.z - forwardBefore.z), 0.1f);
    EXPECT_NEAR(fi::Vector3::Dot(forwardAfter, upBefore), 0.0f, kTolerance);
}

TEST(RotateScTest, TurnsUnderARotatedParentInItsOwnSpace) {
    UtilScene s;
    fi::GameObject* base = s.scene.CreateObject("Base");
    base->transform()->SetLocalEulerAngles({0, 0, 90});
    Spinner sp = MakeSpinner(s, 10.0f);
    // Passing false keeps the local rotation, so the child takes on the base's 90 degree tilt.
    // This must come before upBefore is read.
    sp.object->transform()->SetParent(base->transform(), false);
    const fi::Vector3 upBefore = sp.object->transform()->up();  // world up of the child: the parent's tilt
    s.scene.Begin();
    s.Frames(30);
    ASSERT_GT(s.scene.fixedStepCount(), 3);
    ExpectNear(sp.object->transform()->up(), upBefore);
    // About 25 steps in half a second give 250 degrees. Repeat360 keeps the comparison valid if
    // the run grows past 36 steps, where the raw product would exceed 360.
    EXPECT_NEAR(sp.object->transform()->localEulerAngles().y,
                fi::Mathf::Repeat360(10.0f * static_cast<float>(s.scene.fixedStepCount())), 1e-2f);
}

}  // namespace
}  // namespace fi::testing
