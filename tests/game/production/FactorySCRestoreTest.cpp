// A factory's restore from the saved game state and its scene-start step.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "game/production/FactorySCFixture.h"

using namespace fi::testing;

namespace {

// Checks what a factory makes of its scene values and the saved preferences when it is restored:
// levels, speed, stock limit, marker lists, visible models and the choice of production routine.
// Saved keys must be written before the restore runs, because each test relies on them being read
// there. Keys end in the factory's object name, and the default name in these tests is
// Factory_Green_1. Tests that need production use the helper that also gets the scene running; the
// others call the restore alone. Warnings are read from the shared log, which is emptied before
// each test.
class FactoryRestore : public ::testing::Test {
protected:
    void SetUp() override {
        scene.MakeCurrent();
        // The log is static and outlives a test's scene, so lines from an earlier test would
        // otherwise spoil the warning counts.
        fi::Log::Clear();
    }
    fi::PreferencesStore& prefs() { return *scene.prefs; }
    // Keeps warnings only, so that lines of other levels do not disturb the expected counts.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const fi::LogLine& l : fi::Log::Lines())
            if (l.level == fi::LogLevel::Warning) out.push_back(l.text);
        return out;
    }
    fi::Scene scene;
};

std::vector<std::string> Names(const std::vector<fi::GameObject*>& objects) {
    std::vector<std::string> out;
    for (fi::GameObject* o : objects) out.push_back(o->name);
    return out;
}

}  // namespace

// An absent level key counts as level 1, while an absent speed key leaves the speed set in the
// scene. The visible tier is the speed level minus one, hence index 0.
TEST_F(FactoryRestore, WithoutSavedKeysRestoresLevelOneAndTheSceneSpeed) {
    FactoryOptions o;
    o.speed = 7.5f;
    FactoryRig rig = BuildFactory(scene, o);
    rig.factory->Loading();
    FactorySC& f = *rig.factory;

    EXPECT_EQ(f.Speed_Lvl, 1);
    EXPECT_EQ(f.Stock_Lvl, 1);
    EXPECT_EQ(f.Ship_Lvl, 1);
    EXPECT_EQ(f.Speed, 7.5f);
    EXPECT_EQ(f.ShipUpgradeCount, 0);
    EXPECT_EQ(f.Stock, static_cast<float>(StockCapacity(1)));
    EXPECT_EQ(rig.activeTiers(), std::vector<int>{0});
    EXPECT_EQ(f.Fabric_Tier_Box.size(), 10u);
    EXPECT_TRUE(prefs().Entries().empty()) << "restore writes nothing";
    EXPECT_TRUE(Warnings().empty());
}

// The order of the list matters as well as its contents: markers are lit by count, so the groups
// must follow each other, all of group 0 before group 1.
TEST_F(FactoryRestore, OutputMarkersAreTakenGroupByGroupFromTheCurrentStockLevelOnly) {
    prefs().SetInt("Stock_LvlFactory_Green_1", 2);
    FactoryRig rig = BuildFactory(scene);
    rig.factory->Loading();

    std::vector<std::string> expected;
    for (int g = 0; g < 2; ++g)
        for (int m = 0; m < MarkersPerGroup(2); ++m)
            expected.push_back("L2_G" + std::to_string(g) + "_M" + std::to_string(m));
    EXPECT_EQ(Names(rig.factory->Stock_Box), expected);
    EXPECT_EQ(rig.factory->Stock, static_cast<float>(StockCapacity(2)));
    // Exactly one level holder may be active, otherwise markers of several levels would be visible
    // together.
    for (int L = 1; L <= 10; ++L) EXPECT_EQ(rig.levelHolder(L)->activeSelf(), L == 2) << "level holder " << L;
    EXPECT_EQ(rig.shownStock(), 0);
}

