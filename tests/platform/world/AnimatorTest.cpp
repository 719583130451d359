// Key-framed clips chosen by boolean parameters, and their events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "support/Frames.h"

namespace fi::testing {
namespace {

using nlohmann::json;

// Keeps a log of the event calls it gets, each stamped with the scene's frame count, so a test can
// check how often an event fired and also on which frame, as in "Shown@32".
class AnimationEvents : public Behaviour {
    FI_TYPE(AnimationEvents)
public:
    std::vector<std::string> calls;
    void Shown() { calls.push_back("Shown@" + std::to_string(scene()->frameCount())); }
    void Beat() { calls.push_back("Beat@" + std::to_string(scene()->frameCount())); }
};
FI_DEFINE_TYPE(AnimationEvents)
void AnimationEvents::Reflect(TypeBuilder<AnimationEvents>& t) {
    // The clips name their ops as plain strings, so the names registered here must match the "op"
    // values in the JSON.
    t.op("Shown", &AnimationEvents::Shown).op("Beat", &AnimationEvents::Beat);
}

// A panel whose window slides up from y -500 to 0 in half a second once "Active" is set, and
// pulses while "Pulsing" is set too; the default clip (listed first) keeps it down.
const char* kPanelClips = R"([
  {"name": "Hidden", "tracks": [{"path": "Window", "property": "localPosition", "keys": [[0, 0, -500, 0]]}]},
  {"name": "Pulse", "when": {"Active": true, "Pulsing": true}, "length": 0.5, "loop": true,
   "tracks": [{"property": "localScale", "keys": [[0, 1, 1, 1], [0.25, 2, 2, 2], [0.5, 1, 1, 1]]}],
   "events": [{"time": 0.25, "class": "AnimationEvents", "op": "Beat"}]},
  {"name": "Show", "when": {"Active": true}, "length": 0.5,
   "tracks": [{"path": "Window", "property": "localPosition", "keys": [[0, 0, -500, 0], [0.5, 0, 0, 0]]},
              {"path": "Window/Badge", "property": "active", "keys": [[0, 0], [0.25, 1]]}],
   "events": [{"time": 0.5, "op": "Shown"}]}
])";

// Builds Panel > Window > Badge, with the animator and the event log both on Panel. The track
// paths "Window" and "Window/Badge" start from that object, and a track without a path moves Panel
// itself.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        panel = scene.CreateObject("Panel");
        window = scene.CreateObject("Window", panel->transform());
        badge = scene.CreateObject("Badge", window->transform());
        events = panel->AddComponent<AnimationEvents>();
        anim = panel->AddComponent<Animator>();
        anim->SetClips(json::parse(kPanelClips));
        // Frame 1 lets the default clip take hold. The first frame a test runs is therefore frame
        // 2, and the frame numbers in the expected event strings count from there.
        scene.Frame(kFrameAt60);
    }
    float WindowY() const { return window->transform()->localPosition().y; }
    Scene scene;
    GameObject *panel, *window, *badge;
    AnimationEvents* events;
    Animator* anim;
};

// "Hidden" has no "when" and is listed first, yet it must give way to "Show" as soon as that
// clip's condition holds, and return once it no longer does. A frame is run after each change,
// before the clip is read.
TEST_F(AnimatorTest, DefaultClipPlaysUntilAConditionalClipHolds) {
    EXPECT_EQ(anim->currentClip(), "Hidden");
    EXPECT_FLOAT_EQ(WindowY(), -500);
    anim->SetBool("Active", true);
    EXPECT_TRUE(anim->GetBool("Active"));
    scene.Frame(kFrameAt60);
    EXPECT_EQ(anim->currentClip(), "Show");
    anim->SetBool("Active", false);
    scene.Frame(kFrameAt60);
    EXPECT_EQ(anim->currentClip(), "Hidden");
}

