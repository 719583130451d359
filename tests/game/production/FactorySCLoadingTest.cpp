// Loading at a factory: route carriers pausing and resuming production and taking whole units, and the
// dock queue serving dock ships one after another from its ring.
#include <gtest/gtest.h>

#include "game/production/FactorySCFixture.h"
#include "game/production/FactorySCRouteFixture.h"
#include "game/routes/ShipControllerFixture.h"

using namespace fi::testing;
using fi::testing::StateOf;

namespace {

// Shared base of the carrier and dock tests. It owns the scene and can supply a carrier ready to
// take units; the dock tests reuse that carrier to compete with a ship for the same stock.
class FactoryLoading : public ::testing::Test {
protected:
    void SetUp() override { scene.MakeCurrent(); }

    // A carrier holding a three-marker cargo model, as the factory's fleet growth leaves it.
    LineMoverObject* LoadedCarrier(FactoryRig& rig) {
        // The template must be in place before LineCreate, which clones it into slot 1 and lets
        // that slot's carrier collect the three markers. Those markers are how the tests count the
        // units a carrier holds.
        rig.factory->Ship_Model = BuildShipTemplate(scene, "Ship_Green", 3);
        RouteRig route = BuildRoute(scene, "Factory_Green_1_to_City_1");
        rig.factory->LineCreate(route.route);
        return route.carrier(1);
    }

    fi::Scene scene;
};

}  // namespace

// ---------------------------------------------------------------- route carriers

struct LoadTurnCase {
    // Stock before the turn, including any fraction of a unit.
    float stock;
    float expectedStock;
    // Units on the carrier after the turn, counted by its visible markers.
    int expectedCarrierUnits;
    // Factory stock markers visible after the turn, one for each whole unit left.
    int expectedMarkers;
};

// Combines the scene and carrier helper of FactoryLoading with a table of stock amounts.
class FactoryLoadTurn : public FactoryLoading, public ::testing::WithParamInterface<LoadTurnCase> {};

// The scene is never begun, so no production step can change the stock between setting it and the
// single load turn.
TEST_P(FactoryLoadTurn, ALoadTurnHandsOverOneWholeUnitOrNothing) {
    const LoadTurnCase c = GetParam();
    FactoryOptions o;
    o.value = c.stock;
    FactoryRig rig = BuildFactory(scene, o);
    rig.factory->Loading();
    LineMoverObject* carrier = LoadedCarrier(rig);
    rig.factory->ShipLoadingVoid(carrier);
    EXPECT_FLOAT_EQ(rig.factory->Value, c.expectedStock);
    EXPECT_EQ(rig.shownStock(), c.expectedMarkers);
    EXPECT_EQ(FactoryRig::Shown(carrier->Stock_Box), c.expectedCarrierUnits);
}

// A turn needs at least one whole unit: 0.9 gives nothing, while exactly 1 is handed over and
// leaves 0. From 5.5 one unit goes, 4.5 stays and four markers show, because the half unit has no
// marker.
INSTANTIATE_TEST_SUITE_P(Stock, FactoryLoadTurn,
                         ::testing::Values(LoadTurnCase{0.9f, 0.9f, 0, 0}, LoadTurnCase{1.2f, 0.2f, 1, 0},
                                           LoadTurnCase{1, 0, 1, 0}, LoadTurnCase{5.5f, 4.5f, 1, 4},
                                           LoadTurnCase{0, 0, 0, 0}));

