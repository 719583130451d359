/*
 * Simulates an advertising network on a clock that advances only through Tick. Load and Show never
 * call a listener directly: they change state and put callbacks in `queued_`, which Tick empties
 * through Deliver. Tick first settles due loads, then runs the overlay countdown, then delivers,
 * so whatever those steps raise is reported in the same frame. Until the queued Initialized
 * callback has been delivered, loads and shows are answered with failures.
 */
#include "platform/services/SimulatedAdsService.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace fi {

SimulatedAdsService::SimulatedAdsService(AdNetworkSimulationSettings settings)
    : settings_(settings), random_(settings.seed) {}

// Loads already pending keep the outcome and due time they were given, and forced outcomes stay
// queued; only later decisions use the new settings.
void SimulatedAdsService::SetSettings(const AdNetworkSimulationSettings& settings) {
    settings_ = settings;
    random_ = SplitMix64(settings.seed);
}

void SimulatedAdsService::SetSdkInitializedCallback(std::function<void(const AdsSdkConfiguration&)> callback) {
    initializedCallback_ = std::move(callback);
}

void SimulatedAdsService::InitializeSdk() {
    if (sdkKey_.empty()) {
        Log::Warning("Advertising network: initialisation started without an SDK key; it will not complete");
        return;
    }
    // Set only once a key is present, so a call without a key can be followed by a working one,
    // while repeats queue nothing.
    if (initializationRequested_) return;
    initializationRequested_ = true;
    // The kind and unit are fillers; Deliver handles Initialized before it looks at either.
    Queue(CallbackType::Initialized, AdKind::Interstitial, "");
}

void SimulatedAdsService::UnregisterListener(AdsListener* listener) {
    if (interstitialListener_ == listener) interstitialListener_ = nullptr;
    if (rewardedListener_ == listener) rewardedListener_ = nullptr;
}

bool SimulatedAdsService::IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(AdKind::Interstitial, adUnitId);
}

bool SimulatedAdsService::IsRewardedAdReady(const std::string& adUnitId) const {
    return IsReady(AdKind::Rewarded, adUnitId);
}

bool SimulatedAdsService::IsReady(AdKind kind, const std::string& adUnitId) const {
    auto it = loaded_.find({kind, adUnitId});
    // A unit that was shown keeps its entry with the value false, so the stored flag counts and
    // not just the entry's presence.
    return initialized_ && it != loaded_.end() && it->second;
}

bool SimulatedAdsService::IsLoadPending(AdKind kind, const std::string& adUnitId) const {
    return std::any_of(pendingLoads_.begin(), pendingLoads_.end(),
                       [&](const PendingLoad& load) { return load.kind == kind && load.adUnitId == adUnitId; });
}

void SimulatedAdsService::ForceNextLoadToFill(AdKind kind) { forcedLoads_[kind].push_back({true, 0}); }

void SimulatedAdsService::ForceNextLoadToFail(AdKind kind, std::optional<int32_t> errorCode) {
    // The fallback code is read now, so a later SetSettings does not change it.
    forcedLoads_[kind].push_back({false, errorCode.value_or(settings_.loadErrorCode)});
}

void SimulatedAdsService::ForceNextDisplayFailure(AdKind kind, int32_t errorCode) {
    forcedDisplayFailures_[kind].push_back(errorCode);
}

void SimulatedAdsService::Load(AdKind kind, const std::string& adUnitId) {
    if (!initialized_) {
        Queue(CallbackType::LoadFailed, kind, adUnitId, kAdsErrorNotInitialized);
        return;
    }
    if (IsLoadPending(kind, adUnitId)) return;
    // Pending loads were ruled out above, so a loaded unit gets its answer without a delay and
    // without using up a forced outcome or a random number.
    if (IsReady(kind, adUnitId)) {
        Queue(CallbackType::Loaded, kind, adUnitId);
        return;
    }
    // With now_ at 10 and a delay of 1.5 the load is due at 11.5. A zero or negative delay makes
    // it due at the next Tick.
    PendingLoad load{kind, adUnitId, now_ + std::max(0.0f, settings_.loadDelaySeconds), true, 0};
    std::deque<ForcedLoad>& forced = forcedLoads_[kind];
    // Forced outcomes are used up in the order they were added and draw no random number, so the
    // seeded sequence resumes where it was.
    if (!forced.empty()) {
        load.fills = forced.front().fills;
        load.errorCode = forced.front().errorCode;
        forced.pop_front();
    } else {
        // NextUnit stays below 1, so a rate of 1 always fills and a rate of 0 never does.
        load.fills = random_.NextUnit() < static_cast<double>(settings_.fillRate);
        load.errorCode = settings_.loadErrorCode;
    }
    pendingLoads_.push_back(std::move(load));
}

