// Which ticking components (animators and the like) a frame visits, and in what order, when a tick
// switches objects on or off: the frame visits only those whose object is on, in creation order, and
// one switched on by an earlier tick still ticks in the same frame if it comes later in that order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/Frames.h"

namespace fi::testing {
namespace {

std::vector<std::string>& Ticks() {
    static std::vector<std::string> ticks;
    return ticks;
}

// Records "<object>@<frame>" on every tick and then runs `onTick`, if set.
class TickProbe : public TickingComponent {
    FI_TYPE(TickProbe)
public:
    std::function<void()> onTick;
    void Tick(float) override {
        Ticks().push_back(gameObject()->name + "@" + std::to_string(scene()->frameCount()));
        if (onTick) onTick();
    }
};
FI_DEFINE_TYPE(TickProbe)
void TickProbe::Reflect(TypeBuilder<TickProbe>&) {}

// Four objects A, B, C, D made in that order, each with a probe.
struct TickWorld {
    TickWorld() {
        scene.MakeCurrent();
        Ticks().clear();
        for (const char* name : {"A", "B", "C", "D"}) probes.push_back(scene.CreateObject(name)->AddComponent<TickProbe>());
    }
    GameObject* Obj(int i) { return probes[static_cast<size_t>(i)]->gameObject(); }
    std::vector<std::string> Frame() {
        Ticks().clear();
        scene.Frame(kFrameAt60);
        return Ticks();
    }
    Scene scene;
    std::vector<TickProbe*> probes;
};

class TickingOrder : public ::testing::Test, public TickWorld {};

using Names = std::vector<std::string>;

TEST_F(TickingOrder, AnObjectSwitchedOffIsNotVisitedAndTicksAgainInItsPlaceOnceOn) {
    EXPECT_EQ(Frame(), (Names{"A@1", "B@1", "C@1", "D@1"}));
    Obj(1)->SetActive(false);
    EXPECT_EQ(Frame(), (Names{"A@2", "C@2", "D@2"}));
    Obj(1)->SetActive(true);
    EXPECT_EQ(Frame(), (Names{"A@3", "B@3", "C@3", "D@3"}));
}

TEST_F(TickingOrder, ATickThatSwitchesOthersKeepsTheOrderOfTheRest) {
    struct Case {
        const char* what;
        std::function<void(TickWorld&)> arrange;  // on the first frame's ticks
        Names second;                                 // the ticks of the frame after
    };
    const std::vector<Case> cases = {
        {"B switches on D, which comes later: D ticks in the same frame",
         [](TickWorld& t) { t.Obj(3)->SetActive(false); t.probes[1]->onTick = [&t] { t.Obj(3)->SetActive(true); }; },
         {"A@2", "B@2", "C@2", "D@2"}},
        {"C switches on A, which came earlier: A ticks from the next frame",
         [](TickWorld& t) { t.Obj(0)->SetActive(false); t.probes[2]->onTick = [&t] { t.Obj(0)->SetActive(true); }; },
         {"B@2", "C@2", "D@2"}},
        {"B switches off C, which comes later: C does not tick",
         [](TickWorld& t) { t.probes[1]->onTick = [&t] { t.Obj(2)->SetActive(false); }; },
         {"A@2", "B@2", "D@2"}},
        {"B switches off A, which came earlier: the rest still tick once each",
         [](TickWorld& t) { t.probes[1]->onTick = [&t] { t.Obj(0)->SetActive(false); }; },
         {"A@2", "B@2", "C@2", "D@2"}},
        {"B switches itself off and on again: it ticks once and the rest go on",
         [](TickWorld& t) {
             t.probes[1]->onTick = [&t] {
                 t.Obj(1)->SetActive(false);
                 t.Obj(1)->SetActive(true);
             };
         },
         {"A@2", "B@2", "C@2", "D@2"}},
    };
    for (const Case& c : cases) {
        TickWorld fresh;
        fresh.Frame();
        c.arrange(fresh);
        EXPECT_EQ(fresh.Frame(), c.second) << c.what;
    }
}

TEST_F(TickingOrder, ACopyUnderAnObjectThatIsOffTicksOnceItIsSwitchedOn) {
    GameObject* holder = scene.CreateObject("Holder");
    holder->SetActive(false);
    GameObject* tmpl = scene.CreateTemplate("E");
    tmpl->AddComponent<TickProbe>();
    Instantiate(tmpl, holder->transform());
    EXPECT_EQ(Frame(), (Names{"A@1", "B@1", "C@1", "D@1"}));
    holder->SetActive(true);
    EXPECT_EQ(Frame(), (Names{"A@2", "B@2", "C@2", "D@2", "E(Clone)@2"}));
}

}  // namespace
}  // namespace fi::testing