TEST_F(FactoryRestore, SavedKeysGiveLevelsSpeedAndCarriersPerRoute) {
    prefs().SetInt("SpeedLvlFactory_Green_1", 4);
    prefs().SetFloat("SpeedFactory_Green_1", 13.25f);
    prefs().SetInt("Stock_LvlFactory_Green_1", 3);
    prefs().SetInt("Ship_LvlFactory_Green_1", 3);
    FactoryRig rig = BuildFactory(scene);
    rig.factory->Loading();
    FactorySC& f = *rig.factory;

    EXPECT_EQ(f.Speed_Lvl, 4);
    // The speed comes from its own key and is not looked up from the level: 13.25 is not the table
    // entry for level 4.
    EXPECT_EQ(f.Speed, 13.25f);
    EXPECT_EQ(f.Stock_Lvl, 3);
    EXPECT_EQ(f.Stock, static_cast<float>(StockCapacity(3)));
    EXPECT_EQ(f.Ship_Lvl, 3);
    EXPECT_EQ(f.ShipUpgradeCount, 2) << "one fewer than the level until the first route";
    EXPECT_EQ(rig.activeTiers(), std::vector<int>{3});
}

// The saved levels belong to Factory_Blue_2, so the factory under test must still come up at level
// 1 with no extra carriers.
TEST_F(FactoryRestore, KeysOfAnotherFactoryAreNotRead) {
    prefs().SetInt("SpeedLvlFactory_Blue_2", 5);
    prefs().SetInt("Ship_LvlFactory_Blue_2", 4);
    FactoryRig rig = BuildFactory(scene);
    rig.factory->Loading();
    EXPECT_EQ(rig.factory->Speed_Lvl, 1);
    EXPECT_EQ(rig.factory->ShipUpgradeCount, 0);
}

struct RecipeCase {
    int inputs;
    bool zero, one, two;
    const char* routine;  // nullptr: no production
};

class FactoryRecipe : public FactoryRestore, public ::testing::WithParamInterface<RecipeCase> {};

