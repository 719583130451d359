// The desktop's pointers reaching the scene, and presses going to an advert while it is shown.
#include <gtest/gtest.h>

#include "app/shared/PointerFeed.h"
#include "platform/core/Engine.h"
#include "platform/services/SimulatedAdsService.h"
#include "render/AdOverlayLayout.h"
#include "support/Frames.h"

namespace fi::testing {
using namespace fi::desktop;
namespace {

// Joins a scene, a simulated advert service and the feed between them, on a 400 by 800 screen.
class PointerFeedTest : public ::testing::Test {
protected:
    PointerFeedTest() {
        scene.MakeCurrent();
        scene.input().screenWidth = 400;
        scene.input().screenHeight = 800;
        // Counts taps through the feed's callback, so tests can tell a tap from a drag.
        feed.onTap = [this] { ++taps; };
    }
    // Input given to the feed is looked at after a scene frame has run.
    void Frame() { scene.Frame(kFrameAt60); }
    std::vector<int> TouchIds() const {
        std::vector<int> ids;
        for (const Touch& t : scene.input().touches()) ids.push_back(t.fingerId);
        return ids;
    }
    // An interstitial on screen whose countdown lasts `seconds` (0: it has ended).
    void ShowAdvert(float seconds = 0) {
        AdNetworkSimulationSettings s;
        s.displaySeconds = seconds;
        // Assigns into the existing member, so the address that the feed was given stays valid.
        ads = SimulatedAdsService(s);
        ads.SetSdkKey("key");
        ads.InitializeSdk();
        // Each request is followed by a tick of zero seconds, which lets it complete without using
        // up any of the countdown. Initialise, load and show have to come in this order.
        ads.Tick(0);
        ads.LoadInterstitial("unit");
        ads.Tick(0);
        ads.ShowInterstitial("unit");
        ads.Tick(0);
        // A failed ASSERT leaves only this helper, so callers check HasFatalFailure and return
        // themselves.
        ASSERT_TRUE(ads.Overlay().showing);
    }

