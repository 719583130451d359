/*
 * Plays short JSON scripts on a headless game and checks what reaches the scene: touches, clicks,
 * pauses and advert steps. SimRunnerTest loads a fresh host for each test, with a Ground object
 * whose PointerProbe records each event's phase, pointer, position and the object hit. The click,
 * advert and error tests build on that fixture. A step that is refused or blocked leaves a line in
 * the log and the run goes on, while a step that cannot be carried out ends the run with an error.
 * The log is shared, so tests that search it clear it first.
 */
#include "platform/host/SimRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/GameHost.h"
#include "platform/host/SimBot.h"
#include "support/LogSearch.h"
#include "support/SceneProbe.h"
#include "platform/scenefile/ScenePath.h"
#include "platform/core/Log.h"
#include "platform/services/SimulatedAdsService.h"

namespace fi::testing {
namespace {

using testing::PointerProbe;

// FREIGHT_TESTS_DIR must be defined by the build as a string literal, because it is joined to the
// next literal at compile time. A file that cannot be opened gives an empty string here, and
// parsing that as JSON then throws.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(FREIGHT_TESTS_DIR "/fixtures/scenes/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The engine-only fixture with a map input surface that records what it is sent.
std::string SceneWithPointerProbe() {
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(ReadFixture("engine_only.json"));
    // A list of pairs that start with a string becomes a JSON object. The two components take no
    // settings, and object() says outright that their values are empty objects.
    scene["objects"].push_back({{"name", "Ground"}, {"components", {{"InputSurface", nlohmann::ordered_json::object()},
                                                                    {"PointerProbe", nlohmann::ordered_json::object()}}}});
    return scene.dump();
}

// Uses EXPECT because ASSERT works only in functions that return void. After a bad script the test
// is marked failed but carries on with whatever was parsed.
SimScript Script(const std::string& text) {
    SimScriptParse p = ParseSimScript(text, "test.json");
    EXPECT_TRUE(p.ok) << p.error;
    return p.script;
}

class SimRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::RegisterProbeTypes();
        std::string error;
        ASSERT_TRUE(host.LoadFromString(GameHostConfig{}, SceneWithPointerProbe(), "engine_only.json", error)) << error;
        // The scene owns the probe; this pointer is good only as long as the host keeps the scene.
        probe = ScenePath::Find(host.scene(), "Ground").object->GetComponent<PointerProbe>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use probe
        // without checking it again.
        ASSERT_TRUE(probe);
    }
    // A run that reaches its end closes the game, so each test plays one run and looks at the
    // scene afterwards.
    SimRunResult Run(const std::string& script, int64_t frames) {
        return RunSimulation(host, Script(script), frames, nullptr, "test.json");
    }
    GameObject* At(const std::string& path) { return ScenePath::Find(host.scene(), path).object; }
    // The spark effect is the visible result of pressing Canvas/Sparkle, so the click tests use it
    // to tell whether the button reacted. The object and its ParticleSystem must be in the fixture
    // scene.
    bool SparkPlaying() { return At("Effects/Spark")->GetComponent<ParticleSystem>()->isPlaying(); }

    GameHost host;
    PointerProbe* probe = nullptr;
};

TEST_F(SimRunnerTest, ATapPressesAndReleasesABuildingsTouchPointInTwoFrames) {
    // A single frame holds the press; the release would come in the second one.
    ASSERT_TRUE(Run(R"({"steps": [{"at": 0, "tap": "Factory_1"}]})", 1).ok);
    ASSERT_EQ(probe->events.size(), 1u);
    EXPECT_EQ(probe->events[0].phase, 'd');
    EXPECT_EQ(probe->events[0].hit, "Touch");
}

TEST_F(SimRunnerTest, ATapReleasesWhereItPressed) {
    ASSERT_TRUE(Run(R"({"steps": [{"at": 0.1, "tap": "Factory_1"}]})", 20).ok);
    ASSERT_EQ(probe->events.size(), 2u);
    EXPECT_EQ(probe->events[1].phase, 'u');
    EXPECT_EQ(probe->events[1].hit, "Touch");
    // Positions are compared exactly: the release reuses the point of the press.
    EXPECT_EQ(probe->events[0].position, probe->events[1].position);
}

