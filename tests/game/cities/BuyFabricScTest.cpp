// Buying map plots: selection, the unavailable mark that follows the money, the purchase and its
// report, and the restore of bought plots at the next start.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/cities/CityTestScene.h"
#include "platform/services/RecordingAnalyticsService.h"
#include "platform/services/RecordingApplicationService.h"

namespace {

using fi::testing::City;
using fi::testing::CityTestScene;
using fi::testing::PlotSeller;

// Plays plot purchases on a small map by tapping the screen where a plot stands. PlotMap creates
// the scene, the buildings and two plots as members, then its constructor stores the money and
// starts the scene. In these tests the first tap on a plot selects it and the second buys it if
// the money covers the cost. Money changed through the controller also refreshes the unavailable
// mark and its text. The restart test builds a second scene from the first one's store instead of
// using PlotMap.
struct PlotMap {
    CityTestScene m;
    City city = m.AddCity("City_East", {60, 0, 0});
    fi::GameObject* factory = m.scene.CreateObject("Factory_Green");
    // Members are initialised in declaration order, so the city and factory must stay above the
    // sellers that take them; moved below, the sellers would be given uninitialised pointers.
    PlotSeller cityPlot = m.AddSeller("BuyFabric_East", {50, 0, 0}, 100, city.root);
    PlotSeller factoryPlot = m.AddSeller("BuyFabric_West", {-50, 0, 0}, 300, factory);

