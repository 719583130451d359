/*
 * One small scene is dumped twice with SceneDump::Objects, in full and brief, and the two lists
 * are compared entry by entry. Objects with nothing but looks must shrink to their path and flags,
 * while an object with another component must come out the same in both.
 */
#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "platform/scenefile/SceneDump.h"
#include "platform/world/Render.h"
#include "support/TestWorld.h"

namespace fi::testing {
namespace {

using Json = nlohmann::ordered_json;

// A map piece of looks alone, one with nothing on it, one that also takes touches, and looks alone
// under a hidden parent.
class DumpDetailScene : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* rock = world.scene.CreateObject("Rock");
        rock->transform()->SetPosition({3, 0, 4});
        rock->AddComponent<MeshRenderer>()->shape = "rock";
        // A second renderer on one object makes the dump number the repeat, which gives the key
        // "MeshRenderer[1]" read at the end.
        rock->AddComponent<MeshRenderer>()->shape = "pine";
        world.scene.CreateObject("Group");
        GameObject* crate = world.scene.CreateObject("Crate");
        crate->tag = "Cargo";
        crate->AddComponent<MeshRenderer>();
        // The collider is what makes Crate more than looks, so its brief entry has to be complete.
        crate->AddComponent<BoxCollider>();
        GameObject* shed = world.scene.CreateObject("Shed");
        GameObject* roof = world.scene.CreateObject("Roof", shed->transform());
        roof->AddComponent<MeshRenderer>()->shape = "roof";
        // Roof is not switched off itself; it becomes inactive in the hierarchy through Shed, and
        // the brief dump must still show that.
        shed->SetActive(false);
    }
    TestWorld world;
};

TEST_F(DumpDetailScene, ABriefDumpGivesObjectsOfLooksAloneByPathAndFlagsAndEveryOtherInFull) {
    const Json full = SceneDump::Objects(world.scene);
    const Json brief = SceneDump::Objects(world.scene, SceneDump::Detail::Brief);
    ASSERT_EQ(brief.size(), full.size());
    const std::vector<std::string> flags = {"path", "name", "tag", "active", "activeInHierarchy"};
    struct Case {
        const char* path;
        bool onlyLooks;
    };
    // The rows follow the order of the dump, in which a child comes right after its parent. Group
    // has no components and counts as looks alone.
    const std::vector<Case> cases = {{"Rock", true}, {"Group", true}, {"Crate", false}, {"Shed", true},
                                     {"Shed/Roof", true}};
    ASSERT_EQ(full.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        ASSERT_EQ(full[i]["path"], cases[i].path);
        if (!cases[i].onlyLooks) {
            EXPECT_EQ(brief[i], full[i]);
            continue;
        }
        std::vector<std::string> keys;
        for (const auto& [key, value] : brief[i].items()) keys.push_back(key);
        // The whole list is compared, so an extra key, a missing one or a different order fails.
        EXPECT_EQ(keys, flags);
        for (const std::string& key : flags) EXPECT_EQ(brief[i][key], full[i][key]) << key;
    }
    // The full dump is unchanged by the brief one: placement and looks are all there.
    EXPECT_EQ(full[0]["position"].dump(), "[3.0,0.0,4.0]");
    EXPECT_EQ(full[0]["components"]["MeshRenderer[1]"]["shape"], "pine");
    EXPECT_EQ(full[4]["activeInHierarchy"], false);
    EXPECT_EQ(brief[4]["activeInHierarchy"], false);
    EXPECT_EQ(brief[2]["components"]["BoxCollider"]["enabled"], true);
}

}  // namespace
}  // namespace fi::testing
