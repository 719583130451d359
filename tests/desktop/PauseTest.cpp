// Pausing when the window is out of play: which window events pause, and that the game's time goes
// on from where it stopped, with the store saved at the pause.
#include <gtest/gtest.h>

#include "app/shared/GameClock.h"
#include "app/desktop/WindowFocus.h"
#include "game/GameTypes.h"
#include "platform/host/GameHost.h"
#include "platform/store/PreferencesStore.h"
#include "support/TempFolder.h"

namespace fi::testing {
using namespace fi::desktop;
namespace {

using E = WindowFocus::Event;

// One sequence of window events, in order, and whether the game should be paused after the last of
// them.
struct FocusCase {
    const char* name;
    std::vector<E> events;
    bool paused;
};

class WindowFocusPauses : public ::testing::TestWithParam<FocusCase> {};

// Only the state after the whole sequence is compared, not the steps in between.
TEST_P(WindowFocusPauses, OnlyWhileTheWindowIsOutOfPlay) {
    WindowFocus f;
    for (E e : GetParam().events) f.On(e);
    EXPECT_EQ(f.wantsPause(), GetParam().paused);
}

// Focus and minimising count separately, and both must be in order before play goes on. Focus
// regained while minimised still pauses, and so does a restored window that has not got its focus
// back.
INSTANTIATE_TEST_SUITE_P(
    Events, WindowFocusPauses,
    ::testing::Values(FocusCase{"nothing", {}, false}, FocusCase{"focus_lost", {E::FocusLost}, true},
                      FocusCase{"focus_back", {E::FocusLost, E::FocusGained}, false},
                      FocusCase{"minimised", {E::Minimised}, true},
                      FocusCase{"focused_but_still_minimised", {E::Minimised, E::FocusLost, E::FocusGained}, true},
                      FocusCase{"restored_but_not_focused", {E::FocusLost, E::Minimised, E::Restored}, true},
                      FocusCase{"restored_and_focused", {E::FocusLost, E::Minimised, E::Restored, E::FocusGained}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Drives the host and the clock together by hand, with a made-up wall time, so an hour passes
// without waiting.
TEST(DesktopPause, AnHourAwayNeitherRunsFramesNorMovesTheGameClockAndThePauseSaves) {
    testing::TempFolder folder;
    const std::string store = folder.Path() + "/store";
    RegisterGameTypes();
    GameHost host;
    GameHostConfig config;
    config.storePath = store;
    std::string error;
    ASSERT_TRUE(host.LoadFromString(config, R"({"objects": [{"name": "Main Camera", "components": {"Camera": {}}}]})",
                                    "pause.json", error))
        << error;
    const int64_t ms = 1'000'000;
    GameClock clock;
    int64_t now = 5000 * ms;
    // The wall time moves on even while paused, but the clock is ticked only when the host runs,
    // so a paused frame reaches neither the clock nor the scene.
    auto frame = [&] {
        now += 16 * ms;
        if (!host.paused()) host.scene().Frame(clock.Tick(now));
    };
    for (int i = 0; i < 60; ++i) frame();
    const double before = host.scene().time();
    const int64_t framesBefore = host.scene().frameCount();
    host.store().SetInt("Money", 42);

    // Focus lost: as the desktop does it.
    clock.Pause();
    host.SetPaused(true);
    // Checked while the host is still running, so the save must come from the pause and not from
    // shutdown.
    EXPECT_TRUE(std::filesystem::exists(store));
    now += 3'600'000 * ms;
    frame();
    EXPECT_EQ(host.scene().frameCount(), framesBefore);
    host.SetPaused(false);
    // Resume takes the wall time after the hour away, so the next tick measures from there and not
    // from before the pause.
    clock.Resume(now);
    frame();
    // One frame of 16 ms after resuming is 0.016 s; any of the hour leaking in would show here.
    EXPECT_NEAR(host.scene().time() - before, 0.016, 1e-9);
}

}  // namespace
}  // namespace fi::testing
