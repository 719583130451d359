// Runs the freight-sim program itself, as tests and balance checks use it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/FilePreferencesStore.h"
#include "support/TempFolder.h"

#ifdef FREIGHT_SIM_PATH

namespace fi::testing {
namespace {

using fi::testing::ReadBytes;
using fi::testing::TempFolder;
using fi::testing::WriteBytes;

// Adjacent literals join at compile time, so FREIGHT_TESTS_DIR has to be a string literal. The
// object paths in the scripts below, such as Canvas/Sparkle and Rock, must exist in this scene.
const std::string kScene = FREIGHT_TESTS_DIR "/fixtures/scenes/engine_only.json";

// What one run left behind. The exit code stays -1 when the process did not end by exiting, so -1
// also passes a bare "not zero" check; tests of refusals therefore compare the message too.
struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so each
// one closes the word, adds an escaped quote and reopens it: a'b becomes 'a'\''b'. Both branches
// build a std::string because the conditional needs one common type.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the program through the shell and collects its result. Output goes to the fixed names
// stdout and stderr inside dir, so a second call with the same folder overwrites the first; the
// texts are read into the Outcome before returning, which keeps earlier results valid. A test must
// not use those two names for its own files.
Outcome Sim(const TempFolder& dir, const std::vector<std::string>& args) {
    std::string cmd = Quote(FREIGHT_SIM_PATH);
    for (const std::string& a : args) cmd += " " + Quote(a);
    cmd += " > " + Quote(dir.File("stdout")) + " 2> " + Quote(dir.File("stderr"));
    // std::system gives a wait status rather than an exit code, hence the WIFEXITED and
    // WEXITSTATUS decoding below.
    int status = std::system(cmd.c_str());
    Outcome o;
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = ReadBytes(dir.File("stdout"));
    o.err = ReadBytes(dir.File("stderr"));
    return o;
}

// The gestures follow one another without overlapping and all end by 1.45 s, within the two-second
// run. The pause from 0.9 to 1.1 is what the expected game time and frame count rest on, so moving
// either end changes those numbers.
const char* kBusyScript = R"({"steps": [
  {"at": 0.1, "click": "Canvas/Sparkle"},
  {"at": 0.2, "drag": {"from": "Factory_1", "to": "Rock", "seconds": 0.3}},
  {"at": 0.6, "pinch": {"scale": 0.5, "seconds": 0.2}},
  {"at": 0.9, "pause": true},
  {"at": 1.1, "pause": false},
  {"at": 1.2, "pan": {"dx": -120, "dy": 40, "seconds": 0.25}}]})";

// Only the dump's file name differs between the two runs, so any differing byte comes from the
// simulation or from the way it is written out.
TEST(FreightSim, TheSameRunTwiceWritesByteIdenticalDumps) {
    TempFolder dir;
    WriteBytes(dir.File("script.json"), kBusyScript);
    for (const char* name : {"a.json", "b.json"}) {
        Outcome o = Sim(dir, {"--scene", kScene, "--script", dir.File("script.json"), "--seconds", "2", "--dump",
                              dir.File(name)});
        ASSERT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.err, "");
    }
    const std::string a = ReadBytes(dir.File("a.json"));
    EXPECT_EQ(a, ReadBytes(dir.File("b.json")));
    nlohmann::json dump = nlohmann::json::parse(a);
    EXPECT_EQ(dump["time"], 1.8) << "two seconds of the runner's clock, 0.2 of them paused";
    // 1.8 s of unpaused time at 60 frames a second: 1.8 * 60 = 108.
    EXPECT_EQ(dump["frame"], 108);
    // Starts false so that a dump without Effects/Spark fails the test instead of passing
    // unnoticed.
    bool sparkPlaying = false;
    for (auto& o : dump["objects"])
        if (o["path"] == "Effects/Spark") sparkPlaying = o["components"]["ParticleSystem"]["playing"];
    EXPECT_TRUE(sparkPlaying) << "the click reached the button";
}

