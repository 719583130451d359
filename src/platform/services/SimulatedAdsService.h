#pragma once

#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/services/AdNetworkSimulationSettings.h"
#include "platform/services/AdsService.h"
#include "platform/services/SplitMix64.h"

namespace fi {

/// The built-in advertising network: loads fill by a seeded chance after a delay, a shown advert is an
/// overlay with a countdown, and every outcome can be forced by tests and scripts. Deterministic: the same
/// settings, calls and frame times give the same callbacks in the same frames.
///
/// Rules it follows:
/// - InitializeSdk() with a key completes at the next Tick (the initialised callback); with an empty key
///   it never completes. Loads and shows before that fail with kAdsErrorNotInitialized.
/// - A load is decided when requested (forced outcome first, else the fill rate) and reported
///   loadDelaySeconds later. A load while one is pending for that unit is ignored; a load of a unit that is
///   already loaded reports loaded again.
/// - Show() takes the loaded advert; a rewarded one reports displayed. The countdown runs in Tick; when it
///   reaches 0 the advert can be closed and a rewarded one grants its reward. A rewarded advert can be
///   closed at any time (without reward before the end); an interstitial only after the countdown.
/// - Callbacks raised while callbacks are delivered wait for the next Tick.
class SimulatedAdsService : public AdsService {
public:
    explicit SimulatedAdsService(AdNetworkSimulationSettings settings = {});

    void SetDoNotSell(bool doNotSell) override { configuration_.doNotSell = doNotSell; }
    void SetHasUserConsent(bool hasUserConsent) override { configuration_.hasUserConsent = hasUserConsent; }
    void SetSdkKey(const std::string& sdkKey) override { sdkKey_ = sdkKey; }
    void SetSdkInitializedCallback(std::function<void(const AdsSdkConfiguration&)> callback) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }

    void RegisterInterstitialCallbacks(AdsListener* listener) override { interstitialListener_ = listener; }
    void RegisterRewardedCallbacks(AdsListener* listener) override { rewardedListener_ = listener; }
    void UnregisterListener(AdsListener* listener) override;

    void LoadInterstitial(const std::string& adUnitId) override { Load(AdKind::Interstitial, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override { Show(AdKind::Interstitial, adUnitId); }

    void LoadRewardedAd(const std::string& adUnitId) override { Load(AdKind::Rewarded, adUnitId); }
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override { Show(AdKind::Rewarded, adUnitId); }

    const AdOverlay& Overlay() const override { return overlay_; }
    bool Close() override;
    bool Click() override;

    void Tick(float dt) override;

    // Settings and forced outcomes, for tests and the headless runner's scripts.
    const AdNetworkSimulationSettings& Settings() const { return settings_; }
    /// Replaces the settings and restarts the fill decisions from the new seed.
    void SetSettings(const AdNetworkSimulationSettings& settings);
    /// The next load of this kind finds an advert, whatever the fill rate.
    void ForceNextLoadToFill(AdKind kind);
    /// The next load of this kind fails, with the given code or else the settings' code.
    void ForceNextLoadToFail(AdKind kind, std::optional<int32_t> errorCode = std::nullopt);
    /// The next show of this kind fails to display with this code.
    void ForceNextDisplayFailure(AdKind kind, int32_t errorCode);
    const AdsSdkConfiguration& Configuration() const { return configuration_; }
    const std::string& SdkKey() const { return sdkKey_; }
    /// Callbacks waiting for the next Tick.
    size_t PendingCallbackCount() const { return queued_.size(); }
    /// Game time seen through Tick, in seconds.
    double Now() const { return now_; }

private:
    enum class CallbackType {
        Initialized,
        Loaded,
        LoadFailed,
        DisplayFailed,
        Displayed,
        Clicked,
        Hidden,
        ReceivedReward,
    };
    struct Callback {
        CallbackType type;
        AdKind kind;
        std::string adUnitId;
        int32_t errorCode = 0;
    };
    struct PendingLoad {
        AdKind kind;
        std::string adUnitId;
        double dueTime;
        bool fills;
        int32_t errorCode;
    };
    struct ForcedLoad {
        bool fills;
        int32_t errorCode;
    };
    using UnitKey = std::pair<AdKind, std::string>;

    void Load(AdKind kind, const std::string& adUnitId);
    void Show(AdKind kind, const std::string& adUnitId);
    bool IsReady(AdKind kind, const std::string& adUnitId) const;
    bool IsLoadPending(AdKind kind, const std::string& adUnitId) const;
    void Queue(CallbackType type, AdKind kind, const std::string& adUnitId, int32_t errorCode = 0);
    void Deliver(const Callback& callback);

    AdNetworkSimulationSettings settings_;
    SplitMix64 random_;
    AdsSdkConfiguration configuration_;
    std::string sdkKey_;
    std::function<void(const AdsSdkConfiguration&)> initializedCallback_;
    bool initializationRequested_ = false;
    bool initialized_ = false;

    AdsListener* interstitialListener_ = nullptr;
    AdsListener* rewardedListener_ = nullptr;

    double now_ = 0.0;
    std::vector<PendingLoad> pendingLoads_;
    std::map<UnitKey, bool> loaded_;
    std::map<AdKind, std::deque<ForcedLoad>> forcedLoads_;
    std::map<AdKind, std::deque<int32_t>> forcedDisplayFailures_;
    AdOverlay overlay_;
    std::vector<Callback> queued_;
};

}  // namespace fi
