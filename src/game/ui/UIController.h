#pragma once
// The factory upgrade panel: shows the tapped factory's three upgrade tracks (speed, stock, carriers)
// with level, current and next value and cost, charges an upgrade and has the factory apply it, and
// keeps each upgrade button pressable only while the player can afford it.
#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "game/ui/PanelViewNudge.h"

class AdsManager;
class FactorySC;
class GameController;

class UIController : public fi::Behaviour {
    FI_TYPE(UIController)
public:
    // --- fields, in declaration order ---
    GameController* GC = nullptr;
    AdsManager* ADS_SC = nullptr;
    fi::GameObject* Upgrade_Panel = nullptr;
    fi::GameObject* Object_Name_Text_Red_Panel = nullptr;
    fi::GameObject* Object_Name_Text_Green_Panel = nullptr;
    fi::GameObject* Object_Name_Text_Yellow_Panel = nullptr;
    fi::GameObject* Object_Name_Text_Blue_Panel = nullptr;
    fi::GameObject* Object_Name_Text_Biruza_Panel = nullptr;
    fi::Text* Speed_Lvl_Text = nullptr;
    fi::Text* Stock_Lvl_Text = nullptr;
    fi::Text* Ship_Lvl_Text = nullptr;
    fi::Text* Speed_Current_Value_Text = nullptr;
    fi::Text* Stock_Current_Value_Text = nullptr;
    fi::Text* Ship_Current_Value_Text = nullptr;
    fi::Text* Speed_Next_Value_Text = nullptr;
    fi::Text* Stock_Next_Value_Text = nullptr;
    fi::Text* Ship_Next_Value_Text = nullptr;
    fi::Text* Speed_Cost_Text = nullptr;
    fi::Text* Stock_Cost_Text = nullptr;
    fi::Text* Ship_Cost_Text = nullptr;
    int32_t Cost_1 = 0;  // next speed upgrade of the factory shown
    int32_t Cost_2 = 0;  // next stock upgrade
    int32_t Cost_3 = 0;  // next carrier upgrade
    fi::Button* Uprade_1 = nullptr;
    fi::Button* Uprade_2 = nullptr;
    fi::Button* Uprade_3 = nullptr;
    fi::GameObject* Button_Speed_Max = nullptr;
    fi::GameObject* Button_Stock_Max = nullptr;
    fi::GameObject* Button_Ship_Max = nullptr;
    FactorySC* FactoryController = nullptr;
    fi::GameObject* Obuchenie_Gameobject = nullptr;
    bool ObuchStage = false;  // the tutorial's upgrade step is done
    fi::GameObject* UpgradeBlock = nullptr;
    // The map's camera: while the panel is open it is moved so the factory stays in sight above the
    // panel, and put back when the panel closes (scene; none leaves the camera alone).
    fi::Camera* ViewCamera = nullptr;

    static constexpr int32_t kTopSpeedLvl = 10;
    static constexpr int32_t kTopStockLvl = 10;
    static constexpr int32_t kTopShipLvl = 4;

    void Start() override;

    /// A tap on a factory: fills the panel for `FC` and shows it.
    void FactoryUpgradePanelOpen(FactorySC* FC);
    /// Any touch of the map: hides an open panel and offers an interstitial.
    void FactoryUpgradePanelClose();
    /// An upgrade button: "Speed", "Stock" or "Ship".
    void UpgradeVoid(const std::string& Type);

    // Filled by the factory's UI_Visual_Void.
    void UI_Lvl_Visual_Void(int32_t New_Speed_Lvl, int32_t New_Stock_Lvl, int32_t New_Ship_Lvl);
    void UI_Cost_Void_Visual_Void(int32_t New_Speed_Cost, int32_t New_Stock_Cost, int32_t New_Ship_Cost);
    void UI_Value_Void_Visual_Void(float Current_Speed_Value, int32_t Current_Stock_Value, int32_t Current_Ship_Value,
                                   float Next_Speed_Value, int32_t Next_Stock_Value, int32_t Next_Ship_Value);

    /// Called on every money change: each button is pressable while its cost is affordable.
    void CostProverka(float MoneyZn);

private:
    void CostLabel(fi::Text* label, int32_t cost, const char* field);
    void SpeedRowPlacement(int32_t speedLvl);
    bool TutorialRunning() const;
    PanelViewNudge viewNudge_;
};
