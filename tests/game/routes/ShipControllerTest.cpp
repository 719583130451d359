// The dock ship: its stock markers by level, its load count, the bay handshake flags and its placing.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "game/production/FactorySC.h"
#include "game/routes/ShipControllerFixture.h"
#include "support/Frames.h"

using namespace fi::testing;

namespace {

// Builds three-level dock ships in a fresh scene for each test, calls the ship's methods directly
// and checks its public fields, its reflected private state and which markers are active.
// DockPoint and PlacedShip do the set-up: the ship gets its four positions and its factory from
// PositionsVoid, and a test then calls StockCountResetVoid before it loads or upgrades. The
// handshake and speed tests build a bare ship without dock points or factory. Only the speed test
// runs frames; elsewhere the calls alone must produce the result.
class DockShip : public ::testing::Test {
protected:
    void SetUp() override {
        scene.MakeCurrent();
        // The log is shared between tests, so it is emptied here; the upgrade test counts its
        // entries.
        fi::Log::Clear();
    }

    // A factory and a pair of dock points laid out as PositionsVoid reads them:
    // point's parent → child 1 → child 0 → children 0 and 1.
    fi::Transform* DockPoint(const std::string& name, fi::Vector3 first, fi::Vector3 second) {
        fi::GameObject* dock = scene.CreateObject(name);
        // Creation order sets the child index: the point must come first so that "Side" becomes
        // child 1 of the dock, where PositionsVoid looks for it.
        fi::GameObject* point = scene.CreateObject(name + "_Point", dock->transform());
        fi::GameObject* side = scene.CreateObject("Side", dock->transform());
        fi::GameObject* points = scene.CreateObject("Points", side->transform());
        scene.CreateObject(name + "_P0", points->transform())->transform()->SetPosition(first);
        scene.CreateObject(name + "_P1", points->transform())->transform()->SetPosition(second);
        return point->transform();
    }

    // Fills both references, so callers may pass uninitialised pointers. Markers are not collected
    // yet: a test that needs Stock_Box calls StockCountResetVoid itself.
    ShipController* PlacedShip(fi::GameObject*& shipObject, FactorySC*& factory) {
        shipObject = BuildDockShip(scene, "DockShip_1");
        factory = scene.CreateObject("Factory_Blue_1")->AddComponent<FactorySC>();
        ShipController* ship = shipObject->GetComponent<ShipController>();
        ship->PositionsVoid(DockPoint("Near", {10, 0, 0}, {10, 0, 20}), DockPoint("Far", {50, 0, 0}, {50, 0, 20}),
                            factory, 1);
        return ship;
    }

    fi::Scene scene;
};

std::vector<std::string> Names(const std::vector<fi::GameObject*>& objects) {
    std::vector<std::string> out;
    for (fi::GameObject* o : objects) out.push_back(o->name);
    return out;
}

}  // namespace

// The near pair gives Test_1 and Test_2, the far pair Test_3 and Test_4. From (10, 0, 0) to (10,
// 0, 20) the direction is (0, 0, 1), hence the expected forward vector.
TEST_F(DockShip, PositionsVoidTakesFourPointsAndPlacesTheShipAtTheFirstFacingTheSecond) {
    fi::GameObject* shipObject;
    FactorySC* factory;
    ShipController* ship = PlacedShip(shipObject, factory);

    EXPECT_EQ(ship->Test_1->gameObject()->name, "Near_P0");
    EXPECT_EQ(ship->Test_2->gameObject()->name, "Near_P1");
    EXPECT_EQ(ship->Test_3->gameObject()->name, "Far_P0");
    EXPECT_EQ(ship->Test_4->gameObject()->name, "Far_P1");
    // StateOf matches the stored type exactly, so the factory is asked for as a fi::Component
    // pointer and not as a FactorySC pointer.
    EXPECT_EQ(StateOf<fi::Component*>(*ship, "MyFactory"), factory);
    // The ship already stands on the first point, so the second is its next target.
    EXPECT_EQ(StateOf<fi::Transform*>(*ship, "ActivePos"), ship->Test_2);
    const fi::Vector3 p = shipObject->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 10);
    EXPECT_FLOAT_EQ(p.z, 0);
    const fi::Vector3 forward = shipObject->transform()->forward();
    EXPECT_NEAR(forward.z, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
}

