// Anchored screen rectangles scaled from the 1080 x 2340 reference layout.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"

namespace fi::testing {
namespace {

// Checks where UI elements end up on screen and which of them a point hits. Each test builds its
// own scene of canvases and anchored rectangles. The layout tests set a screen size and compare
// ScreenRectangle with pixels worked out by hand, and the hit tests ask UI::HitTest for the object
// on top at a fixed point. Between hit tests the scene is changed in place, and apart from the
// destroyed canvas no frame is run, so the answers must follow the current state.
struct RectCase {
    const char* name;
    int screenW, screenH;
    // Anchors are fractions of the parent, while position and size are in reference pixels and get
    // scaled. TopBarStretchedOnHalfScreen, at scale 0.5: the anchors span the full 540, so the
    // width is 540 - 20 = 520 and the height 100. The pivot point is at (270, 1170 - 5), and the
    // pivot (0.5, 1) puts the lower left corner at (270 - 260, 1165 - 100) = (10, 1065).
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    ScreenRect expected;  // pixels, origin bottom left
};

class UIRectLayout : public ::testing::TestWithParam<RectCase> {};

// The wide-screen cases pin down how the two ratios are combined. 2340 / 1080 is about 2.167 and
// 1080 / 2340 about 0.462; their product is 1, so the scale is 1, where a plain average would give
// about 1.31.
TEST_P(UIRectLayout, RectangleFollowsAnchorsPivotAndCanvasScale) {
    const RectCase& c = GetParam();
    // The expected rectangle is the same in both passes: a rect on the canvas itself must not
    // shift or resize what is laid out inside it.
    for (bool canvasHasRect : {false, true}) {
        SCOPED_TRACE(canvasHasRect ? "canvas carries a rect" : "plain canvas");
        Scene scene;
        scene.input().screenWidth = c.screenW;
        scene.input().screenHeight = c.screenH;
        GameObject* canvasObj = scene.CreateObject("Canvas");
        canvasObj->AddComponent<Canvas>();  // reference 1080 x 2340, matching width and height equally
        if (canvasHasRect) canvasObj->AddComponent<UIRect>();  // whatever it says, the canvas is the screen
        GameObject* obj = scene.CreateObject("Panel", canvasObj->transform());
        auto* r = obj->AddComponent<UIRect>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.anchoredPosition;
        r->sizeDelta = c.sizeDelta;
        ScreenRect got = r->ScreenRectangle();
        EXPECT_NEAR(got.x, c.expected.x, 0.01f);
        EXPECT_NEAR(got.y, c.expected.y, 0.01f);
        EXPECT_NEAR(got.w, c.expected.w, 0.01f);
        EXPECT_NEAR(got.h, c.expected.h, 0.01f);
        if (canvasHasRect) {
            // This rect keeps its default anchors and size, and still has to report the full
            // screen in pixels.
            ScreenRect screen = canvasObj->GetComponent<UIRect>()->ScreenRectangle();
            EXPECT_EQ(screen.w, static_cast<float>(c.screenW));
            EXPECT_EQ(screen.h, static_cast<float>(c.screenH));
        }
    }
}

// 540 x 1170 is half the reference in both directions: scale 0.5. 2340 x 1080 doubles the width
// ratio and halves the height ratio: with equal matching the scale is 1.
INSTANTIATE_TEST_SUITE_P(
    Layouts, UIRectLayout,
    ::testing::Values(
        RectCase{"CentredOnHalfScreen", 540, 1170, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
                 {220, 560, 100, 50}},
        RectCase{"BottomLeftCornerOnHalfScreen", 540, 1170, {0, 0}, {0, 0}, {0, 0}, {20, 40}, {300, 120},
                 {10, 20, 150, 60}},
        RectCase{"TopBarStretchedOnHalfScreen", 540, 1170, {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 200},
                 {10, 1065, 520, 100}},
        RectCase{"TopRightCornerOnHalfScreen", 540, 1170, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100},
                 {485, 1115, 50, 50}},
        RectCase{"FullStretchOnHalfScreen", 540, 1170, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
                 {0, 0, 540, 1170}},
        RectCase{"CentredOnReferenceScreen", 1080, 2340, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20},
                 {200, 100}, {470, 1100, 200, 100}},
        RectCase{"CentredOnWideScreen", 2340, 1080, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
                 {1070, 490, 200, 100}},
        RectCase{"TopBarStretchedOnWideScreen", 2340, 1080, {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 200},
                 {20, 870, 2300, 200}}),
    [](const ::testing::TestParamInfo<RectCase>& info) { return std::string(info.param.name); });

