// Carriers running a route: the loop, the two stops, load and unload turns, the money effect.
#include <gtest/gtest.h>

#include <functional>

#include "game/routes/RouteTestGame.h"

using fi::testing::Building;
using fi::testing::RouteTestGame;

namespace {

// Private counters of a carrier, read the way state dumps read them.
float FloatState(const LineMoverObject& c, const char* field) {
    return std::get<float>(c.type().FindField(field)->get(c, 0));
}

int ShownMarkers(const LineMoverObject& c) {
    int n = 0;
    for (fi::GameObject* m : c.Stock_Box) n += m->activeSelf() ? 1 : 0;
    return n;
}

// A factory with goods to load, a route to an unloading building, and the carrier slots by name.
struct CarrierRoute {
    explicit CarrierRoute(bool toCity, int markers, float stock, int cargoModels = 1) {
        loading = g.Factory("Factory_A", {0, 0, 0});
        if (toCity) {
            unloading = g.City("City_B", {40, 0, 0});
            unloading.city->SetEnabled(false);  // the city's own start-up is not under test
        } else {
            unloading = g.Factory("Factory_B", {40, 0, 0});
            unloading.factory->NeedResourseBox.push_back(loading.root);
            unloading.factory->One_Res = true;
            unloading.factory->ResStock_1 = 100;
            unloading.factory->SetEnabled(false);  // takes deliveries, produces nothing
        }
        if (markers > 0) loading.factory->Ship_Model = g.MakeShipTemplate("Ship_Red", markers);
        loading.factory->Value = stock;
        loading.factory->ShipUpgradeCount = cargoModels - 1;  // one more comes with the first route
        g.Drag(loading, unloading);
        route = g.Routes().at(0);
        fi::Transform* geometry = route->transform()->GetChild(0);
        for (int k = 1; k <= 4; ++k)
            slot[k - 1] = geometry->Find("Otrezok_" + std::to_string(k))->GetChild(0)->gameObject()
                              ->GetComponent<LineMoverObject>();
    }

    LineMoverObject& first() { return *slot[0]; }
    fi::ParticleSystem* MoneyEffect(int k) {
        return slot[k]->transform()->GetChild(0)->GetChild(0)->GetChild(4)->gameObject()
            ->GetComponent<fi::ParticleSystem>();
    }
    // Runs fixed steps until `c` takes the first step of a stop at `stop`; returns the steps run.
    int RunToStop(LineMoverObject& c, fi::Transform* stop, int limit = 5000) {
        for (int i = 1; i <= limit; ++i) {
            g.Steps(1);
            if (c.ActivePos == stop && FloatState(c, "ZaderjkaReal") == 1.0f) return i;
        }
        ADD_FAILURE() << "carrier never reached the stop";
        return limit;
    }
    float Delivered() const { return unloading.factory->ResValue_1; }

    RouteTestGame g;
    Building loading, unloading;
    fi::GameObject* route = nullptr;
    LineMoverObject* slot[4] = {};
};

}  // namespace

TEST(LineMoverObject, LoadsOneUnitEveryFifthStepForTwelveTurnsAndLeavesAfterSixtySteps) {
    CarrierRoute r(false, 20, 100);
    LineMoverObject& c = r.first();
    FactorySC& f = *r.loading.factory;
    // Step 1 is the arrival at the loading point: announced, first unit taken.
    r.g.Steps(1);
    EXPECT_EQ(f.ShipsComming, 1);
    EXPECT_EQ(ShownMarkers(c), 1);
    struct Expect { int afterStep; int shown; } table[] = {{5, 1}, {6, 2}, {10, 2}, {11, 3}, {55, 11}, {56, 12},
                                                           {59, 12}};
    int step = 1;
    for (const Expect& e : table) {
        r.g.Steps(e.afterStep - step);
        step = e.afterStep;
        EXPECT_EQ(ShownMarkers(c), e.shown) << "after step " << step;
        EXPECT_EQ(c.ActivePos, c.Pos_5) << "still at the stop after step " << step;
    }
    EXPECT_FLOAT_EQ(f.Value, 88.0f);
    EXPECT_EQ(f.ShipsComming, 1);
    r.g.Steps(1);  // step 60: leaves for Pos_2
    EXPECT_EQ(c.ActivePos, c.Pos_2);
    EXPECT_EQ(f.ShipsComming, 0);
    EXPECT_EQ(c.StockPogruzkaCount, 12);
}

