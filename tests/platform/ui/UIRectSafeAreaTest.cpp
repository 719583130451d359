// Screen UI on screens of every shape: the shorter-side scale mode, the safe area that elements
// anchored to the canvas keep inside, full-screen backdrops that ignore it, and dialogs that shrink
// to fit it.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"

namespace fi::testing {
namespace {

void ExpectRect(const ScreenRect& got, const ScreenRect& want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.w, want.w, 0.01f);
    EXPECT_NEAR(got.h, want.h, 0.01f);
}

class SafeAreaLayout : public ::testing::Test {
protected:
    void Screen(int w, int h, Input::Insets insets = {}) {
        scene.input().screenWidth = w;
        scene.input().screenHeight = h;
        scene.input().safeInsets = insets;
    }
    UIRect* Add(const std::string& name, GameObject* parent, Vector2 amin, Vector2 amax, Vector2 pivot, Vector2 pos,
                Vector2 size) {
        GameObject* o = scene.CreateObject(name, parent->transform());
        auto* r = o->AddComponent<UIRect>();
        r->anchorMin = amin;
        r->anchorMax = amax;
        r->pivot = pivot;
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        return r;
    }
    Scene scene;
    GameObject* canvasObj = [this] {
        GameObject* o = scene.CreateObject("Canvas");
        auto* c = o->AddComponent<Canvas>();
        c->screenMatchMode = "shorterSide";
        return o;
    }();
};

struct ScaleCase {
    const char* name;
    int w, h;
    float scale;
};

class ShorterSideScale : public ::testing::TestWithParam<ScaleCase> {};

// The reference 1080 x 2340 has 1080 as its shorter side: a phone turned sideways keeps the UI's size.
TEST_P(ShorterSideScale, ScreensShorterSideAgainstTheReferencesShorterSide) {
    Scene scene;
    scene.input().screenWidth = GetParam().w;
    scene.input().screenHeight = GetParam().h;
    auto* canvas = scene.CreateObject("Canvas")->AddComponent<Canvas>();
    canvas->screenMatchMode = "shorterSide";
    EXPECT_NEAR(canvas->scaleFactor(), GetParam().scale, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ShorterSideScale,
                         ::testing::Values(ScaleCase{"TallPhone", 1080, 2340, 1.0f}, ScaleCase{"PhoneTurned", 2340, 1080, 1.0f},
                                           ScaleCase{"SmallPhone", 360, 640, 1.0f / 3.0f},
                                           ScaleCase{"Desktop", 1600, 900, 900.0f / 1080.0f},
                                           ScaleCase{"Tablet", 1536, 2048, 1536.0f / 1080.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeAreaLayout, AnEdgeAnchoredElementStaysInsideTheInsets) {
    Screen(1080, 2340, {10, 47, 20, 34});
    UIRect* top = Add("Money", canvasObj, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {400, 100});
    UIRect* bottom = Add("Banner", canvasObj, {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 120});
    UIRect* corner = Add("Menu", canvasObj, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    // The safe area runs from x 10 to 1060 and from y 34 to 2293.
    ExpectRect(top->ScreenRectangle(), {335, 2293 - 20 - 100, 400, 100});
    ExpectRect(bottom->ScreenRectangle(), {30, 44, 1010, 120});
    ExpectRect(corner->ScreenRectangle(), {960, 2193, 100, 100});
}

TEST_F(SafeAreaLayout, ABackdropFillsTheWholeScreenWhileWhatItHoldsKeepsToTheSafeArea) {
    Screen(1080, 2340, {0, 47, 0, 34});
    UIRect* backdrop = Add("Loading", canvasObj, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    backdrop->ignoreSafeArea = true;
    UIRect* title = Add("Title", backdrop->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {600, 100});
    UIRect* stretched = Add("Hud", canvasObj, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRect(backdrop->ScreenRectangle(), {0, 0, 1080, 2340});
    ExpectRect(title->ScreenRectangle(), {240, 2193, 600, 100});
    ExpectRect(stretched->ScreenRectangle(), {0, 34, 1080, 2259});
}

TEST_F(SafeAreaLayout, ADialogTallerThanTheSafeAreaShrinksToFitWithWhatItHolds) {
    Screen(1600, 900, {0, 40, 0, 20});  // scale 900 / 1080; the safe area is 840 pixels high
    const float unit = 900.0f / 1080.0f;
    UIRect* dialog = Add("Settings", canvasObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 1200});
    dialog->fitSafeArea = true;
    dialog->fitMargin = {0, 30};
    UIRect* close = Add("Close", dialog->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -440}, {400, 130});
    // Room: 840 - 2 * 30 * unit = 790 pixels for 1200 * unit = 1000: shrink by 0.79, about the centre
    // of the safe area (800, 440).
    const float fit = (840.0f - 60.0f * unit) / (1200.0f * unit);
    const ScreenRect d = dialog->ScreenRectangle();
    ExpectRect(d, {800 - 450 * unit * fit, 440 - 600 * unit * fit, 900 * unit * fit, 1200 * unit * fit});
    ExpectRect(close->ScreenRectangle(),
               {800 - 200 * unit * fit, 440 + (-440 - 65) * unit * fit, 400 * unit * fit, 130 * unit * fit});
    EXPECT_NEAR(close->ScreenScale().y, fit, 1e-5f) << "its texts shrink with it";
    // A dialog that fits already keeps its size.
    Screen(1080, 2340);
    EXPECT_NEAR(dialog->ScreenRectangle().h, 1200.0f, 0.01f);
    EXPECT_NEAR(close->ScreenScale().y, 1.0f, 1e-6f);
}

TEST_F(SafeAreaLayout, ANewScreenSizeLaysTheUIOutAgain) {
    UIRect* top = Add("Money", canvasObj, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {400, 100});
    Screen(1080, 2340);
    ExpectRect(top->ScreenRectangle(), {340, 2240, 400, 100});
    Screen(2340, 1080, {47, 0, 47, 0});  // the phone turned, its notch now at the side
    ExpectRect(top->ScreenRectangle(), {970, 980, 400, 100});
}

TEST(SafeArea, InsetsThatMeetLeaveNothingRatherThanARectangleInsideOut) {
    Input in;
    in.screenWidth = 100;
    in.screenHeight = 200;
    in.safeInsets = {70, 150, 60, 80};
    const ScreenRect r = UI::SafeArea(in);
    EXPECT_EQ(r.w, 0.0f);
    EXPECT_EQ(r.h, 0.0f);
    EXPECT_FALSE(r.Contains({70, 80}));
}

// A panel along the bottom of an upright phone that becomes a side panel when the screen is turned.
TEST(LandscapeLayoutTest, AScreenWiderThanHighUsesTheLandscapePlacement) {
    Scene scene;
    auto* canvas = scene.CreateObject("Canvas")->AddComponent<Canvas>();
    canvas->screenMatchMode = "shorterSide";
    GameObject* panel = scene.CreateObject("Panel", canvas->transform());
    auto* r = panel->AddComponent<UIRect>();
    r->anchorMin = r->anchorMax = {0.5f, 0};
    r->pivot = {0.5f, 0};
    r->anchoredPosition = {0, 20};
    r->sizeDelta = {1000, 600};
    auto* turned = panel->AddComponent<LandscapeLayout>();
    turned->anchorMin = turned->anchorMax = {1, 0.5f};
    turned->pivot = {1, 0.5f};
    turned->anchoredPosition = {-20, 0};
    turned->sizeDelta = {800, 900};
    GameObject* button = scene.CreateObject("Button", panel->transform());
    auto* b = button->AddComponent<UIRect>();
    b->sizeDelta = {200, 100};

    struct Shape {
        int w, h;
        ScreenRect panel, button;
    };
    // Upright: scale 1, along the bottom. Turned: scale 1, at the right, centred in height. A square
    // screen counts as upright.
    for (const Shape& shape : {Shape{1080, 2340, {40, 20, 1000, 600}, {440, 270, 200, 100}},
                               Shape{2340, 1080, {1520, 90, 800, 900}, {1820, 490, 200, 100}},
                               Shape{1080, 1080, {40, 20, 1000, 600}, {440, 270, 200, 100}}}) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        scene.input().screenWidth = shape.w;
        scene.input().screenHeight = shape.h;
        ExpectRect(r->ScreenRectangle(), shape.panel);
        ExpectRect(b->ScreenRectangle(), shape.button);
    }
    // Shrunk about the landscape pivot (its right edge, half way up) when the screen is turned.
    scene.input().screenWidth = 2340;
    scene.input().screenHeight = 1080;
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(r->ScreenRectangle(), {1920, 315, 400, 450});
}

}  // namespace
}  // namespace fi::testing
