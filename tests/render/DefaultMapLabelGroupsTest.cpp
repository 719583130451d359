// The default map's world labels on the screens players bring, after the tutorial's first route: a
// city's rows are shown or hidden together (never a count without its row's neighbours), Saltport's
// are shown, no shown label lies under the screen UI or on another, and every "For sale" sign whose
// plot stands in view and is not covered whole by the UI is shown.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "game/input/PlayerController.h"
#include "render/DrawList.h"
#include "render/FontAtlas.h"
#include "render/SceneRenderer.h"
#include "render/WorldLabelPlacement.h"
#include "support/DefaultMapSession.h"
#include "support/TempFolder.h"

namespace fi::testing {
namespace {

struct Screen {
    const char* name;
    int width, height;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class DefaultMapLabelGroups : public ::testing::TestWithParam<Screen> {
protected:
    static void SetUpTestSuite() {
        std::string error;
        fontLoaded_ = font_.LoadFile(render::FontAtlas::kDefaultFontPath, error);
    }
    static render::FontAtlas font_;
    static bool fontLoaded_;
};
render::FontAtlas DefaultMapLabelGroups::font_;
bool DefaultMapLabelGroups::fontLoaded_ = false;

// What every frame of the default map must show, checked on the frame the session shows now.
void ExpectCitiesShownWholeAndNoLabelHidden(DefaultMapSession& s, const Screen& screen, const render::FontAtlas& font,
                                            render::DrawList& list) {
    render::BuildFrame(s.scene(), font, screen.width, screen.height, nullptr, list);
    const std::vector<ScreenRect> ui = render::ScreenUiRects(s.scene());

    // Every group's labels: all shown or all hidden.
    struct Tally {
        const GameObject* group;
        int shown = 0, hidden = 0;
    };
    std::vector<Tally> tallies;
    for (const render::WorldLabel& l : list.labels) {
        const GameObject* g = render::LabelGroupObjectOf(*l.object);
        if (!g) continue;
        auto it = std::find_if(tallies.begin(), tallies.end(), [g](const Tally& t) { return t.group == g; });
        if (it == tallies.end()) it = tallies.insert(tallies.end(), Tally{g});
        (l.shown ? it->shown : it->hidden) += 1;
    }
    bool portShown = false;
    for (const Tally& t : tallies) {
        const std::string city = t.group->transform()->parent()->gameObject()->name;
        EXPECT_TRUE(t.shown == 0 || t.hidden == 0) << city << ": " << t.shown << " rows shown, " << t.hidden << " hidden";
        portShown = portShown || (city == "City_Port" && t.shown >= 6 && t.hidden == 0);
    }
    EXPECT_TRUE(portShown) << "Saltport shows its name, level, counters and income";

    for (size_t i = 0; i < list.labels.size(); ++i) {
        const render::WorldLabel& l = list.labels[i];
        if (!l.shown) continue;
        for (const ScreenRect& r : ui) EXPECT_FALSE(render::Overlap(l.backing, r)) << "\"" << l.text << "\" under the screen UI";
        for (size_t j = i + 1; j < list.labels.size(); ++j) {
            if (!list.labels[j].shown) continue;
            EXPECT_FALSE(render::Overlap(l.backing, list.labels[j].backing)) << "\"" << l.text << "\" on \"" << list.labels[j].text << "\"";
        }
    }

    // A plot's sign that only the screen UI hides would leave the player a plot with no word on it.
    for (const render::WorldLabel& l : list.labels) {
        if (l.text != "For sale" || l.shown) continue;
        bool underUi = false, coveredWhole = false, besideLabel = false;
        for (const ScreenRect& r : ui) {
            underUi = underUi || render::Overlap(l.backing, r);
            coveredWhole = coveredWhole || (l.backing.x >= r.x && l.backing.y >= r.y && l.backing.x + l.backing.w <= r.x + r.w &&
                                            l.backing.y + l.backing.h <= r.y + r.h);
        }
        for (const render::WorldLabel& o : list.labels) besideLabel = besideLabel || (o.shown && render::Overlap(l.backing, o.backing));
        EXPECT_FALSE(underUi && !coveredWhole && !besideLabel) << "the sign of " << l.object->transform()->parent()->parent()->gameObject()->name
                                              << " is hidden under the screen UI";
    }

    // A building's name (a label of its own) never gives way to a city's rows: the rows slide or hide.
    for (const render::WorldLabel& l : list.labels) {
        if (l.shown || render::LabelGroupObjectOf(*l.object)) continue;
        for (const render::WorldLabel& o : list.labels)
            EXPECT_FALSE(o.shown && render::LabelGroupObjectOf(*o.object) && render::Overlap(l.backing, o.backing))
                << "\"" << l.text << "\" is hidden under the row \"" << o.text << "\" of a city";
    }
}

TEST_P(DefaultMapLabelGroups, ACitysRowsShowTogetherAndNoLabelHidesUnderTheUiWhereItCanSlideClear) {
    ASSERT_TRUE(fontLoaded_) << "the game's font comes from fonts-dejavu-core";
    const Screen& screen = GetParam();
    TempFolder dir;
    DefaultMapSession s(dir.File("store"), screen.width, screen.height);
    ASSERT_TRUE(s.loaded());
    s.Frames(2);
    ASSERT_TRUE(s.PassConsent());
    auto* pc = s.Get<PlayerController>("InputSurface");
    ASSERT_TRUE(s.RunUntil([&] { return pc->enabled(); }, 10.0)) << "the camera tour never handed input back";
    ASSERT_TRUE(s.Drag("Factory_Red_0", "City_Port"));
    s.Seconds(3);
    render::DrawList list;
    ExpectCitiesShownWholeAndNoLabelHidden(s, screen, font_, list);
}

#ifdef FREIGHT_SIM_PATH
// Ten minutes into the balance bot's game Saltport has grown to level 3 and the blue factory beside
// it is bought: its rows, grown to the legible size, reach across to the factory's name.
TEST_P(DefaultMapLabelGroups, TenMinutesIntoAGameTheFactoryBesideSaltportKeepsItsName) {
    ASSERT_TRUE(fontLoaded_) << "the game's font comes from fonts-dejavu-core";
    const Screen& screen = GetParam();
    TempFolder dir;
    const std::string store = dir.File("store");
    const std::string cmd = "'" FREIGHT_SIM_PATH "' --bot greedy --seconds 600 --store '" + store + "' > '" +
                            dir.File("report.txt") + "'";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    DefaultMapSession s(store, screen.width, screen.height);
    ASSERT_TRUE(s.loaded());
    s.Seconds(3);
    render::DrawList list;
    ExpectCitiesShownWholeAndNoLabelHidden(s, screen, font_, list);
    const render::WorldLabel* blue = nullptr;
    for (const render::WorldLabel& l : list.labels)
        if (l.text == "Blue factory") blue = &l;
    ASSERT_NE(blue, nullptr) << "the blue factory's name is in view";
    EXPECT_TRUE(blue->shown) << "\"" << blue->text << "\" is hidden";
}
#endif

INSTANTIATE_TEST_SUITE_P(Screens, DefaultMapLabelGroups,
                         ::testing::Values(Screen{"Phone390x844AtPixelRatio3", 1170, 2532}, Screen{"Phone360x640", 360, 640},
                                           Screen{"Phone360x640AtPixelRatio2", 720, 1280}, Screen{"Tablet820x1180", 820, 1180},
                                           Screen{"Desktop1600x900", 1600, 900}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fi::testing
