// Particle effects: played on awake or by Play(), they run for their duration (or until stopped)
// and wait for the next Play(). A waiting effect is not visited by the frame, so every effect here is
// played, stopped, finished and played again, and checked at each turn.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace fi::testing {
namespace {

constexpr int64_t kFrame = 100'000'000;  // a tenth of a second

class ParticleEffects : public ::testing::Test {
protected:
    ParticleEffects() { scene.MakeCurrent(); }
    ParticleSystem* Effect(const char* name, bool playOnAwake, float duration = 0.5f) {
        GameObject* o = scene.CreateObject(name);
        auto* p = o->AddComponent<ParticleSystem>();
        p->playOnAwake = playOnAwake;
        p->duration = duration;
        return p;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kFrame);
    }
    Scene scene;
};

TEST_F(ParticleEffects, AFinishedEffectPlaysAgainForItsWholeDuration) {
    ParticleSystem* p = Effect("Money", /*playOnAwake=*/true);
    Frames(1);
    EXPECT_TRUE(p->isPlaying());
    Frames(6);
    EXPECT_FALSE(p->isPlaying()) << "half a second is over";
    Frames(10);  // waits without being visited
    p->Play();
    Frames(3);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_NEAR(p->playTime(), 0.3f, 1e-4f);
    Frames(3);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleEffects, StoppedAndWaitingEffectsAmongPlayingOnesEachKeepTheirOwnTime) {
    // Effects leaving the frame's list in the middle of it must not make another one miss a tick.
    std::vector<ParticleSystem*> effects;
    for (int i = 0; i < 6; ++i) effects.push_back(Effect("Effect", /*playOnAwake=*/i % 2 == 0, 10));
    Frames(1);
    effects[0]->Stop();
    effects[4]->Stop();
    effects[3]->Play();
    Frames(4);
    EXPECT_FALSE(effects[0]->isPlaying());
    EXPECT_FALSE(effects[1]->isPlaying());
    EXPECT_NEAR(effects[2]->playTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(effects[3]->playTime(), 0.4f, 1e-4f);
    EXPECT_FALSE(effects[4]->isPlaying());
    EXPECT_FALSE(effects[5]->isPlaying());
    effects[1]->Play();
    effects[0]->Play();
    Destroy(effects[2]->gameObject());
    Frames(2);
    EXPECT_NEAR(effects[0]->playTime(), 0.2f, 1e-4f);
    EXPECT_NEAR(effects[1]->playTime(), 0.2f, 1e-4f);
    EXPECT_NEAR(effects[3]->playTime(), 0.6f, 1e-4f);
}

TEST_F(ParticleEffects, AnEffectPlayedWhileItsObjectIsOffRunsOnceItIsOn) {
    ParticleSystem* p = Effect("Money", /*playOnAwake=*/false);
    Frames(1);
    p->gameObject()->SetActive(false);
    p->Play();
    Frames(3);
    EXPECT_NEAR(p->playTime(), 0.0f, 1e-6f) << "no time passes for an effect that is off";
    p->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_NEAR(p->playTime(), 0.2f, 1e-4f);
}

}  // namespace
}  // namespace fi::testing