void SimulatedAdsService::Show(AdKind kind, const std::string& adUnitId) {
    if (!initialized_) {
        Queue(CallbackType::DisplayFailed, kind, adUnitId, kAdsErrorNotInitialized);
        return;
    }
    if (!IsReady(kind, adUnitId)) {
        Queue(CallbackType::DisplayFailed, kind, adUnitId, kAdsErrorNotReady);
        return;
    }
    // Checked before the advert is taken, so a unit refused here stays loaded and can be shown
    // later.
    if (overlay_.showing) {
        Queue(CallbackType::DisplayFailed, kind, adUnitId, kAdsErrorAlreadyShowing);
        return;
    }
    loaded_[{kind, adUnitId}] = false;  // a shown or failed advert is used up either way
    std::deque<int32_t>& failures = forcedDisplayFailures_[kind];
    if (!failures.empty()) {
        Queue(CallbackType::DisplayFailed, kind, adUnitId, failures.front());
        failures.pop_front();
        return;
    }
    overlay_ = AdOverlay{};
    overlay_.showing = true;
    overlay_.kind = kind;
    overlay_.adUnitId = adUnitId;
    overlay_.secondsLeft = std::max(0.0f, settings_.displaySeconds);
    overlay_.canClose = kind == AdKind::Rewarded;
    if (kind == AdKind::Rewarded) Queue(CallbackType::Displayed, kind, adUnitId);
}

bool SimulatedAdsService::Close() {
    if (!overlay_.showing || !overlay_.canClose) return false;
    // With the overlay gone Tick no longer reaches the reward step, so closing a rewarded advert
    // early forfeits the reward.
    overlay_.showing = false;
    Queue(CallbackType::Hidden, overlay_.kind, overlay_.adUnitId);
    return true;
}

bool SimulatedAdsService::Click() {
    if (!overlay_.showing) return false;
    // A click on an interstitial still returns true but queues no callback.
    if (overlay_.kind == AdKind::Rewarded) Queue(CallbackType::Clicked, overlay_.kind, overlay_.adUnitId);
    return true;
}

void SimulatedAdsService::Tick(float dt) {
    // A negative dt counts as zero, so the clock never runs backwards.
    now_ += std::max(0.0f, dt);

    // Loads due by now, in the order they were asked for.
    std::vector<PendingLoad> stillPending;
    for (PendingLoad& load : pendingLoads_) {
        if (load.dueTime > now_) {
            stillPending.push_back(std::move(load));
        } else if (load.fills) {
            loaded_[{load.kind, load.adUnitId}] = true;
            Queue(CallbackType::Loaded, load.kind, load.adUnitId);
        } else {
            Queue(CallbackType::LoadFailed, load.kind, load.adUnitId, load.errorCode);
        }
    }
    pendingLoads_ = std::move(stillPending);

    // The advert on screen plays on.
    if (overlay_.showing && overlay_.secondsLeft > 0.0f) {
        // Clamped at zero: 0.3 seconds left and a dt of 0.5 give 0, and the advert finishes in
        // this same Tick.
        overlay_.secondsLeft = std::max(0.0f, overlay_.secondsLeft - std::max(0.0f, dt));
    }
    if (overlay_.showing && overlay_.secondsLeft <= 0.0f) {
        overlay_.canClose = true;
        // This branch runs every Tick until the advert is closed; rewardGranted keeps the reward
        // to one per showing.
        if (overlay_.kind == AdKind::Rewarded && !overlay_.rewardGranted) {
            overlay_.rewardGranted = true;
            Queue(CallbackType::ReceivedReward, overlay_.kind, overlay_.adUnitId);
        }
    }

    std::vector<Callback> due;
    // Swapping first lets listeners call Load, Show or Close during delivery: their callbacks land
    // in the emptied `queued_` without disturbing this loop.
    due.swap(queued_);
    for (const Callback& callback : due) Deliver(callback);
}

void SimulatedAdsService::Queue(CallbackType type, AdKind kind, const std::string& adUnitId, int32_t errorCode) {
    queued_.push_back(Callback{type, kind, adUnitId, errorCode});
}

void SimulatedAdsService::Deliver(const Callback& callback) {
    if (callback.type == CallbackType::Initialized) {
        // Set before the callback runs, so loads requested inside it are accepted.
        initialized_ = true;
        if (initializedCallback_) initializedCallback_(configuration_);
        return;
    }
    const std::string& unit = callback.adUnitId;
    if (callback.kind == AdKind::Interstitial) {
        // The listener is looked up at delivery, so one unregistered after the event was queued is
        // not called, and the event is dropped.
        AdsListener* listener = interstitialListener_;
        if (listener == nullptr) return;
        switch (callback.type) {
            case CallbackType::Loaded: listener->OnInterstitialLoadedEvent(unit); break;
            case CallbackType::LoadFailed: listener->OnInterstitialFailedEvent(unit, callback.errorCode); break;
            case CallbackType::DisplayFailed:
                listener->InterstitialFailedToDisplayEvent(unit, callback.errorCode);
                break;
            case CallbackType::Hidden: listener->OnInterstitialDismissedEvent(unit); break;
            default: break;  // the interstitial unit reports nothing else
        }
        return;
    }
    AdsListener* listener = rewardedListener_;
    if (listener == nullptr) return;
    switch (callback.type) {
        case CallbackType::Loaded: listener->OnRewardedAdLoadedEvent(unit); break;
        case CallbackType::LoadFailed: listener->OnRewardedAdFailedEvent(unit, callback.errorCode); break;
        case CallbackType::DisplayFailed: listener->OnRewardedAdFailedToDisplayEvent(unit, callback.errorCode); break;
        case CallbackType::Displayed: listener->OnRewardedAdDisplayedEvent(unit); break;
        case CallbackType::Clicked: listener->OnRewardedAdClickedEvent(unit); break;
        case CallbackType::Hidden: listener->OnRewardedAdDismissedEvent(unit); break;
        case CallbackType::ReceivedReward: listener->OnRewardedAdReceivedRewardEvent(unit, AdReward{"coins", 1}); break;
        default: break;
    }
}

}  // namespace fi
