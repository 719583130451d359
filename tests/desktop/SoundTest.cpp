// The synthesised sound effects the desktop and the browser play for the game's cues.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/shared/SoundSynth.h"

namespace fi::testing {
using namespace fi::desktop;
namespace {

// Synthesizes the cues and judges the raw samples: the parameterized test bounds the length,
// loudness and two ends of one cue at a time, and the plain test compares the cues in pairs.
class SoundEffects : public ::testing::TestWithParam<SoundCue> {};

TEST_P(SoundEffects, AreShortAudibleAndStartAndEndWithoutAClick) {
    std::vector<int16_t> s = SynthesizeCue(GetParam());
    ASSERT_FALSE(s.empty());
    double seconds = static_cast<double>(s.size()) / kSampleRate;
    EXPECT_GT(seconds, 0.02);
    EXPECT_LT(seconds, 0.6);
    int peak = 0;
    // Samples are widened to int first because the magnitude of -32768 does not fit an int16_t.
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 6000);
    EXPECT_LT(std::abs(static_cast<int>(s.front())), 1500);
    EXPECT_LT(std::abs(static_cast<int>(s.back())), 1500);
}

INSTANTIATE_TEST_SUITE_P(Cues, SoundEffects,
                         ::testing::Values(SoundCue::Tap, SoundCue::NewRoute, SoundCue::Sale, SoundCue::Purchase,
                                           SoundCue::LevelUp, SoundCue::Upgrade, SoundCue::TutorialStep));

TEST(SoundEffects, EachMomentSoundsDifferent) {
    // Starting b at a + 1 compares a pair once and leaves out a cue against itself.
    for (int a = 0; a < kSoundCueCount; ++a)
        for (int b = a + 1; b < kSoundCueCount; ++b)
            EXPECT_NE(SynthesizeCue(static_cast<SoundCue>(a)), SynthesizeCue(static_cast<SoundCue>(b))) << a << " " << b;
}

}  // namespace
}  // namespace fi::testing
