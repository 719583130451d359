#pragma once
// The dock ship: the older carrier that a factory's dock queue sends to its loading bay, makes wait,
// loads unit by unit and releases. It holds its approach values but has no movement of its own.
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"

class FactorySC;

class ShipController : public fi::Behaviour {
    FI_TYPE(ShipController)
public:
    fi::Transform* Test_1 = nullptr;
    fi::Transform* Test_2 = nullptr;
    fi::Transform* Test_3 = nullptr;
    fi::Transform* Test_4 = nullptr;
    std::vector<fi::GameObject*> Stock_Box;
    fi::Transform* Pos_1 = nullptr;  // target after unloading
    fi::Transform* Pos_2 = nullptr;  // target after loading
    float Speed = 0;
    float RealSpeed = 0;
    float TormozCoef = 0;
    float DistanceWaiting = 0;
    float DistaceComming = 0;
    float DistaceStop = 0;
    float CityDistaceComming = 0;
    float CityDistaceStop = 0;
    float FactoryDistaceComming = 0;
    float FactoryDistaceStop = 0;
    bool PogruzkaRazreshinaBool = false;

    void Start() override;

    /// Stores the seven approach distances, in field order.
    void OtpravkaPokazateley(float NewDistanceWaiting, float NewDistaceComming, float NewDistaceStop,
                             float NewCityDistaceComming, float NewCityDistaceStop, float NewFactoryDistaceComming,
                             float NewFactoryDistaceStop);
    /// Takes the ship's four points from the objects around the two given points and places the ship.
    void PositionsVoid(fi::Transform* NewPos1, fi::Transform* NewPos2, FactorySC* NewFactory, int32_t NewLvl);
    /// The bay is free: head for it with loading permitted.
    void GoToLoadingVoid();
    /// The bay is taken: brake and wait.
    void WaitingLoadingVoid();
    /// One more unit on board, shown as one more stock marker.
    void ValueVoid();
    /// Loading is over: leave the bay for the unloading side.
    void ShipLoadnigEndVoid();
    void ShipUpgradeVoid();
    /// Rebuilds the stock markers of the current level variant and tells the factory the capacity.
    void StockCountResetVoid();

private:
    void UnLoadingShipmentEnd();

    int32_t Lvl = 1;
    int32_t Value = 0;
    int32_t Stock = 0;
    FactorySC* MyFactory = nullptr;
    fi::Transform* ActivePos = nullptr;
    bool MoveBool = true;
    bool TormozBool = false;
    bool WaitingToLoadingBool = false;
};
