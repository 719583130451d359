// The screen audit the screen-shape tests rely on finds each fault it is there for, on a small scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ScreenUiAudit.h"
#include "platform/core/Engine.h"

namespace fi::testing {
namespace {

// build adds elements under a canvas that is already in the scene; faults is the whole expected
// report, so an extra fault fails the case too.
struct AuditCase {
    const char* name;
    std::function<void(Scene&, GameObject* canvas)> build;
    std::vector<std::string> faults;
};

GameObject* Element(Scene& scene, GameObject* parent, const char* name, Vector2 pos, Vector2 size) {
    GameObject* o = scene.CreateObject(name, parent->transform());
    auto* r = o->AddComponent<UIRect>();
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return o;
}
GameObject* ButtonAt(Scene& scene, GameObject* parent, const char* name, Vector2 pos, Vector2 size) {
    GameObject* o = Element(scene, parent, name, pos, size);
    o->AddComponent<Image>();
    o->AddComponent<Button>();
    return o;
}
// Font size stays at the Text default, which the line count and pixel height in the expected
// faults depend on.
GameObject* TextAt(Scene& scene, GameObject* parent, const char* name, Vector2 pos, Vector2 size, const char* text) {
    GameObject* o = Element(scene, parent, name, pos, size);
    o->AddComponent<Text>()->text = text;
    return o;
}

class ScreenUiAuditTest : public ::testing::TestWithParam<AuditCase> {
protected:
    // The font is loaded once for all cases. A failed load leaves loaded_ false, and each case
    // then stops at its first assertion.
    static void SetUpTestSuite() {
        std::string error;
        loaded_ = font_.LoadFile(render::FontAtlas::kDefaultFontPath, error);
    }
    static render::FontAtlas font_;
    static bool loaded_;
};
render::FontAtlas ScreenUiAuditTest::font_;
bool ScreenUiAuditTest::loaded_ = false;

// A 1080 x 2340 screen at scale 1 with a 100-pixel notch at the top.
TEST_P(ScreenUiAuditTest, ReportsExactlyTheFaultsOnScreen) {
    ASSERT_TRUE(loaded_);
    Scene scene;
    scene.input().safeInsets.top = 100;
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GetParam().build(scene, canvas);
    std::vector<std::string> got = AuditScreenUi(scene, font_);
    // The audit reports in the order of its checks and of drawing; sorting removes that
    // dependence, so a case with several faults must list them sorted.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, GetParam().faults);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ScreenUiAuditTest,
    ::testing::Values(
        AuditCase{"ButtonWithItsLabelIsFine",
                  [](Scene& s, GameObject* c) {
                      // The label fills the button exactly, yet is no overlap because the button
                      // holds it.
                      GameObject* b = ButtonAt(s, c, "Play", {0, 0}, {400, 120});
                      TextAt(s, b, "Label", {0, 0}, {400, 120}, "Play");
                  },
                  {}},
        AuditCase{"TwoButtonsOverlap",
                  [](Scene& s, GameObject* c) {
                      // Both are 400 by 120, so offsets of 300 and 50 leave a shared area of 100
                      // by 70 pixels.
                      ButtonAt(s, c, "A", {0, 0}, {400, 120});
                      ButtonAt(s, c, "B", {300, 50}, {400, 120});
                  },
                  {"Canvas/A overlaps Canvas/B"}},
        AuditCase{"TextLongerThanItsBoxIsCut",
                  [](Scene& s, GameObject* c) {
                      // Wrapped to 300 pixels, the sentence takes three lines of 40, twice the
                      // height of its box.
                      TextAt(s, c, "Hint", {0, 0}, {300, 60}, "Drag from the red factory to the port");
                  },
                  {"Canvas/Hint: text cut (3 lines need 120 of 60 pixels)"}},
        AuditCase{"ButtonUnderTheNotch",
                  [](Scene& s, GameObject* c) {
                      GameObject* b = ButtonAt(s, c, "Menu", {0, 0}, {170, 100});
                      // Lets the button into the 100-pixel strip at the top that the safe area
                      // excludes.
                      b->GetComponent<UIRect>()->ignoreSafeArea = true;
                      b->GetComponent<UIRect>()->anchorMin = b->GetComponent<UIRect>()->anchorMax = {0.5f, 1};
                  },
                  {"Canvas/Menu leaves the safe area"}},
        AuditCase{"ButtonUnderAnOpaquePanelIsNotSeen",
                  [](Scene& s, GameObject* c) {
                      ButtonAt(s, c, "Hidden", {0, 0}, {200, 100});
                      // The cover is neither a button nor a text, so the audit never reports it;
                      // it only hides what it contains.
                      Element(s, c, "Cover", {0, 0}, {600, 600})->AddComponent<Image>();
                      ButtonAt(s, c, "OnTop", {0, 400}, {200, 100});
                  },
                  {}},
        AuditCase{"ButtonHalfUnderAnOpaquePanelStillShowsAndOverlapsWhatIsOnIt",
                  [](Scene& s, GameObject* c) {
                      ButtonAt(s, c, "Half", {0, 0}, {200, 100});
                      // Centred 300 up and 600 high, the cover starts at the button's middle, so
                      // it does not contain the button and Hidden returns false.
                      GameObject* cover = Element(s, c, "Cover", {0, 300}, {600, 600});
                      cover->AddComponent<Image>();
                      // At 250 below the cover's middle, the text is centred on the button's top
                      // edge, so the lower half of its line lies on the button.
                      TextAt(s, cover, "Text", {0, -250}, {300, 80}, "Settings");
                  },
                  {"Canvas/Half overlaps Canvas/Cover/Text"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fi::testing
