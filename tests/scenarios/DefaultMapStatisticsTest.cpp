// The statistics panel on the map players get: opened from the menu it shows the hour's money a second,
// the route's deliveries, the cities' progress and the total; closed it does nothing; the history comes
// back after a restart.
#include <gtest/gtest.h>

#include "support/DefaultMapSession.h"
#include "game/flow/GameController.h"
#include "game/stats/GameStatistics.h"
#include "game/ui/StatisticsPanel.h"
#include "support/TempFolder.h"
#include "platform/store/FilePreferencesStore.h"

namespace fi::testing {
namespace {

using fi::testing::TempFolder;

// A missing Text reads as an empty string, on which a check that words are absent would pass. So
// each such check below follows one that finds other words in the same label.
std::string TextOf(DefaultMapSession& s, const std::string& path) {
    auto* t = s.Get<Text>(path);
    return t ? t->text : std::string();
}

// Tries every bar the graph can have, each shown one adding 1, so the result can be compared
// directly with minutesRecorded().
int BarsShown(DefaultMapSession& s) {
    int n = 0;
    for (int i = 0; i < GameStatistics::kMinutes; ++i) n += s.Shown("Canvas/StatsPanel/Graph/Bars/Bar_" + std::to_string(i));
    return n;
}

// The ASSERT macros need a void function, and a failed one leaves only this helper: the calling
// test runs on.
void OpenFromTheMenu(DefaultMapSession& s) {
    ASSERT_TRUE(s.Click("Canvas/HUD/SettingsButton"));
    ASSERT_TRUE(s.Shown("Canvas/SettingsMenu"));
    ASSERT_TRUE(s.Click("Canvas/SettingsMenu/Statistics"));
    ASSERT_FALSE(s.Shown("Canvas/SettingsMenu")) << "the menu makes way for the panel";
    ASSERT_TRUE(s.Shown("Canvas/StatsPanel"));
}

TEST(DefaultMapStatistics, ThePanelShowsTheEconomyDoesNothingWhileClosedAndItsHistorySurvivesARestart) {
    TempFolder dir;
    {
        // The keys must be saved before a session opens the same store, as they make it start past
        // the tutorial. The block ends this store object first.
        FilePreferencesStore store(dir.File("store"));
        store.SetInt("Obuch", 1);
        store.SetInt("ConsentAccept", 1);
        ASSERT_TRUE(store.Save());
    }
    double total = 0;
    float lastMinute = 0, firstMinute = 0;
    {
        DefaultMapSession s(dir.File("store"));
        ASSERT_TRUE(s.loaded());
        ASSERT_TRUE(s.RunUntil([&] { return !s.Shown("Canvas/LoadingMenu"); }, 5.0));
        ASSERT_TRUE(s.Drag("Factory_Red_0", "City_Port"));
        // 245 seconds: four full minutes and 5 seconds to spare.
        s.Seconds(4 * 60 + 5);
        auto* stats = s.Get<GameStatistics>("GameController");
        ASSERT_GE(stats->minutesRecorded(), 4);
        EXPECT_GT(stats->earnedPerSecond(0), 1.0f) << "sales come on top of the income of 1 a second";

        OpenFromTheMenu(s);
        EXPECT_EQ(BarsShown(s), stats->minutesRecorded());
        // Cities go by the names the map shows on them.
        const std::string port = s.Get<TextMesh>("City_Port/Labels/CityName")->text;
        ASSERT_FALSE(port.empty());
        EXPECT_NE(TextOf(s, "Canvas/StatsPanel/Routes").find("Factory Red 0 > " + port + ": "), std::string::npos)
            << TextOf(s, "Canvas/StatsPanel/Routes");
        // The colon and space are part of the search, so a rate of 10 is not taken for 0: ": 10 a
        // minute" does not contain ": 0 a minute".
        EXPECT_EQ(TextOf(s, "Canvas/StatsPanel/Routes").find(": 0 a minute"), std::string::npos) << "the route delivers";
        EXPECT_NE(TextOf(s, "Canvas/StatsPanel/Cities").find(port + ", level "), std::string::npos)
            << TextOf(s, "Canvas/StatsPanel/Cities");
        const std::string hill = s.Get<TextMesh>("City_Hill/Labels/CityName")->text;
        EXPECT_EQ(TextOf(s, "Canvas/StatsPanel/Cities").find(hill), std::string::npos) << "a city for sale is not listed";
        EXPECT_EQ(TextOf(s, "Canvas/StatsPanel/Total"), "Earned in total: " + StatisticsPanel::ShortMoney(stats->earnedTotal()));

        // Open, it follows the game; closed, it is left as it was.
        s.Seconds(61);
        // The 61 seconds complete one more minute, so the open panel must have added a bar by
        // itself.
        EXPECT_EQ(BarsShown(s), stats->minutesRecorded());
        ASSERT_TRUE(s.Click("Canvas/StatsPanel/Close"));
        EXPECT_FALSE(s.Shown("Canvas/StatsPanel"));
        const std::string totalWhenClosed = TextOf(s, "Canvas/StatsPanel/Total");
        // Long enough for another minute to be recorded, which the closed panel's text must not
        // show.
        s.Seconds(65);
        EXPECT_EQ(TextOf(s, "Canvas/StatsPanel/Total"), totalWhenClosed);
        EXPECT_GT(stats->earnedTotal(), 0);

        // Copied out before the session ends, since stats belongs to it. Index 0 is the latest
        // minute and minutesRecorded() - 1 the oldest.
        total = stats->earnedTotal();
        lastMinute = stats->earnedPerSecond(0);
        firstMinute = stats->earnedPerSecond(stats->minutesRecorded() - 1);
        s.host.Quit();
    }
    DefaultMapSession again(dir.File("store"));
    ASSERT_TRUE(again.loaded());
    again.Frames(2);
    auto* stats = again.Get<GameStatistics>("GameController");
    // 245 + 61 + 65 = 371 seconds were played, which makes six full minutes, so the oldest is now
    // index 5.
    ASSERT_EQ(stats->minutesRecorded(), 6);
    EXPECT_NEAR(stats->earnedPerSecond(0), lastMinute, 0.05f);
    EXPECT_NEAR(stats->earnedPerSecond(5), firstMinute, 0.05f);
    // The tolerance grows with the sum: a total of 1000 may differ by 0.001.
    EXPECT_NEAR(stats->earnedTotal(), total, total * 1e-6);
    ASSERT_TRUE(again.RunUntil([&] { return !again.Shown("Canvas/LoadingMenu"); }, 5.0));
    OpenFromTheMenu(again);
    EXPECT_EQ(BarsShown(again), 6);
}

}  // namespace
}  // namespace fi::testing
