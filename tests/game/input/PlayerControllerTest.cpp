// Touch gestures on the map, delivered through the engine's pointer routing: taps, route drags,
// second fingers and pinches.
#include <gtest/gtest.h>

#include <vector>

#include "game/input/MapTestScene.h"

namespace {

using fi::testing::Building;
using fi::testing::MapTestScene;
using fi::testing::PlotSeller;

// Factory and city on the upper map, two plots and open ground in the middle.
struct TouchMap {
    // Has to stay the first member: the initialisers below run in the order of declaration and all
    // use it. For the same reason openA and openB come before the plots that hide them.
    MapTestScene m;
    Building factory = m.AddFactory("Factory_Red_0", {-50, 0, 100});
    Building city = m.AddCity("City_1", {50, 0, 100});
    fi::GameObject* openA = m.scene.CreateObject("Factory_Green");
    fi::GameObject* openB = m.scene.CreateObject("Factory_Blue");
    PlotSeller plotA = m.AddSeller("BuyFabric_A", {-50, 0, 0}, 100, openA);
    PlotSeller plotB = m.AddSeller("BuyFabric_B", {50, 0, 0}, 100, openB);
    // Taken while the members are initialised, at the scene's camera size of 250, before the
    // constructor body applies cameraSize. It is a fixed pixel position, whereas At() asks the
    // camera on each call.
    fi::Vector2 ground = m.ScreenOf(fi::Vector3{0, 0, -40});