TEST_F(FactoryLoading, ProductionPausesAtTheFirstCarrierAndResumesWhenTheLastHasLeft) {
    FactoryRig rig = RestoredFactory(scene);
    RunProductionSteps(scene, 5);
    ASSERT_EQ(rig.runningProduction(), 1);

    // Two carriers arrive. The first call stops the routine, and the second only raises
    // ShipsComming to 2.
    rig.factory->PogruzkaStartVoid();
    rig.factory->PogruzkaStartVoid();
    EXPECT_EQ(rig.factory->ShipsComming, 2);
    EXPECT_FALSE(rig.factory->GenerationBool);
    EXPECT_EQ(rig.runningProduction(), 0);
    const float paused = rig.factory->Value;
    // At Speed 6 ten running frames would add 1.0, so an unchanged Value shows that production
    // really stands still.
    RunFrames(scene, 10);
    EXPECT_EQ(rig.factory->Value, paused);

    rig.factory->PogruzkaEndVoid();
    EXPECT_EQ(rig.factory->ShipsComming, 1);
    RunFrames(scene, 10);
    EXPECT_EQ(rig.runningProduction(), 0) << "one carrier still stands at the loading point";
    EXPECT_EQ(rig.factory->Value, paused);

    // Only the call that brings ShipsComming back to 0 restarts production, and it does so at
    // once, before another frame runs.
    rig.factory->PogruzkaEndVoid();
    EXPECT_EQ(rig.factory->ShipsComming, 0);
    EXPECT_EQ(rig.runningProduction(), 1);
    EXPECT_TRUE(rig.factory->GenerationBool);
    RunFrames(scene, 10);
    EXPECT_FLOAT_EQ(rig.factory->Value, paused + 1.0f) << "production resumes one wait after the restart";
}

// ShipsComming goes 1, 2, 1, 2, 1, 0 over the six calls. Production has to stay stopped through
// both returns to 1, and the final 0 must leave exactly one routine running.
TEST_F(FactoryLoading, ThreeCarriersArrivingAndLeavingInterleavedRestartProductionOnce) {
    FactoryRig rig = RestoredFactory(scene);
    RunProductionSteps(scene, 1);
    rig.factory->PogruzkaStartVoid();
    rig.factory->PogruzkaStartVoid();
    rig.factory->PogruzkaEndVoid();
    rig.factory->PogruzkaStartVoid();
    rig.factory->PogruzkaEndVoid();
    EXPECT_EQ(rig.runningProduction(), 0);
    rig.factory->PogruzkaEndVoid();
    EXPECT_EQ(rig.runningProduction(), 1);
}

TEST_F(FactoryLoading, AtSpeedLevelTenCarriersNeitherPauseProductionNorStartASecondRoutine) {
    // The speed level is restored by Loading from "SpeedLvl" plus the object name, so it is stored
    // before the factory is built.
    scene.prefs->SetInt("SpeedLvlFactory_Green_1", 10);
    FactoryRig rig = RestoredFactory(scene);
    RunProductionSteps(scene, 1);
    const float before = rig.factory->Value;

    rig.factory->PogruzkaStartVoid();
    rig.factory->PogruzkaStartVoid();
    EXPECT_TRUE(rig.factory->GenerationBool);
    EXPECT_EQ(rig.runningProduction(), 1);
    RunFrames(scene, 10);
    EXPECT_FLOAT_EQ(rig.factory->Value, before + 1.0f) << "production runs on while carriers load";

    // Production was never stopped here, so reaching 0 carriers must not start it again. A second
    // routine would add 2.0 over the next ten frames instead of 1.0.
    rig.factory->PogruzkaEndVoid();
    rig.factory->PogruzkaEndVoid();
    EXPECT_EQ(rig.factory->ShipsComming, 0);
    EXPECT_EQ(rig.runningProduction(), 1);
    RunFrames(scene, 10);
    EXPECT_FLOAT_EQ(rig.factory->Value, before + 2.0f) << "still one step per frame, not two";
}

TEST_F(FactoryLoading, CarriersTakeUnitsWhileProductionIsPaused) {
    FactoryOptions o;
    o.value = 2.5f;
    FactoryRig rig = RestoredFactory(scene, o);
    LineMoverObject* carrier = LoadedCarrier(rig);
    // One step adds 0.1, so about 2.6 units are in stock when the carrier arrives.
    RunProductionSteps(scene, 1);
    rig.factory->PogruzkaStartVoid();
    const float atArrival = rig.factory->Value;
    // The first two turns take a unit each and bring the stock to about 0.6; the other ten find
    // less than a whole unit and take nothing. The carrier has three markers, so its own room is
    // not what stops it.
    for (int turn = 0; turn < 12; ++turn) {
        rig.factory->ShipLoadingVoid(carrier);
        RunFrames(scene, 1);
    }
    EXPECT_FLOAT_EQ(rig.factory->Value, atArrival - 2.0f) << "two whole units, the fraction stays";
    EXPECT_EQ(FactoryRig::Shown(carrier->Stock_Box), 2);
    rig.factory->PogruzkaEndVoid();
    EXPECT_TRUE(rig.factory->GenerationBool);
}

