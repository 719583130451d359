#pragma once
// A city: buys every unit of goods a carrier unloads here, counts the two kinds it demands toward its
// next level, rises up to level 5 (changing its building model, its labels and the player's income),
// and keeps its level and counters in the preferences store.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

class GameController;

class CityController : public fi::Behaviour {
    FI_TYPE(CityController)
public:
    static constexpr int32_t kTopLevel = 5;

    // --- fields, in declaration order ---
    GameController* GC = nullptr;
    int32_t City_Lvl = 1;
    int32_t res_Red = 0;    // units of the first demanded goods toward the next level
    int32_t res_Green = 0;  // units of the second demanded goods toward the next level
    std::vector<int32_t> Res_Red_Max;
    std::vector<int32_t> Res_Green_Max;
    fi::TextMesh* Text_Red = nullptr;
    fi::TextMesh* Text_Green = nullptr;
    fi::TextMesh* Lvl_Text = nullptr;
    fi::TextMesh* Incom_Text = nullptr;
    fi::GameObject* ResPanel = nullptr;
    fi::GameObject* IncomePanel = nullptr;
    fi::TextMesh* Curent_Level_Text = nullptr;
    fi::TextMesh* Next_Level_Text = nullptr;
    int32_t Cost_Red = 0;
    int32_t Cost_Green = 0;
    int32_t Cost_Yellow = 0;
    int32_t Cost_Blue = 0;
    int32_t Cost_Biruza = 0;
    std::vector<float> City_Incom_Box;
    fi::Transform* Map_UI_Osnova = nullptr;
    fi::GameObject* Obuchenie_Gameobject = nullptr;
    int32_t ObuchInt = 0;  // deliveries of the first goods since the scene started; never stored
    std::string Name_Res_1;
    std::string Name_Res_2;

    /// Restores the level and the counters from the store, once, when the city first runs.
    void Start() override;

    /// Rewrites both counter labels.
    void UI_Visual_Void();
    /// One unit unloaded here by a carrier, named by its cargo model `Ship`.
    void DostavkaResursaVoid(fi::GameObject* Ship);
    /// The plot of this city was bought: its level-1 income joins the player's income.
    void BuyCityVoid();

private:
    void ProdazjaResa(const std::string& Name);
    void UpgradeProverka();
    void UpgradeVoid();

    // Label placement and texts shared by restore and level-up.
    void CounterPlacement();
    void LevelTexts();
    void IncomeLabelAndPlacement();
    void FinalLevelLayout();
    void MoveLabelGroup();
    void SetLevelModelActive(int32_t level, bool active);

    bool TutorialRunning() const;
    // Demand and income entries of a level, warning (once per field) when the scene lists too few.
    int32_t Demand(const std::vector<int32_t>& box, const char* field, int32_t level);
    float IncomeAt(int32_t level);
    // The part of the city's layout, warning (once per part) when the scene lacks it.
    fi::Transform* Found(fi::Transform* part, const char* what);
    void WarnOnce(const std::string& what);
    // The store keys of the level and the two counters, built once: every delivered unit writes a
    // counter, every level-up all three.
    const std::string& LevelKey();
    const std::string& RedCounterKey();
    const std::string& GreenCounterKey();

    std::vector<std::string> warned_;
    std::string levelKey_;
    std::string redCounterKey_;
    std::string greenCounterKey_;
};
