// The Update and FixedUpdate passes visit only behaviours of active objects, in execution order, and
// follow objects switched on or off by a behaviour during the pass: one switched on later in the order
// runs in the same pass, one switched off before its turn does not, and no behaviour runs twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/Frames.h"

namespace fi::testing {
namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records its calls; on its first Update (or fixed step) switches the objects it is given.
class SwitchingProbe : public Behaviour {
    FI_TYPE(SwitchingProbe)
public:
    std::vector<GameObject*> switchOff;
    std::vector<GameObject*> switchOn;
    bool inFixedStep = false;
    void Update() override { Run("Update", false); }
    void FixedUpdate() override { Run("Fixed", true); }

private:
    void Run(const char* what, bool fixedStep) {
        Calls().push_back(gameObject()->name + "." + what);
        if (fixedStep != inFixedStep) return;
        for (GameObject* o : switchOff) o->SetActive(false);
        for (GameObject* o : switchOn) o->SetActive(true);
        switchOff.clear();
        switchOn.clear();
    }
};
FI_DEFINE_TYPE(SwitchingProbe)
void SwitchingProbe::Reflect(TypeBuilder<SwitchingProbe>&) {}

struct PassCase {
    const char* what;
    const char* switcher;                // which of A, B, C, D switches
    std::vector<const char*> off, on;    // what it switches, on its first call of the pass
    std::vector<const char*> startOff;   // switched off (after being started) before the frame
    bool inFixedStep;
    std::vector<std::string> expected;   // the pass's calls in the switching frame
};

TEST(UpdatePass, FollowsObjectsSwitchedOnAndOffDuringThePass) {
    const std::vector<PassCase> cases = {
        {"a later one switched off does not run", "A", {"C"}, {}, {}, false,
         {"A.Update", "B.Update", "D.Update"}},
        {"an earlier one switched off has run already", "C", {"A"}, {}, {}, false,
         {"A.Update", "B.Update", "C.Update", "D.Update"}},
        {"switching itself off, the rest still run", "B", {"B"}, {}, {}, false,
         {"A.Update", "B.Update", "C.Update", "D.Update"}},
        {"a later one switched on runs in the same pass", "A", {}, {"C"}, {"C"}, false,
         {"A.Update", "B.Update", "C.Update", "D.Update"}},
        {"an earlier one switched on waits for the next frame", "C", {}, {"A"}, {"A"}, false,
         {"B.Update", "C.Update", "D.Update"}},
        {"off and on around the current one", "B", {"A", "D"}, {"C"}, {"C"}, false,
         {"A.Update", "B.Update", "C.Update"}},
        {"switched off and on again in one call", "A", {"B"}, {"B"}, {}, false,
         {"A.Update", "B.Update", "C.Update", "D.Update"}},
        {"fixed steps follow the same rule", "A", {"B"}, {"D"}, {"D"}, true,
         {"A.Fixed", "C.Fixed", "D.Fixed"}},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        scene.MakeCurrent();
        std::vector<GameObject*> objects;
        for (const char* name : {"A", "B", "C", "D"}) {
            GameObject* o = scene.CreateObject(name);
            o->AddComponent<SwitchingProbe>();
            objects.push_back(o);
        }
        auto named = [&](const char* name) { return objects[static_cast<size_t>(name[0] - 'A')]; };
        RunFrames(scene, 2, kFrameOfOneFixedStep);  // every one started
        for (const char* name : c.startOff) named(name)->SetActive(false);
        auto* switcher = named(c.switcher)->GetComponent<SwitchingProbe>();
        for (const char* name : c.off) switcher->switchOff.push_back(named(name));
        for (const char* name : c.on) switcher->switchOn.push_back(named(name));
        switcher->inFixedStep = c.inFixedStep;
        Calls().clear();
        scene.Frame(kFrameOfOneFixedStep);
        std::vector<std::string> pass;
        for (const std::string& call : Calls())
            if ((call.find(".Fixed") != std::string::npos) == c.inFixedStep) pass.push_back(call);
        EXPECT_EQ(pass, c.expected);
    }
}

TEST(UpdatePass, TemplatesAndSwitchedOffObjectsAreNotVisitedTheirCopiesAndSwitchedOnOnesAre) {
    Scene scene;
    scene.MakeCurrent();
    GameObject* templ = scene.CreateTemplate("Hint");
    templ->AddComponent<SwitchingProbe>();
    GameObject* parent = scene.CreateObject("Panel");
    GameObject* child = scene.CreateObject("Row", parent->transform());
    child->AddComponent<SwitchingProbe>();
    RunFrames(scene, 1, kFrameOfOneFixedStep);
    parent->SetActive(false);
    scene.Instantiate(templ);
    Calls().clear();
    RunFrames(scene, 2, kFrameOfOneFixedStep);  // the copy starts at the beginning of the first
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Hint(Clone).Fixed", "Hint(Clone).Update", "Hint(Clone).Fixed",
                                                 "Hint(Clone).Update"}));
    parent->SetActive(true);
    Calls().clear();
    RunFrames(scene, 1, kFrameOfOneFixedStep);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Row.Fixed", "Hint(Clone).Fixed", "Row.Update", "Hint(Clone).Update"}));
}

}  // namespace
}  // namespace fi::testing