// ---------------------------------------------------------------- dock ships

namespace {

// Adds dock ships to the base. A ship joins the ring through ShipToWatinigVoid, which lets it in
// at once if the bay is free, and ShipComming then starts the loading. The tests call ShipComming
// themselves in place of a ship reaching the bay.
class FactoryDock : public FactoryLoading {
protected:
    // Ships are recorded in creation order, so ship n is ships[n - 1] as long as a test numbers
    // them from 1 without gaps.
    ShipController* Ship(int n) {
        fi::GameObject* ship = fi::testing::BuildDockShip(scene, "DockShip_" + std::to_string(n));
        ships.push_back(ship);
        return ship->GetComponent<ShipController>();
    }
    // A factory that makes nothing on its own (Speed 0) and whose production routine has started,
    // so only the dock changes its stock.
    FactoryRig StartedFactory(float value) {
        FactoryOptions o;
        o.speed = 0;
        o.value = value;
        FactoryRig rig = RestoredFactory(scene, o);
        // One step is run so that the production routine exists before a dock ship stops it. At
        // Speed 0 that step leaves the stock unchanged.
        RunProductionSteps(scene, 1);
        return rig;
    }
    static bool Braking(const ShipController* s) { return StateOf<bool>(*s, "TormozBool"); }
    // This is the ship's own whole-number count of units, not the factory's float stock of the
    // same name.
    static int OnBoard(const ShipController* s) { return StateOf<int32_t>(*s, "Value"); }
    std::vector<fi::GameObject*> ships;
};

}  // namespace

TEST_F(FactoryDock, AFreeBayTakesTheFirstShipAndTheNextWaitsUntilItIsReleased) {
    FactoryRig rig = StartedFactory(5);
    FactorySC& f = *rig.factory;
    EXPECT_EQ(rig.shownStock(), 5);
    ShipController* first = Ship(1);
    ShipController* second = Ship(2);

    f.ShipToWatinigVoid(first->gameObject());
    EXPECT_TRUE(first->PogruzkaRazreshinaBool);
    EXPECT_TRUE(f.ZagruzkaBool);
    // ShipWaitingCount is the ring slot the next arrival will be written to, not the number of
    // ships waiting.
    EXPECT_EQ(f.ShipWaitingCount, 1);

    f.ShipToWatinigVoid(second->gameObject());
    EXPECT_FALSE(second->PogruzkaRazreshinaBool);
    EXPECT_TRUE(Braking(second));
    EXPECT_EQ(f.ShipWaitingCount, 2);
    EXPECT_EQ(f.ShipWaitingBox[0], first->gameObject());
    EXPECT_EQ(f.ShipWaitingBox[1], second->gameObject());

    // The capacity is set on the factory, not on the ship, and has to be set before ShipComming
    // starts the loading routine.
    f.UpgradeShipNewCount(3);
    f.ShipComming(0);
    EXPECT_EQ(rig.runningProduction(), 0) << "production stops while the dock ship loads";
    // A unit goes aboard every 0.1 s, so two are loaded after 0.25 s and the third by 0.35 s. That
    // leaves 2 of the 5 units in stock.
    RunSeconds(scene, 0.25f);
    EXPECT_EQ(OnBoard(first), 2);
    EXPECT_EQ(f.ShipValue, 2);
    RunSeconds(scene, 0.1f);
    EXPECT_EQ(OnBoard(first), 3);
    EXPECT_FLOAT_EQ(f.Value, 2.0f);
    EXPECT_EQ(rig.shownStock(), 2);
    EXPECT_TRUE(first->PogruzkaRazreshinaBool) << "released only 0.5 s after the last unit";

    // The last unit went aboard at about 0.3 s and the release follows at about 0.8 s, so by 0.95
    // s the first ship has gone and the second has been let in.
    RunSeconds(scene, 0.6f);
    EXPECT_FALSE(first->PogruzkaRazreshinaBool);
    EXPECT_EQ(StateOf<fi::Transform*>(*first, "ActivePos"), first->Pos_2);
    EXPECT_EQ(OnBoard(first), 3) << "a full ship takes no more";
    EXPECT_EQ(f.ShipWaitingBox[0], nullptr);
    // RealShipWaitingCount counts the ships not yet released, including the one just sent to the
    // bay, while ShipWaitingCount only marks the next slot.
    EXPECT_EQ(f.RealShipWaitingCount, 1);
    EXPECT_EQ(f.ShipValue, 0);
    EXPECT_TRUE(second->PogruzkaRazreshinaBool) << "the next ship in the ring is sent to the bay";
    EXPECT_FALSE(Braking(second));
    // The bay passes straight from one ship to the next, so it still counts as taken although no
    // loading routine runs until the second ship arrives.
    EXPECT_TRUE(f.ZagruzkaBool);
    EXPECT_EQ(scene.routines().RunningRoutineCount(&f, "ShipLoadingIE"), 0);
    EXPECT_EQ(rig.runningProduction(), 1) << "production restarts at the release";
}

