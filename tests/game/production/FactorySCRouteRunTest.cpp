// One route run end to end between two factories: the route laid out by its LineController, the
// loading factory putting a cargo model on it, the carrier pausing production while it loads, and the
// goods delivered by name into the right input of the unloading factory.
#include <gtest/gtest.h>

#include "game/production/FactorySCFixture.h"
#include "game/production/FactorySCRouteFixture.h"
#include "game/routes/LineController.h"
#include "support/Frames.h"

using namespace fi::testing;

namespace {

// Gives the factory root a building head at `anchor`, with lane markers at `lane0` and `lane1`.
void AddHead(FactoryRig& rig, fi::Vector3 anchor, fi::Vector3 lane0, fi::Vector3 lane1) {
    const HeadParts h = BuildHead(*rig.root->scene(), rig.root->transform()->GetChild(0), "Factory", "Foundation");
    h.anchor->SetPosition(anchor);
    h.lane0->SetPosition(lane0);
    h.lane1->SetPosition(lane1);
}

class FactoryRouteRun : public ::testing::Test {
protected:
    void SetUp() override {
        scene.MakeCurrent();
        FactoryOptions loadingOptions;
        loadingOptions.name = "Factory_Yellow_1";
        loadingOptions.speed = 60;  // one unit per production step once it runs
        loadingOptions.value = 2.5f;
        loading = BuildFactory(scene, loadingOptions);
        AddHead(loading, {2, 0, 0}, {2, 0, -3}, {2, 0, 3});
        loading.factory->Ship_Model = BuildShipTemplate(scene, "Ship_Yellow", 3);

        FactoryOptions unloadingOptions;
        unloadingOptions.name = "Factory_Biruza_1";
        unloadingOptions.inputs = 2;
        unloadingOptions.speed = 0;  // keeps what it is given
        unloadingOptions.kurs = 1;
        unloading = BuildFactory(scene, unloadingOptions);
        unloading.root->transform()->SetPosition({40, 0, 0});
        AddHead(unloading, {38, 0, 0}, {38, 0, 3}, {38, 0, -3});

        loading.factory->Loading();
        unloading.factory->Loading();
        route = BuildRoute(scene, "Factory_Yellow_1_to_Factory_Biruza_1");
        route.geometry()->gameObject()->AddComponent<LineController>()->CreativeNewLine(loading.root->transform(),
                                                                                          unloading.root->transform());
        loading.factory->LineCreate(route.route);
        scene.Begin();
    }

    // Frames until `steps` fixed steps have run in all.
    void RunFixedSteps(int64_t steps) {
        while (scene.fixedStepCount() < steps) scene.Frame(kFrameAt60);
    }

    fi::Scene scene;
    FactoryRig loading;
    FactoryRig unloading;
    RouteRig route;
};

}  // namespace

TEST_F(FactoryRouteRun, TheCarrierPausesProductionWhileItLoadsAndReleasesItWhenItLeaves) {
    ASSERT_EQ(route.filledSlots(), std::vector<int>{1});
    LineMoverObject* carrier = route.carrier(1);

    RunFixedSteps(1);  // the carrier starts on the loading point and arrives at once
    EXPECT_EQ(loading.factory->ShipsComming, 1);
    EXPECT_EQ(loading.runningProduction(), 0);

    RunFixedSteps(50);
    EXPECT_FLOAT_EQ(loading.factory->Value, 0.5f) << "two whole units taken, production paused";
    EXPECT_EQ(FactoryRig::Shown(carrier->Stock_Box), 2);
    EXPECT_EQ(loading.runningProduction(), 0);

    RunFixedSteps(62);
    EXPECT_EQ(loading.factory->ShipsComming, 0);
    EXPECT_EQ(loading.runningProduction(), 1) << "production restarts when the carrier leaves";
    scene.Frame(kFrameAt60);
    scene.Frame(kFrameAt60);
    EXPECT_GT(loading.factory->Value, 0.5f);
}

TEST_F(FactoryRouteRun, YellowGoodsReachTheSecondInputOfTheTwoInputFactory) {
    // Out of the loading stop after 60 steps, 42 units of road at 0.2 a step, then a 60-step stop.
    RunFixedSteps(60 + 210 + 62);
    EXPECT_EQ(unloading.factory->ResValue_2, 2.0f) << "the two units on board, by the cargo's name";
    EXPECT_EQ(unloading.factory->ResValue_1, 0.0f);
    EXPECT_EQ(unloading.shownInput2(), 2);
    EXPECT_EQ(FactoryRig::Shown(route.carrier(1)->Stock_Box), 0);
    EXPECT_EQ(unloading.factory->ShipsComming, 0) << "the unloading factory is not paused";
}
