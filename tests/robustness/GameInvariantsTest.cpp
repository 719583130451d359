// The soak run's checks: a sound game passes, and each kind of impossible state is reported with the
// object, class and field it is in.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "GameInvariants.h"
#include "game/cities/CityController.h"
#include "game/flow/GameController.h"
#include "platform/core/Engine.h"
#include "game/production/FactorySC.h"
#include "game/routes/LineMoverObject.h"

namespace {

using fi::GameInvariants;

// One factory, one city, the controller and one carrier on a square route, all in a sound state.
struct SoundGame {
    // The scene creates the objects and their components; the pointers below only refer to them
    // and are good only while this scene lives.
    fi::Scene scene;
    FactorySC* factory = nullptr;
    CityController* city = nullptr;
    GameController* controller = nullptr;
    LineMoverObject* carrier = nullptr;

    SoundGame() {
        scene.MakeCurrent();
        factory = scene.CreateObject("Factory_1")->AddComponent<FactorySC>();
        factory->Stock = 10;
        // Value equals Stock on purpose: the upper limit itself is allowed, so 10 of 10 passes
        // while 10.5 is reported. ResValue_1 sits on the lower limit, 0, in the same way.
        factory->Value = 10;
        factory->ResStock_1 = 4;
        factory->ResValue_1 = 0;
        city = scene.CreateObject("City_1")->AddComponent<CityController>();
        controller = scene.CreateObject("GameController")->AddComponent<GameController>();
        controller->Money = 250;
        fi::GameObject* route = scene.CreateObject("Route");
        std::vector<fi::Transform*> corners;
        const fi::Vector3 at[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
        // The names count from 1 and the array from 0, so at[0] becomes Pos_1 and corners[0] is
        // later given to Pos_1 of the carrier.
        for (int i = 0; i < 4; ++i) {
            fi::GameObject* p = scene.CreateObject("Pos_" + std::to_string(i + 1), route->transform());
            p->transform()->SetPosition(at[i]);
            corners.push_back(p->transform());
        }
        // The carrier is a child of the route, which is why reports call it "Route/Carrier" and
        // not just "Carrier".
        carrier = scene.CreateObject("Carrier", route->transform())->AddComponent<LineMoverObject>();
        carrier->Pos_1 = corners[0];
        carrier->Pos_2 = corners[1];
        carrier->Pos_3 = corners[2];
        carrier->Pos_4 = corners[3];
        carrier->ActivePos = corners[1];
        // Halfway along the side from Pos_1 (0, 0, 0) to Pos_2 (10, 0, 0), the corner it is
        // heading for, and so within the route's 0..10 by 0..10 bounds.
        carrier->transform()->SetPosition(fi::Vector3(5, 0, 0));
    }
};

TEST(GameInvariants, ASoundGameBreaksNoRule) {
    SoundGame game;
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // messages that were found.
    EXPECT_EQ(GameInvariants::Check(game.scene), std::vector<std::string>{});
}

TEST(GameInvariants, AnUnloadingCarrierMayHaveItsMarkerIndexAtMinusOne) {
    SoundGame game;
    // The allowed range starts at -1, not 0; the table below has -2 as the first value that is
    // refused.
    game.carrier->StockPogruzkaCount = -1;
    EXPECT_EQ(GameInvariants::Check(game.scene), std::vector<std::string>{});
}

// Each case breaks one field of a sound game and compares the whole list of messages, so a break
// must give exactly one. A NaN, for example, must be reported as not finite and not also as out of
// range. The wording, including how numbers are printed, is part of what is checked.
TEST(GameInvariants, EachImpossibleStateIsReportedWithItsObjectAndField) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* expected;
        std::function<void(SoundGame&)> breakIt;
    };
    // The lambdas that use nan or inf capture them by value. For ActivePos the factory's transform
    // is used: a real transform, but none of the route's four corners. The last case keeps x = 5
    // inside the route and moves only z to 12, past the limit of 10.
    const Case cases[] = {
        {"Factory_1 FactorySC.Value is 10.5, above Stock 10", [](SoundGame& g) { g.factory->Value = 10.5f; }},
        {"Factory_1 FactorySC.Value is -0.5, below 0", [](SoundGame& g) { g.factory->Value = -0.5f; }},
        {"Factory_1 FactorySC.ResValue_1 is 5, above ResStock_1 4", [](SoundGame& g) { g.factory->ResValue_1 = 5; }},
        {"Factory_1 FactorySC.ResValue_2 is nan, not a finite number", [=](SoundGame& g) { g.factory->ResValue_2 = nan; }},
        {"Factory_1 FactorySC.Stock_Lvl is 11, outside 1 to 10", [](SoundGame& g) { g.factory->Stock_Lvl = 11; }},
        {"Factory_1 FactorySC.Ship_Lvl is 0, outside 1 to 4", [](SoundGame& g) { g.factory->Ship_Lvl = 0; }},
        {"Factory_1 FactorySC.ShipWaitingCount is -1, below 0", [](SoundGame& g) { g.factory->ShipWaitingCount = -1; }},
        {"Factory_1 FactorySC.LinesCount is 1, more than the 0 routes in Lines", [](SoundGame& g) { g.factory->LinesCount = 1; }},
        {"City_1 CityController.res_Green is -2, below 0", [](SoundGame& g) { g.city->res_Green = -2; }},
        {"City_1 CityController.City_Lvl is 6, outside 1 to 5", [](SoundGame& g) { g.city->City_Lvl = 6; }},
        {"GameController GameController.Money is inf, not a finite number", [=](SoundGame& g) { g.controller->Money = inf; }},
        {"GameController GameController.Income is nan, not a finite number", [=](SoundGame& g) { g.controller->Income = nan; }},
        {"GameController GameController.Money is -1, below 0", [](SoundGame& g) { g.controller->Money = -1; }},
        {"Route/Carrier LineMoverObject.StockPogruzkaCount is -2, outside -1 to 0",
         [](SoundGame& g) { g.carrier->StockPogruzkaCount = -2; }},
        {"Route/Carrier LineMoverObject.ActivePos is not one of the route's points",
         [](SoundGame& g) { g.carrier->ActivePos = g.factory->transform(); }},
        {"Route/Carrier LineMoverObject is at (5, 0, 12), off its route (0..10, 0..10)",
         [](SoundGame& g) { g.carrier->transform()->SetPosition(fi::Vector3(5, 0, 12)); }},
    };
    for (const Case& c : cases) {
        // A new game for each case; in a shared one the earlier breaks would remain and add their
        // messages to the list.
        SoundGame game;
        c.breakIt(game);
        EXPECT_EQ(GameInvariants::Check(game.scene), std::vector<std::string>{c.expected});
    }
}

}  // namespace
