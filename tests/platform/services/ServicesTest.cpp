/*
 * Checks the simulated service set as a whole and the recorders it is built from. Work started on
 * the advert and social services stays pending until Services::Tick, which delivers the callbacks
 * of both. The analytics, haptics and application recorders answer at once and are tested alone,
 * without a Tick.
 */
#include "platform/services/Services.h"

#include <gtest/gtest.h>

#include "platform/services/RecordingAnalyticsService.h"
#include "platform/services/RecordingApplicationService.h"
#include "platform/services/RecordingHapticsService.h"
#include "platform/services/RecordingSocialService.h"
#include "platform/services/SimulatedAdsService.h"

namespace fi::testing {
namespace {

TEST(ServicesTest, SimulatedSetIsDeterministicAndRecording) {
    AdNetworkSimulationSettings network;
    network.fillRate = 0.0f;
    // An unusual code, read back through Settings() below to show that the set passes its argument
    // on to the advert service.
    network.loadErrorCode = 99;
    Services services = Services::MakeSimulated(network);

    auto* ads = dynamic_cast<SimulatedAdsService*>(services.ads.get());
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->Settings().loadErrorCode, 99);
    ASSERT_NE(dynamic_cast<RecordingAnalyticsService*>(services.analytics.get()), nullptr);
    ASSERT_NE(dynamic_cast<RecordingHapticsService*>(services.haptics.get()), nullptr);
    ASSERT_NE(dynamic_cast<RecordingSocialService*>(services.social.get()), nullptr);
    EXPECT_EQ(services.application->Platform(), RuntimePlatform::Headless);
}

TEST(ServicesTest, TickDeliversTheAdvertAndSocialCallbacks) {
    Services services = Services::MakeSimulated();
    int adsInitialized = 0, socialInitialized = 0;
    services.ads->SetSdkKey("key");
    services.ads->SetSdkInitializedCallback([&](const AdsSdkConfiguration&) { ++adsInitialized; });
    services.ads->InitializeSdk();
    // The completion calls back into the service that is running it, as game code would, so the
    // service has to accept a call in the middle of its own delivery.
    services.social->Initialize([&] {
        ++socialInitialized;
        services.social->ActivateApp();
    });
    // Initialize only asks; the state changes when the Tick below delivers the completion.
    EXPECT_FALSE(services.social->IsInitialized());

    services.Tick(0.02f);

    EXPECT_EQ(adsInitialized, 1);
    EXPECT_EQ(socialInitialized, 1);
    EXPECT_TRUE(services.social->IsInitialized());
    // The cast to a reference throws if the type is wrong, so no null check is needed here.
    auto& social = dynamic_cast<RecordingSocialService&>(*services.social);
    EXPECT_EQ(social.Calls(), (std::vector<SocialCall>{SocialCall::Initialize, SocialCall::ActivateApp}));
    // A second Tick would run the completion again if it had been left in place after the first.
    services.Tick(0.02f);
    EXPECT_EQ(socialInitialized, 1) << "the completion runs once";
}

TEST(ServicesTest, RecordersKeepCallsInOrder) {
    RecordingAnalyticsService analytics;
    analytics.ReportEvent("video_ads_available", {{"ad_type", std::string("interstitial")}, {"connection", 1}});
    analytics.ReportEvent("level_finish", {{"lvl", 2}, {"try", 1}});
    ASSERT_EQ(analytics.Events().size(), 2u);
    EXPECT_EQ(analytics.Events()[0].parameters[0].key, "ad_type");
    EXPECT_EQ(analytics.Events()[0].parameters[1].value, AnalyticsValue(int32_t{1}));
    EXPECT_EQ(analytics.Events()[1].name, "level_finish");

    RecordingHapticsService haptics;
    haptics.SelectionTick();
    haptics.SuccessPattern();
    haptics.SelectionTick();
    // Count adds up one kind of call, while Calls keeps the sequence: tick, success, tick.
    EXPECT_EQ(haptics.Count(HapticCall::SelectionTick), 2u);
    EXPECT_EQ(haptics.Calls()[1], HapticCall::SuccessPattern);
}

TEST(ServicesTest, PauseNotificationReachesItsHandler) {
    RecordingApplicationService application;
    std::vector<bool> pauses;
    application.NotifyPause(true);  // no handler yet: nothing happens
    application.SetPauseHandler([&](bool paused) { pauses.push_back(paused); });
    application.NotifyPause(true);
    application.NotifyPause(false);
    // The notification sent before the handler was set is dropped and not kept for later;
    // otherwise the list would be true, true, false.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    application.SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(application.InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    application.SetPlatform(RuntimePlatform::Android);
    EXPECT_EQ(application.Platform(), RuntimePlatform::Android);
}

}  // namespace
}  // namespace fi::testing
