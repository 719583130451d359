// The robustness programs and the headless runner refuse what they cannot use with one line that says
// why, and never end on an exception or pass having tested nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/store/FilePreferencesStore.h"
#include "platform/store/StoreLock.h"
#include "support/TempFolder.h"

namespace fi::testing {
namespace {

// Starts the built programs as separate processes through the shell and judges them by exit code
// and error output. RunProgram quotes the arguments, runs the command and returns both results in
// an Outcome; ExpectRefused applies the same checks to each row of a table of bad arguments. The
// tests for a program are compiled only when the build defines its path. The runner's tests also
// check what happens to a store that is in use and to a folder given as a scene.
struct Outcome {
    int exitCode = -1;  ///< -1 when the program did not exit on its own (an abort, a signal)
    std::string err;
};

// Nothing is special to the shell inside single quotes except the quote itself, so that one closes
// the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

Outcome RunProgram(const std::string& program, const std::vector<std::string>& args) {
    TempFolder dir;
    std::string cmd = Quote(program);
    for (const std::string& a : args) cmd += " " + Quote(a);
    cmd += " > /dev/null 2> " + Quote(dir.File("stderr"));
    int status = std::system(cmd.c_str());
    Outcome o;
    // WEXITSTATUS has a meaning only when WIFEXITED holds, so that is asked first.
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.err = ReadBytes(dir.File("stderr"));
    return o;
}

struct BadArgument {
    std::vector<std::string> args;
    std::string mentions;
};

void ExpectRefused(const std::string& program, const BadArgument& c) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(program + " " + shown);
    Outcome o = RunProgram(program, c.args);
    EXPECT_EQ(o.exitCode, 2) << "refused with the usage exit code, not ended by an exception: " << o.err;
    EXPECT_NE(o.err.find(c.mentions), std::string::npos) << o.err;
    // "terminate" is what the C++ runtime prints when an exception is not caught.
    EXPECT_EQ(o.err.find("terminate"), std::string::npos) << o.err;
}

#ifdef FREIGHT_SOAK_PATH
TEST(ProgramArguments, SoakRefusesHoursAndSeedsItCannotUse) {
    // "2h" and "abc" check that the whole value must be a number, not just its start. The long
    // seed is 20 nines, above the 64-bit limit of about 1.8e19. The last row has no value at all,
    // so only the option's name is expected in the message.
    const BadArgument cases[] = {
        {{"--hours", "nan"}, "--hours needs"}, {{"--hours", "-1"}, "--hours needs"},
        {{"--hours", "0"}, "--hours needs"},   {{"--hours", "abc"}, "--hours needs"},
        {{"--hours", "inf"}, "--hours needs"}, {{"--hours", "2h"}, "--hours needs"},
        {{"--seed", "-3"}, "--seed needs"},    {{"--seed", "99999999999999999999"}, "--seed needs"},
        {{"--hours"}, "--hours"},
    };
    for (const BadArgument& c : cases) ExpectRefused(FREIGHT_SOAK_PATH, c);
}
#endif

#ifdef FREIGHT_CRASH_TEST_PATH
TEST(ProgramArguments, CrashTestRefusesKillsAndKeysItCannotUse) {
    // "1e3" would pass as 1 if reading stopped at the first character that is not a digit.
    const BadArgument cases[] = {
        {{"--kills", "abc"}, "--kills needs"},        {{"--kills", "-1"}, "--kills needs"},
        {{"--kills", "0"}, "--kills needs"},          {{"--kills", "1e3"}, "--kills needs"},
        {{"--keys", "99999999999"}, "--keys needs"}, {{"--keys", "-5"}, "--keys needs"},
        {{"--seed", "x"}, "--seed needs"},
    };
    for (const BadArgument& c : cases) ExpectRefused(FREIGHT_CRASH_TEST_PATH, c);
}
#endif

#ifdef FREIGHT_SIM_PATH
const char* kScene = FREIGHT_TESTS_DIR "/fixtures/scenes/engine_only.json";

TEST(ProgramArguments, ASecondRunnerOnABusyStoreSaysSoInOneLineAndDoesNotStart) {
    TempFolder dir;
    const std::string store = dir.File("store.prefs");
    {
        FilePreferencesStore first(store);
        first.SetInt("Obuch", 1);
        ASSERT_TRUE(first.Save());
    }
    // Taken before the runner starts, so that the final comparison shows any byte it wrote.
    const std::string before = ReadBytes(store);
    // Held by this process until the test ends, so the runner, a separate process, meets a lock
    // that is taken.
    StoreLock playing;  // a game running on the store
    std::string error;
    ASSERT_TRUE(playing.Take(store, error)) << error;

    Outcome o = RunProgram(FREIGHT_SIM_PATH, {"--scene", kScene, "--store", store, "--seconds", "40"});

    EXPECT_NE(o.exitCode, 0);
    EXPECT_NE(o.err.find("another game"), std::string::npos) << o.err;
    // The first line break must also be the last character, which allows exactly one line.
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "one line: " << o.err;
    EXPECT_EQ(ReadBytes(store), before) << "the second game saved nothing";
}

TEST(ProgramArguments, AFolderGivenAsTheSceneIsCalledAFolder) {
    TempFolder dir;
    // The path exists but cannot be read as a file, so the message must name that cause and not
    // blame the JSON.
    Outcome o = RunProgram(FREIGHT_SIM_PATH, {"--scene", dir.Path(), "--seconds", "1"});
    EXPECT_NE(o.exitCode, 0);
    EXPECT_NE(o.err.find("folder"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("malformed JSON"), std::string::npos) << o.err;
}
#endif

}  // namespace
}  // namespace fi::testing
