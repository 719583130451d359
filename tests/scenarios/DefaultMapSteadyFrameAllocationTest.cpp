// A steady frame of the map players get, past the tutorial, with a route delivering to a city:
// carriers loading and unloading, the city counting and storing its units, money and labels going
// up. None of it may touch the heap (on a phone that is where frame hitches come from).
#include <gtest/gtest.h>

#include "support/DefaultMapSession.h"
#include "game/cities/CityController.h"
#include "game/flow/GameController.h"
#include "platform/store/FilePreferencesStore.h"
#include "support/TempFolder.h"
#include "support/AllocationCounter.h"

namespace fi::testing {
namespace {

TEST(DefaultMapSteadyFrameAllocation, DeliveriesToACityAllocateNothing) {
    ASSERT_TRUE(std::filesystem::exists(kDefaultMap)) << "the default map " << kDefaultMap << " is missing";
    fi::testing::TempFolder dir;
    const std::string store = dir.File("store");
    {
        FilePreferencesStore finished(store);  // a player who has been through the tutorial
        finished.SetInt("Obuch", 1);
        finished.SetInt("ConsentAccept", 1);
        ASSERT_TRUE(finished.Save());
    }
    DefaultMapSession s(store);
    ASSERT_TRUE(s.loaded());
    ASSERT_TRUE(s.RunUntil([&] { return !s.Shown("Canvas/LoadingMenu"); }, 5.0)) << "the loading screen never ended";
    ASSERT_TRUE(s.Drag("Factory_Red_0", "City_Port"));
    ASSERT_NE(s.scene().Find("Factory_Red_0_to_City_Port"), nullptr) << "the route was not made";
    auto* port = s.Get<CityController>("City_Port");
    auto* gc = s.Get<GameController>("GameController");
    ASSERT_TRUE(port && gc);
    const PreferencesStore& prefs = s.host.store();
    // Warm up: the first deliveries have written the port's counter, every buffer has its size.
    ASSERT_TRUE(s.RunUntil([&] { return prefs.HasKey("res_Red_City_Port"); }, 120.0)) << "no delivery reached the port";
    s.Seconds(60);

    const int32_t deliveredBefore = port->ObuchInt;
    const float moneyBefore = gc->Money;
    long long allocations = 0;
    {
        fi::testing::AllocationCounter counter;
        s.Frames(60 * 60);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(port->ObuchInt, deliveredBefore) << "the minute measured had deliveries";
    EXPECT_GT(gc->Money, moneyBefore);
}

}  // namespace
}  // namespace fi::testing
