// Which routines resume in a frame, and in what order: every routine whose wait has ended, in the
// order the routines were started, whatever their wake times; never a routine that was stopped or
// whose object was switched off while it waited, nor a routine started later in its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/Frames.h"

namespace fi::testing {
namespace {

constexpr int64_t kTenthOfASecond = 100'000'000;

struct Resume {
    int64_t frame;
    std::string who;
    bool operator==(const Resume& o) const { return frame == o.frame && who == o.who; }
};
std::ostream& operator<<(std::ostream& os, const Resume& r) { return os << r.who << "@" << r.frame; }

// Waits its lengths in turn (the last one again and again; a negative length waits one frame) and
// notes every resume in a shared log. On its `stopAtPass`-th resume it stops the named routine of
// `stopWho`, and on its `startAtPass`-th it starts `startWho`'s routine.
class OrderedWaiter : public Behaviour {
    FI_TYPE(OrderedWaiter)
public:
    std::vector<Resume>* log = nullptr;
    std::vector<float> lengths{1.0f / 60.0f};
    bool startInStart = true;
    int passes = 0;
    int stopAtPass = -1;
    OrderedWaiter* stopWho = nullptr;
    int startAtPass = -1;
    OrderedWaiter* startWho = nullptr;

    void Start() override {
        if (startInStart) StartCoroutine("WaitInTurnIE");
    }
    Routine WaitInTurnIE() {
        for (size_t i = 0;; i = std::min(i + 1, lengths.size() - 1)) {
            if (lengths[i] < 0) co_await NextFrame();
            else co_await WaitSeconds(lengths[i]);
            ++passes;
            log->push_back({scene()->frameCount(), gameObject()->name});
            if (passes == stopAtPass) stopWho->StopCoroutine("WaitInTurnIE");
            if (passes == startAtPass) startWho->StartCoroutine("WaitInTurnIE");
        }
    }
};
FI_DEFINE_TYPE(OrderedWaiter)
void OrderedWaiter::Reflect(TypeBuilder<OrderedWaiter>& t) { t.routine("WaitInTurnIE", &OrderedWaiter::WaitInTurnIE); }

struct OrderScene {
    Scene scene;
    std::vector<Resume> log;
    OrderedWaiter* Add(const std::string& name, std::vector<float> lengths) {
        auto* w = scene.CreateObject(name)->AddComponent<OrderedWaiter>();
        w->log = &log;
        w->lengths = std::move(lengths);
        return w;
    }
    // The log from frame `from` on.
    std::vector<Resume> From(int64_t from) const {
        std::vector<Resume> out;
        for (const Resume& r : log)
            if (r.frame >= from) out.push_back(r);
        return out;
    }
};

TEST(RoutineResumeOrder, RoutinesDueInOneFrameResumeInStartOrderWhateverTheirWakeTimes) {
    // Ten frames a second, all started in the Start of frame 1 (game time 0.1), in this order:
    // A wakes at 0.38, B every 0.05 s from the time it resumed (0.15, 0.25, 0.35 ...), C every frame,
    // D and E at the same time 0.35. In frame 4 (0.4) all five are due, the latest wake time first.
    OrderScene s;
    s.Add("A", {0.28f, 10.0f});
    s.Add("B", {0.05f});
    s.Add("C", {-1});
    s.Add("D", {0.25f, 10.0f});
    s.Add("E", {0.25f, 10.0f});
    RunFrames(s.scene, 5, kTenthOfASecond);
    const std::vector<Resume> expected = {{2, "B"}, {2, "C"}, {3, "B"}, {3, "C"}, {4, "A"},
                                          {4, "B"}, {4, "C"}, {4, "D"}, {4, "E"}, {5, "B"}, {5, "C"}};
    EXPECT_EQ(s.log, expected);
}

TEST(RoutineResumeOrder, ARoutineStartedAgainResumesAfterTheOnesStartedBeforeIt) {
    // A stops and starts B again on its second resume (frame 3): B's fresh routine is now the
    // youngest, so from then on it resumes after C although it was first started before C.
    OrderScene s;
    OrderedWaiter* a = s.Add("A", {-1});
    OrderedWaiter* b = s.Add("B", {-1});
    s.Add("C", {-1});
    a->stopAtPass = 2;
    a->stopWho = b;
    a->startAtPass = 2;
    a->startWho = b;
    RunFrames(s.scene, 4);
    const std::vector<Resume> expected = {{2, "A"}, {2, "B"}, {2, "C"}, {3, "A"}, {3, "C"},
                                          {4, "A"}, {4, "C"}, {4, "B"}};
    EXPECT_EQ(s.log, expected);
    EXPECT_EQ(s.scene.routines().RunningRoutineCount(b, "WaitInTurnIE"), 1);
}

TEST(RoutineResumeOrder, ARoutineStoppedEarlierInTheSameFrameDoesNotResume) {
    // A and B are due together; A stops B on its first resume, so B never resumes.
    OrderScene s;
    OrderedWaiter* a = s.Add("A", {0.5f});
    OrderedWaiter* b = s.Add("B", {0.5f});
    a->stopAtPass = 1;
    a->stopWho = b;
    RunFrames(s.scene, 70);
    ASSERT_FALSE(s.log.empty());
    for (const Resume& r : s.log) EXPECT_EQ(r.who, "A") << r;
    EXPECT_EQ(b->passes, 0);
    EXPECT_EQ(s.scene.routines().RunningRoutineCount(b, "WaitInTurnIE"), 0);
}

TEST(RoutineResumeOrder, AStoppedWaitDoesNotWakeTheRoutineStartedInItsPlace) {
    // B waits 0.2 s; it is stopped after 0.1 s and a routine waiting 1 s starts in its place. The old
    // wait's end (0.2 s) must not resume the new routine: it resumes once its own second has passed.
    OrderScene s;
    OrderedWaiter* b = s.Add("B", {0.2f});
    RunFrames(s.scene, 1, kTenthOfASecond);  // B starts at 0.1, due at 0.3
    b->StopCoroutine("WaitInTurnIE");
    s.scene.Frame(kTenthOfASecond);  // 0.2: the stopped routine is ended
    b->lengths = {1.0f};
    b->StartCoroutine("WaitInTurnIE");  // at 0.2, due at 1.2
    RunFrames(s.scene, 12, kTenthOfASecond);  // up to 1.4
    const std::vector<Resume> expected = {{12, "B"}};
    EXPECT_EQ(s.log, expected);
}

TEST(RoutineResumeOrder, SwitchingTheObjectOffWhileItsRoutineWaitsEndsItAndAFreshStartWaitsInFull) {
    for (bool viaParent : {false, true}) {
        SCOPED_TRACE(viaParent ? "parent switched off" : "object switched off");
        OrderScene s;
        GameObject* parent = s.scene.CreateObject("Parent");
        OrderedWaiter* w = s.Add("W", {0.5f});
        w->transform()->SetParent(parent->transform());
        RunFrames(s.scene, 1, kTenthOfASecond);  // waiting from 0.1 until 0.6
        (viaParent ? parent : w->gameObject())->SetActive(false);
        RunFrames(s.scene, 1, kTenthOfASecond);
        (viaParent ? parent : w->gameObject())->SetActive(true);
        EXPECT_EQ(s.scene.routines().RunningRoutineCount(w, "WaitInTurnIE"), 0);
        w->StartCoroutine("WaitInTurnIE");  // at 0.2: due at 0.7, not at the old 0.6
        RunFrames(s.scene, 6, kTenthOfASecond);  // up to 0.8
        const std::vector<Resume> expected = {{7, "W"}};
        EXPECT_EQ(s.log, expected);
    }
}

// Many routines with mixed waits against the rule stated for one routine: a wait that begins in frame
// f at time t ends in the first frame after f whose time reaches t plus the wait (a microsecond of
// slack), and the routines due in one frame resume in start order. Some routines are stopped and
// started again along the way, which moves them to the back of the order.
struct MixCase {
    const char* name;
    int64_t frameNanos;
    int routines;
    int frames;
};

class RoutineResumeMix : public ::testing::TestWithParam<MixCase> {};

TEST_P(RoutineResumeMix, EveryFrameResumesExactlyTheDueRoutinesInStartOrder) {
    const MixCase& c = GetParam();
    std::mt19937 random(20261224);
    const float lengths[] = {-1, 0.0f, 1.0f / 60.0f, 0.02f, 0.1f, 0.25f, 0.5f, 1.0f, 0.33f};
    OrderScene s;
    std::vector<OrderedWaiter*> waiters;
    for (int i = 0; i < c.routines; ++i) {
        std::vector<float> mine;
        for (int k = 0; k < 4; ++k) mine.push_back(lengths[random() % std::size(lengths)]);
        OrderedWaiter* w = s.Add("R" + std::to_string(i), mine);
        w->startInStart = false;
        waiters.push_back(w);
    }
    s.scene.Begin();

    // The reference: each routine's next wake (frame it began, time it ends), and the start order.
    struct Model {
        int64_t began;
        double due;
        bool nextFrame;
        size_t lengthIndex;
        uint64_t order;
    };
    std::vector<Model> model(waiters.size());
    uint64_t started = 0;
    auto begin = [&](size_t i, size_t lengthIndex, uint64_t order) {
        const float len = waiters[i]->lengths[lengthIndex];
        model[i] = {s.scene.frameCount(), s.scene.time() + static_cast<double>(len), len < 0, lengthIndex, order};
    };
    for (size_t i = 0; i < waiters.size(); ++i) {
        waiters[i]->StartCoroutine("WaitInTurnIE");
        begin(i, 0, started++);
    }
    for (int f = 0; f < c.frames; ++f) {
        // Between frames, stop and start again a few routines (they wait their first length anew).
        if (f % 7 == 3) {
            for (int k = 0; k < 3; ++k) {
                const size_t i = random() % waiters.size();
                waiters[i]->StopCoroutine("WaitInTurnIE");
                waiters[i]->StartCoroutine("WaitInTurnIE");
                begin(i, 0, started++);
            }
        }
        s.log.clear();
        s.scene.Frame(c.frameNanos);
        const int64_t frame = s.scene.frameCount();
        const double now = s.scene.time();
        std::vector<std::pair<uint64_t, size_t>> due;
        for (size_t i = 0; i < model.size(); ++i) {
            const Model& m = model[i];
            if (frame > m.began && (m.nextFrame || now + 1e-6 >= m.due)) due.push_back({m.order, i});
        }
        std::sort(due.begin(), due.end());
        std::vector<Resume> expected;
        for (auto& [o, i] : due) {
            expected.push_back({frame, waiters[i]->gameObject()->name});
            begin(i, std::min(model[i].lengthIndex + 1, waiters[i]->lengths.size() - 1), model[i].order);
        }
        ASSERT_EQ(s.log, expected) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Mixes, RoutineResumeMix,
                         ::testing::Values(MixCase{"At60fps", kFrameAt60, 60, 240},
                                           MixCase{"At30fps", kFrameAt30, 60, 120},
                                           MixCase{"UnevenFrames", 23'456'789, 200, 150}),
                         [](const ::testing::TestParamInfo<MixCase>& info) { return std::string(info.param.name); });

// A routine that waits in seconds once, then a frame at a time, keeps resuming every frame when
// another behaviour starts a frame-waiting routine from its Update.
std::vector<int64_t>& FramesSeen() {
    static std::vector<int64_t> frames;
    return frames;
}

class SecondsThenFrames : public Behaviour {
    FI_TYPE(SecondsThenFrames)
public:
    Routine LoopIE() {
        co_await WaitSeconds(0.05f);
        while (true) {
            FramesSeen().push_back(scene()->frameCount());
            co_await NextFrame();
        }
    }
};
FI_DEFINE_TYPE(SecondsThenFrames)
void SecondsThenFrames::Reflect(TypeBuilder<SecondsThenFrames>& t) { t.routine("LoopIE", &SecondsThenFrames::LoopIE); }

class FrameWaiterStartedInUpdate : public Behaviour {
    FI_TYPE(FrameWaiterStartedInUpdate)
public:
    int64_t atFrame = -1;
    void Update() override {
        if (scene()->frameCount() == atFrame) StartCoroutine("FramesIE");
    }
    Routine FramesIE() {
        while (true) co_await NextFrame();
    }
};
FI_DEFINE_TYPE(FrameWaiterStartedInUpdate)
void FrameWaiterStartedInUpdate::Reflect(TypeBuilder<FrameWaiterStartedInUpdate>& t) {
    t.routine("FramesIE", &FrameWaiterStartedInUpdate::FramesIE);
}

TEST(RoutineResumeOrder, AFrameWaitIsNotHeldBackByARoutineStartedInUpdate) {
    Scene scene;
    auto* looper = scene.CreateObject("Looper")->AddComponent<SecondsThenFrames>();
    auto* starter = scene.CreateObject("Starter")->AddComponent<FrameWaiterStartedInUpdate>();
    scene.Begin();
    looper->StartCoroutine("LoopIE");
    RunFrames(scene, 10, kTenthOfASecond);  // past its wait in seconds: one resume a frame from here
    starter->atFrame = scene.frameCount() + 1;
    FramesSeen().clear();
    RunFrames(scene, 3, kTenthOfASecond);
    EXPECT_EQ(FramesSeen(), (std::vector<int64_t>{starter->atFrame, starter->atFrame + 1, starter->atFrame + 2}));
}

}  // namespace
}  // namespace fi::testing
