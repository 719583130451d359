// The carriers' fixed step runs for every slot of every route every step: in steady state it must not
// touch the heap. Counted with the test program's allocation counter.
#include <gtest/gtest.h>

#include "game/routes/RouteTestGame.h"
#include "support/AllocationCounter.h"

using fi::testing::Building;
using fi::testing::RouteTestGame;

TEST(LineMoverObjectAllocation, SteadyStateFixedStepsAllocateNothing) {
    RouteTestGame g;
    // Three supplier factories around one consumer; every route runs all four carriers with cargo,
    // loading at a well-stocked factory and unloading into the consumer's input.
    Building consumer = g.Factory("Factory_Consumer", {0, 0, 0});
    consumer.factory->One_Res = true;
    consumer.factory->ResStock_1 = 5;  // fills up quickly; later deliveries are taken and lost
    consumer.factory->SetEnabled(false);
    fi::GameObject* ship = g.MakeShipTemplate("Ship_Red", 8);
    const fi::Vector3 places[3] = {{30, 0, 0}, {0, 0, 30}, {-30, 0, -10}};
    std::vector<FactorySC*> suppliers;
    for (int i = 0; i < 3; ++i) {
        Building supplier = g.Factory("Factory_" + std::to_string(i), places[i]);
        supplier.factory->Ship_Model = ship;
        supplier.factory->ShipUpgradeCount = 3;  // four cargo models per route
        supplier.factory->Value = 1e6f;
        consumer.factory->NeedResourseBox.push_back(supplier.root);
        g.Drag(supplier, consumer);
        suppliers.push_back(supplier.factory);
    }
    ASSERT_EQ(g.Routes().size(), 3u);

    // The counter does see an allocation.
    {
        fi::testing::AllocationCounter counter;
        int* volatile probe = new int(1);
        delete probe;
        ASSERT_EQ(counter.count(), 1);
    }

    g.Steps(2000);  // every carrier has been round its loop: starts done, buffers at their size
    auto stockLeft = [&] {
        float sum = 0;
        for (FactorySC* f : suppliers) sum += f->Value;
        return sum;
    };
    const float stockBefore = stockLeft();
    const size_t fixedBefore = static_cast<size_t>(g.scene.fixedStepCount());
    long long allocations = 0;
    {
        fi::testing::AllocationCounter counter;
        for (int i = 0; i < 2000; ++i) g.scene.Frame(fi::testing::kFixedStepNanos);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(static_cast<size_t>(g.scene.fixedStepCount()) - fixedBefore, 2000u);
    EXPECT_LT(stockLeft(), stockBefore) << "the measured steps included load turns";
    EXPECT_FLOAT_EQ(consumer.factory->ResValue_1, 5.0f) << "and deliveries";
}