    explicit PlotMap(float money) {
        factory->tag = "Factory";
        // The money must be in the store before Start, which is where the game takes its opening
        // balance from.
        m.store.SetFloat("Money", money);
        m.Start();
    }
    void Tap(const PlotSeller& p) { m.Tap(m.ScreenOf(p.seller->transform())); }
    // A sold plot's object is switched off but still exists, so its fields can be read after the
    // sale.
    bool Gone(const PlotSeller& p) { return !p.seller->gameObject()->activeSelf(); }
};

TEST(BuyFabricSc, TheUnavailableMarkFollowsTheMoneyAndIsTheOnlyCheckBeforeBuying) {
    PlotMap p(90);
    p.Tap(p.cityPlot);
    EXPECT_TRUE(p.cityPlot.seller->click);
    EXPECT_TRUE(p.cityPlot.buyButton->activeSelf());
    EXPECT_FALSE(p.cityPlot.otherPanel->activeSelf());
    // 90 is short of the price of 100: the plot can be selected all the same, and the mark is what
    // shows that it cannot be bought.
    EXPECT_TRUE(p.cityPlot.mark->activeSelf());

    p.Tap(p.cityPlot);  // unaffordable: nothing at all
    EXPECT_FALSE(p.city.root->activeSelf());
    EXPECT_FALSE(p.Gone(p.cityPlot));
    EXPECT_FLOAT_EQ(p.m.gc->Money, 90);
    EXPECT_TRUE(p.cityPlot.seller->click);

    p.m.gc->MoneyPlus(10);  // a sale brings the money to the price: the mark goes without a tap
    EXPECT_FALSE(p.cityPlot.mark->activeSelf());
    // 100 less 1 is 99, one under the price, so the mark returns; the 1 added back makes the
    // purchase below end at exactly 0.
    p.m.gc->MoneyMinis(1);
    EXPECT_TRUE(p.cityPlot.mark->activeSelf());
    p.m.gc->MoneyPlus(1);

    p.Tap(p.cityPlot);
    EXPECT_TRUE(p.city.root->activeSelf());
    EXPECT_TRUE(p.Gone(p.cityPlot));
    EXPECT_FLOAT_EQ(p.m.gc->Money, 0);
    EXPECT_FLOAT_EQ(p.m.store.GetFloat("Money"), 0);
    // The key is "Buy" followed by the seller's object name, hence the doubled word. Flag and
    // balance are both checked, since a restart with just one of them stored would lose the plot
    // or give the money back.
    EXPECT_EQ(p.m.store.GetInt("BuyBuyFabric_East"), 1);
}

TEST(BuyFabricSc, TheUnavailableMarkSaysHowMuchMoneyIsStillMissing) {
    PlotMap p(0);
    auto* label = p.factoryPlot.mark->AddComponent<fi::TextMesh>();  // the plot of 300
    p.factoryPlot.seller->Nedostupno_Text = label;
    // 300 less 40 leaves 260 missing; the 259 added later brings the money to 299, one short.
    p.m.gc->MoneyPlus(40);
    p.Tap(p.factoryPlot);
    EXPECT_EQ(label->text, "Need 260 more");
    // It follows the money as the mark does, rounding a part of a coin up.
    p.m.gc->MoneyPlus(259);
    EXPECT_EQ(label->text, "Need 1 more");
    // 299.5 leaves half a coin missing, which must read as 1 and not as 0 while the plot still
    // cannot be bought. MoneyPlus(0) runs the update without changing the amount.
    p.m.gc->Money = 299.5f;
    p.m.gc->MoneyPlus(0);
    EXPECT_EQ(label->text, "Need 1 more");
    // The same amount missing writes the text again where something else changed it, and on a new label.
    label->text = "changed";
    p.m.gc->MoneyPlus(0);
    EXPECT_EQ(label->text, "Need 1 more");
    auto* other = p.factoryPlot.mark->AddComponent<fi::TextMesh>();
    p.factoryPlot.seller->Nedostupno_Text = other;
    p.m.gc->MoneyPlus(0);
    EXPECT_EQ(other->text, "Need 1 more");
    p.factoryPlot.seller->Nedostupno_Text = label;
    EXPECT_TRUE(p.factoryPlot.mark->activeSelf());
    // The money goes from 299.5 to 300.5, past the price without ever equalling it.
    p.m.gc->MoneyPlus(1);
    EXPECT_FALSE(p.factoryPlot.mark->activeSelf());

    // Thousands read as the costs do.
    p.factoryPlot.seller->Cost = 2500;
    // 2500 less 300.5 is 2199.5 missing, which rounds up to 2200 and reads 2.2K.
    p.m.gc->MoneyPlus(0);
    EXPECT_EQ(label->text, "Need 2.2K more");
}

// From 1,000 missing the text shows tenths of a thousand, so many amounts read alike; each step's
// text must still be the one its amount reads, across the roundings and between the two forms
// (10 and 1,000 missing both count 10 in their last digit).
TEST(BuyFabricSc, TheMissingAmountReadsRightAsItMovesInAndOutOfThousands) {
    PlotMap p(0);
    auto* label = p.factoryPlot.mark->AddComponent<fi::TextMesh>();
    p.factoryPlot.seller->Nedostupno_Text = label;
    p.factoryPlot.seller->Cost = 5000;
    p.Tap(p.factoryPlot);
    // With a cost of 5000, 2749 leaves 2251 and 2749.5 leaves 2250.5, rounded up to 2251: both
    // read 2.3K. 2751 leaves 2249, which reads 2.2K. 4000 leaves exactly 1000, the smallest amount
    // in the short form, and 4001 leaves 999, written in full.
    const struct {
        float money;
        const char* text;
    } steps[] = {{2740, "Need 2.3K more"}, {2749, "Need 2.3K more"}, {2749.5f, "Need 2.3K more"},
                 {2751, "Need 2.2K more"}, {2760, "Need 2.2K more"}, {4000, "Need 1.0K more"},
                 {4001, "Need 999 more"},  {4990, "Need 10 more"},  {4000, "Need 1.0K more"},
                 {4990, "Need 10 more"},   {4999.25f, "Need 1 more"}, {2740, "Need 2.3K more"}};
    // The steps share one label, so an update wrongly skipped would leave the previous step's text
    // to be compared.
    for (const auto& s : steps) {
        p.m.gc->Money = s.money;
        p.m.gc->MoneyPlus(0);
        EXPECT_EQ(label->text, s.text) << "with " << s.money;
    }
}

TEST(BuyFabricSc, MoneyEqualToTheCostBuysAndOnlyACityPlotRaisesTheIncome) {
    struct Case {
        const char* plot;
        float money;
        float income;
    };
    // The money equals the price in both cases. The city raises the starting income of 1 by its
    // first income of 10; the factory leaves it at 1.
    for (const Case& c : {Case{"city", 100, 1 + 10}, Case{"factory", 300, 1}}) {
        SCOPED_TRACE(c.plot);
        PlotMap p(c.money);
        const PlotSeller& plot = std::string(c.plot) == "city" ? p.cityPlot : p.factoryPlot;
        // Counted before the first tap, so the selection and the purchase together may add just
        // one success tick.
        const size_t success = p.m.SuccessTicks();
        p.Tap(plot);
        EXPECT_FALSE(plot.mark->activeSelf());
        p.Tap(plot);
        EXPECT_TRUE(p.Gone(plot));
        EXPECT_TRUE(plot.seller->Open->activeSelf());
        EXPECT_FLOAT_EQ(p.m.gc->Money, 0);
        EXPECT_FLOAT_EQ(p.m.gc->Income, c.income);
        EXPECT_EQ(p.m.SuccessTicks(), success + 1);
    }
}

TEST(BuyFabricSc, TheStageFinishEventNamesTheRevealedBuildingNotTheSeller) {
    PlotMap p(1000);
    p.m.ads->AdsReady = true;
    // Clearing the log here leaves the lines of the two taps to search, without those of the
    // start.
    fi::Log::Clear();
    p.Tap(p.cityPlot);
    p.Tap(p.cityPlot);

    EXPECT_EQ(p.m.ads->eventName, "video_ads_available");  // the advert moment comes after the report
    const std::vector<std::string> lines = fi::Log::Texts();
    auto at = std::find(lines.begin(), lines.end(), "Stage_Finish");
    ASSERT_NE(at, lines.end());
    // The event's parameter is logged on the line after its name, so that line must exist before
    // it is read.
    ASSERT_NE(at + 1, lines.end());
    EXPECT_EQ(*(at + 1), "stage - City_East");
    EXPECT_LT(at - lines.begin(), std::find(lines.begin(), lines.end(), "video_ads_available") - lines.begin());
}

TEST(BuyFabricSc, StageFinishReachesTheAnalyticsServiceOnAPhoneWithOneParameter) {
    PlotMap p(1000);
    auto& app = p.m.application();
    app.SetPlatform(fi::RuntimePlatform::Android);
    p.Tap(p.factoryPlot);
    p.Tap(p.factoryPlot);
    const auto& events = p.m.analytics().Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "Stage_Finish");
    // The whole parameter list is compared, so an additional parameter fails too. The value is the
    // revealed building's name, not BuyFabric_West.
    EXPECT_EQ(events.back().parameters, (fi::AnalyticsParameters{{"stage", std::string("Factory_Green")}}));
}

