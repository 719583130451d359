// Two world labels on the same spot of a small map seen from above: the second, whose place the first
// takes, moves one line up, or down where up is taken, and is hidden only where both are taken.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "render/CameraView.h"
#include "render/FontAtlas.h"
#include "render/WorldLabelPlacement.h"

namespace fi::testing {
using namespace fi::render;
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

enum class Taken { Nothing, Above, AboveAndBelow };

struct NudgeCase {
    const char* name;
    Taken taken;
    bool shown;      // whether the second label is shown
    float stepsUp;   // where it stands then, in its backing's heights above the first label
};

class SecondLabelOnTheSameSpot : public ::testing::TestWithParam<NudgeCase> {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(font_.LoadFile(FontAtlas::kDefaultFontPath, error)) << error;
        scene_.input().screenWidth = kWidth;
        scene_.input().screenHeight = kHeight;
        GameObject* cam = scene_.CreateObject("Camera");
        cam->transform()->SetPosition({0, 30, 0});
        cam->transform()->SetEulerAngles({90, 0, 0});
        camera_ = cam->AddComponent<Camera>();
        camera_->orthographicSize = 10;
        for (const char* name : {"First", "Second"}) {
            GameObject* o = scene_.CreateObject(name);
            auto* text = o->AddComponent<TextMesh>();
            text->text = "6 / 12";
            text->characterSize = 0.1f;
        }
    }
    std::vector<WorldLabel> Place(const std::vector<ScreenRect>& screenUi) {
        return PlaceWorldLabels(scene_, font_, CameraView::FromCamera(*camera_, kWidth, kHeight), screenUi);
    }
    static const WorldLabel& Named(const std::vector<WorldLabel>& labels, const std::string& name) {
        for (const WorldLabel& l : labels)
            if (l.object->name == name) return l;
        ADD_FAILURE() << "no label " << name;
        return labels.front();
    }

    FontAtlas font_;
    Scene scene_;
    Camera* camera_ = nullptr;
};

TEST_P(SecondLabelOnTheSameSpot, MovesALineUpOrDownBeforeItIsHidden) {
    const NudgeCase& c = GetParam();
    const std::vector<WorldLabel> alone = Place({});
    ASSERT_EQ(alone.size(), 2u);
    const ScreenRect first = Named(alone, "First").backing;
    ASSERT_GT(first.h, 0);

    // Screen UI over the places the second label could take, each clear of the first label.
    std::vector<ScreenRect> ui;
    if (c.taken != Taken::Nothing) ui.push_back({first.x, first.y + first.h + 2, first.w, first.h});
    if (c.taken == Taken::AboveAndBelow) ui.push_back({first.x, first.y - first.h - 2, first.w, first.h});

    const std::vector<WorldLabel> labels = Place(ui);
    const WorldLabel& a = Named(labels, "First");
    const WorldLabel& b = Named(labels, "Second");
    EXPECT_TRUE(a.shown) << "the first label keeps its own place";
    EXPECT_FLOAT_EQ(a.backing.y, first.y);
    EXPECT_EQ(b.shown, c.shown);
    if (!b.shown) return;
    EXPECT_FLOAT_EQ(b.backing.x, first.x) << "a moved label stays above its object";
    EXPECT_FLOAT_EQ(b.backing.y, first.y + c.stepsUp * first.h);
    EXPECT_FALSE(Overlap(a.backing, b.backing));
    for (const ScreenRect& r : ui) EXPECT_FALSE(Overlap(b.backing, r)) << "the moved label went under the screen UI";
}

INSTANTIATE_TEST_SUITE_P(
    WorldLabelPlacement, SecondLabelOnTheSameSpot,
    ::testing::Values(NudgeCase{"NothingAround_GoesUp", Taken::Nothing, true, 1},
                      NudgeCase{"AboveTaken_GoesDown", Taken::Above, true, -1},
                      NudgeCase{"AboveAndBelowTaken_IsHidden", Taken::AboveAndBelow, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fi::testing
