// The factory upgrade panel: opening and closing through map touches, the labels it is filled with,
// affordability that follows the money, and the upgrade buttons pressed through the UI hit test.
#include <gtest/gtest.h>

#include "game/input/MapTestScene.h"

namespace {

using fi::testing::Building;
using fi::testing::MapTestScene;
using fi::testing::UpgradeRow;

// Drives the upgrade panel on a test map with a red factory, partly by taps and presses at screen
// points, partly by calling the UI controller directly. Opening the panel takes a factory and
// fills labels, costs and max markers from it; the current money then decides which buttons can be
// pressed, and a press charges the cost and raises the factory's level. PanelMap puts the factory
// on the map and the money in the store before Start. Tests build their own PanelMap, and those of
// the tutorial call RunTutorial first, which changes what opening and upgrading do.
struct PanelMap {
    MapTestScene m;
    // Members are initialised in the order they are declared: m has to come first, since red and
    // ground are made through it, and the constructor's body runs after all three.
    Building red = m.AddFactory("Factory_Red_0", {-50, 0, 100});
    fi::Vector2 ground = m.ScreenOf(fi::Vector3{0, 0, -40});

    explicit PanelMap(float money = 0) {
        m.store.SetFloat("Money", money);
        m.Start();
        m.ads->AdsReady = true;  // the advert gate is open, so every advert moment is logged
    }
    void OpenByTap(const Building& b) { m.Tap(m.ScreenOf(b.touchPoint)); }
};

// ------------------------------------------------------------------------------------ open and close

TEST(UIControllerPanel, TouchingTheMapAsksForAnAdvertOnlyWhenItClosesAnOpenPanel) {
    PanelMap p;
    p.m.Tap(p.ground);
    EXPECT_EQ(p.m.AdvertMoments(), 0);

    p.OpenByTap(p.red);
    ASSERT_TRUE(p.m.panel->activeSelf());
    EXPECT_EQ(p.m.AdvertMoments(), 0);

    // Only the finger going down is sent here: the panel closes and the advert is asked for at
    // once, without waiting for the release.
    p.m.Down(0, p.ground);
    EXPECT_FALSE(p.m.panel->activeSelf());
    EXPECT_EQ(p.m.AdvertMoments(), 1);
    p.m.Up(0, p.ground);

    p.m.Tap(p.ground);
    EXPECT_EQ(p.m.AdvertMoments(), 1);
}

TEST(UIControllerPanel, TheTitleFollowsTheFactoryNameAndAnUnknownNameKeepsThePreviousTitle) {
    struct Case {
        const char* factory;
        int title;  // index into Red, Green, Yellow, Blue, Biruza
    };
    const Case cases[] = {{"Factory_Red_0", 0}, {"Factory_Green", 1}, {"Factory_Yellow", 2},
                          {"Factory_Blue", 3}, {"Factory_Aqua", 4}};
    PanelMap p;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factory);
        Building b = p.m.AddFactory(c.factory, {0, 0, 0});
        p.m.ui->FactoryUpgradePanelOpen(b.factory);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(p.m.titles[i]->activeSelf(), i == c.title) << i;
    }
    Building odd = p.m.AddFactory("Factory_Purple", {0, 0, 0});
    p.m.ui->FactoryUpgradePanelOpen(odd.factory);
    // Title 4 is still up from Factory_Aqua, the last case, although the controller has moved on
    // to the purple factory.
    EXPECT_TRUE(p.m.titles[4]->activeSelf());
    EXPECT_EQ(p.m.ui->FactoryController, odd.factory);
}

// ------------------------------------------------------------------------------------ labels

TEST(UIControllerLabels, CostsTakeOneOfThreeFormsWithTheirDecorationAndPlace) {
    struct Case {
        int32_t cost;
        const char* text;
        int form;
    };
    // The form goes by the cost itself and not by its text: 9999 and 10000 both read 10.0K, yet
    // the first has form 1 and the second form 2. The borders are 1000 and 10000.
    const Case cases[] = {{750, "750", 0},    {999, "999", 0},     {1000, "1.0K", 1}, {1500, "1.5K", 1},
                          {9999, "10.0K", 1}, {10000, "10.0K", 2}, {12500, "12.5K", 2}};
    PanelMap p;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cost);
        p.m.ui->UI_Cost_Void_Visual_Void(c.cost, c.cost, c.cost);
        for (fi::Text* label : {p.m.speed.cost, p.m.stock.cost, p.m.ship.cost}) {
            EXPECT_EQ(label->text, c.text);
            fi::Transform* t = label->transform();
            // Children 0 to 2 of a label are the decorations of the three forms, and children 3 to
            // 5 mark where the label goes: a cost of 12500 shows child 2 and puts the label at
            // child 5's position.
            for (int i = 0; i < 3; ++i) EXPECT_EQ(t->GetChild(i)->gameObject()->activeSelf(), i == c.form) << i;
            EXPECT_EQ(t->localPosition(), t->GetChild(3 + c.form)->localPosition());
        }
        EXPECT_EQ(p.m.ui->Cost_1, c.cost);
    }
}

