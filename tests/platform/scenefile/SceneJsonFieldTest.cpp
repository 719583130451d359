// A JSON field of a component (an animator's clips, for one) holds what the scene gives, exactly as
// reading that value's text on its own would: the same values, the same number kinds, keys sorted.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/scenefile/ScenePath.h"
#include "support/CaseNames.h"

namespace fi::testing {
namespace {

class JsonHolder : public Behaviour {
    FI_TYPE(JsonHolder)
public:
    nlohmann::json data;
};
FI_DEFINE_TYPE(JsonHolder)
void JsonHolder::Reflect(TypeBuilder<JsonHolder>& t) { t.json("data", &JsonHolder::data); }

// The kind of every value in the tree, so an unsigned 5 and a signed 5 (equal as values) differ.
std::string KindsOf(const nlohmann::json& v) {
    std::string kinds = v.type_name();
    if (v.is_number_unsigned()) kinds += "(unsigned)";
    if (v.is_number_float() && std::signbit(v.get<double>())) kinds += "(negative)";
    if (v.is_structured()) {
        kinds += "[";
        for (auto it = v.begin(); it != v.end(); ++it)
            kinds += (v.is_object() ? it.key() + ":" : std::string()) + KindsOf(it.value()) + ",";
        kinds += "]";
    }
    return kinds;
}

struct JsonCase {
    const char* what;
    const char* value;
};

const JsonCase kCases[] = {
    {"whole numbers of either sign and the 64-bit limits",
     "[0, 7, -7, 9223372036854775807, -9223372036854775808, 18446744073709551615]"},
    {"fractions, exponents and negative zero", "[0.5, -0.0, 1e-300, 1.7976931348623157e308, 0.1, 123456789.125, -2.5e-7]"},
    {"keys out of order, nested", R"({"z": {"b": [1, {"y": 2, "x": null}], "a": true}, "a": false, "m": "text"})"},
    {"texts with escapes and characters beyond ASCII", R"(["tab\tquote\" slash\\ \u00e9 \ud83d\ude00", "", "Grüße"])"},
    {"empty containers and null", R"({"list": [], "object": {}, "nothing": null})"},
    {"a lone number", "42"},
};

class SceneJsonFieldTest : public ::testing::TestWithParam<JsonCase> {};

TEST_P(SceneJsonFieldTest, HoldsWhatTheValuesTextReadsAs) {
    RegisterEngineTypes();
    TypeOf<JsonHolder>();
    Scene scene;
    const std::string text = std::string(R"({"objects": [{"name": "Holder", "components": {"JsonHolder": {"data": )") +
                             GetParam().value + "}}}]}";
    SceneLoadResult loaded = LoadSceneFromString(scene, text, "json-field.json");
    ASSERT_TRUE(loaded.ok) << loaded.error;
    GameObject* holder = ScenePath::Find(scene, "Holder").object;
    ASSERT_NE(holder, nullptr);
    const nlohmann::json& got = holder->GetComponent<JsonHolder>()->data;
    const nlohmann::json want = nlohmann::json::parse(GetParam().value);
    EXPECT_EQ(got, want);
    EXPECT_EQ(got.dump(), want.dump());
    EXPECT_EQ(KindsOf(got), KindsOf(want));
}

INSTANTIATE_TEST_SUITE_P(Values, SceneJsonFieldTest, ::testing::ValuesIn(kCases), NameByWhat());

}  // namespace
}  // namespace fi::testing
