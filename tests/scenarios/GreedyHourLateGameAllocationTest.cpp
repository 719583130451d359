// The late game of the default map: the game the greedy bot's hour leaves (every plot bought, every
// route it drew carrying goods, cities levelling up), played on from its store file. What happens for
// the first time after the start allocates once (a route's first delivery enters the statistics, a
// store key is written for the first time, an animator reads its clips on its first tick); after five
// minutes of that, ten more minutes of frames must not touch the heap while money keeps coming in.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/flow/GameController.h"
#include "support/AllocationCounter.h"
#include "support/DefaultMapSession.h"
#include "support/GreedyHour.h"
#include "support/TempFolder.h"

namespace fi::testing {
namespace {

#ifdef FREIGHT_GREEDY_HOUR_DIR
TEST(GreedyHourLateGameAllocation, TheHoursGamePlaysOnForMinutesWithoutTouchingTheHeap) {
    ASSERT_TRUE(GreedyHourPlayed());
    TempFolder dir;
    const std::string store = dir.File("store");
    std::filesystem::copy_file(GreedyHourStore(), store);  // the game saves as it plays
    DefaultMapSession s(store);
    ASSERT_TRUE(s.loaded());
    ASSERT_TRUE(s.RunUntil([&] { return !s.Shown("Canvas/LoadingMenu"); }, 5.0)) << "the loading screen never ended";
    auto* gc = s.Get<GameController>("GameController");
    ASSERT_NE(gc, nullptr);
    s.Seconds(5 * 60);

    const float moneyBefore = gc->Money;
    long long allocations = 0;
    {
        AllocationCounter counter;
        s.Seconds(10 * 60);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0) << "heap allocations in ten minutes of the late game";
    EXPECT_GT(gc->Money, moneyBefore) << "the routes kept delivering";
}
#endif

}  // namespace
}  // namespace fi::testing