TEST_F(FactoryDock, ReleasingTheLastShipFreesTheBay) {
    FactoryRig rig = StartedFactory(0);
    ShipController* ship = Ship(1);
    rig.factory->ShipToWatinigVoid(ship->gameObject());
    rig.factory->ShipComming(0);
    // The stock is empty, so nothing is loaded and the release comes after the half-second wait
    // alone.
    RunSeconds(scene, 0.6f);
    EXPECT_FALSE(rig.factory->ZagruzkaBool);
    ShipController* later = Ship(2);
    rig.factory->ShipToWatinigVoid(later->gameObject());
    EXPECT_TRUE(later->PogruzkaRazreshinaBool) << "a free bay takes the next arrival at once";
}

TEST_F(FactoryDock, AShipWithNoCapacityIsReleasedHalfASecondAfterItArrivedWithNothingLoaded) {
    FactoryRig rig = StartedFactory(5);
    ShipController* ship = Ship(1);
    // UpgradeShipNewCount is not called in this test, so nothing is loaded although 5 units are in
    // stock. The checks at 0.45 s and 0.55 s bracket the release.
    rig.factory->ShipToWatinigVoid(ship->gameObject());
    rig.factory->ShipComming(0);
    RunSeconds(scene, 0.45f);
    EXPECT_TRUE(ship->PogruzkaRazreshinaBool);
    RunSeconds(scene, 0.1f);
    EXPECT_FALSE(ship->PogruzkaRazreshinaBool);
    EXPECT_EQ(OnBoard(ship), 0);
    EXPECT_EQ(rig.factory->Value, 5.0f);
}

TEST_F(FactoryDock, TheRingHoldsTenShipsAndAnEleventhOverwritesTheSlotItWrapsOnto) {
    FactoryRig rig = StartedFactory(0);
    FactorySC& f = *rig.factory;
    for (int n = 1; n <= 10; ++n) f.ShipToWatinigVoid(Ship(n)->gameObject());
    // The write position runs from 0 to 9 and wraps, so after ten arrivals it is back at 0 even
    // though the ring is full.
    EXPECT_EQ(f.ShipWaitingCount, 0);
    for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(f.ShipWaitingBox[slot], ships[slot]);
    f.ShipToWatinigVoid(Ship(11)->gameObject());
    // No ship has been released, so slot 0 still held ship 1, and the eleventh arrival replaces it
    // there.
    EXPECT_EQ(f.ShipWaitingBox[0], ships[10]);
    EXPECT_EQ(f.ShipWaitingCount, 1);
}

TEST_F(FactoryDock, ServingWrapsRoundTheRing) {
    FactoryRig rig = StartedFactory(0);
    FactorySC& f = *rig.factory;
    for (int n = 1; n <= 10; ++n) f.ShipToWatinigVoid(Ship(n)->gameObject());
    for (int served = 0; served < 10; ++served) {
        // Ship 1 was let in on arrival and each later ship by the release before it, so permission
        // must already be there when its turn begins.
        EXPECT_TRUE(ships[served]->GetComponent<ShipController>()->PogruzkaRazreshinaBool) << "ship " << served + 1;
        f.ShipComming(0);
        RunSeconds(scene, 0.6f);
    }
    // After ten releases the serving position has wrapped to slot 0, which is also where ship 11
    // is written. If the two positions had drifted apart, the new ship would not be let in.
    EXPECT_EQ(f.RealShipWaitingCount, 0);
    EXPECT_FALSE(f.ZagruzkaBool);
    ShipController* next = Ship(11);
    f.ShipToWatinigVoid(next->gameObject());
    EXPECT_TRUE(next->PogruzkaRazreshinaBool);
}

