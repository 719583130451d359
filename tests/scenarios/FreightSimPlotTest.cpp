// freight-sim --plot: the balance bot's run drawn as money a second over time, with a tick for every
// purchase and city level, in a PNG a designer can open.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "support/TempFolder.h"

#ifdef FREIGHT_SIM_PATH

namespace fi::testing {
namespace {

using fi::testing::TempFolder;

int RunSim(const std::string& args) {
    const std::string cmd = "'" FREIGHT_SIM_PATH "' " + args + " > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int CountColour(const unsigned char* px, int w, int h, int r, int g, int b) {
    int n = 0;
    for (int i = 0; i < w * h; ++i) n += px[3 * i] == r && px[3 * i + 1] == g && px[3 * i + 2] == b;
    return n;
}

TEST(FreightSimPlot, TheGreedyBotsRunIsDrawnWithItsMoneyLineAndMilestoneTicks) {
    TempFolder dir;
    const std::string png = dir.File("income.png");
    ASSERT_EQ(RunSim("--bot greedy --seconds 1200 --plot '" + png + "'"), 0);
    int w = 0, h = 0, channels = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(px, nullptr) << "not a picture: " << png;
    EXPECT_EQ(w, 1200);
    EXPECT_EQ(h, 600);
    // Twenty minutes of the first island: the money line runs across, and the plots and city levels of
    // those minutes each leave a tick.
    EXPECT_GT(CountColour(px, w, h, 67, 160, 71), 2000) << "no money line";
    EXPECT_GT(CountColour(px, w, h, 251, 140, 0), 1000) << "no income line";
    EXPECT_GT(CountColour(px, w, h, 30, 136, 229), 8 * 28) << "fewer milestone ticks than the first twenty minutes have";
    stbi_image_free(px);
}

TEST(FreightSimPlot, APlotThatCannotBeWrittenFailsTheRun) {
    TempFolder dir;
    EXPECT_NE(RunSim("--seconds 70 --plot '" + dir.File("no/such/folder/income.png") + "'"), 0);
    EXPECT_NE(RunSim("--seconds 1 --plot"), 0) << "--plot needs a file";
}

}  // namespace
}  // namespace fi::testing

#endif