TEST(UIControllerLabels, TheFactoryFillsLevelsAndValuesAndTheSpeedRowMovesAtLevel9) {
    PanelMap p;
    fi::Transform* row = p.m.speed.row->transform();
    // Levels on both sides of 9: child 6 takes child 8's place at level 9 only, and at 10 it has
    // to be back at child 7's.
    for (int32_t level : {1, 8, 9, 10}) {
        SCOPED_TRACE(level);
        p.red.factory->Speed_Lvl = level;
        p.m.ui->FactoryUpgradePanelOpen(p.red.factory);
        EXPECT_EQ(p.m.speed.lvl->text, "Lvl " + std::to_string(level));
        EXPECT_EQ(row->GetChild(6)->localPosition(), row->GetChild(level == 9 ? 8 : 7)->localPosition());
        EXPECT_EQ(p.m.speed.maxMarker->activeSelf(), level == 10);
    }
    // Speed_Box {1, 1.5, 2, ...} at level 10: current 5.5, next 6; stock and carriers as integers.
    EXPECT_EQ(p.m.speed.current->text, "5.5");
    EXPECT_EQ(p.m.speed.next->text, "6");
    EXPECT_EQ(p.m.stock.current->text, "5");
    EXPECT_EQ(p.m.stock.next->text, "6");
    EXPECT_EQ(p.m.ship.lvl->text, "Lvl 1");
    EXPECT_EQ(p.m.ship.current->text, "1");
    EXPECT_EQ(p.m.ship.next->text, "2");
}

TEST(UIControllerLabels, SpeedValuesUseTheGeneralSinglePrecisionForm) {
    struct Case {
        float value;
        const char* text;
    };
    // At most seven significant digits and no trailing zeros: 1.2345678 is rounded to 1.234568 and
    // 2.0 becomes 2.
    const Case cases[] = {{1.5f, "1.5"}, {2.0f, "2"}, {0.1f, "0.1"}, {1.2345678f, "1.234568"}, {12.25f, "12.25"}};
    PanelMap p;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        p.m.ui->UI_Value_Void_Visual_Void(c.value, 3, 2, c.value, 4, 3);
        EXPECT_EQ(p.m.speed.current->text, c.text);
        EXPECT_EQ(p.m.speed.next->text, c.text);
    }
}

TEST(UIControllerLabels, MaxMarkersShowExactlyAtTheLastLevelOfEachTrack) {
    struct Case {
        int32_t speed, stock, ship;
        bool speedMax, stockMax, shipMax;
    };
    // The last levels are 10, 10 and 4. The row of ones comes after the row where all three are
    // full, so it also checks that the markers go off again.
    const Case cases[] = {{9, 9, 3, false, false, false}, {10, 9, 3, true, false, false},
                          {9, 10, 3, false, true, false}, {9, 9, 4, false, false, true},
                          {10, 10, 4, true, true, true},  {1, 1, 1, false, false, false}};
    PanelMap p;
    for (const Case& c : cases) {
        p.m.ui->UI_Lvl_Visual_Void(c.speed, c.stock, c.ship);
        EXPECT_EQ(p.m.speed.maxMarker->activeSelf(), c.speedMax);
        EXPECT_EQ(p.m.stock.maxMarker->activeSelf(), c.stockMax);
        EXPECT_EQ(p.m.ship.maxMarker->activeSelf(), c.shipMax);
    }
}

// ------------------------------------------------------------------------------------ affordability

