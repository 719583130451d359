// Past the first island: a player who can afford it slides the map north, buys the north isle with two
// taps, finds the camera's pan reaching over it (and no further), buys a factory and a city there and
// connects them; the route delivers. After a restart the isle and its bounds are still there.
#include <gtest/gtest.h>

#include "support/DefaultMapSession.h"
#include "game/cities/BuyFabricSc.h"
#include "game/cities/CityController.h"
#include "game/flow/GameController.h"
#include "game/input/LandBounds.h"
#include "game/input/PlayerController.h"
#include "support/TempFolder.h"
#include "platform/store/FilePreferencesStore.h"

namespace fi::testing {
namespace {

using fi::testing::TempFolder;

// A player past the tutorial with every plot of the first island bought and money to spare.
void WriteRichStore(const std::string& path) {
    FilePreferencesStore store(path);
    store.SetInt("Obuch", 1);
    store.SetInt("ConsentAccept", 1);
    for (const char* s : {"Plot_Green", "Plot_Blue", "Plot_Hill", "Plot_Yellow", "Plot_Aqua", "Plot_Bay"})
        store.SetInt(std::string("Buy") + s, 1);
    store.SetFloat("Money", 1e6f);
    ASSERT_TRUE(store.Save());
}

// One finger on open ground near the screen's left edge, slid down by `pixels` and lifted: the map
// follows the finger, so the camera moves north.
void PanNorth(DefaultMapSession& s, float pixels) {
    Input& in = s.scene().input();
    const Vector2 from{20, in.screenHeight * 0.9f};
    const Vector2 to{20, in.screenHeight * 0.9f - pixels};
    in.PointerDown(0, from);
    s.Frames(1);
    for (int i = 1; i <= 10; ++i) {
        in.PointerMove(0, from + (to - from) * (static_cast<float>(i) / 10.0f));
        s.Frames(1);
    }
    in.PointerUp(0, to);
    s.Frames(1);
}

bool Buy(DefaultMapSession& s, const std::string& sellerPath) {
    if (!s.Tap(sellerPath)) return false;
    s.Frames(2);
    if (!s.Tap(sellerPath)) return false;
    s.Frames(2);
    return !s.Shown(sellerPath);
}

bool OnScreen(DefaultMapSession& s, const std::string& path) {
    Vector2 p;
    std::string error;
    GameObject* o = ScenePath::Find(s.scene(), path).object;
    return o && o->activeInHierarchy() && SimTouchPoints::WorldTouch(s.scene(), o, p, error);
}

float CameraZ(DefaultMapSession& s) { return s.At("Main Camera")->transform()->position().z; }

TEST(DefaultMapNewLand, TheNorthIsleIsBoughtByTapsWidensThePanAndItsBuildingsTakeARoute) {
    TempFolder dir;
    WriteRichStore(dir.File("store"));
    DefaultMapSession s(dir.File("store"));
    ASSERT_TRUE(s.loaded());
    ASSERT_TRUE(s.RunUntil([&] { return !s.Shown("Canvas/LoadingMenu"); }, 5.0));
    auto* pc = s.Get<PlayerController>("InputSurface");
    auto* land = s.Get<LandBounds>("Isle_North");
    ASSERT_TRUE(pc && land);
    EXPECT_FALSE(s.Shown("Isle_North")) << "the isle is for sale, not shown";
    const float firstIslandMax = pc->Z_Ogranichenie_Max;
    ASSERT_LT(firstIslandMax, land->Z_Max) << "the isle lies past what the first island's pan reaches";

    // Before the purchase the pan stops short of the isle, however far the finger slides.
    for (int i = 0; i < 6; ++i) PanNorth(s, 1600);
    EXPECT_LT(CameraZ(s), firstIslandMax);
    EXPECT_GT(CameraZ(s), firstIslandMax - 200) << "the pan went north as far as the first island lets it";

    ASSERT_TRUE(Buy(s, "Land_North"));
    EXPECT_TRUE(s.Shown("Isle_North"));
    s.Frames(1);
    EXPECT_EQ(pc->Z_Ogranichenie_Max, land->Z_Max) << "the pan now reaches over the isle";

    for (int i = 0; i < 6; ++i) PanNorth(s, 1600);
    EXPECT_GT(CameraZ(s), firstIslandMax + 100) << "the camera moved on over the isle";
    EXPECT_LT(CameraZ(s), pc->Z_Ogranichenie_Max) << "and stayed inside the new bounds";
    for (int i = 0; i < 4; ++i) PanNorth(s, -1600);  // back south, over the isle's plots

    // The isle's plots: a raw factory and a city that buys its goods, joined by a drag.
    for (int i = 0; i < 12 && !(OnScreen(s, "Isle_North/Plot_Red_North") && OnScreen(s, "Isle_North/Plot_Cove")); ++i)
        PanNorth(s, OnScreen(s, "Isle_North/Plot_Cove") ? -150 : 150);
    ASSERT_TRUE(Buy(s, "Isle_North/Plot_Red_North"));
    ASSERT_TRUE(Buy(s, "Isle_North/Plot_Cove"));
    EXPECT_TRUE(s.Shown("Factory_Red_North"));
    EXPECT_TRUE(s.Shown("City_Cove"));
    ASSERT_TRUE(s.Drag("Factory_Red_North", "City_Cove"));
    ASSERT_NE(s.scene().Find("Factory_Red_North_to_City_Cove"), nullptr) << "the drag made no route";
    auto* cove = s.Get<CityController>("City_Cove");
    ASSERT_TRUE(s.RunUntil([&] { return cove->res_Red > 0; }, 120.0)) << "no red goods reached the cove";
    s.host.Quit();

    // A restart: the isle, its bought buildings and its wider pan come back without a tap.
    DefaultMapSession again(dir.File("store"));
    ASSERT_TRUE(again.loaded());
    again.Frames(3);
    EXPECT_TRUE(again.Shown("Isle_North"));
    EXPECT_FALSE(again.Shown("Isle_North/Plot_Red_North"));
    EXPECT_TRUE(again.Shown("Factory_Red_North"));
    EXPECT_TRUE(again.Shown("City_Cove"));
    EXPECT_FALSE(again.Shown("Isle_Far")) << "the next isle is still for sale";
    EXPECT_EQ(again.Get<PlayerController>("InputSurface")->Z_Ogranichenie_Max, land->Z_Max);
}

}  // namespace
}  // namespace fi::testing
