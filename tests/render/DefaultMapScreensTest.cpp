// The default map on every screen shape players bring: phones of several sizes held upright and
// turned, tablets, desktop windows, a phone with a notch and a home bar. On each, through the
// consent dialog, every tutorial stage, the upgrade panel and the settings, played with input
// only, the screen UI stays whole: every shown button and text inside the safe area, none over
// another, no text cut; and the buildings the tutorial asks for stay where a finger reaches them.
#include <gtest/gtest.h>

#include <sstream>

#include "ScreenUiAudit.h"
#include "game/cities/BuyFabricSc.h"
#include "game/flow/GameController.h"
#include "game/input/PlayerController.h"
#include "support/TempFolder.h"
#include "platform/services/AdsService.h"
#include "support/DefaultMapSession.h"

namespace fi::testing {
namespace {

constexpr const char* kMoney = "Canvas/HUD/MoneyPanel/MoneyText";
constexpr const char* kMenu = "Canvas/HUD/SettingsButton";

struct ScreenCase {
    const char* name;
    int width, height;
    Input::Insets insets;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const std::string& l : lines) out << "\n  " << l;
    return out.str();
}

class DefaultMapScreens : public ::testing::TestWithParam<ScreenCase> {
protected:
    static void SetUpTestSuite() {
        std::string error;
        fontLoaded_ = font_.LoadFile(render::FontAtlas::kDefaultFontPath, error);
    }
    void SetUp() override { ASSERT_TRUE(fontLoaded_) << "the game's font comes from fonts-dejavu-core"; }

    // The UI as shown now: the elements the state is about among what a player sees, and the map
    // objects a player must be able to touch now.
    void Check(DefaultMapSession& s, const std::string& state, std::initializer_list<const char*> seen,
               std::initializer_list<const char*> touchable = {}) {
        std::vector<std::string> faults = AuditScreenUi(s.scene(), font_);
        const auto shown = ShownButtonsAndTexts(s.scene(), font_);
        for (const char* path : seen) {
            bool found = false;
            for (const auto& e : shown) found = found || ScenePath::Of(e.object) == path;
            if (!found) faults.push_back(std::string(path) + " is not seen");
        }
        for (const char* name : touchable) {
            GameObject* o = s.scene().Find(name);
            if (!o) faults.push_back(std::string(name) + " is not on the map");
            else if (std::string why = MapTouchBlocked(s.scene(), o); !why.empty()) faults.push_back(why);
        }
        EXPECT_TRUE(faults.empty()) << GetParam().name << ", " << state << ":" << Joined(faults);
        ++states_;
    }

