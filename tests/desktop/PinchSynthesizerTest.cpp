// The mouse wheel as a two-finger pinch.
#include <gtest/gtest.h>

#include "app/shared/PinchSynthesizer.h"

namespace fi::testing {
using namespace fi::desktop;
namespace {

// The frames a gesture produced, with the distance between its fingers at the start and at the
// end.
struct GestureRun {
    std::vector<std::vector<PointerInput>> frames;
    float firstSpread = 0, lastSpread = 0;
};

// Steps the gesture until it reports that it has ended, so p is inactive afterwards unless the
// guard ran out.
GestureRun Play(PinchSynthesizer& p) {
    GestureRun r;
    // The limit of 100 steps turns a gesture that never ends into a failed expectation instead of
    // a hang.
    for (int guard = 0; guard < 100 && p.active(); ++guard) r.frames.push_back(p.Step());
    // Signed distance along x from the first pointer to the second.
    auto spread = [](const std::vector<PointerInput>& f) { return f[1].position.x - f[0].position.x; };
    if (!r.frames.empty()) r.firstSpread = spread(r.frames.front());
    // Needs a second frame; with a single one lastSpread stays 0.
    if (r.frames.size() > 1) r.lastSpread = spread(r.frames.back());
    return r;
}

TEST(PinchSynthesizer, WheelUpSpreadsTwoFingersAroundTheCursorThenLiftsThem) {
    PinchSynthesizer p;
    p.Add(2, {500, 900}, 1080, 2340);
    GestureRun r = Play(p);
    ASSERT_GE(r.frames.size(), 3u);
    // Both fingers down in the first frame, one move each per frame, both up in the last.
    for (const auto& f : r.frames) ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(r.frames.front()[0].phase, PointerPhase::Down);
    EXPECT_EQ(r.frames.back()[1].phase, PointerPhase::Up);
    EXPECT_NE(r.frames.front()[0].id, r.frames.front()[1].id);
    // Leaves out the first and last frames, which are the press and the lift: with five frames it
    // checks 1, 2 and 3. Writing i + 1 on the left avoids subtracting from an unsigned size.
    for (size_t i = 1; i + 1 < r.frames.size(); ++i) EXPECT_EQ(r.frames[i][0].phase, PointerPhase::Move);
    // Two notches were added, so the fingers end two notch lengths further apart than they began.
    EXPECT_NEAR(r.lastSpread - r.firstSpread, 2 * PinchSynthesizer::kSpreadPerNotch, 1e-3);
    // Centred on the cursor all along.
    for (const auto& f : r.frames) {
        EXPECT_NEAR((f[0].position.x + f[1].position.x) / 2, 500, 1e-3);
        EXPECT_NEAR(f[0].position.y, 900, 1e-3);
    }
    EXPECT_FALSE(p.active());
}

// The second turn arrives after two steps, while the gesture is still running.
TEST(PinchSynthesizer, WheelDownBringsTheFingersTogetherAndMoreTurnsExtendTheGesture) {
    PinchSynthesizer p;
    p.Add(-1, {500, 900}, 1080, 2340);
    p.Step();
    p.Step();
    p.Add(-1, {10, 10}, 1080, 2340);  // the gesture keeps its centre
    GestureRun r = Play(p);
    // Both turns of -1 add up to two notches. The comparison uses kStartSpread because firstSpread
    // was measured only after two steps had already been taken.
    EXPECT_NEAR(r.lastSpread, PinchSynthesizer::kStartSpread - 2 * PinchSynthesizer::kSpreadPerNotch, 1e-3);
    EXPECT_NEAR(r.frames.back()[0].position.y, 900, 1e-3);
}

TEST(PinchSynthesizer, FingersStayOnTheScreenNearItsEdge) {
    PinchSynthesizer p;
    // With the cursor at x 5, a finger more than 5 pixels to its left would be off the screen.
    p.Add(3, {5, 5}, 400, 800);
    for (const auto& f : Play(p).frames)
        for (const PointerInput& e : f) {
            EXPECT_GE(e.position.x, 0);
            // The last pixel column of a 400 wide screen is 399.
            EXPECT_LE(e.position.x, 399);
        }
    EXPECT_TRUE(Play(p).frames.empty());  // nothing more after it ended
}

}  // namespace
}  // namespace fi::testing
