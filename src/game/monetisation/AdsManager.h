#pragma once
// The advert manager: starts the advertising network, keeps one interstitial and one rewarded advert
// loaded (retrying failed loads with back-off), paces interstitials behind a timed gate, and reports
// the game's analytics events.
#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/services/AdsListener.h"
#include "platform/services/AnalyticsService.h"

namespace fi {
class AdsService;
}

class GameController;

class AdsManager : public fi::Behaviour, public fi::AdsListener {
    FI_TYPE(AdsManager)
public:
    GameController* GC = nullptr;
    std::string adUnitId;  // interstitial unit, from the game's settings file
    int32_t retryAttempt = 0;
    std::string adUnitId2;  // rewarded unit, from the game's settings file
    int32_t retryAttempt2 = 0;
    // The current analytics event: whoever reports an event fills both, then calls SendIventVoid().
    std::string eventName;
    fi::AnalyticsParameters parameters;
    std::string reward_ad_placement;
    bool rewardfinish_Bool = false;
    bool AdsReady = false;
    fi::GameObject* ObuchObject = nullptr;
    int32_t Lvl = 0;
    std::string video_ads_watch_result;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Advertising network.
    void AdsInitialize();
    void AgreementYes();
    void AgreementNo();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void LoadInterstitial();
    void LoadRewardedAd();

    // Interstitial pacing.
    void InterserstitalAdsShow();
    void AdsReady30sec();
    void AdsReady40sec();
    void AdsLoading();
    void RewardAdsShow();

    // Analytics.
    void SendIventVoid();
    void LevelFinishAnalitika(int32_t lvl, int32_t trys);
    void AnalitikaLvl(int32_t newlvl);
    void video_ads_watch_Void();

    /// Reporting protocol, steps 1-3: names the current event (logging the name) and gives it a fresh
    /// dictionary of `capacity`; each Add...Parameter appends one entry and logs "key - value".
    void BeginIvent(const std::string& name, size_t capacity);
    void AddIventParameter(const std::string& key, const std::string& value);
    void AddIventParameter(const std::string& key, int32_t value);
    /// 1 when the platform reports the internet reachable by any means, else 0.
    int32_t ConnectionValue() const;

    // Callbacks of the advertising network.
    void OnInterstitialLoadedEvent(const std::string& adUnitId) override;
    void OnInterstitialFailedEvent(const std::string& adUnitId, int32_t errorCode) override;
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, int32_t errorCode) override;
    void OnInterstitialDismissedEvent(const std::string& adUnitId) override;
    void OnRewardedAdLoadedEvent(const std::string& adUnitId) override;
    void OnRewardedAdFailedEvent(const std::string& adUnitId, int32_t errorCode) override;
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int32_t errorCode) override;
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId) override;
    void OnRewardedAdClickedEvent(const std::string& adUnitId) override;
    void OnRewardedAdDismissedEvent(const std::string& adUnitId) override;
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const fi::AdReward& reward) override;

private:
    fi::Routine AdsReady30secIE();
    fi::Routine AdsReady40secIE();
    void RestartPacingTimer(const char* routine);
    static float RetryDelaySeconds(int32_t attempt);

    fi::AdsService* listeningTo_ = nullptr;  // the network its callbacks are registered with
};