// The length of the list selects the recipe: 0, 1 or 2 entries each set one flag and start one
// routine. Three entries match no recipe, so no flag is set, no input markers are collected and
// nothing is started.
TEST_P(FactoryRecipe, LengthOfNeedResourseBoxPicksTheRoutineAndHidesInputMarkers) {
    const RecipeCase c = GetParam();
    FactoryOptions o;
    o.inputs = c.inputs;
    o.input1Markers = 4;
    o.input2Markers = 3;
    FactoryRig rig = RestoredFactory(scene, o);
    FactorySC& f = *rig.factory;

    EXPECT_EQ(f.Zero_Res, c.zero);
    EXPECT_EQ(f.One_Res, c.one);
    EXPECT_EQ(f.Two_Res, c.two);
    // Input 1 is shared by the one-input and two-input recipes, while input 2 belongs to the
    // latter alone. The capacity of an input equals its number of markers, here 4 and 3.
    const bool hasInput1 = c.one || c.two;
    EXPECT_EQ(f.Resourse_Box_1.size(), hasInput1 ? 4u : 0u);
    EXPECT_EQ(f.ResStock_1, hasInput1 ? 4.0f : 0.0f);
    EXPECT_EQ(f.Resourse_Box_2.size(), c.two ? 3u : 0u);
    EXPECT_EQ(f.ResStock_2, c.two ? 3.0f : 0.0f);
    EXPECT_EQ(rig.shownInput1(), 0);
    EXPECT_EQ(rig.shownInput2(), 0);

    RunFrames(scene, 3);
    // Each routine is counted by name, so a second copy or a wrong one running beside the right
    // one is caught too. The null check comes first because a std::string must not be built from a
    // null pointer.
    for (const char* name : {"GenerationIE_Zero_Res", "GenerationIE_One_Res", "GenerationIE_Two_Res"})
        EXPECT_EQ(rig.runningRoutines(name), (c.routine && std::string(c.routine) == name) ? 1 : 0) << name;
    EXPECT_EQ(f.GenerationBool, c.routine != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Inputs, FactoryRecipe,
                         ::testing::Values(RecipeCase{0, true, false, false, "GenerationIE_Zero_Res"},
                                           RecipeCase{1, false, true, false, "GenerationIE_One_Res"},
                                           RecipeCase{2, false, false, true, "GenerationIE_Two_Res"},
                                           RecipeCase{3, false, false, false, nullptr}));

// Amounts of 3 and 2 units are present from the start, yet their markers appear only at the first
// production step. Speed 0 keeps that step from using up input, so the counts seen are the amounts
// given.
TEST_F(FactoryRestore, InputMarkersStayHiddenWhateverTheSceneInputAmounts) {
    FactoryOptions o;
    o.inputs = 2;
    o.resValue1 = 3;
    o.resValue2 = 2;
    o.speed = 0;  // the first step still redraws the inputs
    FactoryRig rig = RestoredFactory(scene, o);
    EXPECT_EQ(rig.shownInput1(), 0);
    EXPECT_EQ(rig.shownInput2(), 0);
    RunProductionSteps(scene, 1);
    EXPECT_EQ(rig.shownInput1(), 3);
    EXPECT_EQ(rig.shownInput2(), 2);
}

struct TutorialStockCase {
    const char* name;
    bool obuchSaved;
    float expectedValue;
    int expectedMarkers;
};

class FactoryTutorialStock : public FactoryRestore, public ::testing::WithParamInterface<TutorialStockCase> {};

// Two conditions must hold together: the exact object name and no "Obuch" key in the store. If
// either fails, the scene's 3.5 units are kept. Factory_Red_10 is there to show that a name which
// merely resembles the right one does not qualify.
TEST_P(FactoryTutorialStock, FirstTutorialFactoryStartsWithTwelveUnitsOnlyBeforeTheTutorialIsDone) {
    const TutorialStockCase c = GetParam();
    if (c.obuchSaved) prefs().SetInt("Obuch", 1);
    FactoryOptions o;
    o.name = c.name;
    o.value = 3.5f;
    FactoryRig rig = BuildFactory(scene, o);
    rig.factory->Loading();
    EXPECT_EQ(rig.factory->Value, c.expectedValue);
    EXPECT_EQ(rig.shownStock(), c.expectedMarkers);
}

// 12 units show 12 markers; a scene value of 3.5 is shown by the stock rebuild, one fewer: 2.
INSTANTIATE_TEST_SUITE_P(Names, FactoryTutorialStock,
                         ::testing::Values(TutorialStockCase{"Factory_Red_0", false, 12.0f, 12},
                                           TutorialStockCase{"Factory_Red_0", true, 3.5f, 2},
                                           TutorialStockCase{"Factory_Red_1", false, 3.5f, 2},
                                           TutorialStockCase{"Factory_Red_10", false, 3.5f, 2}));

// Called directly, the fill depends on neither the name nor the saved key. Twelve units stay below
// the level 1 limit of 14, and all twelve markers light because this path redraws them and does
// not stop at the rebuild count.
TEST_F(FactoryRestore, ObuchenieVoidFillsTheStockToTwelveAndShowsIt) {
    FactoryRig rig = BuildFactory(scene);
    rig.factory->Loading();
    rig.factory->ObuchenieVoid();
    EXPECT_EQ(rig.factory->Value, 12.0f);
    EXPECT_EQ(rig.shownStock(), 12);
}

// ---------------------------------------------------------------- damaged store

struct DamagedLevelCase {
    const char* keyPrefix;
    int32_t stored;
    int32_t expectedLevel;
};

class FactoryDamagedStore : public FactoryRestore, public ::testing::WithParamInterface<DamagedLevelCase> {};

// Levels are limited to 1..10 for speed and stock and 1..4 for carriers. A stored 99 for
// "Ship_Lvl" becomes 4, which gives 3 extra carriers; a stored -5 becomes 1, which gives none.
TEST_P(FactoryDamagedStore, LevelOutsideItsRangeIsBroughtIntoRangeWithAWarning) {
    const DamagedLevelCase c = GetParam();
    const std::string key = std::string(c.keyPrefix) + "Factory_Green_1";
    prefs().SetInt(key, c.stored);
    FactoryRig rig = RestoredFactory(scene);
    FactorySC& f = *rig.factory;

    const std::string prefix = c.keyPrefix;
    if (prefix == "SpeedLvl") {
        EXPECT_EQ(f.Speed_Lvl, c.expectedLevel);
        EXPECT_EQ(rig.activeTiers(), std::vector<int>{c.expectedLevel - 1});
    } else if (prefix == "Stock_Lvl") {
        EXPECT_EQ(f.Stock_Lvl, c.expectedLevel);
        EXPECT_EQ(f.Stock, static_cast<float>(StockCapacity(c.expectedLevel)));
        // The holder of the corrected level must be the visible one, since the stored number may
        // have no holder at all.
        EXPECT_TRUE(rig.levelHolder(c.expectedLevel)->activeSelf());
    } else {
        EXPECT_EQ(f.Ship_Lvl, c.expectedLevel);
        EXPECT_EQ(f.ShipUpgradeCount, c.expectedLevel - 1);
    }
    // Taken before the upgrades below, so that this single warning can only come from the restore
    // and its first frames.
    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Factory_Green_1"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("\"" + key + "\""), std::string::npos) << warnings[0];
    // This check has to come before the upgrades, because a successful upgrade writes the level
    // key and would replace the damaged number.
    EXPECT_EQ(prefs().GetInt(key), c.stored) << "the store is left as it was";

    // The factory goes on: it produces, fills its panel values and takes upgrades without a fault.
    RunFrames(scene, 5);
    EXPECT_TRUE(f.GenerationBool);
    f.UI_Visual_Void();
    for (const char* type : {"Speed", "Stock", "Ship"}) f.UpgradeVoid(type);
    // Upper bounds suffice here: a level corrected to 1 may rise by one, and one already at the
    // top has to stay there.
    EXPECT_LE(f.Speed_Lvl, 10);
    EXPECT_LE(f.Stock_Lvl, 10);
    EXPECT_LE(f.Ship_Lvl, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, FactoryDamagedStore,
    ::testing::Values(DamagedLevelCase{"SpeedLvl", 0, 1}, DamagedLevelCase{"SpeedLvl", 11, 10},
                      DamagedLevelCase{"SpeedLvl", -5, 1}, DamagedLevelCase{"SpeedLvl", 99, 10},
                      DamagedLevelCase{"Stock_Lvl", 0, 1}, DamagedLevelCase{"Stock_Lvl", 11, 10},
                      DamagedLevelCase{"Stock_Lvl", -5, 1}, DamagedLevelCase{"Stock_Lvl", 99, 10},
                      DamagedLevelCase{"Ship_Lvl", 0, 1}, DamagedLevelCase{"Ship_Lvl", 11, 4},
                      DamagedLevelCase{"Ship_Lvl", -5, 1}, DamagedLevelCase{"Ship_Lvl", 99, 4}));

