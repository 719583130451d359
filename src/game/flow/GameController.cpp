#include "game/flow/GameController.h"


#include <cmath>

#include "game/cities/BuyFabricSc.h"
#include "game/goods/GoodsLook.h"
#include "game/goods/GoodsMark.h"
#include "game/stats/GameStatistics.h"
#include "game/input/PlayerController.h"
#include "game/monetisation/AdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/store/PreferencesStore.h"
#include "platform/services/Services.h"
#include "game/production/FactorySC.h"
#include "game/routes/ConnectionController.h"
#include "game/ui/UIController.h"
#include "game/SavedKeys.h"

FI_DEFINE_TYPE(GameController)

namespace {
// One money step per sixtieth of a second, as a single-precision wait.
constexpr float kMoneyStepSeconds = 0.016666668f;
constexpr int32_t kMoneyStepsPerSave = 60;
constexpr float kLoadingSeconds = 1.0f;

fi::SoundService* Sounds(const fi::Component& c) {
    fi::Services* services = c.scene() ? c.scene()->services : nullptr;
    return services ? services->sound.get() : nullptr;
}

fi::HapticsService* Haptics(const fi::Component& c) {
    fi::Services* services = c.scene() ? c.scene()->services : nullptr;
    return services ? services->haptics.get() : nullptr;
}

void SetActive(fi::GameObject* obj, bool active) {
    if (obj) obj->SetActive(active);
}
}  // namespace

void GameController::Reflect(fi::TypeBuilder<GameController>& t) {
    t.state("ADS_SC", &GameController::ADS_SC)
        .field("PC", &GameController::PC)
        .state("UI_SC", &GameController::UI_SC)
        .field("Fabric_Box", &GameController::Fabric_Box)
        .field("CC_Box", &GameController::CC_Box)
        .field("BuyFabric_Box", &GameController::BuyFabric_Box)
        .field("SettingsMenu", &GameController::SettingsMenu)
        .field("Sound_Off_Button", &GameController::Sound_Off_Button)
        .field("Vibration_Off_Button", &GameController::Vibration_Off_Button)
        .field("LoadingMenu", &GameController::LoadingMenu)
        .state("Loading", &GameController::Loading)
        .state("Sound", &GameController::Sound)
        .state("Vibration", &GameController::Vibration)
        .field("ColorBlind_Off_Button", &GameController::ColorBlind_Off_Button)
        .state("ColorBlind", &GameController::ColorBlind)
        .field("UI_Blocker", &GameController::UI_Blocker)
        .field("Rasvet", &GameController::Rasvet)
        .field("MoneyText", &GameController::MoneyText)
        .state("Money", &GameController::Money)
        .state("Income", &GameController::Income)
        .state("moneySteps", &GameController::moneySteps_)
        .op("AgreementOn", &GameController::AgreementOn)
        .op("AgreementOff", &GameController::AgreementOff)
        .op("ReklamaStart", &GameController::ReklamaStart)
        .op("ReklamaStop", &GameController::ReklamaStop)
        .op("MoneyPlus", &GameController::MoneyPlus)
        .op("MoneyMinis", &GameController::MoneyMinis)
        .op("IncomePlus", &GameController::IncomePlus)
        .op("MoneyProverka", &GameController::MoneyProverka)
        .op("SettingsOpen", &GameController::SettingsOpen)
        .op("SettingsClose", &GameController::SettingsClose)
        .op("SoundOn", &GameController::SoundOn)
        .op("SoundOff", &GameController::SoundOff)
        .op("VibrationOn", &GameController::VibrationOn)
        .op("VibrationOff", &GameController::VibrationOff)
        .op("ColorBlindOn", &GameController::ColorBlindOn)
        .op("ColorBlindOff", &GameController::ColorBlindOff)
        .op("PrivacyPolicy", &GameController::PrivacyPolicy)
        .op("LowVibr", &GameController::LowVibr)
        .op("HighVibr", &GameController::HighVibr)
        .routine("LoadingIE", &GameController::LoadingIE)
        .routine("LoadingAnimIE", &GameController::LoadingAnimIE)
        .routine("MoneyIE", &GameController::MoneyIE);
}

std::string GameController::PrivacyUrl() const {
    fi::Services* services = scene() ? scene()->services : nullptr;
    return services ? services->settings.privacyUrl : std::string();
}

