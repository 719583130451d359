#pragma once

#include <cstdint>
#include <string>

namespace fi {

/// What a rewarded advert grants (the game does not read it).
struct AdReward {
    std::string label;
    int32_t amount = 0;
};

/// Callbacks of the advertising network, delivered on the game thread. The names are those of the
/// advert manager's handlers; every one does nothing unless overridden.
class AdsListener {
public:
    virtual ~AdsListener() = default;

    // Interstitial unit.
    virtual void OnInterstitialLoadedEvent(const std::string& adUnitId) {}
    virtual void OnInterstitialFailedEvent(const std::string& adUnitId, int32_t errorCode) {}
    virtual void InterstitialFailedToDisplayEvent(const std::string& adUnitId, int32_t errorCode) {}
    virtual void OnInterstitialDismissedEvent(const std::string& adUnitId) {}

    // Rewarded unit.
    virtual void OnRewardedAdLoadedEvent(const std::string& adUnitId) {}
    virtual void OnRewardedAdFailedEvent(const std::string& adUnitId, int32_t errorCode) {}
    virtual void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int32_t errorCode) {}
    virtual void OnRewardedAdDisplayedEvent(const std::string& adUnitId) {}
    virtual void OnRewardedAdClickedEvent(const std::string& adUnitId) {}
    virtual void OnRewardedAdDismissedEvent(const std::string& adUnitId) {}
    virtual void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward) {}
};

}  // namespace fi