TEST(BuyFabricSc, BoughtPlotsShowTheirBuildingsAndNoSellerAfterARestartWhateverTheOrder) {
    PlotMap first(1000);
    first.Tap(first.factoryPlot);
    first.Tap(first.factoryPlot);
    first.Tap(first.cityPlot);
    first.Tap(first.cityPlot);
    ASSERT_TRUE(first.Gone(first.cityPlot) && first.Gone(first.factoryPlot));
    // Taken after both purchases, so it already holds the city's share that the restart must not
    // add again.
    const float income = first.m.gc->Income;

    CityTestScene again;
    // The saved state has to be in place before Start, and the objects below repeat the first
    // scene's names because the purchase keys are built from them. The sellers are added in the
    // opposite order to the purchases.
    again.RestartFrom(first.m.store);
    City city = again.AddCity("City_East", {60, 0, 0});
    fi::GameObject* factory = again.scene.CreateObject("Factory_Green");
    PlotSeller cityPlot = again.AddSeller("BuyFabric_East", {50, 0, 0}, 100, city.root);
    PlotSeller factoryPlot = again.AddSeller("BuyFabric_West", {-50, 0, 0}, 300, factory);
    // This plot has no purchase key, which shows that the restore decides plot by plot.
    PlotSeller unsold = again.AddSeller("BuyFabric_North", {0, 0, 60}, 50, again.scene.CreateObject("City_North"));
    again.Start();

    EXPECT_TRUE(city.root->activeSelf());
    EXPECT_TRUE(factory->activeSelf());
    EXPECT_FALSE(cityPlot.seller->gameObject()->activeSelf());
    EXPECT_FALSE(factoryPlot.seller->gameObject()->activeSelf());
    EXPECT_TRUE(unsold.seller->gameObject()->activeSelf());
    EXPECT_FALSE(unsold.seller->Open->activeSelf());
    EXPECT_EQ(unsold.seller->MySC, unsold.seller);
    EXPECT_FLOAT_EQ(again.gc->Income, income);  // a restored city adds no income again
}