TEST(UIRectTest, ChildIsAnchoredInsideItsParentRectangle) {
    Scene scene;
    scene.input().screenWidth = 540;
    scene.input().screenHeight = 1170;
    GameObject* canvasObj = scene.CreateObject("Canvas");
    canvasObj->AddComponent<Canvas>();
    GameObject* panel = scene.CreateObject("Panel", canvasObj->transform());
    auto* pr = panel->AddComponent<UIRect>();
    pr->anchorMin = pr->anchorMax = {0, 0};
    pr->pivot = {0, 0};
    pr->anchoredPosition = {100, 200};
    pr->sizeDelta = {400, 600};  // 50,100 .. 250,400 on screen
    // The badge has to be anchored to the nearest ancestor that has a rect, here the panel,
    // looking straight through this object. At scale 0.5 its right edge is 250 - 5 = 245 and its
    // top 400 - 5 = 395, so with a size of 20 it starts at (225, 375).
    GameObject* holder = scene.CreateObject("Holder", panel->transform());  // no rect of its own
    GameObject* badge = scene.CreateObject("Badge", holder->transform());
    auto* br = badge->AddComponent<UIRect>();
    br->anchorMin = br->anchorMax = {1, 1};
    br->pivot = {1, 1};
    br->anchoredPosition = {-10, -10};
    br->sizeDelta = {40, 40};
    ScreenRect r = br->ScreenRectangle();
    EXPECT_FLOAT_EQ(r.x, 250 - 5 - 20);
    EXPECT_FLOAT_EQ(r.y, 400 - 5 - 20);
    EXPECT_FLOAT_EQ(r.w, 20);
    EXPECT_FLOAT_EQ(r.h, 20);
}

TEST(UIRectTest, HitTestPicksTheTopmostRaycastTargetAndSkipsInactiveOnes) {
    Scene scene;
    GameObject* low = scene.CreateObject("LowCanvas");
    low->AddComponent<Canvas>()->sortingOrder = 0;
    GameObject* high = scene.CreateObject("HighCanvas");
    high->AddComponent<Canvas>()->sortingOrder = 5;
    // Anchors from 0 to 1 with no extra size fill the parent, so the test point lies inside every
    // element made here and only order and flags decide the hit. The Image is what makes the
    // object a target.
    auto full = [&](const char* name, GameObject* parent) {
        GameObject* o = scene.CreateObject(name, parent->transform());
        auto* r = o->AddComponent<UIRect>();
        r->anchorMin = {0, 0};
        r->anchorMax = {1, 1};
        r->sizeDelta = {0, 0};
        o->AddComponent<Image>();
        return o;
    };
    GameObject* popup = full("Popup", low);
    GameObject* back = full("Backdrop", high);
    GameObject* front = full("Front", high);
    Vector2 p{10, 10};
    // The canvas with the higher sorting order wins over the other, and within one canvas the
    // later sibling lies on top.
    EXPECT_EQ(UI::HitTest(scene, p), front);
    front->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(UI::HitTest(scene, p), back);
    high->SetActive(false);
    EXPECT_EQ(UI::HitTest(scene, p), popup);
    // Raised above the other canvas's 5 before that one is switched on again, so the popup stays
    // the hit although Backdrop is a valid target once more.
    low->GetComponent<Canvas>()->sortingOrder = 9;
    high->SetActive(true);
    EXPECT_EQ(UI::HitTest(scene, p), popup);
}

// The scene keeps its canvases between pointer events; what changes between two hit tests (a canvas
// added to an older object, a canvas destroyed, canvases reordered in the hierarchy) still counts.
TEST(UIRectTest, HitTestFollowsCanvasesAddedMovedAndDestroyedBetweenTouches) {
    Scene scene;
    auto full = [&](const char* name, GameObject* parent) {
        GameObject* o = scene.CreateObject(name, parent->transform());
        auto* r = o->AddComponent<UIRect>();
        r->anchorMin = {0, 0};
        r->anchorMax = {1, 1};
        r->sizeDelta = {0, 0};
        o->AddComponent<Image>();
        return o;
    };
    // Its panel already fills the parent and has an Image, but without a canvas above it the panel
    // must not be hit. The canvas added later goes on an object older than NewerCanvas, so a list
    // of canvases kept in order of creation would put it on the wrong side.
    GameObject* older = scene.CreateObject("OlderCanvas");  // no canvas yet
    GameObject* olderPanel = full("OlderPanel", older);
    GameObject* newer = scene.CreateObject("NewerCanvas");
    newer->AddComponent<Canvas>();
    GameObject* newerPanel = full("NewerPanel", newer);
    const Vector2 p{10, 10};
    EXPECT_EQ(UI::HitTest(scene, p), newerPanel);
    older->AddComponent<Canvas>();  // the same sorting order: the later in the hierarchy is on top
    EXPECT_EQ(UI::HitTest(scene, p), newerPanel);
    older->transform()->SetAsLastSibling();  // hierarchy order, not the order of making, decides
    EXPECT_EQ(UI::HitTest(scene, p), olderPanel);
    // Destroy is given only the object, so this scene is made the current one first. The pointers
    // older and olderPanel must not be used after the frame below.
    scene.MakeCurrent();
    Destroy(older);
    scene.Frame(20'000'000);
    EXPECT_EQ(UI::HitTest(scene, p), newerPanel);
    GameObject* copy = scene.Instantiate(newer);
    // The copy has the same sorting order as its source and wins by coming later in the hierarchy.
    // Its first child is the copy of NewerPanel, the only child the source has.
    EXPECT_EQ(UI::HitTest(scene, p), copy->transform()->GetChild(0)->gameObject()) << "a copied canvas is on top";
}

}  // namespace
}  // namespace fi::testing
