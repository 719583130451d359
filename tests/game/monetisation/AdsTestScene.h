#pragma once
// The game controller scene with the advertising network started and both units loaded.
#include <string>
#include <vector>

#include "game/flow/GameFlowScene.h"
#include "platform/core/Log.h"

namespace fi::testing {

using fi::testing::GameFlowScene;
using fi::testing::kInterstitialUnit;
using fi::testing::kRewardedUnit;

struct AdsScene : GameFlowScene {
    double initializedAt = 0;  // game time of AdsInitialize (the end of the loading screen)

    explicit AdsScene(fi::AdNetworkSimulationSettings network = {}) : GameFlowScene(network) {}

    /// Loading screen over, network initialised, the first loads answered.
    void StartAdverts() {
        StartAndFinishLoading();
        initializedAt = scene.time();
        Frames(3);
    }
    /// Runs until the pacing gate opens.
    void OpenGate() { FramesUntil([this] { return ads->AdsReady; }); }
    /// Runs to game time `t` (seconds since the scene began).
    void RunTo(double t) { FramesUntil([&] { return scene.time() >= t; }); }
    /// Plays the advert on screen to its end, closes it, and delivers the close.
    void WatchToTheEndAndClose() {
        FramesUntil([this] { return network().Overlay().canClose && network().Overlay().secondsLeft <= 0.0f; });
        Frames(1);  // a rewarded advert grants its reward at the end of its countdown
        network().Close();
        Frames(1);
    }

    std::vector<std::string> LogTexts() const { return fi::Log::Texts(); }
};

}  // namespace fi::testing
