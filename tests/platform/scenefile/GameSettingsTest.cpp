/*
 * The tests hand settings text to GameSettings::Parse, or a path to GameSettings::LoadFile, and
 * check the values, the warnings and the wording of errors. Most start from SettingsWith, which
 * holds one valid text and swaps one piece of it, so the fields and the line and column numbers
 * expected later depend on how that text is laid out. The parameterized group writes such a text
 * to a temporary folder and loads it with a JSON block laid over it. The closing test loads the
 * file at DefaultPath instead of a made-up text.
 */
#include "platform/scenefile/GameSettings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/CaseNames.h"
#include "support/TempFolder.h"

namespace fi::testing {
namespace {

// Parentheses matter here: they give 86 copies of 'k', the length the "86 letters" message asks
// for, while braces would make a string of two characters.
const std::string kKey(86, 'k');

/// A valid settings text with one line replaced, so each case shows one fault.
std::string SettingsWith(const std::string& from, const std::string& to) {
    std::string text = R"({
  "privacyUrl": "https://www.example.com/privacy",
  "ads": {
    "sdkKey": ")" + kKey + R"(",
    "interstitialAdUnitId": "0123456789abcdef",
    "rewardedAdUnitId": "fedcba9876543210",
    "simulation": { "fillRate": 0.5, "loadDelaySeconds": 2, "loadErrorCode": -7, "displaySeconds": 4, "seed": 9 }
  },
  "fixedStepSeconds": 0.025
})";
    // Searching for an empty string matches at position 0, so without this return an empty `from`
    // would put `to` in front of the text.
    if (from.empty()) return text;
    // The first occurrence alone is replaced, so `from` has to be long enough to pick out the
    // intended place.
    size_t at = text.find(from);
    // A piece that is not in the text fails the test here, so a case whose edit no longer applies
    // cannot pass unnoticed. It is EXPECT because ASSERT returns without a value and cannot be
    // used in a function that returns a string; the text is then handed back unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(GameSettingsTest, ValidFileGivesEveryValue) {
    GameSettings::LoadResult result = GameSettings::Parse(SettingsWith("", ""), "settings.json");
    // ASSERT ends the test on a refused file, so the values below are not compared after a failed
    // parse.
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.warnings.empty());
    const GameSettings& s = result.settings;
    EXPECT_EQ(s.privacyUrl, "https://www.example.com/privacy");
    EXPECT_EQ(s.sdkKey, kKey);
    EXPECT_EQ(s.interstitialAdUnitId, "0123456789abcdef");
    EXPECT_EQ(s.rewardedAdUnitId, "fedcba9876543210");
    EXPECT_EQ(s.adNetwork.fillRate, 0.5f);
    EXPECT_EQ(s.adNetwork.loadDelaySeconds, 2.0f);
    EXPECT_EQ(s.adNetwork.loadErrorCode, -7);
    EXPECT_EQ(s.adNetwork.displaySeconds, 4.0f);
    EXPECT_EQ(s.adNetwork.seed, 9u);
    // 0.025 has no exact binary form, so this equality needs the parsed number to end up as the
    // same float as the literal.
    EXPECT_EQ(s.fixedStepSeconds, 0.025f);
}

// The advertising key is the maker's secret: a wrong one is named by its length and first characters.
TEST(GameSettingsTest, AMalformedAdvertisingKeyIsNotPrintedInFull) {
    // 80 letters and two exclamation marks make 82 characters, so both the length and the last
    // characters are wrong; the message has to state the 82.
    const std::string wrong = kKey.substr(0, 80) + "!!";
    GameSettings::LoadResult result = GameSettings::Parse(SettingsWith(kKey, wrong), "settings.json");
    ASSERT_FALSE(result.ok);
    EXPECT_NE(result.error.find("field \"ads.sdkKey\""), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("82 characters beginning \"" + kKey.substr(0, 4) + "\""), std::string::npos) << result.error;
    // Four leading characters may be quoted, twelve may not. The key is one repeated letter, so a
    // run of twelve anywhere in the message fails this, not just one at the start of the key.
    EXPECT_EQ(result.error.find(kKey.substr(0, 12)), std::string::npos) << result.error;
}

