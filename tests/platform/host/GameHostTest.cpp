/*
 * Runs whole games in GameHost and checks what they leave behind: the values saved by a quit, a
 * kill, a pause or the end of a run, the settings in force after a load, the refusal messages and
 * the rectangles in the dump. The store tests go through RunProbe, which loads a new host, plays a
 * JSON script with RunSimulation and lets the host go, so that only the store file carries
 * anything from one run to the next. StoredInt then reads that file from disk. Frame counts follow
 * from script times at 60 frames per second.
 */
#include "platform/host/GameHost.h"

#include <gtest/gtest.h>

#include "platform/store/FilePreferencesStore.h"
#include "support/SceneProbe.h"
#include "platform/host/SimRunner.h"
#include "support/TempFolder.h"

namespace fi::testing {
namespace {

using fi::testing::TempFolder;

const char* kProbeScene = R"({"objects": [{"name": "Probe", "components": {"StoreProbe": {}}}]})";

// Reads through a new store object, so it sees only what has been saved; -1 means the key is not
// there.
int32_t StoredInt(const std::string& path, const std::string& key) {
    FilePreferencesStore store(path);
    return store.HasKey(key) ? store.GetInt(key) : -1;
}

// One run of the probe scene on a store file, as the runner plays it.
void RunProbe(const std::string& storePath, const std::string& script, int64_t frames, SimEnd expectedEnd) {
    testing::RegisterProbeTypes();
    // Local to the run: the host is gone on return, which frees the store for the next run on the
    // same path.
    GameHost host;
    GameHostConfig config;
    config.storePath = storePath;
    std::string error;
    // A failed ASSERT leaves only this function. The calling test goes on, and its own checks on
    // the store then fail as well.
    ASSERT_TRUE(host.LoadFromString(config, kProbeScene, "probe.json", error)) << error;
    SimScriptParse parsed = ParseSimScript(script, "script.json");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    // No bot plays along. The name at the end is the one that messages about the script use.
    SimRunResult r = RunSimulation(host, parsed.script, frames, nullptr, "script.json");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.end, expectedEnd);
}

TEST(GameHost, QuitPausesThenSavesSoTheNextRunStartsFromIt) {
    TempFolder dir;
    const std::string store = dir.File("store");
    RunProbe(store, R"({"steps": [{"at": 0.5, "quit": true}]})", 600, SimEnd::Quit);
    // The quit at 0.5 s comes after 0.5 x 60 = 30 frames, long before the limit of 600.
    EXPECT_EQ(StoredInt(store, "Frames"), 30);
    EXPECT_EQ(StoredInt(store, "Pauses"), 1);
    // The saved 1 shows that the game heard of the pause before the save; in the other order the
    // file would miss it.
    EXPECT_EQ(StoredInt(store, "LastPause"), 1);
    // The next run counts on from the saved 30.
    RunProbe(store, R"({"steps": [{"at": 0.25, "quit": true}]})", 600, SimEnd::Quit);
    // 30 saved frames and 0.25 x 60 = 15 new ones.
    EXPECT_EQ(StoredInt(store, "Frames"), 45);
    EXPECT_EQ(StoredInt(store, "Pauses"), 2);
}

TEST(GameHost, KillLosesExactlyWhatWasWrittenSinceTheLastSave) {
    TempFolder dir;
    const std::string store = dir.File("store");
    RunProbe(store, R"({"steps": [{"at": 0.5, "quit": true}]})", 600, SimEnd::Quit);
    ASSERT_EQ(StoredInt(store, "Frames"), 30);
    // Pausing and resuming save; the twelve frames after the resume are never saved.
    RunProbe(store, R"({"steps": [{"at": 0.25, "pause": true}, {"at": 0.3, "pause": false}, {"at": 0.5, "kill": true}]})",
             600, SimEnd::Kill);
    // 30 from the first run and 15 up to the pause at 0.25 s. Script time goes on during the
    // pause, so the resume at 0.3 s leaves 0.2 x 60 = 12 frames before the kill, and these are
    // lost.
    EXPECT_EQ(StoredInt(store, "Frames"), 45);
    // The probe counts each change of the pause state: the first run's quit, then this run's pause
    // and its resume.
    EXPECT_EQ(StoredInt(store, "Pauses"), 3);
    // The resume was the last change that got saved, since a kill, unlike a quit, does not pause
    // the game first.
    EXPECT_EQ(StoredInt(store, "LastPause"), 0);
}

TEST(GameHost, ARunThatReachesItsEndClosesTheGameAndSaves) {
    TempFolder dir;
    const std::string store = dir.File("store");
    RunProbe(store, R"({"steps": []})", 10, SimEnd::TimeUp);
    EXPECT_EQ(StoredInt(store, "Frames"), 10);
    // Running out of frames pauses the game before saving, just as a quit does.
    EXPECT_EQ(StoredInt(store, "LastPause"), 1);
}

TEST(GameHost, TheScenesSettingsBlockReplacesSettingsOfTheSettingsFile) {
    testing::RegisterProbeTypes();
    GameHost host;
    std::string error;
    ASSERT_TRUE(host.LoadFromString(GameHostConfig{}, R"({"settings": {"fixedStepSeconds": 0.1,
        "ads": {"simulation": {"fillRate": 0.25}}}, "objects": []})", "s.json", error))
        << error;
    EXPECT_FLOAT_EQ(host.scene().fixedDeltaTime, 0.1f);
    EXPECT_FLOAT_EQ(host.settings().adNetwork.fillRate, 0.25f);
    // Checks only the length, so the test does not depend on which identifier the settings file
    // holds.
    EXPECT_EQ(host.settings().interstitialAdUnitId.size(), 16u) << "the rest comes from the settings file";
    // Six frames end right at 0.1 s, where rounding could decide; seven end at about 0.117 s,
    // clearly past the first step and well short of the second at 0.2 s.
    for (int i = 0; i < 7; ++i) host.RunFrame();
    EXPECT_EQ(host.scene().fixedStepCount(), 1) << "seven frames at 60 per second hold one fixed step of 0.1 s";
}

