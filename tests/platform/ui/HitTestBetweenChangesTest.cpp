// The hit test keeps what it goes through between pointer events. Whatever happens to a button
// between two presses (moved, hidden, shown, no longer a raycast target, moved to another canvas or
// in front of its siblings, its canvas put after another, destroyed, or a new one made under an old
// panel), the press lands where the button stands now.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/UI.h"
#include "support/Frames.h"

namespace fi::testing {
namespace {

struct Screen {
    Scene scene;
    GameObject* low;   // canvas at sorting order 0
    GameObject* high;  // canvas at sorting order 5
    GameObject* panel;
    GameObject* button;
    GameObject* neighbour;  // drawn after the button, elsewhere
    Screen() {
        scene.MakeCurrent();
        low = scene.CreateObject("Low");
        low->AddComponent<Canvas>();
        high = scene.CreateObject("High");
        high->AddComponent<Canvas>()->sortingOrder = 5;
        panel = Element("Panel", low, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        panel->GetComponent<Image>()->raycastTarget = false;
        button = Element("Button", panel, {0, 0}, {0, 0}, {200, 200}, {100, 100});
        button->AddComponent<Button>();
        neighbour = Element("Neighbour", panel, {0, 0}, {0, 0}, {600, 600}, {100, 100});
    }
    GameObject* Element(const char* name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 at,
                        Vector2 size) {
        GameObject* o = scene.CreateObject(name, parent->transform());
        auto* r = o->AddComponent<UIRect>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = {0, 0};
        r->anchoredPosition = at;
        r->sizeDelta = size;
        o->AddComponent<Image>();
        return o;
    }
    static Vector2 Centre(const GameObject* o) {
        const ScreenRect r = o->GetComponent<UIRect>()->ScreenRectangle();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    std::string At(Vector2 p) {
        GameObject* hit = UI::HitTest(scene, p);
        return hit ? hit->name : "";
    }
};

struct Change {
    const char* what;
    std::function<void(Screen&)> apply;
    const char* atOldPlace;  // what a press where the button stood before the change hits
    const char* atNewPlace;  // ... where the button stands after it, when it moved (nullptr: it is gone)
};

TEST(HitTestBetweenChanges, APressLandsWhereTheButtonStandsNow) {
    const std::vector<Change> changes = {
        {"moved", [](Screen& s) { s.button->GetComponent<UIRect>()->anchoredPosition = {400, 200}; }, "", "Button"},
        {"moved by its object's local position",
         [](Screen& s) { s.button->transform()->SetLocalPosition({300, 0, 0}); }, "", "Button"},
        {"hidden", [](Screen& s) { s.button->SetActive(false); }, "", ""},
        {"its panel hidden", [](Screen& s) { s.panel->SetActive(false); }, "", ""},
        {"hidden and shown again",
         [](Screen& s) {
             s.button->SetActive(false);
             s.At({0, 0});
             s.button->SetActive(true);
         },
         "Button", "Button"},
        {"no longer a raycast target", [](Screen& s) { s.button->GetComponent<Image>()->raycastTarget = false; }, "",
         ""},
        {"destroyed",
         [](Screen& s) {
             Destroy(s.button);
             s.scene.Frame(kFrameAt60);
         },
         "", nullptr},
        {"covered by a new element made under the old panel",
         [](Screen& s) { s.Element("Cover", s.panel, {0, 0}, {0, 0}, {150, 150}, {300, 300}); }, "Cover", "Cover"},
        {"a sibling moved in front of it",
         [](Screen& s) {
             s.neighbour->GetComponent<UIRect>()->anchoredPosition = {150, 150};
             s.At({0, 0});
             s.neighbour->transform()->SetAsFirstSibling();  // drawn before, so under the button
         },
         "Button", "Button"},
        {"put in front of its sibling",
         [](Screen& s) {
             s.neighbour->GetComponent<UIRect>()->anchoredPosition = {150, 150};
             s.button->transform()->SetAsLastSibling();
         },
         "Button", "Button"},
        {"its sibling covering it",
         [](Screen& s) { s.neighbour->GetComponent<UIRect>()->anchoredPosition = {150, 150}; }, "Neighbour",
         "Neighbour"},
        {"moved to a canvas drawn under a full backdrop",
         [](Screen& s) {
             s.Element("Backdrop", s.high, {0, 0}, {1, 1}, {0, 0}, {0, 0});
             s.button->transform()->SetParent(s.high->transform(), false);  // after the backdrop: on top
             ASSERT_EQ(s.At(Screen::Centre(s.button)), "Button");
             s.button->transform()->SetParent(s.low->transform(), false);
         },
         "Backdrop", "Backdrop"},
        {"its canvas put after the backdrop's, both at one sorting order",
         [](Screen& s) {
             s.Element("Backdrop", s.high, {0, 0}, {1, 1}, {0, 0}, {0, 0});
             s.high->GetComponent<Canvas>()->sortingOrder = 0;  // now drawn in hierarchy order
             ASSERT_EQ(s.At(Screen::Centre(s.button)), "Backdrop");
             s.low->transform()->SetAsLastSibling();
         },
         "Button", "Button"},
        {"its canvas sorted above the backdrop's",
         [](Screen& s) {
             s.Element("Backdrop", s.high, {0, 0}, {1, 1}, {0, 0}, {0, 0});
             s.low->GetComponent<Canvas>()->sortingOrder = 9;
         },
         "Button", "Button"},
        {"moved onto the top canvas",
         [](Screen& s) {
             s.Element("Backdrop", s.high, {0, 0}, {1, 1}, {0, 0}, {0, 0});
             s.At({0, 0});
             s.button->transform()->SetParent(s.high->transform(), false);
         },
         "Button", "Button"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Screen s;
        const Vector2 before = Screen::Centre(s.button);
        ASSERT_EQ(s.At(before), "Button");  // what the hit test keeps is made here
        c.apply(s);
        EXPECT_EQ(s.At(before), c.atOldPlace);
        if (c.atNewPlace) {
            const Vector2 after = Screen::Centre(s.button);
            if (after.x != before.x || after.y != before.y) {
                EXPECT_EQ(s.At(after), c.atNewPlace);
            }
        }
    }
}

}  // namespace
}  // namespace fi::testing