TEST_F(FactoryDock, TheStockNeverGoesBelowZeroWhenACarrierTakesTheLastUnitDuringALoadWait) {
    FactoryRig rig = StartedFactory(1.5f);
    LineMoverObject* carrier = LoadedCarrier(rig);
    ShipController* ship = Ship(1);
    rig.factory->ShipToWatinigVoid(ship->gameObject());
    rig.factory->UpgradeShipNewCount(4);
    rig.factory->ShipComming(0);
    // At this point the dock routine has already found enough stock for a unit but has not taken
    // it. The carrier load below drops the stock from 1.5 to 0.5 during that wait, so the routine
    // must check again before it subtracts; otherwise the stock would fall to -0.5.
    RunFrames(scene, 2);  // the dock routine has seen 1.5 units and waits 0.1 s
    rig.factory->ShipLoadingVoid(carrier);
    EXPECT_FLOAT_EQ(rig.factory->Value, 0.5f);
    // Sixty frames cover the 0.1 s wait and the half second before the release. The stock is
    // checked after each one, so a brief dip below zero would be caught too.
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(scene, 1);
        ASSERT_GE(rig.factory->Value, 0.0f) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(rig.factory->Value, 0.5f);
    EXPECT_EQ(OnBoard(ship), 0);
    EXPECT_FALSE(ship->PogruzkaRazreshinaBool) << "the ship is released as after an empty stock";
    EXPECT_FALSE(rig.factory->ZagruzkaBool);
}

TEST_F(FactoryDock, DockLoadingStopsWhenTheStockHoldsLessThanAUnit) {
    FactoryRig rig = StartedFactory(2.7f);
    ShipController* ship = Ship(1);
    rig.factory->ShipToWatinigVoid(ship->gameObject());
    // A capacity of 6 is more than the stock can fill, so the loading has to end for lack of
    // stock: 2.7 goes to 1.7 and then 0.7, which is less than a unit.
    rig.factory->UpgradeShipNewCount(6);
    rig.factory->ShipComming(0);
    RunSeconds(scene, 1.5f);
    EXPECT_EQ(OnBoard(ship), 2);
    EXPECT_FLOAT_EQ(rig.factory->Value, 0.7f);
    // The remaining 0.7 is not a whole unit, so no marker shows.
    EXPECT_EQ(rig.shownStock(), 0);
    EXPECT_FALSE(ship->PogruzkaRazreshinaBool);
}

// The same stop and restart as a dock ship causes, here called directly without a ship or the
// ring.
TEST_F(FactoryDock, DostavkaStartAndEndStopAndStartProduction) {
    FactoryRig rig = StartedFactory(0);
    rig.factory->DostavkaStart();
    EXPECT_EQ(rig.runningProduction(), 0);
    EXPECT_FALSE(rig.factory->GenerationBool);
    rig.factory->DostavkaEnd();
    EXPECT_EQ(rig.runningProduction(), 1);
}

TEST_F(FactoryDock, AtSpeedLevelTenADockShipNeitherPausesProductionNorDoublesItOnRelease) {
    scene.prefs->SetInt("SpeedLvlFactory_Green_1", 10);
    FactoryOptions o;
    o.speed = 6;
    FactoryRig rig = RestoredFactory(scene, o);
    RunProductionSteps(scene, 1);
    ShipController* ship = Ship(1);
    rig.factory->ShipToWatinigVoid(ship->gameObject());
    rig.factory->ShipComming(0);
    // At speed level 10 the arrival leaves the routine running, so neither the release nor
    // DostavkaEnd may start another. The count is checked after each of them.
    EXPECT_EQ(rig.runningProduction(), 1);
    RunSeconds(scene, 0.6f);
    ASSERT_FALSE(ship->PogruzkaRazreshinaBool);
    EXPECT_EQ(rig.runningProduction(), 1) << "the release starts no second routine";
    rig.factory->DostavkaStart();
    rig.factory->DostavkaEnd();
    EXPECT_EQ(rig.runningProduction(), 1);
    const float before = rig.factory->Value;
    RunFrames(scene, 10);
    EXPECT_FLOAT_EQ(rig.factory->Value, before + 1.0f) << "still a tenth per frame at Speed 6";
}