// The counterpart of the damaged cases: 10, 10 and 4 are still valid, so a range check that
// excluded its upper end would show up here as a warning.
TEST_F(FactoryRestore, TopLevelsAreInRangeAndRestoreWithoutAWarning) {
    prefs().SetInt("SpeedLvlFactory_Green_1", 10);
    prefs().SetInt("Stock_LvlFactory_Green_1", 10);
    prefs().SetInt("Ship_LvlFactory_Green_1", 4);
    FactoryRig rig = BuildFactory(scene);
    rig.factory->Loading();
    EXPECT_EQ(rig.factory->Speed_Lvl, 10);
    EXPECT_EQ(rig.factory->Stock_Lvl, 10);
    EXPECT_EQ(rig.factory->Ship_Lvl, 4);
    EXPECT_EQ(rig.factory->ShipUpgradeCount, 3);
    EXPECT_EQ(rig.activeTiers(), std::vector<int>{9});
    EXPECT_TRUE(Warnings().empty());
}

// Both saved levels are valid in themselves, but the scene is too small for them. Level 6 needs
// tier index 5 of only 3 models and the sixth of only 4 stock levels. Nothing is shown or
// collected, the limit becomes 0, and both shortages are reported.
TEST_F(FactoryRestore, ShortSceneListsWarnInsteadOfIndexingPastThem) {
    prefs().SetInt("SpeedLvlFactory_Green_1", 6);
    prefs().SetInt("Stock_LvlFactory_Green_1", 6);
    FactoryOptions o;
    o.tierModels = 3;
    o.stockLevels = 4;
    FactoryRig rig = BuildFactory(scene, o);
    rig.factory->Loading();
    EXPECT_TRUE(rig.activeTiers().empty());
    EXPECT_EQ(rig.factory->Stock, 0.0f);
    EXPECT_TRUE(rig.factory->Stock_Box.empty());
    EXPECT_EQ(Warnings().size(), 2u);
}
