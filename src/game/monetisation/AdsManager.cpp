/*
 * Shows interstitial adverts at a limited pace, keeps a rewarded one loading, and reports both to
 * analytics. AdsInitialize sets consent, starts the network and the first pacing wait; once the
 * network is up, this object registers for its events and requests the first adverts. From then on
 * those events drive the cycle: a failed load is retried later, and an advert that closed or could
 * not be displayed leads to the next load. AdsReady is the gate that the timers open and
 * InterserstitalAdsShow checks. Analytics events share eventName and parameters, so each must be
 * begun, filled and sent before another begins.
 */
#include "game/monetisation/AdsManager.h"

#include <algorithm>
#include <cmath>

#include "game/flow/GameController.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/services/Services.h"

FI_DEFINE_TYPE(AdsManager)

namespace {
constexpr float kPacingSeconds = 60.0f;        // after start-up and after every interstitial
constexpr float kRewardPacingSeconds = 40.0f;  // after a rewarded advert that granted its reward
constexpr int32_t kMaxRetryExponent = 6;       // retries wait at most 2^6 = 64 seconds
}  // namespace

void AdsManager::Reflect(fi::TypeBuilder<AdsManager>& t) {
    t.state("GC", &AdsManager::GC)
        .state("adUnitId", &AdsManager::adUnitId)
        .state("retryAttempt", &AdsManager::retryAttempt)
        .state("adUnitId2", &AdsManager::adUnitId2)
        .state("retryAttempt2", &AdsManager::retryAttempt2)
        .state("eventName", &AdsManager::eventName)
        .field("reward_ad_placement", &AdsManager::reward_ad_placement)
        .state("rewardfinish_Bool", &AdsManager::rewardfinish_Bool)
        .state("AdsReady", &AdsManager::AdsReady)
        .field("ObuchObject", &AdsManager::ObuchObject)
        .state("Lvl", &AdsManager::Lvl)
        .state("video_ads_watch_result", &AdsManager::video_ads_watch_result)
        .op("AdsInitialize", &AdsManager::AdsInitialize)
        .op("AgreementYes", &AdsManager::AgreementYes)
        .op("AgreementNo", &AdsManager::AgreementNo)
        .op("InitializeInterstitialAds", &AdsManager::InitializeInterstitialAds)
        .op("InitializeRewardedAds", &AdsManager::InitializeRewardedAds)
        .op("LoadInterstitial", &AdsManager::LoadInterstitial)
        .op("LoadRewardedAd", &AdsManager::LoadRewardedAd)
        .op("InterserstitalAdsShow", &AdsManager::InterserstitalAdsShow)
        .op("AdsReady30sec", &AdsManager::AdsReady30sec)
        .op("AdsReady40sec", &AdsManager::AdsReady40sec)
        .op("AdsLoading", &AdsManager::AdsLoading)
        .op("RewardAdsShow", &AdsManager::RewardAdsShow)
        .op("SendIventVoid", &AdsManager::SendIventVoid)
        .op("AnalitikaLvl", &AdsManager::AnalitikaLvl)
        .op("video_ads_watch_Void", &AdsManager::video_ads_watch_Void)
        .routine("AdsReady30secIE", &AdsManager::AdsReady30secIE)
        .routine("AdsReady40secIE", &AdsManager::AdsReady40secIE);
}

namespace {
fi::Services* ServicesOf(const fi::Component& c) { return c.scene() ? c.scene()->services : nullptr; }

// Gives null when the scene has no services or the services have no advertising, and callers check
// for it.
fi::AdsService* AdsOf(const fi::Component& c) {
    fi::Services* s = ServicesOf(c);
    return s ? s->ads.get() : nullptr;
}
}  // namespace

// ------------------------------------------------------------------------------------ lifecycle

