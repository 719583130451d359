// The tutorial on the default map, played from an empty store with pointer events only, and what a
// restart keeps afterwards (everything) or in the middle of it (nothing).
#include <gtest/gtest.h>

#include "support/DefaultMapSession.h"
#include "game/cities/BuyFabricSc.h"
#include "game/cities/CityController.h"
#include "game/flow/GameController.h"
#include "game/input/PlayerController.h"
#include "platform/store/FilePreferencesStore.h"
#include "support/TempFolder.h"
#include "game/production/FactorySC.h"
#include "game/routes/ConnectionController.h"
#include "game/routes/LineMoverObject.h"
#include "game/tutorial/ObuchenieSC.h"
#include "game/ui/UIController.h"

namespace fi::testing {
namespace {

using fi::testing::TempFolder;

constexpr const char* kFirstRoute = "Factory_Red_0_to_City_Port";
constexpr const char* kGreenRoute = "Factory_Red_0_to_Factory_Green";


bool Listed(const std::vector<Transform*>& list, const std::string& name) {
    for (Transform* t : list)
        if (t && t->gameObject()->name == name) return true;
    return false;
}

TEST(DefaultMapTutorial, PlaysThroughWithInputOnlyAndARestartKeepsEverything) {
    TempFolder dir;
    const std::string store = dir.File("store");
    {
        DefaultMapSession s(store);
        ASSERT_TRUE(s.loaded());
        s.Frames(2);
        auto* pc = s.Get<PlayerController>("InputSurface");
        auto* red = s.Get<FactorySC>("Factory_Red_0");
        auto* port = s.Get<CityController>("City_Port");
        auto* panel = s.Get<UIController>("GameController");
        auto* tutorial = s.Get<ObuchenieSC>("Obuchenie");
        auto* greenPlot = s.Get<SphereCollider>("Plot_Green");
        auto* redPlot = s.Get<SphereCollider>("Plot_Blue");
        ASSERT_TRUE(pc && red && port && panel && tutorial && greenPlot && redPlot);

        // Stage 1 at the start: the first hint, the carrier boost, no zoom, no panel, the green plot shut.
        EXPECT_TRUE(s.Shown("Canvas/LoadingMenu/ConsentDialog"));
        EXPECT_TRUE(s.Shown("Canvas/Tutorial/Stage_1"));
        EXPECT_TRUE(s.Shown("Canvas/Tutorial/KorabliBoost"));
        EXPECT_TRUE(pc->SizeBlocker);
        EXPECT_TRUE(pc->ObuchBool);
        EXPECT_FALSE(greenPlot->enabled);
        EXPECT_FLOAT_EQ(red->Value, 12.0f);
        ASSERT_TRUE(s.PassConsent());

        // Before stage 3 a tap on the red factory opens nothing.
        ASSERT_TRUE(s.Tap("Factory_Red_0"));
        EXPECT_FALSE(s.Shown("Canvas/UpgradePanel"));

        // Stage 2: the first route; its four carriers are the tutorial's, in slot order 1, 3, 2, 4.
        ASSERT_TRUE(s.Drag("Factory_Red_0", "City_Port"));
        GameObject* route = s.scene().Find(kFirstRoute);
        ASSERT_NE(route, nullptr);
        EXPECT_FALSE(s.Shown("Canvas/Tutorial/Stage_1"));
        const char* slotOrder[] = {"Otrezok_1/Transform_1", "Otrezok_3/Transform_3", "Otrezok_2/Transform_2",
                                   "Otrezok_4/Transform_4"};
        for (int i = 0; i < 4; ++i) {
            Transform* slot = route->transform()->Find(std::string("Route/") + slotOrder[i]);
            ASSERT_NE(slot, nullptr) << slotOrder[i];
            EXPECT_EQ(tutorial->KorabliBox[static_cast<size_t>(i)], slot->gameObject()->GetComponent<LineMoverObject>()) << i;
            EXPECT_FLOAT_EQ(s.Field(std::string(kFirstRoute) + "/Route/" + slotOrder[i], "LineMoverObject", "Speed").get<float>(),
                            0.6f)
                << "carriers of a tutorial route run three times as fast";
        }

        // Stage 3 comes with the twelfth red unit sold at the port, not before.
        int soldBefore = -1;
        ASSERT_TRUE(s.RunUntil([&] {
            if (!s.Shown("Canvas/Tutorial/Stage_3")) soldBefore = port->ObuchInt;
            return s.Shown("Canvas/Tutorial/Stage_3");
        }, 90.0));
        EXPECT_EQ(soldBefore, 11);
        EXPECT_EQ(port->ObuchInt, 12);
        EXPECT_FALSE(pc->ObuchBool);
        EXPECT_FALSE(s.Shown("Canvas/Tutorial/KorabliBoost"));
        for (LineMoverObject* carrier : tutorial->KorabliBox)
            EXPECT_FLOAT_EQ(s.Field(fi::ScenePath::Of(carrier->gameObject()), "LineMoverObject", "Speed").get<float>(), 0.2f);
        // Carriers 2 and 4 were put at stage 3's place on their holders (and have run on a step or two since).
        for (size_t i : {size_t(2), size_t(3)}) {
            const Vector3 p = tutorial->KorabliBox[i]->transform()->localPosition();
            EXPECT_NEAR(p.x, 1.289261f, 1.0f) << i;
            EXPECT_NEAR(p.z, 9.916557f, 1.0f) << i;
        }

        // Stages 4 and 5: the red factory's panel opens, with its hints; the block keeps others shut.
        ASSERT_TRUE(s.Tap("Factory_Red_0"));
        EXPECT_TRUE(s.Shown("Canvas/UpgradePanel"));
        EXPECT_TRUE(s.Shown("Canvas/UpgradePanel/Title_Red"));
        EXPECT_FALSE(s.Shown("Canvas/Tutorial/Stage_3"));
        EXPECT_TRUE(s.Shown("Canvas/Tutorial/Stage_4"));
        EXPECT_TRUE(s.Shown("Canvas/UpgradePanel/Stage_5"));
        EXPECT_TRUE(s.Shown("UpgradeBlock"));

        // Stage 6: the carrier bought through its button; the panel closes and the green plot opens.
        ASSERT_TRUE(s.RunUntil([&] { return s.Get<Button>("Canvas/UpgradePanel/ShipRow/Button")->interactable; }, 60.0));
        const float beforeCarrier = s.Money();
        ASSERT_TRUE(s.Click("Canvas/UpgradePanel/ShipRow/Button"));
        EXPECT_EQ(red->Ship_Lvl, 2);
        EXPECT_NEAR(s.Money(), beforeCarrier - static_cast<float>(red->Ship_Cost_Box[0]), 20.0f);
        EXPECT_TRUE(panel->ObuchStage);
        EXPECT_FALSE(s.Shown("Canvas/UpgradePanel"));
        EXPECT_FALSE(s.Shown("Canvas/Tutorial/Stage_4"));
        EXPECT_FALSE(s.At("Canvas/UpgradePanel/Stage_5")->activeSelf());
        EXPECT_TRUE(s.Shown("Canvas/Tutorial/Stage_6"));
        EXPECT_TRUE(greenPlot->enabled);
        ASSERT_TRUE(s.Tap("Factory_Red_0"));
        EXPECT_FALSE(s.Shown("Canvas/UpgradePanel")) << "the upgrade block keeps the panel shut until the end";

        // Stages 7 and 8: the green plot selected, then bought once the money is there.
        auto* seller = s.Get<BuyFabricSc>("Plot_Green");
        ASSERT_TRUE(s.Tap("Plot_Green"));
        EXPECT_TRUE(s.Shown("Plot_Green/BuyButton"));
        EXPECT_FALSE(s.Shown("Canvas/Tutorial/Stage_6"));
        EXPECT_FALSE(redPlot->enabled);
        ASSERT_TRUE(s.RunUntil([&] { return s.Money() >= static_cast<float>(seller->Cost); }, 180.0));
        s.Frames(1);
        EXPECT_FALSE(s.Shown("Plot_Green/BuyNedostupno"));
        ASSERT_TRUE(s.Tap("Plot_Green"));
        EXPECT_TRUE(s.Shown("Factory_Green"));
        EXPECT_FALSE(s.Shown("Plot_Green"));
        EXPECT_TRUE(redPlot->enabled);
        EXPECT_TRUE(s.Shown("Canvas/Tutorial/Stage_7"));
        EXPECT_TRUE(s.Shown("GreenBlock"));

        // Stage 9: the green factory tied to the red one ends the tutorial with the gift of 356.
        float beforeGift = 0;
        ASSERT_TRUE(s.Drag("Factory_Green", "Factory_Red_0", 0.5, [&] { beforeGift = s.Money(); }));
        ASSERT_NE(s.scene().Find(kGreenRoute), nullptr) << "green takes red: the route runs from the red factory";
        const float gift = s.Money() - beforeGift;
        EXPECT_GE(gift, 356.0f);
        EXPECT_LT(gift, 357.0f) << "one frame adds at most a sixtieth of the income besides the gift";
        EXPECT_FALSE(tutorial->gameObject()->activeSelf());
        EXPECT_FALSE(s.Shown("Canvas/Tutorial/Stage_7"));
        EXPECT_FALSE(s.Shown("GreenBlock"));
        EXPECT_FALSE(s.Shown("UpgradeBlock"));
        EXPECT_FALSE(s.Shown("Canvas/BuyFabric"));
        EXPECT_EQ(s.At("Canvas/BuyFabric")->transform()->localScale().x, 0.0f);
        EXPECT_TRUE(s.Shown("Canvas/UI_Blocker"));
        EXPECT_FALSE(pc->enabled());
        EXPECT_TRUE(s.Get<Animator>("Main Camera")->enabled);
        {
            FilePreferencesStore saved(store);  // stage 9 saved the store to disk itself
            EXPECT_TRUE(saved.HasKey("Obuch"));
            EXPECT_EQ(saved.GetInt("Obuch"), 1);
        }

        // The camera tour holds the input until its last key, where Deativer hands it back.
        ASSERT_TRUE(s.Tap("Factory_Red_0"));
        EXPECT_FALSE(s.Shown("Canvas/UpgradePanel")) << "the blocker takes every touch during the tour";
        ASSERT_TRUE(s.RunUntil([&] { return pc->enabled(); }, 10.0)) << "input never came back";
        EXPECT_FALSE(s.Shown("Canvas/UI_Blocker"));
        EXPECT_FALSE(pc->SizeBlocker);
        EXPECT_FALSE(s.Get<Animator>("Main Camera")->enabled);
        EXPECT_TRUE(s.Shown("Canvas/BuyFabric")) << "the tour's event shows the plot hint again";
        EXPECT_EQ(s.At("Canvas/BuyFabric")->transform()->localScale().x, 1.0f) << "its pop-in ends at full size";
        ASSERT_TRUE(s.Tap("Factory_Red_0"));
        EXPECT_TRUE(s.Shown("Canvas/UpgradePanel"));
        ASSERT_TRUE(s.Click("Canvas/UpgradePanel/Close"));
        EXPECT_FALSE(s.Shown("Canvas/UpgradePanel"));
        s.Seconds(2);
        s.host.Quit();
    }

    // The next start keeps everything: no tutorial, no consent dialog, the plot, the routes, the fleet.
    DefaultMapSession again(store);
    ASSERT_TRUE(again.loaded());
    again.Frames(2);
    EXPECT_FALSE(again.At("Obuchenie")->activeSelf());
    EXPECT_FALSE(again.Shown("Canvas/LoadingMenu/ConsentDialog"));
    EXPECT_FALSE(again.Shown("Canvas/Tutorial/Stage_1"));
    EXPECT_TRUE(again.Get<UIController>("GameController")->ObuchStage);
    EXPECT_TRUE(again.Shown("Factory_Green"));
    EXPECT_FALSE(again.Shown("Plot_Green"));
    EXPECT_NE(again.scene().Find(kFirstRoute), nullptr);
    EXPECT_NE(again.scene().Find(kGreenRoute), nullptr);
    EXPECT_EQ(again.Get<FactorySC>("Factory_Red_0")->Ship_Lvl, 2);
    EXPECT_EQ(again.Get<FactorySC>("Factory_Red_0")->LinesCount, 2);
    EXPECT_GT(again.Money(), 300.0f) << "the gift and the money earned after it were saved";
    EXPECT_TRUE(Listed(again.Get<ConnectionController>("City_Port")->ConnectBox, "Factory_Red_0"));
    ASSERT_TRUE(again.RunUntil([&] { return !again.Shown("Canvas/LoadingMenu"); }, 2.0));
    EXPECT_TRUE(again.Get<PlayerController>("InputSurface")->enabled());
}

TEST(DefaultMapTutorial, ARestartInTheMiddleStartsItAgainFromAClearedStore) {
    TempFolder dir;
    const std::string store = dir.File("store");
    {
        DefaultMapSession s(store);
        ASSERT_TRUE(s.loaded());
        s.Frames(2);
        ASSERT_TRUE(s.PlayToStageSix());
        ASSERT_EQ(s.Get<FactorySC>("Factory_Red_0")->Ship_Lvl, 2);
        s.host.Quit();
        FilePreferencesStore saved(store);
        ASSERT_TRUE(saved.HasKey("Ship_LvlFactory_Red_0")) << "progress during the tutorial is written as usual";
        ASSERT_TRUE(saved.HasKey("ConsentAccept"));
    }
    DefaultMapSession again(store);
    ASSERT_TRUE(again.loaded());
    again.Frames(2);
    EXPECT_TRUE(again.At("Obuchenie")->activeSelf());
    EXPECT_TRUE(again.Shown("Canvas/Tutorial/Stage_1"));
    EXPECT_TRUE(again.Shown("Canvas/LoadingMenu/ConsentDialog")) << "consent was cleared with the rest";
    EXPECT_EQ(again.scene().Find(kFirstRoute), nullptr);
    EXPECT_EQ(again.Get<FactorySC>("Factory_Red_0")->Ship_Lvl, 1);
    EXPECT_EQ(again.Get<FactorySC>("Factory_Red_0")->LinesCount, 0);
    EXPECT_FLOAT_EQ(again.Get<FactorySC>("Factory_Red_0")->Value, 12.0f);
    EXPECT_FLOAT_EQ(again.Money(), 0.0f);
    EXPECT_FALSE(again.host.store().HasKey("Ship_LvlFactory_Red_0"));
    EXPECT_FALSE(again.host.store().HasKey("ConnectCount_Factory_Red_0"));
    // And it plays again from the start.
    ASSERT_TRUE(again.PlayToStageThree());
}

}  // namespace
}  // namespace fi::testing
