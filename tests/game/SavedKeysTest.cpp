// The one list of saved keys against what the game does: every key an hour of play leaves in the
// store is listed once with the type it is stored as, and a start without a key takes the listed value.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "game/SavedKeys.h"
#include "game/flow/GameFlowScene.h"
#include "support/GreedyHour.h"
#include "support/TempFolder.h"

namespace fi::testing {
namespace {

const char* TypeText(SavedType t) {
    switch (t) {
        case SavedType::Int:
            return "int";
        case SavedType::Float:
            return "float";
        case SavedType::String:
            return "string";
    }
    return "?";
}

bool AllDigits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// The entries of the list a stored key can be read as, given the names of the map's objects.
std::vector<const SavedKey*> EntriesFor(const std::string& key, const std::set<std::string>& objects) {
    std::vector<const SavedKey*> out;
    for (const SavedKey* k : SavedKeys::All) {
        const std::string name = k->name;
        if (!k->perObject) {
            if (key == name) out.push_back(k);
            continue;
        }
        if (key.rfind(name, 0) != 0) continue;
        const std::string rest = key.substr(name.size());
        if (k == &SavedKeys::RoutePartner) {
            const size_t cut = rest.rfind('_');
            if (cut != std::string::npos && objects.count(rest.substr(0, cut)) &&
                AllDigits(rest.substr(cut + 1)))
                out.push_back(k);
        } else if (objects.count(rest)) {
            out.push_back(k);
        }
    }
    return out;
}

#if defined(FREIGHT_SIM_PATH) && defined(FREIGHT_GREEDY_HOUR_DIR)
TEST(GreedyHourSavedKeys, EveryKeyAnHourOfPlayLeavesIsListedOnceWithTheTypeItIsStoredAs) {
    ASSERT_TRUE(GreedyHourPlayed());
    std::ifstream in(GreedyHourDump());
    const nlohmann::json state = nlohmann::json::parse(in);
    std::set<std::string> objects;
    for (const auto& o : state["objects"]) objects.insert(o["name"].get<std::string>());

    std::set<const SavedKey*> seen;
    ASSERT_GT(state["store"].size(), 50u) << "an hour of play saves every building's state";
    for (const auto& [key, entry] : state["store"].items()) {
        const std::vector<const SavedKey*> listed = EntriesFor(key, objects);
        ASSERT_EQ(listed.size(), 1u) << "\"" << key << "\" is read as " << listed.size()
                                     << " entries of the list";
        EXPECT_EQ(entry["type"].get<std::string>(), TypeText(listed[0]->type)) << key;
        seen.insert(listed[0]);
    }
    // The settings and the colour-blind palette are only written when the player changes them; the
    // bot leaves every other kind of key behind.
    for (const SavedKey* k : SavedKeys::All) {
        const bool setting =
            k == &SavedKeys::Sound || k == &SavedKeys::Vibration || k == &SavedKeys::ColorBlind;
        if (!setting) {
            EXPECT_TRUE(seen.count(k)) << "nothing was stored under \"" << k->name << "\"";
        }
    }
}
#endif

// A returning player whose store lacks a key starts with the listed value, whatever the field held.
struct MissingKeyCase {
    const char* name;
    const SavedKey* key;
    float GameController::*floatField;
    int32_t GameController::*intField;
};

class SavedKeyFallback : public ::testing::TestWithParam<MissingKeyCase> {};

TEST_P(SavedKeyFallback, AStartWithoutTheKeyTakesTheListedValue) {
    const MissingKeyCase& c = GetParam();
    GameFlowScene s;
    s.store.SetInt(SavedKeys::TutorialDone.name, 1);
    s.store.SetInt(SavedKeys::ConsentAccept.name, 1);
    // Values no key would give, so a start that leaves the field alone shows.
    if (c.floatField) s.gc->*c.floatField = 77.0f;
    if (c.intField) s.gc->*c.intField = 7;
    s.Start();
    ASSERT_FALSE(s.store.HasKey(c.key->name));
    if (c.floatField) {
        EXPECT_FLOAT_EQ(s.gc->*c.floatField, c.key->fallback);
    }
    if (c.intField) {
        EXPECT_EQ(s.gc->*c.intField, static_cast<int32_t>(c.key->fallback));
    }
}

INSTANTIATE_TEST_SUITE_P(
    GameController, SavedKeyFallback,
    ::testing::Values(MissingKeyCase{"Income", &SavedKeys::Income, &GameController::Income, nullptr},
                      MissingKeyCase{"Sound", &SavedKeys::Sound, nullptr, &GameController::Sound},
                      MissingKeyCase{"Vibration", &SavedKeys::Vibration, nullptr, &GameController::Vibration},
                      MissingKeyCase{"ColorBlind", &SavedKeys::ColorBlind, nullptr,
                                     &GameController::ColorBlind}),
    [](const ::testing::TestParamInfo<MissingKeyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fi::testing