TEST(UIControllerAffordability, EveryMoneyChangeRefreshesTheButtonsAlsoWhileThePanelIsClosed) {
    PanelMap p(499);
    // With 499 only the stock cost of 120 is within reach; speed is one short, and at exactly 500
    // its button has to come on.
    p.m.ui->UI_Cost_Void_Visual_Void(500, 120, 2000);
    EXPECT_FALSE(p.m.speed.button->interactable);
    EXPECT_TRUE(p.m.stock.button->interactable);
    EXPECT_FALSE(p.m.ship.button->interactable);
    ASSERT_FALSE(p.m.panel->activeSelf());

    p.m.gc->MoneyPlus(1);  // a sale brings the money to 500
    EXPECT_TRUE(p.m.speed.button->interactable);
    EXPECT_FALSE(p.m.ship.button->interactable);

    // 500 - 400 leaves 100, below the stock cost of 120 as well.
    p.m.gc->MoneyMinis(400);
    EXPECT_FALSE(p.m.speed.button->interactable);
    EXPECT_FALSE(p.m.stock.button->interactable);

    // The money tick: income 60 adds 1 a step, one step a frame; 100 -> 120 takes twenty steps.
    p.m.gc->Income = 60;
    p.m.gc->StartCoroutine("MoneyIE");
    // 100 + 19 = 119, one short of 120; the next frame's step closes the gap.
    p.m.Frames(19);
    EXPECT_FALSE(p.m.stock.button->interactable);
    p.m.Frames(1);
    EXPECT_FLOAT_EQ(p.m.gc->Money, 120);
    EXPECT_TRUE(p.m.stock.button->interactable);
}

// ------------------------------------------------------------------------------------ upgrades

TEST(UIControllerUpgrade, PressingAButtonChargesItsCostAndTheFactoryApplies) {
    struct Case {
        const char* type;
        // A pointer to member names the row, and the next one the level field, so one loop body
        // serves all three tracks.
        UpgradeRow MapTestScene::*row;
        int32_t FactorySC::*level;
        int32_t cost;
    };
    const Case cases[] = {{"Speed", &MapTestScene::speed, &FactorySC::Speed_Lvl, 100},
                          {"Stock", &MapTestScene::stock, &FactorySC::Stock_Lvl, 110},
                          {"Ship", &MapTestScene::ship, &FactorySC::Ship_Lvl, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        PanelMap p(1000);
        p.OpenByTap(p.red);
        // Counted after the opening tap, so that the one tick expected below is the press's own.
        const size_t ticks = p.m.LightTicks();
        p.m.PressAtCentre((p.m.*c.row).button->gameObject());
        EXPECT_FLOAT_EQ(p.m.gc->Money, 1000.0f - c.cost);
        EXPECT_EQ(p.red.factory->*c.level, 2);
        EXPECT_EQ(p.m.LightTicks(), ticks + 1);
        EXPECT_TRUE(p.m.panel->activeSelf());  // the tutorial was finished before: no closing
    }
}

TEST(UIControllerUpgrade, AnUnaffordableButtonCannotBePressed) {
    PanelMap p(50);
    p.OpenByTap(p.red);
    p.m.PressAtCentre(p.m.speed.button->gameObject());
    EXPECT_FLOAT_EQ(p.m.gc->Money, 50);
    EXPECT_EQ(p.red.factory->Speed_Lvl, 1);
}

// Once a track reaches its last level, its max marker is drawn over the button and a press there must
// neither charge nor upgrade: laid out after the button (it takes the press) or as the button's own
// child (the press would reach the button through it).
TEST(UIControllerUpgrade, TheMaxMarkerKeepsTheButtonUnderItFromBeingPressed) {
    struct Case {
        const char* type;
        UpgradeRow MapTestScene::*row;
        int32_t FactorySC::*level;
        int32_t last;
        int32_t lastCost;  // the cost of reaching the last level
    };
    const Case cases[] = {{"Speed", &MapTestScene::speed, &FactorySC::Speed_Lvl, 10, 900},
                          {"Stock", &MapTestScene::stock, &FactorySC::Stock_Lvl, 10, 910},
                          {"Ship", &MapTestScene::ship, &FactorySC::Ship_Lvl, 4, 320}};
    for (bool markerIsChild : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.type) + (markerIsChild ? ", marker as the button's child" : ", marker over it"));
            PanelMap p(5000);
            UpgradeRow& row = p.m.*c.row;
            if (markerIsChild) {
                // Stretched over the whole button, so that the press at the button's centre falls
                // on the marker, whose parent is the button itself.
                row.maxMarker->transform()->SetParent(row.button->transform(), false);
                auto* r = row.maxMarker->GetComponent<fi::UIRect>();
                r->anchorMin = {0, 0};
                r->anchorMax = {1, 1};
                r->anchoredPosition = {};
                r->sizeDelta = {};
            }
            // Set before the panel opens, since opening reads the level and fills in the cost of
            // the last step.
            p.red.factory->*c.level = c.last - 1;
            p.OpenByTap(p.red);
            ASSERT_FALSE(row.maxMarker->activeSelf());

            // The last upgrade is bought through the button and shows the marker.
            p.m.PressAtCentre(row.button->gameObject());
            ASSERT_EQ(p.red.factory->*c.level, c.last);
            ASSERT_FLOAT_EQ(p.m.gc->Money, 5000.0f - c.lastCost);
            ASSERT_TRUE(row.maxMarker->activeInHierarchy());

            // Pressing again, with plenty of money, goes nowhere.
            p.m.gc->MoneyPlus(10000);
            p.m.PressAtCentre(row.button->gameObject());
            p.m.PressAtCentre(row.button->gameObject());
            EXPECT_FLOAT_EQ(p.m.gc->Money, 15000.0f - c.lastCost);
            EXPECT_EQ(p.red.factory->*c.level, c.last);

            // Another factory below the top brings the button back.
            Building green = p.m.AddFactory("Factory_Green", {0, 0, 0});
            p.m.ui->FactoryUpgradePanelOpen(green.factory);
            EXPECT_FALSE(row.maxMarker->activeSelf());
            p.m.PressAtCentre(row.button->gameObject());
            EXPECT_EQ(green.factory->*c.level, 2);
        }
    }
}