void AdsManager::Awake() {
    fi::Services* services = ServicesOf(*this);
    if (!services) return;
    // The unit identifiers are settings of the build, never scene content.
    adUnitId = services->settings.interstitialAdUnitId;
    adUnitId2 = services->settings.rewardedAdUnitId;

    // The social platform hears of every activation of the game, once it is initialised.
    if (!services->social) return;
    // The callback captures the service and not this behaviour, so it does not depend on this
    // object still existing when initialisation ends.
    fi::SocialService* social = services->social.get();
    if (social->IsInitialized())
        social->ActivateApp();
    else
        social->Initialize([social] { social->ActivateApp(); });
}

// The controller is looked up on the same object. If there is none, adverts still run, but without
// the input blocker.
void AdsManager::Start() { GC = gameObject()->GetComponent<GameController>(); }

// The network was given this object as a listener and a callback that captures `this`. Both are
// withdrawn here, so it does not call into a destroyed object; a null listeningTo_ means there is
// nothing to withdraw.
void AdsManager::OnDestroy() {
    if (!listeningTo_) return;
    listeningTo_->UnregisterListener(this);
    listeningTo_->SetSdkInitializedCallback(nullptr);
    listeningTo_ = nullptr;
}

// ------------------------------------------------------------------------------------ network

void AdsManager::AdsInitialize() {
    fi::AdsService* ads = AdsOf(*this);
    if (ads) {
        // The privacy flags, the callback and the key are all set before InitializeSdk, so they
        // are in place even if initialisation finishes during that call.
        ads->SetDoNotSell(true);
        AgreementYes();
        ads->SetSdkInitializedCallback([this](const fi::AdsSdkConfiguration&) {
            InitializeInterstitialAds();
            InitializeRewardedAds();
        });
        listeningTo_ = ads;
        ads->SetSdkKey(ServicesOf(*this)->settings.sdkKey);
        ads->InitializeSdk();
    } else {
        fi::Log::Warning("AdsManager on '" + gameObject()->name + "': no advertising network to start");
    }
    // The wait starts without a network too. InterserstitalAdsShow then reports "not_available"
    // and stops.
    AdsReady30sec();
}

void AdsManager::AgreementYes() {
    if (fi::AdsService* ads = AdsOf(*this)) ads->SetHasUserConsent(true);
}

void AdsManager::AgreementNo() {
    if (fi::AdsService* ads = AdsOf(*this)) ads->SetHasUserConsent(false);
}

void AdsManager::InitializeInterstitialAds() {
    if (fi::AdsService* ads = AdsOf(*this)) {
        // Registered before the first load, so that load's result is not missed.
        ads->RegisterInterstitialCallbacks(this);
        listeningTo_ = ads;
    }
    LoadInterstitial();
}

void AdsManager::InitializeRewardedAds() {
    if (fi::AdsService* ads = AdsOf(*this)) {
        ads->RegisterRewardedCallbacks(this);
        listeningTo_ = ads;
    }
    LoadRewardedAd();
}

// Also run by name through Invoke after a failed load, so a rename has to reach that string as
// well. The same holds for LoadRewardedAd.
void AdsManager::LoadInterstitial() {
    if (fi::AdsService* ads = AdsOf(*this)) ads->LoadInterstitial(adUnitId);
}

void AdsManager::LoadRewardedAd() {
    if (fi::AdsService* ads = AdsOf(*this)) ads->LoadRewardedAd(adUnitId2);
}

// Doubles with each failure in a row: attempt 1 waits 2 seconds, attempt 3 waits 8, and attempt 6
// and later ones wait 64.
float AdsManager::RetryDelaySeconds(int32_t attempt) {
    return static_cast<float>(std::pow(2.0, std::min(kMaxRetryExponent, attempt)));
}

// ------------------------------------------------------------------------------------ pacing