TEST(GameSettingsTest, BrokenFilesAreReportedWithFileAndField) {
    struct Case {
        std::string from, to;
        // Each part must occur somewhere in the error; their order is not checked.
        std::vector<std::string> messageParts;
    };
    const Case cases[] = {
        {"\"fixedStepSeconds\": 0.025\n}", "\"fixedStepSeconds\": 0.025\n", {"settings.json:10:1: malformed JSON", "end of input"}},
        {"\"ads\": {", "\"ads\": {,", {"settings.json:3:11: malformed JSON"}},
        {"https://www.example.com/privacy", "http://www.example.com/privacy",
         {"field \"privacyUrl\"", "https://", "\"http://www.example.com/privacy\""}},
        {"\"sdkKey\": \"" + kKey + "\",", "", {"field \"ads.sdkKey\" is missing"}},
        {kKey, "short", {"field \"ads.sdkKey\"", "86 letters"}},
        {kKey, kKey.substr(1) + "!", {"field \"ads.sdkKey\""}},
        {"0123456789abcdef", "0123456789ABCDEF", {"field \"ads.interstitialAdUnitId\"", "16 lowercase hexadecimal"}},
        {"\"fedcba9876543210\"", "42", {"field \"ads.rewardedAdUnitId\"", "found a number"}},
        {"\"fillRate\": 0.5", "\"fillRate\": 1.5", {"field \"ads.simulation.fillRate\"", "from 0 to 1", "1.5"}},
        {"\"fillRate\": 0.5", "\"fillRate\": \"high\"", {"field \"ads.simulation.fillRate\"", "found a text"}},
        {"\"loadDelaySeconds\": 2", "\"loadDelaySeconds\": -1", {"field \"ads.simulation.loadDelaySeconds\""}},
        {"\"loadErrorCode\": -7", "\"loadErrorCode\": 1.5", {"field \"ads.simulation.loadErrorCode\"", "whole number"}},
        {"\"loadErrorCode\": -7", "\"loadErrorCode\": 3000000000", {"field \"ads.simulation.loadErrorCode\""}},
        {"\"seed\": 9", "\"seed\": -1", {"field \"ads.simulation.seed\"", "from 0 up"}},
        {"\"fixedStepSeconds\": 0.025", "\"fixedStepSeconds\": 0", {"field \"fixedStepSeconds\"", "above 0"}},
        {"\"fixedStepSeconds\": 0.025", "\"fixedStepSeconds\": 1e-7", {"field \"fixedStepSeconds\"", "at least 0.001"}},
        {"\"simulation\": {", "\"simulation\": [], \"x\": {", {"field \"ads.simulation\"", "found a list"}},
    };
    for (const Case& c : cases) {
        GameSettings::LoadResult result = GameSettings::Parse(SettingsWith(c.from, c.to), "settings.json");
        // EXPECT lets the loop go on, so one run shows every failing row, and the replaced piece
        // tells which row it was.
        EXPECT_FALSE(result.ok) << "replacing " << c.from;
        for (const std::string& part : c.messageParts) {
            EXPECT_NE(result.error.find(part), std::string::npos) << "message: " << result.error << "\nwants: " << part;
        }
        // rfind with start 0 can match at position 0 and nowhere else, so this asks whether the
        // error begins with the name passed to Parse.
        EXPECT_EQ(result.error.rfind("settings.json", 0), 0u) << result.error;
    }
}

TEST(GameSettingsTest, TopLevelMustBeAnObject) {
    // A list is well-formed JSON of the wrong shape, so its message has no position. The empty
    // text further down is a syntax fault and gets one, 1:1.
    GameSettings::LoadResult result = GameSettings::Parse("[1, 2]", "s.json");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "s.json: expected an object at the top, found a list");
    result = GameSettings::Parse("", "s.json");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("s.json:1:1: malformed JSON"), std::string::npos) << result.error;
}

TEST(GameSettingsTest, EveryFaultIsListedNotOnlyTheFirst) {
    std::string text = SettingsWith("0123456789abcdef", "bad");
    // SettingsWith makes a single swap, so the second fault is put in by hand; 16 is the length of
    // the ad unit id being replaced.
    text = text.replace(text.find("fedcba9876543210"), 16, "worse");
    GameSettings::LoadResult result = GameSettings::Parse(text, "settings.json");
    EXPECT_NE(result.error.find("ads.interstitialAdUnitId"), std::string::npos);
    EXPECT_NE(result.error.find("ads.rewardedAdUnitId"), std::string::npos);
}

TEST(GameSettingsTest, UnknownFieldsAreWarnedAboutAndIgnored) {
    // "fillrate" differs from the real field in one capital, and its value 1 would be valid there.
    // Names are therefore matched by exact case, and the 0.5 checked at the end shows that the
    // misspelt value did not get through.
    GameSettings::LoadResult result =
        GameSettings::Parse(SettingsWith("\"seed\": 9", "\"seed\": 9, \"fillrate\": 1"), "settings.json");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0], "settings.json: unknown field \"ads.simulation.fillrate\" ignored");
    EXPECT_EQ(result.settings.adNetwork.fillRate, 0.5f);
}

TEST(GameSettingsTest, SimulationSettingsAreOptional) {
    // Both "simulation" and "fixedStepSeconds" are left out here, so the two values checked below
    // are defaults.
    GameSettings::LoadResult result = GameSettings::Parse(
        R"({"privacyUrl": "https://a.example/p", "ads": {"sdkKey": ")" + kKey +
            R"(", "interstitialAdUnitId": "0000000000000000", "rewardedAdUnitId": "1111111111111111"}})",
        "settings.json");
    ASSERT_TRUE(result.ok) << result.error;
    // The expected value is read from a default-constructed struct, so changing that default needs
    // no edit here; the default step is pinned to 0.02.
    EXPECT_EQ(result.settings.adNetwork.fillRate, AdNetworkSimulationSettings{}.fillRate);
    EXPECT_EQ(result.settings.fixedStepSeconds, 0.02f);
}

