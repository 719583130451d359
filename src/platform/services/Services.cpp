/*
 * Builds and drives the bundle of outside services. Of the six service pointers, Tick forwards
 * frame time to social first and then to ads, and skips either when it is null.
 */
#include "platform/services/Services.h"

#include "platform/services/RecordingAnalyticsService.h"
#include "platform/services/RecordingApplicationService.h"
#include "platform/services/RecordingHapticsService.h"
#include "platform/services/RecordingSocialService.h"
#include "platform/services/RecordingSoundService.h"
#include "platform/services/SimulatedAdsService.h"

namespace fi {

void Services::Tick(float dt) {
    if (social) social->Tick(dt);
    if (ads) ads->Tick(dt);
}

// Services not set here keep their defaults: `settings` stays default-constructed. The bundle
// holds unique_ptr members, so it can be moved but not copied.
Services Services::MakeSimulated(const AdNetworkSimulationSettings& adNetwork) {
    Services services;
    services.ads = std::make_unique<SimulatedAdsService>(adNetwork);
    services.analytics = std::make_unique<RecordingAnalyticsService>();
    services.haptics = std::make_unique<RecordingHapticsService>();
    services.social = std::make_unique<RecordingSocialService>();
    services.application = std::make_unique<RecordingApplicationService>(RuntimePlatform::Headless);
    services.sound = std::make_unique<RecordingSoundService>();
    return services;
}

}  // namespace fi