    Scene scene;
    SimulatedAdsService ads;
    // Declared after the scene and the ads because it is built from both, and members are
    // initialised in declaration order.
    PointerFeed feed{scene, &ads};
    int taps = 0;
};

TEST_F(PointerFeedTest, EveryFingerIsItsOwnPointerAndTheMouseIsOne) {
    feed.FingerDown(77, {100, 100});
    // This id does not fit in 32 bits while fingerId is held as an int here, so the feed has to
    // hand out pointer ids of its own.
    feed.FingerDown(12345678901LL, {300, 100});
    feed.MouseDown({200, 400});
    Frame();
    std::vector<int> ids = TouchIds();
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ(ids[2], PointerFeed::kMousePointerId);
    feed.FingerMove(77, {120, 140});
    Frame();
    // Finger 77 was pressed first, so it is touch 0.
    EXPECT_EQ(scene.input().GetTouch(0).position, (Vector2{120, 140}));
    feed.FingerUp(77, {120, 140});
    Frame();
    // The touch may still be listed in the frame that ends it, so the count is taken one frame
    // later.
    Frame();
    EXPECT_EQ(scene.input().touchCount(), 2);
    // A lifted finger's pointer can be used again by the next finger.
    feed.FingerDown(5, {50, 50});
    Frame();
    // The second finger and the mouse are still down, and the new finger makes three.
    EXPECT_EQ(scene.input().touchCount(), 3);
}

TEST_F(PointerFeedTest, AMouseMovingWithNoButtonDownIsNoPointer) {
    feed.MouseMove({10, 10});
    Frame();
    EXPECT_EQ(scene.input().touchCount(), 0);
}

// A shift of 3 and 2 pixels, about 3.6 in all, still counts as a tap. The finger ends 1 pixel from
// its start but had been 60 away, so the whole path decides and not just the release point.
TEST_F(PointerFeedTest, APressReleasedInPlaceIsATapAndADragIsNot) {
    feed.MouseDown({200, 400});
    feed.MouseMove({203, 402});
    feed.MouseUp({203, 402});
    EXPECT_EQ(taps, 1);
    feed.FingerDown(1, {200, 400});
    feed.FingerMove(1, {260, 400});
    feed.FingerMove(1, {201, 400});  // back again: still a drag
    feed.FingerUp(1, {201, 400});
    EXPECT_EQ(taps, 1);
    // On an advert too.
    ShowAdvert();
    if (HasFatalFailure()) return;
    feed.MouseDown({200, 400});
    feed.MouseUp({200, 400});
    // The tap is reported even though the advert, not the map, received the press.
    EXPECT_EQ(taps, 2);
}

TEST_F(PointerFeedTest, ReleaseAllLiftsEveryPressSoNoneHangsAfterFocusIsLost) {
    feed.FingerDown(1, {10, 10});
    feed.MouseDown({20, 20});
    Frame();
    // Takes the place of the release events, which do not come for these two presses.
    feed.ReleaseAll();
    Frame();
    Frame();
    EXPECT_EQ(scene.input().touchCount(), 0);
    // The feed's own record must be empty as well as the scene's touches.
    EXPECT_EQ(feed.pressedCount(), 0);
}

TEST_F(PointerFeedTest, WhileAnAdvertShowsPressesGoToItAndItsCloseControlClosesIt) {
    ShowAdvert();
    if (HasFatalFailure()) return;
    // Uses the same size as the fixture's screen, so the control's rectangle matches where the
    // feed looks for it.
    auto layout = render::AdOverlayLayout::ForScreen(400, 800);
    feed.MouseDown({200, 300});
    feed.MouseUp({200, 300});
    Frame();
    EXPECT_EQ(scene.input().touchCount(), 0);  // the map never heard of it
    EXPECT_TRUE(ads.Overlay().showing);
    const ScreenRect& c = layout.closeControl;
    // Aims at the middle of the close control; the earlier press at 200, 300 left the advert open.
    feed.FingerDown(3, {c.x + c.w / 2, c.y + c.h / 2});
    feed.FingerUp(3, {c.x + c.w / 2, c.y + c.h / 2});
    // Checked before the next scene frame, so the close happens in the feed's own call.
    EXPECT_FALSE(ads.Overlay().showing);
    Frame();
    EXPECT_EQ(scene.input().touchCount(), 0);
}

TEST_F(PointerFeedTest, WhileTheCountdownRunsThePlaceOfTheCloseControlIsJustTheAdvert) {
    ShowAdvert(5);
    if (HasFatalFailure()) return;
    ASSERT_FALSE(ads.Overlay().canClose);
    const ScreenRect& c = render::AdOverlayLayout::ForScreen(400, 800).closeControl;
    const Vector2 centre{c.x + c.w / 2, c.y + c.h / 2};
    feed.FingerDown(3, centre);
    feed.FingerUp(3, centre);
    EXPECT_TRUE(ads.Overlay().showing) << "nothing closes before the countdown ends";
    // Runs the whole five second countdown in one tick.
    ads.Tick(5.0f);
    ASSERT_TRUE(ads.Overlay().canClose);
    feed.FingerDown(3, centre);
    feed.FingerUp(3, centre);
    EXPECT_FALSE(ads.Overlay().showing) << "once it can close, its control closes it";
}

// Where a press began decides where its release goes. If the release went to the advert instead,
// the scene would go on seeing the mouse button as held.
TEST_F(PointerFeedTest, APressThatBeganOnTheMapEndsOnTheMapEvenIfAnAdvertAppears) {
    feed.MouseDown({200, 300});
    Frame();
    ShowAdvert();
    if (HasFatalFailure()) return;
    feed.MouseUp({200, 300});
    Frame();
    Frame();
    EXPECT_EQ(scene.input().touchCount(), 0);
    EXPECT_FALSE(scene.input().IsDown(PointerFeed::kMousePointerId));
}

TEST_F(PointerFeedTest, TheWheelPinchesWithTwoPointersAndWaitsWhileAButtonIsDown) {
    feed.Wheel(1, {200, 400});
    // Wheel turns are queued as a gesture, and BeginFrame passes on its next step, so it comes
    // before the scene's frame.
    feed.BeginFrame();
    Frame();
    EXPECT_EQ(scene.input().touchCount(), 2);
    // Ten frames are enough for a single notch to finish and lift both pointers.
    for (int i = 0; i < 10; ++i) {
        feed.BeginFrame();
        Frame();
    }
    EXPECT_EQ(scene.input().touchCount(), 0);
    feed.MouseDown({200, 400});
    feed.Wheel(1, {200, 400});
    feed.BeginFrame();
    Frame();
    // One touch is the mouse alone; a pinch started now would add two more.
    EXPECT_EQ(scene.input().touchCount(), 1);
}

}  // namespace
}  // namespace fi::testing
