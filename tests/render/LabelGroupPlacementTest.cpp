// A city's rows (name, level, counters with their goods marks, income) are one label group. Where
// the screen's legible minimum enlarges their text, the rows must keep their spacing and every mark
// its place beside its row; and they are shown, hidden or slid clear of the screen UI together, never
// some rows without the others. Fixture scenes looked at straight down (x to the right, z up the
// screen, 40 pixels a unit), placed on the CPU.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "render/DrawList.h"
#include "render/FontAtlas.h"
#include "render/WorldDrawBuilder.h"
#include "render/WorldLabelPlacement.h"

namespace fi::render {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 400;
constexpr float kPixelsPerUnit = 40;

// Four rows 0.3 units (12 pixels) apart with text 0.2 units (8 pixels) tall: they clear each other at
// that size, but the legible minimum on this screen (16 pixels) makes them twice as tall.
constexpr float kRowStep = 0.3f;
const char* const kRows[] = {"Level 1", "6 / 12", "0 / 10", "1 /s"};

class LabelGroupPlacement : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        fontLoaded_ = font_.LoadFile(FontAtlas::kDefaultFontPath, error);
    }
    void SetUp() override {
        ASSERT_TRUE(fontLoaded_) << "the game's font comes from fonts-dejavu-core";
        scene.MakeCurrent();
        GameObject* cam = scene.CreateObject("Main Camera");
        cam->transform()->SetPosition({0, 50, 0});
        cam->transform()->SetEulerAngles({90, 0, 0});
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = kHeight / (2 * kPixelsPerUnit);
    }

    // A plot's "For sale" at (120, 280), 18 pixels tall on a backing about 20 high (270 to 290).
    GameObject* AddForSaleSign() {
        GameObject* sign = scene.CreateObject("Sign");
        sign->transform()->SetPosition({-2, 0, 2});
        auto* text = sign->AddComponent<TextMesh>();
        text->text = "For sale";
        text->characterSize = 0.45f / 4;
        text->fontSize = 40;
        return sign;
    }

    // A city's rows around `at`, as a group or as loose labels, with a goods mark beside the second row.
    GameObject* AddRows(Vector3 at, bool grouped) {
        GameObject* group = scene.CreateObject("Labels");
        group->transform()->SetPosition(at);
        if (grouped) group->tag = kLabelGroupTag;
        for (int i = 0; i < 4; ++i) {
            GameObject* row = scene.CreateObject(std::string("Row_") + std::to_string(i));
            row->transform()->SetParent(group->transform(), false);
            row->transform()->SetLocalPosition({0, 0, kRowStep * static_cast<float>(1 - i)});
            auto* text = row->AddComponent<TextMesh>();
            text->text = kRows[i];
            text->characterSize = 0.05f;
            text->fontSize = 40;
        }
        mark = scene.CreateObject("Swatch");
        mark->transform()->SetParent(group->transform(), false);
        mark->transform()->SetLocalPosition({-0.8f, 0, 0});
        mark->transform()->SetLocalScale({0.2f, 0.2f, 0.2f});
        auto* mr = mark->AddComponent<MeshRenderer>();
        mr->shape = "box";
        mr->color = {0.8f, 0.2f, 0.2f, 1};
        return group;
    }

    CameraView View() const { return CameraView::FromCamera(*camera, kWidth, kHeight); }

    void Place(const std::vector<ScreenRect>& ui) {
        list.Clear();
        list.view = View();
        PlaceWorldLabelsInto(scene, font_, list.view, ui, list.labels, list.labelGroups);
        BuildWorldDrawList(scene, list);
    }

    const WorldLabel* Label(const std::string& text) const {
        for (const WorldLabel& l : list.labels)
            if (l.text == text) return &l;
        return nullptr;
    }
    static Vector2 Centre(const ScreenRect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }
    // Where the mark is drawn, in screen pixels, or nothing when it is not drawn.
    bool MarkDrawnAt(Vector2& at) const {
        const auto& boxes = list.opaqueMeshes[static_cast<size_t>(Shape::Box)];
        if (boxes.empty()) return false;
        const Vector3 p = list.view.WorldToPixels({boxes[0].model[12], boxes[0].model[13], boxes[0].model[14]});
        at = {p.x, p.y};
        return true;
    }
    int Shown() const {
        int n = 0;
        for (const WorldLabel& l : list.labels) n += l.shown ? 1 : 0;
        return n;
    }

    static FontAtlas font_;
    static bool fontLoaded_;
    Scene scene;
    Camera* camera = nullptr;
    GameObject* mark = nullptr;
    DrawList list;
};
FontAtlas LabelGroupPlacement::font_;
bool LabelGroupPlacement::fontLoaded_ = false;