TEST(LineMoverObject, WaitsTheWholeStopAtAnEmptyFactoryAndTakesWhatTurnsUpBeforeItsLastTurn) {
    CarrierRoute r(false, 20, 0);
    LineMoverObject& c = r.first();
    FactorySC& f = *r.loading.factory;
    r.g.Steps(1);
    EXPECT_EQ(f.ShipsComming, 1) << "announces itself even with nothing to load";
    EXPECT_FALSE(f.GenerationBool);
    r.g.Steps(49);  // to step 50: turns at 1 .. 46 found nothing
    EXPECT_EQ(ShownMarkers(c), 0);
    f.Value = 1.5f;
    r.g.Steps(1);  // step 51 is a turn
    EXPECT_EQ(ShownMarkers(c), 1);
    EXPECT_FLOAT_EQ(f.Value, 0.5f);
    r.g.Steps(6);  // to step 57, past the last turn (56); 0.5 is not a whole unit
    f.Value = 5;
    r.g.Steps(2);  // step 59: no turn left in this stop
    EXPECT_EQ(ShownMarkers(c), 1);
    EXPECT_FLOAT_EQ(f.Value, 5.0f);
    r.g.Steps(1);
    EXPECT_EQ(c.ActivePos, c.Pos_2);
    EXPECT_EQ(f.ShipsComming, 0);
}

TEST(LineMoverObject, AFullCarrierStopsAskingForUnits) {
    CarrierRoute r(false, 3, 10);
    LineMoverObject& c = r.first();
    r.g.Steps(60);
    EXPECT_EQ(ShownMarkers(c), 3);
    EXPECT_FLOAT_EQ(r.loading.factory->Value, 7.0f);
    EXPECT_EQ(c.StockPogruzkaCount, 2) << "the index stops on the last marker";
    EXPECT_EQ(c.ActivePos, c.Pos_2);
}

struct UnloadCase {
    const char* what;
    int markers;
    float stock;                 // units the loading factory can hand over in the first stop
    std::vector<float> afterTurn;  // units delivered after turns 1, 2, 3, 4 of the unloading stop
};

class CarrierUnloading : public ::testing::TestWithParam<UnloadCase> {};

TEST_P(CarrierUnloading, WalksTheMarkersDownOnePerTurn) {
    const UnloadCase& u = GetParam();
    CarrierRoute r(false, u.markers, u.stock);
    LineMoverObject& c = r.first();
    r.RunToStop(c, c.Pos_6);  // the arrival step is turn 1
    EXPECT_FLOAT_EQ(r.Delivered(), u.afterTurn[0]) << u.what << ", turn 1";
    for (size_t t = 1; t < u.afterTurn.size(); ++t) {
        r.g.Steps(5);
        EXPECT_FLOAT_EQ(r.Delivered(), u.afterTurn[t]) << u.what << ", turn " << t + 1;
    }
    r.g.Steps(60 - 1 - 5 * static_cast<int>(u.afterTurn.size() - 1));
    EXPECT_EQ(c.ActivePos, c.Pos_4) << u.what;
    EXPECT_EQ(ShownMarkers(c), 0) << u.what;
    EXPECT_EQ(c.StockPogruzkaCount, 0) << u.what;
    fi::ParticleSystem* money = r.MoneyEffect(0);
    EXPECT_FALSE(money->isPlaying()) << "deliveries to a factory never start the money effect";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CarrierUnloading,
    ::testing::Values(UnloadCase{"2 of 3 loaded: first turn finds marker 2 hidden", 3, 2, {0, 1, 2, 2}},
                      UnloadCase{"loaded to its last marker", 3, 10, {1, 2, 3, 3}},
                      UnloadCase{"nothing loaded", 3, 0, {0, 0, 0}},
                      UnloadCase{"1 of 1", 1, 5, {1, 1}}));

