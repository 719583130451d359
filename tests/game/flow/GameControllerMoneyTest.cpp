/*
 * Checks how the controller counts, shows and stores money. Tests change the balance through
 * sales, purchases or frame-driven income steps, then compare the label, the balance and the
 * store, which are refreshed at different moments. A sale updates the label at once but writes
 * nothing, a purchase is written immediately, and income reaches the store only periodically. Each
 * test builds its own GameFlowScene, and stored values must be set before the scene is started.
 */
#include <gtest/gtest.h>

#include "GameFlowScene.h"
#include "support/Frames.h"

namespace fi::testing {
namespace {

/// Shows `money` through an ordinary money change.
std::string LabelFor(GameFlowScene& s, float money) {
    // Setting the field alone is not the change under test; adding zero makes the controller
    // refresh the label without altering the amount.
    s.gc->Money = money;
    s.gc->MoneyPlus(0);
    return s.moneyText->text;
}

// Flooring comes before scaling: 1049.9 becomes 1049, then 1.049, shown as 1.0K. The scaled value
// is rounded, so 1960 reads 2.0K and 999999 reads 1000.0K instead of moving up to millions.
// Negative amounts floor downwards, -0.5 to -1, and are not shortened.
TEST(GameControllerMoneyTest, TheLabelFloorsFirstThenShowsThousandsAndMillions) {
    struct Case {
        float money;
        const char* label;
    };
    const Case cases[] = {
        {0.0f, "0"},           {0.99f, "0"},           {999.0f, "999"},       {999.9f, "999"},
        {1000.0f, "1.0K"},     {1500.0f, "1.5K"},      {1049.9f, "1.0K"},     {1960.0f, "2.0K"},
        {999999.0f, "1000.0K"}, {999999.5f, "1000.0K"}, {1000000.0f, "1.0KK"}, {1234567.0f, "1.2KK"},
        {2000000.0f, "2.0KK"}, {-0.5f, "-1"},          {-1500.0f, "-1500"},
    };
    GameFlowScene s;
    s.Start();
    for (const Case& c : cases) EXPECT_EQ(LabelFor(s, c.money), c.label) << "money " << c.money;
}

TEST(GameControllerMoneyTest, TheLabelIsWrittenAgainAfterSomethingElseWroteIt) {
    GameFlowScene s;
    s.StartAndFinishLoading();
    s.Frames(1);
    ASSERT_EQ(s.moneyText->text, "0");
    s.moneyText->text = "scribbled";
    s.Frames(1);  // the amount shown is still 0, but the label no longer says so
    EXPECT_EQ(s.moneyText->text, "0");
}

// Since -0.0f == 0.0f, a label that skips equal amounts would keep the old text. A fresh scene
// supplies the expected text, and the same amount is then shown right after a plain zero.
TEST(GameControllerMoneyTest, MinusZeroReadsAsItDoesOnAFreshLabel) {
    GameFlowScene fresh;
    fresh.Start();
    const std::string minusZero = LabelFor(fresh, -0.0f);
    GameFlowScene s;
    s.Start();
    ASSERT_EQ(LabelFor(s, 0.0f), "0");
    EXPECT_EQ(LabelFor(s, -0.0f), minusZero);  // equal amounts, but not the same text to show
    EXPECT_EQ(LabelFor(s, 0.0f), "0");
}

TEST(GameControllerMoneyTest, SixtySingleStepsOfASixtiethEndJustBelowOne) {
    GameFlowScene s;
    s.StartAndFinishLoading();
    ASSERT_FLOAT_EQ(s.gc->Money, 0.0f);
    ASSERT_FLOAT_EQ(s.gc->Income, 1.0f);
    ASSERT_FALSE(s.store.HasKey("Money"));

    // Repeats the controller's float additions one by one, so exact equality holds. Computing step
    // / 60 directly could round differently.
    float expected = 0.0f;
    for (int step = 1; step <= 60; ++step) {
        s.Frames(1);
        expected += 1.0f / 60.0f;
        ASSERT_EQ(s.gc->Money, expected) << "step " << step;
        // Step 60 is left out because the periodic write happens in that very step.
        if (step < 60) {
            ASSERT_FALSE(s.store.HasKey("Money")) << "step " << step;
        }
    }
    EXPECT_LT(s.gc->Money, 1.0f);
    EXPECT_GT(s.gc->Money, 1.0f - 1e-6f);
    EXPECT_EQ(s.moneyText->text, "0");
    EXPECT_EQ(s.store.GetFloat("Money", -1.0f), s.gc->Money);  // the periodic write, just below 1

    // The 61st step takes the balance to about 1.017, so the floored label finally changes.
    s.Frames(1);
    EXPECT_EQ(s.moneyText->text, "1");
}

// Thirty frames of 2/60 s give thirty steps of 6/60, so 3 is earned and not 6. Time beyond one
// step is not caught up.
TEST(GameControllerMoneyTest, AtMostOneStepRunsPerFrameWhenFramesComeSlowly) {
    GameFlowScene s;
    s.store.SetFloat("Income", 6.0f);
    s.StartAndFinishLoading();
    const float start = s.gc->Money;
    for (int i = 0; i < 30; ++i) s.scene.Frame(kFrameAt60 * 2);  // one second at 30 frames per second
    EXPECT_NEAR(s.gc->Money - start, 30 * (6.0f / 60.0f), 1e-4f);  // half the income of a full-rate second
}

TEST(GameControllerMoneyTest, ASaleRefreshesTheLabelAndThePlotAtOnceButWritesNothing) {
    GameFlowScene s;
    s.StartAsReturningPlayer();
    BuyFabricSc* seller = s.AddTappedSeller(50);
    // With a balance of 0 against a cost of 50, this refresh marks the plot as unavailable, which
    // gives the sale something to change.
    s.gc->MoneyPlus(0);
    ASSERT_TRUE(seller->BuyNedostupno->activeSelf());
    // Drops the writes made during setup, so that the log holds only those of the sale.
    s.store.writes.clear();

    s.gc->MoneyPlus(75);
    EXPECT_EQ(s.moneyText->text, "75");
    EXPECT_FALSE(seller->BuyNedostupno->activeSelf());
    EXPECT_FALSE(s.store.HasKey("Money"));
    EXPECT_TRUE(s.store.writes.empty());
}

TEST(GameControllerMoneyTest, APurchaseIsWrittenAtOnce) {
    GameFlowScene s;
    s.store.SetFloat("Money", 500.0f);
    s.StartAsReturningPlayer();
    s.gc->MoneyMinis(120);
    EXPECT_FLOAT_EQ(s.gc->Money, 380.0f);
    EXPECT_FLOAT_EQ(s.store.GetFloat("Money", -1.0f), 380.0f);
    EXPECT_EQ(s.moneyText->text, "380");
}

// A purchase is the one thing the player paid for: it asks for the store to reach the disk at the end
// of its frame; a sale does not.
TEST(GameControllerMoneyTest, APurchaseAsksForASaveAndASaleDoesNot) {
    GameFlowScene s;
    s.store.SetFloat("Money", 500.0f);
    s.StartAsReturningPlayer();
    // Discards any request left from start-up; otherwise the check after the sale could see it.
    s.store.TakeSaveRequest();

    s.gc->MoneyPlus(40);
    EXPECT_FALSE(s.store.TakeSaveRequest());
    s.gc->MoneyMinis(120);
    EXPECT_TRUE(s.store.TakeSaveRequest());
    EXPECT_FALSE(s.store.TakeSaveRequest()) << "one request, taken once";
}

TEST(GameControllerMoneyTest, IncomePlusStoresTheIncomeAndLeavesTheLabelAlone) {
    GameFlowScene s;
    s.store.SetFloat("Money", 10.0f);
    s.StartAndFinishLoading();
    // Brings the label up to date first, so that a later difference could only come from
    // IncomePlus.
    s.gc->MoneyPlus(0);
    const std::string label = s.moneyText->text;
    const float money = s.gc->Money;

    // Added to the default income of 1, this makes 60, which is exactly 1 per step of a sixtieth.
    s.gc->IncomePlus(59.0f);
    EXPECT_FLOAT_EQ(s.gc->Income, 60.0f);
    EXPECT_FLOAT_EQ(s.store.GetFloat("Income", -1.0f), 60.0f);
    EXPECT_EQ(s.moneyText->text, label);
    EXPECT_EQ(s.gc->Money, money);

    s.Frames(1);  // the new income shows in the next step
    EXPECT_FLOAT_EQ(s.gc->Money, money + 1.0f);
}

// The limit is inclusive: 100 buys a plot costing 100, 99.99 does not, and a free plot is offered
// even at a balance of zero.
TEST(GameControllerMoneyTest, MapCostProverkaOffersThePlotWhenMoneyReachesTheCost) {
    struct Case {
        float money;
        int32_t cost;
        bool unavailable;
    };
    const Case cases[] = {{100.0f, 100, false}, {99.99f, 100, true}, {100.5f, 100, false}, {0.0f, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        GameFlowScene s;
        s.Start();
        BuyFabricSc* seller = s.AddTappedSeller(c.cost);
        // Starts the marker in the opposite state, so the check passes only if the call really
        // switches it.
        seller->BuyNedostupno->SetActive(!c.unavailable);
        s.gc->Money = c.money;
        s.gc->MapCostProverka(c.cost, seller);
        EXPECT_EQ(seller->BuyNedostupno->activeSelf(), c.unavailable);
    }
}

}  // namespace
}  // namespace fi::testing
