#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/services/AdsListener.h"

namespace fi {

enum class AdKind { Interstitial, Rewarded };

/// Error codes the network reports besides the configured no-fill code.
inline constexpr int32_t kAdsErrorNotInitialized = -1;  ///< load or show before initialisation finished
inline constexpr int32_t kAdsErrorNotReady = -2;        ///< show of a unit with no loaded advert
inline constexpr int32_t kAdsErrorAlreadyShowing = -3;  ///< show while another advert is on screen
inline constexpr int32_t kAdsErrorDisplayFailed = -4;   ///< a display the network could not play (forced by scripts)

/// What the network hands to the initialised callback (the game does not read it).
struct AdsSdkConfiguration {
    bool hasUserConsent = false;
    bool doNotSell = false;
};

/// A full-screen advert on screen, for the renderer to draw over the game.
struct AdOverlay {
    bool showing = false;
    AdKind kind = AdKind::Interstitial;
    std::string adUnitId;
    float secondsLeft = 0.0f;  ///< countdown of the advert's length
    bool canClose = false;     ///< whether Close() ends it now
    bool rewardGranted = false;
};

/// The advertising mediation network as the game uses it. All callbacks are queued and delivered from
/// Tick(), which the engine calls once per frame on the game thread.
class AdsService {
public:
    virtual ~AdsService() = default;

    // Privacy flags, key and initialisation.
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetHasUserConsent(bool hasUserConsent) = 0;
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void SetSdkInitializedCallback(std::function<void(const AdsSdkConfiguration&)> callback) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    /// Who receives the callbacks of each unit kind (nullptr: nobody; callbacks are then dropped).
    virtual void RegisterInterstitialCallbacks(AdsListener* listener) = 0;
    virtual void RegisterRewardedCallbacks(AdsListener* listener) = 0;
    /// Removes the listener wherever it is registered (call before it is destroyed).
    virtual void UnregisterListener(AdsListener* listener) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    /// The advert on screen, if any.
    virtual const AdOverlay& Overlay() const = 0;
    /// The player closes the advert on screen; false if none is showing or it cannot be closed yet.
    virtual bool Close() = 0;
    /// The player taps the advert on screen; false if none is showing.
    virtual bool Click() = 0;

    /// Advances the network by one frame and delivers the callbacks due.
    virtual void Tick(float dt) = 0;
};

}  // namespace fi