// Follows "Show" from start to finish. The clip starts at time 0 on frame 2, so its time on frame
// n is (n - 2) / 60 seconds: 0.25 on frame 17 and 0.5 on frame 32.
TEST_F(AnimatorTest, ClipInterpolatesItsKeysFiresItsEndEventOnceAndHoldsTheLastPose) {
    anim->SetBool("Active", true);
    scene.Frame(kFrameAt60);  // frame 2: switches and shows the first pose
    EXPECT_FLOAT_EQ(WindowY(), -500);
    EXPECT_FALSE(badge->activeSelf());
    RunFrames(scene, 15);  // a quarter of a second in
    // Halfway between the keys at 0 and 0.5 seconds: -500 + 0.5 * 500 = -250.
    EXPECT_NEAR(WindowY(), -250, 0.5f);
    EXPECT_NEAR(anim->clipTime(), 0.25f, 1e-4f);
    // The badge's second key stands at 0.25 seconds, so it is on as soon as the clip time reaches
    // that key.
    EXPECT_TRUE(badge->activeSelf());
    // Stops on frame 31, at 29/60 or about 0.483 seconds, one frame short of the event.
    RunFrames(scene, 14);
    EXPECT_TRUE(events->calls.empty());
    scene.Frame(kFrameAt60);  // frame 32: half a second in
    EXPECT_FLOAT_EQ(WindowY(), 0);
    EXPECT_EQ(events->calls, (std::vector<std::string>{"Shown@32"}));
    // A value the clip would never write at its end. If the finished clip still wrote its last
    // pose, y would go back to 0 in the frames below.
    window->transform()->SetLocalPosition({0, 7, 0});
    RunFrames(scene, 30);
    EXPECT_EQ(events->calls.size(), 1u);
    EXPECT_FLOAT_EQ(WindowY(), 7);  // a finished clip no longer writes its pose
}

// The conditions of both "Pulse" and "Show" hold here, and "Pulse" wins as it is listed earlier.
// Its event lies 0.25 seconds in, 15 frames after the start on frame 2, so it fires on frame 17
// and then every 30 frames. The run ends on frame 122, before a fifth beat would be due on frame
// 137.
TEST_F(AnimatorTest, LoopingClipFiresItsEventEveryCycle) {
    anim->SetBool("Active", true);
    anim->SetBool("Pulsing", true);
    scene.Frame(kFrameAt60);  // frame 2: Pulse starts
    RunFrames(scene, 120);          // two seconds: four cycles
    EXPECT_EQ(events->calls, (std::vector<std::string>{"Beat@17", "Beat@47", "Beat@77", "Beat@107"}));
    // The time wraps at the clip's length and does not add up over the cycles.
    EXPECT_LT(anim->clipTime(), 0.5f);
    // Four whole cycles end at the loop's seam. The first and last keys both hold scale 1, so the
    // check holds whichever side of the seam rounding puts the time on.
    EXPECT_NEAR(panel->transform()->localScale().x, 1, 1e-3f);
}

// Frame 2 starts "Show" at time 0. Each pause then lasts 60 frames, twice the clip's length, so an
// animator that still ran would have moved its time and fired "Shown".
TEST_F(AnimatorTest, DisabledAnimatorOrInactiveObjectDoesNotAdvance) {
    anim->SetBool("Active", true);
    scene.Frame(kFrameAt60);
    anim->SetEnabled(false);
    RunFrames(scene, 60);
    EXPECT_FLOAT_EQ(anim->clipTime(), 0);
    anim->SetEnabled(true);
    // No frame runs between enabling the animator and switching its object off, so the second wait
    // tests the inactive object alone.
    panel->SetActive(false);
    RunFrames(scene, 60);
    EXPECT_FLOAT_EQ(anim->clipTime(), 0);
    EXPECT_TRUE(events->calls.empty());
}

// With no length and no tracks, the clip is over as soon as it begins, but its event must not be
// lost or repeated. The new clips are set after frame 1, frame 2 starts the clip, and the event
// comes on frame 3.
TEST_F(AnimatorTest, EventAtTimeZeroFiresOnceEvenInAClipWithoutLength) {
    anim->SetClips(json::parse(R"([{"name": "Flash", "events": [{"time": 0, "op": "Shown"}]}])"));
    RunFrames(scene, 10);
    EXPECT_EQ(events->calls, (std::vector<std::string>{"Shown@3"}));
}

