// The freight-isles program itself, run the way tests and players start it. It runs without a
// display through SDL's offscreen video driver (EGL on Mesa), so it needs GL but no X server.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "support/DefaultMap.h"
#include "support/TempFolder.h"
#include "render/GlTestContext.h"

namespace fi::testing {
namespace {

// The exit code stays -1 when the program could not be started.
struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

// Runs the program through the shell and waits for it to end. The arguments go into the command
// line as they are, so callers quote their paths.
ProgramRun RunProgram(const std::string& args) {
    // Removes DISPLAY and picks drivers that need no screen or sound device. Error output is
    // merged into standard output, so one string holds every message the tests look for.
    std::string command = "env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" FREIGHT_ISLES_BINARY "' " +
                          args + " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.output.append(buf, n);
    int status = pclose(pipe);
    // Anything other than a normal exit becomes -1, which no test here accepts.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

const std::string kIslands = FREIGHT_TESTS_DIR "/render/fixtures/islands.json";

TEST(Program, HelpDescribesTheOptionsAndABadArgumentIsRefused) {
    ProgramRun help = RunProgram("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--screenshot FILE"), std::string::npos) << help.output;
    ProgramRun bad = RunProgram("--fullscreen");
    // Code 2 means the command line was refused; a missing scene or a failed script gives 1.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("unknown argument --fullscreen"), std::string::npos) << bad.output;
}

// Each test gets a new fixture object, and with it a folder of its own.
class ProgramWithGl : public GlTest {
protected:
    testing::TempFolder folder;
};

// The quit time puts an end to the run even if the scene were to load.
TEST_F(ProgramWithGl, AMissingSceneFailsNamingTheFile) {
    ProgramRun run = RunProgram("--scene /nonexistent/map.json --store " + folder.Path() + "/store --quit-after 1");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("/nonexistent/map.json"), std::string::npos) << run.output;
}

TEST_F(ProgramWithGl, AScreenshotShowsTheMapAndUiAndClosingSavesTheStore) {
    const std::string png = folder.Path() + "/shot.png";
    const std::string store = folder.Path() + "/data/freight-isles/store";
    // The screenshot is due at 0.5 s, a tenth of a second before the program quits.
    ProgramRun run = RunProgram("--scene '" + kIslands + "' --store '" + store + "' --size 270x585 --screenshot '" + png +
                                "' --at 0.5 --quit-after 0.6");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int w = 0, h = 0, channels = 0;
    // Asking for 3 channels gives red, green and blue bytes whatever the PNG holds, which the
    // index arithmetic below relies on.
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << png;
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 585);
    // Counts pixels by rough colour ranges, so shading and edge smoothing do not matter. The
    // ranges cannot overlap: grass needs blue below 120 and sea above 150, while factory needs red
    // above 150, which the other two exclude.
    int grass = 0, sea = 0, factory = 0;
    for (int i = 0; i < w * h; ++i) {
        int r = pixels[i * 3], g = pixels[i * 3 + 1], b = pixels[i * 3 + 2];
        if (g > 150 && r < 150 && b < 120) ++grass;
        if (b > 150 && r < 110) ++sea;
        if (r > 150 && g < 100 && b < 90) ++factory;
    }
    // The money bar's white text on its dark band, near the top middle.
    int ink = 0;
    // Covers 35 rows and the middle third of the 270 pixel width.
    for (int y = 5; y < 40; ++y)
        for (int x = 90; x < 180; ++x) {
            // Three bytes per pixel: row 5, column 90 starts at (5 * 270 + 90) * 3 = 4320.
            unsigned char* p = &pixels[(y * w + x) * 3];
            if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++ink;
        }
    stbi_image_free(pixels);
    // A third of 270 by 585 is 52650 pixels, so the land has to fill much of the picture.
    EXPECT_GT(grass, w * h / 3);
    EXPECT_GT(sea, 500);
    EXPECT_GT(factory, 100);
    EXPECT_GT(ink, 50);
    // The folders of the store were made and the store was written when the game closed.
    EXPECT_TRUE(std::filesystem::exists(store)) << run.output;
}

// Neither run is given a quit time, so the program must end by itself when the script finishes or
// fails.
TEST_F(ProgramWithGl, AScriptRunsOnTheRunnersClockAndItsMistakesNameTheScript) {
    const std::string good = folder.Path() + "/good.json";
    const std::string bad = folder.Path() + "/bad.json";
    // The temporary stream closes at the end of the statement, so the script is fully written
    // before the program reads it.
    std::ofstream(good) << R"({"steps": [{"at": 0.1, "tap": "Factory_1"}, {"at": 0.2, "click": "Canvas/Upgrade"}]})";
    std::ofstream(bad) << R"({"steps": [{"at": 0.1, "tap": "No_Such_Building"}]})";
    ProgramRun ok = RunProgram("--scene '" + kIslands + "' --store '" + folder.Path() + "/s1' --size 200x400 --script '" + good + "'");
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    ProgramRun failed = RunProgram("--scene '" + kIslands + "' --store '" + folder.Path() + "/s2' --size 200x400 --script '" + bad + "'");
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.output.find("bad.json"), std::string::npos) << failed.output;
    // Both the script's file name and the unknown target must appear, so a mistake can be found
    // from the output alone.
    EXPECT_NE(failed.output.find("No_Such_Building"), std::string::npos) << failed.output;
}

// The desktop plays what the game raises: a settings-panel tap and a new route on the default map,
// and nothing after the player switched "Sound" off in that panel.
TEST_F(ProgramWithGl, PlaysTheCuesTheGameRaisesAndNoneWithSoundOff) {
    const std::string& map = kDefaultMap;
    // Writes the same script for both runs; the step at 1.7 that switches sound off is the one
    // difference between them.
    auto script = [&](const std::string& name, bool soundOff) {
        const std::string path = folder.Path() + "/" + name + ".json";
        std::ofstream(path) << std::string(R"({"steps": [{"at": 0.2, "click": "Canvas/LoadingMenu/ConsentDialog/Accept"},
            {"at": 1.6, "click": "Canvas/HUD/SettingsButton"},)") +
                                   (soundOff ? R"({"at": 1.7, "click": "Canvas/SettingsMenu/Sound_Off_Button"},)" : "") +
                                   R"({"at": 1.8, "click": "Canvas/SettingsMenu/Close"},
            {"at": 2.0, "drag": {"from": "Factory_Red_0", "to": "City_Port", "seconds": 0.3}}, {"at": 2.6, "quit": true}]})";
        return path;
    };
    // The name also picks the store, so the sound setting saved by one run cannot reach the other.
    auto run = [&](const std::string& name, bool soundOff) {
        return RunProgram("--scene '" + map + "' --store '" + folder.Path() + "/" + name + "' --size 216x468 --script '" +
                          script(name, soundOff) + "'");
    };
    ProgramRun on = run("on", false);
    ASSERT_EQ(on.exitCode, 0) << on.output;
    // The other run shows that opening the panel gives one cue and accepting the consent none, so
    // closing the panel and dragging the route account for the remaining two.
    EXPECT_NE(on.output.find("sound: 3 cues raised by the game"), std::string::npos) << on.output;
    ProgramRun off = run("off", true);
    ASSERT_EQ(off.exitCode, 0) << off.output;
    // The sound-off button is silent too: a cue from that click would make the count 2.
    EXPECT_NE(off.output.find("sound: 1 cues raised by the game"), std::string::npos)
        << "only the tap that opened the panel: " << off.output;
}

}  // namespace
}  // namespace fi::testing
