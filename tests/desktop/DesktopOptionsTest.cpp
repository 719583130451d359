// The desktop game's command line.
#include <gtest/gtest.h>

#include <map>

#include "app/desktop/DesktopOptions.h"

namespace fi::testing {
using namespace fi::desktop;
namespace {

// Stands in for the process environment, so the tests do not depend on the machine they run on.
// The lambda owns the map, and the returned pointer reaches into it, so it is good only while that
// lookup object lives. An unset name gives nullptr, as getenv does.
EnvironmentLookup Env(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

// XDG_DATA_HOME wins over HOME when both are set, and HOME gets .local/share added in between.
TEST(DesktopOptions, TheStoreGoesToTheUsersDataFolder) {
    EXPECT_EQ(DefaultStorePath(Env({{"XDG_DATA_HOME", "/d"}, {"HOME", "/h"}})), "/d/freight-isles/store");
    EXPECT_EQ(DefaultStorePath(Env({{"XDG_DATA_HOME", ""}, {"HOME", "/h"}})), "/h/.local/share/freight-isles/store");
    // With neither variable there is no folder to build on, so the result is a bare name relative
    // to the working directory.
    EXPECT_EQ(DefaultStorePath(Env({})), "freight-isles.store");
}

// Each --at belongs to the --screenshot before it: a.png gets 1.5 seconds and b.png gets 3.
TEST(DesktopOptions, ReadsEveryOptionAndPairsScreenshotsWithTheirTimes) {
    DesktopOptions o;
    std::string error;
    ASSERT_TRUE(ParseDesktopOptions({"--scene", "m.json", "--store", "s", "--reset-save", "--script", "x.json",
                                     "--screenshot", "a.png", "--at", "1.5", "--screenshot", "b.png", "--at", "3",
                                     "--quit-after", "4", "--size", "300x600"},
                                    Env({}), o, error))
        << error;
    EXPECT_EQ(o.scenePath, "m.json");
    EXPECT_EQ(o.storePath, "s");
    EXPECT_TRUE(o.resetSave);
    EXPECT_EQ(o.scriptPath, "x.json");
    // Stops the test on a wrong count, because the lines below index both entries.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].path, "a.png");
    EXPECT_DOUBLE_EQ(o.screenshots[0].atSeconds, 1.5);
    EXPECT_EQ(o.screenshots[1].path, "b.png");
    EXPECT_DOUBLE_EQ(o.screenshots[1].atSeconds, 3);
    EXPECT_DOUBLE_EQ(o.quitAfterSeconds, 4);
    EXPECT_EQ(o.width, 300);
    EXPECT_EQ(o.height, 600);
    EXPECT_TRUE(o.fixedStep());
}

// An empty argument list is valid and leaves every option at its default.
TEST(DesktopOptions, DefaultsToThePortraitWindowTheGamesMapAndTheRealClock) {
    DesktopOptions o;
    std::string error;
    ASSERT_TRUE(ParseDesktopOptions({}, Env({{"HOME", "/h"}}), o, error));
    EXPECT_LT(o.width, o.height);
    // Matches only the end part of the path, since the folder in front of it depends on the setup.
    EXPECT_NE(o.scenePath.find("content/scene.json"), std::string::npos);
    EXPECT_EQ(o.storePath, "/h/.local/share/freight-isles/store");
    EXPECT_FALSE(o.fixedStep());
    // A negative value means no quit time was given, which keeps it apart from a real time such as
    // the 4 above.
    EXPECT_LT(o.quitAfterSeconds, 0);
}

struct BadCase {
    const char* name;
    std::vector<std::string> args;
    // Text that has to occur somewhere in the error message.
    const char* mentions;
};

class DesktopOptionsRejects : public ::testing::TestWithParam<BadCase> {};

// A refusal alone is not enough: the message must also point to the argument that caused it.
TEST_P(DesktopOptionsRejects, WithAMessageNamingTheArgument) {
    DesktopOptions o;
    std::string error;
    EXPECT_FALSE(ParseDesktopOptions(GetParam().args, Env({}), o, error));
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// A second --at for one screenshot fails because the first has already given a.png its time, so
// "--at 2" is left with nothing to apply to. The names become test name suffixes, so they may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Arguments, DesktopOptionsRejects,
    ::testing::Values(BadCase{"unknown", {"--fullscreen"}, "--fullscreen"},
                      BadCase{"scene_without_file", {"--scene"}, "--scene needs a value"},
                      BadCase{"screenshot_without_time", {"--screenshot", "a.png"}, "a.png"},
                      BadCase{"time_without_screenshot", {"--at", "2"}, "--at 2"},
                      BadCase{"second_time_for_one_screenshot", {"--screenshot", "a.png", "--at", "1", "--at", "2"}, "--at 2"},
                      BadCase{"negative_time", {"--screenshot", "a.png", "--at", "-1"}, "-1"},
                      BadCase{"time_not_a_number", {"--quit-after", "soon"}, "soon"},
                      BadCase{"infinite_time", {"--quit-after", "inf"}, "inf"},
                      BadCase{"size_malformed", {"--size", "big"}, "big"},
                      BadCase{"size_too_small", {"--size", "10x10"}, "10x10"}),
    [](const auto& info) { return std::string(info.param.name); });

// The list is kept by hand, so a new option is checked here only once it is added.
TEST(DesktopOptions, HelpListsEveryOption) {
    std::string help = HelpText();
    for (const char* opt : {"--help", "--scene", "--store", "--reset-save", "--script", "--screenshot", "--at",
                            "--quit-after", "--size"})
        EXPECT_NE(help.find(opt), std::string::npos) << opt;
}

}  // namespace
}  // namespace fi::testing
