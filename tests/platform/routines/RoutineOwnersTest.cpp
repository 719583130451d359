// Each behaviour's running routines, as stopping them by name, stopping them all, switching the
// object off and counting them see them: random starts, stops, ends and destruction over a few
// behaviours whose routines take each other's places in the scheduler, checked against a count kept
// by hand.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/Frames.h"

namespace fi::testing {
namespace {

class TwoRoutines : public Behaviour {
    FI_TYPE(TwoRoutines)
public:
    bool releaseShort = false;  // every ShortIE of this behaviour ends at its next resume
    Routine ShortIE() {
        while (!releaseShort) co_await NextFrame();
    }
    Routine LoopIE() {
        while (true) co_await NextFrame();
    }
};
FI_DEFINE_TYPE(TwoRoutines)
void TwoRoutines::Reflect(TypeBuilder<TwoRoutines>& t) {
    t.routine("ShortIE", &TwoRoutines::ShortIE).routine("LoopIE", &TwoRoutines::LoopIE);
}

struct Owner {
    TwoRoutines* b = nullptr;
    int shortCount = 0;
    int loopCount = 0;
};

TEST(RoutineOwners, EachBehavioursRoutinesAreStoppedAndCountedAsItsOwn) {
    std::mt19937 random(11);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    Scene scene;
    scene.MakeCurrent();
    auto make = [&] { return scene.CreateObject("Worker")->AddComponent<TwoRoutines>(); };
    std::vector<Owner> owners(4);
    for (Owner& o : owners) o.b = make();
    scene.Frame(kFrameAt60);
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        Owner& o = owners[pick(owners.size())];
        switch (pick(8)) {
            case 0:
                o.b->StartCoroutine("ShortIE");
                ++o.shortCount;
                break;
            case 1:
                o.b->StartCoroutine("LoopIE");
                ++o.loopCount;
                break;
            case 2:
                o.b->StopCoroutine("ShortIE");
                o.shortCount = 0;
                break;
            case 3:
                o.b->StopAllCoroutines();
                o.shortCount = o.loopCount = 0;
                break;
            case 4:  // its short routines end by themselves in the next frame
                o.b->releaseShort = true;
                scene.Frame(kFrameAt60);
                o.b->releaseShort = false;
                o.shortCount = 0;
                break;
            case 5:  // switching the object off ends its routines
                o.b->gameObject()->SetActive(false);
                o.b->gameObject()->SetActive(true);
                o.shortCount = o.loopCount = 0;
                break;
            case 6:
                scene.Frame(kFrameAt60);
                break;
            case 7:  // destroyed; a new behaviour takes the places its routines leave
                scene.Destroy(o.b->gameObject());
                scene.Frame(kFrameAt60);
                o = Owner{make()};
                break;
        }
        for (size_t i = 0; i < owners.size(); ++i) {
            SCOPED_TRACE("behaviour " + std::to_string(i));
            ASSERT_EQ(scene.routines().RunningRoutineCount(owners[i].b, "ShortIE"), owners[i].shortCount);
            ASSERT_EQ(scene.routines().RunningRoutineCount(owners[i].b, "LoopIE"), owners[i].loopCount);
        }
    }
}

}  // namespace
}  // namespace fi::testing
