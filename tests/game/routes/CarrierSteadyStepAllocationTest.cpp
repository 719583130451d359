// The carriers' fixed step at the sizes the carrier benchmarks measure: blocks of 10 supplier and 25
// consumer factories, every supplier with a route to every consumer of its block (1,000 carriers a
// block, every one holding a cargo model), drawn through the ordinary route endpoint. Once every
// carrier has been round its loop, whole frames of one fixed step each must not touch the heap at any
// size. The 40,000-carrier map is the largest the benchmarks build; it builds and runs here in about
// a second. Counted with the test program's allocation counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/production/FactorySC.h"
#include "game/routes/ConnectionController.h"
#include "game/routes/LineMoverObject.h"
#include "platform/core/Engine.h"
#include "support/AllocationCounter.h"
#include "support/BuildingBuilder.h"
#include "support/Frames.h"

namespace fi::testing {
namespace {

constexpr int kSuppliers = 10;  // per block
constexpr int kConsumers = 25;
constexpr float kBlockWidth = 400;

TestBuilding LevelFactory(Scene& scene, const std::string& name, Vector3 at) {
    BuildingShape shape;
    shape.head = {0, 0, 0};
    shape.lane0 = {-1.5f, 0, 0};
    shape.lane1 = {1.5f, 0, 0};
    shape.liner = {0, 0, 0};
    shape.raisedRouteGeometry = false;
    return BuildFactory(scene, name, at, shape);
}

// Suppliers with all the stock they will ever load; consumers taking every delivery, making nothing.
void AddBlock(Scene& scene, int block, GameObject* ship) {
    const float x0 = static_cast<float>(block) * kBlockWidth;
    const std::string tag = std::to_string(block) + "_";
    std::vector<TestBuilding> suppliers;
    for (int i = 0; i < kSuppliers; ++i) {
        TestBuilding b = LevelFactory(scene, "Supplier_" + tag + std::to_string(i),
                                      {x0 + static_cast<float>(i % 5) * 30.0f, 0, static_cast<float>(i / 5) * 30.0f});
        b.factory->Ship_Model = ship;
        b.factory->ShipUpgradeCount = 3;  // four cargo models on every route
        b.factory->Value = 1e9f;
        suppliers.push_back(b);
    }
    for (int i = 0; i < kConsumers; ++i) {
        TestBuilding c = LevelFactory(scene, "Consumer_" + tag + std::to_string(i),
                                      {x0 + static_cast<float>(i % 5) * 30.0f + 15, 0, static_cast<float>(i / 5) * 30.0f + 200});
        c.factory->One_Res = true;
        c.factory->ResStock_1 = 1e9f;
        c.factory->SetEnabled(false);
        for (const TestBuilding& s : suppliers) c.factory->NeedResourseBox.push_back(s.root);
        const Vector3 p = c.root->transform()->position();
        for (TestBuilding& s : suppliers) {
            RaycastHit hit;
            s.endpoint->DragFinderVoid(Ray{{p.x, 500, p.z}, {0, -1, 0}}, hit, nullptr);
            s.endpoint->UpFinderVoid();
        }
    }
}

class CarrierSteadyStep : public ::testing::TestWithParam<int> {};

TEST_P(CarrierSteadyStep, WholeFramesOfCarriersAllocateNothingAtEverySize) {
    const int blocks = GetParam();
    Scene scene;
    scene.MakeCurrent();
    GameObject* ship = BuildShipTemplate(scene, "Ship_Red", 6);
    GameObject* ground = scene.CreateObject("Ground");
    ground->AddComponent<PlaneCollider>()->size = Vector2(kBlockWidth * static_cast<float>(blocks) * 2 + 1000, 5000);
    for (int block = 0; block < blocks; ++block) AddBlock(scene, block, ship);
    scene.Frame(kFrameOfOneFixedStep);
    std::vector<LineMoverObject*> carriers;
    scene.ForEachObject([&](GameObject* o) {
        if (auto* c = o->GetComponent<LineMoverObject>(); c && c->ActivePos) carriers.push_back(c);
    });
    ASSERT_EQ(carriers.size(), static_cast<size_t>(blocks * kSuppliers * kConsumers * 4)) << "not every route was drawn";

    RunFrames(scene, 1500, kFrameOfOneFixedStep);  // every carrier round its loop: lists at their size
    std::vector<Vector3> before;
    for (const LineMoverObject* c : carriers) before.push_back(c->transform()->position());
    const int64_t stepsBefore = scene.fixedStepCount();
    long long allocations = 0;
    {
        AllocationCounter counter;
        RunFrames(scene, 1500, kFrameOfOneFixedStep);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(scene.fixedStepCount() - stepsBefore, 1500);
    size_t moved = 0;
    for (size_t i = 0; i < carriers.size(); ++i) moved += carriers[i]->transform()->position() != before[i] ? 1 : 0;
    EXPECT_GT(moved, carriers.size() / 2) << "the measured frames moved the carriers";
}

INSTANTIATE_TEST_SUITE_P(Carriers, CarrierSteadyStep, ::testing::Values(1, 4, 10, 40),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param * kSuppliers * kConsumers * 4);
                         });

}  // namespace
}  // namespace fi::testing
