#pragma once
// The map the carrier benchmarks and the carriers' allocation tests build: blocks of 10 supplier and
// 25 consumer factories, every supplier with a route to every consumer of its block (1,000 carriers a
// block, each holding a cargo model), drawn through the ordinary route endpoint as the player draws
// them. Suppliers hold all the stock they will ever load; consumers take every delivery and make
// nothing, so the carriers run steady for as long as a test or benchmark wants.
#include <string>
#include <vector>

#include "game/production/FactorySC.h"
#include "game/routes/ConnectionController.h"
#include "game/routes/LineMoverObject.h"
#include "platform/core/Engine.h"
#include "support/BuildingBuilder.h"

namespace fi::testing {

constexpr int kBlockSuppliers = 10;
constexpr int kBlockConsumers = 25;
constexpr int kCarriersPerBlock = kBlockSuppliers * kBlockConsumers * 4;  // four cargo models a route
constexpr float kBlockWidth = 400;

// A factory as the map has it, the head and lanes level with the root.
inline TestBuilding LevelFactory(Scene& scene, const std::string& name, Vector3 at) {
    BuildingShape shape;
    shape.head = {0, 0, 0};
    shape.lane0 = {-1.5f, 0, 0};
    shape.lane1 = {1.5f, 0, 0};
    shape.liner = {0, 0, 0};
    shape.raisedRouteGeometry = false;
    return BuildFactory(scene, name, at, shape);
}

inline void AddCarrierBlock(Scene& scene, int block, GameObject* ship) {
    const float x0 = static_cast<float>(block) * kBlockWidth;
    const std::string tag = std::to_string(block) + "_";
    std::vector<TestBuilding> suppliers, consumers;
    for (int i = 0; i < kBlockSuppliers; ++i) {
        TestBuilding b = LevelFactory(scene, "Supplier_" + tag + std::to_string(i),
                                      {x0 + static_cast<float>(i % 5) * 30.0f, 0, static_cast<float>(i / 5) * 30.0f});
        b.factory->Ship_Model = ship;
        b.factory->ShipUpgradeCount = 3;  // four cargo models on every route
        b.factory->Value = 1e9f;
        suppliers.push_back(b);
    }
    for (int i = 0; i < kBlockConsumers; ++i) {
        TestBuilding b = LevelFactory(scene, "Consumer_" + tag + std::to_string(i),
                                      {x0 + static_cast<float>(i % 5) * 30.0f + 15, 0, static_cast<float>(i / 5) * 30.0f + 200});
        b.factory->One_Res = true;
        b.factory->ResStock_1 = 1e9f;
        b.factory->SetEnabled(false);  // takes deliveries, produces nothing
        for (const TestBuilding& s : suppliers) b.factory->NeedResourseBox.push_back(s.root);
        consumers.push_back(b);
    }
    // Each route drawn as the player draws it: a drag from the supplier onto the consumer.
    for (TestBuilding& s : suppliers)
        for (TestBuilding& c : consumers) {
            RaycastHit hit;
            const Vector3 p = c.root->transform()->position();
            s.endpoint->DragFinderVoid(Ray{{p.x, 500, p.z}, {0, -1, 0}}, hit, nullptr);
            s.endpoint->UpFinderVoid();
        }
}

// The ship template, the ground the drags land on, and `blocks` blocks side by side.
inline void BuildCarrierBlocks(Scene& scene, int blocks) {
    GameObject* ship = BuildShipTemplate(scene, "Ship_Red", 6);
    GameObject* ground = scene.CreateObject("Ground");
    ground->AddComponent<PlaneCollider>()->size = Vector2(kBlockWidth * static_cast<float>(blocks) * 2 + 1000, 5000);
    for (int block = 0; block < blocks; ++block) AddCarrierBlock(scene, block, ship);
}

// The carriers on a route (those with somewhere to go), in the scene's order.
inline std::vector<LineMoverObject*> RunningCarriers(Scene& scene) {
    std::vector<LineMoverObject*> carriers;
    scene.ForEachObject([&](GameObject* o) {
        if (auto* c = o->GetComponent<LineMoverObject>(); c && c->ActivePos) carriers.push_back(c);
    });
    return carriers;
}

}  // namespace fi::testing