TEST_F(SimRunnerTest, ADragMovesEveryFrameFromOneTouchPointToTheOther) {
    // 0.1 s at 60 frames per second is six frames of movement.
    ASSERT_TRUE(Run(R"({"steps": [{"at": 0, "drag": {"from": "Factory_1", "to": "Rock", "seconds": 0.1}}]})", 30).ok);
    // Pressed, six frames of movement at 60 frames per second, released one frame later.
    ASSERT_EQ(probe->events.size(), 8u);
    EXPECT_EQ(probe->events.front().phase, 'd');
    EXPECT_EQ(probe->events.front().hit, "Touch");
    for (size_t i = 1; i <= 6; ++i) {
        EXPECT_EQ(probe->events[i].phase, 'm');
        EXPECT_EQ(probe->events[i].pointer, 0);
    }
    // The last movement is already on the rock, so the release that follows does not jump.
    EXPECT_EQ(probe->events[6].hit, "Rock");
    EXPECT_EQ(probe->events.back().phase, 'u');
    EXPECT_EQ(probe->events.back().hit, "Rock");
}

TEST_F(SimRunnerTest, APinchMovesTwoFingersApartByItsScale) {
    ASSERT_TRUE(Run(R"({"steps": [{"at": 0, "pinch": {"scale": 2, "seconds": 0.05}}]})", 10).ok);
    Vector2 down[2], up[2];
    for (const auto& e : probe->events) {
        // The pointer number indexes the two arrays below, so any other finger has to stop the
        // test here.
        ASSERT_TRUE(e.pointer == 0 || e.pointer == 1);
        if (e.phase == 'd') down[e.pointer] = e.position;
        if (e.phase == 'u') up[e.pointer] = e.position;
    }
    EXPECT_FLOAT_EQ((up[1] - up[0]).magnitude(), 2 * (down[1] - down[0]).magnitude());
    // Without this, two fingers on the same spot would pass the check above, since 0 equals 2 x 0.
    EXPECT_GT((down[1] - down[0]).magnitude(), 100.0f);
}

struct ClickCase {
    // Becomes part of the test's name, where GoogleTest allows only letters, digits and
    // underscores.
    const char* what;
    std::function<void(GameHost&)> arrange;  // what the screen looks like when the click comes
    bool pressed;
    const char* refusal;  // the end of the log line that refuses the click, or "" when it is made
};

class ClickTest : public SimRunnerTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, PressesOnlyWhereAPlayerCouldPressAndSaysWhyNot) {
    Log::Clear();
    // The scene is changed before the run, and the click comes at 0.1 s, so six frames pass with
    // the change in place.
    GetParam().arrange(host);
    const SimRunResult run = Run(R"({"steps": [{"at": 0.1, "click": "Canvas/Sparkle"}]})", 20);
    ASSERT_TRUE(run.ok) << run.error << " (a refused click is no mistake in the script)";
    EXPECT_EQ(SparkPlaying(), GetParam().pressed);
    EXPECT_TRUE(probe->events.empty()) << "a refused click presses nothing, not even the map";
    const std::string refusal = GetParam().refusal;
    // An empty refusal does not mean that the button reacted: in the NotInteractable case the
    // click is made without complaint, yet the spark stays off.
    if (refusal.empty()) {
        EXPECT_FALSE(LogContains("click refused"));
    } else {
        EXPECT_TRUE(LogContains("test.json:1: steps[0] (\"click\") at 0.1 s: click refused: \"Canvas/Sparkle\" " + refusal))
            << ::testing::PrintToString(Log::Texts());
    }
}

// Free functions, because the lambdas in the case list are given a host and have no fixture to
// call At on.
GameObject* Find(GameHost& h, const std::string& path) { return ScenePath::Find(h.scene(), path).object; }
UIRect* Sparkle(GameHost& h) { return Find(h, "Canvas/Sparkle")->GetComponent<UIRect>(); }