// ------------------------------------------------------------------------------------ tutorial

TEST(UIControllerTutorial, OpeningTheRedFactoryRunsStages4And5ThenTheBlockRefusesFurtherOpenings) {
    PanelMap p;
    p.m.RunTutorial();
    // Shown here so that stage 4 can be seen to hide it.
    p.m.obuch->Stage_3_Object->SetActive(true);

    p.m.ui->FactoryUpgradePanelOpen(p.red.factory);
    EXPECT_TRUE(p.m.panel->activeSelf());
    EXPECT_FALSE(p.m.obuch->Stage_3_Object->activeSelf());  // stage 4
    EXPECT_TRUE(p.m.upgradeBlock->activeSelf());             // stage 5
    EXPECT_TRUE(p.m.obuch->Stage_4_Object->activeSelf());
    EXPECT_TRUE(p.m.obuch->Stage_5_Object->activeSelf());

    // Closed first: a refused opening then shows as a panel that stays shut, with the red factory
    // still the current one.
    p.m.ui->FactoryUpgradePanelClose();
    Building green = p.m.AddFactory("Factory_Green", {0, 0, 0});
    p.m.ui->FactoryUpgradePanelOpen(green.factory);
    EXPECT_FALSE(p.m.panel->activeSelf());
    EXPECT_EQ(p.m.ui->FactoryController, p.red.factory);
}

TEST(UIControllerTutorial, TheFirstShipUpgradeRunsStage6AndClosesThePanelOnlyBeforeObuchStage) {
    for (bool obuchStage : {false, true}) {
        SCOPED_TRACE(obuchStage ? "ObuchStage set" : "ObuchStage clear");
        PanelMap p(1000);
        p.m.RunTutorial();
        p.m.ui->ObuchStage = obuchStage;
        p.m.ui->FactoryUpgradePanelOpen(p.red.factory);
        p.m.PressAtCentre(p.m.ship.button->gameObject());

        EXPECT_EQ(p.red.factory->Ship_Lvl, 2);
        // The upgrade goes through either way, 1000 - 120 = 880; only stage 6 and the closing of
        // the panel depend on the flag.
        EXPECT_FLOAT_EQ(p.m.gc->Money, 880);
        EXPECT_EQ(p.m.obuch->Stage_6_Object->activeSelf(), !obuchStage);
        EXPECT_EQ(p.m.panel->activeSelf(), obuchStage);
        // The first ship upgrade leaves the flag set, and with the flag set an upgrade keeps the
        // panel open.
        EXPECT_TRUE(p.m.ui->ObuchStage);
        EXPECT_EQ(p.m.AdvertMoments(), 0);  // no interstitial while the tutorial runs
    }
}

TEST(UIControllerUpgrade, AnUnknownTypeChargesNothing) {
    PanelMap p(1000);
    p.m.ui->FactoryUpgradePanelOpen(p.red.factory);
    // A type that names none of the tracks must not reach the charge: the money stays although
    // 1000 would pay for a speed upgrade.
    p.m.ui->UpgradeVoid("Turbo");
    EXPECT_FLOAT_EQ(p.m.gc->Money, 1000);
    EXPECT_EQ(p.red.factory->Speed_Lvl, 1);
}

}  // namespace