TEST_F(LabelGroupPlacement, RowsEnlargedToTheLegibleSizeKeepTheirSpacingAndTheirMarks) {
    AddRows({1, 0, 0.5f}, true);
    Place({});
    // The block grows about its lowest row, the one nearest the building below it.
    const Vector3 bottom = list.view.WorldToPixels({1, 0, 0.5f - 2 * kRowStep});
    ASSERT_EQ(list.labelGroups.size(), 1u);
    const float k = list.labelGroups[0].scale;
    EXPECT_NEAR(k, 2.0f, 0.01f) << "grown as much as the smallest row needs to reach 16 pixels";
    ASSERT_EQ(Shown(), 4) << "every row of the city is shown";
    for (int i = 0; i < 4; ++i) {
        const WorldLabel* l = Label(kRows[i]);
        ASSERT_NE(l, nullptr) << kRows[i];
        EXPECT_GE(l->pixelSize, MinLabelPixels(kWidth, kHeight) - 0.01f) << kRows[i];
        const Vector2 c = Centre(l->backing);
        EXPECT_NEAR(c.x, bottom.x, 1.0f) << kRows[i];
        EXPECT_NEAR(c.y - bottom.y, k * kRowStep * kPixelsPerUnit * static_cast<float>(3 - i), 1.0f) << kRows[i];
        for (int j = i + 1; j < 4; ++j) EXPECT_FALSE(Overlap(l->backing, Label(kRows[j])->backing)) << kRows[i] << " / " << kRows[j];
    }
    Vector2 drawn;
    ASSERT_TRUE(MarkDrawnAt(drawn));
    EXPECT_NEAR(drawn.x - bottom.x, -0.8f * k * kPixelsPerUnit, 1.0f) << "the mark stays beside its row";
    EXPECT_NEAR(drawn.y, Centre(Label("6 / 12")->backing).y, 1.0f) << "the mark stays beside its row";
    EXPECT_NEAR(list.opaqueMeshes[static_cast<size_t>(Shape::Box)][0].model[0], 0.2f * k, 1e-4f) << "and grows with it";
}

TEST_F(LabelGroupPlacement, LooseLabelsAtTheLegibleSizeStillHideTheSmallerOfTwoThatOverlap) {
    AddRows({1, 0, 0.5f}, false);
    Place({});
    EXPECT_TRUE(list.labelGroups.empty());
    EXPECT_LT(Shown(), 4) << "the ungrouped rows run into each other at 16 pixels";
    Vector2 drawn;
    ASSERT_TRUE(MarkDrawnAt(drawn));
    EXPECT_NEAR(drawn.x - list.view.WorldToPixels({1, 0, 0.5f}).x, -0.8f * kPixelsPerUnit, 1.0f) << "a loose mark is not moved";
}

struct PanelCase {
    const char* what;
    ScreenRect panel;
    int shown;      // labels shown: all of the city's or none
    bool slid;      // shown somewhere else than where it stands
    bool markDrawn;
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.what; }

class LabelGroupUnderPanel : public LabelGroupPlacement, public ::testing::WithParamInterface<PanelCase> {};

