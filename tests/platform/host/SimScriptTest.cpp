/*
 * Feeds JSON texts to ParseSimScript and checks either the steps it reads or the message it
 * refuses with. The result has ok set and a script filled in, or an error that begins with the
 * file name passed by the caller. The parser gets only text and a name and has no scene, so object
 * names such as "A" are taken as written; whether they exist comes out when the script is played.
 * The table of bad scripts pins each message word for word, and a last test throws odd input at
 * the reader.
 */
#include "platform/host/SimScript.h"

#include <gtest/gtest.h>

namespace fi::testing {
namespace {

TEST(SimScript, ReadsEveryActionAndSortsStepsByTimeKeepingTheWrittenOrderOfEqualTimes) {
    SimScriptParse p = ParseSimScript(R"({"steps": [
        {"at": 2, "drag": {"from": "A", "to": "Map/B", "seconds": 0.5}},
        {"at": 1, "tap": "Factory_1"},
        {"at": 1, "click": "Canvas/Button"},
        {"at": 3, "pinch": {"scale": 1.5, "seconds": 0.25}},
        {"at": 4, "pan": {"dx": 100, "dy": -50, "seconds": 1}},
        {"at": 5, "pointer": [{"id": 2, "phase": "drag", "x": 10, "y": 20}]},
        {"at": 6, "pause": true},
        {"at": 7, "quit": true},
        {"at": 8, "kill": true},
        {"at": 9, "advert": "close"}, {"at": 9, "advert": "watch"}, {"at": 9, "advert": "fail"}]})",
                                      "s.json");
    ASSERT_TRUE(p.ok) << p.error;
    const auto& s = p.script.steps;
    // The checks below index up to 11, so a wrong count has to stop the test here.
    ASSERT_EQ(s.size(), 12u);
    // The drag is written first but is due at 2 s, so the tap due at 1 s moves ahead of it.
    EXPECT_EQ(s[0].action, SimAction::Tap);
    EXPECT_EQ(s[0].target, "Factory_1");
    // Index and line stay those of the written script after sorting, so that messages point at the
    // right place: the tap is the second entry, index 1, on the third line of the text.
    EXPECT_EQ(s[0].index, 1u);
    EXPECT_EQ(s[0].line, 3);
    // Also due at 1 s and written after the tap. A sort that did not keep equal times in order
    // could swap the two.
    EXPECT_EQ(s[1].action, SimAction::Click);
    EXPECT_EQ(s[2].action, SimAction::Drag);
    EXPECT_EQ(s[2].to, "Map/B");
    // Times are kept as whole nanoseconds, so 2 s is exactly 2,000,000,000, while a duration such
    // as the 0.5 below stays in seconds.
    EXPECT_EQ(s[2].atNanos, 2'000'000'000);
    EXPECT_DOUBLE_EQ(s[2].seconds, 0.5);
    EXPECT_FLOAT_EQ(s[3].scale, 1.5f);
    EXPECT_EQ(s[4].delta, (Vector2{100, -50}));
    ASSERT_EQ(s[5].pointers.size(), 1u);
    EXPECT_EQ(s[5].pointers[0].id, 2);
    // The script's word "drag" for a pointer phase becomes Move; it has nothing to do with the
    // drag action.
    EXPECT_EQ(s[5].pointers[0].phase, PointerPhase::Move);
    // True pauses the game and false resumes it, so the one action covers both.
    EXPECT_TRUE(s[6].pause);
    EXPECT_EQ(s[7].action, SimAction::Quit);
    EXPECT_EQ(s[8].action, SimAction::Kill);
    EXPECT_EQ(s[9].action, SimAction::Advert);
    // The three advert steps share the time 9 and come out in the order they were written.
    EXPECT_EQ(s[9].advert, SimAdvertAction::Close);
    EXPECT_EQ(s[10].advert, SimAdvertAction::Watch);
    EXPECT_EQ(s[11].advert, SimAdvertAction::Fail);
}

struct BadScript {
    // Used as the test's name, so it may hold only letters, digits and underscores.
    const char* what;
    const char* text;
    const char* error;
};

class BadScriptTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScriptTest, IsRefusedWithStepIndexAndField) {
    SimScriptParse p = ParseSimScript(GetParam().text, "s.json");
    EXPECT_FALSE(p.ok);
    // List entries are counted from 0 in field names, so "pointer.1.phase" is the phase of the
    // second pointer.
    EXPECT_EQ(p.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    SimScript, BadScriptTest,
    ::testing::Values(
        BadScript{"Malformed", "{\"steps\": [\n {\"at\": 1 \"tap\": \"A\"}]}",
                  "s.json:2:15: malformed JSON: syntax error while parsing object - unexpected string literal; expected '}'"},
        BadScript{"NoSteps", "{\"step\": []}", "s.json: expected {\"steps\": [ … ]}"},
        BadScript{"StrayTopLevelField", "{\"steps\": [],\n \"speed\": 2}",
                  "s.json:2: unknown field \"speed\"; a script holds only \"steps\""},
        BadScript{"NoAction", "{\"steps\": [{\"at\": 1}]}",
                  "s.json:1: steps[0]: expected one action: tap, drag, click, pinch, pan, pointer, pause, quit, kill or advert"},
        BadScript{"UnknownAdvertAction", "{\"steps\": [{\"at\": 0, \"advert\": \"skip\"}]}",
                  "s.json:1: steps[0] (\"advert\"), field \"advert\": expected \"close\", \"watch\" or \"fail\", found \"skip\""},
        BadScript{"TwoActions", "{\"steps\": [{\"at\": 1, \"tap\": \"A\", \"pause\": true}]}",
                  "s.json:1: steps[0]: holds more than one action; give each its own step"},
        BadScript{"NegativeTime", "{\"steps\": [{\"at\": 0, \"pause\": false},\n {\"at\": -1, \"tap\": \"A\"}]}",
                  "s.json:2: steps[1] (\"tap\"), field \"at\": expected a number of seconds from 0 up, found -1"},
        BadScript{"MissingTime", "{\"steps\": [{\"tap\": \"A\"}]}",
                  "s.json:1: steps[0] (\"tap\"), field \"at\": missing: expected a number of seconds from 0 up"},
        BadScript{"DragWithoutTarget", "{\"steps\": [{\"at\": 0, \"drag\": {\"from\": \"A\", \"seconds\": 1}}]}",
                  "s.json:1: steps[0] (\"drag\"), field \"drag.to\": missing: expected an object name or path"},
        BadScript{"DragSecondsAsText",
                  "{\"steps\": [{\"at\": 0, \"drag\": {\"from\": \"A\", \"to\": \"B\",\n \"seconds\": \"1\"}}]}",
                  "s.json:2: steps[0] (\"drag\"), field \"drag.seconds\": expected a number of seconds from 0 to 3600, found \"1\""},
        BadScript{"UnknownDragField",
                  "{\"steps\": [{\"at\": 0, \"drag\": {\"from\": \"A\", \"to\": \"B\", \"seconds\": 1, \"speed\": 3}}]}",
                  "s.json:1: steps[0] (\"drag\"), field \"drag.speed\": unknown field; expected \"from\", \"to\", \"seconds\""},
        BadScript{"PinchToNothing", "{\"steps\": [{\"at\": 0, \"pinch\": {\"scale\": 0, \"seconds\": 1}}]}",
                  "s.json:1: steps[0] (\"pinch\"), field \"pinch.scale\": expected a scale from 0.01 to 100, found 0"},
        BadScript{"PointerPhase",
                  "{\"steps\": [{\"at\": 0, \"pointer\": [{\"id\": 0, \"phase\": \"down\", \"x\": 1, \"y\": 1},\n"
                  " {\"id\": 0, \"phase\": \"hover\", \"x\": 1, \"y\": 1}]}]}",
                  "s.json:2: steps[0] (\"pointer\"), field \"pointer.1.phase\": expected \"down\", \"drag\" or \"up\""},
        BadScript{"QuitFalse", "{\"steps\": [{\"at\": 0, \"quit\": false}]}",
                  "s.json:1: steps[0] (\"quit\"), field \"quit\": expected true, found false"},
        BadScript{"StrayStepField", "{\"steps\": [{\"at\": 0, \"tap\": \"A\", \"when\": 3}]}",
                  "s.json:1: steps[0] (\"tap\"), field \"when\": unknown field; a step holds \"at\" and one action"},
        BadScript{"DuplicateKey", "{\"steps\": [{\"at\": 0,\n \"at\": 1, \"tap\": \"A\"}]}", "s.json:2: duplicate key \"at\""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(SimScript, SurvivesAnyBytes) {
    // The reader is fed untrusted text; it must answer, never throw or crash.
    const std::string samples[] = {"", "null", "[]", "{\"steps\": 5}", "{\"steps\": [null]}", "{\"steps\": [{\"at\": 1e400}]}",
                                   std::string("{\"steps\": [{\"at\": 0, \"tap\": \"\xff\xfe\"}]}"),
                                   "{\"steps\": [{\"at\": 0, \"pointer\": [{\"id\": 1e30, \"phase\": 1}]}]}"};
    // Among the samples are valid JSON of the wrong shape, 1e400, which is too large for a double,
    // 1e30, which is too large for a 64-bit integer, and bytes that are not UTF-8.
    for (const std::string& s : samples) {
        // Declared outside the macro so that the result can still be looked at after the call.
        SimScriptParse p;
        EXPECT_NO_THROW(p = ParseSimScript(s, "fuzz.json")) << s;
        // The test does not say which samples must be refused, only what a refusal looks like.
        if (!p.ok) {
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the message begins with the file name.
            EXPECT_EQ(p.error.rfind("fuzz.json", 0), 0u) << p.error;
        }
    }
}

}  // namespace
}  // namespace fi::testing