void AdsManager::InterserstitalAdsShow() {
    if (!AdsReady) return;
    // While this object is visible no advert is shown, and the attempt is not reported either.
    if (ObuchObject && ObuchObject->activeInHierarchy()) return;

    fi::AdsService* ads = AdsOf(*this);
    const bool ready = ads && ads->IsInterstitialReady(adUnitId);
    // Sent for every attempt that passes the gate, whether or not an advert is loaded, so the
    // result parameter tells the two apart.
    BeginIvent("video_ads_available", 3);
    AddIventParameter("ad_type", "interstitial");
    AddIventParameter("result", ready ? "success" : "not_available");
    AddIventParameter("connection", ConnectionValue());
    SendIventVoid();

    // Nothing loaded: the gate stays open, so the next moment tries again.
    if (!ads || !ads->IsInterstitialReady(adUnitId)) return;

    BeginIvent("video_ads_started", 3);
    AddIventParameter("ad_type", "interstitial");
    AddIventParameter("result", ads->IsInterstitialReady(adUnitId) ? "start" : "not_available");
    AddIventParameter("connection", ConnectionValue());
    SendIventVoid();

    // The blocker goes up before the advert, so it is already there for whichever event takes it
    // down: the dismissal or the failure to display.
    if (GC) GC->ReklamaStart();
    ads->ShowInterstitial(adUnitId);
}

// The wait is kPacingSeconds, 60 seconds, not the figure in the name.
void AdsManager::AdsReady30sec() { RestartPacingTimer("AdsReady30secIE"); }

void AdsManager::AdsReady40sec() { RestartPacingTimer("AdsReady40secIE"); }

// Loads nothing: it closes the gate and starts the 60-second wait again.
void AdsManager::AdsLoading() { AdsReady30sec(); }

void AdsManager::RewardAdsShow() {}

void AdsManager::RestartPacingTimer(const char* routine) {
    // At most one timer runs: the gate opens at the end of the one started last.
    StopCoroutine("AdsReady30secIE");
    // Both are stopped because either may be running. If an interstitial closes at 0 seconds and a
    // rewarded advert pays out and closes at 30, the gate should open at 70; the first timer, left
    // running, would open it at 60.
    StopCoroutine("AdsReady40secIE");
    AdsReady = false;
    StartCoroutine(routine);
}

fi::Routine AdsManager::AdsReady30secIE() {
    co_await fi::WaitSeconds(kPacingSeconds);
    AdsReady = true;
}

fi::Routine AdsManager::AdsReady40secIE() {
    co_await fi::WaitSeconds(kRewardPacingSeconds);
    AdsReady = true;
}

// ------------------------------------------------------------------------------------ interstitial callbacks

void AdsManager::OnInterstitialLoadedEvent(const std::string&) { retryAttempt = 0; }

void AdsManager::OnInterstitialFailedEvent(const std::string&, int32_t) {
    // Counted before the delay is worked out, so the first failure waits 2 seconds and the second
    // 4. A successful load sets the count back to 0.
    retryAttempt += 1;
    Invoke("LoadInterstitial", RetryDelaySeconds(retryAttempt));
}

void AdsManager::InterstitialFailedToDisplayEvent(const std::string&, int32_t errorCode) {
    // The pacing wait is not restarted here, so the gate stays open and the next moment can try
    // again with the advert loaded below.
    if (GC) GC->ReklamaStop();
    BeginIvent("video_ads_failed", 3);
    AddIventParameter("ad_type", "interstitial");
    AddIventParameter("reason", errorCode);
    AddIventParameter("connection", ConnectionValue());
    SendIventVoid();
    LoadInterstitial();
}

void AdsManager::OnInterstitialDismissedEvent(const std::string&) {
    // The 60 seconds run from the closing of the advert, so its own length is not taken off the
    // pause.
    AdsReady30sec();
    if (GC) GC->ReklamaStop();
    LoadInterstitial();
    BeginIvent("video_ads_watch", 3);
    AddIventParameter("ad_type", "interstitial");
    AddIventParameter("result", "watched");
    AddIventParameter("connection", ConnectionValue());
    SendIventVoid();
    video_ads_watch_result = "";
}

// ------------------------------------------------------------------------------------ rewarded callbacks

void AdsManager::OnRewardedAdLoadedEvent(const std::string&) { retryAttempt2 = 0; }

void AdsManager::OnRewardedAdFailedEvent(const std::string&, int32_t) {
    // Counted apart from the interstitial's failures, so trouble with one kind does not lengthen
    // the waits of the other.
    retryAttempt2 += 1;
    Invoke("LoadRewardedAd", RetryDelaySeconds(retryAttempt2));
}

