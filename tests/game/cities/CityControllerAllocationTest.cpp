// A city's level-up in a long game must not touch the heap: a late map levels many cities, and on a
// phone allocations are where frame hitches come from. The stored keys a level-up writes exist after
// the first one (a new key is the store's own allocation), so a second and later level-up, and the
// deliveries that lead to it, allocate nothing. Counted with the test program's allocation counter.
#include <gtest/gtest.h>

#include "game/cities/CityTestScene.h"
#include "support/AllocationCounter.h"

namespace fi::testing {
namespace {

TEST(CityLevelAllocation, DeliveriesAndTheLevelUpsAfterTheFirstAllocateNothing) {
    CityTestScene m;
    City city = m.AddCity("City_Of_The_Northern_Archipelago", {0, 0, 0});
    m.Start();
    m.store.listWrites = false;  // the test's own list of written keys would allocate
    // Level 1 to 2 writes the level key and the counters' keys for the first time.
    m.Deliver(city, kRed, 10);
    m.Deliver(city, kBlue, 5);
    ASSERT_EQ(city.sc->City_Lvl, 2);
    fi::GameObject* red = m.cargo.at(kRed);  // looked up outside the counted deliveries
    fi::GameObject* blue = m.cargo.at(kBlue);

    // Demands at level 2 are 20 and 10, at level 3 30 and 15, at level 4 40 and 20 (reaching three
    // digits at level 5 moves the labels, which allocates nothing either).
    struct Step {
        int red, blue, levelAfter;
    };
    for (const Step& step : {Step{20, 10, 3}, Step{30, 15, 4}, Step{40, 20, 5}}) {
        SCOPED_TRACE("to level " + std::to_string(step.levelAfter));
        long long allocations;
        {
            AllocationCounter counter;
            for (int i = 0; i < step.red; ++i) city.sc->DostavkaResursaVoid(red);
            for (int i = 0; i < step.blue; ++i) city.sc->DostavkaResursaVoid(blue);
            allocations = counter.count();
        }
        ASSERT_EQ(city.sc->City_Lvl, step.levelAfter);
        EXPECT_EQ(allocations, 0);
        EXPECT_EQ(m.Stored("City_LvlCity_Of_The_Northern_Archipelago"), step.levelAfter);
    }
    EXPECT_EQ(city.sc->Lvl_Text->text, "Level 5");
    EXPECT_EQ(city.sc->Next_Level_Text->text, "max");
}

}  // namespace
}  // namespace fi::testing