// With "-" the dump must be all that reaches stdout: the captured text is compared whole with the
// file from an equal run, so one extra report line would break it.
TEST(FreightSim, DumpsToStandardOutput) {
    TempFolder dir;
    Outcome file = Sim(dir, {"--scene", kScene, "--frames", "3", "--dump", dir.File("d.json")});
    Outcome out = Sim(dir, {"--scene", kScene, "--frames", "3", "--dump", "-"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_EQ(out.out, ReadBytes(dir.File("d.json")));
    EXPECT_EQ(nlohmann::json::parse(out.out)["frame"], 3);
}

// One refused command line. Three placeholders stand for text not fixed in the table: an argument
// SCENE becomes the scene's path, DIR/ in the message becomes the test's folder, and KNOWN) marks
// where the exact comparison stops.
struct BadRun {
    // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* what;
    std::vector<std::string> args;
    const char* script;  // written to script.json when not null
    // Written without the "freight-sim: " prefix and the final newline, which the test adds.
    const char* message;
};

class FreightSimRefuses : public ::testing::TestWithParam<BadRun> {};

TEST_P(FreightSimRefuses, WithOneClearLineAndANonZeroExit) {
    TempFolder dir;
    // A copy, since the parameter is const and the script option and scene path are filled in
    // here.
    std::vector<std::string> args = GetParam().args;
    if (GetParam().script) {
        WriteBytes(dir.File("script.json"), GetParam().script);
        args.push_back("--script");
        args.push_back(dir.File("script.json"));
    }
    for (std::string& a : args)
        if (a == "SCENE") a = kScene;
    Outcome o = Sim(dir, args);
    EXPECT_NE(o.exitCode, 0);
    // Must come before the newline check: on empty text, find returns npos and size() - 1 wraps
    // round to the same value, so that check would pass.
    ASSERT_FALSE(o.err.empty());
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "one line: " << o.err;
    std::string message = GetParam().message;
    size_t at = message.find("DIR/");
    if (at != std::string::npos) message.replace(at, 4, dir.Path() + "/");
    // The list of bots grows with the game; the refusal names the bot asked for and lists the rest.
    size_t known = message.find("KNOWN)");
    if (known != std::string::npos) {
        // Everything before the marker has to match, up to and including "(known: ". If the error
        // text is shorter than that, substr returns what there is and the comparison fails.
        std::string head = "freight-sim: " + message.substr(0, known);
        EXPECT_EQ(o.err.substr(0, head.size()), head);
        EXPECT_EQ(o.out, "");
        return;
    }
    EXPECT_EQ(o.err, "freight-sim: " + message + "\n");
    EXPECT_EQ(o.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    FreightSim, FreightSimRefuses,
    ::testing::Values(
        BadRun{"MissingScene", {"--scene", "/nonexistent/scene.json", "--seconds", "1"}, nullptr,
               "/nonexistent/scene.json: cannot open the scene file: no such file"},
        BadRun{"NoLength", {"--scene", "SCENE"}, nullptr,
               "give the length of the run with either --seconds S or --frames N (see --help)"},
        BadRun{"BothLengths", {"--scene", "SCENE", "--seconds", "1", "--frames", "3"}, nullptr,
               "give the length of the run with either --seconds S or --frames N (see --help)"},
        BadRun{"UnknownOption", {"--scene", "SCENE", "--second", "1"}, nullptr, "unknown option \"--second\" (see --help)"},
        BadRun{"UnknownBot", {"--scene", "SCENE", "--seconds", "1", "--bot", "no-such-bot"}, nullptr,
               "no bot named \"no-such-bot\" (known: KNOWN)"},
        BadRun{"BadStep", {"--scene", "SCENE", "--seconds", "1"},
               "{\"steps\": [{\"at\": 0, \"tap\": \"Rock\"},\n {\"at\": 0.5, \"pan\": {\"dx\": 1, \"seconds\": 1}}]}",
               "DIR/script.json:2: steps[1] (\"pan\"), field \"pan.dy\": missing: expected a number of pixels"},
        BadRun{"UnknownName", {"--scene", "SCENE", "--seconds", "1"}, "{\"steps\": [{\"at\": 0.5, \"tap\": \"Factory_7\"}]}",
               "DIR/script.json:1: steps[0] (\"tap\") at 0.5 s: no active object named \"Factory_7\""},
        BadRun{"SafeAreaWithThreeEdges", {"--scene", "SCENE", "--seconds", "1", "--safe-area", "0,47,0"}, nullptr,
               "--safe-area needs four pixel counts from 0 to 16384, LEFT,TOP,RIGHT,BOTTOM such as 0,47,0,34, not "
               "\"0,47,0\" (see --help)"},
        BadRun{"SafeAreaNegative", {"--scene", "SCENE", "--seconds", "1", "--safe-area", "0,-4,0,34"}, nullptr,
               "--safe-area needs four pixel counts from 0 to 16384, LEFT,TOP,RIGHT,BOTTOM such as 0,47,0,34, not "
               "\"0,-4,0,34\" (see --help)"},
        BadRun{"SafeAreaLeavingNothing",
               {"--scene", "SCENE", "--seconds", "1", "--screen", "400x800", "--safe-area", "200,0,200,0"}, nullptr,
               "--safe-area leaves nothing of the 400x800 screen (see --help)"}),
    [](const auto& info) { return std::string(info.param.what); });

// On a phone whose home bar took the bottom 700 pixels, the button centred 600 below the middle
// (from 490 to 650 above the bottom edge) would lie under the bar; anchored in the safe area it
// moves above it, and the click presses it there.
TEST(FreightSim, TheSafeAreaMovesTheUIAndAClickPressesOnlyWhatAPlayerCouldReach) {
    TempFolder dir;
    WriteBytes(dir.File("script.json"), R"({"steps": [{"at": 0.1, "click": "Canvas/Sparkle"}]})");
    Outcome o = Sim(dir, {"--scene", kScene, "--script", dir.File("script.json"), "--seconds", "1", "--safe-area",
                          "0,47,0,700", "--dump", dir.File("d.json")});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    nlohmann::json dump = nlohmann::json::parse(ReadBytes(dir.File("d.json")));
    // Stays null, with size 0, if the button is not in the dump; the size check then stops the
    // test before rect is indexed.
    nlohmann::json rect;
    bool sparkPlaying = false;
    for (auto& obj : dump["objects"]) {
        if (obj["path"] == "Canvas/Sparkle") rect = obj["components"]["UIRect"]["screenRect"];
        if (obj["path"] == "Effects/Spark") sparkPlaying = obj["components"]["ParticleSystem"]["playing"];
    }
    // Anchored to the middle of the safe area (y 700 to 2293): centred at 1496.5 - 600.
    ASSERT_EQ(rect.size(), 4u);
    // The button is 160 high (490 to 650), so its lower edge lies 80 below its centre: 1496.5 -
    // 600 - 80 = 816.5, clear of the bar's 700.
    EXPECT_DOUBLE_EQ(rect[1].get<double>(), 816.5);
    EXPECT_TRUE(sparkPlaying);
}

// Opens the file afresh, so the result shows what is on disk and not what an earlier store object
// held in memory.
std::vector<PreferenceEntry> EntriesOf(const std::string& path) { return FilePreferencesStore(path).Entries(); }

// Two runs share one store file: the first ends normally and saves, the second is killed by its
// script and must not write.
TEST(FreightSim, TheStoreFileCarriesFromOneRunToTheNextAndKillLeavesItUntouched) {
    TempFolder dir;
    const std::string store = dir.File("store");
    {
        FilePreferencesStore seeded(store);
        seeded.SetInt("Obuch", 1);
        // 12.5 is exact in binary, so the float compares equal to the double parsed from the dump.
        seeded.SetFloat("Money", 12.5f);
        seeded.SetString("ConnectCount_A_0", "B");
        ASSERT_TRUE(seeded.Save());
    }
    const std::string before = ReadBytes(store);
    Outcome quit = Sim(dir, {"--scene", kScene, "--store", store, "--seconds", "0.5", "--dump", dir.File("d.json")});
    ASSERT_EQ(quit.exitCode, 0) << quit.err;
    nlohmann::json dump = nlohmann::json::parse(ReadBytes(dir.File("d.json")));
    EXPECT_EQ(dump["store"]["Money"], (nlohmann::json{{"type", "float"}, {"value", 12.5}}));
    EXPECT_EQ(dump["store"]["ConnectCount_A_0"], (nlohmann::json{{"type", "string"}, {"value", "B"}}));
    EXPECT_EQ(EntriesOf(store).size(), 3u) << "saved again on closing, with everything in it";

    WriteBytes(dir.File("kill.json"), R"({"steps": [{"at": 0.25, "kill": true}]})");
    // Taken again after the first run, because that run saved the file on closing; the kill must
    // preserve this state, not the seeded one.
    const std::string saved = ReadBytes(store);
    // The kill comes at 0.25 s of a 1 s run, and a scripted kill still counts as a successful run
    // with exit code 0.
    Outcome kill = Sim(dir, {"--scene", kScene, "--store", store, "--script", dir.File("kill.json"), "--seconds", "1"});
    ASSERT_EQ(kill.exitCode, 0) << kill.err;
    EXPECT_EQ(ReadBytes(store), saved);
    EXPECT_FALSE(before.empty());
}

// A store that cannot be read is moved aside and the game starts without it; the runner says so on
// stderr, as the desktop game does, while its report on stdout stays the report.
TEST(FreightSim, AnUnreadableStoreIsReportedOnStderrAndKeptAside) {
    TempFolder dir;
    const std::string store = dir.File("store");
    {
        FilePreferencesStore seeded(store);
        seeded.SetFloat("Money", 12.5f);
        seeded.SetString("ConnectCount_A_0", "B");
        ASSERT_TRUE(seeded.Save());
    }
    const std::string whole = ReadBytes(store);
    // Dropping the last three bytes leaves a truncated file, which the store has to reject as a
    // whole.
    WriteBytes(store, whole.substr(0, whole.size() - 3));
    Outcome o = Sim(dir, {"--scene", kScene, "--store", store, "--seconds", "0.2"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // rfind with position 0 can match only at the start, so this checks that stderr begins with
    // the error tag.
    EXPECT_EQ(o.err.rfind("[error] ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(store), std::string::npos) << "the message names the file: " << o.err;
    EXPECT_NE(o.err.find("moved it to"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("[info]"), std::string::npos) << "only warnings and errors reach stderr: " << o.err;
    EXPECT_EQ(ReadBytes(store + ".corrupt-1"), whole.substr(0, whole.size() - 3)) << "kept byte for byte";
}

}  // namespace
}  // namespace fi::testing

#endif  // FREIGHT_SIM_PATH
