// Fleet growth: routes handed to the loading factory and the cargo models put into their carrier slots.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "game/production/FactorySCFixture.h"
#include "game/production/FactorySCRouteFixture.h"

using namespace fi::testing;

namespace {

// Tests here call the factory directly and never begin the scene or run a frame, so everything
// checked is the immediate result of Loading, LineCreate or UpgradeVoid. A test first builds a
// factory, then hands it routes, and reads the outcome from the carrier slots of each RouteRig.
class FactoryFleet : public ::testing::Test {
protected:
    // Made current before a test body builds its first object in the scene.
    void SetUp() override { scene.MakeCurrent(); }

    // A restored factory making Red goods, with an optional saved carrier level.
    FactoryRig Factory(int savedShipLvl = 0) {
        // The key is "Ship_Lvl" followed by the object name, so it has to match o.name below, and
        // it has to be stored before Loading reads it. With 0 no key is written and the factory
        // starts at carrier level 1.
        if (savedShipLvl > 0) scene.prefs->SetInt("Ship_LvlFactory_Red_3", savedShipLvl);
        FactoryOptions o;
        o.name = "Factory_Red_3";
        FactoryRig rig = BuildFactory(scene, o);
        // LineCreate clones this template into the slots, so it has to be set before a route is
        // handed over. Its three stock markers are the three that a carrier later collects.
        rig.factory->Ship_Model = BuildShipTemplate(scene, "Ship_Red", 3);
        rig.factory->Loading();
        return rig;
    }
    // The name starts with the factory's own object name, followed by "_to_" and the destination.
    RouteRig Route(const std::string& to = "City_1") { return BuildRoute(scene, "Factory_Red_3_to_" + to); }

    fi::Scene scene;
};

}  // namespace

TEST_F(FactoryFleet, FirstRouteAtCarrierLevelOneGetsOneCargoModelAtTheLoadingPoint) {
    FactoryRig f = Factory();
    RouteRig r = Route();
    f.factory->LineCreate(r.route);

    EXPECT_EQ(f.factory->ShipUpgradeCount, 1);
    EXPECT_EQ(f.factory->LinesCount, 1);
    ASSERT_EQ(f.factory->Lines.size(), 1u);
    EXPECT_EQ(f.factory->Lines[0], r.route);
    // The holders are reordered to 1, 3, 2, 4, the same order in which later upgrades fill the
    // slots. Slot numbers in these tests follow the holder names, not the child positions after
    // the reordering.
    EXPECT_EQ(r.holderOrder(), (std::vector<std::string>{"Otrezok_1", "Otrezok_3", "Otrezok_2", "Otrezok_4"}));
    EXPECT_EQ(r.filledSlots(), std::vector<int>{1});

    fi::GameObject* cargo = r.cargo(1);
    EXPECT_EQ(cargo->name, "Ship_Red(Clone)");
    EXPECT_TRUE(cargo->activeSelf());
    // The clone must not inherit the template flag, and its zero local position and rotation put
    // it exactly on the carrier slot.
    EXPECT_FALSE(cargo->isTemplate());
    EXPECT_EQ(cargo->transform()->localPosition(), fi::Vector3(0, 0, 0));
    EXPECT_EQ(cargo->transform()->localEulerAngles(), fi::Vector3(0, 0, 0));
}

TEST_F(FactoryFleet, TheCarrierTakesUpItsNewCargoModel) {
    FactoryRig f = Factory();
    RouteRig r = Route();
    f.factory->LineCreate(r.route);
    LineMoverObject* carrier = r.carrier(1);
    ASSERT_EQ(carrier->Stock_Box.size(), 3u) << "ShipCreating collected the cargo model's stock markers";
    for (fi::GameObject* marker : carrier->Stock_Box) {
        EXPECT_FALSE(marker->activeSelf());
        EXPECT_TRUE(marker->transform()->IsChildOf(r.cargo(1)->transform()));
    }
    // Slot 2 has no cargo model at level 1, so its carrier has no markers to collect.
    EXPECT_TRUE(r.carrier(2)->Stock_Box.empty());
}

TEST_F(FactoryFleet, SecondRouteAlsoGetsOneAndCarriersPerRouteRiseOnlyWithTheFirst) {
    FactoryRig f = Factory();
    RouteRig first = Route("City_1");
    RouteRig second = Route("City_2");
    f.factory->LineCreate(first.route);
    f.factory->LineCreate(second.route);
    // The first route raised the count from 0 to 1. If the second raised it too, the count would
    // read 2 and run ahead of the carrier level, which is still 1.
    EXPECT_EQ(f.factory->ShipUpgradeCount, 1);
    EXPECT_EQ(f.factory->LinesCount, 2);
    EXPECT_EQ(f.factory->Lines, (std::vector<fi::GameObject*>{first.route, second.route}));
    EXPECT_EQ(first.filledSlots(), std::vector<int>{1});
    EXPECT_EQ(second.filledSlots(), std::vector<int>{1});
    EXPECT_EQ(second.holderOrder(), (std::vector<std::string>{"Otrezok_1", "Otrezok_3", "Otrezok_2", "Otrezok_4"}));
}

TEST_F(FactoryFleet, CarrierUpgradePutsTheNextCargoModelOnEveryRouteAtTheUnloadingPoint) {
    FactoryRig f = Factory();
    RouteRig first = Route("City_1");
    RouteRig second = Route("City_2");
    f.factory->LineCreate(first.route);
    f.factory->LineCreate(second.route);
    f.factory->UpgradeVoid("Ship");

    EXPECT_EQ(f.factory->Ship_Lvl, 2);
    // With routes present the count moves together with the level, here from 1 to 2, and the new
    // level is saved at once. The second model goes to slot 3, not slot 2, on both routes.
    EXPECT_EQ(f.factory->ShipUpgradeCount, 2);
    EXPECT_EQ(scene.prefs->GetInt("Ship_LvlFactory_Red_3"), 2);
    EXPECT_EQ(first.filledSlots(), (std::vector<int>{1, 3}));
    EXPECT_EQ(second.filledSlots(), (std::vector<int>{1, 3}));
    EXPECT_EQ(first.slot(1)->childCount(), 1) << "a filled slot keeps its one cargo model";
}

