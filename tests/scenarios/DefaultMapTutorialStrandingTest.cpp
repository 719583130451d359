// The default map's tutorial played the way a new player strays from it: the upgrade panel of stage 5
// closed every way a player can close it, and a tap on a plot the hints do not point at. None of them
// may leave the player stuck or without a hint; the green plot is still reached by input alone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/DefaultMapSession.h"
#include "game/cities/BuyFabricSc.h"
#include "game/flow/GameController.h"
#include "game/production/FactorySC.h"
#include "support/TempFolder.h"
#include "platform/physics/Camera.h"

namespace fi::testing {
namespace {

using fi::testing::TempFolder;

// The screen point of open ground between the red factory and the green plot, above the upgrade panel.
Vector2 OpenGround(DefaultMapSession& s) {
    Camera* camera = s.Get<Camera>("Main Camera");
    const Vector3 p = camera->WorldToScreenPoint({-20, 0, -60});
    RaycastHit hit;
    EXPECT_TRUE(s.scene().physics().Raycast(camera->ScreenPointToRay(Vector2{p.x, p.y}), hit));
    EXPECT_EQ(hit.gameObject() ? hit.gameObject()->tag : "", "Ground") << "the point must be bare ground";
    return {p.x, p.y};
}

// Where a player presses to reach a UI element, whatever lies over it.
Vector2 CentreOf(DefaultMapSession& s, const std::string& path) {
    Vector2 p;
    std::string error;
    EXPECT_TRUE(SimTouchPoints::UICentre(s.scene(), s.At(path), p, error)) << error;
    return p;
}

// From stage 6 on by input: the green plot selected, bought once the money is there, and connected.
void BuyTheGreenPlotAndConnectIt(DefaultMapSession& s) {
    ASSERT_TRUE(s.Shown("Canvas/Tutorial/Stage_6"));
    ASSERT_TRUE(s.Tap("Plot_Green"));
    ASSERT_TRUE(s.Shown("Plot_Green/BuyButton"));
    EXPECT_TRUE(s.Shown("Canvas/Tutorial/Stage_7_Buy")) << "nothing says to tap the selected plot again";
    if (s.Shown("Plot_Green/BuyNedostupno")) {  // what the player waits for, in the plot's own words
        const float missing = static_cast<float>(s.Get<BuyFabricSc>("Plot_Green")->Cost) - s.Get<GameController>("GameController")->Money;
        EXPECT_EQ(s.Get<TextMesh>("Plot_Green/BuyNedostupno/Text")->text,
                  "Need " + std::to_string(static_cast<int>(std::ceil(missing))) + " more");
    }
    ASSERT_TRUE(s.RunUntil([&] { return !s.Shown("Plot_Green/BuyNedostupno"); }, 60.0)) << "the plot never became affordable";
    ASSERT_TRUE(s.Tap("Plot_Green"));
    ASSERT_TRUE(s.Shown("Factory_Green")) << "the green plot was not bought";
    EXPECT_FALSE(s.Shown("Canvas/Tutorial/Stage_7_Buy")) << "the hint to buy the plot outlived the purchase";
    ASSERT_TRUE(s.Shown("Canvas/Tutorial/Stage_7"));
    ASSERT_TRUE(s.Drag("Factory_Green", "Factory_Red_0"));
    EXPECT_FALSE(s.At("Obuchenie")->activeSelf()) << "the tutorial did not end";
}

struct ClosingWay {
    const char* what;
    std::function<void(DefaultMapSession&)> attempt;
};

class StageFivePanel : public ::testing::TestWithParam<ClosingWay> {};

TEST_P(StageFivePanel, StaysOpenWithItsHintsUntilTheCarrierIsBoughtAndTheTutorialGoesOn) {
    TempFolder dir;
    DefaultMapSession s(dir.File("store"));
    ASSERT_TRUE(s.loaded());
    s.Frames(2);
    ASSERT_TRUE(s.PlayToStageThree());
    if (HasFatalFailure()) return;
    ASSERT_TRUE(s.Tap("Factory_Red_0"));
    ASSERT_TRUE(s.Shown("Canvas/UpgradePanel"));
    ASSERT_TRUE(s.Shown("Canvas/Tutorial/Stage_4"));
    ASSERT_TRUE(s.Shown("Canvas/UpgradePanel/Stage_5"));

    GetParam().attempt(s);
    s.Frames(2);
    EXPECT_TRUE(s.Shown("Canvas/UpgradePanel")) << "the panel closed, and the upgrade block would keep it shut";
    EXPECT_TRUE(s.Shown("Canvas/Tutorial/Stage_4"));
    EXPECT_TRUE(s.Shown("Canvas/UpgradePanel/Stage_5"));

    auto* carrierButton = s.Get<Button>("Canvas/UpgradePanel/ShipRow/Button");
    ASSERT_TRUE(s.RunUntil([&] { return carrierButton->interactable; }, 30.0));
    ASSERT_TRUE(s.Click("Canvas/UpgradePanel/ShipRow/Button"));
    EXPECT_EQ(s.Get<FactorySC>("Factory_Red_0")->Ship_Lvl, 2);
    EXPECT_FALSE(s.Shown("Canvas/UpgradePanel"));
    EXPECT_FALSE(s.Shown("Canvas/Tutorial/Stage_4")) << "the sheet over the map goes with stage 6";
    BuyTheGreenPlotAndConnectIt(s);
}

INSTANTIATE_TEST_SUITE_P(
    DefaultMapTutorial, StageFivePanel,
    ::testing::Values(ClosingWay{"CloseButton", [](DefaultMapSession& s) { s.TapScreen(CentreOf(s, "Canvas/UpgradePanel/Close")); }},
                      ClosingWay{"SecondTapOnTheFactory", [](DefaultMapSession& s) { s.Tap("Factory_Red_0"); }},
                      ClosingWay{"TouchOnTheMap", [](DefaultMapSession& s) { s.TapScreen(OpenGround(s)); }},
                      ClosingWay{"DragOnTheMap",
                                 [](DefaultMapSession& s) { s.Drag("Factory_Red_0", "City_Port"); }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(DefaultMapTutorial, ATapOnAPlotTheHintDoesNotPointAtKeepsTheHint) {
    TempFolder dir;
    DefaultMapSession s(dir.File("store"));
    ASSERT_TRUE(s.loaded());
    s.Frames(2);
    ASSERT_TRUE(s.PlayToStageThree());
    if (HasFatalFailure()) return;
    // Before stage 6 too: a stray tap on the blue plot must not run the tutorial on.
    ASSERT_TRUE(s.Tap("Plot_Blue"));
    EXPECT_TRUE(s.Shown("Canvas/Tutorial/Stage_3"));
    EXPECT_TRUE(s.Get<SphereCollider>("Plot_Blue")->enabled);

    ASSERT_TRUE(s.Tap("Factory_Red_0"));
    ASSERT_TRUE(s.RunUntil([&] { return s.Get<Button>("Canvas/UpgradePanel/ShipRow/Button")->interactable; }, 30.0));
    ASSERT_TRUE(s.Click("Canvas/UpgradePanel/ShipRow/Button"));
    ASSERT_TRUE(s.Shown("Canvas/Tutorial/Stage_6"));

    ASSERT_TRUE(s.Tap("Plot_Blue"));
    EXPECT_TRUE(s.Shown("Plot_Blue/BuyButton")) << "the blue plot is selected as any plot is";
    EXPECT_TRUE(s.Shown("Canvas/Tutorial/Stage_6")) << "the hint to tap the green plot stays up";
    BuyTheGreenPlotAndConnectIt(s);
    EXPECT_FALSE(s.Shown("Plot_Blue/BuyButton")) << "selecting the green plot let go of the blue one";
}

}  // namespace
}  // namespace fi::testing
