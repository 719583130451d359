/*
 * Holds the orders and the load of a dock ship: methods set a target, a speed and the move and
 * brake flags, and none of them moves the ship along its way. PositionsVoid comes first, since it
 * links the factory, places the ship and gives it a first target. The loading calls then switch
 * flags and target, while ValueVoid counts units into Value. StockCountResetVoid refills Stock_Box
 * from the variant for Lvl, and both light markers up to Value.
 */
#include "game/routes/ShipController.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "game/production/FactorySC.h"
#include "game/routes/ShipLayout.h"

FI_DEFINE_TYPE(ShipController)

void ShipController::Reflect(fi::TypeBuilder<ShipController>& t) {
    t.state("Lvl", &ShipController::Lvl)
        .state("Value", &ShipController::Value)
        .state("Stock", &ShipController::Stock)
        .field("Test_1", &ShipController::Test_1)
        .field("Test_2", &ShipController::Test_2)
        .field("Test_3", &ShipController::Test_3)
        .field("Test_4", &ShipController::Test_4)
        .field("Stock_Box", &ShipController::Stock_Box)
        .state("MyFactory", &ShipController::MyFactory)
        .field("Pos_1", &ShipController::Pos_1)
        .field("Pos_2", &ShipController::Pos_2)
        .state("ActivePos", &ShipController::ActivePos)
        .state("MoveBool", &ShipController::MoveBool)
        .field("Speed", &ShipController::Speed)
        .field("RealSpeed", &ShipController::RealSpeed)
        .field("TormozCoef", &ShipController::TormozCoef)
        .state("TormozBool", &ShipController::TormozBool)
        .field("DistanceWaiting", &ShipController::DistanceWaiting)
        .field("DistaceComming", &ShipController::DistaceComming)
        .field("DistaceStop", &ShipController::DistaceStop)
        .field("CityDistaceComming", &ShipController::CityDistaceComming)
        .field("CityDistaceStop", &ShipController::CityDistaceStop)
        .field("FactoryDistaceComming", &ShipController::FactoryDistaceComming)
        .field("FactoryDistaceStop", &ShipController::FactoryDistaceStop)
        .field("PogruzkaRazreshinaBool", &ShipController::PogruzkaRazreshinaBool)
        .state("WaitingToLoadingBool", &ShipController::WaitingToLoadingBool)
        .op("GoToLoadingVoid", &ShipController::GoToLoadingVoid)
        .op("WaitingLoadingVoid", &ShipController::WaitingLoadingVoid)
        .op("ValueVoid", &ShipController::ValueVoid)
        .op("ShipLoadnigEndVoid", &ShipController::ShipLoadnigEndVoid)
        .op("ShipUpgradeVoid", &ShipController::ShipUpgradeVoid)
        .op("StockCountResetVoid", &ShipController::StockCountResetVoid);
}

void ShipController::Start() { RealSpeed = Speed; }

void ShipController::OtpravkaPokazateley(float NewDistanceWaiting, float NewDistaceComming, float NewDistaceStop,
                                         float NewCityDistaceComming, float NewCityDistaceStop,
                                         float NewFactoryDistaceComming, float NewFactoryDistaceStop) {
    DistanceWaiting = NewDistanceWaiting;
    DistaceComming = NewDistaceComming;
    DistaceStop = NewDistaceStop;
    CityDistaceComming = NewCityDistaceComming;
    CityDistaceStop = NewCityDistaceStop;
    FactoryDistaceComming = NewFactoryDistaceComming;
    FactoryDistaceStop = NewFactoryDistaceStop;
}

namespace {
// The two points a ship takes from around `pos`.
bool PointsAround(fi::Transform* pos, fi::Transform*& first, fi::Transform*& second) {
    // Both outputs are written even when one point is missing, so after a false result either may
    // be null.
    first = ShipLayout::PointAround(pos, 0);
    second = ShipLayout::PointAround(pos, 1);
    return first && second;
}
}  // namespace

