// While the tutorial points at the upgrade panel's carrier button, the player must read its price as
// clearly as on every other button: no shown picture from outside the button is painted over its cost
// label (a tinted highlight laid over the label washed the price out to grey on yellow).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scenefile/ScenePath.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIHitOrder.h"
#include "support/DefaultMapSession.h"
#include "support/TempFolder.h"

namespace fi::testing {
namespace {

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
           b.y < a.y + a.h;
}

bool Within(const GameObject* o, const GameObject* root) {
    for (const Transform* t = o->transform(); t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

// The shown pictures drawn after `label` (canvases by sorting order, then hierarchy order; depth first
// within each) that cover part of it, leaving out those of `own`, the element the label belongs to.
std::vector<std::string> PaintedOver(Scene& scene, GameObject* label, GameObject* own) {
    std::vector<std::string> over;
    const ScreenRect at = label->GetComponent<UIRect>()->ScreenRectangle();
    bool after = false;
    for (const UIHitOrder::Layer* layer : scene.uiHitOrder().DrawOrder(scene))
        for (const UIHitOrder::Target& t : layer->targets) {
            if (t.object == label) after = true;
            if (!after || Within(t.object, own) || !t.object->activeInHierarchy()) continue;
            if (t.image && t.image->color.a > 0.02f && Overlap(at, t.rect->ScreenRectangle()))
                over.push_back(ScenePath::Of(t.object));
        }
    EXPECT_TRUE(after) << ScenePath::Of(label) << " is not among the drawn UI";
    return over;
}

class DefaultMapCarrierButtonAtStageFive : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(DefaultMapCarrierButtonAtStageFive, NothingIsPaintedOverItsPrice) {
    const auto [width, height] = GetParam();
    TempFolder dir;
    DefaultMapSession s(dir.File("store"), width, height);
    ASSERT_TRUE(s.loaded());
    ASSERT_TRUE(s.PlayToStageThree());
    ASSERT_TRUE(s.Tap("Factory_Red_0"));
    ASSERT_TRUE(s.Shown("Canvas/UpgradePanel/Stage_5"));
    s.Frames(2);

    GameObject* button = s.At("Canvas/UpgradePanel/ShipRow/Button");
    GameObject* cost = s.At("Canvas/UpgradePanel/ShipRow/Button/Cost");
    ASSERT_TRUE(button && cost && cost->activeInHierarchy());
    const std::vector<std::string> over = PaintedOver(s.scene(), cost, button);
    std::string list;
    for (const std::string& p : over) list += "\n  " + p;
    EXPECT_TRUE(over.empty()) << width << "x" << height << ": painted over the carrier button's price:" << list;

    // The highlight still marks the button: it stands around it.
    const ScreenRect ring = s.Get<UIRect>("Canvas/UpgradePanel/Stage_5/Ring")->ScreenRectangle();
    const ScreenRect ship = button->GetComponent<UIRect>()->ScreenRectangle();
    EXPECT_TRUE(ring.x <= ship.x && ring.y <= ship.y && ring.x + ring.w >= ship.x + ship.w && ring.y + ring.h >= ship.y + ship.h);
}

INSTANTIATE_TEST_SUITE_P(Screens, DefaultMapCarrierButtonAtStageFive,
                         ::testing::Values(std::pair{1080, 2340}, std::pair{720, 1280}, std::pair{1600, 900}));

}  // namespace
}  // namespace fi::testing
