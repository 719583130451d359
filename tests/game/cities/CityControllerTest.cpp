// City demand, sale and levels on a city laid out as the content lays it out.
#include <gtest/gtest.h>

#include "game/cities/CityTestScene.h"

namespace {

using fi::testing::City;
using fi::testing::CityTestScene;
using fi::testing::kBiruza;
using fi::testing::kBlue;
using fi::testing::kGreen;
using fi::testing::kRed;
using fi::testing::kYellow;

// Sets up one city per scene and checks its counters, money, income, labels and stored keys.
// Restore tests fill the store before Start, which reads it; deliveries come after Start. At level
// 1 the city wants 10 of the first goods and 5 of the second, and filling both raises the level,
// empties the counters and adds the income difference. The field names do not follow the goods:
// res_Green and Text_Green belong to the blue deliveries. Warned looks through the logged warnings
// for a piece of text, here a store key.
bool Warned(const std::string& part) {
    for (const fi::LogLine& l : fi::Log::Lines())
        if (l.level == fi::LogLevel::Warning && l.text.find(part) != std::string::npos) return true;
    return false;
}

// ------------------------------------------------------------------------------------ deliveries

TEST(CityDelivery, EachUnitIsPaidAtItsColoursPriceAndOnlyDemandedGoodsCount) {
    struct Case {
        const char* goods;
        int32_t red, blue;
        float money;
        bool redStored, blueStored;
    };
    // The five goods have five different prices, so a unit paid at another colour's price shows in
    // the money.
    const Case cases[] = {
        {kRed, 1, 0, 5, true, false},       // first demanded kind
        {kBlue, 0, 1, 13, false, true},     // second demanded kind
        {kGreen, 0, 0, 7, false, false},    // not demanded: paid, counts toward nothing
        {kYellow, 0, 0, 11, false, false},
        {kBiruza, 0, 0, 17, false, false},
        {"Crate", 0, 0, 0, false, false},   // not goods at all: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goods);
        CityTestScene m;
        City city = m.AddCity("City_North", {0, 0, 0});
        m.Start();
        m.Deliver(city, c.goods);
        EXPECT_EQ(city.sc->res_Red, c.red);
        EXPECT_EQ(city.sc->res_Green, c.blue);
        EXPECT_FLOAT_EQ(m.gc->Money, c.money);
        // A counter's key appears when a unit of its goods arrives; goods the city does not demand
        // must leave neither key behind.
        EXPECT_EQ(m.store.HasKey("res_Red_City_North"), c.redStored);
        EXPECT_EQ(m.store.HasKey("res_Green_City_North"), c.blueStored);
        EXPECT_EQ(city.sc->Text_Red->text, std::to_string(c.red) + " / 10");
        EXPECT_EQ(city.sc->Text_Green->text, std::to_string(c.blue) + " / 5");
        EXPECT_FALSE(m.store.HasKey("Money"));  // sales wait for the money tick
    }
}

TEST(CityDelivery, AFullCounterStaysFullButIsStillStoredAndStillPaid) {
    CityTestScene m;
    m.store.SetInt("res_Red_City_North", 10);
    City city = m.AddCity("City_North", {0, 0, 0});
    m.Start();
    // The key is removed once Start has read it, so its return below proves that the delivery
    // wrote it even though the counter did not move.
    m.store.DeleteKey("res_Red_City_North");

    m.Deliver(city, kRed);
    EXPECT_EQ(city.sc->res_Red, 10);
    EXPECT_EQ(m.Stored("res_Red_City_North"), 10);
    EXPECT_FLOAT_EQ(m.gc->Money, 5);
    // Red is full but blue is still at 0, and one full counter is not enough for a level.
    EXPECT_EQ(city.sc->City_Lvl, 1);
}

// ------------------------------------------------------------------------------------ levels

TEST(CityLevel, TheLevelRisesOnTheDeliveryThatFillsBothCountersInEitherOrder) {
    for (const char* last : {kRed, kBlue}) {
        SCOPED_TRACE(last);
        CityTestScene m;
        City city = m.AddCity("City_North", {0, 0, 0});
        m.Start();
        const bool redLast = std::string(last) == kRed;
        // One unit is held back from the goods that come last: 9 red and 5 blue, or 10 red and 4
        // blue.
        m.Deliver(city, kRed, redLast ? 9 : 10);
        m.Deliver(city, kBlue, redLast ? 5 : 4);
        ASSERT_EQ(city.sc->City_Lvl, 1);
        EXPECT_EQ(city.sc->Text_Red->text, redLast ? "9 / 10" : "10 / 10");

        m.Deliver(city, last);

        EXPECT_EQ(city.sc->City_Lvl, 2);
        // The counters restart from 0 against the demands of level 2; nothing is carried over.
        EXPECT_EQ(city.sc->Text_Red->text, "0 / 20");
        EXPECT_EQ(city.sc->Text_Green->text, "0 / 10");
        EXPECT_EQ(city.sc->Lvl_Text->text, "Level 2");
        EXPECT_EQ(city.sc->Curent_Level_Text->text, "2");
        EXPECT_EQ(city.sc->Next_Level_Text->text, "3 lvl");
        EXPECT_EQ(city.sc->Incom_Text->text, "25");
        // The city was not bought in this test, so its first income of 10 is not in the total: 1
        // at the start plus 15 makes 16.
        EXPECT_FLOAT_EQ(m.gc->Income, 1 + 15);  // 25 - 10
        EXPECT_FALSE(city.levels[0]->activeSelf());
        EXPECT_TRUE(city.levels[1]->activeSelf());
        // The labels move to the first child of the new level's model, so that child's place in
        // the model matters.
        EXPECT_EQ(city.labelGroup->position(), city.levels[1]->transform()->GetChild(0)->position());
        // 10 red at 5 and 5 blue at 13 make 115, so the unit that triggers the level is paid as
        // well.
        EXPECT_FLOAT_EQ(m.gc->Money, 10 * 5 + 5 * 13);
    }
}

TEST(CityLevel, ALevelUpStoresTheNewLevelWithEmptyCountersSoARestartCreditsNothingAgain) {
    CityTestScene first;
    City city = first.AddCity("City_North", {0, 0, 0});
    first.Start();
    first.Deliver(city, kBlue, 5);
    first.Deliver(city, kRed, 10);
    ASSERT_EQ(city.sc->City_Lvl, 2);
    EXPECT_EQ(first.Stored("City_LvlCity_North"), 2);
    // Had the full counters stayed in the store, a restart would show 10 / 20 and 5 / 10 at level
    // 2, counting the same deliveries twice.
    EXPECT_EQ(first.Stored("res_Red_City_North"), 0);
    EXPECT_EQ(first.Stored("res_Green_City_North"), 0);

    CityTestScene restarted;
    restarted.RestartFrom(first.store);
    // The name has to match the first scene's city, because it is part of the stored keys.
    City again = restarted.AddCity("City_North", {0, 0, 0});
    restarted.Start();
    EXPECT_EQ(again.sc->City_Lvl, 2);
    EXPECT_EQ(again.sc->res_Red, 0);
    EXPECT_EQ(again.sc->res_Green, 0);
    EXPECT_EQ(again.sc->Text_Red->text, "0 / 20");
}

TEST(CityLevel, Level5HidesTheDemandPanelCentresTheIncomeAndStopsLevelChecks) {
    CityTestScene m;
    m.store.SetInt("City_LvlCity_North", 4);
    // Level 4 wants 40 and 20, so 39 and 20 leave the city a single red unit from level 5.
    m.store.SetInt("res_Red_City_North", 39);
    m.store.SetInt("res_Green_City_North", 20);
    City city = m.AddCity("City_North", {0, 0, 0});
    m.Start();
    ASSERT_TRUE(city.resPanel->activeSelf());

    m.Deliver(city, kRed);

    EXPECT_EQ(city.sc->City_Lvl, 5);
    EXPECT_FALSE(city.resPanel->activeSelf());
    EXPECT_EQ(city.incomePanel->transform()->localPosition(), fi::Vector3(0, 1, 2));
    EXPECT_EQ(city.sc->Lvl_Text->text, "Level 5");
    EXPECT_EQ(city.sc->Curent_Level_Text->text, "5");
    EXPECT_EQ(city.sc->Next_Level_Text->text, "max");  // no level 6 to offer
    EXPECT_EQ(city.sc->Incom_Text->text, "400");
    // The step adds 250 although the label reads 400, because the 150 of level 4 counts as already
    // included in the stored income.
    EXPECT_FLOAT_EQ(m.gc->Income, 1 + 250);
    EXPECT_TRUE(city.levels[4]->activeSelf());
    EXPECT_FALSE(city.levels[3]->activeSelf());
    // Level 5's demands of 150 and 120 put both counters at the three-digit marker.
    EXPECT_FLOAT_EQ(city.sc->Text_Red->transform()->localPosition().x, fi::testing::kThreeDigitX);
    EXPECT_FLOAT_EQ(city.sc->Text_Green->transform()->localPosition().x, fi::testing::kThreeDigitX);
    EXPECT_EQ(city.sc->Text_Red->text, "0 / 150");

    // Deliveries still count and pay, but no level check runs and the labels stay.
    const float money = m.gc->Money;
    m.Deliver(city, kRed, 150);
    // Ten more than the demand of 120: the counter stops at 120, yet all 130 units are paid. With
    // the red ones that makes 750 + 1690 = 2440.
    m.Deliver(city, kBlue, 130);
    EXPECT_EQ(city.sc->City_Lvl, 5);
    EXPECT_EQ(city.sc->res_Red, 150);
    EXPECT_EQ(city.sc->res_Green, 120);
    // At the last level the counter runs on to 150 while its label keeps the text it got at the
    // level-up.
    EXPECT_EQ(city.sc->Text_Red->text, "0 / 150");
    EXPECT_FLOAT_EQ(m.gc->Money, money + 150 * 5 + 130 * 13);
    // Both counters are full again here, so an income still at 251 shows that no further level was
    // granted.
    EXPECT_FLOAT_EQ(m.gc->Income, 251);
}

TEST(CityLevel, ABoughtCityAddsItsFirstIncomeAndEachLevelOnlyTheDifference) {
    CityTestScene m;
    City city = m.AddCity("City_North", {0, 0, 0});
    m.Start();
    // Buying adds the first income of 10; the two level-ups below then add 15 and 35, which brings
    // the city's share to 60, its income at level 3.
    city.sc->BuyCityVoid();
    EXPECT_FLOAT_EQ(m.gc->Income, 1 + 10);
    m.Deliver(city, kRed, 10);
    m.Deliver(city, kBlue, 5);
    m.Deliver(city, kRed, 20);
    m.Deliver(city, kBlue, 10);
    ASSERT_EQ(city.sc->City_Lvl, 3);
    EXPECT_FLOAT_EQ(m.gc->Income - 1, 60);
    EXPECT_FLOAT_EQ(m.store.GetFloat("Income"), 61);
}

// ------------------------------------------------------------------------------------ labels

TEST(CityLabels, TheIncomeLabelAndItsHolderFollowTheIncomesSize) {
    struct Case {
        float income;
        const char* text;
        float holderX;  // 9 where the content put it; markers at 11, 22, 33
    };
    // The values sit on the edges between widths: 9 stays where it is, 10 moves to the first
    // marker, 999 to the second and 1000 to the third. From there on the short form keeps the
    // third marker, even for 12.0K.
    const Case cases[] = {{9, "9", 9},        {10, "10", 11},     {999, "999", 22},
                          {1000, "1.0K", 33}, {1500, "1.5K", 33}, {12000, "12.0K", 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CityTestScene m;
        // A stored level is needed because a city without one keeps the scene's income text.
        m.store.SetInt("City_LvlCity_North", 2);
        City city = m.AddCity("City_North", {0, 0, 0});
        // Index 1 holds the income of level 2. It must be changed before Start, which writes the
        // label.
        city.sc->City_Incom_Box[1] = c.income;
        m.Start();
        EXPECT_EQ(city.sc->Incom_Text->text, c.text);
        EXPECT_EQ(city.incomeHolder->localPosition(), fi::Vector3(c.holderX, 0.5f, 0.25f));
    }
}

TEST(CityRestore, ACityNeverLevelledRestoresOnlyItsCountersAndMovesAThreeDigitDemandLabel) {
    CityTestScene m;
    m.store.SetInt("res_Red_City_North", 3);
    m.store.SetInt("res_Green_City_North", 4);
    City city = m.AddCity("City_North", {0, 0, 0});
    // Index 0 is the demand of level 1; raising it to 100 gives a three-digit label without any
    // level-up.
    city.sc->Res_Red_Max[0] = 100;
    m.Start();

    EXPECT_EQ(city.sc->City_Lvl, 1);
    EXPECT_EQ(city.sc->Text_Red->text, "3 / 100");
    EXPECT_EQ(city.sc->Text_Green->text, "4 / 5");
    EXPECT_EQ(city.sc->Text_Red->transform()->localPosition(), fi::Vector3(fi::testing::kThreeDigitX, 2, 3));
    // The other demand is still 5, so its label stays put: the two labels are moved independently.
    EXPECT_EQ(city.sc->Text_Green->transform()->localPosition(), fi::Vector3(1, -2, 3));
    // Level labels, models and the label group keep what the content gives them.
    EXPECT_EQ(city.sc->Lvl_Text->text, "from scene");
    EXPECT_EQ(city.sc->Incom_Text->text, "from scene");
    EXPECT_EQ(city.labelGroup->position(), fi::Vector3(-1, -1, -1));
    EXPECT_TRUE(city.levels[0]->activeSelf());
    EXPECT_EQ(city.incomeHolder->localPosition(), fi::Vector3(9, 0.5f, 0.25f));
}

TEST(CityRestore, AStoredLevelShowsItsModelLabelsIncomeAndLabelGroup) {
    CityTestScene m;
    m.store.SetInt("City_LvlCity_North", 3);
    m.store.SetInt("res_Red_City_North", 12);
    City city = m.AddCity("City_North", {0, 0, 0});
    m.Start();

    EXPECT_EQ(city.sc->City_Lvl, 3);
    // Level 3 is index 2, and the other four models must be off.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(city.levels[i]->activeSelf(), i == 2) << i;
    EXPECT_EQ(city.sc->Lvl_Text->text, "Level 3");
    EXPECT_EQ(city.sc->Curent_Level_Text->text, "3");
    EXPECT_EQ(city.sc->Next_Level_Text->text, "4 lvl");
    EXPECT_EQ(city.sc->Incom_Text->text, "60");
    EXPECT_EQ(city.sc->Text_Red->text, "12 / 30");
    EXPECT_EQ(city.labelGroup->position(), city.levels[2]->transform()->GetChild(0)->position());
    EXPECT_FLOAT_EQ(m.gc->Income, 1);  // the stored income already holds the city's share
}

TEST(CityRestore, AStoredLevelOutside1To5IsBroughtIntoRangeWithAWarning) {
    struct Case {
        int32_t stored, level;
    };
    // Values below 1 become 1 and values above 5 become 5. A stored 0 is treated as a bad level
    // with a warning, unlike a missing key.
    for (const Case& c : {Case{0, 1}, Case{-3, 1}, Case{6, 5}, Case{9, 5}}) {
        SCOPED_TRACE(c.stored);
        CityTestScene m;
        m.store.SetInt("City_LvlCity_North", c.stored);
        City city = m.AddCity("City_North", {0, 0, 0});
        m.Start();
        EXPECT_EQ(city.sc->City_Lvl, c.level);
        EXPECT_TRUE(Warned("City_LvlCity_North"));
        EXPECT_TRUE(city.levels[c.level - 1]->activeSelf());
        // The labels are written for the corrected level, even for level 1, where a city without a
        // stored level would keep the scene's text.
        EXPECT_EQ(city.sc->Lvl_Text->text, "Level " + std::to_string(c.level));
        EXPECT_EQ(city.resPanel->activeSelf(), c.level != 5);
        // Deliveries go on without reading past the lists.
        m.Deliver(city, kRed, 3);
        // Three units stay below the red demand at both ends, 10 at level 1 and 150 at level 5, so
        // the count must be exact.
        EXPECT_EQ(city.sc->res_Red, 3);
    }
}

TEST(CityRestore, AStoredCounterAboveItsDemandIsBroughtDownSoTheCityCanStillRise) {
    CityTestScene m;
    m.store.SetInt("res_Red_City_North", 50);
    City city = m.AddCity("City_North", {0, 0, 0});
    m.Start();
    EXPECT_EQ(city.sc->res_Red, 10);
    EXPECT_TRUE(Warned("res_Red_City_North"));
    // The counter cut from 50 to 10 counts as full, so five blue units are enough to complete
    // level 1.
    m.Deliver(city, kBlue, 5);
    EXPECT_EQ(city.sc->City_Lvl, 2);
}

// ------------------------------------------------------------------------------------ tutorial

TEST(CityTutorial, TheTwelfthDeliveryOfTheFirstGoodsCallsStage3OnceAndNothingIsStored) {
    CityTestScene m;
    City city = m.AddCity("City_North", {0, 0, 0});
    m.Start();
    m.RunTutorial();
    // With the usual demand of 10 the red counter would fill before the twelfth delivery and the
    // city would level up.
    city.sc->Res_Red_Max[0] = 30;  // no level-up on the way

    m.Deliver(city, kBlue, 12);  // the second goods do not count
    m.Deliver(city, kRed, 11);
    EXPECT_FALSE(m.obuch->Stage_3_Object->activeSelf());
    m.Deliver(city, kRed);
    EXPECT_TRUE(m.obuch->Stage_3_Object->activeSelf());
    // Switched off by hand so that a second call on the thirteenth delivery would show.
    m.obuch->Stage_3_Object->SetActive(false);
    m.Deliver(city, kRed);
    EXPECT_FALSE(m.obuch->Stage_3_Object->activeSelf());

    // Twelve red units and one more make 13; the twelve blue ones left this count alone.
    EXPECT_EQ(city.sc->ObuchInt, 13);
    EXPECT_FALSE(m.store.HasKey("res_Red_City_North"));
    EXPECT_FALSE(m.store.HasKey("res_Green_City_North"));
    // 13 + 17 reaches the raised demand of 30, and blue has been full since the first five of its
    // twelve units. The level therefore rises in play, while the store still gets no level key
    // during the tutorial.
    m.Deliver(city, kRed, 17);
    ASSERT_EQ(city.sc->City_Lvl, 2);
    EXPECT_FALSE(m.store.HasKey("City_LvlCity_North"));
}

}  // namespace
