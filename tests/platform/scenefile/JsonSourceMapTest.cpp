/*
 * JsonSourceMap::Build goes through a JSON text, refusing an object that repeats a key, and LineOf
 * then gives the line of a member named by a JSON pointer. The table covers which repeats count as
 * duplicates, and the last test builds a map once and asks it for lines.
 */
#include "platform/scenefile/JsonSourceMap.h"

#include <gtest/gtest.h>

#include <string>

#include "support/CaseNames.h"

namespace fi::testing {
namespace {

// An object with `count` keys k0, k1, ... one a line, then `extra` as one more member line.
std::string ObjectOfKeys(int count, const std::string& extra) {
    std::string text = "{\n";
    for (int i = 0; i < count; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",\n";
    return text + extra + "\n}\n";
}

struct KeysCase {
    const char* what;
    std::string text;
    std::string error;  // empty: the text checks out
};

class JsonSourceMapKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(JsonSourceMapKeys, RefusesAnObjectThatRepeatsAKeyAndOnlyThat) {
    const KeysCase& c = GetParam();
    JsonSourceMap map;
    std::string error;
    // The result and the error text have to agree: Build succeeds exactly when it leaves the error
    // empty.
    EXPECT_EQ(map.Build(c.text, error), c.error.empty());
    EXPECT_EQ(error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    JsonSourceMap, JsonSourceMapKeys,
    ::testing::Values(
        KeysCase{"a key repeated in a small object", "{\"a\": 1,\n \"b\": 2,\n \"a\": 3}", "3: duplicate key \"a\""},
        KeysCase{"a key repeated among hundreds", ObjectOfKeys(300, "\"k17\": 0"), "302: duplicate key \"k17\""},
        KeysCase{"the same key in sibling objects", "{\"a\": {\"x\": 1}, \"b\": {\"x\": 2}, \"c\": [{\"x\": 3}, {\"x\": 4}]}", ""},
        KeysCase{"a key of an outer object used inside a member", "{\"a\": {\"b\": {\"a\": 1}, \"c\": 2}, \"b\": 3}", ""},
        KeysCase{"a key repeated after a nested object with the same keys",
                 "{\"a\": 1,\n \"n\": {\"a\": 1, \"n\": 2},\n \"a\": 2}", "3: duplicate key \"a\""},
        KeysCase{"one key written plainly and once with an escape", "{\"ab\": 1,\n \"\\u0061b\": 2}",
                 "2: duplicate key \"ab\""},
        KeysCase{"many keys, all different", ObjectOfKeys(300, "\"last\": 0"), ""}),
    NameByWhat());

TEST(JsonSourceMap, NamesTheLineOfEveryMemberAndElement) {
    const std::string text =
        "{\n"
        "  \"objects\": [\n"
        "    {\"name\": \"A\"},\n"
        "    {\"name\": \"B\",\n"
        "     \"a/b~c\": {\"deep\": [1,\n"
        "                         2]}}\n"
        "  ]\n"
        "}\n";
    JsonSourceMap map;
    std::string error;
    ASSERT_TRUE(map.Build(text, error)) << error;
    EXPECT_EQ(map.LineOf("/objects"), 2);
    EXPECT_EQ(map.LineOf("/objects/0/name"), 3);
    EXPECT_EQ(map.LineOf("/objects/1"), 4);
    EXPECT_EQ(map.LineOf("/objects/1/a~1b~0c/deep/1"), 6);
    // Not in the text: the line of the nearest member that is.
    EXPECT_EQ(map.LineOf("/objects/1/a~1b~0c/deep/7"), 5);
    EXPECT_EQ(map.LineOf("/nothing"), 1);
}

}  // namespace
}  // namespace fi::testing
