// Named routines: when waits end, stopping by name (also from inside), deactivation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/Frames.h"

namespace fi::testing {
namespace {


// Waits `wait` seconds in a loop and notes the frame of every resume.
class RoutineWaiter : public Behaviour {
    // Goes with FI_DEFINE_TYPE and Reflect below; the routines are started by the names registered
    // there.
    FI_TYPE(RoutineWaiter)
public:
    // Read afresh on every pass of WaitLoopIE. The tests set the fields after AddComponent, which
    // works because Start runs only later, with the first frame or Begin.
    float wait = 1.0f / 60.0f;
    bool startInStart = true;
    std::vector<int64_t> resumedAt;
    // RunsAtOnceIE raises this too, once before its wait and once after. Being a field, it carries
    // on across a restart of CountIE.
    int passes = 0;              // resumes of CountIE, all instances together
    // The count starts at 0 and only grows, so -1 never matches.
    int stopOwnNameAtPass = -1;  // CountIE stops its own name on this pass
    bool restartAfterStop = false;
    bool ranAfterStop = false;

    void Start() override {
        if (startInStart) StartCoroutine("WaitLoopIE");
    }
    // Has no end of its own: it runs until it is stopped or its object is switched off or
    // destroyed.
    Routine WaitLoopIE() {
        while (true) {
            co_await WaitSeconds(wait);
            resumedAt.push_back(scene()->frameCount());
        }
    }
    Routine CountIE() {
        while (true) {
            // The wait comes before the count, so starting an instance adds nothing; its first
            // pass falls in the next frame.
            co_await NextFrame();
            ++passes;
            if (passes == stopOwnNameAtPass) {
                // The stop doesn't cut the body short: it runs on to its next co_await, which is
                // what lets the following line start a new instance. The order matters, as a stop
                // after the start would end the new instance as well.
                StopCoroutine("CountIE");
                if (restartAfterStop) StartCoroutine("CountIE");
                // A stopped instance is left suspended here and must not be resumed.
                co_await NextFrame();
                ranAfterStop = true;  // must never run: the stop ended this instance too
            }
        }
    }
    Routine RunsAtOnceIE() {
        ++passes;
        co_await NextFrame();
        ++passes;
    }
};
FI_DEFINE_TYPE(RoutineWaiter)
void RoutineWaiter::Reflect(TypeBuilder<RoutineWaiter>& t) {
    // These strings are what StartCoroutine, StopCoroutine and RunningRoutineCount are given, so
    // renaming one means changing the tests too.
    t.routine("WaitLoopIE", &RoutineWaiter::WaitLoopIE)
        .routine("CountIE", &RoutineWaiter::CountIE)
        .routine("RunsAtOnceIE", &RoutineWaiter::RunsAtOnceIE);
}

struct WaitCase {
    const char* name;
    int64_t frameNanos;
    float waitSeconds;
    int framesPerResume;  // a resume every this many frames, never two in one frame
};

class RoutineWaitRule : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaitRule, WaitEndsAtTheFirstFrameItsTimeHasElapsedAndAtMostOncePerFrame) {
    const WaitCase& c = GetParam();
    Scene scene;
    auto* w = scene.CreateObject("Waiter")->AddComponent<RoutineWaiter>();
    w->wait = c.waitSeconds;
    // 120 frames follow the starting one, a multiple of every framesPerResume in the table, so
    // each case ends with a resume due in the very last frame.
    const int frames = 121;
    RunFrames(scene, frames, c.frameNanos);
    // Started in Start() of frame 1; each wait begins in the frame the previous one ended.
    std::vector<int64_t> expected;
    // With 6 frames per resume this gives 7, 13, 19 and so on up to 121.
    for (int64_t f = 1 + c.framesPerResume; f <= frames; f += c.framesPerResume) expected.push_back(f);
    EXPECT_EQ(w->resumedAt, expected);
}

// The truncated clock's 16,666,666 ns fall just short of a sixtieth of a second, and so do two
// frames of 8,333,333 ns; both must still count as elapsed, or each wait would take a frame more.
// At 20 fps one frame covers three such waits, yet only one resume is allowed. A zero wait still
// lasts until the next frame.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineWaitRule,
    ::testing::Values(WaitCase{"SixtiethAt60fps", kFrameAt60, 1.0f / 60.0f, 1},
                      WaitCase{"SixtiethAt60fpsTruncatedClock", 16'666'666, 1.0f / 60.0f, 1},
                      WaitCase{"SixtiethAt30fps", kFrameAt30, 1.0f / 60.0f, 1},
                      WaitCase{"SixtiethAt20fps", 50'000'000, 1.0f / 60.0f, 1},
                      WaitCase{"SixtiethAt120fps", 8'333'333, 1.0f / 60.0f, 2},
                      WaitCase{"ThirtiethAt60fps", kFrameAt60, 1.0f / 30.0f, 2},
                      WaitCase{"TenthAt60fps", kFrameAt60, 0.1f, 6},
                      WaitCase{"HalfSecondAt60fps", kFrameAt60, 0.5f, 30},
                      WaitCase{"ZeroWaitsOneFrame", kFrameAt60, 0.0f, 1}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

TEST(RoutineTest, RoutineRunsAtOnceUpToItsFirstWait) {
    Scene scene;
    auto* w = scene.CreateObject("Waiter")->AddComponent<RoutineWaiter>();
    w->startInStart = false;
    scene.Begin();
    // The first count is checked before any frame has run, so it can only come from the start
    // itself. The next frame resumes the routine and lets it run to its end, after which it must
    // no longer be counted.
    w->StartCoroutine("RunsAtOnceIE");
    EXPECT_EQ(w->passes, 1);
    scene.Frame(kFrameAt60);
    EXPECT_EQ(w->passes, 2);
    scene.Frame(kFrameAt60);
    EXPECT_EQ(scene.routines().RunningRoutineCount(w, "RunsAtOnceIE"), 0);
}

TEST(RoutineTest, StoppingANameAfterSeveralFramesEndsEveryInstance) {
    Scene scene;
    auto* w = scene.CreateObject("Waiter")->AddComponent<RoutineWaiter>();
    w->startInStart = false;
    scene.Begin();
    w->StartCoroutine("CountIE");
    w->StartCoroutine("CountIE");
    RunFrames(scene, 5);
    EXPECT_EQ(scene.routines().RunningRoutineCount(w, "CountIE"), 2);
    // Two instances, five frames, one pass each: 10. The same number after five more frames shows
    // that one stop ended both.
    EXPECT_EQ(w->passes, 10);
    w->StopCoroutine("CountIE");
    RunFrames(scene, 5);
    EXPECT_EQ(w->passes, 10);
    EXPECT_EQ(scene.routines().RunningRoutineCount(w, "CountIE"), 0);
}

TEST(RoutineTest, StoppingOwnNameFromInsideEndsAllInstancesIncludingTheCaller) {
    Scene scene;
    auto* w = scene.CreateObject("Waiter")->AddComponent<RoutineWaiter>();
    w->startInStart = false;
    // Frames 1 to 3 bring the count to 6, and the first instance makes it 7 in frame 4. The second
    // is due in that same frame and must not resume any more, or the total would be 8.
    w->stopOwnNameAtPass = 7;  // the first instance, on its fourth pass
    scene.Begin();
    w->StartCoroutine("CountIE");
    w->StartCoroutine("CountIE");
    RunFrames(scene, 10);
    EXPECT_EQ(w->passes, 7);
    EXPECT_FALSE(w->ranAfterStop);
    EXPECT_EQ(scene.routines().RunningRoutineCount(w, "CountIE"), 0);
}

TEST(RoutineTest, RestartingOwnNameAfterStoppingItLeavesOneFreshInstance) {
    Scene scene;
    auto* w = scene.CreateObject("Waiter")->AddComponent<RoutineWaiter>();
    w->startInStart = false;
    w->stopOwnNameAtPass = 3;
    w->restartAfterStop = true;
    scene.Begin();
    w->StartCoroutine("CountIE");
    RunFrames(scene, 10);
    EXPECT_FALSE(w->ranAfterStop);
    EXPECT_EQ(scene.routines().RunningRoutineCount(w, "CountIE"), 1);
    // The old instance counts 1 to 3 in frames 1 to 3 and restarts the name in frame 3; the new
    // one counts from frame 4 on. Ten passes in ten frames mean that no frame was missed or
    // counted twice.
    EXPECT_EQ(w->passes, 10);  // the fresh instance picks up the count the next frame
}

// startInStart stays on here, so WaitLoopIE runs beside CountIE and must survive the stop of the
// other name. It resumes once a frame, hence three more entries in three frames, and none once all
// routines are stopped.
TEST(RoutineTest, StoppingOneNameLeavesOtherRoutinesRunning) {
    Scene scene;
    auto* w = scene.CreateObject("Waiter")->AddComponent<RoutineWaiter>();
    scene.Begin();
    w->StartCoroutine("CountIE");
    RunFrames(scene, 3);
    w->StopCoroutine("CountIE");
    size_t before = w->resumedAt.size();
    RunFrames(scene, 3);
    EXPECT_EQ(w->resumedAt.size(), before + 3);
    w->StopAllCoroutines();
    RunFrames(scene, 3);
    EXPECT_EQ(w->resumedAt.size(), before + 3);
}

TEST(RoutineTest, DeactivatingTheObjectOrAParentEndsItsRoutinesForGood) {
    for (bool viaParent : {false, true}) {
        SCOPED_TRACE(viaParent ? "parent deactivated" : "object deactivated");
        Scene scene;
        GameObject* parent = scene.CreateObject("Parent");
        GameObject* obj = scene.CreateObject("Waiter", parent->transform());
        auto* w = obj->AddComponent<RoutineWaiter>();
        RunFrames(scene, 3);
        // Started in frame 1, resumed in frames 2 and 3. Without this check a routine that never
        // ran would pass the rest of the test.
        ASSERT_EQ(w->resumedAt.size(), 2u);
        (viaParent ? parent : obj)->SetActive(false);
        RunFrames(scene, 2);
        (viaParent ? parent : obj)->SetActive(true);
        RunFrames(scene, 3);
        // Neither the old wait nor a new one may add an entry: switching the object on again
        // doesn't run Start a second time.
        EXPECT_EQ(w->resumedAt.size(), 2u);
        EXPECT_EQ(scene.routines().RunningRoutineCount(w, "WaitLoopIE"), 0);
    }
}

// Engine code may start routines on the scheduler itself, not through the behaviour: switching the
// object off must end those just the same.
TEST(RoutineTest, RoutinesStartedOnTheSchedulerEndWhenTheObjectIsSwitchedOff) {
    // The lambdas capture nothing, so they convert to plain function pointers. The second one
    // hands over a routine already made from CountIE, under a name that Reflect never registered.
    struct Start {
        const char* what;
        void (*start)(RoutineScheduler&, RoutineWaiter*);
    };
    const Start starts[] = {
        {"by its registered name", [](RoutineScheduler& r, RoutineWaiter* w) { r.StartRoutine(w, "CountIE"); }},
        {"as a routine under a name of its own",
         [](RoutineScheduler& r, RoutineWaiter* w) { r.StartRoutine(w, "Counting", w->CountIE()); }},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(s.what);
        Scene scene;
        GameObject* obj = scene.CreateObject("Waiter");
        auto* w = obj->AddComponent<RoutineWaiter>();
        w->startInStart = false;
        scene.Begin();
        // The scheduler is reached as const through the scene, so the cast is needed to start a
        // routine on it directly.
        s.start(const_cast<RoutineScheduler&>(scene.routines()), w);
        RunFrames(scene, 2);
        ASSERT_EQ(w->passes, 2);
        // No frame runs between off and on. The routine has to be ended at the moment of switching
        // off; a check made in the next frame would find the object active and let it go on.
        obj->SetActive(false);
        obj->SetActive(true);
        RunFrames(scene, 3);
        EXPECT_EQ(w->passes, 2);
    }
}

TEST(RoutineTest, RoutineCannotStartOnAnInactiveObject) {
    Scene scene;
    GameObject* obj = scene.CreateObject("Waiter");
    auto* w = obj->AddComponent<RoutineWaiter>();
    w->startInStart = false;
    scene.Begin();
    obj->SetActive(false);
    w->StartCoroutine("RunsAtOnceIE");
    // The body raises the count before its first wait, so 0 shows that none of it ran, not merely
    // that it isn't waiting.
    EXPECT_EQ(w->passes, 0);
    EXPECT_EQ(scene.routines().RunningRoutineCount(w, "RunsAtOnceIE"), 0);
}

TEST(RoutineTest, DisablingTheBehaviourKeepsItsRoutinesRunning) {
    Scene scene;
    auto* w = scene.CreateObject("Waiter")->AddComponent<RoutineWaiter>();
    RunFrames(scene, 2);
    w->SetEnabled(false);
    RunFrames(scene, 3);
    // One resume in each of frames 2 to 5, three of them after the behaviour was disabled. Only
    // the object's active state ends routines, not the enabled flag.
    EXPECT_EQ(w->resumedAt.size(), 4u);
}

TEST(RoutineTest, DestroyedObjectsRoutinesAreReapedAtTheEndOfTheFrame) {
    Scene scene;
    GameObject* obj = scene.CreateObject("Waiter");
    auto* w = obj->AddComponent<RoutineWaiter>();
    RunFrames(scene, 2);
    // Destruction is put off until the frame ends, so w can still be passed to the count below.
    // After that frame it must not be used, which is why the test looks at the scene's roots
    // instead.
    Destroy(obj);
    EXPECT_EQ(scene.routines().RunningRoutineCount(w, "WaitLoopIE"), 1);  // still there until the frame ends
    scene.Frame(kFrameAt60);
    EXPECT_EQ(scene.roots().size(), 0u);
    RunFrames(scene, 2);  // no frame of the dead behaviour is resumed
}

}  // namespace
}  // namespace fi::testing
