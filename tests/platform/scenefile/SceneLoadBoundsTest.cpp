// Scene and script files that ask for more than any map needs are refused with a message naming the
// file and the line, instead of running for minutes or ending the program.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/host/SimScript.h"
#include "platform/scenefile/JsonTextBounds.h"
#include "platform/scenefile/SceneLoader.h"
#include "support/SceneProbe.h"

namespace fi::testing {
namespace {

// Thirty templates, each made of two of the one before: some 4 KB asking for 2^31 objects.
std::string DoublingTemplates() {
    std::string text = "{\"templates\": [\n  {\"name\": \"T0\"}";
    for (int i = 1; i <= 30; ++i) {
        const std::string before = "T" + std::to_string(i - 1);
        text += ",\n  {\"name\": \"T" + std::to_string(i) + "\", \"children\": [{\"instance\": \"" + before +
                "\", \"name\": \"a\"}, {\"instance\": \"" + before + "\", \"name\": \"b\"}]}";
    }
    return text + "\n],\n\"objects\": [{\"instance\": \"T30\"}]}\n";
}

// Reads the number that follows "fileName:" at the start of the message. The result is 0 when the
// message starts otherwise or when no digits follow the colon, as in "huge.json: the scene file
// is"; lines count from 1, so 0 can stand for no line.
int LineOfMessage(const std::string& error, const std::string& fileName) {
    if (error.rfind(fileName + ":", 0) != 0) return 0;
    return std::atoi(error.c_str() + fileName.size() + 1);
}

struct Refusal {
    const char* what;
    std::string text;
    // 0 accepts whatever line the message names, as long as it names one.
    int line;             ///< the line the message must name
    const char* mentions;
};

TEST(SceneLoadBounds, FilesThatAskForTooMuchAreRefusedNamingFileAndLine) {
    RegisterProbeTypes();
    const Refusal cases[] = {
        {"doubling templates", DoublingTemplates(), 0, "objects"},
        {"a grid of ten thousand by ten thousand",
         "{\"objects\": [\n {\"name\": \"Tile\",\n  \"grid\": {\"columns\": 10000, \"rows\": 10000, \"columnStep\": [1, 0, 0], "
         "\"rowStep\": [0, 0, 1]}}]}",
         2, "objects"},
        {"rows of instances of rows",
         "{\"templates\": [{\"name\": \"Line\", \"children\": [{\"name\": \"Dot\", \"row\": {\"count\": 10000, \"step\": [1, 0, 0]}}]}],\n"
         "\"objects\": [\n{\"name\": \"Field\", \"children\": [{\"instance\": \"Line\", \"row\": {\"count\": 1000, \"step\": [0, 0, 1]}}]}]}",
         3, "objects"},
        {"rows of instances of a blueprint's rows",
         "{\"blueprints\": [{\"name\": \"Line\", \"children\": [{\"name\": \"Dot\", \"row\": {\"count\": 10000, \"step\": [1, 0, 0]}}]}],\n"
         "\"objects\": [\n{\"name\": \"Field\", \"children\": [{\"instance\": \"Line\", \"row\": {\"count\": 1000, \"step\": [0, 0, 1]}}]}]}",
         3, "objects"},
        {"nesting a thousand deep", "{\"objects\":\n" + std::string(1000, '[') + std::string(1000, ']') + "}", 2, "deep"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        SceneLoadResult r = LoadSceneFromString(scene, c.text, "big.json");
        ASSERT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        EXPECT_GT(LineOfMessage(r.error, "big.json"), 0) << "the message names a line: " << r.error;
        if (c.line > 0) {
            EXPECT_EQ(LineOfMessage(r.error, "big.json"), c.line) << r.error;
        }
        size_t objects = 0;
        scene.ForEachObject([&](GameObject*) { ++objects; });
        EXPECT_EQ(objects, 0u) << "refused before anything was built";
    }
}

TEST(SceneLoadBounds, TheTemplateWhereTheCountPassesTheBoundIsNamed) {
    RegisterProbeTypes();
    Scene scene;
    // T0 to T16 come to 262,125 objects and T17 brings the sum to 524,268, so the expected line
    // holds only while the bound lies between these two; a bound moved outside that range needs a
    // new line number here.
    SceneLoadResult r = LoadSceneFromString(scene, DoublingTemplates(), "doubling.json");
    ASSERT_FALSE(r.ok);
    // Template k (on line 2 + k) alone makes 2^(k+1) - 1 objects; the first 18, T0 to T17, together pass
    // half a million.
    EXPECT_EQ(LineOfMessage(r.error, "doubling.json"), 2 + 17) << r.error;
}

TEST(SceneLoadBounds, AMapOfManyObjectsWithinTheBoundStillLoads) {
    RegisterProbeTypes();
    Scene scene;
    // 300 * 300 gives 90,000 tiles.
    SceneLoadResult r = LoadSceneFromString(
        scene,
        "{\"objects\": [{\"name\": \"Tile\", \"grid\": {\"columns\": 300, \"rows\": 300, \"columnStep\": [1, 0, 0], "
        "\"rowStep\": [0, 0, 1]}}]}",
        "tiles.json");
    EXPECT_TRUE(r.ok) << r.error;
}

TEST(SceneLoadBounds, AFileLargerThanAnyMapIsRefusedUnread) {
    std::string text = "{\"objects\": []}";
    // JSON may end in spaces, so the text is wrong only in its size, by a single byte.
    text.resize(JsonTextBounds::kMostBytes + 1, ' ');
    Scene scene;
    SceneLoadResult r = LoadSceneFromString(scene, text, "huge.json");
    ASSERT_FALSE(r.ok);
    // The message has no line number, because the size of the whole text is what is refused.
    EXPECT_NE(r.error.find("huge.json: the scene file is"), std::string::npos) << r.error;

    SimScriptParse script = ParseSimScript(text, "huge-script.json");
    ASSERT_FALSE(script.ok);
    EXPECT_NE(script.error.find("huge-script.json: the script is"), std::string::npos) << script.error;
}

TEST(SceneLoadBounds, AScriptNestedTooDeepIsRefusedWithItsLine) {
    SimScriptParse script = ParseSimScript("{\"steps\":\n\n" + std::string(5000, '[') + std::string(5000, ']') + "}", "deep.json");
    ASSERT_FALSE(script.ok);
    EXPECT_EQ(LineOfMessage(script.error, "deep.json"), 3) << script.error;
}

TEST(SceneLoadBounds, ANulInANameIsShownAndDoesNotCutTheMessage) {
    RegisterProbeTypes();
    Scene scene;
    const std::string text = std::string("{\"objects\": [\n{\"name\": \"Fac\\u0000tory\", \"tag\": 5}]}");
    SceneLoadResult r = LoadSceneFromString(scene, text, "nul.json");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.error.find("Fac\\x00tory"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("expected a text"), std::string::npos) << "the message goes on past the NUL: " << r.error;
    EXPECT_EQ(r.error.find('\0'), std::string::npos);
}

}  // namespace
}  // namespace fi::testing