// ------------------------------------------------------------------------------------ start-up

void GameController::Start() {
    fi::PreferencesStore& store = fi::PlayerPrefs();

    // 1. The number culture: every number text goes through fi::FormatF0/F1/FormatInt, which always
    //    write a point as decimal separator and no grouping, whatever the process locale.

    // 2. The loading menu covers the game while it restores.
    if (IsSet(LoadingMenu, "LoadingMenu")) LoadingMenu->gameObject()->SetActive(true);

    // 3. Until the tutorial has been completed once, every start begins from a cleared store.
    if (store.HasKey(SavedKeys::TutorialDone.name)) {
        if (UIController* panel = gameObject()->GetComponent<UIController>()) panel->ObuchStage = true;
    } else {
        store.DeleteAll();
    }

    // 4. Neighbours on the same object.
    ADS_SC = gameObject()->GetComponent<AdsManager>();
    UI_SC = gameObject()->GetComponent<UIController>();

    // 5. Money is still 0 here; the label reads 0 until the first money step.
    MoneyToString();

    // 6-8. Plot sellers, then factories, then both passes over the route endpoints.
    RestoreSavedObjects();

    // 9-11. Money, income and the two settings. A key that is there is read as it is stored, so one of
    //    another type reads 0; only a missing key takes the default. (The store's getters with a default
    //    would give the default for both, which for income, sound and vibration is not 0.)
    Money = store.HasKey(SavedKeys::Money.name) ? store.GetFloat(SavedKeys::Money.name) : SavedKeys::Money.fallback;
    Income = store.HasKey(SavedKeys::Income.name) ? store.GetFloat(SavedKeys::Income.name) : SavedKeys::Income.fallback;
    Sound = store.HasKey(SavedKeys::Sound.name) ? store.GetInt(SavedKeys::Sound.name)
                                          : static_cast<int32_t>(SavedKeys::Sound.fallback);
    Vibration = store.HasKey(SavedKeys::Vibration.name) ? store.GetInt(SavedKeys::Vibration.name)
                                                  : static_cast<int32_t>(SavedKeys::Vibration.fallback);
    if (Sound == 0) SoundOff();
    if (Vibration == 0) VibrationOff();
    ColorBlind = store.HasKey(SavedKeys::ColorBlind.name) && store.GetInt(SavedKeys::ColorBlind.name) == 1 ? 1 : 0;
    SetActive(ColorBlind_Off_Button, ColorBlind == 1);

    // 12. Consent gate: only a stored consent of 1 lets the loading screen run at once.
    if (store.HasKey(SavedKeys::ConsentAccept.name) && store.GetInt(SavedKeys::ConsentAccept.name) == 1) {
        SetLoadingMenuActive(true);
        StartCoroutine("LoadingIE");
    }
}

void GameController::RestoreSavedObjects() {
    for (BuyFabricSc* seller : BuyFabric_Box)
        if (IsSet(seller, "BuyFabric_Box")) seller->Loading();
    for (FactorySC* factory : Fabric_Box)
        if (IsSet(factory, "Fabric_Box")) factory->Loading();
    // Every endpoint learns its saved partner count before any route is rebuilt.
    for (ConnectionController* endpoint : CC_Box)
        if (IsSet(endpoint, "CC_Box")) endpoint->PreLoading();
    for (ConnectionController* endpoint : CC_Box)
        if (endpoint) endpoint->PostLoading();
}

fi::Routine GameController::LoadingIE() {
    co_await fi::WaitSeconds(kLoadingSeconds);
    if (IsSet(ADS_SC, "ADS_SC")) ADS_SC->AdsInitialize();
    Loading = true;
    StartCoroutine("MoneyIE");
    SetLoadingMenuActive(false);
    if (LoadingMenu) LoadingMenu->gameObject()->SetActive(false);
    if (IsSet(Rasvet, "Rasvet")) Rasvet->SetActive(true);
    // A second accept within the wait started another instance: this ends it, so the network is
    // started once and one money routine runs.
    StopCoroutine("LoadingIE");
}

