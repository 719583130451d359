// The chimney's smoke follows the factory's work: it plays while goods are being made and stops
// while the factory stands idle (stock full, or an input missing).
#include <gtest/gtest.h>

#include "game/production/FactorySCFixture.h"
#include "game/production/FactorySmoke.h"

using namespace fi::testing;

namespace {

class FactorySmokeTest : public ::testing::Test {
protected:
    void SetUp() override { scene.MakeCurrent(); }

    static fi::ParticleSystem* Plume(fi::Scene& in, FactorySC* factory) {
        fi::GameObject* smoke = in.CreateObject("Smoke");
        auto* plume = smoke->AddComponent<fi::ParticleSystem>();
        plume->playOnAwake = false;
        plume->loop = true;
        smoke->AddComponent<FactorySmoke>()->Factory = factory;
        return plume;
    }

    fi::Scene scene;
};

TEST_F(FactorySmokeTest, PlaysWhileTheStockFillsAndStopsOnceItIsFull) {
    FactoryOptions o;
    o.speed = 50;  // fills the 14-unit stock in 17 steps
    FactoryRig rig = RestoredFactory(scene, o);
    fi::ParticleSystem* plume = Plume(scene, rig.factory);
    RunProductionSteps(scene, 3);
    ASSERT_LT(rig.factory->Value, rig.factory->Stock);
    EXPECT_TRUE(plume->isPlaying());
    RunProductionSteps(scene, 20);
    ASSERT_EQ(rig.factory->Value, rig.factory->Stock);
    EXPECT_FALSE(plume->isPlaying()) << "a full factory stands idle";
    // Carriers took goods away: work and smoke start again.
    rig.factory->Value = 2;
    RunFrames(scene, 2);
    EXPECT_TRUE(plume->isPlaying());
}

TEST_F(FactorySmokeTest, AFactoryWaitingForItsInputMakesNoSmoke) {
    struct Case {
        const char* what;
        int inputs;
        float res1, res2;
        bool producing;
    };
    for (const Case& c : {Case{"raw goods need nothing", 0, 0, 0, true}, Case{"one input, none delivered", 1, 0, 0, false},
                          Case{"one input delivered", 1, 3, 0, true}, Case{"two inputs, one missing", 2, 3, 0, false},
                          Case{"two inputs delivered", 2, 3, 2, true}}) {
        fi::Scene s;
        s.MakeCurrent();
        FactoryOptions o;
        o.inputs = c.inputs;
        o.resValue1 = c.res1;
        o.resValue2 = c.res2;
        FactoryRig rig = RestoredFactory(s, o);
        RunProductionSteps(s, 2);
        fi::ParticleSystem* plume = Plume(s, rig.factory);
        RunFrames(s, 1);
        EXPECT_EQ(rig.factory->IsProducing(), c.producing) << c.what;
        EXPECT_EQ(plume->isPlaying(), c.producing) << c.what;
        // The smoke's rule is the factory's own: the next steps make goods exactly when it says so.
        const float before = rig.factory->Value;
        RunProductionSteps(s, 2);
        EXPECT_EQ(rig.factory->Value > before, c.producing) << c.what;
    }
    scene.MakeCurrent();
}

}  // namespace
