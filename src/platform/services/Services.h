#pragma once

#include <memory>

#include "platform/scenefile/GameSettings.h"
#include "platform/services/AdNetworkSimulationSettings.h"
#include "platform/services/AdsService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/ApplicationService.h"
#include "platform/services/HapticsService.h"
#include "platform/services/SocialService.h"
#include "platform/services/SoundService.h"

namespace fi {

/// The outside services the game reaches, one of each, owned here. The scene holds one.
struct Services {
    std::unique_ptr<AdsService> ads;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<HapticsService> haptics;
    std::unique_ptr<SocialService> social;
    std::unique_ptr<ApplicationService> application;
    std::unique_ptr<SoundService> sound;
    /// The settings file the game reads its privacy address, advertising key and unit identifiers from.
    GameSettings settings;

    /// Delivers the services' queued callbacks on the game thread; the engine calls it once per frame.
    void Tick(float dt);

    /// The deterministic set used by tests and the headless runner: SimulatedAdsService and the recording
    /// analytics, haptics, social, application and sound services (platform Headless).
    static Services MakeSimulated(const AdNetworkSimulationSettings& adNetwork = {});
};

}  // namespace fi