void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, int32_t errorCode) {
    if (GC) GC->ReklamaStop();
    BeginIvent("video_ads_failed", 4);
    AddIventParameter("ad_type", "rewarded");
    AddIventParameter("placement", reward_ad_placement);
    AddIventParameter("reason", errorCode);
    AddIventParameter("connection", ConnectionValue());
    SendIventVoid();
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdDisplayedEvent(const std::string&) {}

void AdsManager::OnRewardedAdClickedEvent(const std::string&) {}

void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const fi::AdReward&) {
    // Only noted here. OnRewardedAdDismissedEvent acts on it, so this event has to arrive before
    // the dismissal to count.
    rewardfinish_Bool = true;
    video_ads_watch_result = "watched";
}

void AdsManager::OnRewardedAdDismissedEvent(const std::string&) {
    if (GC) GC->ReklamaStop();
    // Only a granted reward restarts the pacing, with the 40-second wait. Closing early leaves the
    // gate or a running timer as it was.
    if (rewardfinish_Bool)
        AdsReady40sec();
    else
        video_ads_watch_result = "canceled";
    // Cleared for the next advert, which would otherwise count as rewarded even if closed early.
    rewardfinish_Bool = false;
    LoadRewardedAd();
    // Comes after the result is settled above, since the report reads it and then clears it.
    video_ads_watch_Void();
}

void AdsManager::video_ads_watch_Void() {
    BeginIvent("video_ads_watch", 5);
    AddIventParameter("ad_type", "rewarded");
    AddIventParameter("placement", reward_ad_placement);
    AddIventParameter("lvl", Lvl);
    AddIventParameter("result", video_ads_watch_result);
    AddIventParameter("connection", ConnectionValue());
    SendIventVoid();
    video_ads_watch_result = "";
}

// ------------------------------------------------------------------------------------ analytics

void AdsManager::BeginIvent(const std::string& name, size_t capacity) {
    eventName = name;
    fi::Log::Info(name);
    // A fresh dictionary for every event: the previous one is replaced, never reused.
    parameters = fi::AnalyticsParameters();
    // The capacity only reserves room; it does not limit how many parameters can follow.
    parameters.reserve(capacity);
}

void AdsManager::AddIventParameter(const std::string& key, const std::string& value) {
    parameters.push_back(fi::AnalyticsParameter{key, value});
    fi::Log::Info(key + " - " + value);
}

void AdsManager::AddIventParameter(const std::string& key, int32_t value) {
    // The event carries the value as a number; only the log line turns it into text.
    parameters.push_back(fi::AnalyticsParameter{key, value});
    fi::Log::Info(key + " - " + fi::FormatInt(value));
}

int32_t AdsManager::ConnectionValue() const {
    fi::Services* services = ServicesOf(*this);
    if (!services || !services->application) return 0;
    // Any kind of connection counts as 1. The answer is 0 when offline and also when there is no
    // application service to ask.
    return services->application->InternetReachability() == fi::NetworkReachability::NotReachable ? 0 : 1;
}

void AdsManager::SendIventVoid() {
    // Sent only from phones; everywhere else the event is built and logged, and that is all.
    fi::Services* services = ServicesOf(*this);
    if (!services || !services->application || !services->analytics) return;
    const fi::RuntimePlatform platform = services->application->Platform();
    if (platform != fi::RuntimePlatform::Android && platform != fi::RuntimePlatform::IPhone) return;
    services->analytics->ReportEvent(eventName, parameters);
}

void AdsManager::LevelFinishAnalitika(int32_t lvl, int32_t trys) {
    BeginIvent("level_finish", 2);
    AddIventParameter("lvl", lvl);
    AddIventParameter("try", trys);
    SendIventVoid();
}

// Only stored: the level goes out with the next rewarded report, from video_ads_watch_Void.
void AdsManager::AnalitikaLvl(int32_t newlvl) { Lvl = newlvl; }
