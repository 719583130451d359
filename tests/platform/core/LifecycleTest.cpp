// The order the scene calls a behaviour's lifecycle, recorded by probe behaviours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/Frames.h"

namespace fi::testing {
namespace {

// One log shared by all probes and tests in the file, created on first use. Entries from different
// objects land in a single list, which is what makes their relative order visible; each test has
// to start with it empty.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records every callback as "<object>.<callback>".
class LifecycleProbe : public Behaviour {
    FI_TYPE(LifecycleProbe)
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

protected:
    // The object's name is read at the time of the call. Two probes on one object write identical
    // entries, so tests that need to tell them apart put them on objects of different names.
    void Note(const char* what) { Calls().push_back(gameObject()->name + "." + what); }
};
FI_DEFINE_TYPE(LifecycleProbe)
void LifecycleProbe::Reflect(TypeBuilder<LifecycleProbe>&) {}

// Runs before every default-order behaviour.
class EarlyProbe : public LifecycleProbe {
    FI_TYPE(EarlyProbe)
public:
    // The callbacks are inherited, so this class differs from its base only in the order value,
    // which puts it ahead of behaviours that declare none.
    static constexpr int kExecutionOrder = -100;
};
FI_DEFINE_TYPE(EarlyProbe)
void EarlyProbe::Reflect(TypeBuilder<EarlyProbe>&) {}

class LateProbe : public LifecycleProbe {
    FI_TYPE(LateProbe)
public:
    static constexpr int kExecutionOrder = 50;
};
FI_DEFINE_TYPE(LateProbe)
void LateProbe::Reflect(TypeBuilder<LateProbe>&) {}

// Switches `target` on or off in the callback named by `when`.
class Switcher : public Behaviour {
    FI_TYPE(Switcher)
public:
    GameObject* target = nullptr;
    bool on = true;
    // Takes FixedUpdate, Update or Routine. The first two are matched by Maybe; Routine matches
    // neither phase, so then the coroutine alone does the switching.
    std::string when = "Update";
    int64_t atFrame = 2;
    void Start() override {
        if (when == "Routine") StartCoroutine("SwitchIE");  // resumes in frame 2
    }
    void FixedUpdate() override { Maybe("FixedUpdate"); }
    void Update() override { Maybe("Update"); }
    Routine SwitchIE() {
        co_await NextFrame();
        // Logged before the switch because SetActive calls Awake and OnEnable before it returns;
        // their entries then follow this one.
        Calls().push_back("switch");
        target->SetActive(on);
    }

private:
    void Maybe(const char* phase) {
        // The frame count is already 1 during the first frame, so 2 means the second. The test on
        // activeSelf keeps a further fixed step in the same frame from logging the switch again.
        if (when == phase && scene()->frameCount() == atFrame && target->activeSelf() != on) {
            Calls().push_back("switch");
            target->SetActive(on);
        }
    }
};
FI_DEFINE_TYPE(Switcher)
void Switcher::Reflect(TypeBuilder<Switcher>& t) { t.routine("SwitchIE", &Switcher::SwitchIE); }

// On enabling, reads its child and starts a routine there: the child must already count as active.
class ParentLooksAtChild : public Behaviour {
    FI_TYPE(ParentLooksAtChild)
public:
    // Gets one entry per OnEnable, so its length also shows how often the callback ran.
    std::vector<bool> childActiveSeen;
    void OnEnable() override;
};

class ChildCounter : public Behaviour {
    FI_TYPE(ChildCounter)
public:
    int passes = 0;
    Routine CountIE() {
        while (true) {
            // The wait comes before the count, so starting the routine adds nothing and each later
            // frame adds one.
            co_await NextFrame();
            ++passes;
        }
    }
};
FI_DEFINE_TYPE(ChildCounter)
void ChildCounter::Reflect(TypeBuilder<ChildCounter>& t) { t.routine("CountIE", &ChildCounter::CountIE); }

FI_DEFINE_TYPE(ParentLooksAtChild)
void ParentLooksAtChild::Reflect(TypeBuilder<ParentLooksAtChild>&) {}
void ParentLooksAtChild::OnEnable() {
    // Needs a first child that carries a ChildCounter; the test builds one before the parent is
    // enabled.
    GameObject* child = transform()->GetChild(0)->gameObject();
    childActiveSeen.push_back(child->activeInHierarchy());
    child->GetComponent<ChildCounter>()->StartCoroutine("CountIE");
}

// Adds more components from its Awake, growing its object's component list mid-activation.
class GrowsOnAwake : public LifecycleProbe {
    FI_TYPE(GrowsOnAwake)
public:
    void Awake() override {
        LifecycleProbe::Awake();
        // The object's component list grows while the scene is still activating the components in
        // it, so a scene that held on to positions inside the list could lose its place.
        for (int i = 0; i < 8; ++i) gameObject()->AddComponent<Text>();
    }
};
FI_DEFINE_TYPE(GrowsOnAwake)
void GrowsOnAwake::Reflect(TypeBuilder<GrowsOnAwake>&) {}

class LifecycleTest : public ::testing::Test {
protected:
    // The log outlives each test, so entries of the previous one are dropped here.
    void SetUp() override { Calls().clear(); }
    Scene scene;
};

using Strings = std::vector<std::string>;

TEST_F(LifecycleTest, ProbeSeesAwakeEnableStartThenFixedAndUpdateEachFrameThenDisableAndDestroy) {
    GameObject* obj = scene.CreateObject("P");
    obj->AddComponent<LifecycleProbe>();
    // Begin wakes and enables the behaviour but leaves Start to the first frame.
    scene.Begin();
    EXPECT_EQ(Calls(), (Strings{"P.Awake", "P.OnEnable"}));
    Calls().clear();
    RunFrames(scene, 2, kFrameOfOneFixedStep);
    EXPECT_EQ(Calls(), (Strings{"P.Start", "P.FixedUpdate", "P.Update", "P.FixedUpdate", "P.Update"}));
    Calls().clear();
    scene.SetApplicationPaused(true);
    scene.SetApplicationPaused(false);
    obj->SetActive(false);
    // The object is switched off during this frame, so the frame adds nothing to the log.
    scene.Frame(kFrameOfOneFixedStep);
    obj->SetActive(true);
    // Destruction waits for the end of the next frame: the object still gets its FixedUpdate and
    // Update there, and then OnDisable and OnDestroy. Switching it on again just before gave
    // OnEnable but no second Awake or Start.
    Destroy(obj);
    scene.Frame(kFrameOfOneFixedStep);
    EXPECT_EQ(Calls(), (Strings{"P.Pause", "P.Resume", "P.OnDisable", "P.OnEnable", "P.FixedUpdate", "P.Update",
                                "P.OnDisable", "P.OnDestroy"}));
}

TEST_F(LifecycleTest, NoFixedStepBeforeEnoughTimeHasGathered) {
    scene.CreateObject("P")->AddComponent<LifecycleProbe>();
    scene.Begin();
    Calls().clear();
    RunFrames(scene, 2, kFrameAt60);  // 16.7 ms, then 33.3 ms gathered against 20 ms steps
    // The first frame has gathered less than one step, so Start and Update run without a
    // FixedUpdate. The second reaches 33.3 ms, which pays for one step and leaves 13.3 ms.
    EXPECT_EQ(Calls(), (Strings{"P.Start", "P.Update", "P.FixedUpdate", "P.Update"}));
}

TEST_F(LifecycleTest, LowerExecutionOrderRunsFirstWhateverTheCreationOrder) {
    scene.CreateObject("Late")->AddComponent<LateProbe>();
    scene.CreateObject("Default")->AddComponent<LifecycleProbe>();
    scene.CreateObject("Early")->AddComponent<EarlyProbe>();
    scene.Begin();
    scene.Frame(kFrameOfOneFixedStep);
    // Awake and OnEnable run as a pair for one object before the next is woken, whereas Start,
    // FixedUpdate and Update are separate passes over all behaviours, each sorted by execution
    // order.
    EXPECT_EQ(Calls(), (Strings{"Early.Awake", "Early.OnEnable", "Default.Awake", "Default.OnEnable", "Late.Awake",
                                "Late.OnEnable", "Early.Start", "Default.Start", "Late.Start", "Early.FixedUpdate",
                                "Default.FixedUpdate", "Late.FixedUpdate", "Early.Update", "Default.Update",
                                "Late.Update"}));
}

TEST_F(LifecycleTest, ExecutionOrderHoldsForBehavioursAddedAfterTheSceneBegan) {
    scene.CreateObject("Default")->AddComponent<LifecycleProbe>();
    // Begin is not called here; the first Frame brings the scene up by itself and starts the
    // default behaviour, which is why Default has no Start in the list below.
    scene.Frame(kFrameOfOneFixedStep);
    scene.CreateObject("Late")->AddComponent<LateProbe>();
    scene.CreateObject("Early")->AddComponent<EarlyProbe>();
    // In a running scene AddComponent wakes and enables at once. Those entries are dropped here,
    // so the list below holds the frame alone.
    Calls().clear();
    scene.Frame(kFrameOfOneFixedStep);
    EXPECT_EQ(Calls(), (Strings{"Early.Start", "Late.Start", "Early.FixedUpdate", "Default.FixedUpdate",
                                "Late.FixedUpdate", "Early.Update", "Default.Update", "Late.Update"}));
}

struct ActivationCase {
    const char* when;  // the phase of frame 2 in which the object is switched on
};

class ActivationDuringAFrame : public LifecycleTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationDuringAFrame, StartComesAtTheBeginningOfTheNextFrameBeforeItsFirstFixedStep) {
    GameObject* target = scene.CreateObject("T");
    target->AddComponent<LifecycleProbe>();
    // Components added before Begin are not woken yet, so switching the object off now leaves no
    // trace in the log.
    target->SetActive(false);
    auto* sw = scene.CreateObject("Switch")->AddComponent<Switcher>();
    sw->target = target;
    sw->when = GetParam().when;
    scene.Begin();
    scene.Frame(kFrameOfOneFixedStep);
    EXPECT_TRUE(Calls().empty());
    scene.Frame(kFrameOfOneFixedStep);
    // Even when the switch happens in FixedUpdate, ahead of this frame's Update pass, the new
    // object gets no Update in the same frame, as its Start has not run.
    EXPECT_EQ(Calls(), (Strings{"switch", "T.Awake", "T.OnEnable"}));
    Calls().clear();
    scene.Frame(kFrameOfOneFixedStep);
    EXPECT_EQ(Calls(), (Strings{"T.Start", "T.FixedUpdate", "T.Update"}));
}

INSTANTIATE_TEST_SUITE_P(Phases, ActivationDuringAFrame,
                         ::testing::Values(ActivationCase{"FixedUpdate"}, ActivationCase{"Update"},
                                           ActivationCase{"Routine"}),
                         [](const ::testing::TestParamInfo<ActivationCase>& info) {
                             // The phase becomes the suffix of the test's name, so it must be
                             // unique and made of letters and digits only.
                             return std::string(info.param.when);
                         });

// Pauses the application from its Update, as an advert taking the screen does.
class PausesInUpdate : public LifecycleProbe {
    FI_TYPE(PausesInUpdate)
public:
    void Update() override {
        LifecycleProbe::Update();
        if (scene()->frameCount() == 2) {
            // This probe's order value sorts before both running behaviours. Sorting it into the
            // list in the middle of the pass would shift the others, and one of them could be
            // skipped or updated twice.
            scene()->CreateObject("Added")->AddComponent<EarlyProbe>();
            scene()->SetApplicationPaused(true);
        }
    }
};
FI_DEFINE_TYPE(PausesInUpdate)
void PausesInUpdate::Reflect(TypeBuilder<PausesInUpdate>&) {}

TEST_F(LifecycleTest, PauseDuringAnUpdatePassLeavesThePassInOrder) {
    scene.CreateObject("A")->AddComponent<PausesInUpdate>();
    scene.CreateObject("B")->AddComponent<LifecycleProbe>();
    scene.Frame(kFrameOfOneFixedStep);
    Calls().clear();
    scene.Frame(kFrameOfOneFixedStep);
    // The pause reaches the behaviours in the order they were added, not by execution order. The
    // pass then goes on with B, once, and Added gets no Update in the frame it was created.
    EXPECT_EQ(Calls(), (Strings{"A.FixedUpdate", "B.FixedUpdate", "A.Update", "Added.Awake", "Added.OnEnable",
                                "A.Pause", "B.Pause", "Added.Pause", "B.Update"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwokenButStartsOnlyOnceEnabled) {
    GameObject* obj = scene.CreateObject("P");
    auto* p = obj->AddComponent<LifecycleProbe>();
    p->SetEnabled(false);
    scene.Begin();
    RunFrames(scene, 2, kFrameOfOneFixedStep);
    // Awake depends on the object being active, not on the component being enabled, so it is the
    // one callback that appears.
    EXPECT_EQ(Calls(), (Strings{"P.Awake"}));
    Calls().clear();
    p->SetEnabled(true);
    scene.Frame(kFrameOfOneFixedStep);
    // Switching off and on between frames calls OnDisable and OnEnable at once, but Start is not
    // repeated.
    p->SetEnabled(false);
    p->SetEnabled(true);
    scene.Frame(kFrameOfOneFixedStep);
    EXPECT_EQ(Calls(), (Strings{"P.OnEnable", "P.Start", "P.FixedUpdate", "P.Update", "P.OnDisable", "P.OnEnable",
                                "P.FixedUpdate", "P.Update"}));
}

TEST_F(LifecycleTest, ObjectUnderAnInactiveParentIsNeitherAwokenNorStarted) {
    GameObject* parent = scene.CreateObject("Parent");
    parent->SetActive(false);
    scene.CreateObject("C", parent->transform())->AddComponent<LifecycleProbe>();
    scene.Begin();
    RunFrames(scene, 2, kFrameOfOneFixedStep);
    EXPECT_TRUE(Calls().empty());
    // The child's own flag was on throughout. Switching the parent on is enough to wake and enable
    // it immediately, and its Start follows in the next frame.
    parent->SetActive(true);
    scene.Frame(kFrameOfOneFixedStep);
    EXPECT_EQ(Calls(), (Strings{"C.Awake", "C.OnEnable", "C.Start", "C.FixedUpdate", "C.Update"}));
}

TEST_F(LifecycleTest, ChildrenCountAsActiveWhenTheParentsOnEnableRuns) {
    GameObject* parent = scene.CreateObject("Parent");
    GameObject* child = scene.CreateObject("Child", parent->transform());
    auto* counter = child->AddComponent<ChildCounter>();
    auto* looker = parent->AddComponent<ParentLooksAtChild>();
    // Switched off before Begin, so that OnEnable first runs from the SetActive call below and not
    // while the scene is starting.
    parent->SetActive(false);
    scene.Begin();
    // The whole subtree must be marked active before any OnEnable runs; otherwise the parent would
    // see its child as inactive.
    parent->SetActive(true);
    RunFrames(scene, 3);
    EXPECT_EQ(looker->childActiveSeen, (std::vector<bool>{true}));
    EXPECT_EQ(counter->passes, 3);  // the routine started on the child from the parent's OnEnable runs
}

TEST_F(LifecycleTest, ComponentsAddedInAwakeDoNotDisturbTheActivationOfTheOthers) {
    GameObject* obj = scene.CreateObject("P");
    obj->AddComponent<GrowsOnAwake>();
    obj->AddComponent<LifecycleProbe>();
    obj->SetActive(false);
    scene.Begin();
    obj->SetActive(true);
    // The first pair comes from GrowsOnAwake and the second from the plain probe, both on the same
    // object. Each component is activated once although the list grew in between.
    EXPECT_EQ(Calls(), (Strings{"P.Awake", "P.OnEnable", "P.Awake", "P.OnEnable"}));
    // The two probes and the eight Text components added in Awake.
    EXPECT_EQ(obj->components().size(), 10u);
}

}  // namespace
}  // namespace fi::testing
