// The balance bot on the default map, through the freight-sim program as a designer runs it: an hour
// of play reaches every milestone the map is built around, in order.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "support/GreedyHour.h"
#include "support/TempFolder.h"

#ifdef FREIGHT_SIM_PATH

namespace fi::testing {
namespace {

using fi::testing::ReadBytes;
using fi::testing::TempFolder;

// Runs the simulator through the shell with its standard output redirected to report.txt, then
// returns that file's text. A failed run is recorded but does not stop the caller, which still
// gets whatever was written.
std::string RunBot(const TempFolder& dir, const std::string& seconds) {
    const std::string out = dir.File("report.txt");
    const std::string cmd = "'" FREIGHT_SIM_PATH "' --bot greedy --seconds " + seconds + " > '" + out + "'";
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code itself, so the macros first rule out
    // death by a signal and then take the code out.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    return ReadBytes(out);
}

#ifdef FREIGHT_GREEDY_HOUR_DIR
TEST(GreedyHourBalance, AnHourOnTheDefaultMapFinishesTheTutorialBuysEveryPlotAndTopsACity) {
    ASSERT_TRUE(GreedyHourPlayed());
    const std::string report = ReadBytes(GreedyHourReport());
    // Checked before the next line because an empty report would also contain no "could not".
    ASSERT_NE(report.find("Balance report (greedy bot)"), std::string::npos) << report;
    EXPECT_EQ(report.find("could not"), std::string::npos) << "the bot found something it could not reach:\n" << report;
    // Milestones in the order the map is built for.
    size_t at = 0;
    // Each search starts where the previous milestone was found, which enforces the order. A
    // missing one leaves the position alone, so the later ones are still checked.
    for (const char* milestone :
         {"consent accepted", "tutorial: drag the first route", "tutorial: 12 red units sold", "tutorial: buy a carrier", "tutorial: buy the green plot",
          "tutorial: connect the green factory", "tutorial done", "input handed back", "bought Factory_Blue",
          "bought City_Hill", "bought Factory_Yellow", "bought Factory_Aqua", "bought City_Bay"}) {
        const size_t found = report.find(milestone, at);
        EXPECT_NE(found, std::string::npos) << "\"" << milestone << "\" missing or out of order in:\n" << report;
        if (found != std::string::npos) at = found;
    }
    EXPECT_NE(report.find("reached level 5"), std::string::npos) << report;
}
#endif

TEST(GreedyBotBalance, ThreeHoursReachEveryIsleInTurnAndKeepItsCitiesGrowing) {
    TempFolder dir;
    const std::string report = RunBot(dir, "10800");
    EXPECT_EQ(report.find("could not"), std::string::npos) << "the bot found something it could not reach:\n" << report;
    // Stops here if the purchase is missing, since searching from npos would make every later
    // milestone fail too.
    size_t at = report.find("bought City_Bay");
    ASSERT_NE(at, std::string::npos) << report;
    for (const char* milestone : {"bought Isle_North", "bought City_Cove", "bought Isle_Far", "bought City_Summit",
                                  "bought Isle_Cape", "bought City_Cape"}) {
        const size_t found = report.find(milestone, at);
        EXPECT_NE(found, std::string::npos) << "\"" << milestone << "\" missing or out of order in:\n" << report;
        if (found != std::string::npos) at = found;
    }
    // Searched from the top of the report, so these levels may come in any order among the
    // purchases.
    for (const char* city : {"City_Cove reached level 5", "City_Mill reached level 5", "City_Summit reached level 3",
                             "City_Cape reached level 2"})
        EXPECT_NE(report.find(city), std::string::npos) << city << " in:\n" << report;
    EXPECT_NE(report.find("longest wait"), std::string::npos) << report;
}

TEST(GreedyBotBalance, TheSameRunTwiceReportsTheSameMilestones) {
    TempFolder dir;
    // Both runs write the same file, but each call returns its own copy of the text before the
    // other starts.
    EXPECT_EQ(RunBot(dir, "600"), RunBot(dir, "600"));
}

}  // namespace
}  // namespace fi::testing

#endif