// Most steps at a stop only count; the scene's carrier pass does those itself and hands the turns and
// the stop's end to the slot. Read through the slot's fields as dumps read them, the counters go the
// same way at every step: steps stood 1 .. 59 and away at 60; the turn counter runs 1, 2, 3, 4, 0
// while the slot loads or unloads a cargo model, and stands at 0 when there is nothing to turn for.
struct StopCase {
    const char* what;
    int markers;  // 0: no ship template, so no slot gets a cargo model
    bool unloading;
    bool turns;
};

class CarrierStopCounters : public ::testing::TestWithParam<StopCase> {};

TEST_P(CarrierStopCounters, CountEveryStepOfTheStop) {
    const StopCase& s = GetParam();
    CarrierRoute r(false, s.markers, 100);
    LineMoverObject& c = r.first();
    fi::Transform* stop = s.unloading ? c.Pos_6 : c.Pos_5;
    if (s.unloading) r.RunToStop(c, stop);
    else r.g.Steps(1);  // the first slot starts on the loading stop
    for (int step = 1; step < 60; ++step) {
        ASSERT_EQ(c.ActivePos, stop) << s.what << ", step " << step;
        EXPECT_FLOAT_EQ(FloatState(c, "ZaderjkaReal"), static_cast<float>(step)) << s.what << ", step " << step;
        EXPECT_FLOAT_EQ(FloatState(c, "Zaderjka_Mejdu_Real"), s.turns ? static_cast<float>(step % 5) : 0.0f)
            << s.what << ", step " << step;
        if (!s.unloading) {
            EXPECT_EQ(std::get<bool>(c.type().FindField("PogruzkaBool")->get(c, 0)), s.turns) << s.what;
        }
        r.g.Steps(1);
    }
    EXPECT_NE(c.ActivePos, stop) << s.what << ": leaves on step 60";
}

INSTANTIATE_TEST_SUITE_P(Cases, CarrierStopCounters,
                         ::testing::Values(StopCase{"loading a cargo model", 20, false, true},
                                           StopCase{"unloading a cargo model", 20, true, true},
                                           StopCase{"at the loading stop without cargo", 0, false, false},
                                           StopCase{"at the unloading stop without cargo", 0, true, false}));

TEST(LineMoverObject, AStopCounterWrittenThroughTheSlotIsTheOneTheStepsGoOn) {
    CarrierRoute r(false, 20, 100);
    LineMoverObject& c = r.first();
    r.g.Steps(10);
    const fi::FieldInfo* steps = c.type().FindField("ZaderjkaReal");
    ASSERT_TRUE(steps->set(c, 0, fi::FieldValue{58.0f}));
    r.g.Steps(1);
    EXPECT_FLOAT_EQ(FloatState(c, "ZaderjkaReal"), 59.0f);
    EXPECT_EQ(c.ActivePos, c.Pos_5);
    r.g.Steps(1);
    EXPECT_EQ(c.ActivePos, c.Pos_2) << "the 60th step counted leaves the stop";
}

TEST(LineMoverObject, StartsTheMoneyEffectOncePerStopAtACity) {
    CarrierRoute r(true, 3, 100);
    LineMoverObject& c = r.first();
    fi::ParticleSystem* money = r.MoneyEffect(0);
    money->loop = true;
    money->duration = 1000;
    for (int stop = 0; stop < 2; ++stop) {
        r.RunToStop(c, c.Pos_6);
        int starts = money->isPlaying() ? 1 : 0;
        bool wasPlaying = money->isPlaying();
        float lastTime = money->playTime();
        for (int i = 0; i < 59; ++i) {
            r.g.Steps(1);
            if (money->isPlaying() && (!wasPlaying || money->playTime() < lastTime)) ++starts;
            wasPlaying = money->isPlaying();
            lastTime = money->playTime();
        }
        EXPECT_EQ(starts, 1) << "stop " << stop;
        EXPECT_FALSE(money->isPlaying()) << "stopped once the last marker position is unloaded, stop " << stop;
        EXPECT_EQ(c.ActivePos, c.Pos_4);
    }
}