TEST_F(AnimatorTest, ClipsWrittenThroughTheClassDescriptionPlayFromTheNextFrame) {
    // Lets the old clips settle first, so the new ones must replace a clip that is already
    // playing.
    RunFrames(scene, 5);
    ASSERT_EQ(anim->currentClip(), "Hidden");
    // Writes the clips through the reflected field and not through SetClips, so the animator has
    // to notice the new value without being told by its setter.
    const FieldInfo* field = anim->type().FindField("clips");
    ASSERT_NE(field, nullptr);
    *field->json(*anim) = json::parse(
        R"([{"name": "Raised", "tracks": [{"path": "Window", "property": "localPosition", "keys": [[0, 0, 7, 0]]}]}])");
    scene.Frame(kFrameAt60);
    EXPECT_EQ(anim->currentClip(), "Raised");
    // The old clip would leave the window at -500, so 7 shows that the new clip's pose was written
    // and not just its name taken over.
    EXPECT_FLOAT_EQ(WindowY(), 7);
}

// The template gets only the clips and the parameter names. The copy must not take on a running
// clip or a value that is set, even though the animator the clips came from is in the middle of
// "Show" with "Active" true.
TEST_F(AnimatorTest, InstancedAnimatorStartsFromTheBeginning) {
    anim->SetBool("Active", true);
    RunFrames(scene, 10);
    GameObject* tmpl = scene.CreateTemplate("PanelTemplate");
    auto* a = tmpl->AddComponent<Animator>();
    a->SetClips(anim->clips());
    a->boolParameters = {"Active"};
    auto* copy = Instantiate(tmpl)->GetComponent<Animator>();
    EXPECT_EQ(copy->clips(), anim->clips());
    EXPECT_EQ(copy->boolParameters, (std::vector<std::string>{"Active"}));
    EXPECT_FALSE(copy->GetBool("Active"));
    // No frame has run since the copy was made, so it has not chosen a clip yet.
    EXPECT_EQ(copy->currentClip(), "");
}

// One clip list as JSON text, with the verdict expected of it. The text must parse as JSON even in
// the failing cases: what is wrong there is its shape, not its syntax. The name becomes the test's
// suffix.
struct ClipCheck {
    const char* name;
    const char* clips;
    bool valid;
};

class AnimatorValidate : public ::testing::TestWithParam<ClipCheck> {};

// Validate returns a description of the problem, or an empty string for a sound list, so an empty
// result has to agree with the case's flag.
TEST_P(AnimatorValidate, MalformedClipsAreReportedWithoutThrowing) {
    json clips = json::parse(GetParam().clips);
    std::string problem;
    ASSERT_NO_THROW(problem = Animator::Validate(clips));
    EXPECT_EQ(problem.empty(), GetParam().valid) << problem;
    if (!GetParam().valid) return;
    // Whatever passes the check is read track for track, and plays without throwing.
    const std::vector<AnimationClip> read = AnimationClip::ReadAll(clips);
    // Stops the test on a mismatch, since the loop below uses the same index for both lists.
    ASSERT_EQ(read.size(), clips.size());
    for (size_t i = 0; i < clips.size(); ++i)
        EXPECT_EQ(read[i].tracks.size(), clips[i].value("tracks", json::array()).size()) << "clip " << i;
    Scene scene;
    auto* a = scene.CreateObject("A")->AddComponent<Animator>();
    a->SetClips(clips);
    // Meets the condition of the "Looping" case, which would otherwise not play.
    a->SetBool("On", true);
    // Forty frames are about 0.67 seconds, more than three rounds of the 0.2 second "Looping"
    // clip. Its event names an op that nothing added to this object provides, and that must not
    // throw either.
    EXPECT_NO_THROW(RunFrames(scene, 40));
}