// The button is 400 x 160 pixels, centred 600 below the middle of a 1080 x 2340 screen: its
// bottom edge is 490 pixels above the screen's, its top edge 650.
INSTANTIATE_TEST_SUITE_P(
    SimRunner, ClickTest,
    ::testing::Values(
        ClickCase{"Visible", [](GameHost&) {}, true, ""},
        ClickCase{"NotInteractable", [](GameHost& h) { Find(h, "Canvas/Sparkle")->GetComponent<Button>()->interactable = false; },
                  false, ""},
        ClickCase{"Covered", [](GameHost& h) { Find(h, "Canvas/Cover")->SetActive(true); }, false,
                  "is covered by \"Canvas/Cover\""},
        ClickCase{"Hidden", [](GameHost& h) { Find(h, "Canvas/Sparkle")->SetActive(false); }, false, "is not shown"},
        ClickCase{"BelowTheScreen", [](GameHost& h) { Sparkle(h)->anchoredPosition = {0, -1300}; }, false,
                  "is off the screen"},
        ClickCase{"UnderTheHomeBar",
                  [](GameHost& h) {
                      // Leaves the button where it is; otherwise it would move up with the safe
                      // area, as in the last case.
                      Sparkle(h)->ignoreSafeArea = true;
                      // 660 is above the button's top edge at 650, so no part of it is left to
                      // press.
                      h.scene().input().safeInsets.bottom = 660;
                  },
                  false, "lies outside the safe area"},
        ClickCase{"HalfUnderTheHomeBar",
                  [](GameHost& h) {
                      Sparkle(h)->ignoreSafeArea = true;
                      // The top 50 pixels, from 600 to 650, stay inside the safe area. The
                      // button's centre at 570 does not, and the click is still made.
                      h.scene().input().safeInsets.bottom = 600;
                  },
                  true, ""},
        ClickCase{"KeptAboveTheHomeBarByItsAnchors", [](GameHost& h) { h.scene().input().safeInsets.bottom = 660; }, true,
                  ""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SimRunnerTest, WhilePausedNoFramesRunAndGameTimeDoesNotJump) {
    // Script time runs on while the game is paused. Of the 60 frames, the 15 between 0.5 s and
    // 0.75 s are not played, which leaves 45 frames and 0.75 s of game time.
    ASSERT_TRUE(Run(R"({"steps": [{"at": 0.5, "pause": true}, {"at": 0.75, "pause": false}]})", 60).ok);
    EXPECT_EQ(host.scene().timeNanos(), 750'000'000);
    EXPECT_EQ(host.scene().frameCount(), 45);
    EXPECT_TRUE(host.paused()) << "a run that reaches its end closes the game";
}

TEST_F(SimRunnerTest, FramesEndAtExactWholeNanosecondTimes) {
    GameHost h;
    GameHostConfig config;
    // One frame lasts 6,944,444.44 ns, which is not a whole number. Adding a rounded-down step
    // 1440 times would end 640 ns short of 10 s, and the check below allows no such drift.
    config.fps = 144;
    std::string error;
    ASSERT_TRUE(h.LoadFromString(config, R"({"objects": []})", "empty.json", error)) << error;
    for (int i = 0; i < 1440; ++i) h.RunFrame();
    EXPECT_EQ(h.scene().timeNanos(), 10'000'000'000LL);
    EXPECT_EQ(SimFramesFor(1.0, 60), 60);
    // 0.001 s is only 0.06 of a frame, but a duration above zero still takes one.
    EXPECT_EQ(SimFramesFor(0.001, 60), 1);
    // A third of a second has no exact double, yet it must give 48 frames and not one more or
    // fewer.
    EXPECT_EQ(SimFramesFor(1.0 / 3.0, 144), 48);
}

// An interstitial put on screen the way the game's advert manager does it, with a countdown of
// `seconds`; the listener records the callbacks the script's advert steps lead to.
class SimRunnerAdvertTest : public SimRunnerTest {
protected:
    struct Recorder : AdsListener {
        std::vector<std::string> calls;
        void InterstitialFailedToDisplayEvent(const std::string&, int32_t code) override {
            calls.push_back("failed to display " + std::to_string(code));
        }
        void OnInterstitialDismissedEvent(const std::string&) override { calls.push_back("hidden"); }
    };

    void SetUp() override {
        // Loads the host, which the lines below take the advert service from.
        SimRunnerTest::SetUp();
        // The host holds the service behind a general interface. The cast gives null for any other
        // kind, and the pointer does not own the service.
        ads = dynamic_cast<SimulatedAdsService*>(host.services().ads.get());
        ASSERT_TRUE(ads) << "the headless runner plays the built-in advertising network";
        AdNetworkSimulationSettings settings;
        // A countdown of one second keeps the runs short: the advert can be closed after 60
        // frames.
        settings.displaySeconds = 1.0f;
        ads->SetSettings(settings);
        ads->SetSdkKey("key");
        ads->RegisterInterstitialCallbacks(&recorder);
        ads->InitializeSdk();
        // A tick of zero lets the service finish what was just asked of it without using up any
        // time: here its start, and further down the load.
        ads->Tick(0);
        ads->LoadInterstitial("unit");
        ads->Tick(0);
        ASSERT_TRUE(ads->IsInterstitialReady("unit"));
    }
    // The recorder is destroyed before the host in the base class, so the service must forget it
    // here or it would be left with a pointer to a dead listener.
    void TearDown() override { ads->UnregisterListener(&recorder); }
    void ShowAdvert() {
        ads->ShowInterstitial("unit");
        ASSERT_TRUE(ads->Overlay().showing);
    }
    // Compares whole lines, so a message with extra text before or after it does not count.
    static bool Logged(const std::string& text) {
        for (const std::string& line : Log::Texts())
            if (line == text) return true;
        return false;
    }

    SimulatedAdsService* ads = nullptr;
    Recorder recorder;
};

TEST_F(SimRunnerAdvertTest, CloseBeforeTheCountdownEndsIsRefusedInTheLogAndAfterItClosesTheAdvert) {
    Log::Clear();
    ShowAdvert();
    // The first close falls inside the one-second countdown, the second after it; 120 frames are 2
    // s, enough for both.
    ASSERT_TRUE(Run(R"({"steps": [{"at": 0.5, "advert": "close"}, {"at": 1.5, "advert": "close"}]})", 120).ok);
    EXPECT_TRUE(Logged("test.json:1: steps[0] (\"advert\") at 0.5 s: the advert cannot be closed yet"));
    EXPECT_FALSE(ads->Overlay().showing);
    // Exactly one entry: the refused close never reached the listener.
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"hidden"});
}

TEST_F(SimRunnerAdvertTest, WatchWaitsForTheEndOfTheAdvertAndThenClosesIt) {
    // Notes the game time of the first frame that starts with no advert on screen.
    struct ClosedAt : SimBot {
        double at = -1;
        void OnFrame(GameHost& h) override {
            // Keeps the first such frame only; later frames find at no longer negative.
            if (at < 0 && !h.services().ads->Overlay().showing) at = h.scene().time();
        }
    } closedAt;
    ShowAdvert();
    // Calls RunSimulation directly, because Run passes no bot.
    ASSERT_TRUE(RunSimulation(host, Script(R"({"steps": [{"at": 0.1, "advert": "watch"}]})"), 120, &closedAt, "test.json").ok);
    EXPECT_FALSE(ads->Overlay().showing);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"hidden"});
    EXPECT_GE(closedAt.at, 1.0) << "closed before it had played its second to the end";
    // Allows 0.1 s, or six frames, between the end of the countdown and the first frame without
    // the advert.
    EXPECT_LT(closedAt.at, 1.1) << "left on screen after its end";
}