    explicit TouchMap(float money = 1000, float cameraSize = 250) {
        // Money and camera size are set before Start, so the first frame already finds them.
        m.store.SetFloat("Money", money);
        m.camera->orthographicSize = cameraSize;
        m.Start();
    }
    fi::Vector2 At(const Building& b) { return m.ScreenOf(b.touchPoint); }
    fi::Vector2 At(const PlotSeller& p) { return m.ScreenOf(p.seller->transform()); }
    // All three signs must agree: the seller's flag, the shown buy button and the hidden idle
    // sign. A half-finished change of selection counts as not selected.
    bool Selected(const PlotSeller& p) { return p.seller->click && p.buyButton->activeSelf() && !p.otherPanel->activeSelf(); }
    int TapEffects() {
        int n = 0;
        // Looks only at the direct children of this factory's touch point, so an effect placed
        // anywhere else is not counted.
        for (fi::Transform* c : factory.touchPoint->children()) n += c->gameObject()->name == "TapEffect(Clone)";
        return n;
    }
};

TEST(PlayerControllerTap, TapOnFactoryOpensItsPanelAndShowsTheTapEffectAtItsTouchPoint) {
    TouchMap t;
    const size_t ticks = t.m.LightTicks();
    t.m.Tap(t.At(t.factory));

    EXPECT_TRUE(t.m.panel->activeSelf());
    EXPECT_EQ(t.m.ui->FactoryController, t.factory.factory);
    EXPECT_EQ(t.TapEffects(), 1);
    EXPECT_EQ(t.m.LightTicks(), ticks + 1);
    // After the lift nothing of the gesture may remain: no endpoint held for drawing and no finger
    // counted.
    EXPECT_EQ(t.m.pc->ConectSC, nullptr);
    EXPECT_EQ(t.m.pc->TapCount, 0);
}

TEST(PlayerControllerTap, WithObuchBoolATapOnAFactoryOpensNothingButStillClosesTheOpenPanelAndTicks) {
    TouchMap t;
    t.m.ads->AdsReady = true;
    // Opened by a direct call and not by a tap, so the tap below is the only gesture in the test.
    // AdsReady is set beforehand because the closing is expected to log one advert moment.
    t.m.ui->FactoryUpgradePanelOpen(t.factory.factory);
    ASSERT_TRUE(t.m.panel->activeSelf());
    t.m.pc->ObuchBool = true;
    const size_t ticks = t.m.LightTicks();

    t.m.Tap(t.At(t.factory));

    EXPECT_FALSE(t.m.panel->activeSelf());
    EXPECT_EQ(t.m.AdvertMoments(), 1);
    EXPECT_EQ(t.TapEffects(), 0);
    EXPECT_EQ(t.m.LightTicks(), ticks + 1);
}

TEST(PlayerControllerTap, TapOnCityOpensNoPanelAndDeselectsTheSelectedPlot) {
    TouchMap t;
    t.m.Tap(t.At(t.plotA));
    ASSERT_TRUE(t.Selected(t.plotA));

    t.m.Tap(t.At(t.city));

    EXPECT_FALSE(t.m.panel->activeSelf());
    EXPECT_FALSE(t.Selected(t.plotA));
    EXPECT_EQ(t.m.pc->BuySC, t.plotA.seller);  // kept: the money keeps refreshing its mark
}

// The first tap on a plot selects it and the second buys it. Tapping B in between cancels A's
// first tap, so A stays unsold and only B's 100 is taken: 1000 - 100 = 900.
TEST(PlayerControllerTap, TappingPlotBDeselectsPlotAAndASecondTapOnBBuysIt) {
    TouchMap t(1000);
    t.m.Tap(t.At(t.plotA));
    EXPECT_TRUE(t.Selected(t.plotA));

    t.m.Tap(t.At(t.plotB));
    EXPECT_FALSE(t.Selected(t.plotA));
    EXPECT_TRUE(t.Selected(t.plotB));
    EXPECT_FALSE(t.openB->activeSelf());

    t.m.Tap(t.At(t.plotB));
    EXPECT_TRUE(t.openB->activeSelf());
    EXPECT_FALSE(t.plotB.seller->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(t.m.gc->Money, 900);
    EXPECT_FALSE(t.openA->activeSelf());

    // Back on A: it needs its two taps again.
    t.m.Tap(t.At(t.plotA));
    EXPECT_TRUE(t.Selected(t.plotA));
    EXPECT_FALSE(t.openA->activeSelf());
}

TEST(PlayerControllerTap, APlotLeftForAnotherDropsItsNeedMoreMark) {
    TouchMap t(50);  // both plots cost 100
    t.m.Tap(t.At(t.plotA));
    ASSERT_TRUE(t.plotA.mark->activeSelf());

    t.m.Tap(t.At(t.plotB));
    EXPECT_TRUE(t.plotB.mark->activeSelf());
    EXPECT_FALSE(t.plotA.mark->activeSelf());  // no longer refreshed by the money, so not shown

    // Coming back shows it again as the money stands.
    t.m.Tap(t.At(t.plotA));
    EXPECT_TRUE(t.plotA.mark->activeSelf());
    EXPECT_FALSE(t.plotB.mark->activeSelf());
}

TEST(PlayerControllerTap, TappingTheGroundDeselectsThePlotExceptWhileTheTutorialRuns) {
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial running" : "no tutorial");
        TouchMap t;
        // Possible here because the TouchMap constructor has already run Start.
        if (tutorial) t.m.RunTutorial();
        t.m.Tap(t.At(t.plotA));
        ASSERT_TRUE(t.Selected(t.plotA));

        t.m.Tap(t.ground);
        EXPECT_EQ(t.Selected(t.plotA), tutorial);

        // A tap on a building behaves the same way.
        t.m.Tap(t.At(t.plotB));
        ASSERT_TRUE(t.Selected(t.plotB));
        t.m.Tap(t.At(t.city));
        EXPECT_EQ(t.Selected(t.plotB), tutorial);
    }
}

TEST(PlayerControllerDrag, DragFromFactoryOntoCityMakesARouteAndOpensNoPanel) {
    TouchMap t;
    t.m.Down(0, t.At(t.factory));
    t.m.DragTo(0, t.At(t.factory), t.ground);
    t.m.DragTo(0, t.ground, t.At(t.city));
    // Checked with the finger still down: the partner is chosen during the drag, and the route is
    // looked for after the lift.
    EXPECT_EQ(t.factory.endpoint->selectedPartner(), t.city.root->transform());
    t.m.Up(0, t.At(t.city));

    ASSERT_EQ(t.m.Routes().size(), 1u);
    EXPECT_EQ(t.m.Routes()[0]->name, "Factory_Red_0_to_City_1");
    EXPECT_FALSE(t.m.panel->activeSelf());
    EXPECT_EQ(t.TapEffects(), 0);
    EXPECT_EQ(t.m.pc->ConectSC, nullptr);
    EXPECT_FALSE(t.m.pc->PlayerDragBool);
}

// SizeBlocker affects only the zoom. In both runs the second finger must drop the drawing, clear
// the chosen partner and set the line's end back to zero.
TEST(PlayerControllerDrag, ASecondFingerDropsTheRouteDrawingAndThePinchThatFollowsZooms) {
    for (bool sizeBlocker : {false, true}) {
        SCOPED_TRACE(sizeBlocker ? "SizeBlocker set" : "SizeBlocker clear");
        TouchMap t;
        t.m.pc->SizeBlocker = sizeBlocker;
        t.m.Down(0, t.At(t.factory));
        t.m.DragTo(0, t.At(t.factory), t.ground);
        t.m.DragTo(0, t.ground, t.At(t.city));
        ASSERT_NE(t.factory.endpoint->selectedPartner(), nullptr);

        // Finger 0 rests on the city, above the ground point. A second finger 150 pixels below
        // that point therefore moves away from it when it goes further down.
        const fi::Vector2 second = t.ground + fi::Vector2(0, -150);
        t.m.Down(1, second);
        EXPECT_EQ(t.m.pc->ConectSC, nullptr);
        EXPECT_EQ(t.factory.endpoint->selectedPartner(), nullptr);
        EXPECT_EQ(t.factory.endpoint->Liner->GetPosition(1), fi::Vector3());

        t.m.DragTo(1, second, second + fi::Vector2(0, -120), 2);  // apart: zoom in
        if (sizeBlocker)
            EXPECT_FLOAT_EQ(t.m.camera->orthographicSize, 250);
        else
            EXPECT_LT(t.m.camera->orthographicSize, 250);

        t.m.Up(1, second + fi::Vector2(0, -120));
        // Finger 0 is lifted right over the city, where a drag would normally finish a route, yet
        // none may appear now.
        t.m.Up(0, t.At(t.city));
        EXPECT_TRUE(t.m.Routes().empty());
        EXPECT_EQ(t.factory.endpoint->connectCount(), 0);
        EXPECT_EQ(t.m.pc->TapCount, 0);
    }
}

// ------------------------------------------------------------------------------------ pinch

struct PinchCase {
    const char* name;
    float startSize;
    bool together;  // finger 1 moves toward finger 0, else away
    float expected;
};

// Dropped whole means not clamped: 295 + 6 = 301 leaves the size at 295 and does not raise it to
// 300, while 293 + 6 = 299 is accepted. zoomModifier reads 6 in every case, also when the step is
// dropped.
TEST(PlayerControllerPinch, AStepThatWouldLeaveTheOpenInterval190To300IsDroppedWhole) {
    // Finger 1 moves 60 pixels while finger 0 rests: zoomModifier = 60 x 0.1 = 6.
    const PinchCase cases[] = {
        {"out from 250", 250, true, 256},   {"in from 250", 250, false, 244},
        {"out from 295 to 301", 295, true, 295}, {"in from 195 to 189", 195, false, 195},
        {"out from 293 to 299", 293, true, 299}, {"in from 197 to 191", 197, false, 191},
    };
    for (const PinchCase& c : cases) {
        SCOPED_TRACE(c.name);
        TouchMap t;
        t.m.camera->orthographicSize = c.startSize;
        const fi::Vector2 a = t.ground, b = t.ground + fi::Vector2(300, 0);
        t.m.Down(0, a);
        t.m.Down(1, b);
        // A single move gives a single drag event and so a single step of 6. The fingers start 300
        // pixels apart and end 240 or 360 apart.
        t.m.Move(1, b + fi::Vector2(c.together ? -60.0f : 60.0f, 0));
        EXPECT_FLOAT_EQ(t.m.camera->orthographicSize, c.expected);
        EXPECT_FLOAT_EQ(t.m.pc->zoomModifier, 6.0f);
    }
}

// A map whose camera starts outside the interval (a large map seen whole, or one close in) widens
// it to take in that size: the pinch zooms from there and back to it, never past it.
struct OwnSizeCase {
    const char* name;
    float startSize;
    std::vector<bool> together;  // one 60-pixel move of finger 1 per entry, toward finger 0 or away
    float expected;
};

TEST(PlayerControllerPinch, ACameraStartingOutsideTheIntervalWidensItToItsOwnSize) {
    // Each entry in `together` is worth 6. The third case runs 1694, 1688, 1694, 1700, and its
    // last step to 1706 is dropped. The case from 120 goes to 126 and back to 120, and the one
    // from 300 goes to 294 and back to 300.
    const OwnSizeCase cases[] = {
        {"in from a large map's size", 1700, {false}, 1694},
        {"out past a large map's size is dropped", 1700, {true}, 1700},
        {"in and back out to exactly a large map's size, no further", 1700, {false, false, true, true, true}, 1700},
        {"out from a close camera's size", 120, {true}, 126},
        {"in past a close camera's size is dropped", 120, {false}, 120},
        {"out and back in to exactly a close camera's size", 120, {true, false}, 120},
        {"a camera starting on the bound itself may come back to it", 300, {false, true}, 300},
    };
    for (const OwnSizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The size goes through the constructor so that it is there at start-up, when the camera's
        // own size has to be taken into the interval.
        TouchMap t(1000, c.startSize);
        const fi::Vector2 a = t.ground;
        fi::Vector2 b = t.ground + fi::Vector2(300, 0);
        t.m.Down(0, a);
        t.m.Down(1, b);
        for (bool together : c.together) {
            // b follows the finger, so each move starts where the last one ended.
            b = b + fi::Vector2(together ? -60.0f : 60.0f, 0);
            t.m.Move(1, b);
        }
        EXPECT_FLOAT_EQ(t.m.camera->orthographicSize, c.expected);
    }
}

TEST(PlayerControllerPinch, BothFingersMovingInOneFrameApplyTheStepTwice) {
    TouchMap t;
    const fi::Vector2 a = t.ground, b = t.ground + fi::Vector2(300, 0);
    t.m.Down(0, a);
    t.m.Down(1, b);
    // Both moves are sent before one frame runs. Each of the two drag events sees the combined
    // movement of 60 pixels, so the size drops by 6 twice: 250 - 12 = 238.
    t.m.scene.input().PointerMove(0, a + fi::Vector2(-30, 0));
    t.m.scene.input().PointerMove(1, b + fi::Vector2(30, 0));
    t.m.Frames(1);
    // |(-30,0) - (30,0)| x 0.1 = 6, once per drag event.
    EXPECT_FLOAT_EQ(t.m.camera->orthographicSize, 238);
}

// Fingers 1 and 2 both move a long way, yet the size stays at 250 because zooming needs exactly
// two fingers. No finger has been lifted at the end, hence the TapCount of 3.
TEST(PlayerControllerPinch, ThreeFingersDragButNeverChangeTheSize) {
    TouchMap t;
    const fi::Vector2 a = t.ground, b = a + fi::Vector2(300, 0), c = a + fi::Vector2(150, -200);
    t.m.Down(0, a);
    t.m.Down(1, b);
    t.m.Down(2, c);
    t.m.DragTo(1, b, b + fi::Vector2(120, 0), 3);
    t.m.DragTo(2, c, c + fi::Vector2(0, -120), 3);
    EXPECT_FLOAT_EQ(t.m.camera->orthographicSize, 250);
    EXPECT_TRUE(t.m.pc->PlayerDragBool);
    EXPECT_EQ(t.m.pc->TapCount, 3);
}

TEST(PlayerControllerPinch, NoPanAfterAPinchUntilEveryFingerIsLiftedThenTheNextDragPansFromItsOwnStart) {
    TouchMap t;
    fi::Transform* cam = t.m.camera->transform();
    const fi::Vector2 a = t.ground, b = t.ground + fi::Vector2(300, 0);
    t.m.Down(0, a);
    t.m.Down(1, b);
    t.m.DragTo(1, b, b + fi::Vector2(100, 0), 2);
    ASSERT_LT(t.m.camera->orthographicSize, 250);
    t.m.Up(1, b + fi::Vector2(100, 0));
    ASSERT_TRUE(t.m.pc->CamSizePlayerBool);

    // Finger 0 is still down from the pinch. Its 270 pixels would shift the camera by 15 units as
    // an ordinary pan, but the flag holds until this last finger is lifted.
    t.m.DragTo(0, a, a + fi::Vector2(270, 0), 3);
    EXPECT_EQ(cam->position(), fi::Vector3(0, 500, 0));
    t.m.Up(0, a + fi::Vector2(270, 0));
    EXPECT_FALSE(t.m.pc->CamSizePlayerBool);

    // A fresh one-finger drag pans from where it began: 270 px right on 1080 = 15 units toward -X.
    const fi::Vector2 start = t.ground + fi::Vector2(0, 100);
    t.m.Down(0, start);
    t.m.DragTo(0, start, start + fi::Vector2(270, 0), 3);
    EXPECT_FLOAT_EQ(cam->position().x, -15);
    EXPECT_FLOAT_EQ(cam->position().z, 0);
}

// The pinch's lifts keep the "was a drag" mark; a new touch must start without it, or the first tap
// after a pinch (a wheel turn on the desktop is one too) ends as a drag and is lost.
struct AfterPinchCase {
    const char* name;
    bool secondLiftedFirst;  // which finger of the pinch comes up last
    bool tapAPlot;           // else the tap goes to the factory
};

// Covers both lifting orders, since either finger may be the last one up, and both kinds of tap
// target.
TEST(PlayerControllerPinch, TheFirstTapAfterAPinchIsATap) {
    for (const AfterPinchCase& c : {AfterPinchCase{"second finger lifted first, tap a factory", true, false},
                                    AfterPinchCase{"first finger lifted first, tap a factory", false, false},
                                    AfterPinchCase{"tap a plot", true, true}}) {
        SCOPED_TRACE(c.name);
        TouchMap t;
        const fi::Vector2 a = t.ground, b = t.ground + fi::Vector2(300, 0);
        t.m.Down(0, a);
        t.m.Down(1, b);
        t.m.DragTo(1, b, b + fi::Vector2(100, 0), 2);
        // Makes sure a real pinch took place; without one the tap below would prove nothing.
        ASSERT_LT(t.m.camera->orthographicSize, 250);
        if (c.secondLiftedFirst) {
            t.m.Up(1, b + fi::Vector2(100, 0));
            t.m.Up(0, a);
        } else {
            t.m.Up(0, a);
            t.m.Up(1, b + fi::Vector2(100, 0));
        }
        ASSERT_EQ(t.m.pc->TapCount, 0);

        if (c.tapAPlot) {
            t.m.Tap(t.At(t.plotA));
            EXPECT_TRUE(t.Selected(t.plotA));
        } else {
            t.m.Tap(t.At(t.factory));
            EXPECT_TRUE(t.m.panel->activeSelf());
            EXPECT_EQ(t.m.ui->FactoryController, t.factory.factory);
            EXPECT_EQ(t.TapEffects(), 1);
        }
    }
}

// ------------------------------------------------------------------------------------ pan

struct PanCase {
    const char* name;
    int width, height;
    fi::Vector3 camStart;
    fi::Vector2 travel;  // finger travel in pixels
    int steps;           // drag events it arrives in
    fi::Vector3 expected;
};

TEST(PlayerControllerPan, PanFollowsTheFingersWholeTravelInsideTheOpenBounds) {
    // The camera moves against the finger. X changes by 60 x travel / width, so 540 of 1080 gives
    // -30. Z changes by 60 x q x travel / height, where q is height / width in whole numbers: 2340
    // / 1080 gives 2, 1920 / 1080 gives 1 and 1080 / 2340 gives 0. Each axis is tested against its
    // bounds on its own, so one may stay while the other moves.
    const PanCase cases[] = {
        {"1080x2340 right 540", 1080, 2340, {0, 500, 0}, {540, 0}, 5, {-30, 500, 0}},
        {"1080x2340 up 1170 (q = 2)", 1080, 2340, {0, 500, 0}, {0, 1170}, 5, {0, 500, -60}},
        {"1080x1920 up 960 (q = 1)", 1080, 1920, {0, 500, 0}, {0, 960}, 5, {0, 500, -30}},
        {"wide: q = 0, along X only", 2340, 1080, {0, 500, 0}, {1170, 500}, 5, {-30, 500, 0}},
        {"X target 120 stays, Z follows", 1080, 2340, {90, 500, 0}, {-540, 1170}, 1, {90, 500, -60}},
        {"X target exactly 100 stays", 1080, 2340, {70, 500, 0}, {-540, 0}, 1, {70, 500, 0}},
        {"X target -100 stays", 1080, 2340, {-70, 500, 0}, {540, 0}, 1, {-70, 500, 0}},
        {"Z target -330 stays, X follows", 1080, 2340, {0, 500, -270}, {540, 1170}, 1, {-30, 500, -270}},
        {"Z target 300 stays", 1080, 2340, {0, 500, 240}, {0, -1170}, 1, {0, 500, 240}},
        // No clamping: X keeps the last target inside the bounds (96), not the bound itself.
        {"X stops at its last inside target", 1080, 2340, {90, 500, 0}, {-540, 0}, 5, {96, 500, 0}},
    };
    for (const PanCase& c : cases) {
        SCOPED_TRACE(c.name);
        TouchMap t;
        t.m.scene.input().screenWidth = c.width;
        t.m.scene.input().screenHeight = c.height;
        fi::Transform* cam = t.m.camera->transform();
        cam->SetPosition(c.camStart);
        // Keeps the whole path on the screen. Sideways it is centred, so 540 pixels on a width of
        // 1080 run from 270 to 810. An upward drag starts at y 60 and a downward one ends there.
        const fi::Vector2 start{c.width * 0.5f - c.travel.x / 2, 60.0f + (c.travel.y < 0 ? -c.travel.y : 0)};
        t.m.Down(0, start);
        // Most bound cases use one event, so the full target is tried at once. Split up, the
        // earlier events would still move the camera part of the way.
        t.m.DragTo(0, start, start + c.travel, c.steps);
        EXPECT_FLOAT_EQ(cam->position().x, c.expected.x);
        EXPECT_FLOAT_EQ(cam->position().y, c.expected.y);
        EXPECT_FLOAT_EQ(cam->position().z, c.expected.z);
        t.m.Up(0, start + c.travel);
    }
}

// Without the tutorial, 300 pixels to the right would move the camera by about 16.7 units along X.
TEST(PlayerControllerPan, WhileTheTutorialRunsADragOnTheGroundDoesNotMoveTheCamera) {
    TouchMap t;
    t.m.RunTutorial();
    t.m.Down(0, t.ground);
    t.m.DragTo(0, t.ground, t.ground + fi::Vector2(300, 300));
    EXPECT_EQ(t.m.camera->transform()->position(), fi::Vector3(0, 500, 0));
}

TEST(PlayerControllerPan, ATouchWhoseRayHitsNothingRecordsNoPanStart) {
    TouchMap t;
    const fi::Vector2 first = t.ground;
    t.m.Down(0, first);
    t.m.Up(0, first);
    ASSERT_EQ(t.m.pc->StartFingerPoint, fi::Vector3(first.x, first.y, 0));

    t.m.scene.Find("Ground")->GetComponent<fi::PlaneCollider>()->enabled = false;
    // Pressed 100 pixels away in both directions, so a start that had been recorded after all
    // would differ from the old one.
    t.m.Down(0, first + fi::Vector2(100, 100));
    EXPECT_EQ(t.m.pc->StartFingerPoint, fi::Vector3(first.x, first.y, 0));
}

}  // namespace