    static render::FontAtlas font_;
    static bool fontLoaded_;
    int states_ = 0;
};
render::FontAtlas DefaultMapScreens::font_;
bool DefaultMapScreens::fontLoaded_ = false;

TEST_P(DefaultMapScreens, TheWholeUIFitsThroughTheTutorialThePanelAndTheSettings) {
    const ScreenCase& screen = GetParam();
    TempFolder dir;
    DefaultMapSession s(dir.File("store"), screen.width, screen.height, screen.insets);
    ASSERT_TRUE(s.loaded());
    s.Frames(2);
    Check(s, "consent dialog", {"Canvas/LoadingMenu/Title", "Canvas/LoadingMenu/ConsentDialog/Text",
                                "Canvas/LoadingMenu/ConsentDialog/Accept", "Canvas/LoadingMenu/ConsentDialog/Decline"});

    ASSERT_TRUE(s.Click("Canvas/LoadingMenu/ConsentDialog/Accept"));
    ASSERT_TRUE(s.RunUntil([&] { return !s.Shown("Canvas/LoadingMenu"); }, 2.0));
    ASSERT_TRUE(s.Shown("Canvas/Tutorial/Stage_1"));
    Check(s, "stage 1", {kMoney, kMenu, "Canvas/Tutorial/Stage_1/Text", "Canvas/Tutorial/KorabliBoost"},
          {"Factory_Red_0", "City_Port", "Plot_Green"});

    ASSERT_TRUE(s.Drag("Factory_Red_0", "City_Port"));
    ASSERT_TRUE(s.RunUntil([&] { return s.Shown("Canvas/Tutorial/Stage_3"); }, 90.0));
    Check(s, "stage 3", {kMoney, kMenu, "Canvas/Tutorial/Stage_3/Text"}, {"Factory_Red_0"});

    ASSERT_TRUE(s.Tap("Factory_Red_0"));
    ASSERT_TRUE(s.Shown("Canvas/UpgradePanel/Stage_5"));
    Check(s, "stages 4 and 5, the upgrade panel open",
          {kMoney, "Canvas/Tutorial/Stage_4/Hint/Text", "Canvas/UpgradePanel/Title_Red", "Canvas/UpgradePanel/SpeedRow/Button",
           "Canvas/UpgradePanel/StockRow/Button", "Canvas/UpgradePanel/ShipRow/Button",
           "Canvas/UpgradePanel/ShipRow/Caption", "Canvas/UpgradePanel/Stage_5/Arrow"});
    // The stage 5 ring sits on the button it asks for.
    const ScreenRect ring = s.Get<UIRect>("Canvas/UpgradePanel/Stage_5/Ring")->ScreenRectangle();
    const ScreenRect ship = s.Get<UIRect>("Canvas/UpgradePanel/ShipRow/Button")->ScreenRectangle();
    EXPECT_TRUE(ring.Contains({ship.x + ship.w * 0.5f, ship.y + ship.h * 0.5f})) << screen.name;
    EXPECT_NEAR(ring.x + ring.w * 0.5f, ship.x + ship.w * 0.5f, ship.w * 0.1f) << screen.name;

    ASSERT_TRUE(s.BuyFirstCarrier());
    Check(s, "stage 6", {kMoney, kMenu, "Canvas/Tutorial/Stage_6/Text"}, {"Plot_Green"});

    auto* seller = s.Get<BuyFabricSc>("Plot_Green");
    ASSERT_TRUE(s.Tap("Plot_Green"));
    Check(s, "the green plot selected", {kMoney, kMenu, "Canvas/Tutorial/Stage_7_Buy/Text"}, {"Plot_Green"});
    auto* gc = s.Get<GameController>("GameController");
    ASSERT_TRUE(s.RunUntil([&] { return gc->Money >= static_cast<float>(seller->Cost); }, 180.0));
    s.Frames(1);
    ASSERT_TRUE(s.Tap("Plot_Green"));
    ASSERT_TRUE(s.Shown("Canvas/Tutorial/Stage_7"));
    Check(s, "stage 7", {kMoney, kMenu, "Canvas/Tutorial/Stage_7/Text"}, {"Factory_Green", "Factory_Red_0"});

    ASSERT_TRUE(s.Drag("Factory_Green", "Factory_Red_0"));
    ASSERT_FALSE(s.At("Obuchenie")->activeSelf()) << "the tutorial ended";
    auto* pc = s.Get<PlayerController>("InputSurface");
    ASSERT_TRUE(s.RunUntil([&] { return pc->enabled(); }, 10.0)) << "the camera tour never handed input back";
    ASSERT_TRUE(s.Shown("Canvas/BuyFabric"));
    Check(s, "after the tutorial, the plot hint shown", {kMoney, kMenu, "Canvas/BuyFabric"});

    ASSERT_TRUE(s.Tap("Factory_Red_0"));
    ASSERT_TRUE(s.Shown("Canvas/UpgradePanel"));
    Check(s, "the upgrade panel after the tutorial",
          {kMoney, kMenu, "Canvas/BuyFabric", "Canvas/UpgradePanel/Close", "Canvas/UpgradePanel/ShipRow/Button"});
    ASSERT_TRUE(s.Click("Canvas/UpgradePanel/Close"));
    // Closing the panel may bring an advert: the player waits for its close control and closes it.
    AdsService& ads = *s.host.services().ads;
    if (ads.Overlay().showing) {
        ASSERT_TRUE(s.RunUntil([&] { return ads.Overlay().canClose; }, 30.0));
        ASSERT_TRUE(ads.Close());
        s.Frames(2);
    }

    ASSERT_TRUE(s.Click("Canvas/HUD/SettingsButton"));
    ASSERT_TRUE(s.Shown("Canvas/SettingsMenu"));
    Check(s, "the settings open", {kMoney, kMenu, "Canvas/SettingsMenu/Title", "Canvas/SettingsMenu/Privacy",
                                   "Canvas/SettingsMenu/Withdraw", "Canvas/SettingsMenu/Close"});
    ASSERT_TRUE(s.Click("Canvas/SettingsMenu/Close"));
    EXPECT_FALSE(s.Shown("Canvas/SettingsMenu"));
    EXPECT_EQ(states_, 10);
}

// 390 x 844 points at three pixels a point is 1170 x 2532 pixels; its notch and home bar take 47
// and 34 points, 141 and 102 pixels.
INSTANTIATE_TEST_SUITE_P(
    Screens, DefaultMapScreens,
    ::testing::Values(ScreenCase{"Phone320x568", 320, 568, {}}, ScreenCase{"Phone360x640", 360, 640, {}},
                      ScreenCase{"Phone390x844AtPixelRatio3", 1170, 2532, {}},
                      ScreenCase{"Phone720x1280", 720, 1280, {}}, ScreenCase{"Phone1080x1920", 1080, 1920, {}},
                      ScreenCase{"Phone1080x2340", 1080, 2340, {}}, ScreenCase{"Tablet1536x2048", 1536, 2048, {}},
                      ScreenCase{"Tablet820x1180", 820, 1180, {}}, ScreenCase{"Desktop1280x720", 1280, 720, {}},
                      ScreenCase{"Desktop1600x900", 1600, 900, {}}, ScreenCase{"PhoneTurned2340x1080", 2340, 1080, {}},
                      ScreenCase{"Phone1080x2340WithInsets47And34", 1080, 2340, {0, 47, 0, 34}},
                      ScreenCase{"Phone390x844WithNotchAndHomeBar", 1170, 2532, {0, 141, 0, 102}},
                      ScreenCase{"PhoneTurnedWithNotchAtTheSide", 2532, 1170, {141, 0, 141, 63}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fi::testing
