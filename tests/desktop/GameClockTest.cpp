// Game time on the desktop: steady, still while paused, no jump on resume; frame pacing.
#include <gtest/gtest.h>

#include "app/shared/GameClock.h"

namespace fi::testing {
using namespace fi::desktop;
namespace {

constexpr int64_t kMs = 1'000'000;

TEST(GameClock, MeasuresFramesAndStandsStillWhilePaused) {
    GameClock clock;
    EXPECT_EQ(clock.Tick(1000 * kMs), 0);
    EXPECT_EQ(clock.Tick(1016 * kMs), 16 * kMs);
    clock.Pause();
    EXPECT_EQ(clock.Tick(5000 * kMs), 0);
    // An hour minimised: the first frame after resuming is an ordinary one.
    clock.Resume(3'600'000 * kMs);
    EXPECT_EQ(clock.Tick(3'600'017 * kMs), 17 * kMs);
}

TEST(GameClock, ALongStallCountsAsAtMostAQuarterSecond) {
    GameClock clock;
    clock.Tick(0);
    EXPECT_EQ(clock.Tick(9000 * kMs), GameClock::kMaxStepNanos);
    EXPECT_EQ(clock.Tick(9010 * kMs), 10 * kMs);
}

TEST(GameClock, WithFixedFramesEveryFrameIsOneFrameLengthWhateverTheWallClock) {
    GameClock clock;
    const int64_t frame = 1'000'000'000 / 60;
    clock.UseFixedFrames(frame);
    // A busy machine drawing one frame a second and a fast one drawing 200 a second play alike.
    EXPECT_EQ(clock.Tick(0), frame);
    EXPECT_EQ(clock.Tick(1000 * kMs), frame);
    EXPECT_EQ(clock.Tick(1005 * kMs), frame);
    clock.Pause();
    EXPECT_EQ(clock.Tick(9000 * kMs), 0);
    clock.Resume(9000 * kMs);
    EXPECT_EQ(clock.Tick(60'000 * kMs), frame);
    // Back to the wall clock: measured from the last tick.
    clock.UseFixedFrames(0);
    EXPECT_EQ(clock.Tick(60'010 * kMs), 10 * kMs);
}

TEST(FramePacer, SpacesFramesAtItsPeriodAndDoesNotRaceAfterFallingBehind) {
    FramePacer pacer(16 * kMs);
    EXPECT_EQ(pacer.WaitNanos(0), 0);
    pacer.FrameStarted(0);
    EXPECT_EQ(pacer.WaitNanos(5 * kMs), 11 * kMs);
    pacer.FrameStarted(16 * kMs);
    // A slow frame: the next one may start at once, then the beat is taken from there.
    pacer.FrameStarted(100 * kMs);
    EXPECT_EQ(pacer.WaitNanos(101 * kMs), 15 * kMs);
    // A little late is absorbed into the beat, so the average stays at the period.
    pacer.FrameStarted(118 * kMs);
    EXPECT_EQ(pacer.WaitNanos(118 * kMs), 14 * kMs);
}

}  // namespace
}  // namespace fi::testing