TEST_F(FactoryFleet, UpgradesFillTheSlotsInTheOrderLoadingUnloadingOutboundReturn) {
    FactoryRig f = Factory();
    RouteRig r = Route();
    f.factory->LineCreate(r.route);
    // Slot 1 is already filled by LineCreate, so the upgrades add 3, then 2, then 4. The fourth
    // call comes at level 4, the highest, and must leave the slots as they are. filledSlots lists
    // slots by number, which is why the second entry reads 1, 2, 3.
    const std::vector<std::vector<int>> afterEachUpgrade = {{1, 3}, {1, 2, 3}, {1, 2, 3, 4}, {1, 2, 3, 4}};
    for (size_t i = 0; i < afterEachUpgrade.size(); ++i) {
        f.factory->UpgradeVoid("Ship");
        EXPECT_EQ(r.filledSlots(), afterEachUpgrade[i]) << "after upgrade " << i + 1;
        for (int k : r.filledSlots()) EXPECT_EQ(r.slot(k)->childCount(), 1) << "slot " << k;
    }
    EXPECT_EQ(f.factory->Ship_Lvl, 4);
    EXPECT_EQ(f.factory->ShipUpgradeCount, 4);
}

TEST_F(FactoryFleet, CarrierLevelRestoredBeforeAnyRouteFillsThreeSlotsOfTheFirstRoute) {
    FactoryRig f = Factory(3);
    // Without a route the count stays one below the carrier level, and the first LineCreate adds
    // the missing one. Level 3 therefore gives 2 here and 3 after the route.
    EXPECT_EQ(f.factory->ShipUpgradeCount, 2);
    RouteRig r = Route();
    f.factory->LineCreate(r.route);
    EXPECT_EQ(f.factory->ShipUpgradeCount, 3);
    EXPECT_EQ(r.filledSlots(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r.cargo(4), nullptr);
}

TEST_F(FactoryFleet, UpgradesBeforeTheFirstRouteAreNotLost) {
    FactoryRig f = Factory();
    f.factory->UpgradeVoid("Ship");
    f.factory->UpgradeVoid("Ship");
    EXPECT_EQ(f.factory->Ship_Lvl, 3);
    // Two upgrades take the level from 1 to 3 and the count from 0 to 2. No slot exists to fill
    // yet, so the count has to carry them until LineCreate fills slots 1, 3 and 2 in one go.
    EXPECT_EQ(f.factory->ShipUpgradeCount, 2);
    RouteRig r = Route();
    f.factory->LineCreate(r.route);
    EXPECT_EQ(f.factory->ShipUpgradeCount, 3) << "equals the carrier level once a route exists";
    EXPECT_EQ(r.filledSlots(), (std::vector<int>{1, 2, 3}));
}

TEST_F(FactoryFleet, AtCarrierLevelFourANewRouteGetsFourAndAFurtherUpgradeChangesNothing) {
    FactoryRig f = Factory(4);
    RouteRig r = Route();
    f.factory->LineCreate(r.route);
    EXPECT_EQ(r.filledSlots(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(f.factory->ShipUpgradeCount, 4);

    // The saved key is removed first, so that its presence afterwards could only come from the
    // refused upgrade writing it again.
    scene.prefs->DeleteKey("Ship_LvlFactory_Red_3");
    f.factory->UpgradeVoid("Ship");
    EXPECT_EQ(f.factory->Ship_Lvl, 4);
    EXPECT_EQ(f.factory->ShipUpgradeCount, 4);
    EXPECT_FALSE(scene.prefs->HasKey("Ship_LvlFactory_Red_3")) << "a refused upgrade writes no key";
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(r.slot(k)->childCount(), 1);
}

TEST_F(FactoryFleet, RouteRestoredAtStartUpIsRebuiltFromTheSavedCarrierLevel) {
    // A carrier level 2 saved in an earlier session: the route recreated at start-up gets two.
    FactoryRig f = Factory(2);
    RouteRig r = Route();
    f.factory->LineCreate(r.route);
    EXPECT_EQ(r.filledSlots(), (std::vector<int>{1, 3}));
}

TEST_F(FactoryFleet, AnInactiveTemplateStillGivesActiveCargoModels) {
    FactoryRig f = Factory();
    // A clone of a hidden template would start hidden as well, so the factory has to activate the
    // cargo model itself.
    f.factory->Ship_Model->SetActive(false);
    RouteRig r = Route();
    f.factory->LineCreate(r.route);
    ASSERT_NE(r.cargo(1), nullptr);
    EXPECT_TRUE(r.cargo(1)->activeSelf());
}

TEST_F(FactoryFleet, ARouteObjectWithoutSegmentHoldersIsRegisteredWithAWarningAndNoCargo) {
    FactoryRig f = Factory();
    fi::GameObject* bare = scene.CreateObject("Factory_Red_3_to_City_9");
    // Cleared after the factory is built, so that the texts found below come from LineCreate
    // alone.
    fi::Log::Clear();
    f.factory->LineCreate(bare);
    EXPECT_EQ(f.factory->LinesCount, 1);
    EXPECT_FALSE(fi::Log::Texts().empty());
    EXPECT_EQ(bare->transform()->childCount(), 0);
}