INSTANTIATE_TEST_SUITE_P(
    Clips, AnimatorValidate,
    ::testing::Values(
        ClipCheck{"Panel", kPanelClips, true},
        ClipCheck{"Empty", "[]", true},
        ClipCheck{"NotAnArray", R"({"name": "x"})", false},
        ClipCheck{"NoName", R"([{"length": 1}])", false},
        ClipCheck{"LengthText", R"([{"name": "a", "length": "1"}])", false},
        ClipCheck{"LoopNumber", R"([{"name": "a", "loop": 1}])", false},
        ClipCheck{"WhenNotBool", R"([{"name": "a", "when": {"On": 1}}])", false},
        ClipCheck{"TracksObject", R"([{"name": "a", "tracks": {"property": "localScale"}}])", false},
        ClipCheck{"TrackNumber", R"([{"name": "a", "tracks": [3]}])", false},
        ClipCheck{"PathNumber", R"([{"name": "a", "tracks": [{"path": 2, "property": "active", "keys": [[0, 1]]}]}])",
                  false},
        ClipCheck{"UnknownProperty", R"([{"name": "a", "tracks": [{"property": "colour", "keys": [[0, 1]]}]}])", false},
        ClipCheck{"KeyTooShort", R"([{"name": "a", "tracks": [{"property": "localScale", "keys": [[0, 1]]}]}])", false},
        ClipCheck{"ActiveKeyOfThree", R"([{"name": "a", "tracks": [{"property": "active", "keys": [[0, 1, 1, 1]]}]}])",
                  false},
        ClipCheck{"SizeKey", R"([{"name": "a", "tracks": [{"property": "orthographicSize", "keys": [[0, 5]]}]}])", true},
        ClipCheck{"PositionKey", R"([{"name": "a", "tracks": [{"property": "position", "keys": [[0, 1, 2, 3]]}]}])",
                  true},
        ClipCheck{"LocalPositionKey",
                  R"([{"name": "a", "tracks": [{"property": "localPosition", "keys": [[0, 1, 2, 3]]}]}])", true},
        ClipCheck{"KeyText",
                  R"([{"name": "a", "tracks": [{"property": "active", "keys": [[0, "on"]]}]}])", false},
        ClipCheck{"EventsObject", R"([{"name": "a", "events": {"time": 0, "op": "x"}}])", false},
        ClipCheck{"EventTimeText", R"([{"name": "a", "events": [{"time": "0", "op": "x"}]}])", false},
        ClipCheck{"EventOpNumber", R"([{"name": "a", "events": [{"time": 0, "op": 5}]}])", false},
        ClipCheck{"Looping", R"([{"name": "a", "when": {"On": true}, "length": 0.2, "loop": true,
                   "tracks": [{"property": "localEulerAngles", "keys": [[0, 0, 0, 0], [0.2, 0, 360, 0]]}],
                   "events": [{"time": 0.1, "op": "Nobody"}]}])",
                  true}),
    [](const ::testing::TestParamInfo<ClipCheck>& info) { return std::string(info.param.name); });

// A track follows its path to whatever object is there now: after a rename, a move or a
// destruction the animator moves the object that the path finds, never the one it found before.
struct HierarchyChange {
    const char* name;
    // Changes the scene under `arm` (whose child "Hand" the clip moves, next to "Spare"); returns the
    // object the path "Arm/Hand" must find from now on.
    GameObject* (*change)(Scene& scene, GameObject* arm, GameObject* hand, GameObject* spare);
};

class AnimatorFollowsHierarchy : public ::testing::TestWithParam<HierarchyChange> {};