TEST(GameHost, RefusesBadSettingsNamingTheSceneFile) {
    testing::RegisterProbeTypes();
    GameHost host;
    std::string error;
    EXPECT_FALSE(host.LoadFromString(GameHostConfig{}, R"({"settings": {"privacyUrl": "http://plain"}, "objects": []})",
                                     "s.json", error));
    // The bad value came from the scene's own block, so the message has to send the reader there
    // and not to the settings file.
    EXPECT_NE(error.find("with the settings block of s.json"), std::string::npos) << error;
    EXPECT_NE(error.find("privacyUrl"), std::string::npos) << error;
}

TEST(GameHost, RefusesAMissingSettingsFile) {
    GameHost host;
    GameHostConfig config;
    // The scene is a valid empty one, so the settings file is the only thing that can stop the
    // load.
    config.settingsPath = "/nonexistent/settings.json";
    std::string error;
    EXPECT_FALSE(host.LoadFromString(config, R"({"objects": []})", "s.json", error));
    EXPECT_EQ(error, "/nonexistent/settings.json: cannot read the settings file: it does not exist");
}

TEST(GameHost, NothingRunsAfterKill) {
    GameHost host;
    std::string error;
    ASSERT_TRUE(host.LoadFromString(GameHostConfig{}, R"({"objects": []})", "s.json", error)) << error;
    host.RunFrame();
    host.Kill();
    // The scene can still be read after a kill, but neither a frame nor a pause may change it: the
    // count stays at the one frame played before.
    host.RunFrame();
    host.SetPaused(true);
    EXPECT_EQ(host.scene().frameCount(), 1);
    EXPECT_FALSE(host.paused());
    EXPECT_FALSE(host.running());
}

}  // namespace
}  // namespace fi::testing

namespace fi::testing {
namespace {

// A banner along the bottom edge of a 1600 x 900 screen whose home bar takes 34 pixels.
const char* kBannerScene = R"({"objects": [{"name": "Canvas", "components": {"Canvas": {"screenMatchMode": "shorterSide"}},
  "children": [{"name": "Banner", "components": {"UIRect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
    "pivot": [0.5, 0], "anchoredPosition": [0, 12], "sizeDelta": [1080, 120]}}}]}]})";

TEST(GameHost, TheDumpGivesEachUIElementTheRectangleLaidOutForTheRunsScreen) {
    // The banner scene uses engine components only, so the probe types are not needed.
    RegisterEngineTypes();
    GameHost host;
    GameHostConfig config;
    config.screenWidth = 1600;
    config.screenHeight = 900;
    // The insets run left, top, right, bottom, so the last one is the home bar.
    config.safeInsets = {0, 0, 0, 34};
    std::string error;
    ASSERT_TRUE(host.LoadFromString(config, kBannerScene, "banner.json", error)) << error;
    host.RunFrame();
    const auto dump = host.Dump();
    // Stays null if the dump has no Canvas/Banner. A null has size 0, so the size check below
    // stops the test and prints the dump.
    nlohmann::ordered_json rect;
    for (const auto& o : dump["objects"])
        if (o["path"] == "Canvas/Banner") rect = o["components"]["UIRect"]["screenRect"];
    // Scale 900 / 1080: the banner is 900 x 100 pixels, 10 above the safe area's bottom edge at 34.
    ASSERT_EQ(rect.size(), 4u) << dump.dump();
    // The order is x, y, width, height, with y counted up from the bottom. The banner is centred,
    // so x is 1600 / 2 - 900 / 2 = 350.
    EXPECT_NEAR(rect[0].get<double>(), 350, 1e-3);
    // 34 for the home bar plus 12 x 900 / 1080 = 10.
    EXPECT_NEAR(rect[1].get<double>(), 44, 1e-3);
    EXPECT_NEAR(rect[2].get<double>(), 900, 1e-3);
    EXPECT_NEAR(rect[3].get<double>(), 100, 1e-3);
}

TEST(GameHost, RefusesSafeAreaInsetsThatLeaveNoScreen) {
    RegisterEngineTypes();
    // A negative inset, then 450 + 450 = 900, the full height, then 800 + 800 = 1600, the full
    // width. Insets that add up to exactly the screen are refused too, since they leave an area of
    // size zero.
    for (Input::Insets insets : {Input::Insets{-1, 0, 0, 0}, Input::Insets{0, 450, 0, 450}, Input::Insets{800, 0, 800, 0}}) {
        GameHost host;
        GameHostConfig config;
        config.screenWidth = 1600;
        config.screenHeight = 900;
        config.safeInsets = insets;
        std::string error;
        EXPECT_FALSE(host.LoadFromString(config, kBannerScene, "banner.json", error));
        EXPECT_NE(error.find("safe-area"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace fi::testing
