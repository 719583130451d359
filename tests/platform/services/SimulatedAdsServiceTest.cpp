/*
 * Drives the simulated advert network with a hand-made clock and compares the callbacks it sends
 * with an exact transcript. Loading, showing and closing change the service's state, but the
 * listener hears of them only inside a later Tick, so the tests call Tick after each step and
 * check the tick number in front of each line. The fixture owns both the service and the probe
 * that listens to it. Most tests begin with Start, which finishes initialisation and then clears
 * the transcript; those about initialisation itself build the service by hand.
 */
#include "platform/services/SimulatedAdsService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fi::testing {
namespace {

/// Records every callback as one line, with the number of the Tick that delivered it.
class ProbeListener : public AdsListener {
public:
    std::vector<std::string> calls;
    // Raised by the fixture before it ticks the service; Add puts the current value in front of
    // each line.
    int tick = 0;

    void OnInterstitialLoadedEvent(const std::string& id) override { Add("interstitial loaded " + id); }
    void OnInterstitialFailedEvent(const std::string& id, int32_t code) override {
        Add("interstitial load failed " + id + " " + std::to_string(code));
    }
    void InterstitialFailedToDisplayEvent(const std::string& id, int32_t code) override {
        Add("interstitial display failed " + id + " " + std::to_string(code));
    }
    void OnInterstitialDismissedEvent(const std::string& id) override { Add("interstitial hidden " + id); }
    void OnRewardedAdLoadedEvent(const std::string& id) override { Add("rewarded loaded " + id); }
    void OnRewardedAdFailedEvent(const std::string& id, int32_t code) override {
        Add("rewarded load failed " + id + " " + std::to_string(code));
    }
    void OnRewardedAdFailedToDisplayEvent(const std::string& id, int32_t code) override {
        Add("rewarded display failed " + id + " " + std::to_string(code));
    }
    void OnRewardedAdDisplayedEvent(const std::string& id) override { Add("rewarded displayed " + id); }
    void OnRewardedAdClickedEvent(const std::string& id) override { Add("rewarded clicked " + id); }
    void OnRewardedAdDismissedEvent(const std::string& id) override { Add("rewarded hidden " + id); }
    void OnRewardedAdReceivedRewardEvent(const std::string& id, const AdReward&) override {
        Add("rewarded reward " + id);
    }

private:
    void Add(std::string line) { calls.push_back("tick " + std::to_string(tick) + ": " + line); }
};

// Two different unit ids, so a line in the transcript shows which unit it is about. Ids need no
// special shape: the fill rate test uses names like unit0.
const std::string kInterstitial = "0123456789abcdef";
const std::string kRewarded = "fedcba9876543210";

class SimulatedAdsServiceTest : public ::testing::Test {
protected:
    /// A network that has finished initialising, with the probe registered for both units.
    void Start(AdNetworkSimulationSettings settings) {
        // Replaces the service of an earlier Start, so a test can call this several times and each
        // run begins with a fresh network and its seed.
        ads = std::make_unique<SimulatedAdsService>(settings);
        ads->SetSdkKey("key");
        ads->SetSdkInitializedCallback([this](const AdsSdkConfiguration&) { ++initializedCalls; });
        ads->RegisterInterstitialCallbacks(&probe);
        ads->RegisterRewardedCallbacks(&probe);
        ads->InitializeSdk();
        // Initialisation completes on a Tick of no length, so no simulated time has passed when
        // the test proper begins.
        Tick(0.0f);
        ASSERT_TRUE(ads->IsInitialized());
        probe.calls.clear();
        // Makes the first Tick of the test itself tick 1.
        probe.tick = 0;
    }

    void Tick(float dt) {
        // Counted before the service runs, so callbacks delivered by this Tick carry its own
        // number.
        ++probe.tick;
        ads->Tick(dt);
    }

    // With the defaults a load reports at the next Tick and an advert runs for five seconds.
    AdNetworkSimulationSettings Settings(float fillRate, float loadDelay = 0.0f, float display = 5.0f) {
        AdNetworkSimulationSettings settings;
        settings.fillRate = fillRate;
        settings.loadDelaySeconds = loadDelay;
        settings.displaySeconds = display;
        settings.loadErrorCode = 204;
        // A fixed seed makes the random fills the same on every run, so the range checks on them
        // cannot fail now and then.
        settings.seed = 42;
        return settings;
    }