TEST_F(SimRunnerAdvertTest, FailMakesTheNextShowFailToDisplay) {
    // No advert is on screen when this step runs; it only sets up the failure of the next show.
    ASSERT_TRUE(Run(R"({"steps": [{"at": 0, "advert": "fail"}]})", 1).ok);
    ads->ShowInterstitial("unit");
    EXPECT_FALSE(ads->Overlay().showing);
    ads->Tick(0);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"failed to display -4"});
    // A new advert is loaded before showing again, so the second show tests only whether the
    // failure has been used up.
    ads->LoadInterstitial("unit");
    ads->Tick(0);
    ShowAdvert();  // only the next one fails
}

TEST_F(SimRunnerAdvertTest, GesturesWhileAnAdvertCoversTheScreenAreBlockedAndSaySo) {
    Log::Clear();
    ShowAdvert();
    // 20 frames are a third of a second, so the advert with its one-second countdown covers both
    // steps.
    ASSERT_TRUE(Run(R"({"steps": [{"at": 0.1, "click": "Canvas/Sparkle"}, {"at": 0.2, "tap": "Factory_1"}]})", 20).ok);
    EXPECT_FALSE(SparkPlaying());
    EXPECT_TRUE(probe->events.empty());
    EXPECT_TRUE(Logged("test.json:1: steps[0] (\"click\") at 0.1 s: \"Canvas/Sparkle\" was not pressed: blocked by the "
                       "advert on screen"));
    EXPECT_TRUE(Logged("test.json:1: steps[1] (\"tap\") at 0.2 s: \"Factory_1\" was not pressed: blocked by the advert "
                       "on screen"));
}