fi::Routine GameController::LoadingAnimIE() {
    co_await fi::WaitSeconds(kLoadingSeconds);
    SetLoadingMenuActive(false);
    if (LoadingMenu) LoadingMenu->gameObject()->SetActive(false);
    StopCoroutine("LoadingAnimIE");
}

void GameController::SetLoadingMenuActive(bool active) {
    if (IsSet(LoadingMenu, "LoadingMenu")) LoadingMenu->SetBool("Active", active);
}

void GameController::OnApplicationPause(bool) { fi::PlayerPrefs().Save(); }

// ------------------------------------------------------------------------------------ consent

void GameController::AgreementOn() {
    const char* routine = "LoadingIE";
    if (Loading) {
        // Consent given again after a withdrawal: the network is already running.
        if (IsSet(ADS_SC, "ADS_SC")) ADS_SC->AgreementYes();
        routine = "LoadingAnimIE";
    }
    SetLoadingMenuActive(true);
    StartCoroutine(routine);
    fi::PlayerPrefs().SetInt(SavedKeys::ConsentAccept.name, 1);
    // This tick does not wait for the loading screen, only for the setting.
    if (Vibration == 1)
        if (fi::HapticsService* haptics = Haptics(*this)) haptics->SelectionTick();
}

void GameController::AgreementOff() {
    if (IsSet(ADS_SC, "ADS_SC")) ADS_SC->AgreementNo();
    fi::PlayerPrefs().SetInt(SavedKeys::ConsentAccept.name, 0);
    if (IsSet(LoadingMenu, "LoadingMenu")) LoadingMenu->gameObject()->SetActive(true);
    SetActive(SettingsMenu, false);
    LowVibr();
}

void GameController::ReklamaStart() {
    if (IsSet(UI_Blocker, "UI_Blocker")) UI_Blocker->SetActive(true);
}

void GameController::ReklamaStop() {
    if (IsSet(UI_Blocker, "UI_Blocker")) UI_Blocker->SetActive(false);
}

// ------------------------------------------------------------------------------------ money

fi::Routine GameController::MoneyIE() {
    moneySteps_ = 0;
    while (true) {
        co_await fi::WaitSeconds(kMoneyStepSeconds);
        Money += Income / 60.0f;
        if (GameStatistics* stats = statistics()) stats->Earned(Income / 60.0f);
        MoneyToString();
        moneySteps_ += 1;
        if (moneySteps_ >= kMoneyStepsPerSave) {
            fi::PlayerPrefs().SetFloat(SavedKeys::Money.name, Money);
            moneySteps_ = 0;
        }
    }
}

void GameController::MoneyToString() {
    // Floor first, divide second. The floor stays a float: it is exact there, and converting a huge or
    // negative amount to a 32-bit int would overflow.
    const float whole = std::floor(Money);
    if (IsSet(MoneyText, "MoneyText")) {
        // Formatted again only when the amount shown changes (with an income of thousands, the "K"
        // text changes every hundred), when the label is another one, or when something else wrote it.
        const int scale = Money >= 1000000.0f ? 2 : Money >= 1000.0f ? 1 : 0;
        const float shown = scale == 2 ? whole / 1000000.0f : scale == 1 ? whole / 1000.0f : whole;
        const double units = fi::FixedUnits(shown, scale == 0 ? 0 : 1);
        if (MoneyText != moneyLabel_ || scale != moneyShownScale_ || units != moneyShownUnits_ ||
            MoneyText->text != moneyShown_) {
            if (scale == 2)
                moneyShown_ = fi::FormatF1(shown) + "KK";
            else if (scale == 1)
                moneyShown_ = fi::FormatF1(shown) + "K";
            else
                moneyShown_ = fi::FormatF0(shown);
            MoneyText->text = moneyShown_;
            moneyLabel_ = MoneyText;
            moneyShownScale_ = scale;
            moneyShownUnits_ = units;
        }
    }
    if (IsSet(UI_SC, "UI_SC")) UI_SC->CostProverka(Money);
    if (PC && PC->BuySC) PC->BuySC->ProverkaCeni(Money);
}

void GameController::MoneyPlus(int32_t Plus) {
    Money += static_cast<float>(Plus);
    if (GameStatistics* stats = statistics()) stats->Earned(static_cast<float>(Plus));
    MoneyToString();
}