TEST(GameSettingsTest, MissingOrUnreadableFileIsNamed) {
    fi::testing::TempFolder folder;
    // Nothing has been written to the new folder, so the path does not exist.
    GameSettings::LoadResult result = GameSettings::LoadFile(folder.File("none.json"));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(folder.File("none.json")), std::string::npos);
    // The folder itself does exist, so this reaches a different refusal from the missing file: a
    // directory is not a regular file.
    result = GameSettings::LoadFile(folder.Path());
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("not a regular file"), std::string::npos);
}

// A scene's settings block laid over the settings file: what it names replaces the file's value, and a
// fault is reported against the file alone or against the file with the block, wherever it stands.
struct OverrideCase {
    const char* what;
    const char* line;      // a line of the file replaced (empty: the valid file)
    const char* lineWith;  // its replacement
    const char* block;     // the settings block, JSON
    bool ok;
    const char* said;      // part of the error, or of the one warning when ok (empty: no warning)
    // It separates the two sources of a fault: ": " for the file alone, " with the block: " for
    // the two together. The malformed file has a bare ":" because a line number comes next.
    const char* after;     // what follows the file's path at the start of that message
    // Not read when ok is false, which is why the refused rows pass 0.
    float fillRate;        // when ok
};

class GameSettingsOverrideTest : public ::testing::TestWithParam<OverrideCase> {};

TEST_P(GameSettingsOverrideTest, TheBlockIsLaidOverTheFile) {
    const OverrideCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.File("settings.json");
    WriteBytes(path, SettingsWith(c.line, c.lineWith));
    // The third argument is the block's name, which the messages repeat after "with".
    const GameSettings::LoadResult result = GameSettings::LoadFile(path, nlohmann::json::parse(c.block), "the block");
    ASSERT_EQ(result.ok, c.ok) << result.error;
    // A row describes one message at most, so a second warning would otherwise go unchecked.
    ASSERT_LE(result.warnings.size(), 1u);
    const std::string said = c.ok ? (result.warnings.empty() ? "" : result.warnings.front()) : result.error;
    // An empty `said` needs its own branch, because searching for an empty string succeeds in any
    // message and would hide an unexpected warning.
    if (*c.said == '\0') {
        EXPECT_EQ(said, "");
    } else {
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(said.rfind(path + c.after, 0), 0u) << said;
    }
    if (!c.ok) return;
    // In the row that sets fillRate to 0.25, loadErrorCode stays -7 although it sits in the same
    // "simulation" object. The block is therefore merged member by member at every depth;
    // replacing "ads" as a whole would lose the file's other values.
    EXPECT_EQ(result.settings.adNetwork.fillRate, c.fillRate);
    EXPECT_EQ(result.settings.privacyUrl, "https://www.example.com/privacy") << "the rest comes from the file";
    EXPECT_EQ(result.settings.adNetwork.loadErrorCode, -7) << "the rest comes from the file";
}

// A null in the block removes the file's member, so a required field is then reported as missing.
// The file has to be valid by itself too: the http address is refused even though the block
// supplies a good one.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameSettingsOverrideTest,
    ::testing::Values(
        OverrideCase{"no block", "", "", "{}", true, "", "", 0.5f},
        OverrideCase{"a nested value replaced", "", "", R"({"ads": {"simulation": {"fillRate": 0.25}}})", true, "", "",
                     0.25f},
        OverrideCase{"a field the settings do not know", "", "", R"({"speed": 3})", true, "unknown field \"speed\"",
                     " with the block: ", 0.5f},
        OverrideCase{"a wrong value in the block", "", "", R"({"fixedStepSeconds": 2})", false, "fixedStepSeconds",
                     " with the block: ", 0},
        OverrideCase{"a required field taken out", "", "", R"({"privacyUrl": null})", false,
                     "\"privacyUrl\" is missing", " with the block: ", 0},
        OverrideCase{"a wrong file that the block would mend", "https://www.example.com/privacy", "http://plain",
                     R"({"privacyUrl": "https://www.example.com/privacy"})", false, "privacyUrl", ": ", 0},
        OverrideCase{"a malformed file", "\"fixedStepSeconds\": 0.025", "\"fixedStepSeconds\": ", "{}", false,
                     "malformed JSON", ":", 0}),
    NameByWhat{});

// The warnings are checked as well, so a field in this file that the reader does not know fails
// the test even though the file loads.
TEST(GameSettingsTest, ShippedSettingsFileIsValid) {
    GameSettings::LoadResult result = GameSettings::LoadFile(GameSettings::DefaultPath());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.warnings.empty());
}

}  // namespace
}  // namespace fi::testing