TEST(LineMoverObject, SlotsWithoutCargoRunTheLoopAndNeverCallTheEnds) {
    CarrierRoute r(false, 0, 10);  // no ship template: no slot gets a cargo model
    FactorySC& f = *r.loading.factory;
    LineMoverObject& c = *r.slot[1];  // starts in the middle of the outbound lane
    int maxComing = 0;
    std::vector<fi::Transform*> visited;
    int arrived = r.RunToStop(c, c.Pos_6);
    (void)arrived;
    int stopSteps = 1;
    while (c.ActivePos == c.Pos_6) {
        r.g.Steps(1);
        ++stopSteps;
        maxComing = std::max(maxComing, f.ShipsComming);
    }
    EXPECT_EQ(stopSteps, 60) << "waits 60 steps at the unloading stop";
    EXPECT_EQ(c.ActivePos, c.Pos_4);
    r.RunToStop(c, c.Pos_5);
    stopSteps = 1;
    while (c.ActivePos == c.Pos_5) {
        r.g.Steps(1);
        ++stopSteps;
        maxComing = std::max(maxComing, f.ShipsComming);
    }
    EXPECT_EQ(stopSteps, 60) << "waits 60 steps at the loading stop";
    EXPECT_EQ(c.ActivePos, c.Pos_2);
    EXPECT_EQ(maxComing, 0);
    EXPECT_FLOAT_EQ(f.Value, 10.0f);
    EXPECT_FLOAT_EQ(r.Delivered(), 0.0f);
}

TEST(LineMoverObject, RunsTheLoopInOrderAtTwoTenthsPerStep) {
    CarrierRoute r(false, 0, 0);
    LineMoverObject& c = *r.slot[3];  // starts in the middle of the return lane, heading for Pos_1
    std::vector<fi::Transform*> order;
    fi::Transform* last = c.ActivePos;
    order.push_back(last);
    fi::Vector3 before = c.transform()->position();
    r.g.Steps(1);
    EXPECT_NEAR(fi::Vector3::Distance(before, c.transform()->position()), 0.2f, 1e-4f);
    for (int i = 0; i < 3000 && order.size() < 7; ++i) {
        r.g.Steps(1);
        if (c.ActivePos != last) order.push_back(last = c.ActivePos);
    }
    std::vector<fi::Transform*> expected = {c.Pos_1, c.Pos_5, c.Pos_2, c.Pos_3, c.Pos_6, c.Pos_4, c.Pos_1};
    EXPECT_EQ(order, expected);
}

TEST(LineMoverObject, CarriersPlacedDuringTheTutorialRunFasterUntilTheTutorialSlowsThem) {
    RouteTestGame g;
    Building factory = g.Factory("Factory_A", {0, 0, 0});
    Building city = g.City("City_A", {60, 0, 0});
    fi::GameObject* tutorialMarker = g.scene.CreateObject("KorabliBoost");
    for (int k = 0; k < 4; ++k)
        factory.routeGeometry->GetChild(k)->GetChild(0)->gameObject()->GetComponent<LineMoverObject>()->ObuchGameObject =
            tutorialMarker;
    g.Drag(factory, city);
    LineMoverObject* c = g.Routes()[0]->transform()->GetChild(0)->Find("Otrezok_2")->GetChild(0)->gameObject()
                             ->GetComponent<LineMoverObject>();
    EXPECT_FLOAT_EQ(c->speed(), 0.6f);
    fi::Vector3 p = c->transform()->position();
    g.Steps(1);
    EXPECT_NEAR(fi::Vector3::Distance(p, c->transform()->position()), 0.6f, 1e-4f);
    c->ObuchVoid_End();
    p = c->transform()->position();
    g.Steps(1);
    EXPECT_NEAR(fi::Vector3::Distance(p, c->transform()->position()), 0.2f, 1e-4f);

    // Once the tutorial marker is gone, new routes run at the normal speed.
    tutorialMarker->SetActive(false);
    Building city2 = g.City("City_B", {0, 0, 60});
    g.Drag(factory, city2);
    LineMoverObject* later = g.Route("Factory_A_to_City_B")->transform()->GetChild(0)->GetChild(0)->GetChild(0)
                                 ->gameObject()->GetComponent<LineMoverObject>();
    EXPECT_FLOAT_EQ(later->speed(), 0.2f);
}
