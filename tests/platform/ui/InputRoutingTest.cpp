// Pointer routing: UI first, then the map's input surface; drags, several pointers, the touch list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/Frames.h"

namespace fi::testing {
namespace {

// Drives the scene's input with scripted pointer events and checks who receives them: a button on
// a canvas, or the behaviours beside an input surface on another object. A test queues
// PointerDown, PointerMove or PointerUp on the input and then runs a frame, in which the events
// are delivered. Recorders attached to scene objects keep what they were given, and the test
// compares that log with the expected one. The shared fixture builds the scene and runs one frame
// first, so the first press meets a scene that has already been through a frame.
struct SeenTouch {
    int id;
    Vector2 position, delta;
    // Lets the pinch test compare a whole recorded touch list with an expected one in a single
    // EXPECT_EQ; a field added here takes part in that comparison too.
    bool operator==(const SeenTouch&) const = default;
};

// A self-contained copy of one delivered event. It holds values rather than references, because
// the touch list differs from frame to frame while the tests look at the log only after the frames
// have run.
struct SeenEvent {
    std::string what;  // "down", "drag" or "up"
    int id;
    Vector2 position, delta;
    int64_t frame;
    std::vector<SeenTouch> touches;  // the touch list while the event was delivered
};

// The map's input behaviour stand-in: records every pointer event with the touch list of the moment.
class SurfaceRecorder : public Behaviour {
    FI_TYPE(SurfaceRecorder)
public:
    std::vector<SeenEvent> events;
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnDrag(const PointerEventData& e) override { Note("drag", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    // Joins kind and pointer id in order of delivery, so a press of pointer 0 followed by a press
    // of pointer 1 reads "down0", "down1". One comparison then checks order, count and pointer
    // together, and an unexpected extra event fails it.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> k;
        for (auto& e : events) k.push_back(e.what + std::to_string(e.id));
        return k;
    }

private:
    void Note(const char* what, const PointerEventData& e) {
        // The frame number is taken at delivery, which lets a test tell whether two events arrived
        // in the same frame.
        SeenEvent s{what, e.pointerId, e.position, e.delta, scene()->frameCount(), {}};
        for (const Touch& t : scene()->input().touches()) s.touches.push_back({t.fingerId, t.position, t.deltaPosition});
        events.push_back(std::move(s));
    }
};
FI_DEFINE_TYPE(SurfaceRecorder)
void SurfaceRecorder::Reflect(TypeBuilder<SurfaceRecorder>&) {}

// Copies the touch list in its Update, as game code reads it.
class TouchWatcher : public Behaviour {
    FI_TYPE(TouchWatcher)
public:
    std::vector<Touch> seen;
    // Each update replaces the previous copy, so after a frame this holds what game code saw
    // during that frame. Reading the input after the frame would miss an ended touch, which is
    // gone from the list by then.
    void Update() override { seen = scene()->input().touches(); }
};
FI_DEFINE_TYPE(TouchWatcher)
void TouchWatcher::Reflect(TypeBuilder<TouchWatcher>&) {}

class ClickRecorder : public Behaviour {
    FI_TYPE(ClickRecorder)
public:
    int clicks = 0;
    // Called through the button's onClick entry, which names the type and the operation as
    // strings. The name registered in Reflect and the one in the fixture have to stay the same.
    void Clicked() { ++clicks; }
};
FI_DEFINE_TYPE(ClickRecorder)
void ClickRecorder::Reflect(TypeBuilder<ClickRecorder>& t) { t.op("Clicked", &ClickRecorder::Clicked); }

// A 1080 x 2340 screen: a 400 x 200 button in the middle of a canvas, the map surface under it all.
class InputRoutingTest : public ::testing::Test {
protected:
    InputRoutingTest() {
        scene.input().screenWidth = 1080;
        scene.input().screenHeight = 2340;
        GameObject* map = scene.CreateObject("Map");
        map->AddComponent<InputSurface>();
        // The recorder sits on the same object as the InputSurface, and that is how it comes to
        // receive the surface's pointer events; a recorder on an object without a surface gets
        // none.
        surface = map->AddComponent<SurfaceRecorder>();
        GameObject* canvasObj = scene.CreateObject("Canvas");
        canvasObj->AddComponent<Canvas>();
        buttonObj = scene.CreateObject("UpgradeButton", canvasObj->transform());
        buttonObj->AddComponent<UIRect>()->sizeDelta = {400, 200};  // x 340..740, y 1070..1270
        buttonObj->AddComponent<Image>();
        button = buttonObj->AddComponent<Button>();
        GameObject* target = scene.CreateObject("Panel");
        clicks = target->AddComponent<ClickRecorder>();
        button->onClick.push_back({target, "ClickRecorder", "Clicked", {}});
        label = scene.CreateObject("Label", buttonObj->transform());
        label->AddComponent<UIRect>()->sizeDelta = {300, 100};
        label->AddComponent<Text>()->text = "Upgrade";
        // Made after the button under the same canvas, so it lies on top of it. Its 1000 x 1000
        // cover x 40..1040 and y 670..1670, which hides the whole button but not the point (540,
        // 2000) used as outside. It starts switched off so that only the cases that ask for it are
        // covered.
        cover = scene.CreateObject("Cover", canvasObj->transform());
        cover->AddComponent<UIRect>()->sizeDelta = {1000, 1000};
        coverImage = cover->AddComponent<Image>();
        cover->SetActive(false);
        scene.Frame(kFrameAt60);
    }
    // Press and release fall in separate frames. No PointerMove is sent in between, so even a
    // release far from the press adds no drag event, and a tap on the surface logs exactly two
    // events.
    void Tap(Vector2 down, Vector2 up) {
        input().PointerDown(0, down);
        Frame();
        input().PointerUp(0, up);
        Frame();
    }
    void Frame() { scene.Frame(kFrameAt60); }
    Input& input() { return scene.input(); }

