#pragma once
// What every game test scene stands in: a scene made current, a watched in-memory store as its
// preferences, and the deterministic outside services, with the log cleared.
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/Services.h"
#include "support/Recorders.h"
#include "support/WatchedStore.h"

namespace fi::testing {

class TestWorld {
public:
    explicit TestWorld(const AdNetworkSimulationSettings& network = {}) : services(Services::MakeSimulated(network)) {
        Log::Clear();
        scene.MakeCurrent();
        scene.prefs = &store;
        scene.services = &services;
    }
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // The services' callbacks (ad loads, closes …) arrive every frame, as a front end delivers them.
    void DeliverServiceCallbacks() {
        scene.serviceTick = [this](float dt) { services.Tick(dt); };
    }

    SimulatedAdsService& network() { return AdNetworkOf(services); }
    RecordingHapticsService& haptics() { return HapticsOf(services); }
    RecordingAnalyticsService& analytics() { return AnalyticsOf(services); }
    RecordingApplicationService& application() { return ApplicationOf(services); }
    RecordingSocialService& social() { return SocialOf(services); }

    Services services;
    WatchedStore store;
    Scene scene;
};

}  // namespace fi::testing