    // Declared before the service, so it is destroyed after it; the service holds a pointer to
    // this object.
    ProbeListener probe;
    std::unique_ptr<SimulatedAdsService> ads;
    // Start does not reset this count.
    int initializedCalls = 0;
};

TEST_F(SimulatedAdsServiceTest, CallbacksArriveOnlyInTick) {
    ads = std::make_unique<SimulatedAdsService>(Settings(1.0f));
    ads->SetSdkKey("key");
    // Registers and loads from inside the callback. The load has to wait for the following Tick,
    // even though its delay is zero.
    ads->SetSdkInitializedCallback([this](const AdsSdkConfiguration&) {
        ++initializedCalls;
        ads->RegisterInterstitialCallbacks(&probe);
        ads->LoadInterstitial(kInterstitial);
    });
    ads->InitializeSdk();
    EXPECT_EQ(initializedCalls, 0);
    EXPECT_FALSE(ads->IsInitialized());

    Tick(0.02f);
    EXPECT_EQ(initializedCalls, 1);
    EXPECT_TRUE(probe.calls.empty()) << "a load asked for inside a callback reports at the next Tick";

    Tick(0.02f);
    EXPECT_EQ(probe.calls, std::vector<std::string>{"tick 2: interstitial loaded " + kInterstitial});
    EXPECT_TRUE(ads->IsInterstitialReady(kInterstitial));

    ads->ShowInterstitial(kInterstitial);
    // 300 ticks of 0.02 make 6 seconds, past the 5 second display time, so Close is allowed. They
    // bring the count to 302, which puts the hidden callback on tick 303.
    for (int i = 0; i < 300; ++i) Tick(0.02f);
    ASSERT_TRUE(ads->Close());
    EXPECT_EQ(probe.calls.size(), 1u) << "the hidden callback waits for the next Tick";
    Tick(0.02f);
    EXPECT_EQ(probe.calls.back(), "tick 303: interstitial hidden " + kInterstitial);
    EXPECT_EQ(initializedCalls, 1);
}

TEST_F(SimulatedAdsServiceTest, FillRateDecidesEveryLoad) {
    struct Case {
        float fillRate;
        size_t minimumFills, maximumFills;
    };
    // Rates 0 and 1 must be exact. At 0.5 the mean is 100 fills of 200 with a standard deviation
    // of about 7, so 70 to 130 leaves over four deviations on each side.
    for (Case c : {Case{0.0f, 0, 0}, Case{1.0f, 200, 200}, Case{0.5f, 70, 130}}) {
        Start(Settings(c.fillRate));
        size_t fills = 0, failures = 0;
        for (int i = 0; i < 200; ++i) {
            // A new unit each time, so an advert left ready by an earlier round cannot be counted
            // as a fill of this one.
            const std::string unit = "unit" + std::to_string(i);
            ads->LoadInterstitial(unit);
            Tick(0.02f);
            if (ads->IsInterstitialReady(unit)) ++fills;
        }
        for (const std::string& call : probe.calls) {
            if (call.find("load failed") != std::string::npos) {
                ++failures;
                EXPECT_NE(call.find(" 204"), std::string::npos) << call;
            }
        }
        EXPECT_GE(fills, c.minimumFills) << "fill rate " << c.fillRate;
        EXPECT_LE(fills, c.maximumFills) << "fill rate " << c.fillRate;
        // Fills are counted from the ready state and failures from the callbacks, so a load that
        // did neither or both would upset the sum.
        EXPECT_EQ(fills + failures, 200u) << "every load reports exactly once";
    }
}

TEST_F(SimulatedAdsServiceTest, LoadReportsAfterItsDelay) {
    Start(Settings(1.0f, 2.0f));
    ads->LoadRewardedAd(kRewarded);
    // Three half seconds make 1.5, short of the 2 second delay; the fourth reaches it exactly,
    // hence tick 4.
    for (int i = 0; i < 3; ++i) Tick(0.5f);
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_FALSE(ads->IsRewardedAdReady(kRewarded));
    Tick(0.5f);
    EXPECT_EQ(probe.calls, std::vector<std::string>{"tick 4: rewarded loaded " + kRewarded});
    EXPECT_TRUE(ads->IsRewardedAdReady(kRewarded));
}

TEST_F(SimulatedAdsServiceTest, SecondLoadWhileOneIsPendingIsIgnored) {
    Start(Settings(1.0f, 1.0f));
    ads->LoadInterstitial(kInterstitial);
    Tick(0.5f);
    ads->LoadInterstitial(kInterstitial);
    // The first load is due at 1.0 second, on tick 2. Had the second been accepted at 0.5, it
    // would be due at 1.5, on tick 3, so running on to tick 5 would reveal it.
    for (int i = 0; i < 4; ++i) Tick(0.5f);
    EXPECT_EQ(probe.calls, std::vector<std::string>{"tick 2: interstitial loaded " + kInterstitial});
}

TEST_F(SimulatedAdsServiceTest, RewardIsGrantedOnlyWhenWatchedToTheEnd) {
    Start(Settings(1.0f, 0.0f, 3.0f));

    // Closed after one of three seconds: no reward.
    ads->LoadRewardedAd(kRewarded);
    Tick(0.5f);
    ads->ShowRewardedAd(kRewarded);
    // The overlay changes at once, while the displayed callback waits for the next Tick.
    EXPECT_TRUE(ads->Overlay().showing);
    EXPECT_EQ(ads->Overlay().kind, AdKind::Rewarded);
    EXPECT_FALSE(ads->IsRewardedAdReady(kRewarded)) << "the shown advert is used up";
    Tick(1.0f);
    EXPECT_FLOAT_EQ(ads->Overlay().secondsLeft, 2.0f);
    // A rewarded advert can be closed before its time is up, unlike an interstitial; what is lost
    // is the reward.
    ASSERT_TRUE(ads->Close());
    EXPECT_FALSE(ads->Overlay().showing);
    // A Tick of no length is enough to deliver the hidden callback, here as tick 3.
    Tick(0.0f);

    // Watched to the end: reward, then hidden when closed.
    ads->LoadRewardedAd(kRewarded);
    Tick(0.5f);
    ads->ShowRewardedAd(kRewarded);
    // Two steps of 1.5 use up the 3 seconds, so the reward comes with the second one, on tick 6.
    Tick(1.5f);
    Tick(1.5f);
    EXPECT_TRUE(ads->Overlay().rewardGranted);
    // The advert stays open after its end until it is closed. Ticks 7 to 9 must not bring a second
    // reward, and the hidden callback follows on tick 10.
    for (int i = 0; i < 3; ++i) Tick(1.0f);
    ASSERT_TRUE(ads->Close());
    Tick(0.0f);

    EXPECT_EQ(probe.calls, (std::vector<std::string>{
                               "tick 1: rewarded loaded " + kRewarded,
                               "tick 2: rewarded displayed " + kRewarded,
                               "tick 3: rewarded hidden " + kRewarded,
                               "tick 4: rewarded loaded " + kRewarded,
                               "tick 5: rewarded displayed " + kRewarded,
                               "tick 6: rewarded reward " + kRewarded,
                               "tick 10: rewarded hidden " + kRewarded,
                           }));
}

TEST_F(SimulatedAdsServiceTest, InterstitialClosesOnlyAfterItsCountdown) {
    Start(Settings(1.0f, 0.0f, 2.0f));
    ads->LoadInterstitial(kInterstitial);
    Tick(0.1f);
    ads->ShowInterstitial(kInterstitial);
    Tick(1.0f);
    EXPECT_FALSE(ads->Overlay().canClose);
    // Refused with one of the two seconds still to go; the refusal leaves the advert on screen.
    EXPECT_FALSE(ads->Close());
    EXPECT_TRUE(ads->Overlay().showing);
    Tick(1.0f);
    EXPECT_TRUE(ads->Overlay().canClose);
    EXPECT_TRUE(ads->Close());
    EXPECT_FALSE(ads->Close()) << "nothing left to close";
    Tick(0.1f);
    // Tick 1 delivered the load and ticks 2 and 3 ran the countdown, so the close is heard on tick
    // 4.
    EXPECT_EQ(probe.calls.back(), "tick 4: interstitial hidden " + kInterstitial);
}

TEST_F(SimulatedAdsServiceTest, SameSeedAndCallsGiveTheSameCallbacks) {
    // Returns a copy of the transcript, which is needed because the next Start clears the probe's
    // own.
    auto run = [this](uint64_t seed) {
        AdNetworkSimulationSettings settings = Settings(0.5f, 0.3f);
        settings.seed = seed;
        Start(settings);
        for (int i = 0; i < 64; ++i) {
            ads->LoadInterstitial(kInterstitial);
            ads->LoadRewardedAd(kRewarded);
            // 20 ticks of 0.02 make 0.4 seconds, enough for the 0.3 second load delay.
            for (int t = 0; t < 20; ++t) Tick(0.02f);
            if (ads->IsInterstitialReady(kInterstitial)) ads->ShowInterstitial(kInterstitial);
            // 6 seconds, past the 5 second display, so Close succeeds if an interstitial was
            // shown. If none was, it returns false and the round simply goes on.
            for (int t = 0; t < 300; ++t) Tick(0.02f);
            ads->Close();
            Tick(0.02f);
        }
        return probe.calls;
    };
    const std::vector<std::string> first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(SimulatedAdsServiceTest, ForcedOutcomesOverrideTheFillRate) {
    Start(Settings(1.0f));
    // Applies to one load only: the fill rate is 1, so the second load below fills.
    ads->ForceNextLoadToFail(AdKind::Interstitial, 7);
    ads->LoadInterstitial(kInterstitial);
    Tick(0.1f);
    ads->LoadInterstitial(kInterstitial);
    Tick(0.1f);
    ads->ForceNextDisplayFailure(AdKind::Interstitial, 3);
    ads->ShowInterstitial(kInterstitial);
    EXPECT_FALSE(ads->Overlay().showing);
    Tick(0.1f);
    // The forced failure used up the loaded advert, so this second attempt fails with the not
    // ready code.
    ads->ShowInterstitial(kInterstitial);
    Tick(0.1f);

    // With a fill rate of 0, the rewarded load can fill only because it is forced to.
    ads->SetSettings(Settings(0.0f));
    ads->ForceNextLoadToFill(AdKind::Rewarded);
    ads->LoadRewardedAd(kRewarded);
    Tick(0.1f);

    EXPECT_EQ(probe.calls, (std::vector<std::string>{
                               "tick 1: interstitial load failed " + kInterstitial + " 7",
                               "tick 2: interstitial loaded " + kInterstitial,
                               "tick 3: interstitial display failed " + kInterstitial + " 3",
                               "tick 4: interstitial display failed " + kInterstitial + " " +
                                   std::to_string(kAdsErrorNotReady),
                               "tick 5: rewarded loaded " + kRewarded,
                           }));
}

TEST_F(SimulatedAdsServiceTest, NothingLoadsBeforeInitialisationOrWithoutAKey) {
    ads = std::make_unique<SimulatedAdsService>(Settings(1.0f));
    ads->RegisterInterstitialCallbacks(&probe);
    ads->SetSdkInitializedCallback([this](const AdsSdkConfiguration&) { ++initializedCalls; });
    // A load before initialisation is not kept for later; it fails with its own code, and that
    // report too waits for a Tick.
    ads->LoadInterstitial(kInterstitial);
    ads->InitializeSdk();  // no key
    // Ten seconds without a key must not finish the initialisation, and must not repeat the load
    // failure.
    for (int i = 0; i < 10; ++i) Tick(1.0f);
    EXPECT_EQ(initializedCalls, 0);
    EXPECT_FALSE(ads->IsInitialized());
    EXPECT_EQ(probe.calls, std::vector<std::string>{"tick 1: interstitial load failed " + kInterstitial + " " +
                                                    std::to_string(kAdsErrorNotInitialized)});
}

TEST_F(SimulatedAdsServiceTest, UnregisteredListenerHearsNothingMore) {
    Start(Settings(1.0f));
    ads->LoadInterstitial(kInterstitial);
    // The load is still pending here. Unregistering silences its callback but does not cancel it,
    // so the advert becomes ready all the same.
    ads->UnregisterListener(&probe);
    Tick(0.1f);
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_TRUE(ads->IsInterstitialReady(kInterstitial));
}

TEST_F(SimulatedAdsServiceTest, ConsentFlagsReachTheInitialisedConfiguration) {
    ads = std::make_unique<SimulatedAdsService>(Settings(1.0f));
    AdsSdkConfiguration seen;
    ads->SetSdkInitializedCallback([&](const AdsSdkConfiguration& configuration) { seen = configuration; });
    // The flags are set before InitializeSdk, and the configuration handed to the callback has to
    // carry both.
    ads->SetDoNotSell(true);
    ads->SetHasUserConsent(true);
    ads->SetSdkKey("key");
    ads->InitializeSdk();
    Tick(0.0f);
    EXPECT_TRUE(seen.doNotSell);
    EXPECT_TRUE(seen.hasUserConsent);
}

}  // namespace
}  // namespace fi::testing