GameStatistics* GameController::statistics() {
    if (!statisticsLooked_) {
        statistics_ = gameObject()->GetComponent<GameStatistics>();
        statisticsLooked_ = true;
    }
    return statistics_;
}

void GameController::MoneyMinis(int32_t Minus) {
    Money -= static_cast<float>(Minus);
    fi::PlayerPrefs().SetFloat(SavedKeys::Money.name, Money);
    // A purchase reaches the disk with the frame it happened in, together with what it bought.
    fi::PlayerPrefs().RequestSave();
    MoneyToString();
}

void GameController::IncomePlus(float NewIncome) {
    Income += NewIncome;
    fi::PlayerPrefs().SetFloat(SavedKeys::Income.name, Income);
}

void GameController::MoneyProverka() {
    if (IsSet(UI_SC, "UI_SC")) UI_SC->CostProverka(Money);
}

void GameController::MapCostProverka(int32_t Cost, BuyFabricSc* BuySC) {
    if (!BuySC) {
        fi::Log::Warning("GameController on '" + gameObject()->name + "': MapCostProverka called without a plot seller");
        return;
    }
    SetActive(BuySC->BuyNedostupno, Money < static_cast<float>(Cost));
    BuySC->ShowMoneyNeeded(Money);
}

// ------------------------------------------------------------------------------------ settings

void GameController::SettingsOpen() {
    SetActive(SettingsMenu, true);
    PlaySound(fi::SoundCue::Tap);
    LowVibr();
}

void GameController::SettingsClose() {
    SetActive(SettingsMenu, false);
    PlaySound(fi::SoundCue::Tap);
    LowVibr();
}

void GameController::SoundOn() {
    SetActive(Sound_Off_Button, true);
    Sound = 1;
    fi::PlayerPrefs().SetInt(SavedKeys::Sound.name, 1);
    PlaySound(fi::SoundCue::Tap);
    LowVibr();
}

void GameController::SoundOff() {
    SetActive(Sound_Off_Button, false);
    Sound = 0;
    fi::PlayerPrefs().SetInt(SavedKeys::Sound.name, 0);
    LowVibr();
}

void GameController::ColorBlindOn() { SetColorBlind(1); }

void GameController::ColorBlindOff() { SetColorBlind(0); }

void GameController::SetColorBlind(int32_t on) {
    SetActive(ColorBlind_Off_Button, on == 1);
    ColorBlind = on;
    fi::PlayerPrefs().SetInt(SavedKeys::ColorBlind.name, on);
    if (scene()) GoodsMark::PaintAll(*scene(), on == 1);
    PlaySound(fi::SoundCue::Tap);
    LowVibr();
}

void GameController::VibrationOn() {
    SetActive(Vibration_Off_Button, true);
    Vibration = 1;
    fi::PlayerPrefs().SetInt(SavedKeys::Vibration.name, 1);
    PlaySound(fi::SoundCue::Tap);
    LowVibr();
}

void GameController::VibrationOff() {
    SetActive(Vibration_Off_Button, false);
    Vibration = 0;
    fi::PlayerPrefs().SetInt(SavedKeys::Vibration.name, 0);
    PlaySound(fi::SoundCue::Tap);
}

void GameController::PrivacyPolicy() {
    fi::Services* services = scene() ? scene()->services : nullptr;
    // Handed to the platform as an address; the application service opens it without a shell.
    if (services && services->application) services->application->OpenURL(PrivacyUrl());
    PlaySound(fi::SoundCue::Tap);
    LowVibr();
}

void GameController::LowVibr() {
    if (Vibration != 1 || !Loading) return;
    if (fi::HapticsService* haptics = Haptics(*this)) haptics->SelectionTick();
}

void GameController::PlaySound(fi::SoundCue cue) {
    if (Sound != 1 || !Loading) return;
    if (fi::SoundService* sound = Sounds(*this)) sound->Play(cue);
}

void GameController::HighVibr() {
    if (Vibration != 1 || !Loading) return;
    if (fi::HapticsService* haptics = Haptics(*this)) haptics->SuccessPattern();
}

bool GameController::IsSet(const void* reference, const char* field) {
    if (reference) return true;
    if (warnedFields_.insert(field).second)
        fi::Log::Warning("GameController on '" + gameObject()->name + "': field '" + field +
                         "' is not set in the scene");
    return false;
}
