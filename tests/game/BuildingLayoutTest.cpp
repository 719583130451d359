// The game's names for a building's parts find the parts the test builder puts there, and a root
// missing part of its layout gives none instead of a wrong object.
#include <gtest/gtest.h>

#include "game/BuildingLayout.h"
#include "support/BuildingBuilder.h"

namespace fi::testing {
namespace {

TEST(BuildingLayout, TheGamesNamesFindTheBuildersPartsForEveryShape) {
    BuildingShape level;
    level.head = {0, 0, 0};
    level.raisedRouteGeometry = false;
    for (const BuildingShape& shape : {BuildingShape{}, level}) {
        Scene scene;
        const TestBuilding b = BuildBuilding(scene, "Factory_A", "Factory", {10, 0, 20}, shape);
        EXPECT_EQ(BuildingLayout::HeadOf(b.root->transform()), b.head);
        EXPECT_EQ(BuildingLayout::RouteAnchorOf(b.root->transform()), b.anchor);
        EXPECT_EQ(BuildingLayout::TouchPointOf(b.root->transform()), b.touchPoint);
        EXPECT_EQ(BuildingLayout::LaneMarkerOf(b.anchor, 0)->gameObject()->name, "Lane_0");
        EXPECT_EQ(BuildingLayout::LaneMarkerOf(b.anchor, 1)->gameObject()->name, "Lane_1");
        EXPECT_EQ(BuildingLayout::BaseOf(b.root->transform())->gameObject()->name, "Model");
        EXPECT_TRUE(BuildingLayout::IsBuildingTag(BuildingLayout::TouchPointOf(b.root->transform())->gameObject()->tag));
    }
}

// The builder's buildings have no stock or tiers: a factory restored among them must not take the
// drag line's route template for its stock and hide the template's segment holders.
TEST(BuildingLayout, AFixtureFactoryRestoredAtAnyStockLevelLeavesItsRouteTemplateWhole) {
    for (int stockLevel : {1, 2, 4}) {
        Scene scene;
        const TestBuilding b = BuildFactory(scene, "Factory_A", {0, 0, 0});
        b.factory->Stock_Lvl = stockLevel;
        b.factory->Loading();
        for (Transform* holder : b.routeGeometry->children())
            EXPECT_TRUE(holder->gameObject()->activeSelf()) << holder->gameObject()->name << " at stock level " << stockLevel;
        EXPECT_EQ(b.routeGeometry->childCount(), 4);
    }
}

TEST(BuildingLayout, ARootWithoutItsPartsGivesNone) {
    Scene scene;
    GameObject* bare = scene.CreateObject("Bare");
    GameObject* baseOnly = scene.CreateObject("BaseOnly");
    GameObject* base = scene.CreateObject("Base", baseOnly->transform());
    scene.CreateObject("Only child 0", base->transform());  // no head at child 1
    for (GameObject* root : {bare, baseOnly}) {
        EXPECT_EQ(BuildingLayout::HeadOf(root->transform()), nullptr) << root->name;
        EXPECT_EQ(BuildingLayout::RouteAnchorOf(root->transform()), nullptr) << root->name;
        EXPECT_EQ(BuildingLayout::TouchPointOf(root->transform()), nullptr) << root->name;
    }
    EXPECT_EQ(BuildingLayout::TouchPointOf(nullptr), nullptr);
    EXPECT_FALSE(BuildingLayout::IsBuildingTag("Untagged"));
}

}  // namespace
}  // namespace fi::testing
