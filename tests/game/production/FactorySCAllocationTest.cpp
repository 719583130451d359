// A late-game factory with two inputs, fed by a blue and a yellow route and producing from both, runs
// every frame: its deliveries and its marker rows must not touch the heap.
#include <gtest/gtest.h>

#include <string>

#include "game/routes/RouteTestGame.h"
#include "support/AllocationCounter.h"

using fi::testing::Building;
using fi::testing::RouteTestGame;

namespace {

std::vector<fi::GameObject*> MarkerRow(fi::Scene& scene, fi::GameObject* under, const std::string& name, int n) {
    fi::GameObject* row = scene.CreateObject(name, under->transform());
    std::vector<fi::GameObject*> markers;
    for (int i = 0; i < n; ++i) {
        markers.push_back(scene.CreateObject(name + "_" + std::to_string(i), row->transform()));
        markers.back()->SetActive(false);
    }
    return markers;
}

}  // namespace

TEST(FactorySCAllocation, FedTwoInputFactorySteadyFramesAllocateNothing) {
    RouteTestGame g;
    Building consumer = g.Factory("Factory_TwoInputs", {0, 0, 0});
    FactorySC* f = consumer.factory;
    // Set up as Loading would leave a two-input factory: small input rows that fill and empty as
    // carriers deliver and production draws on them, and an output row.
    f->Two_Res = true;
    f->ResStock_1 = 4;
    f->ResStock_2 = 4;
    f->KursResoursa = 1;
    f->Speed = 6;  // a tenth of a unit of each input per production step
    f->Stock = 1e9f;
    f->Resourse_Box_1 = MarkerRow(g.scene, consumer.root, "InputBlue", 4);
    f->Resourse_Box_2 = MarkerRow(g.scene, consumer.root, "InputYellow", 4);
    f->Stock_Box = MarkerRow(g.scene, consumer.root, "Output", 8);

    const char* cargos[2] = {"Ship_Blue", "Ship_Yellow"};
    const fi::Vector3 places[2] = {{30, 0, 0}, {0, 0, 30}};
    for (int i = 0; i < 2; ++i) {
        Building supplier = g.Factory(std::string("Factory_") + cargos[i], places[i]);
        supplier.factory->Ship_Model = g.MakeShipTemplate(cargos[i], 6);
        supplier.factory->ShipUpgradeCount = 3;  // four cargo models on the route
        supplier.factory->Value = 1e6f;
        supplier.factory->SetEnabled(false);  // a full store to load from, nothing produced
        f->NeedResourseBox.push_back(supplier.root);
        g.Drag(supplier, consumer);
    }
    ASSERT_EQ(g.Routes().size(), 2u);

    g.Steps(2000);  // every carrier round its loop at least once: buffers at their size
    const float producedBefore = f->Value;
    long long allocations = 0;
    {
        fi::testing::AllocationCounter counter;
        for (int i = 0; i < 3000; ++i) g.scene.Frame(fi::testing::kFixedStepNanos);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    // An input row holds four units and production draws 0.1 of each per step, so output gained over
    // the window is more than the rows held at its start: both cargos were delivered during it.
    EXPECT_GT(f->Value - producedBefore, 8.0f);
}
