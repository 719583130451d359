// The layout names walk child indices down from an object; a part missing anywhere on the way gives
// none, so the game warns about the scene instead of touching the wrong object.
#include <gtest/gtest.h>

#include <functional>

#include "game/BuildingLayout.h"
#include "game/LayoutPath.h"
#include "game/cities/CityLayout.h"
#include "game/production/FactoryLayout.h"
#include "game/routes/CargoLayout.h"
#include "game/routes/RouteLayout.h"
#include "game/routes/ShipLayout.h"
#include "game/ui/UpgradePanelLayout.h"
#include "support/BuildingBuilder.h"

namespace fi::testing {
namespace {

// Builds small object trees and checks what index paths resolve to on them. The first test drives
// PartAt directly, the second runs named lookups over a stub too shallow for them and over a null
// root, and the third checks route and cargo names against objects the test builder makes. Each
// test has its own scene, so a child's index follows from the order in which its siblings are
// created there.
TEST(LayoutPath, FollowsTheIndicesInOrderAndStopsAtAMissingStep) {
    Scene scene;
    GameObject* root = scene.CreateObject("Root");
    scene.CreateObject("A", root->transform());
    GameObject* b = scene.CreateObject("B", root->transform());
    scene.CreateObject("B0", b->transform());
    GameObject* b1 = scene.CreateObject("B1", b->transform());

    // With no indices there is no step to take, so the start itself is the answer.
    EXPECT_EQ(LayoutPath::PartAt(root->transform()), root->transform());
    // Index 1 picks B, the second child made, and index 1 below it picks B1. B has two children,
    // so the 2 in the next check is one past its end.
    EXPECT_EQ(LayoutPath::PartAt(root->transform(), 1, 1), b1->transform());
    EXPECT_EQ(LayoutPath::PartAt(root->transform(), 1, 2), nullptr);
    EXPECT_EQ(LayoutPath::PartAt(root->transform(), 0, 0), nullptr);  // A has no children
    // A negative index is a missing step; it does not count back from the last child.
    EXPECT_EQ(LayoutPath::PartAt(root->transform(), -1), nullptr);
    EXPECT_EQ(LayoutPath::PartAt(nullptr, 0, 0), nullptr);
}

TEST(LayoutPath, EveryLayoutNameOfAnObjectWithoutItsPartsGivesNone) {
    Scene scene;
    // One child under one child: deep enough to start every path, too shallow to end any.
    GameObject* stub = scene.CreateObject("Stub");
    scene.CreateObject("Only", stub->transform());
    Transform* t = stub->transform();
    // std::function gives the lambdas one type to share an array, and the lambdas supply the extra
    // level, slot or row number that some names take.
    const struct {
        const char* name;
        std::function<Transform*(Transform*)> part;
    } cases[] = {
        {"route anchor", [](Transform* r) { return BuildingLayout::RouteAnchorOf(r); }},
        {"touch point", [](Transform* r) { return BuildingLayout::TouchPointOf(r); }},
        {"stock root", [](Transform* r) { return FactoryLayout::StockRootOf(r); }},
        {"input-1 marker group", [](Transform* r) { return FactoryLayout::InputMarkerGroupOf(r, 1); }},
        {"input-2 marker group", [](Transform* r) { return FactoryLayout::InputMarkerGroupOf(r, 2); }},
        {"speed tier models", [](Transform* r) { return FactoryLayout::TierModelsOf(r); }},
        {"city level model", [](Transform* r) { return CityLayout::LevelModelOf(r, 1); }},
        {"city label anchor", [](Transform* r) { return CityLayout::LabelAnchorOf(r, 1); }},
        {"three-digit marker", [](Transform* r) { return CityLayout::ThreeDigitMarkerOf(r); }},
        {"carrier slot", [](Transform* r) { return RouteLayout::CarrierSlotOf(RouteLayout::GeometryOf(r), 0); }},
        {"stock marker group", [](Transform* r) { return CargoLayout::StockMarkerGroupOf(r); }},
        {"money effect", [](Transform* r) { return CargoLayout::MoneyEffectOf(r); }},
        {"ship marker group", [](Transform* r) { return ShipLayout::MarkerGroupOf(ShipLayout::LevelVariantOf(r, 2)); }},
        {"ship point", [](Transform* r) { return ShipLayout::PointAround(r, 0); }},
        {"cost preset", [](Transform* r) { return UpgradePanelLayout::CostPresetOf(r, 0); }},
        {"speed row place", [](Transform* r) { return UpgradePanelLayout::SpeedRowPlaceOf(r, 9); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.part(t), nullptr) << c.name;
        // The carrier slot and ship marker group cases pass one lookup's result into another, so
        // the outer name has to cope with whatever the inner one gives for a null root.
        EXPECT_EQ(c.part(nullptr), nullptr) << c.name;
    }
}

TEST(LayoutPath, TheRouteAndCargoNamesFindTheBuildersParts) {
    Scene scene;
    const TestBuilding b = BuildFactory(scene, "Factory_A", {0, 0, 0});
    EXPECT_EQ(RouteLayout::GeometryOf(b.liner->transform()), b.routeGeometry);
    // Slots count from 0 and the object names from 1, so slot 0 must be Transform_1.
    for (int k = 0; k < RouteLayout::kSegmentHolders; ++k)
        EXPECT_EQ(RouteLayout::CarrierSlotOf(b.routeGeometry, k)->gameObject()->name, "Transform_" + std::to_string(k + 1));

    GameObject* ship = BuildShipTemplate(scene, "Ship_Red", 5);
    // This has to be an ASSERT: the next line dereferences the result, and an EXPECT would carry
    // on into a null pointer.
    ASSERT_NE(CargoLayout::StockMarkerGroupOf(ship->transform()), nullptr);
    EXPECT_EQ(CargoLayout::StockMarkerGroupOf(ship->transform())->childCount(), 5);
    ASSERT_NE(CargoLayout::MoneyEffectOf(ship->transform()), nullptr);
    EXPECT_NE(CargoLayout::MoneyEffectOf(ship->transform())->gameObject()->GetComponent<ParticleSystem>(), nullptr);
}

}  // namespace
}  // namespace fi::testing