void ShipController::PositionsVoid(fi::Transform* NewPos1, fi::Transform* NewPos2, FactorySC* NewFactory,
                                   int32_t /*NewLvl*/) {
    MyFactory = NewFactory;
    const bool near = PointsAround(NewPos1, Test_1, Test_2);
    const bool far = PointsAround(NewPos2, Test_3, Test_4);
    if (!near || !far) {
        fi::Log::Warning("Dock ship " + gameObject()->name + ": PositionsVoid found no points around " +
                         std::string(near ? "NewPos2" : "NewPos1") + " (parent/1/0/0 and parent/1/0/1)");
        // Only the near points are needed to place the ship; with the far ones incomplete it still
        // starts, and Test_3 or Test_4 is null.
        if (!near) return;
    }
    transform()->SetPosition(Test_1->position());
    ActivePos = Test_2;
    // Turned after the move, because the direction to Test_2 depends on where the ship stands.
    transform()->LookAt(Test_2->position());
}

// Leaves ActivePos alone, so the ship keeps the target it had. Clearing TormozBool undoes an
// earlier WaitingLoadingVoid.
void ShipController::GoToLoadingVoid() {
    PogruzkaRazreshinaBool = true;
    TormozBool = false;
    MoveBool = true;
    RealSpeed = Speed;
}

// Sets the brake only: MoveBool, RealSpeed and the target stay, ready for the GoToLoadingVoid that
// clears it.
void ShipController::WaitingLoadingVoid() { TormozBool = true; }

void ShipController::ValueVoid() {
    Value += 1;
    // A ship loaded again without unloading would count past its markers; show at most all of them.
    const size_t shown = std::min(Stock_Box.size(), static_cast<size_t>(std::max(Value, int32_t{0})));
    for (size_t i = 0; i < shown; ++i)
        if (Stock_Box[i]) Stock_Box[i]->SetActive(true);
}

void ShipController::ShipLoadnigEndVoid() {
    PogruzkaRazreshinaBool = false;
    WaitingToLoadingBool = false;
    ActivePos = Pos_2;
    TormozBool = false;
    MoveBool = true;
    RealSpeed = Speed;
}

void ShipController::UnLoadingShipmentEnd() {
    ActivePos = Pos_1;
    TormozBool = false;
    MoveBool = true;
    RealSpeed = Speed;
}

void ShipController::ShipUpgradeVoid() {
    // Raised first, since the reset picks the variant from Lvl.
    Lvl += 1;
    StockCountResetVoid();
}

void ShipController::StockCountResetVoid() {
    fi::Transform* ship = transform();
    for (fi::Transform* variant : ship->children()) variant->gameObject()->SetActive(false);

    fi::Transform* variant = ShipLayout::LevelVariantOf(ship, Lvl);
    fi::Transform* group = ShipLayout::MarkerGroupOf(variant);
    if (!group) {
        fi::Log::Warning("Dock ship " + gameObject()->name + ": no marker group for level " + std::to_string(Lvl) +
                         " (child " + std::to_string(Lvl - 1) + "/1); the ship has " +
                         std::to_string(ship->childCount()) + " level variants");
        // Stock_Box, Stock and the factory's ShipStock keep their earlier values on this path.
        return;
    }
    // The order gathered here is the order markers light up in: row by row, then by place in the
    // row. Two rows of 3 give indexes 0 to 2 and 3 to 5, and a Stock of 6.
    Stock_Box.clear();
    for (fi::Transform* row : group->children()) {
        for (fi::Transform* m : row->children()) {
            m->gameObject()->SetActive(false);
            Stock_Box.push_back(m->gameObject());
        }
    }
    Stock = static_cast<int32_t>(Stock_Box.size());
    // The load carries over to the new variant: Value 4 with 6 markers lights the first 4. Value
    // is raised to at least 0 before the cast, as a negative one would turn into a huge size_t.
    const size_t shown = std::min(Stock_Box.size(), static_cast<size_t>(std::max(Value, int32_t{0})));
    for (size_t i = 0; i < shown; ++i) Stock_Box[i]->SetActive(true);
    // Switched on last, once its markers already match the load.
    variant->gameObject()->SetActive(true);
    // Without a factory from PositionsVoid the capacity stays in Stock alone.
    if (MyFactory) MyFactory->ShipStock = Stock;
}
