#pragma once
// A small scene around the game controller object (GameController, AdsManager, UIController) with
// the loading menu, settings panel, blocker, money label and an input controller, plus the
// deterministic outside services of a test world. Frames run at 60 per second.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/cities/BuyFabricSc.h"
#include "game/flow/GameController.h"
#include "game/input/PlayerController.h"
#include "game/monetisation/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "game/ui/UIController.h"
#include "support/Frames.h"
#include "support/TestWorld.h"

namespace fi::testing {

inline const std::string kPrivacyUrl = "https://fixture.example.org/privacy";
inline const std::string kSdkKey(86, 'k');
inline const std::string kInterstitialUnit = "00112233445566aa";
inline const std::string kRewardedUnit = "ffeeddccbbaa9988";

struct GameFlowScene : TestWorld {

    fi::GameObject* controller = nullptr;
    GameController* gc = nullptr;
    AdsManager* ads = nullptr;
    UIController* ui = nullptr;
    fi::GameObject* loadingMenuObject = nullptr;
    fi::Animator* loadingMenu = nullptr;
    fi::GameObject* settingsMenu = nullptr;
    fi::GameObject* soundOff = nullptr;
    fi::GameObject* vibrationOff = nullptr;
    fi::GameObject* blocker = nullptr;
    fi::GameObject* rasvet = nullptr;
    fi::Text* moneyText = nullptr;
    PlayerController* pc = nullptr;
    fi::GameObject* tutorial = nullptr;

    explicit GameFlowScene(fi::AdNetworkSimulationSettings network = {}) : TestWorld(network) {
        services.settings.privacyUrl = kPrivacyUrl;
        services.settings.sdkKey = kSdkKey;
        services.settings.interstitialAdUnitId = kInterstitialUnit;
        services.settings.rewardedAdUnitId = kRewardedUnit;
        DeliverServiceCallbacks();

        controller = scene.CreateObject("GameController");
        gc = controller->AddComponent<GameController>();
        ads = controller->AddComponent<AdsManager>();
        ui = controller->AddComponent<UIController>();

        loadingMenuObject = scene.CreateObject("LoadingMenu");
        loadingMenu = loadingMenuObject->AddComponent<fi::Animator>();
        loadingMenu->boolParameters = {"Active"};
        loadingMenuObject->SetActive(false);  // start-up shows it
        settingsMenu = scene.CreateObject("SettingsMenu");
        settingsMenu->SetActive(false);
        soundOff = scene.CreateObject("Sound_Off_Button");
        vibrationOff = scene.CreateObject("Vibration_Off_Button");
        blocker = scene.CreateObject("UI_Blocker");
        blocker->SetActive(false);
        rasvet = scene.CreateObject("Rasvet");
        rasvet->SetActive(false);
        moneyText = scene.CreateObject("MoneyText")->AddComponent<fi::Text>();
        pc = scene.CreateObject("Input")->AddComponent<PlayerController>();
        tutorial = scene.CreateObject("Obuchenie");
        tutorial->SetActive(false);

        gc->LoadingMenu = loadingMenu;
        gc->SettingsMenu = settingsMenu;
        gc->Sound_Off_Button = soundOff;
        gc->Vibration_Off_Button = vibrationOff;
        gc->UI_Blocker = blocker;
        gc->Rasvet = rasvet;
        gc->MoneyText = moneyText;
        gc->PC = pc;
        ads->ObuchObject = tutorial;
        ads->reward_ad_placement = "shop_bonus";
    }

    /// A plot seller that the input controller last tapped, with its unavailable mark.
    BuyFabricSc* AddTappedSeller(int32_t cost) {
        fi::GameObject* seller = scene.CreateObject("BuyFabric_Blue");
        BuyFabricSc* sc = seller->AddComponent<BuyFabricSc>();
        sc->Cost = cost;
        sc->BuyNedostupno = scene.CreateObject("BuyNedostupno", seller->transform());
        pc->BuySC = sc;
        return sc;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) scene.Frame(kFrameAt60);
    }
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }
    /// Runs frames until `done` holds; false if it did not within `maxFrames`.
    template <class Pred>
    bool FramesUntil(Pred done, int maxFrames = 60 * 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            scene.Frame(kFrameAt60);
        }
        return done();
    }

    /// The first frame: the controller's start-up sequence runs.
    void Start() { Frames(1); }
    /// A returning player: tutorial finished and consent given, so loading runs at once.
    void StartAsReturningPlayer() {
        store.SetInt("Obuch", 1);
        store.SetInt("ConsentAccept", 1);
        Start();
    }
    /// Start-up, then the one-second loading screen to its end.
    void StartAndFinishLoading() {
        StartAsReturningPlayer();
        FramesUntil([this] { return gc->Loading; }, 120);
    }

    int Running(const fi::Behaviour* b, const char* routine) const { return scene.routines().RunningRoutineCount(b, routine); }
};

}  // namespace fi::testing
