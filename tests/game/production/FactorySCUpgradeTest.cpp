// The three upgrade tracks: bounds, the level arrays they read, the keys they save, and the values a
// factory sends to the upgrade panel.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/store/MemoryPreferencesStore.h"
#include "platform/core/NumberFormat.h"
#include "game/production/FactorySCFixture.h"
#include "game/ui/UIController.h"

using namespace fi::testing;

namespace {

// Drives the speed, stock and carrier upgrades and checks the new level, the saved key, the
// visible parts and what reaches the panel. A test seeds the wanted levels, restores the factory
// from them, attaches a panel if it needs one and then upgrades or refreshes. The level selects
// entries in the scene's arrays: the panel reads index level - 1 for the cost and the current
// value, and index level for the next one. The running speed after an upgrade is also read at
// index level.
class FactoryUpgrade : public ::testing::Test {
protected:
    void SetUp() override {
        scene.MakeCurrent();
        fi::Log::Clear();
    }

    // An argument of 0 means that no key is saved, so the track comes up at level 1. Keys are
    // written before the restore because that is when they are read. No speed value is saved, so
    // the factory keeps the scene's speed even at a higher speed level.
    FactoryRig Restored(int speedLvl = 0, int stockLvl = 0, int shipLvl = 0) {
        if (speedLvl) scene.prefs->SetInt("SpeedLvlFactory_Green_1", speedLvl);
        if (stockLvl) scene.prefs->SetInt("Stock_LvlFactory_Green_1", stockLvl);
        if (shipLvl) scene.prefs->SetInt("Ship_LvlFactory_Green_1", shipLvl);
        FactoryRig rig = BuildFactory(scene);
        rig.factory->Loading();
        return rig;
    }

    // The panel with its six value labels; the cost labels and level rows are left out.
    UIController* Panel(FactorySC& f) {
        fi::GameObject* controller = scene.CreateObject("GameController");
        UIController* ui = controller->AddComponent<UIController>();
        auto label = [&](const char* name) { return scene.CreateObject(name)->AddComponent<fi::Text>(); };
        ui->Speed_Current_Value_Text = label("SpeedCurrent");
        ui->Stock_Current_Value_Text = label("StockCurrent");
        ui->Ship_Current_Value_Text = label("ShipCurrent");
        ui->Speed_Next_Value_Text = label("SpeedNext");
        ui->Stock_Next_Value_Text = label("StockNext");
        ui->Ship_Next_Value_Text = label("ShipNext");
        // From here on the factory has a target for its values; a later upgrade refreshes the
        // panel without a further call.
        f.UI_Controller = ui;
        return ui;
    }

    fi::Scene scene;
};

// Order is speed, stock, carriers, first the current values and then the next ones; expected lists
// must be written the same way.
std::vector<std::string> Values(const UIController& ui) {
    return {ui.Speed_Current_Value_Text->text, ui.Stock_Current_Value_Text->text, ui.Ship_Current_Value_Text->text,
            ui.Speed_Next_Value_Text->text,    ui.Stock_Next_Value_Text->text,    ui.Ship_Next_Value_Text->text};
}

}  // namespace

TEST_F(FactoryUpgrade, SpeedUpgradeRunsAtTheEntryOfItsNewLevelAndSavesIt) {
    FactoryRig rig = Restored();
    UIController* ui = Panel(*rig.factory);
    rig.factory->UpgradeVoid("Speed");
    FactorySC& f = *rig.factory;

    EXPECT_EQ(f.Speed_Lvl, 2);
    EXPECT_EQ(f.Speed, SpeedEntry(2)) << "index 2 for level 2, not index 1";
    EXPECT_EQ(scene.prefs->GetInt("SpeedLvlFactory_Green_1"), 2);
    // The speed is saved beside its level because the restore reads the number itself and does not
    // work it out from the level.
    EXPECT_EQ(scene.prefs->GetFloat("SpeedFactory_Green_1"), SpeedEntry(2));
    EXPECT_EQ(rig.activeTiers(), std::vector<int>{1});
    // The panel now shows index 1 as current and index 2 as next.
    EXPECT_EQ(ui->Speed_Current_Value_Text->text, "12");
    EXPECT_EQ(ui->Speed_Next_Value_Text->text, "18");
    // The cost shown is the price of the following upgrade: at level 2 it is the entry at index 1.
    EXPECT_EQ(ui->Cost_1, SpeedCostEntry(1));
}

