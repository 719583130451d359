#pragma once
// A producing building: restores its levels, runs its production routine, shows stock and inputs as
// markers, hands units to carriers, serves the dock queue, applies upgrades and fills route carriers.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

class UIController;
class GameStatistics;
class LineMoverObject;
class ShipController;

class FactorySC : public fi::Behaviour {
    FI_TYPE(FactorySC)
public:
    // --- fields, in declaration order ---
    UIController* UI_Controller = nullptr;
    fi::GameObject* Ship_Model = nullptr;
    std::vector<fi::GameObject*> Fabric_Tier_Box;
    std::vector<fi::GameObject*> NeedResourseBox;
    float Speed = 0;
    float Value = 0;
    bool ZagruzkaBool = false;
    float Stock = 0;
    float ResValue_1 = 0;
    float ResStock_1 = 0;
    float ResValue_2 = 0;
    float ResStock_2 = 0;
    std::vector<fi::GameObject*> Stock_Box;
    std::vector<fi::GameObject*> Resourse_Box_1;
    std::vector<fi::GameObject*> Resourse_Box_2;
    std::vector<fi::GameObject*> ShipWaitingBox = std::vector<fi::GameObject*>(kShipWaitingSlots, nullptr);
    int32_t ShipWaitingCount = 0;
    int32_t RealShipWaitingCount = 0;
    int32_t Speed_Lvl = 1;
    int32_t Stock_Lvl = 1;
    int32_t Ship_Lvl = 1;
    float KursResoursa = 0;
    std::vector<float> Speed_Box;
    std::vector<int32_t> Stock_Znachenie_Box;
    std::vector<int32_t> Ship_Znachenie_Box;
    std::vector<int32_t> Speed_Cost_Box;
    std::vector<int32_t> Stock_Cost_Box;
    std::vector<int32_t> Ship_Cost_Box;
    bool Zero_Res = false;
    bool One_Res = false;
    bool Two_Res = false;
    bool GenerationBool = false;
    int32_t ShipStock = 0;
    int32_t ShipValue = 0;
    std::vector<fi::GameObject*> Lines;
    int32_t LinesCount = 0;
    int32_t ShipUpgradeCount = 0;
    int32_t ShipsComming = 0;

    static constexpr int kShipWaitingSlots = 10;
    static constexpr int32_t kTopSpeedLvl = 10;
    static constexpr int32_t kTopStockLvl = 10;
    static constexpr int32_t kTopShipLvl = 4;
    // One production step per sixtieth of a second, in single precision.
    static constexpr float kStepSeconds = 0.016666668f;

    // --- restore (start-up) ---
    void Loading();
    void Start() override;
    void ObuchenieVoid();

    // --- production and deliveries ---
    void DostavkaResoursaVoid(fi::GameObject* Ship);
    fi::Routine GenerationIE_Zero_Res();
    fi::Routine GenerationIE_One_Res();
    fi::Routine GenerationIE_Two_Res();

    // --- route carriers at the loading point ---
    void PogruzkaStartVoid();
    void ShipLoadingVoid(LineMoverObject* Ship_Controller);
    void PogruzkaEndVoid();

    // --- dock ships ---
    void ShipToWatinigVoid(fi::GameObject* Ship);
    void ShipComming(int32_t Value);
    void UpgradeShipNewCount(int32_t Value);
    void DostavkaStart();
    void DostavkaEnd();
    fi::Routine ShipLoadingIE();

    // --- upgrades and fleet ---
    void UI_Visual_Void();
    void UpgradeVoid(const std::string& Upgrade_Type);
    void LineCreate(fi::GameObject* Line);

    // True while the running recipe makes goods this step: stock not full and every input it needs
    // in hand (the generation routines' own condition; the chimney's smoke follows it).
    bool IsProducing() const;

private:
    void StartGeneration();
    void StopGeneration();
    void StockVisualVoid();
    void ResourseVisualVoid_One();
    void ResourseVisualVoid_Two_1();
    void ResourseVisualVoid_Two_2();
    void StockCountResetVoid();

    void ShipToLoadingVoid(ShipController* ship);
    void ShipLoadnigEndVoid();

    void Upgrade_Speed_Void();
    void Ugrade_Stock_Void();
    void Upgrade_Ship_Void();
    void ShipCreateVoid();

    // Helpers that keep a damaged store or short scene content from indexing past a list.
    int32_t RestoredLevel(const std::string& key, int32_t top) const;
    void ShowTierModel();
    void CollectInputMarkers(int holderIndex, std::vector<fi::GameObject*>& markers, float& capacity);
    const char* RecipeRoutineName() const;
    GameStatistics* statistics_ = nullptr;  // the economy's record, found on the first delivery
    bool statisticsLooked_ = false;
    // How many of each marker row's first markers this factory last left shown, the rest hidden,
    // so that showing a new count switches only the markers between the two; kUnknownShown when a
    // row was changed some other way, and the next count walks the whole row.
    static constexpr size_t kUnknownShown = static_cast<size_t>(-1);
    size_t stockShown_ = kUnknownShown;
    size_t input1Shown_ = kUnknownShown;
    size_t input2Shown_ = kUnknownShown;
};
