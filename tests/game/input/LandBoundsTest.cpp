// Land bought whole widens the camera's pan bounds the first time it shows, and never narrows them.
#include <gtest/gtest.h>

#include "game/input/LandBounds.h"
#include "game/input/PlayerController.h"
#include "support/Frames.h"
#include "platform/core/Engine.h"

namespace {

struct Bounds {
    float xMin, xMax, zMin, zMax;
};

Bounds Of(const PlayerController* pc) {
    return {pc->X_Ogranichenie_Min, pc->X_Ogranichenie_Max, pc->Z_Ogranichenie_Min, pc->Z_Ogranichenie_Max};
}

// The fields are filled in after the component is added but before the caller runs a frame, so a
// land created active already has its limits in place when its first frame comes.
LandBounds* MakeLand(fi::Scene& scene, const char* name, PlayerController* pc, Bounds b, bool active) {
    fi::GameObject* o = scene.CreateObject(name);
    o->SetActive(active);
    auto* land = o->AddComponent<LandBounds>();
    land->PC = pc;
    land->X_Min = b.xMin;
    land->X_Max = b.xMax;
    land->Z_Min = b.zMin;
    land->Z_Max = b.zMax;
    return land;
}

class LandBoundsTest : public ::testing::Test {
protected:
    // MakeCurrent comes before the first object is created. The starting bounds, X -80 to 110 and
    // Z -360 to 90, are what the expected values in the tests are measured against.
    void SetUp() override {
        scene.MakeCurrent();
        pc = scene.CreateObject("InputSurface")->AddComponent<PlayerController>();
        pc->X_Ogranichenie_Min = -80;
        pc->X_Ogranichenie_Max = 110;
        pc->Z_Ogranichenie_Min = -360;
        pc->Z_Ogranichenie_Max = 90;
    }
    fi::Scene scene;
    PlayerController* pc = nullptr;
};

// North reaches Z 540, so a zMax still at 90 after three frames shows that an inactive land has no
// effect.
TEST_F(LandBoundsTest, ALandStillForSaleLeavesTheBoundsAlone) {
    MakeLand(scene, "North", pc, {-80, 110, 230, 540}, false);
    fi::testing::RunFrames(scene, 3);
    const Bounds b = Of(pc);
    EXPECT_EQ(b.zMax, 90);
    EXPECT_EQ(b.zMin, -360);
}

// Far alone moves three sides: X -80 to -120, X 110 to 140 and Z 90 to 1020. Its own zMin of 680
// must not replace -360. North (540) and Islet then lie inside that union, so the second check
// expects the same four numbers.
TEST_F(LandBoundsTest, ShownLandsWidenToTheirUnionWhateverTheOrderAndNeverNarrow) {
    LandBounds* north = MakeLand(scene, "North", pc, {-80, 110, 230, 540}, false);
    LandBounds* far = MakeLand(scene, "Far", pc, {-120, 140, 680, 1020}, false);
    LandBounds* islet = MakeLand(scene, "Islet", pc, {-10, 10, 0, 50}, false);  // inside what is seen already
    far->gameObject()->SetActive(true);  // bought out of order
    fi::testing::RunFrames(scene, 2);
    Bounds b = Of(pc);
    EXPECT_EQ(b.xMin, -120);
    EXPECT_EQ(b.xMax, 140);
    EXPECT_EQ(b.zMin, -360) << "the first island stays reachable";
    EXPECT_EQ(b.zMax, 1020);
    north->gameObject()->SetActive(true);
    islet->gameObject()->SetActive(true);
    fi::testing::RunFrames(scene, 2);
    b = Of(pc);
    EXPECT_EQ(b.xMin, -120);
    EXPECT_EQ(b.xMax, 140);
    EXPECT_EQ(b.zMin, -360);
    EXPECT_EQ(b.zMax, 1020);
}

TEST_F(LandBoundsTest, LandShownAtTheStartWidensOnTheFirstFrame) {
    MakeLand(scene, "North", pc, {-80, 110, 230, 540}, true);  // restored as bought
    scene.Frame(fi::testing::kFrameAt60);
    EXPECT_EQ(Of(pc).zMax, 540);
}

}  // namespace
