// A factory's marker rows (its stock and each input) show the whole units held: the first markers of
// the row, as many as the units, and none after them. The rows are set by production steps, carrier
// loads, dock loading, deliveries and a stock upgrade, in any order, so a long random play checks the
// rows after every change.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "game/production/FactorySCFixture.h"
#include "game/routes/ShipControllerFixture.h"

using namespace fi::testing;

namespace {

// Markers a row shows for an amount: its whole units, at most the row.
size_t UnitsShown(float amount, size_t row) {
    const float whole = std::floor(amount);
    return whole > 0 ? std::min(row, static_cast<size_t>(whole)) : 0;
}

::testing::AssertionResult ShowsFirst(const std::vector<fi::GameObject*>& row, size_t count) {
    for (size_t i = 0; i < row.size(); ++i)
        if (row[i]->activeSelf() != (i < count))
            return ::testing::AssertionFailure() << "marker " << i << " of " << row.size() << " is "
                                                 << (row[i]->activeSelf() ? "shown" : "hidden") << " with " << count
                                                 << " to show";
    return ::testing::AssertionSuccess();
}

struct PlayCase {
    const char* name;
    unsigned seed;
    float speed;  // units a second
    int frames;
};

class FactoryMarkerRows : public ::testing::TestWithParam<PlayCase> {
protected:
    void SetUp() override { scene.MakeCurrent(); }
    fi::Scene scene;
};

TEST_P(FactoryMarkerRows, EveryRowShowsItsWholeUnitsAfterEveryChange) {
    const PlayCase& c = GetParam();
    std::mt19937 random(c.seed);
    FactoryOptions o;
    o.inputs = 2;
    o.input1Markers = 6;
    o.input2Markers = 5;
    o.speed = c.speed;
    FactoryRig rig = RestoredFactory(scene, o);
    FactorySC& f = *rig.factory;
    fi::GameObject* blue = scene.CreateObject("Ship_Blue(Clone)");
    fi::GameObject* yellow = scene.CreateObject("Ship_Yellow(Clone)");
    int dockShips = 0;
    auto rowsRight = [&](const char* after, int frame) {
        SCOPED_TRACE(std::string("after ") + after + ", frame " + std::to_string(frame));
        EXPECT_TRUE(ShowsFirst(f.Stock_Box, UnitsShown(f.Value, f.Stock_Box.size())));
        EXPECT_TRUE(ShowsFirst(f.Resourse_Box_1, UnitsShown(f.ResValue_1, f.Resourse_Box_1.size())));
        EXPECT_TRUE(ShowsFirst(f.Resourse_Box_2, UnitsShown(f.ResValue_2, f.Resourse_Box_2.size())));
        return !::testing::Test::HasFailure();
    };
    int upgrades = 0, dockLoads = 0, carrierLoads = 0;
    for (int frame = 0; frame < c.frames; ++frame) {
        scene.Frame(kFrameAt60);
        ASSERT_TRUE(rowsRight("a frame", frame));
        const unsigned roll = random() % 100;
        if (roll < 30) {
            f.DostavkaResoursaVoid(random() % 2 ? blue : yellow);
            ASSERT_TRUE(rowsRight("a delivery", frame));
        } else if (roll < 40) {
            f.ShipLoadingVoid(nullptr);
            ++carrierLoads;
            ASSERT_TRUE(rowsRight("a carrier load", frame));
        } else if (roll < 42 && !f.ZagruzkaBool) {
            // A dock ship takes up to three units, one every tenth of a second, hiding them one by one.
            fi::GameObject* ship = BuildDockShip(scene, "DockShip_" + std::to_string(++dockShips));
            f.ShipToWatinigVoid(ship);
            f.UpgradeShipNewCount(3);
            f.ShipComming(0);
            ++dockLoads;
            ASSERT_TRUE(rowsRight("a dock ship's arrival", frame));
        } else if (roll == 42 && f.Stock_Lvl < 10) {
            // The new level's row shows one unit fewer until it is next drawn; a carrier load draws it.
            f.UpgradeVoid("Stock");
            ++upgrades;
            EXPECT_TRUE(ShowsFirst(f.Stock_Box, UnitsShown(f.Value - 1, f.Stock_Box.size())));
            f.ShipLoadingVoid(nullptr);
            ASSERT_TRUE(rowsRight("a stock upgrade and a carrier load", frame));
        }
    }
    // The play went through every kind of change, with full and empty rows.
    EXPECT_GT(upgrades, 0);
    EXPECT_GT(dockLoads, 0);
    EXPECT_GT(carrierLoads, 0);
}

INSTANTIATE_TEST_SUITE_P(Plays, FactoryMarkerRows,
                         ::testing::Values(PlayCase{"SlowFactory", 1, 6, 3000}, PlayCase{"FastFactory", 2, 60, 3000},
                                           PlayCase{"TopSpeed", 3, 600, 3000}),
                         [](const ::testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

}  // namespace
