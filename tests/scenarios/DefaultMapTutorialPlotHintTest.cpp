// The tutorial's plot hint must lead a new player to the one plot it waits for. Every plot for sale
// shows the same sign, so a hint that calls the plot by a colour nobody sees leaves the player
// guessing among four alike signs. The hint names the sign and a city beside it; on every screen the
// nearest such sign on that side of the city, as the player sees them, is the green plot.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <string>

#include "game/cities/BuyFabricSc.h"
#include "platform/host/SimTouchPoints.h"
#include "platform/ui/UI.h"
#include "platform/world/Render.h"
#include "support/DefaultMapSession.h"
#include "support/TempFolder.h"

namespace fi::testing {
namespace {

struct PlotHintScreen {
    const char* name;
    int width, height;
};

class DefaultMapPlotHint : public ::testing::TestWithParam<PlotHintScreen> {};

// Where the player sees `o` on the screen; false when it lies off the screen.
bool OnScreen(DefaultMapSession& s, GameObject* o, Vector2& p) {
    std::string error;
    return SimTouchPoints::WorldTouch(s.scene(), o, p, error);
}

TEST_P(DefaultMapPlotHint, TheStageSixHintPointsAtTheGreenPlotByWhatThePlayerSees) {
    const PlotHintScreen& screen = GetParam();
    TempFolder dir;
    DefaultMapSession s(dir.File("store"), screen.width, screen.height);
    ASSERT_TRUE(s.loaded());
    ASSERT_TRUE(s.PlayToStageSix());

    const std::string hint = s.Get<Text>("Canvas/Tutorial/Stage_6/Text")->text;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(hint, m, std::regex("\"([^\"]+)\" sign (left|right) of ([^,.\\n]+)")))
        << "the hint says which plot by nothing on the map: \"" << hint << "\"";
    const std::string sign = m[1], side = m[2], landmark = m[3];

    // The words on the green plot's sign are the words the hint quotes.
    EXPECT_EQ(s.Get<TextMesh>("Plot_Green/OtherPanel/Sign")->text, sign);

    // The landmark is a city on the map, by the name its label shows.
    GameObject* city = nullptr;
    s.scene().ForEachObject([&](GameObject* o) {
        if (!o->CompareTag("City") || !o->activeInHierarchy()) return;
        GameObject* label = ScenePath::Find(s.scene(), ScenePath::Of(o) + "/Labels/CityName").object;
        if (label && label->activeInHierarchy() && label->GetComponent<TextMesh>()->text == landmark) city = o;
    });
    ASSERT_NE(city, nullptr) << "no city on the map shows the name \"" << landmark << "\"";
    Vector2 at;
    ASSERT_TRUE(OnScreen(s, city, at)) << screen.name << ": " << landmark << " is off the screen";

    // Of the signs on the screen on that side of the city, the green plot's is the nearest.
    const BuyFabricSc* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    s.scene().ForEachObject([&](GameObject* o) {
        auto* seller = o->activeInHierarchy() ? o->GetComponent<BuyFabricSc>() : nullptr;
        if (!seller || !seller->OtherPanel || !seller->OtherPanel->activeInHierarchy()) return;
        Vector2 p;
        if (!OnScreen(s, o, p)) return;
        if (side == "left" ? p.x >= at.x : p.x <= at.x) return;
        const float d = std::hypot(p.x - at.x, p.y - at.y);
        if (d < nearestDistance) nearestDistance = d, nearest = seller;
    });
    ASSERT_NE(nearest, nullptr) << screen.name << ": no sign stands " << side << " of " << landmark;
    EXPECT_EQ(nearest->gameObject()->name, "Plot_Green") << screen.name;

    // And the tap the hint asks for selects that plot.
    ASSERT_TRUE(s.Tap("Plot_Green"));
    EXPECT_TRUE(s.Shown("Plot_Green/BuyButton")) << screen.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, DefaultMapPlotHint,
                         ::testing::Values(PlotHintScreen{"Phone390x844", 1170, 2532}, PlotHintScreen{"Phone360x640", 720, 1280},
                                           PlotHintScreen{"Tablet820x1180", 820, 1180},
                                           PlotHintScreen{"Desktop1600x900", 1600, 900},
                                           PlotHintScreen{"PhoneTurned2340x1080", 2340, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fi::testing