    Scene scene;
    SurfaceRecorder* surface;
    GameObject* buttonObj;
    Button* button;
    ClickRecorder* clicks;
    GameObject* label;
    GameObject* cover;
    Image* coverImage;
};

TEST_F(InputRoutingTest, TapOnTheButtonClicksItAndTheSurfaceGetsNothing) {
    Tap({540, 1170}, {545, 1175});
    EXPECT_EQ(clicks->clicks, 1);
    EXPECT_TRUE(surface->events.empty());
}

TEST_F(InputRoutingTest, TapBesideTheButtonGoesToTheSurface) {
    Tap({100, 100}, {100, 100});
    EXPECT_EQ(clicks->clicks, 0);
    EXPECT_EQ(surface->Kinds(), (std::vector<std::string>{"down0", "up0"}));
    EXPECT_EQ(surface->events[0].position, (Vector2{100, 100}));
}

// One press and release with the state of the scene around it. The coverBlocksRays flag matters
// only when covered is true. Two outcomes are checked separately, because a press can be lost to
// both sides: a button that is not interactable does not click, yet still keeps the press from the
// surface.
struct ButtonCase {
    const char* name;
    bool covered, coverBlocksRays, interactable, buttonActive;
    Vector2 down, up;
    int expectedClicks;
    bool surfaceGetsIt;
};

class ButtonPress : public InputRoutingTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonPress, OnlyAnUncoveredInteractableButtonPressedAndReleasedOverItClicks) {
    const ButtonCase& c = GetParam();
    // The switches are set after the fixture's frame and no frame runs before the press, so
    // routing has to go by the state at the time of the press.
    cover->SetActive(c.covered);
    coverImage->raycastTarget = c.coverBlocksRays;
    button->interactable = c.interactable;
    buttonObj->SetActive(c.buttonActive);
    Tap(c.down, c.up);
    EXPECT_EQ(clicks->clicks, c.expectedClicks);
    // Two events are the down and the up. In PressedOutside the release is over the button, yet
    // the surface still gets it: a pointer stays with whoever took its press.
    EXPECT_EQ(surface->events.size(), c.surfaceGetsIt ? 2u : 0u);
}

// Plain moves 300 px across and 150 px up between press and release and still clicks, so what
// counts is where the release lands, not how far the pointer went. OnItsLabel presses inside the
// text's rectangle, which must not take the click from the button. Googletest makes test names
// from the name field, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPress,
    ::testing::Values(ButtonCase{"Plain", false, true, true, true, {400, 1100}, {700, 1250}, 1, false},
                      ButtonCase{"OnItsLabel", false, true, true, true, {540, 1170}, {540, 1170}, 1, false},
                      ButtonCase{"Covered", true, true, true, true, {540, 1170}, {540, 1170}, 0, false},
                      ButtonCase{"CoverLetsRaysThrough", true, false, true, true, {540, 1170}, {540, 1170}, 1, false},
                      ButtonCase{"NotInteractable", false, true, false, true, {540, 1170}, {540, 1170}, 0, false},
                      ButtonCase{"ReleasedOutside", false, true, true, true, {540, 1170}, {540, 2000}, 0, false},
                      ButtonCase{"PressedOutside", false, true, true, true, {540, 2000}, {540, 1170}, 0, true},
                      ButtonCase{"ButtonHidden", false, true, true, false, {540, 1170}, {540, 1170}, 0, true}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

// The distance that counts is the straight line from the press, not the length of the path. Jitter
// walks more than 20 px in total but is never more than 9 px from (100, 100), so it gives no drag.
// ExactlyTen moves by (6, 8), which is 10 px, and does. Once a drag has begun the threshold no
// longer applies: 1 px steps and a return to 1 px from the press are still reported.
struct DragCase {
    const char* name;
    std::vector<Vector2> movesOnePerFrame;  // after a press at (100, 100)
    std::vector<Vector2> dragPositions;
};

class DragThreshold : public InputRoutingTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragThreshold, DragsStartOnceThePointerHasTravelledTenPixels) {
    const DragCase& c = GetParam();
    input().PointerDown(0, {100, 100});
    Frame();
    // One frame per move keeps the moves from being merged into one drag, so each position past
    // the threshold should appear in the list.
    for (Vector2 p : c.movesOnePerFrame) {
        input().PointerMove(0, p);
        Frame();
    }
    std::vector<Vector2> drags;
    for (auto& e : surface->events)
        if (e.what == "drag") drags.push_back(e.position);
    EXPECT_EQ(drags, c.dragPositions);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, DragThreshold,
    ::testing::Values(DragCase{"Jitter", {{104, 100}, {100, 106}, {109, 100}}, {}},
                      DragCase{"ExactlyTen", {{106, 108}}, {{106, 108}}},
                      DragCase{"SmallMovesAfterTheStartStillDrag", {{109, 100}, {115, 100}, {116, 100}, {116, 101}},
                               {{115, 100}, {116, 100}, {116, 101}}},
                      DragCase{"BackInsideTheThresholdStillDrags", {{130, 100}, {101, 100}}, {{130, 100}, {101, 100}}}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(InputRoutingTest, SeveralMovesInOneFrameGiveOneDragAtTheLastPosition) {
    input().PointerDown(0, {100, 100});
    Frame();
    input().PointerMove(0, {120, 100});
    input().PointerMove(0, {140, 100});
    input().PointerMove(0, {160, 90});
    Frame();
    // An ASSERT rather than an EXPECT, since the lines below index the second event and would read
    // past the end if it were missing.
    ASSERT_EQ(surface->Kinds(), (std::vector<std::string>{"down0", "drag0"}));
    EXPECT_EQ(surface->events[1].position, (Vector2{160, 90}));
    // The delta spans all three moves, from the press at (100, 100) to (160, 90), and not just the
    // last step of (20, -10).
    EXPECT_EQ(surface->events[1].delta, (Vector2{60, -10}));
}

// Game code that sums deltas must end up where the pointer is. Here the deltas are 50 for the
// first drag, then 20 and 30 for the drag and the up that share a frame, together the 100 px from
// press to release. The move queued before the up keeps its own drag event instead of being folded
// into the release.
TEST_F(InputRoutingTest, EventDeltasAddUpToTheTravelAndMatchTheirPositions) {
    input().PointerDown(0, {100, 100});
    Frame();
    input().PointerMove(0, {150, 100});
    Frame();
    input().PointerMove(0, {170, 100});
    input().PointerUp(0, {200, 100});
    Frame();
    ASSERT_EQ(surface->Kinds(), (std::vector<std::string>{"down0", "drag0", "drag0", "up0"}));
    Vector2 at = surface->events[0].position;
    for (size_t i = 1; i < surface->events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(surface->events[i].position - at, surface->events[i].delta);
        at = surface->events[i].position;
    }
    EXPECT_EQ(at, (Vector2{200, 100}));
}

// The button owns the pointer from the press on, so neither the drag of 330 px nor the release
// over bare map may leak to the surface, where it would move the map without a down before it.
TEST_F(InputRoutingTest, PressOnTheButtonThatDragsAwayNeverReachesTheSurface) {
    input().PointerDown(0, {540, 1170});
    Frame();
    input().PointerMove(0, {540, 1500});
    Frame();
    input().PointerUp(0, {540, 1500});
    Frame();
    EXPECT_TRUE(surface->events.empty());
    EXPECT_EQ(clicks->clicks, 0);
}

TEST_F(InputRoutingTest, SecondPointerGetsItsOwnEventsAndThePrimaryStaysTheFirst) {
    input().PointerDown(0, {100, 100});
    Frame();
    input().PointerDown(1, {900, 300});
    Frame();
    EXPECT_EQ(surface->Kinds(), (std::vector<std::string>{"down0", "down1"}));
    EXPECT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().mousePosition(), (Vector2{100, 100}));
    input().PointerUp(0, {100, 100});
    Frame();
    EXPECT_EQ(input().touchCount(), 1);
    // With pointer 0 gone, the mouse position follows the pointer that is still down, although
    // that one has not moved since its press.
    EXPECT_EQ(input().mousePosition(), (Vector2{900, 300}));
    EXPECT_TRUE(input().IsDown(1));
    EXPECT_FALSE(input().IsDown(0));
}

TEST_F(InputRoutingTest, TouchListShowsThisFramesMovementAndKeepsEndedTouchesForTheirFrame) {
    auto* watcher = scene.CreateObject("Watcher")->AddComponent<TouchWatcher>();
    // One frame of a single pointer's life. Deltas are measured from the previous frame's
    // position: the up at x 140 follows a move to x 130, so its delta is 10.
    struct Step {
        const char* event;  // "down", "move", "up" or "" for none
        Vector2 at;
        size_t count;  // touches listed during the frame
        TouchPhase phase;
        Vector2 delta;
    };
    const Step steps[] = {
        {"down", {100, 100}, 1, TouchPhase::Began, {0, 0}},
        {"move", {130, 95}, 1, TouchPhase::Moved, {30, -5}},
        {"", {}, 1, TouchPhase::Stationary, {0, 0}},
        {"up", {140, 95}, 1, TouchPhase::Ended, {10, 0}},
        {"", {}, 0, TouchPhase::Ended, {0, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.event);
        std::string ev = s.event;
        if (ev == "down") input().PointerDown(0, s.at);
        if (ev == "move") input().PointerMove(0, s.at);
        if (ev == "up") input().PointerUp(0, s.at);
        Frame();
        ASSERT_EQ(watcher->seen.size(), s.count);
        // With no touch listed there is nothing to index, and the phase and delta in that row are
        // fillers.
        if (s.count == 0) continue;
        EXPECT_EQ(watcher->seen[0].phase, s.phase);
        EXPECT_EQ(watcher->seen[0].deltaPosition, s.delta);
    }
    EXPECT_EQ(input().touchCount(), 0);
    EXPECT_EQ(input().mousePosition(), (Vector2{140, 95}));  // the last place a pointer was
}

TEST_F(InputRoutingTest, PressesGoToTheSurfaceThatIsOnAndToTheFirstInTheHierarchyWhenSeveralAre) {
    // A second map made later, first without a surface: it gets one once presses have been routed.
    GameObject* holder = scene.CreateObject("Holder");
    // Being under Holder, which was made after the first map, puts it later in the hierarchy. Its
    // recorder is there from the start but must stay empty through the first tap, as it has no
    // surface yet.
    GameObject* second = scene.CreateObject("SecondMap", holder->transform());
    auto* secondRecorder = second->AddComponent<SurfaceRecorder>();
    Tap({100, 100}, {100, 100});
    second->AddComponent<InputSurface>();
    surface->gameObject()->SetActive(false);
    Tap({100, 100}, {100, 100});
    EXPECT_EQ(secondRecorder->Kinds(), (std::vector<std::string>{"down0", "up0"})) << "the only surface on";
    // Both on: the first map comes first in the hierarchy; moved under the holder after the second
    // map, it comes after it.
    surface->gameObject()->SetActive(true);
    Tap({100, 100}, {100, 100});
    EXPECT_EQ(surface->Kinds(), (std::vector<std::string>{"down0", "up0", "down0", "up0"}));
    surface->transform()->SetParent(holder->transform());
    Tap({100, 100}, {100, 100});
    EXPECT_EQ(secondRecorder->Kinds(), (std::vector<std::string>{"down0", "up0", "down0", "up0"}));
    // The second map destroyed: presses go back to the first.
    Destroy(second);
    Frame();
    Tap({100, 100}, {100, 100});
    // Three of the five taps went to the first map, two events each. Only its own log is read
    // here, because the second recorder went away with its object.
    EXPECT_EQ(surface->events.size(), 6u);
}

// Enabling works for each behaviour on its own, while switching off the object silences them all:
// the neighbour's count stays at 2 after the second tap.
TEST_F(InputRoutingTest, SwitchedOffSurfaceBehaviourGetsNoEventsButItsNeighbourDoes) {
    auto* second = surface->gameObject()->AddComponent<SurfaceRecorder>();
    surface->SetEnabled(false);
    Tap({100, 100}, {100, 100});
    EXPECT_TRUE(surface->events.empty());
    EXPECT_EQ(second->Kinds(), (std::vector<std::string>{"down0", "up0"}));
    surface->gameObject()->SetActive(false);
    Tap({100, 100}, {100, 100});
    EXPECT_EQ(second->events.size(), 2u);
}

TEST_F(InputRoutingTest, PinchWithBothPointersMovingInOneFrameGivesTwoDragsSeeingBothMoves) {
    input().PointerDown(0, {300, 1000});
    input().PointerDown(1, {700, 1400});
    Frame();
    input().PointerMove(0, {300, 995});
    input().PointerMove(1, {700, 1405});
    Frame();
    // Both pointers have moved in the frame but stay below the threshold. The next deltas are
    // still counted from these positions: pointer 0 goes from (300, 995) to (280, 900), which is
    // (-20, -95).
    ASSERT_EQ(surface->Kinds(), (std::vector<std::string>{"down0", "down1"}));  // 5 px: no drag yet
    input().PointerMove(0, {280, 900});
    input().PointerMove(1, {720, 1500});
    Frame();
    std::vector<SeenEvent> drags;
    for (auto& e : surface->events)
        if (e.what == "drag") drags.push_back(e);
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_EQ(drags[0].id, 0);
    EXPECT_EQ(drags[1].id, 1);
    const std::vector<SeenTouch> both = {{0, {280, 900}, {-20, -95}}, {1, {720, 1500}, {20, 95}}};
    for (const SeenEvent& d : drags) {
        EXPECT_EQ(d.frame, scene.frameCount());
        // The first drag already sees pointer 1's new position, so every move of the frame has to
        // be in the touch list before any event is delivered. Otherwise a pinch would be worked
        // out from one new and one old position.
        EXPECT_EQ(d.touches, both);
    }
}

}  // namespace
}  // namespace fi::testing
