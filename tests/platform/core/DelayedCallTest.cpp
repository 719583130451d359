// Delayed calls by operation name.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/Frames.h"

namespace fi::testing {
namespace {


// Records the frame number of each delayed call. Invoke finds the method by the name registered in
// Reflect, so that string and the ones used in the tests must match.
class InvokeProbe : public Behaviour {
    FI_TYPE(InvokeProbe)
public:
    std::vector<int64_t> loadedAt;
    bool rearm = false;
    // Starts true so that a false value afterwards proves the call ran and found itself no longer
    // pending.
    bool invokingInside = true;
    void LoadInterstitial() {
        loadedAt.push_back(scene()->frameCount());
        // Read before invoking again, because a newly armed call of the same name would count as
        // pending.
        invokingInside = IsInvoking("LoadInterstitial");
        if (rearm) Invoke("LoadInterstitial", 0.25f);
    }
};
FI_DEFINE_TYPE(InvokeProbe)
void InvokeProbe::Reflect(TypeBuilder<InvokeProbe>& t) { t.op("LoadInterstitial", &InvokeProbe::LoadInterstitial); }

struct InvokeCase {
    const char* name;
    float seconds;
    // Half a second is 30 frames, so 1 + 30 = 31. A delay of zero still waits for frame 2, as a
    // call never runs in the frame that made it.
    int64_t expectedFrame;  // invoked during frame 1 at 60 frames per second
};

class InvokeTiming : public ::testing::TestWithParam<InvokeCase> {};

TEST_P(InvokeTiming, CallRunsOnceAtTheFirstLaterFrameItsTimeHasElapsed) {
    Scene scene;
    auto* p = scene.CreateObject("Ads")->AddComponent<InvokeProbe>();
    scene.Frame(kFrameAt60);
    p->Invoke("LoadInterstitial", GetParam().seconds);
    EXPECT_TRUE(p->IsInvoking("LoadInterstitial"));
    // Runs to frame 151, well past the latest expected call at 121, so a second call would show up
    // too.
    RunFrames(scene, 150);
    EXPECT_EQ(p->loadedAt, (std::vector<int64_t>{GetParam().expectedFrame}));
    EXPECT_FALSE(p->IsInvoking("LoadInterstitial"));
    EXPECT_FALSE(p->invokingInside);
}

INSTANTIATE_TEST_SUITE_P(Delays, InvokeTiming,
                         ::testing::Values(InvokeCase{"Zero", 0.0f, 2}, InvokeCase{"OneFrame", 1.0f / 60.0f, 2},
                                           InvokeCase{"HalfSecond", 0.5f, 31}, InvokeCase{"TwoSeconds", 2.0f, 121}),
                         [](const ::testing::TestParamInfo<InvokeCase>& info) { return std::string(info.param.name); });

TEST(DelayedCallTest, CancelledCallNeverRuns) {
    Scene scene;
    auto* p = scene.CreateObject("Ads")->AddComponent<InvokeProbe>();
    scene.Begin();
    p->Invoke("LoadInterstitial", 0.1f);
    p->Invoke("LoadInterstitial", 0.2f);
    // One cancel removes both pending calls of that name; 30 frames cover both delays.
    p->CancelInvoke("LoadInterstitial");
    EXPECT_FALSE(p->IsInvoking("LoadInterstitial"));
    RunFrames(scene, 30);
    EXPECT_TRUE(p->loadedAt.empty());
}

TEST(DelayedCallTest, CallThatInvokesItselfAgainRepeats) {
    Scene scene;
    auto* p = scene.CreateObject("Ads")->AddComponent<InvokeProbe>();
    p->rearm = true;
    scene.Begin();
    p->Invoke("LoadInterstitial", 0.25f);
    // Each delay of 0.25 s is 15 frames, counted from the call before it. The call in frame 60
    // arms another, so one is still pending after frame 61.
    RunFrames(scene, 61);
    EXPECT_EQ(p->loadedAt, (std::vector<int64_t>{15, 30, 45, 60}));  // armed at time 0
    EXPECT_TRUE(p->IsInvoking("LoadInterstitial"));
}

TEST(DelayedCallTest, CallOfADestroyedBehaviourIsDropped) {
    Scene scene;
    GameObject* obj = scene.CreateObject("Ads");
    auto* p = obj->AddComponent<InvokeProbe>();
    scene.Begin();
    p->Invoke("LoadInterstitial", 0.1f);
    // The object goes at the end of the first frame, while the call would be due around frame 6.
    Destroy(obj);
    RunFrames(scene, 20);  // nothing is called on the freed behaviour
    EXPECT_TRUE(scene.roots().empty());
}

TEST(DelayedCallTest, UnknownOperationIsReportedWithClassObjectAndName) {
    Scene scene;
    auto* p = scene.CreateObject("Ads")->AddComponent<InvokeProbe>();
    scene.Begin();
    // Emptied first, so that the last line found below comes from this Invoke.
    Log::Clear();
    p->Invoke("LoadRewarded", 0.1f);
    EXPECT_FALSE(p->IsInvoking("LoadRewarded"));
    ASSERT_FALSE(Log::Texts().empty());
    const std::string line = Log::Texts().back();
    EXPECT_NE(line.find("InvokeProbe"), std::string::npos) << line;
    EXPECT_NE(line.find("\"Ads\""), std::string::npos) << line;
    EXPECT_NE(line.find("LoadRewarded"), std::string::npos) << line;
    RunFrames(scene, 10);
    Log::Clear();
}

}  // namespace
}  // namespace fi::testing
