/*
 * Checks that the simulated service set carries a sound service that records cues, and that the
 * recorder counts over its whole life while keeping just the newest kRecent cues in order.
 */
#include "platform/services/RecordingSoundService.h"

#include <gtest/gtest.h>

#include "platform/services/Services.h"

namespace fi::testing {
namespace {

TEST(RecordingSoundServiceTest, TheSimulatedServicesRecordSounds) {
    Services services = Services::MakeSimulated();
    ASSERT_NE(dynamic_cast<RecordingSoundService*>(services.sound.get()), nullptr);
}

TEST(RecordingSoundServiceTest, CountsEveryCueAndGivesTheRecentOnesInOrder) {
    RecordingSoundService rec;
    rec.Play(SoundCue::NewRoute);
    rec.Play(SoundCue::Sale);
    rec.Play(SoundCue::Sale);
    EXPECT_EQ(rec.Count(SoundCue::Sale), 2u);
    EXPECT_EQ(rec.Count(SoundCue::Tap), 0u);
    // The argument is how many cues to skip from the start: of the three played, Since(1) leaves
    // out NewRoute and Since(3) leaves nothing.
    EXPECT_EQ(rec.Since(1), (std::vector<SoundCue>{SoundCue::Sale, SoundCue::Sale}));
    EXPECT_TRUE(rec.Since(3).empty());

    // Past the window the counts go on and the order keeps the newest cues.
    for (size_t i = 0; i < RecordingSoundService::kRecent; ++i) rec.Play(SoundCue::Tap);
    rec.Play(SoundCue::LevelUp);
    // Three early cues, kRecent taps and one LevelUp make kRecent + 4. The window then holds
    // kRecent - 1 taps and the LevelUp, so both sales have left it but still count.
    EXPECT_EQ(rec.Total(), RecordingSoundService::kRecent + 4);
    std::vector<SoundCue> recent = rec.Since(0);
    ASSERT_EQ(recent.size(), RecordingSoundService::kRecent);
    EXPECT_EQ(recent.back(), SoundCue::LevelUp);
    EXPECT_EQ(recent.front(), SoundCue::Tap);
    EXPECT_EQ(rec.Count(SoundCue::Sale), 2u);
}

}  // namespace
}  // namespace fi::testing
