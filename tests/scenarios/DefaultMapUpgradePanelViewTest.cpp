// The upgrade panel leaves the factory it upgrades in sight: in the tutorial, where a new player
// first opens it on the red factory, the camera moves so the factory stands above the panel on a
// phone, and goes back where it was when the panel closes.
#include <gtest/gtest.h>

#include "support/DefaultMapSession.h"
#include "platform/physics/Camera.h"
#include "platform/ui/UI.h"
#include "support/TempFolder.h"

namespace fi::testing {
namespace {

TEST(DefaultMapUpgradePanelView, TheTutorialsFactoryStaysInSightAboveItsPanel) {
    TempFolder dir;
    DefaultMapSession s(dir.File("store"));
    ASSERT_TRUE(s.loaded());
    s.Seconds(1);
    ASSERT_TRUE(s.Click("Canvas/LoadingMenu/ConsentDialog/Accept"));
    s.Seconds(8);
    ASSERT_TRUE(s.Drag("Factory_Red_0", "City_Port"));
    ASSERT_TRUE(s.RunUntil([&] { return s.Shown("Canvas/Tutorial/Stage_3"); }, 60));
    const Vector3 cameraBefore = s.At("Main Camera")->transform()->position();
    ASSERT_TRUE(s.Tap("Factory_Red_0"));
    ASSERT_TRUE(s.Shown("Canvas/UpgradePanel"));

    const ScreenRect panel = s.Get<UIRect>("Canvas/UpgradePanel")->ScreenRectangle();
    auto* camera = s.Get<Camera>("Main Camera");
    GameObject* factory = s.At("Factory_Red_0");
    // The building: its middle and its front wall, nearest the panel (the stock piles up behind it).
    const float bodyHalf = 7 * factory->transform()->GetChild(0)->lossyScale().z;
    for (Vector3 p : {factory->transform()->position(), factory->transform()->position() - Vector3{0, 0, bodyHalf}}) {
        const Vector3 at = camera->WorldToScreenPoint(p);
        EXPECT_GT(at.y, panel.y + panel.h) << "the panel covers the factory at (" << p.x << ", " << p.z << ")";
        EXPECT_GT(at.y, 0);
        EXPECT_LT(at.y, 2340);
    }

    // The panel closes with the tutorial's carrier purchase; the view returns with it.
    ASSERT_TRUE(s.RunUntil([&] { return s.Get<Button>("Canvas/UpgradePanel/ShipRow/Button")->interactable; }, 30));
    ASSERT_TRUE(s.Click("Canvas/UpgradePanel/ShipRow/Button"));
    EXPECT_FALSE(s.Shown("Canvas/UpgradePanel"));
    EXPECT_EQ(s.At("Main Camera")->transform()->position(), cameraBefore);
}

// On a wide window the panel stands at the right side: the tutorial's factory is kept to its left,
// clear of the panel and of the hint at the top, and the view returns when the panel closes.
TEST(DefaultMapUpgradePanelView, ASidePanelOnAWideScreenKeepsTheFactoryBesideIt) {
    TempFolder dir;
    DefaultMapSession s(dir.File("store"), 1600, 900);
    ASSERT_TRUE(s.loaded());
    s.Seconds(1);
    ASSERT_TRUE(s.Click("Canvas/LoadingMenu/ConsentDialog/Accept"));
    s.Seconds(8);
    ASSERT_TRUE(s.Drag("Factory_Red_0", "City_Port"));
    ASSERT_TRUE(s.RunUntil([&] { return s.Shown("Canvas/Tutorial/Stage_3"); }, 60));
    const Vector3 cameraBefore = s.At("Main Camera")->transform()->position();
    ASSERT_TRUE(s.Tap("Factory_Red_0"));
    ASSERT_TRUE(s.Shown("Canvas/UpgradePanel"));
    EXPECT_EQ(s.At("Main Camera")->transform()->position().z, cameraBefore.z) << "the view is not raised";
    const Vector3 at = s.Get<Camera>("Main Camera")->WorldToScreenPoint(s.At("Factory_Red_0")->transform()->position());
    const ScreenRect panel = s.Get<UIRect>("Canvas/UpgradePanel")->ScreenRectangle();
    EXPECT_LT(at.x, panel.x) << "the factory stands left of the panel";
    EXPECT_FALSE(s.Get<UIRect>("Canvas/Tutorial/Stage_4/Hint")->ScreenRectangle().Contains({at.x, at.y}))
        << "the hint covers the factory";
    EXPECT_GT(at.x, 0);
    ASSERT_TRUE(s.RunUntil([&] { return s.Get<Button>("Canvas/UpgradePanel/ShipRow/Button")->interactable; }, 30));
    ASSERT_TRUE(s.Click("Canvas/UpgradePanel/ShipRow/Button"));
    EXPECT_FALSE(s.Shown("Canvas/UpgradePanel"));
    const Vector3 after = s.At("Main Camera")->transform()->position();
    EXPECT_NEAR(after.x, cameraBefore.x, 1e-3f);
    EXPECT_NEAR(after.z, cameraBefore.z, 1e-3f);
}

}  // namespace
}  // namespace fi::testing
