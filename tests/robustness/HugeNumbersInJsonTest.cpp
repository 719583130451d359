// A number too large for a double ("1e400") in a scene file, the settings file or a runner script is
// refused with the usual "malformed JSON" message and its place, as any other bad JSON is; the fuzzer
// found that it used to escape the readers as an exception and end the program.
#include <gtest/gtest.h>

#include <string>

#include "platform/scenefile/GameSettings.h"
#include "platform/core/Scene.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/host/SimScript.h"

namespace {

struct Reader {
    const char* name;
    std::string (*read)(const std::string& text);  // the error, "" when the text was accepted
};

std::string ReadScene(const std::string& text) {
    fi::Scene scene;
    scene.MakeCurrent();
    return fi::LoadSceneFromString(scene, text, "map.json").error;
}
std::string ReadSettings(const std::string& text) { return fi::GameSettings::Parse(text, "map.json").error; }
std::string ReadScript(const std::string& text) { return fi::ParseSimScript(text, "map.json").error; }

TEST(HugeNumbersInJson, AreRefusedWithTheirPlaceByEveryReader) {
    const Reader readers[] = {{"scene", ReadScene}, {"settings", ReadSettings}, {"script", ReadScript}};
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"{\n  \"settings\": {\"fixedStepSeconds\": 1e400}\n}", "map.json:2:36: malformed JSON: the number 1e400 is too large"},
        {"{\"steps\": -666e666}", "map.json:1:11: malformed JSON: the number -666e666 is too large"},
        {"[\n\n 12e9999999]", "map.json:3:2: malformed JSON: the number 12e9999999 is too large"},
    };
    for (const Reader& r : readers)
        for (const auto& c : cases) EXPECT_EQ(r.read(c.text), c.error) << r.name << " reading " << c.text;
}

}  // namespace