// The rows stand 24 pixels apart about x 240, from y 196 (the bottom row) to 268 (the top row), each
// about 20 pixels high.
TEST_P(LabelGroupUnderPanel, TheRowsAreShownHiddenOrSlidTogether) {
    const PanelCase& c = GetParam();
    AddRows({1, 0, 0.5f}, true);
    Place({});
    std::vector<Vector2> before;
    for (const char* row : kRows) before.push_back(Centre(Label(row)->backing));
    Vector2 markBefore;
    ASSERT_TRUE(MarkDrawnAt(markBefore));
    Place({c.panel});
    EXPECT_EQ(Shown(), c.shown) << c.what;
    float dy = 0;
    for (int i = 0; i < 4; ++i) {
        const WorldLabel* l = Label(kRows[i]);
        if (!l->shown) continue;
        EXPECT_FALSE(Overlap(l->backing, c.panel)) << c.what << ": " << kRows[i] << " under the panel";
        const Vector2 now = Centre(l->backing);
        EXPECT_NEAR(now.x, before[static_cast<size_t>(i)].x, 0.01f) << c.what;
        if (i == 0) {
            dy = now.y - before[0].y;
        } else {
            EXPECT_NEAR(now.y - before[static_cast<size_t>(i)].y, dy, 0.01f) << c.what << ": every row moves alike";
        }
    }
    EXPECT_EQ(std::fabs(dy) > 0.5f, c.slid) << c.what << " (moved " << dy << " pixels)";
    Vector2 mark;
    EXPECT_EQ(MarkDrawnAt(mark), c.markDrawn) << c.what;
    if (c.markDrawn) {
        EXPECT_NEAR(mark.y - markBefore.y, dy, 1.0f) << c.what << ": the mark moves with its row";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelGroupUnderPanel, ::testing::Values(
    PanelCase{"a panel over the top row slides the whole city down", {150, 270, 200, 100}, 4, true, true},
    PanelCase{"a panel over the bottom row slides the whole city up", {150, 0, 200, 200}, 4, true, true},
    PanelCase{"a panel across the middle rows hides the whole city and its mark", {150, 224, 200, 30}, 0, false, false},
    PanelCase{"a panel far off leaves the city where it stands", {0, 0, 40, 40}, 4, false, true}));

struct LoneCase {
    const char* what;
    ScreenRect panel;
    bool shown;
    float dy;  // how far the label slid
};
void PrintTo(const LoneCase& c, std::ostream* os) { *os << c.what; }

class LoneLabelUnderPanel : public LabelGroupPlacement, public ::testing::WithParamInterface<LoneCase> {};

TEST_P(LoneLabelUnderPanel, SlidesClearOfAPanelCoveringItsEdgeAndStaysHiddenUnderOneItCannotLeave) {
    const LoneCase& c = GetParam();
    AddForSaleSign();
    Place({});
    ASSERT_EQ(list.labels.size(), 1u);
    ASSERT_TRUE(list.labels[0].shown);
    const ScreenRect free = list.labels[0].backing;
    Place({c.panel});
    EXPECT_EQ(list.labels[0].shown, c.shown) << c.what;
    if (!c.shown) return;
    EXPECT_FALSE(Overlap(list.labels[0].backing, c.panel)) << c.what;
    EXPECT_EQ(list.labels[0].backing.x, free.x) << c.what;
    EXPECT_NEAR(list.labels[0].backing.y - free.y, c.dy, 2.0f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, LoneLabelUnderPanel, ::testing::Values(
    LoneCase{"a panel over its top edge: down below the panel", {50, 284, 200, 116}, true, -10},
    LoneCase{"a panel over its bottom edge: up above it", {50, 0, 200, 276}, true, 10},
    LoneCase{"a panel over all of it and far around: hidden", {0, 200, 400, 200}, false, 0}));

// Hidden under a dialog over the whole screen, a label is not held hidden once the dialog goes: it
// slides clear of a panel over its edge as it would have on a first frame.
TEST_F(LabelGroupPlacement, ALabelHiddenUnderADialogSlidesClearOnceTheDialogGoes) {
    AddForSaleSign();
    const ScreenRect dialog{0, 0, 400, 400}, panel{50, 284, 200, 116};
    Place({dialog, panel});
    ASSERT_EQ(list.labels.size(), 1u);
    EXPECT_FALSE(list.labels[0].shown);
    Place({panel});
    EXPECT_TRUE(list.labels[0].shown);
    EXPECT_FALSE(Overlap(list.labels[0].backing, panel));
}

// A label clear of a panel but nearer it than a slide leaves it moves only that little way, not round
// the panel.
TEST_F(LabelGroupPlacement, ALabelJustBesideAPanelKeepsItsPlaceButForTheGap) {
    AddForSaleSign();
    Place({});
    ASSERT_EQ(list.labels.size(), 1u);
    const ScreenRect free = list.labels[0].backing;
    const ScreenRect panel{0, free.y - 20, free.x - 2, free.h + 40};  // ends 2 pixels left of the label
    Place({panel});
    ASSERT_TRUE(list.labels[0].shown);
    EXPECT_EQ(list.labels[0].backing.y, free.y);
    EXPECT_GE(list.labels[0].backing.x, free.x);
    EXPECT_LE(list.labels[0].backing.x, free.x + 4);
}

struct PanCase {
    const char* what;
    ScreenRect panel;
    Vector2 step;  // how far the label moves on the screen each frame as the camera pans, in pixels
    int frames;
};
void PrintTo(const PanCase& c, std::ostream* os) { *os << c.what; }

class LoneLabelPannedUnderPanel : public LabelGroupPlacement, public ::testing::WithParamInterface<PanCase> {};

// As the camera pans a label under a panel a pixel a frame, the label keeps the side it slid to while
// that side is in reach, and hides when it is not: from one frame to the next a shown label moves by the
// pan or less, never jumps to another side of the panel. It comes back once it is clear of the panel.
TEST_P(LoneLabelPannedUnderPanel, MovesByThePanOrLessFromFrameToFrame) {
    const PanCase& c = GetParam();
    GameObject* sign = AddForSaleSign();
    Place({c.panel});
    ASSERT_EQ(list.labels.size(), 1u);
    ASSERT_TRUE(list.labels[0].shown) << "the label starts clear of the panel";
    ScreenRect was = list.labels[0].backing;
    bool wasShown = true, covered = false, backClear = false;
    int slidWhileCovered = 0;  // frames in which it stands under the panel and shows beside it
    Transform* cam = camera->transform();
    for (int frame = 1; frame <= c.frames; ++frame) {
        // The label moves with the map, so the camera moves the other way.
        cam->SetPosition(cam->position() - Vector3{c.step.x, 0, c.step.y} / kPixelsPerUnit);
        Place({c.panel});
        ASSERT_EQ(list.labels.size(), 1u) << "frame " << frame << ": the pan keeps the label on the screen";
        const WorldLabel& l = list.labels[0];
        const Vector3 natural = list.view.WorldToPixels(sign->transform()->position());
        const bool naturallyCovered = Overlap({natural.x - l.backing.w * 0.5f, natural.y - l.backing.h * 0.5f, l.backing.w, l.backing.h}, c.panel);
        covered = covered || naturallyCovered;
        if (naturallyCovered && l.shown) ++slidWhileCovered;
        if (l.shown) {
            EXPECT_FALSE(Overlap(l.backing, c.panel)) << "frame " << frame;
            if (wasShown) {
                EXPECT_LE(std::fabs(l.backing.x - was.x), std::fabs(c.step.x) + 1) << "frame " << frame << ": a jump sideways";
                EXPECT_LE(std::fabs(l.backing.y - was.y), std::fabs(c.step.y) + 1) << "frame " << frame << ": a jump up or down";
            }
        }
        if (covered && !naturallyCovered) {
            EXPECT_TRUE(l.shown) << "frame " << frame << ": clear of the panel again, the label shows";
            backClear = true;
        }
        was = l.backing;
        wasShown = l.shown;
    }
    EXPECT_TRUE(covered) << "the pan takes the label under the panel";
    EXPECT_GT(slidWhileCovered, 0) << "under the panel it first slides clear rather than hide";
    EXPECT_TRUE(backClear) << "and out from under it";
}

// The label "For sale" stands at (120, 280), its backing about 80 by 20 pixels; a slide reaches at most
// 2.5 lines (about 50 pixels).
INSTANTIATE_TEST_SUITE_P(Cases, LoneLabelPannedUnderPanel, ::testing::Values(
    // Below the bar until the slide is out of reach, then hidden: it never jumps past the bar.
    PanCase{"up through a thin bar across the screen", {0, 300, 400, 30}, {0, 1}, 80},
    PanCase{"down through a thin bar across the screen", {0, 230, 400, 30}, {0, -1}, 80},
    // Its right end under the panel's corner: down while that is in reach, not then off to the right.
    PanCase{"up under the end of a panel at the left", {0, 300, 100, 60}, {0, 1}, 100},
    // Too tall to slide over or under: left of it, hidden, then right of it.
    PanCase{"right past a tall post", {200, 150, 40, 250}, {1, 0}, 200}));

}  // namespace
}  // namespace fi::render
