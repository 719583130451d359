// A few minutes of the soak run on the map players get: the random bot plays, quits and restarts, and
// after every frame no rule of the game is broken. freight-soak runs the same for 24 game hours.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SoakRun.h"
#include "game/GameTypes.h"
#include "support/DefaultMap.h"
#include "support/TempFolder.h"

namespace {

using fi::testing::kDefaultMap;

fi::SoakResult Soak(bool finishedTutorial, uint64_t seed, double minutes) {
    RegisterGameTypes();
    fi::testing::TempFolder folder;
    fi::SoakConfig config;
    config.scenePath = kDefaultMap;
    config.storePath = folder.File("store.prefs");
    config.gameHours = minutes / 60;
    config.seed = seed;
    config.finishedTutorial = finishedTutorial;
    config.restartsPerThousand = 30;  // restarts often enough to be seen in minutes
    config.progressEveryHours = 0;
    return fi::RunSoak(config);
}

void ExpectSound(const fi::SoakResult& r, double minutes, bool routesExpected) {
    ASSERT_TRUE(r.loaded) << r.error;
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.frames, static_cast<int64_t>(minutes * 60 * 60));
    EXPECT_EQ(r.failures, 0);
    for (const std::string& f : r.firstFailures) ADD_FAILURE() << f;
    // The bot did a bit of everything it can do.
    EXPECT_GT(r.actions.taps, 0);
    EXPECT_GT(r.actions.clicks, 0);
    EXPECT_GT(r.actions.drags, 0);
    EXPECT_GT(r.actions.pinches, 0);
    EXPECT_GT(r.actions.pans, 0);
    EXPECT_GT(r.actions.pauses, 0);
    EXPECT_GT(r.restarts, 0);
    // Routes were drawn, so the carrier checks had carriers to look at.
    if (routesExpected) {
        EXPECT_GT(r.mostCarriersOnRoutes, 0);
    }
}

TEST(SoakShort, FourMinutesAfterTheTutorialBreakNoRule) {
    ASSERT_TRUE(std::filesystem::exists(kDefaultMap)) << "the default map " << kDefaultMap << " is missing";
    ExpectSound(Soak(true, 7, 4), 4, true);
}

TEST(SoakShort, TwoMinutesFromAFreshInstallationBreakNoRule) {
    ASSERT_TRUE(std::filesystem::exists(kDefaultMap)) << "the default map " << kDefaultMap << " is missing";
    ExpectSound(Soak(false, 8, 2), 2, false);
}

}  // namespace
