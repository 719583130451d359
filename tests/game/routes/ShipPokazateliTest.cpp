// A dock ship's approach distances handed from ShipPokazateli to its ShipController.
#include <gtest/gtest.h>

#include "game/routes/ShipController.h"
#include "game/routes/ShipPokazateli.h"
#include "support/Frames.h"

namespace {
using fi::testing::kFrameAt60;

// Checks that seven approach distances arrive in ShipController unswapped, whether ShipPokazateli
// copies them in the first frame or a caller passes them to OtpravkaPokazateley. Distances reads
// the fields back in argument order, so one comparison covers them all. The tests that compare the
// whole list give each field a different number, so two exchanged fields would show up.
std::vector<float> Distances(const ShipController& s) {
    return {s.DistanceWaiting,    s.DistaceComming,        s.DistaceStop,       s.CityDistaceComming,
            s.CityDistaceStop, s.FactoryDistaceComming, s.FactoryDistaceStop};
}

}  // namespace

TEST(ShipPokazateli, AtStartCopiesItsSevenDistancesInOrderToTheShipAboveIt) {
    fi::Scene scene;
    scene.MakeCurrent();
    fi::GameObject* ship = scene.CreateObject("DockShip_1");
    ShipController* controller = ship->AddComponent<ShipController>();
    ShipPokazateli* values = scene.CreateObject("Values", ship->transform())->AddComponent<ShipPokazateli>();
    values->DistanceWaiting = 1;
    values->DistaceComming = 2;
    values->DistaceStop = 3;
    values->CityDistaceComming = 4;
    values->CityDistaceStop = 5;
    values->FactoryDistaceComming = 6;
    values->FactoryDistaceStop = 7;
    scene.Begin();
    // Begin alone does not run the copy; the frame after it does.
    EXPECT_EQ(Distances(*controller), std::vector<float>(7, 0.0f)) << "nothing is copied before the start";
    scene.Frame(kFrameAt60);
    EXPECT_EQ(Distances(*controller), (std::vector<float>{1, 2, 3, 4, 5, 6, 7}));
}

// The search for a ship includes the component's own object, not just its parents. Here Frame runs
// without a Begin call before it, and the copy still happens.
TEST(ShipPokazateli, OnTheShipItselfItFillsThatShip) {
    fi::Scene scene;
    scene.MakeCurrent();
    fi::GameObject* ship = scene.CreateObject("DockShip_1");
    ShipController* controller = ship->AddComponent<ShipController>();
    ShipPokazateli* values = ship->AddComponent<ShipPokazateli>();
    values->FactoryDistaceStop = 8.5f;
    scene.Frame(kFrameAt60);
    EXPECT_EQ(controller->FactoryDistaceStop, 8.5f);
}

// No frame runs, so the values can only come from the call itself.
TEST(ShipController, OtpravkaPokazateleyStoresTheDistancesInFieldOrder) {
    fi::Scene scene;
    scene.MakeCurrent();
    ShipController* controller = scene.CreateObject("DockShip_1")->AddComponent<ShipController>();
    controller->OtpravkaPokazateley(11, 12, 13, 14, 15, 16, 17);
    EXPECT_EQ(Distances(*controller), (std::vector<float>{11, 12, 13, 14, 15, 16, 17}));
}