// Three different levels make a mix-up between tracks visible. Speed level 4 reads index 3 for the
// cost and the current value, 24, and index 4 for the next value, 30. Stock level 3 reads indexes
// 2 and 3, carrier level 2 reads 1 and 2.
TEST_F(FactoryUpgrade, ThePanelGetsEachTracksCostAndValuesAtItsOwnLevel) {
    FactoryRig rig = Restored(4, 3, 2);
    UIController* ui = Panel(*rig.factory);
    rig.factory->UI_Visual_Void();
    EXPECT_EQ(ui->Cost_1, SpeedCostEntry(3));
    EXPECT_EQ(ui->Cost_2, StockCostEntry(2));
    EXPECT_EQ(ui->Cost_3, ShipCostEntry(1));
    EXPECT_EQ(Values(*ui), (std::vector<std::string>{"24", fi::FormatInt(StockSizeEntry(2)),
                                                     fi::FormatInt(ShipCountEntry(1)), "30",
                                                     fi::FormatInt(StockSizeEntry(3)), fi::FormatInt(ShipCountEntry(2))}));
}

// The value arrays need one entry more than there are levels: 11 for speed and stock, 5 for
// carriers. The empty log shows that the panel reads these last entries normally, without falling
// back.
TEST_F(FactoryUpgrade, AtTheTopLevelsThePanelShowsTheEntryPastTheTopAsNext) {
    FactoryRig rig = Restored(10, 10, 4);
    UIController* ui = Panel(*rig.factory);
    rig.factory->UI_Visual_Void();
    EXPECT_EQ(ui->Cost_1, SpeedCostEntry(9));
    EXPECT_EQ(ui->Cost_2, StockCostEntry(9));
    EXPECT_EQ(ui->Cost_3, ShipCostEntry(3));
    EXPECT_EQ(ui->Speed_Next_Value_Text->text, "66");
    EXPECT_EQ(ui->Stock_Next_Value_Text->text, fi::FormatInt(StockSizeEntry(10)));
    EXPECT_EQ(ui->Ship_Next_Value_Text->text, fi::FormatInt(ShipCountEntry(4)));
    EXPECT_TRUE(fi::Log::Texts().empty());
}

TEST_F(FactoryUpgrade, ShortSceneArraysWarnAndShowZeroInsteadOfReadingPastThem) {
    FactoryRig rig = Restored(10);
    // Shortened after the restore, so that only the panel refresh meets the short array. Indexes 0
    // to 9 remain, while the next value at level 10 needs index 10; the label then shows 0 and one
    // warning names the array.
    rig.factory->Speed_Box.resize(10);  // one short: no entry past the top level
    UIController* ui = Panel(*rig.factory);
    rig.factory->UI_Visual_Void();
    EXPECT_EQ(ui->Speed_Next_Value_Text->text, "0");
    ASSERT_EQ(fi::Log::Texts().size(), 1u);
    EXPECT_NE(fi::Log::Texts()[0].find("Speed_Box"), std::string::npos);
}

struct BoundCase {
    const char* type;
    int from;
    int expected;
    const char* key;
};

class FactoryUpgradeBound : public FactoryUpgrade, public ::testing::WithParamInterface<BoundCase> {};

