#pragma once
// The one game controller of the map: the start-up and restore order, the consent gate and loading
// screen, the player's money and income, the sound and vibration settings with haptic feedback, and
// the input blocker shown while an advert is on screen.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/SoundService.h"

class AdsManager;
class BuyFabricSc;
class ConnectionController;
class FactorySC;
class GameStatistics;
class PlayerController;
class UIController;

class GameController : public fi::Behaviour {
    FI_TYPE(GameController)
public:
    // Starts before every factory: a factory picks its production routine from what Loading() restored.
    static constexpr int kExecutionOrder = -100;

    AdsManager* ADS_SC = nullptr;
    PlayerController* PC = nullptr;
    UIController* UI_SC = nullptr;
    std::vector<FactorySC*> Fabric_Box;
    std::vector<ConnectionController*> CC_Box;
    std::vector<BuyFabricSc*> BuyFabric_Box;
    fi::GameObject* SettingsMenu = nullptr;
    fi::GameObject* Sound_Off_Button = nullptr;
    fi::GameObject* Vibration_Off_Button = nullptr;
    fi::Animator* LoadingMenu = nullptr;
    bool Loading = false;
    int32_t Sound = 1;
    int32_t Vibration = 1;
    fi::GameObject* UI_Blocker = nullptr;
    fi::GameObject* Rasvet = nullptr;
    fi::Text* MoneyText = nullptr;
    float Money = 0.0f;
    float Income = 1.0f;
    // Shown while the colour-blind palette is on; pressing it switches the palette back (scene).
    fi::GameObject* ColorBlind_Off_Button = nullptr;
    // 1 while goods are drawn in the strong colour-blind palette; stored like the other settings.
    int32_t ColorBlind = 0;

    /// The privacy-policy page: a secure web address from the game's settings file.
    std::string PrivacyUrl() const;

    void Start() override;
    void OnApplicationPause(bool paused) override;

    // Consent dialog.
    void AgreementOn();
    void AgreementOff();

    // Input blocker while an advert covers the game.
    void ReklamaStart();
    void ReklamaStop();

    // Money and income.
    void MoneyPlus(int32_t Plus);
    void MoneyMinis(int32_t Minus);
    void IncomePlus(float NewIncome);
    void MoneyProverka();
    void MapCostProverka(int32_t Cost, BuyFabricSc* BuySC);
    /// The economy's record on this object, if the scene gives it one.
    GameStatistics* statistics();

    // Settings panel and haptic feedback.
    void SettingsOpen();
    void SettingsClose();
    void SoundOn();
    void SoundOff();
    void VibrationOn();
    void VibrationOff();
    void ColorBlindOn();
    void ColorBlindOff();
    void PrivacyPolicy();
    void LowVibr();
    void HighVibr();
    // Raises a sound cue of the game's moments while sound is on and the game has loaded (the same
    // gate as the haptic ticks, so start-up's restore makes no noise).
    void PlaySound(fi::SoundCue cue);

private:
    void SetColorBlind(int32_t on);
    void MoneyToString();
    fi::Routine LoadingIE();
    fi::Routine LoadingAnimIE();
    fi::Routine MoneyIE();

    void RestoreSavedObjects();
    void SetLoadingMenuActive(bool active);
    // Warns once per field when the scene left a reference this controller needs unset.
    bool IsSet(const void* reference, const char* field);

    // What the money label was last given, and the amount it shows (its scale, 0 for plain, 1 for "K",
    // 2 for "KK", and the number in its last digit): the text is formatted again only when that changes.
    fi::Text* moneyLabel_ = nullptr;
    int moneyShownScale_ = -1;
    double moneyShownUnits_ = 0;
    std::string moneyShown_;
    int32_t moneySteps_ = 0;  // money steps since the last periodic write, 0 to 59
    std::set<std::string> warnedFields_;
    GameStatistics* statistics_ = nullptr;
    bool statisticsLooked_ = false;
};
