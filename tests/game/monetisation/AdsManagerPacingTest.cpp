/*
 * Runs the advert manager through simulated game time to check when an interstitial may appear.
 * AdsReady is the gate: a timer opens it 60 seconds after initialisation or after an interstitial
 * closes, and a granted reward swaps that timer for one of 40 seconds. Times are measured from
 * initializedAt or from a moment read off the scene clock, with checks just before and just after
 * the limits. Other tests cover a failed display, the delays between load retries, the
 * initialisation settings and the social platform's start.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AdsTestScene.h"

namespace fi::testing {
namespace {

using fi::AdKind;

TEST(AdsManagerPacingTest, NoInterstitialBeforeSixtySecondsAfterTheNetworkStarts) {
    AdsScene s;
    s.StartAdverts();
    ASSERT_TRUE(s.network().IsInterstitialReady(kInterstitialUnit));
    // Ascending order matters, since RunTo only moves forward. The advert is already loaded, so
    // the closed gate is what holds it back.
    for (double at : {1.0, 30.0, 59.9}) {
        s.RunTo(s.initializedAt + at);
        fi::Log::Clear();
        s.ads->InterserstitalAdsShow();
        EXPECT_TRUE(s.LogTexts().empty()) << at;
        EXPECT_FALSE(s.network().Overlay().showing) << at;
        EXPECT_FALSE(s.blocker->activeSelf()) << at;
    }
    // RunTo stops on the first frame at or past the target, hence the 0.05 second margin.
    s.RunTo(s.initializedAt + 60.05);
    ASSERT_TRUE(s.ads->AdsReady);
    s.ads->InterserstitalAdsShow();
    EXPECT_TRUE(s.network().Overlay().showing);
    EXPECT_EQ(s.network().Overlay().adUnitId, kInterstitialUnit);
    EXPECT_TRUE(s.blocker->activeSelf());
    EXPECT_TRUE(s.ads->AdsReady);  // the gate closes at the close, not at the show
}

TEST(AdsManagerPacingTest, ClosingAnInterstitialClosesTheGateForAnotherSixtySeconds) {
    AdsScene s;
    s.StartAdverts();
    s.OpenGate();
    s.ads->InterserstitalAdsShow();
    s.WatchToTheEndAndClose();
    const double closedAt = s.scene.time();
    EXPECT_FALSE(s.ads->AdsReady);
    EXPECT_FALSE(s.blocker->activeSelf());
    s.Frames(2);
    EXPECT_TRUE(s.network().IsInterstitialReady(kInterstitialUnit));  // reloaded after the close

    // The reload has finished, so it is the gate that refuses this show.
    s.RunTo(closedAt + 59.9);
    s.ads->InterserstitalAdsShow();
    EXPECT_FALSE(s.network().Overlay().showing);
    s.RunTo(closedAt + 60.05);
    EXPECT_TRUE(s.ads->AdsReady);
}

// The advert starts 50 seconds in and closes at about 55. The running timer would have opened the
// gate at 60; its replacement opens it at about 95.
TEST(AdsManagerPacingTest, ARewardGrantedReplacesTheSixtySecondTimerWithFortySeconds) {
    AdsScene s;
    s.StartAdverts();
    s.RunTo(s.initializedAt + 50.0);
    ASSERT_FALSE(s.ads->AdsReady);
    s.network().ShowRewardedAd(kRewardedUnit);
    s.WatchToTheEndAndClose();
    const double closedAt = s.scene.time();
    EXPECT_FALSE(s.ads->AdsReady);
    EXPECT_EQ(s.Running(s.ads, "AdsReady40secIE"), 1);
    // This name belongs to the 60-second timer, whatever its number says; zero running means the
    // reward stopped it.
    EXPECT_EQ(s.Running(s.ads, "AdsReady30secIE"), 0);

    // The 60-second timer would have opened the gate at initializedAt + 60, about 5 seconds from here.
    s.RunTo(s.initializedAt + 60.5);
    EXPECT_FALSE(s.ads->AdsReady);
    s.RunTo(closedAt + 39.9);
    EXPECT_FALSE(s.ads->AdsReady);
    s.RunTo(closedAt + 40.05);
    EXPECT_TRUE(s.ads->AdsReady);
}

TEST(AdsManagerPacingTest, ARewardedAdvertClosedEarlyLeavesTheGateAsItWas) {
    for (bool gateOpen : {false, true}) {
        SCOPED_TRACE(gateOpen);
        AdsScene s;
        s.StartAdverts();
        if (gateOpen) s.OpenGate();
        s.network().ShowRewardedAd(kRewardedUnit);
        s.Frames(10);
        ASSERT_TRUE(s.network().Close());  // before the countdown ends: no reward
        s.Frames(1);
        EXPECT_EQ(s.ads->AdsReady, gateOpen);
        EXPECT_EQ(s.Running(s.ads, "AdsReady40secIE"), 0);
        // With the gate open the timer has already run out, so none is left; otherwise the
        // original one must still be counting.
        EXPECT_EQ(s.Running(s.ads, "AdsReady30secIE"), gateOpen ? 0 : 1);
        EXPECT_FALSE(s.ads->rewardfinish_Bool);
    }
}

TEST(AdsManagerPacingTest, StartingEitherTimerCancelsTheOther) {
    AdsScene s;
    s.StartAdverts();
    s.ads->AdsReady40sec();
    s.ads->AdsReady30sec();
    const double at = s.scene.time();
    EXPECT_EQ(s.Running(s.ads, "AdsReady40secIE"), 0);
    EXPECT_EQ(s.Running(s.ads, "AdsReady30secIE"), 1);
    // Had the 40-second timer survived, the gate would be open by now.
    s.RunTo(at + 50.0);
    EXPECT_FALSE(s.ads->AdsReady);
    s.ads->AdsLoading();  // the same as the 60-second timer, from now
    // The 60-second timer started at 0 would have fired at 60. Restarted at 50 it fires at 110, so
    // 100 still finds the gate closed.
    s.RunTo(at + 100.0);
    EXPECT_FALSE(s.ads->AdsReady);
    s.RunTo(at + 110.05);
    EXPECT_TRUE(s.ads->AdsReady);
}

TEST(AdsManagerPacingTest, NothingAtAllWhileTheTutorialObjectIsActive) {
    AdsScene s;
    s.application().SetPlatform(fi::RuntimePlatform::Android);
    s.StartAdverts();
    s.OpenGate();
    s.tutorial->SetActive(true);
    fi::Log::Clear();
    s.ads->InterserstitalAdsShow();
    EXPECT_TRUE(s.LogTexts().empty());
    EXPECT_TRUE(s.analytics().Events().empty());
    EXPECT_FALSE(s.network().Overlay().showing);
    EXPECT_FALSE(s.blocker->activeSelf());
    EXPECT_TRUE(s.ads->AdsReady);

    s.tutorial->SetActive(false);
    s.ads->InterserstitalAdsShow();
    EXPECT_TRUE(s.network().Overlay().showing);
}

TEST(AdsManagerPacingTest, AnOpenGateWithNoAdvertLoadedReportsNotAvailableAndStaysOpen) {
    fi::AdNetworkSimulationSettings network;
    network.fillRate = 0.0f;
    AdsScene s(network);
    s.StartAdverts();
    s.OpenGate();
    fi::Log::Clear();
    s.ads->InterserstitalAdsShow();
    EXPECT_EQ(s.LogTexts(), (std::vector<std::string>{"video_ads_available", "ad_type - interstitial",
                                                      "result - not_available", "connection - 1"}));
    EXPECT_FALSE(s.blocker->activeSelf());
    EXPECT_FALSE(s.network().Overlay().showing);
    EXPECT_TRUE(s.ads->AdsReady);
}

TEST(AdsManagerPacingTest, ADisplayFailureHidesTheBlockerReloadsAndKeepsTheGateOpen) {
    AdsScene s;
    s.StartAdverts();
    s.OpenGate();
    s.network().ForceNextDisplayFailure(AdKind::Interstitial, 17);
    s.ads->InterserstitalAdsShow();
    // The blocker goes up with the show call, a frame before the failure is known.
    EXPECT_TRUE(s.blocker->activeSelf());
    fi::Log::Clear();
    s.Frames(1);
    EXPECT_FALSE(s.blocker->activeSelf());
    EXPECT_EQ(s.LogTexts(), (std::vector<std::string>{"video_ads_failed", "ad_type - interstitial", "reason - 17",
                                                      "connection - 1"}));
    EXPECT_TRUE(s.ads->AdsReady);
    // Counts failed loads; a failed display leaves it alone.
    EXPECT_EQ(s.ads->retryAttempt, 0);

    s.Frames(1);  // reloaded at once
    ASSERT_TRUE(s.network().IsInterstitialReady(kInterstitialUnit));
    // Shown without another 60-second wait, since the failed display left the gate open.
    s.ads->InterserstitalAdsShow();
    EXPECT_TRUE(s.network().Overlay().showing);
}

/// Game times at which each failed load of one unit was reported, for `count` failures.
std::vector<double> FailureTimes(AdsScene& s, const int32_t& attempt, int count) {
    std::vector<double> times;
    int32_t seen = attempt;
    s.FramesUntil([&] {
        // The parameter refers to the manager's live counter, so each check sees its current
        // value. A reset to 0 would also be recorded as a failure, so callers must not let a load
        // succeed meanwhile.
        if (attempt != seen) {
            seen = attempt;
            times.push_back(s.scene.time());
        }
        return static_cast<int>(times.size()) >= count;
    });
    return times;
}

TEST(AdsManagerPacingTest, FailedLoadsAreRetriedWithDoublingDelaysUpToSixtyFourSeconds) {
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
        SCOPED_TRACE(kind == AdKind::Interstitial ? "interstitial" : "rewarded");
        fi::AdNetworkSimulationSettings network;
        network.fillRate = 0.0f;
        AdsScene s(network);
        // StartAdverts would not do here: its three extra frames let the first loads be answered,
        // so a failure could pass before FailureTimes starts watching and the count of 8 would no
        // longer match.
        s.StartAndFinishLoading();
        const int32_t& attempt = kind == AdKind::Interstitial ? s.ads->retryAttempt : s.ads->retryAttempt2;

        const std::vector<double> times = FailureTimes(s, attempt, 8);
        ASSERT_EQ(times.size(), 8u);
        EXPECT_EQ(attempt, 8);
        // Eight failures give seven gaps. The delay doubles with each failed attempt until it
        // reaches 64 at the sixth, and the seventh stays there instead of going to 128.
        const double expected[] = {2, 4, 8, 16, 32, 64, 64};
        for (int i = 0; i < 7; ++i)
            EXPECT_NEAR(times[i + 1] - times[i], expected[i], 0.05) << "after failure " << i + 1;

        // A successful load starts the sequence again at 2 seconds.
        s.network().ForceNextLoadToFill(kind);
        // The forced fill is used by the retry already waiting, up to 64 seconds away, and its
        // success clears the counter.
        s.FramesUntil([&] { return attempt == 0; });
        ASSERT_EQ(attempt, 0);
        if (kind == AdKind::Interstitial) {
            s.OpenGate();
            s.network().ForceNextDisplayFailure(AdKind::Interstitial, 1);
            s.ads->InterserstitalAdsShow();  // fails to display, reloads at once, and that load fails
        } else {
            s.network().ForceNextDisplayFailure(AdKind::Rewarded, 1);
            s.network().ShowRewardedAd(kRewardedUnit);
        }
        // The fill rate is still 0 and the forced fill is spent, so the reload after the failed
        // display fails, and its retry fails 2 seconds later.
        const std::vector<double> again = FailureTimes(s, attempt, 2);
        ASSERT_EQ(again.size(), 2u);
        EXPECT_EQ(attempt, 2);
        EXPECT_NEAR(again[1] - again[0], 2.0, 0.05);
    }
}

TEST(AdsManagerPacingTest, AdsInitializeSetsTheFlagsAndKeyAndLoadsBothConfiguredUnits) {
    AdsScene s;
    s.Start();
    s.ads->AgreementNo();
    s.ads->AdsInitialize();
    EXPECT_TRUE(s.network().Configuration().doNotSell);
    EXPECT_TRUE(s.network().Configuration().hasUserConsent);
    EXPECT_EQ(s.network().SdkKey(), fi::testing::kSdkKey);
    s.Frames(3);
    EXPECT_TRUE(s.network().IsInitialized());
    EXPECT_TRUE(s.network().IsInterstitialReady(kInterstitialUnit));
    EXPECT_TRUE(s.network().IsRewardedAdReady(kRewardedUnit));

    s.ads->AgreementNo();
    EXPECT_FALSE(s.network().Configuration().hasUserConsent);
    EXPECT_TRUE(s.network().Configuration().doNotSell);
    s.ads->AgreementYes();
    EXPECT_TRUE(s.network().Configuration().hasUserConsent);
}

TEST(AdsManagerPacingTest, TheSocialPlatformHearsOfTheActivationOnceItIsInitialised) {
    {
        AdsScene s;
        s.scene.Begin();  // the advert manager's object is created: initialisation is asked for
        EXPECT_EQ(s.social().Calls(), std::vector<fi::SocialCall>{fi::SocialCall::Initialize});
        s.Frames(1);  // it finishes, and only then is the activation reported
        EXPECT_EQ(s.social().Calls(),
                  (std::vector<fi::SocialCall>{fi::SocialCall::Initialize, fi::SocialCall::ActivateApp}));
    }
    {
        AdsScene s;
        // Brings the platform up before the manager exists. The tick lets initialisation finish,
        // and clearing the calls leaves only those made afterwards, so a second Initialize would
        // show up.
        s.social().Initialize(nullptr);
        s.social().Tick(0.0f);
        s.social().Clear();
        s.Start();
        EXPECT_EQ(s.social().Calls(), std::vector<fi::SocialCall>{fi::SocialCall::ActivateApp});
    }
}

}  // namespace
}  // namespace fi::testing