// Lets the track find its object, changes the hierarchy, then checks which object moves. An
// animator that held on to the first object would leave the new one at -100 and go on moving the
// old hand.
TEST_P(AnimatorFollowsHierarchy, TrackMovesTheObjectItsPathFindsNow) {
    Scene scene;
    scene.MakeCurrent();
    GameObject* rig = scene.CreateObject("Rig");
    GameObject* arm = scene.CreateObject("Arm", rig->transform());
    GameObject* hand = scene.CreateObject("Hand", arm->transform());
    GameObject* spare = scene.CreateObject("Spare", arm->transform());
    auto* anim = rig->AddComponent<Animator>();
    anim->SetClips(json::parse(R"([{"name": "Wave", "length": 1, "loop": true,
        "tracks": [{"path": "Arm/Hand", "property": "localPosition", "keys": [[0, 0,0,0], [1, 60,0,0]]}]}])"));
    scene.Begin();
    // The clip moves x from 0 to 60 in one second, about one unit a frame, so ten frames take the
    // hand past 5.
    RunFrames(scene, 10);
    ASSERT_GT(hand->transform()->localPosition().x, 5.0f);

    GameObject* now = GetParam().change(scene, arm, hand, spare);
    scene.Frame(kFrameAt60);  // a destruction asked for takes place at the end of this frame
    // After "Destroyed" the hand is gone (`now` is null): the track finds nothing and must not touch it.
    const bool handStays = now == hand;
    // Read after the change, so that a new local position caused by the move to another parent
    // does not count as animation. The 0 is a filler that is not compared, and a destroyed hand is
    // not read at all.
    const float handBefore = handStays || !now ? 0 : hand->transform()->localPosition().x;
    // Lies outside the clip's range of 0 to 60, so a positive x later on can only come from the
    // track.
    if (now) now->transform()->SetLocalPosition({-100, 0, 0});
    // The clip is then about a quarter of the way through its loop, well clear of the jump back to
    // 0.
    RunFrames(scene, 5);
    if (now) {
        EXPECT_GT(now->transform()->localPosition().x, 0.0f) << "the object the path finds is animated";
    }
    if (now && !handStays) {
        EXPECT_FLOAT_EQ(hand->transform()->localPosition().x, handBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AnimatorFollowsHierarchy,
    ::testing::Values(
        HierarchyChange{"Renamed",
                        [](Scene&, GameObject*, GameObject* hand, GameObject* spare) {
                            // Nothing is made or moved: only the names tell the objects apart.
                            hand->SetName("OldHand");
                            // The old hand gave up the name first, so the two siblings never share
                            // it.
                            spare->SetName("Hand");
                            return spare;
                        }},
        HierarchyChange{"MovedAway",
                        [](Scene& scene, GameObject* arm, GameObject* hand, GameObject*) {
                            // The old hand keeps its name but now stands outside "Arm". A search
                            // by name alone could still find it, while the path must not.
                            hand->transform()->SetParent(nullptr);
                            return scene.CreateObject("Hand", arm->transform());
                        }},
        HierarchyChange{"Destroyed",
                        [](Scene& scene, GameObject*, GameObject* hand, GameObject*) {
                            scene.Destroy(hand);
                            // The cast gives the lambda the return type GameObject*. A bare
                            // nullptr would make it std::nullptr_t, and the lambda would not
                            // convert to the function pointer in HierarchyChange.
                            return static_cast<GameObject*>(nullptr);
                        }},
        HierarchyChange{"EarlierSibling",
                        [](Scene& scene, GameObject* arm, GameObject*, GameObject*) {
                            GameObject* first = scene.CreateObject("Hand", arm->transform());
                            // Two children are now called "Hand", and the path must take the first
                            // in sibling order. The old hand is still there, so only the order
                            // tells them apart.
                            first->transform()->SetSiblingIndex(0);
                            return first;
                        }},
        HierarchyChange{"Unchanged", [](Scene&, GameObject*, GameObject* hand, GameObject*) { return hand; }}),
    [](const ::testing::TestParamInfo<HierarchyChange>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fi::testing

// Two wrong outcomes are told apart: a clip that jumps to its held end fails the check right after
// the return, and one that stays finished leaves the scale at 0 and fails the last check.
TEST(AnimatorRestart, AnAnimatorWhoseObjectComesBackStartsItsClipAgain) {
    fi::Scene scene;
    scene.MakeCurrent();
    fi::GameObject* badge = scene.CreateObject("Badge");
    auto* anim = badge->AddComponent<fi::Animator>();
    anim->SetClips(nlohmann::json::parse(R"([{"name": "Pop", "length": 0.5,
        "tracks": [{"property": "localScale", "keys": [[0, 0,0,0], [0.5, 1,1,1]]}]}])"));
    scene.Begin();
    for (int i = 0; i < 60; ++i) scene.Frame(fi::testing::kFrameAt60);
    EXPECT_FLOAT_EQ(badge->transform()->localScale().x, 1.0f);

    // Shrunk and hidden, then shown again: the pop plays from its start, not from its held end.
    badge->SetActive(false);
    badge->transform()->SetLocalScale({0, 0, 0});
    // A frame passes while the object is off, so it is really away for a frame before it returns.
    scene.Frame(fi::testing::kFrameAt60);
    badge->SetActive(true);
    scene.Frame(fi::testing::kFrameAt60);
    // A restarted clip is at most a frame or so in, with a scale of about 2/60 or 0.03, while the
    // held end would show 1.
    EXPECT_LT(badge->transform()->localScale().x, 0.1f);
    for (int i = 0; i < 60; ++i) scene.Frame(fi::testing::kFrameAt60);
    EXPECT_FLOAT_EQ(badge->transform()->localScale().x, 1.0f);
}
