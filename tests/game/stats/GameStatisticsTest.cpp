// The economy's record: money a second for each of the last sixty minutes, the total earned, units
// per route in the last minute, and the compact stored form of the hour.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "game/routes/LineController.h"
#include "game/stats/GameStatistics.h"
#include "support/Frames.h"
#include "platform/core/Engine.h"
#include "platform/store/MemoryPreferencesStore.h"

namespace {

using Hour = std::array<float, GameStatistics::kMinutes>;

// Feeds GameStatistics earnings, deliveries and closed minutes, then reads the figures back. Money
// passed to Earned gathers in a running minute; CloseMinute turns it into a rate a second at index
// 0, pushes older minutes one index up, and moves the route counts from thisMinute to lastMinute.
// The fixture's scene and store serve one test, and a second scene on the same store plays the
// part of a restarted game. The tests of the stored text need no scene and call EncodeHistory and
// DecodeHistory directly.
class GameStatisticsTest : public ::testing::Test {
protected:
    // The store has to be in place before the first frame, because the component reads its stored
    // hour and total in Start.
    void SetUp() override {
        scene.prefs = &store;
        scene.MakeCurrent();
        stats = scene.CreateObject("GameController")->AddComponent<GameStatistics>();
        scene.Frame(fi::testing::kFrameAt60);  // Start: restore and the sampling routine
    }
    // A carrier's cargo model on a route laid out under the loading building, as routes are built.
    fi::GameObject* CargoOnRoute(const std::string& routeName) {
        // A delivery is counted under the name four levels above the cargo, on the parent of the
        // object with the LineController: cargo, Transform_1, Otrezok_1, Route, routeName.
        fi::GameObject* building = scene.CreateObject("Building");
        fi::GameObject* route = scene.CreateObject(routeName);
        route->transform()->SetParent(building->transform());
        fi::GameObject* layout = scene.CreateObject("Route");
        layout->AddComponent<LineController>();
        layout->transform()->SetParent(route->transform());
        fi::GameObject* holder = scene.CreateObject("Otrezok_1");
        holder->transform()->SetParent(layout->transform());
        fi::GameObject* slot = scene.CreateObject("Transform_1");
        slot->transform()->SetParent(holder->transform());
        fi::GameObject* cargo = scene.CreateObject("Ship_Red(Clone)");
        cargo->transform()->SetParent(slot->transform());
        return cargo;
    }

