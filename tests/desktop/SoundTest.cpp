// The synthesised sound effects, and how the desktop notices the moments that have one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/desktop/SoundCueWatcher.h"
#include "app/desktop/SoundSynth.h"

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

}  // namespace
}  // namespace fi::desktop