TEST_F(SimRunnerAdvertTest, OnceTheAdvertIsClosedAClickReachesTheGameAgain) {
    ShowAdvert();
    // The advert closes at about 1 s and the click comes at 1.5 s, frame 90. The last ten frames
    // leave room for its press and release.
    ASSERT_TRUE(Run(R"({"steps": [{"at": 0, "advert": "watch"}, {"at": 1.5, "click": "Canvas/Sparkle"}]})", 100).ok);
    EXPECT_TRUE(SparkPlaying());
}

struct RunErrorCase {
    const char* what;
    const char* script;
    // Compared as a whole, so a change to the wording of a message has to be made here too. The
    // number after the file name is the line of the step in the script.
    const char* error;
};

class RunErrorTest : public SimRunnerTest, public ::testing::WithParamInterface<RunErrorCase> {};

TEST_P(RunErrorTest, StopsWithTheStepAndWhatWentWrong) {
    // 60 frames make a run of 1 s, which is why the case with a step at 1.5 s counts as past the
    // end.
    SimRunResult r = Run(GetParam().script, 60);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    SimRunner, RunErrorTest,
    ::testing::Values(
        RunErrorCase{"UnknownName", R"({"steps": [{"at": 0.5, "tap": "Factory_9"}]})",
                     "test.json:1: steps[0] (\"tap\") at 0.5 s: no active object named \"Factory_9\""},
        RunErrorCase{"UnknownPath",
                     "{\"steps\": [{\"at\": 0, \"tap\": \"Rock\"},\n {\"at\": 0.2, \"drag\": {\"from\": \"Factory_1\", "
                     "\"to\": \"Factory_1/Building/Roof\", \"seconds\": 1}}]}",
                     "test.json:2: steps[1] (\"drag\") at 0.2 s: \"Factory_1/Building/Roof\": no object named \"Roof\" "
                     "under \"Factory_1/Building\""},
        RunErrorCase{"ClickOnSomethingThatIsNotUI", R"({"steps": [{"at": 0, "click": "Rock"}]})",
                     "test.json:1: steps[0] (\"click\") at 0 s: \"Rock\" is not a UI element (a UIRect under a Canvas)"},
        RunErrorCase{"StepAfterTheEnd", R"({"steps": [{"at": 1.5, "kill": true}]})",
                     "test.json:1: steps[0] (\"kill\") at 1.5 s: comes after the end of the run (1 s)"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace fi::testing
