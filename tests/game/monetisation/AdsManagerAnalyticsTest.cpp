/*
 * Pins down what the advert manager reports: the text lines it logs and the events it hands to the
 * analytics service. A table of cases supplies a preparation and an action, and the first test
 * runs each row in its own scene, emptying both records between the two so that only the action's
 * output is compared. Failed displays and closes are delivered on a later frame, so actions that
 * depend on one finish by running a frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AdsTestScene.h"

namespace fi::testing {
namespace {

using fi::AdKind;
using fi::AnalyticsEvent;
using fi::AnalyticsParameters;
using Lines = std::vector<std::string>;

// One row of the catalogue. The two functions are kept apart because prepare may itself raise
// events: the display failure row has already logged the available and started events by the time
// its action runs.
struct CatalogueCase {
    const char* what;
    std::function<void(AdsScene&)> prepare;  // brings the scene to the moment before the event
    std::function<void(AdsScene&)> act;      // raises the event(s)
    // For each event its name comes first, then one "key - value" line per parameter in sending
    // order, so a reason of -3 reads "reason - -3".
    Lines lines;
    std::vector<AnalyticsEvent> events;
};

// Stops just short of showing: the gate is open and the call to InterserstitalAdsShow is left to
// the row, which may first force a failure.
void ShowInterstitialAtOpenGate(AdsScene& s) {
    s.StartAdverts();
    s.OpenGate();
}

std::vector<CatalogueCase> CatalogueCases() {
    return {
        {"interstitial moment with an advert loaded", ShowInterstitialAtOpenGate,
         [](AdsScene& s) { s.ads->InterserstitalAdsShow(); },
         {"video_ads_available", "ad_type - interstitial", "result - success", "connection - 1", "video_ads_started",
          "ad_type - interstitial", "result - start", "connection - 1"},
         {{"video_ads_available", {{"ad_type", "interstitial"}, {"result", "success"}, {"connection", 1}}},
          {"video_ads_started", {{"ad_type", "interstitial"}, {"result", "start"}, {"connection", 1}}}}},
        {"interstitial failed to display",
         [](AdsScene& s) {
             ShowInterstitialAtOpenGate(s);
             // Must come before the show call. The failure is delivered one frame later, which is
             // why the action is a single frame and expects only the failed event.
             s.network().ForceNextDisplayFailure(AdKind::Interstitial, -3);
             s.ads->InterserstitalAdsShow();
         },
         [](AdsScene& s) { s.Frames(1); },
         {"video_ads_failed", "ad_type - interstitial", "reason - -3", "connection - 1"},
         {{"video_ads_failed", {{"ad_type", "interstitial"}, {"reason", -3}, {"connection", 1}}}}},
        {"interstitial closed",
         [](AdsScene& s) {
             ShowInterstitialAtOpenGate(s);
             s.ads->InterserstitalAdsShow();
             s.FramesUntil([&] { return s.network().Overlay().canClose; });
         },
         [](AdsScene& s) {
             s.network().Close();
             s.Frames(1);
         },
         {"video_ads_watch", "ad_type - interstitial", "result - watched", "connection - 1"},
         {{"video_ads_watch", {{"ad_type", "interstitial"}, {"result", "watched"}, {"connection", 1}}}}},
        {"rewarded failed to display",
         [](AdsScene& s) {
             s.StartAdverts();
             // The rewarded rows show the advert on the network directly, and no available or
             // started event is expected before the failure.
             s.network().ForceNextDisplayFailure(AdKind::Rewarded, 5);
         },
         [](AdsScene& s) {
             s.network().ShowRewardedAd(kRewardedUnit);
             s.Frames(1);
         },
         {"video_ads_failed", "ad_type - rewarded", "placement - shop_bonus", "reason - 5", "connection - 1"},
         {{"video_ads_failed",
           {{"ad_type", "rewarded"}, {"placement", "shop_bonus"}, {"reason", 5}, {"connection", 1}}}}},
        {"rewarded watched to the end",
         [](AdsScene& s) {
             s.StartAdverts();
             s.network().ShowRewardedAd(kRewardedUnit);
             // The flag is set when the reward is granted. Closing after that gives "watched",
             // while the early close in the next row gives "canceled".
             s.FramesUntil([&] { return s.ads->rewardfinish_Bool; });
         },
         [](AdsScene& s) {
             s.network().Close();
             s.Frames(1);
         },
         {"video_ads_watch", "ad_type - rewarded", "placement - shop_bonus", "lvl - 0", "result - watched",
          "connection - 1"},
         {{"video_ads_watch",
           {{"ad_type", "rewarded"}, {"placement", "shop_bonus"}, {"lvl", 0}, {"result", "watched"}, {"connection", 1}}}}},
        {"rewarded closed early, with a level set",
         [](AdsScene& s) {
             s.StartAdverts();
             // Kept by the manager until the close, where it becomes lvl 4; the row above never
             // sets it and reports 0.
             s.ads->AnalitikaLvl(4);
             s.network().ShowRewardedAd(kRewardedUnit);
             s.Frames(2);
         },
         [](AdsScene& s) {
             s.network().Close();
             s.Frames(1);
         },
         {"video_ads_watch", "ad_type - rewarded", "placement - shop_bonus", "lvl - 4", "result - canceled",
          "connection - 1"},
         {{"video_ads_watch",
           {{"ad_type", "rewarded"}, {"placement", "shop_bonus"}, {"lvl", 4}, {"result", "canceled"}, {"connection", 1}}}}},
        {"level finished", [](AdsScene& s) { s.Start(); },
         [](AdsScene& s) { s.ads->LevelFinishAnalitika(3, 7); },
         {"level_finish", "lvl - 3", "try - 7"},
         {{"level_finish", {{"lvl", 3}, {"try", 7}}}}},
    };
}

TEST(AdsManagerAnalyticsTest, EveryCatalogueEventWritesItsLinesAndSendsItsParametersInOrder) {
    for (const CatalogueCase& c : CatalogueCases()) {
        SCOPED_TRACE(c.what);
        AdsScene s;
        s.application().SetPlatform(fi::RuntimePlatform::Android);
        c.prepare(s);
        fi::Log::Clear();
        s.analytics().Clear();
        c.act(s);
        EXPECT_EQ(s.LogTexts(), c.lines);
        EXPECT_EQ(s.analytics().Events(), c.events);
        EXPECT_EQ(s.ads->video_ads_watch_result, "");
    }
}

TEST(AdsManagerAnalyticsTest, EventsReachTheServiceOnlyOnPhonesButAreLoggedEverywhere) {
    struct Case {
        fi::RuntimePlatform platform;
        bool sent;
    };
    const Case cases[] = {{fi::RuntimePlatform::Android, true},
                          {fi::RuntimePlatform::IPhone, true},
                          {fi::RuntimePlatform::Desktop, false},
                          {fi::RuntimePlatform::Web, false},
                          {fi::RuntimePlatform::Headless, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fi::RuntimePlatformName(c.platform));
        AdsScene s;
        s.application().SetPlatform(c.platform);
        s.Start();
        fi::Log::Clear();
        s.ads->LevelFinishAnalitika(1, 2);
        // The log must match on all five platforms; only the sending depends on the platform.
        EXPECT_EQ(s.LogTexts(), (Lines{"level_finish", "lvl - 1", "try - 2"}));
        EXPECT_EQ(s.analytics().Events().size(), c.sent ? 1u : 0u);
    }
}

TEST(AdsManagerAnalyticsTest, TheConnectionValueIsOneForAnyReachableNetwork) {
    struct Case {
        fi::NetworkReachability reachability;
        int32_t connection;
    };
    const Case cases[] = {{fi::NetworkReachability::ReachableViaCarrierDataNetwork, 1},
                          {fi::NetworkReachability::ReachableViaLocalAreaNetwork, 1},
                          {fi::NetworkReachability::NotReachable, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connection);
        AdsScene s;
        s.application().SetPlatform(fi::RuntimePlatform::IPhone);
        s.StartAdverts();
        s.OpenGate();
        s.application().SetInternetReachability(c.reachability);  // read when the event is built
        fi::Log::Clear();
        s.ads->InterserstitalAdsShow();
        const Lines lines = s.LogTexts();
        // Two events of four lines each, a name and three parameters, so the connection lines sit
        // at indexes 3 and 7. An unreachable network still gives both events, because the advert
        // was loaded beforehand.
        ASSERT_EQ(lines.size(), 8u);
        EXPECT_EQ(lines[3], "connection - " + std::to_string(c.connection));
        EXPECT_EQ(lines[7], "connection - " + std::to_string(c.connection));
        ASSERT_EQ(s.analytics().Events().size(), 2u);
        EXPECT_EQ(s.analytics().Events()[0].parameters.back(), (fi::AnalyticsParameter{"connection", c.connection}));
    }
}

TEST(AdsManagerAnalyticsTest, EachEventGetsAFreshDictionary) {
    AdsScene s;
    s.application().SetPlatform(fi::RuntimePlatform::Android);
    s.StartAdverts();
    s.OpenGate();
    // Sent first to leave lvl and try in the manager's parameters. If they were carried over, the
    // next events would hold five entries instead of three.
    s.ads->LevelFinishAnalitika(2, 1);
    s.ads->InterserstitalAdsShow();
    const auto& events = s.analytics().Events();
    ASSERT_EQ(events.size(), 3u);
    for (const AnalyticsEvent& e : {events[1], events[2]}) {
        ASSERT_EQ(e.parameters.size(), 3u) << e.name;
        for (const fi::AnalyticsParameter& p : e.parameters) EXPECT_NE(p.key, "lvl") << e.name;
    }
    // The manager's own fields keep the last event built, here the started event at index 2.
    EXPECT_EQ(s.ads->eventName, "video_ads_started");
    EXPECT_EQ(s.ads->parameters, events[2].parameters);
}

TEST(AdsManagerAnalyticsTest, AnEmptyPlacementIsReportedAsAnEmptyText) {
    AdsScene s;
    s.ads->reward_ad_placement = "";
    s.application().SetPlatform(fi::RuntimePlatform::Android);
    s.StartAdverts();
    s.network().ShowRewardedAd(kRewardedUnit);
    s.Frames(1);
    fi::Log::Clear();
    // One frame after the show is too early for a reward, but the close still reports, and it is
    // the only event expected since the scene began.
    s.network().Close();
    s.Frames(1);
    const Lines lines = s.LogTexts();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "placement - ");
    ASSERT_EQ(s.analytics().Events().size(), 1u);
    // Index 1 here against index 2 in the log: the event name takes the first log line but is not
    // a parameter.
    EXPECT_EQ(s.analytics().Events()[0].parameters[1], (fi::AnalyticsParameter{"placement", std::string()}));
}

}  // namespace
}  // namespace fi::testing