// Level 1 has two rows of two markers, so the capacity is 2 * 2 = 4. The name list fixes the order
// too: a whole row comes before the next one, and loading fills markers in that order.
TEST_F(DockShip, StockCountResetVoidCollectsTheLevelVariantsMarkersRowByRowAndTellsTheFactory) {
    fi::GameObject* shipObject;
    FactorySC* factory;
    ShipController* ship = PlacedShip(shipObject, factory);
    ship->StockCountResetVoid();

    EXPECT_EQ(Names(ship->Stock_Box), (std::vector<std::string>{"L1_R0_M0", "L1_R0_M1", "L1_R1_M0", "L1_R1_M1"}));
    EXPECT_EQ(StateOf<int32_t>(*ship, "Stock"), ShipCapacity(1));
    EXPECT_EQ(factory->ShipStock, ShipCapacity(1));
    // Nothing is loaded yet, so collecting the markers must also hide them.
    EXPECT_EQ(ShownCount(ship->Stock_Box), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shipObject->transform()->GetChild(i)->gameObject()->activeSelf(), i == 0) << "variant " << i;
}

// Three units fit into level 1's four markers. The upgrade moves to level 2, with 2 * 3 = 6 other
// markers, so the same three units have to be shown again on the new variant.
TEST_F(DockShip, ValueVoidShowsOneMoreMarkerPerUnitAndAnUpgradeKeepsTheLoadShown) {
    fi::GameObject* shipObject;
    FactorySC* factory;
    ShipController* ship = PlacedShip(shipObject, factory);
    ship->StockCountResetVoid();
    for (int unit = 1; unit <= 3; ++unit) {
        ship->ValueVoid();
        EXPECT_EQ(StateOf<int32_t>(*ship, "Value"), unit);
        EXPECT_EQ(ShownCount(ship->Stock_Box), unit);
        // Unit n lights index n - 1, so the row fills from the front without gaps.
        EXPECT_TRUE(ship->Stock_Box[unit - 1]->activeSelf());
    }

    ship->ShipUpgradeVoid();
    EXPECT_EQ(StateOf<int32_t>(*ship, "Lvl"), 2);
    EXPECT_EQ(StateOf<int32_t>(*ship, "Stock"), ShipCapacity(2));
    EXPECT_EQ(factory->ShipStock, ShipCapacity(2));
    EXPECT_EQ(ship->Stock_Box.front()->name, "L2_R0_M0");
    EXPECT_EQ(ShownCount(ship->Stock_Box), 3);
    EXPECT_FALSE(shipObject->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(shipObject->transform()->GetChild(1)->gameObject()->activeSelf());
}

// Seven units meet four markers: Value goes on counting to 7 while the shown count stops at 4.
TEST_F(DockShip, LoadingPastTheLastMarkerShowsThemAllWithoutIndexingPastTheList) {
    fi::GameObject* shipObject;
    FactorySC* factory;
    ShipController* ship = PlacedShip(shipObject, factory);
    ship->StockCountResetVoid();
    for (int unit = 0; unit < 7; ++unit) ship->ValueVoid();
    EXPECT_EQ(StateOf<int32_t>(*ship, "Value"), 7);
    EXPECT_EQ(ShownCount(ship->Stock_Box), ShipCapacity(1));
    // Collecting again with Value at 7 takes the other path that shows markers by load, and it
    // must stop at the list's end as well.
    ship->StockCountResetVoid();
    EXPECT_EQ(ShownCount(ship->Stock_Box), ShipCapacity(1));
}

// Two upgrades reach level 3 with 2 * 4 = 8 markers; the third finds no child to switch to, so
// ship and factory both keep 8.
TEST_F(DockShip, UpgradePastTheLastLevelVariantWarnsAndKeepsTheShipAsItWas) {
    fi::GameObject* shipObject;
    FactorySC* factory;
    ShipController* ship = PlacedShip(shipObject, factory);
    ship->StockCountResetVoid();
    ship->ShipUpgradeVoid();
    ship->ShipUpgradeVoid();
    ASSERT_EQ(StateOf<int32_t>(*ship, "Stock"), ShipCapacity(3));
    ship->ShipUpgradeVoid();  // there is no fourth variant
    EXPECT_EQ(StateOf<int32_t>(*ship, "Stock"), ShipCapacity(3));
    EXPECT_EQ(factory->ShipStock, ShipCapacity(3));
    // Exactly one entry also shows that the two valid upgrades logged nothing. The assertion stops
    // the test before an empty list could be indexed.
    ASSERT_EQ(fi::Log::Texts().size(), 1u);
    EXPECT_NE(fi::Log::Texts()[0].find("DockShip_1"), std::string::npos);
}

TEST_F(DockShip, BayHandshakeFlags) {
    fi::GameObject* shipObject = BuildDockShip(scene, "DockShip_1");
    ShipController* ship = shipObject->GetComponent<ShipController>();
    // ShipLoadnigEndVoid makes Pos_2 the active target, so it is set by hand here, where
    // PositionsVoid is not called.
    ship->Pos_2 = scene.CreateObject("AfterLoading")->transform();
    ship->Speed = 4;
    // Differs from Speed, so reading 4 later proves that the call restored the cruising speed.
    ship->RealSpeed = 1;

    ship->WaitingLoadingVoid();
    EXPECT_TRUE(StateOf<bool>(*ship, "TormozBool"));
    EXPECT_FALSE(ship->PogruzkaRazreshinaBool);

    ship->GoToLoadingVoid();
    EXPECT_TRUE(ship->PogruzkaRazreshinaBool);
    EXPECT_FALSE(StateOf<bool>(*ship, "TormozBool"));
    EXPECT_TRUE(StateOf<bool>(*ship, "MoveBool"));
    EXPECT_EQ(ship->RealSpeed, 4.0f);

    // Slowed and braked a second time, so that the checks below show what ShipLoadnigEndVoid
    // resets by itself and not what GoToLoadingVoid left behind.
    ship->RealSpeed = 1;
    ship->WaitingLoadingVoid();
    ship->ShipLoadnigEndVoid();
    EXPECT_FALSE(ship->PogruzkaRazreshinaBool);
    EXPECT_FALSE(StateOf<bool>(*ship, "WaitingToLoadingBool"));
    EXPECT_FALSE(StateOf<bool>(*ship, "TormozBool"));
    EXPECT_EQ(StateOf<fi::Transform*>(*ship, "ActivePos"), ship->Pos_2);
    EXPECT_EQ(ship->RealSpeed, 4.0f);
}

// The first frame copies 2.5 into RealSpeed. Raising Speed to 9 afterwards changes nothing in the
// next frame, so a later change of Speed alone does not reach a ship under way.
TEST_F(DockShip, CruisingSpeedIsCopiedOnceWhenTheShipStarts) {
    fi::GameObject* shipObject = BuildDockShip(scene, "DockShip_1");
    ShipController* ship = shipObject->GetComponent<ShipController>();
    ship->Speed = 2.5f;
    scene.Begin();
    scene.Frame(kFrameAt60);
    EXPECT_EQ(ship->RealSpeed, 2.5f);
    ship->Speed = 9;
    scene.Frame(kFrameAt60);
    EXPECT_EQ(ship->RealSpeed, 2.5f);
}