    fi::Scene scene;
    fi::MemoryPreferencesStore store;
    GameStatistics* stats = nullptr;
};

TEST_F(GameStatisticsTest, EachMinuteRecordsItsMoneyASecondNewestFirstAndTheHourForgetsItsOldest) {
    EXPECT_LT(stats->earnedPerSecond(0), 0) << "nothing recorded yet";
    // Two minutes more than the hour holds: after 62 rounds index 0 has minute 62 and index 59 has
    // minute 62 - 59 = 3.
    for (int m = 1; m <= GameStatistics::kMinutes + 2; ++m) {
        stats->Earned(60.0f * static_cast<float>(m));  // minute m earns m a second
        stats->CloseMinute();
    }
    EXPECT_EQ(stats->minutesRecorded(), GameStatistics::kMinutes);
    EXPECT_FLOAT_EQ(stats->earnedPerSecond(0), 62.0f);
    EXPECT_FLOAT_EQ(stats->earnedPerSecond(1), 61.0f);
    EXPECT_FLOAT_EQ(stats->earnedPerSecond(59), 3.0f) << "minutes 1 and 2 fell out of the hour";
    EXPECT_LT(stats->earnedPerSecond(60), 0);
    // The total keeps the money of the forgotten minutes too: 1 + ... + 62 = 1953, times 60 is
    // 117180.
    EXPECT_DOUBLE_EQ(stats->earnedTotal(), 60.0 * (62 * 63 / 2));
}

TEST_F(GameStatisticsTest, SpendingAndNothingCountForNothing) {
    stats->Earned(-500.0f);
    stats->Earned(0.0f);
    stats->Earned(std::numeric_limits<float>::quiet_NaN());
    stats->CloseMinute();
    EXPECT_EQ(stats->earnedTotal(), 0.0);
    // A minute without income is recorded as 0, while a negative rate means that no minute is
    // there.
    EXPECT_EQ(stats->earnedPerSecond(0), 0.0f);
}

TEST_F(GameStatisticsTest, TheSamplingRoutineClosesAMinuteEverySixtySecondsOfGameTime) {
    stats->Earned(120.0f);
    fi::testing::RunFrames(scene, 60 * 59);
    EXPECT_EQ(stats->minutesRecorded(), 0);
    // Now 3602 frames have run since the money came in, a little over 60 seconds, so the check
    // does not hang on the exact frame that closes the minute. The rate is 120 / 60 = 2.
    fi::testing::RunFrames(scene, 62);
    ASSERT_EQ(stats->minutesRecorded(), 1);
    EXPECT_FLOAT_EQ(stats->earnedPerSecond(0), 2.0f);
    EXPECT_TRUE(store.HasKey("Stats_Income")) << "each closed minute is stored";
}

TEST_F(GameStatisticsTest, DeliveriesCountPerRouteAndTurnOverWithTheMinute) {
    fi::GameObject* red = CargoOnRoute("Factory_Red_0_to_City_Port");
    fi::GameObject* green = CargoOnRoute("Factory_Green_to_City_Port");
    fi::GameObject* loose = scene.CreateObject("Ship_Red(Clone)");  // on no route: not counted
    for (int i = 0; i < 5; ++i) stats->Delivered(red);
    stats->Delivered(green);
    stats->Delivered(loose);
    stats->Delivered(nullptr);
    ASSERT_EQ(stats->routes().size(), 2u);
    EXPECT_EQ(stats->routes().at("Factory_Red_0_to_City_Port").thisMinute, 5);
    EXPECT_EQ(stats->minutesClosedThisRun(), 0);
    stats->CloseMinute();
    EXPECT_EQ(stats->minutesClosedThisRun(), 1);
    // Falls in the new minute, so green ends with 1 in both counters while red has 5 and 0.
    stats->Delivered(green);
    EXPECT_EQ(stats->routes().at("Factory_Red_0_to_City_Port").lastMinute, 5);
    EXPECT_EQ(stats->routes().at("Factory_Red_0_to_City_Port").thisMinute, 0);
    EXPECT_EQ(stats->routes().at("Factory_Green_to_City_Port").lastMinute, 1);
    EXPECT_EQ(stats->routes().at("Factory_Green_to_City_Port").thisMinute, 1);
}

TEST_F(GameStatisticsTest, ARestartedGameContinuesTheStoredHourAndTotal) {
    for (int m = 1; m <= 3; ++m) {
        stats->Earned(6.0f * static_cast<float>(m));
        stats->CloseMinute();
    }
    stats->Earned(30.0f);  // the running minute: its money counts in the total once the game pauses
    stats->OnApplicationPause(true);

    fi::Scene next;
    next.prefs = &store;
    next.MakeCurrent();
    auto* again = next.CreateObject("GameController")->AddComponent<GameStatistics>();
    next.Frame(fi::testing::kFrameAt60);
    // Only the three closed minutes come back; the 30 of the running minute reached the total
    // alone, 36 + 30 = 66.
    EXPECT_EQ(again->minutesRecorded(), 3);
    EXPECT_FLOAT_EQ(again->earnedPerSecond(0), 0.3f);
    EXPECT_FLOAT_EQ(again->earnedPerSecond(2), 0.1f);
    EXPECT_LT(again->earnedPerSecond(3), 0);
    EXPECT_DOUBLE_EQ(again->earnedTotal(), 6.0 + 12.0 + 18.0 + 30.0);
    // Gives 60 / 60 = 1. Had the 30 from before the restart stayed in the running minute, the rate
    // would be 1.5.
    again->Earned(60.0f);
    again->CloseMinute();
    EXPECT_FLOAT_EQ(again->earnedPerSecond(0), 1.0f);
    EXPECT_FLOAT_EQ(again->earnedPerSecond(3), 0.1f);
}

TEST(GameStatisticsHistory, StoredFormKeepsTenthsAndHasOneWidthWhateverItHolds) {
    // Rates are rounded to tenths, so 0.04 falls to 0 and 0.05 rises to 0.1. Too large a rate
    // comes back as the form's ceiling, and a negative or infinite one as 0.
    struct Case {
        float rate;
        float back;
    } cases[] = {{0.0f, 0.0f},       {0.04f, 0.0f},         {0.05f, 0.1f},       {12.34f, 12.3f},
                 {99999.9f, 99999.9f}, {1e12f, 6046617.5f}, {-5.0f, 0.0f},      {std::numeric_limits<float>::infinity(), 0.0f}};
    std::string first;
    for (const Case& c : cases) {
        Hour hour{};
        // The newest minute sits in the last element, so with one minute recorded this is the
        // element in use.
        hour[GameStatistics::kMinutes - 1] = c.rate;
        std::string text;
        GameStatistics::EncodeHistory(hour, 1, text);
        if (first.empty()) first = text;
        EXPECT_EQ(text.size(), first.size()) << c.rate;
        Hour back{};
        int recorded = -1;
        ASSERT_TRUE(GameStatistics::DecodeHistory(text, back, recorded)) << text;
        EXPECT_EQ(recorded, 1);
        EXPECT_NEAR(back[GameStatistics::kMinutes - 1], c.back, 0.01f) << c.rate;
    }
}

TEST(GameStatisticsHistory, ADamagedStoredHourIsRefusedWhole) {
    Hour hour{};
    hour.fill(7.5f);
    std::string good;
    GameStatistics::EncodeHistory(hour, 60, good);
    std::string badDigit = good;
    badDigit[10] = '#';
    std::string badCount = good;
    badCount[0] = '9';  // 90 minutes in an hour
    for (const std::string& bad : {std::string(), good.substr(1), good + "0", badDigit, badCount, std::string("x") + good.substr(1)}) {
        Hour out{};
        // Both outputs start with values that a decoded hour does not have, so a refusal that had
        // already written to them would show.
        out.fill(-1.0f);
        int recorded = -1;
        EXPECT_FALSE(GameStatistics::DecodeHistory(bad, out, recorded)) << bad;
        EXPECT_EQ(recorded, -1);
        EXPECT_EQ(out[0], -1.0f) << "nothing is half read";
    }
}

}  // namespace
