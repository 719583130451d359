// A steady frame (routines waiting, fixed steps moving carriers, delayed calls, a looping animator,
// a find by name) must not touch the heap: on a phone that is where frame hitches come from.
//
// Counted with the test program's allocation counter (tests/support/AllocationCounter.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "support/Frames.h"

#include "support/AllocationCounter.h"

using fi::testing::AllocationCounter;

namespace fi::testing {
namespace {

// A carrier shuttling between two world points on its fixed steps, earning on a 1/60 s routine.
class SteadyCarrier : public Behaviour {
    FI_TYPE(SteadyCarrier)
public:
    Vector3 from, to;
    float speed = 30;
    int64_t earned = 0;
    void Start() override { StartCoroutine("EarnEverySixtiethOfASecondIE"); }
    void FixedUpdate() override {
        Transform* t = transform();
        Vector3 next = Vector3::MoveTowards(t->position(), to, speed * Time::deltaTime());
        t->SetPosition(next);
        if (next == to) std::swap(from, to);
    }
    Routine EarnEverySixtiethOfASecondIE() {
        while (true) {
            co_await WaitSeconds(1.0f / 60.0f);
            ++earned;
        }
    }
};
FI_DEFINE_TYPE(SteadyCarrier)
void SteadyCarrier::Reflect(TypeBuilder<SteadyCarrier>& t) {
    t.routine("EarnEverySixtiethOfASecondIE", &SteadyCarrier::EarnEverySixtiethOfASecondIE);
}

// Finds an object by a long name every frame and keeps a delayed call with a long name going.
class SteadyController : public Behaviour {
    FI_TYPE(SteadyController)
public:
    std::string lookFor = "GameControllerOfTheWholeArchipelago";
    int found = 0, loads = 0, beats = 0;
    void Start() override { Invoke("LoadInterstitialAdvertisement", 0.1f); }
    void Update() override {
        if (scene()->Find(lookFor)) ++found;
    }
    void LoadInterstitialAdvertisement() {
        ++loads;
        Invoke("LoadInterstitialAdvertisement", 0.1f);
    }
    void AnimationBeatWithALongName() { ++beats; }
};
FI_DEFINE_TYPE(SteadyController)
void SteadyController::Reflect(TypeBuilder<SteadyController>& t) {
    t.op("LoadInterstitialAdvertisement", &SteadyController::LoadInterstitialAdvertisement)
        .op("AnimationBeatWithALongName", &SteadyController::AnimationBeatWithALongName);
}

TEST(SteadyFrameAllocationTest, CounterSeesAllocationsInsideItsRegionOnly) {
    std::vector<int>* outside = new std::vector<int>(100);
    long long seen;
    {
        AllocationCounter counter;
        std::vector<int> inside(100);
        std::string longText(100, 'x');
        seen = counter.count();
    }
    delete outside;
    EXPECT_EQ(seen, 2);
}

TEST(SteadyFrameAllocationTest, SteadyFrameWithRoutinesFixedStepsAndAnimatorDoesNotAllocate) {
    Scene scene;
    GameObject* controllerObj = scene.CreateObject("GameControllerOfTheWholeArchipelago");
    auto* controller = controllerObj->AddComponent<SteadyController>();
    auto* anim = controllerObj->AddComponent<Animator>();
    GameObject* pointerChild = scene.CreateObject("RotatingPointerOfTheUpgradePanel", controllerObj->transform());
    anim->SetClips(nlohmann::json::parse(R"([{"name": "SpinTheUpgradePointerForever", "length": 0.5, "loop": true,
        "tracks": [{"path": "RotatingPointerOfTheUpgradePanel", "property": "localEulerAngles",
                    "keys": [[0, 0, 0, 0], [0.5, 0, 360, 0]]}],
        "events": [{"time": 0.25, "class": "SteadyController", "op": "AnimationBeatWithALongName"}]}])"));
    std::vector<SteadyCarrier*> carriers;
    for (int r = 0; r < 50; ++r) {
        GameObject* route = scene.CreateObject("Route" + std::to_string(r));
        route->transform()->SetPosition({static_cast<float>(r) * 10, 0, 0});
        route->transform()->SetEulerAngles({0, static_cast<float>(r) * 7, 0});
        for (int s = 0; s < 4; ++s) {
            GameObject* slot = scene.CreateObject("Slot", route->transform());
            GameObject* carrier = scene.CreateObject("Carrier", slot->transform());
            auto* c = carrier->AddComponent<SteadyCarrier>();
            c->from = carrier->transform()->position();
            c->to = c->from + Vector3{0, 0, 40};
            carriers.push_back(c);
        }
    }
    RunFrames(scene, 120);  // warm up: lists reach their working size

    long long allocations;
    {
        AllocationCounter counter;
        RunFrames(scene, 120);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    // The measured frames did their work.
    EXPECT_EQ(carriers.front()->earned, 239);
    EXPECT_GE(controller->found, 240);
    EXPECT_GE(controller->loads, 20);
    EXPECT_GE(controller->beats, 7);
    EXPECT_NE(pointerChild->transform()->localEulerAngles().y, 0.0f);
    EXPECT_NE(carriers.front()->transform()->position(), carriers.front()->from);
}

}  // namespace
}  // namespace fi::testing
