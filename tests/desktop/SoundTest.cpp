// The synthesised sound effects, and how the desktop notices the moments that have one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/desktop/SoundCueWatcher.h"
#include "app/desktop/SoundSetting.h"
#include "app/desktop/SoundSynth.h"
#include "platform/store/MemoryPreferencesStore.h"

namespace fi::desktop {
namespace {

class SoundEffects : public ::testing::TestWithParam<SoundCue> {};

TEST_P(SoundEffects, AreShortAudibleAndStartAndEndWithoutAClick) {
    std::vector<int16_t> s = SynthesizeCue(GetParam());
    ASSERT_FALSE(s.empty());
    double seconds = static_cast<double>(s.size()) / kSampleRate;
    EXPECT_GT(seconds, 0.02);
    EXPECT_LT(seconds, 0.6);
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 6000);
    EXPECT_LT(std::abs(static_cast<int>(s.front())), 1500);
    EXPECT_LT(std::abs(static_cast<int>(s.back())), 1500);
}

INSTANTIATE_TEST_SUITE_P(Cues, SoundEffects,
                         ::testing::Values(SoundCue::Tap, SoundCue::NewRoute, SoundCue::Sale, SoundCue::Purchase));

TEST(SoundEffects, EachMomentSoundsDifferent) {
    for (int a = 0; a < kSoundCueCount; ++a)
        for (int b = a + 1; b < kSoundCueCount; ++b)
            EXPECT_NE(SynthesizeCue(static_cast<SoundCue>(a)), SynthesizeCue(static_cast<SoundCue>(b))) << a << " " << b;
}

SceneFigures Figures(int links, float money, float income = 60) {
    SceneFigures f;
    f.hasRoutes = true;
    f.routeLinks = links;
    f.hasMoney = true;
    f.money = money;
    f.income = income;
    return f;
}

struct WatchCase {
    const char* name;
    SceneFigures before, after;
    std::vector<SoundCue> expected;
};

class SoundCueWatching : public ::testing::TestWithParam<WatchCase> {};

TEST_P(SoundCueWatching, TellsTheMomentFromTheChange) {
    SoundCueWatcher w;
    EXPECT_TRUE(w.Observe(GetParam().before).empty());  // the first look is the baseline
    EXPECT_EQ(w.Observe(GetParam().after), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SoundCueWatching,
    ::testing::Values(WatchCase{"nothing", Figures(2, 100), Figures(2, 100), {}},
                      WatchCase{"income_step_is_no_sale", Figures(2, 100), Figures(2, 101), {}},
                      WatchCase{"new_route", Figures(2, 100), Figures(4, 101), {SoundCue::NewRoute}},
                      WatchCase{"sale", Figures(2, 100), Figures(2, 125), {SoundCue::Sale}},
                      WatchCase{"purchase", Figures(2, 500), Figures(2, 200), {SoundCue::Purchase}},
                      WatchCase{"route_and_sale_together", Figures(0, 0), Figures(2, 50), {SoundCue::NewRoute, SoundCue::Sale}},
                      WatchCase{"no_controller", SceneFigures{}, SceneFigures{}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundCueWatcher, RoutesRestoredAtStartAreNotNew) {
    SoundCueWatcher w;
    EXPECT_TRUE(w.Observe(Figures(6, 1000)).empty());
    EXPECT_TRUE(w.Observe(Figures(6, 1001)).empty());
}

TEST(SoundCueWatcher, LeavesAMomentToTheGameOnceTheGameAnnouncesIt) {
    SoundCueWatcher w;
    w.Observe(Figures(0, 100));
    w.AnnouncedByGame(SoundCue::NewRoute);
    EXPECT_EQ(w.Observe(Figures(2, 300)), (std::vector<SoundCue>{SoundCue::Sale}));
    EXPECT_TRUE(w.LeftToGame(SoundCue::NewRoute));
    EXPECT_FALSE(w.LeftToGame(SoundCue::Sale));
}

TEST(SoundSetting, FollowsTheStoresSoundKeyAndIsOnForANewPlayer) {
    MemoryPreferencesStore store;
    EXPECT_TRUE(SoundSettingOn(store));
    store.SetInt("Sound", 0);
    EXPECT_FALSE(SoundSettingOn(store));
    store.SetInt("Sound", 1);
    EXPECT_TRUE(SoundSettingOn(store));
    store.SetString("Sound", "0");  // not an int: read as missing
    EXPECT_TRUE(SoundSettingOn(store));
}

Touch At(int id, Vector2 p, TouchPhase phase, Vector2 delta = {}) {
    Touch t;
    t.fingerId = id;
    t.position = p;
    t.phase = phase;
    t.deltaPosition = delta;
    return t;
}

TEST(SoundCueWatcher, ALoneTouchEndingWhereItBeganIsATap) {
    // Between frames an ended touch is simply no longer listed.
    SoundCueWatcher w;
    EXPECT_FALSE(w.ObserveTouches({At(0, {100, 100}, TouchPhase::Began)}, 10));
    EXPECT_FALSE(w.ObserveTouches({At(0, {104, 103}, TouchPhase::Moved, {4, 3})}, 10));
    EXPECT_TRUE(w.ObserveTouches({}, 10));
    EXPECT_FALSE(w.ObserveTouches({}, 10));
    // Seen ending while still listed counts once.
    w.ObserveTouches({At(3, {50, 50}, TouchPhase::Began)}, 10);
    EXPECT_TRUE(w.ObserveTouches({At(3, {50, 50}, TouchPhase::Ended)}, 10));
    EXPECT_FALSE(w.ObserveTouches({}, 10));
}

TEST(SoundCueWatcher, DragsAndPinchesAreNoTaps) {
    SoundCueWatcher w;
    w.ObserveTouches({At(0, {100, 100}, TouchPhase::Began)}, 10);
    w.ObserveTouches({At(0, {160, 100}, TouchPhase::Moved)}, 10);
    w.ObserveTouches({At(0, {101, 100}, TouchPhase::Moved)}, 10);
    EXPECT_FALSE(w.ObserveTouches({}, 10));
    // Two fingers that barely move and lift one after the other: a pinch, not two taps.
    w.ObserveTouches({At(1, {100, 100}, TouchPhase::Began), At(2, {300, 100}, TouchPhase::Began)}, 10);
    EXPECT_FALSE(w.ObserveTouches({At(2, {301, 100}, TouchPhase::Moved)}, 10));
    EXPECT_FALSE(w.ObserveTouches({}, 10));
    // Once the game announces taps itself, the watcher leaves them to it.
    w.AnnouncedByGame(SoundCue::Tap);
    w.ObserveTouches({At(4, {10, 10}, TouchPhase::Began)}, 10);
    EXPECT_FALSE(w.ObserveTouches({}, 10));
}

}  // namespace
}  // namespace fi::desktop