TEST(BuyFabricSc, DuringTheTutorialSelectingRunsStage7AndBuyingRunsStage8AndIsStillStored) {
    PlotMap p(1000);
    p.m.RunTutorial();
    // The earlier stages are not played here, so the stage 6 object is switched on by hand; its
    // going off is the sign that stage 7 ran.
    p.m.obuch->Stage_6_Object->SetActive(true);
    p.Tap(p.factoryPlot);
    EXPECT_FALSE(p.m.obuch->Stage_6_Object->activeSelf());  // stage 7
    EXPECT_FALSE(p.m.obuch->Stage_7_Object->activeSelf());
    p.Tap(p.factoryPlot);
    EXPECT_TRUE(p.m.obuch->Stage_7_Object->activeSelf());   // stage 8
    EXPECT_EQ(p.m.store.GetInt("BuyBuyFabric_West"), 1);
}

TEST(BuyFabricSc, DuringTheTutorialATapOnAnotherPlotKeepsTheHintThatPointsAtTheTutorialsPlot) {
    PlotMap p(1000);
    p.m.RunTutorial();
    auto* tutorialPlot = p.factoryPlot.seller->gameObject()->GetComponent<fi::SphereCollider>();
    auto* otherPlot = p.cityPlot.seller->gameObject()->GetComponent<fi::SphereCollider>();
    // These two fields tell the tutorial which collider belongs to its own plot and which to the
    // other, so they are set before the first tap.
    p.m.obuch->Green_Fabric_Buy_Collider = tutorialPlot;
    p.m.obuch->Red_Fabric_Buy_Collider = otherPlot;
    p.m.obuch->Stage_6_Object->SetActive(true);  // stage 6: "tap the plot"

    p.Tap(p.cityPlot);
    EXPECT_TRUE(p.cityPlot.buyButton->activeSelf()) << "the other plot is selected as usual";
    EXPECT_TRUE(p.m.obuch->Stage_6_Object->activeSelf()) << "the hint stays up";
    EXPECT_TRUE(otherPlot->enabled);

    p.Tap(p.factoryPlot);
    EXPECT_FALSE(p.cityPlot.buyButton->activeSelf());
    EXPECT_FALSE(p.m.obuch->Stage_6_Object->activeSelf()) << "stage 7 on the tutorial's plot";
    // Stage 7 switches off the other plot's collider; the earlier tap on that plot had to leave it
    // on.
    EXPECT_FALSE(otherPlot->enabled);
    p.Tap(p.factoryPlot);
    EXPECT_TRUE(p.m.obuch->Stage_7_Object->activeSelf()) << "stage 8";
}

}  // namespace
