#pragma once
// What the deterministic outside services recorded, reached from the bundle a test scene uses
// (`Services::MakeSimulated` fills it with the simulated ad network and the recording services).
#include "platform/services/RecordingAnalyticsService.h"
#include "platform/services/RecordingApplicationService.h"
#include "platform/services/RecordingHapticsService.h"
#include "platform/services/RecordingSocialService.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedAdsService.h"

namespace fi::testing {

inline SimulatedAdsService& AdNetworkOf(const Services& s) { return static_cast<SimulatedAdsService&>(*s.ads); }
inline RecordingHapticsService& HapticsOf(const Services& s) {
    return static_cast<RecordingHapticsService&>(*s.haptics);
}
inline RecordingAnalyticsService& AnalyticsOf(const Services& s) {
    return static_cast<RecordingAnalyticsService&>(*s.analytics);
}
inline RecordingApplicationService& ApplicationOf(const Services& s) {
    return static_cast<RecordingApplicationService&>(*s.application);
}
inline RecordingSocialService& SocialOf(const Services& s) { return static_cast<RecordingSocialService&>(*s.social); }

}  // namespace fi::testing