// Raising speed from 9 gives level 10, the speed at index 10, tier index 9 and a saved key. From
// 10 the level, speed and tier stay as they are and no key is written.
TEST_P(FactoryUpgradeBound, AnUpgradeRaisesItsTrackByOneUpToTheTopAndSavesOnlyWhenItDid) {
    const BoundCase c = GetParam();
    const std::string type = c.type;
    // Only the track under test is seeded; the others get 0 and start at level 1.
    FactoryRig rig = Restored(type == "Speed" ? c.from : 0, type == "Stock" ? c.from : 0, type == "Ship" ? c.from : 0);
    // The restore has already read the seeded keys, so clearing them now is harmless. Without it
    // the level key would exist either way and HasKey could not tell a refused upgrade from a
    // saved one.
    scene.prefs->DeleteAll();  // keep only what the upgrade writes
    const float speedBefore = rig.factory->Speed;
    rig.factory->UpgradeVoid(c.type);

    const int32_t level = type == "Speed" ? rig.factory->Speed_Lvl
                          : type == "Stock" ? rig.factory->Stock_Lvl
                                            : rig.factory->Ship_Lvl;
    EXPECT_EQ(level, c.expected);
    const bool raised = c.expected != c.from;
    const std::string key = std::string(c.key) + "Factory_Green_1";
    EXPECT_EQ(scene.prefs->HasKey(key), raised);
    if (raised) {
        EXPECT_EQ(scene.prefs->GetInt(key), c.expected);
    }
    if (type == "Speed") {
        EXPECT_EQ(rig.factory->Speed, raised ? SpeedEntry(c.expected) : speedBefore);
        EXPECT_EQ(rig.activeTiers(), std::vector<int>{c.expected - 1});
    }
    if (type == "Stock") {
        EXPECT_EQ(rig.factory->Stock, static_cast<float>(StockCapacity(c.expected)));
        EXPECT_TRUE(rig.levelHolder(c.expected)->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, FactoryUpgradeBound,
                         ::testing::Values(BoundCase{"Speed", 1, 2, "SpeedLvl"}, BoundCase{"Speed", 9, 10, "SpeedLvl"},
                                           BoundCase{"Speed", 10, 10, "SpeedLvl"},
                                           BoundCase{"Stock", 1, 2, "Stock_Lvl"},
                                           BoundCase{"Stock", 9, 10, "Stock_Lvl"},
                                           BoundCase{"Stock", 10, 10, "Stock_Lvl"},
                                           BoundCase{"Ship", 1, 2, "Ship_Lvl"}, BoundCase{"Ship", 3, 4, "Ship_Lvl"},
                                           BoundCase{"Ship", 4, 4, "Ship_Lvl"}));

// Fifteen rounds are more than any track can use: speed and stock take nine raises each, carriers
// three. The surplus calls must be ignored without a log line.
TEST_F(FactoryUpgrade, RepeatedUpgradesStopAtTheTopLevels) {
    FactoryRig rig = Restored();
    for (int i = 0; i < 15; ++i)
        for (const char* type : {"Speed", "Stock", "Ship"}) rig.factory->UpgradeVoid(type);
    EXPECT_EQ(rig.factory->Speed_Lvl, 10);
    EXPECT_EQ(rig.factory->Speed, SpeedEntry(10));
    EXPECT_EQ(rig.factory->Stock_Lvl, 10);
    EXPECT_EQ(rig.factory->Stock, static_cast<float>(StockCapacity(10)));
    EXPECT_EQ(rig.factory->Ship_Lvl, 4);
    EXPECT_EQ(rig.factory->ShipUpgradeCount, 3) << "no route yet: one fewer than the level";
    EXPECT_EQ(rig.activeTiers(), std::vector<int>{9});
    EXPECT_TRUE(fi::Log::Texts().empty());
}

// Types are matched exactly, so a different case or a trailing space is enough to miss. The empty
// store shows that a rejected type saves nothing either.
TEST_F(FactoryUpgrade, AnUnknownUpgradeTypeChangesNothing) {
    FactoryRig rig = Restored();
    for (const char* type : {"speed", "", "Money", "Ship "}) rig.factory->UpgradeVoid(type);
    EXPECT_EQ(rig.factory->Speed_Lvl, 1);
    EXPECT_EQ(rig.factory->Stock_Lvl, 1);
    EXPECT_EQ(rig.factory->Ship_Lvl, 1);
    EXPECT_TRUE(scene.prefs->Entries().empty());
}

TEST_F(FactoryUpgrade, SavedUpgradesRestoreInTheNextSession) {
    // Declared before both scenes, so it outlives them; each scene holds only a pointer to it.
    fi::MemoryPreferencesStore store;
    {
        fi::Scene first;
        first.MakeCurrent();
        // The shared store must be in place before the factory is restored and upgraded, or the
        // levels would be saved elsewhere.
        first.prefs = &store;
        FactoryRig rig = BuildFactory(first);
        rig.factory->Loading();
        // Three speed, one stock and two carrier upgrades from level 1 give levels 4, 2 and 3,
        // which the second scene has to find again.
        for (const char* type : {"Speed", "Speed", "Speed", "Stock", "Ship", "Ship"}) rig.factory->UpgradeVoid(type);
    }
    fi::Scene second;
    second.MakeCurrent();
    second.prefs = &store;
    FactoryRig rig = BuildFactory(second);
    rig.factory->Loading();
    EXPECT_EQ(rig.factory->Speed_Lvl, 4);
    EXPECT_EQ(rig.factory->Speed, SpeedEntry(4));
    EXPECT_EQ(rig.factory->Stock_Lvl, 2);
    EXPECT_EQ(rig.factory->Stock, static_cast<float>(StockCapacity(2)));
    EXPECT_EQ(rig.factory->Ship_Lvl, 3);
    EXPECT_EQ(rig.factory->ShipUpgradeCount, 2);
    EXPECT_EQ(rig.activeTiers(), std::vector<int>{3});
    // Makes the fixture's own scene current again before the local one is destroyed at the end of
    // the test.
    scene.MakeCurrent();
}
