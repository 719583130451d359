// Blueprints: templates the scene file instances for itself, which the running scene never keeps.
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/scenefile/SceneDump.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/scenefile/ScenePath.h"
#include "support/CaseNames.h"
#include "support/SceneProbe.h"

namespace fi::testing {
namespace {

// Two depots and a variant template, written with blueprints: a depot with a gate, a row of lamps
// and a nested sign; one instance moves, renames and overrides parts, one adds a child.
const char* const kWithBlueprints = R"({
  "blueprints": [
    {"name": "Sign", "components": {"MeshRenderer": {"shape": "box", "color": "#ffffff"}}},
    {
      "name": "Depot", "tag": "Depot",
      "components": {"SceneProbe": {"Count": 1, "Target": "./Gate", "Anchor": "./Lamps/Lamp_2", "Partner": "."}},
      "children": [
        {"name": "Gate", "components": {"BoxCollider": {"size": [2, 1, 2]}}},
        {"name": "Lamps", "children": [{"row": {"count": 3, "step": [1, 0, 0]}, "name": "Lamp",
                                        "components": {"SceneProbe": {"Target": "./Gate"}}}]},
        {"instance": "Sign", "transform": {"position": [0, 3, 0]}}
      ]
    }
  ],
  "templates": [
    {"instance": "Depot", "name": "DepotKit", "components": {"SceneProbe": {"Count": 9}}}
  ],
  "objects": [
    {"name": "Map", "children": [
      {"instance": "Depot", "name": "Depot_North", "active": false, "transform": {"position": [0, 0, 40]},
       "components": {"SceneProbe": {"Count": 4, "Label": "north"}},
       "overrides": {"Gate": {"active": false, "components": {"BoxCollider": {"size": [3, 1, 3]}}},
                     "Lamps/Lamp_1": {"transform": {"euler": [0, 90, 0]}}}},
      {"instance": "Depot", "name": "Depot_South", "children": [{"name": "Flag"}]}
    ]}
  ]
})";

// The same scene written out in full.
const char* const kWrittenOut = R"({
  "templates": [
    {"name": "DepotKit", "tag": "Depot",
     "components": {"SceneProbe": {"Count": 9, "Target": "./Gate", "Anchor": "./Lamps/Lamp_2", "Partner": "."}},
     "children": [
       {"name": "Gate", "components": {"BoxCollider": {"size": [2, 1, 2]}}},
       {"name": "Lamps", "children": [
         {"name": "Lamp_0", "components": {"SceneProbe": {"Target": "@DepotKit/Gate"}}},
         {"name": "Lamp_1", "transform": {"position": [1, 0, 0]}, "components": {"SceneProbe": {"Target": "@DepotKit/Gate"}}},
         {"name": "Lamp_2", "transform": {"position": [2, 0, 0]}, "components": {"SceneProbe": {"Target": "@DepotKit/Gate"}}}]},
       {"name": "Sign", "transform": {"position": [0, 3, 0]}, "components": {"MeshRenderer": {"shape": "box", "color": "#ffffff"}}}
     ]}
  ],
  "objects": [
    {"name": "Map", "children": [
      {"name": "Depot_North", "tag": "Depot", "active": false, "transform": {"position": [0, 0, 40]},
       "components": {"SceneProbe": {"Count": 4, "Label": "north", "Target": "Map/Depot_North/Gate",
                                     "Anchor": "Map/Depot_North/Lamps/Lamp_2", "Partner": "Map/Depot_North"}},
       "children": [
         {"name": "Gate", "active": false, "components": {"BoxCollider": {"size": [3, 1, 3]}}},
         {"name": "Lamps", "children": [
           {"name": "Lamp_0", "components": {"SceneProbe": {"Target": "Map/Depot_North/Gate"}}},
           {"name": "Lamp_1", "transform": {"position": [1, 0, 0], "euler": [0, 90, 0]},
            "components": {"SceneProbe": {"Target": "Map/Depot_North/Gate"}}},
           {"name": "Lamp_2", "transform": {"position": [2, 0, 0]}, "components": {"SceneProbe": {"Target": "Map/Depot_North/Gate"}}}]},
         {"name": "Sign", "transform": {"position": [0, 3, 0]}, "components": {"MeshRenderer": {"shape": "box", "color": "#ffffff"}}}
       ]},
      {"name": "Depot_South", "tag": "Depot",
       "components": {"SceneProbe": {"Count": 1, "Target": "Map/Depot_South/Gate", "Anchor": "Map/Depot_South/Lamps/Lamp_2",
                                     "Partner": "Map/Depot_South"}},
       "children": [
         {"name": "Gate", "components": {"BoxCollider": {"size": [2, 1, 2]}}},
         {"name": "Lamps", "children": [
           {"name": "Lamp_0", "components": {"SceneProbe": {"Target": "Map/Depot_South/Gate"}}},
           {"name": "Lamp_1", "transform": {"position": [1, 0, 0]}, "components": {"SceneProbe": {"Target": "Map/Depot_South/Gate"}}},
           {"name": "Lamp_2", "transform": {"position": [2, 0, 0]}, "components": {"SceneProbe": {"Target": "Map/Depot_South/Gate"}}}]},
         {"name": "Sign", "transform": {"position": [0, 3, 0]}, "components": {"MeshRenderer": {"shape": "box", "color": "#ffffff"}}},
         {"name": "Flag"}
       ]}
    ]}
  ]
})";

class Blueprints : public ::testing::Test {
protected:
    // The scene texts name component types, so the types are registered before any test loads a
    // scene.
    void SetUp() override { RegisterProbeTypes(); }
    // `name` is the file name that load errors begin with. The function returns void because
    // ASSERT needs that; a failed load ends this helper and marks the test failed, but the calling
    // test continues.
    static void Load(Scene& scene, const char* text, const char* name) {
        SceneLoadResult r = LoadSceneFromString(scene, text, name);
        ASSERT_TRUE(r.ok) << r.error;
    }
};

// The written-out text shows what each short form must become. The row of 3 with step [1, 0, 0]
// gives Lamp_0 to Lamp_2 at x = 0, 1 and 2. "./Gate" inside a lamp is looked up from the top of
// the Depot instance, not from the lamp, so in the north depot it means Map/Depot_North/Gate.
// Depot_North sets Count to 4 and keeps the blueprint's Anchor, the unnamed instance keeps the
// name Sign, and Flag comes after the blueprint's own children.
TEST_F(Blueprints, InstancesLoadExactlyAsTheSameSceneWrittenOutInFull) {
    Scene folded, full;
    Load(folded, kWithBlueprints, "folded.json");
    Load(full, kWrittenOut, "full.json");
    // Comparing indented text instead of JSON values makes the order of objects and fields count
    // too, and lets a mismatch be shown line by line.
    EXPECT_EQ(SceneDump::Objects(folded).dump(1), SceneDump::Objects(full).dump(1));
    // Templates are dumped separately from the objects. DepotKit is itself made from a blueprint,
    // with Count 9 in place of 1, and its inner references must point into the template, as
    // @DepotKit/Gate does.
    EXPECT_EQ(SceneDump::Templates(folded).dump(1), SceneDump::Templates(full).dump(1));
}

TEST_F(Blueprints, AreNotKeptInTheScene) {
    Scene scene;
    Load(scene, kWithBlueprints, "folded.json");
    // The text has two blueprints and one template, so a count of 1 shows that neither Sign nor
    // Depot was stored as a template. The next line reads element 0, which is why this is an
    // ASSERT.
    ASSERT_EQ(scene.templates().size(), 1u);
    EXPECT_EQ(scene.templates()[0]->name, "DepotKit");
    std::vector<std::string> roots;
    for (GameObject* r : scene.roots()) roots.push_back(r->name);
    // A blueprint left behind as an object would appear as another root beside Map.
    EXPECT_EQ(roots, std::vector<std::string>{"Map"});
    // Each instance has its own parts: the reference into one never points at the other.
    GameObject* north = ScenePath::Find(scene, "Map/Depot_North").object;
    GameObject* south = ScenePath::Find(scene, "Map/Depot_South").object;
    // Both pointers are dereferenced below. Depot_North is loaded inactive, so the path lookup has
    // to find inactive objects as well.
    ASSERT_TRUE(north && south);
    // Gate is the first child in the blueprint, hence GetChild(0). Pointers are compared, not
    // names, because both depots have a part called Gate and a reference into the wrong one would
    // look right by name.
    EXPECT_EQ(north->GetComponent<SceneProbe>()->Target, north->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(south->GetComponent<SceneProbe>()->Target, south->transform()->GetChild(0)->gameObject());
}

struct BrokenBlueprint {
    const char* what;
    const char* text;
    // The complete error, not a part of it: file, line, place and reason.
    const char* message;
};

const BrokenBlueprint kBroken[] = {
    {"a blueprint nothing instances",
     "{\"blueprints\": [{\"name\": \"Used\"},\n {\"name\": \"Spare\"}], \"objects\": [{\"instance\": \"Used\"}]}",
     "bad.json:2: blueprints: the blueprint \"Spare\" is never instanced; remove it or instance it"},
    {"a blueprint and a template of one name",
     "{\"blueprints\": [{\"name\": \"Ship\"}],\n \"templates\": [\n {\"name\": \"Ship\"}], \"objects\": [{\"instance\": \"Ship\"}]}",
     "bad.json:3: templates: a second template named \"Ship\" (a blueprint of that name is written at line 1)"},
    {"a reference to a blueprint, which the running scene does not keep",
     "{\"blueprints\": [{\"name\": \"Ship\"}], \"objects\": [{\"instance\": \"Ship\"}, {\"name\": \"F\", \"components\": {\n"
     " \"SceneProbe\": {\"Target\": \"@Ship/Hull\"}}}]}",
     "bad.json:2: object \"F\", SceneProbe.Target: dangling reference \"@Ship/Hull\": no template named \"Ship\" (\"Ship\" is "
     "a blueprint, which the running scene does not keep; a template made from it can be referred to)"},
    {"a row as a blueprint",
     "{\"blueprints\": [\n {\"name\": \"M\", \"row\": {\"count\": 2, \"step\": [1, 0, 0]}}]}",
     "bad.json:2: blueprints: a blueprint is one object; rows and grids belong in a children list"},
    {"a blueprint that contains itself through another",
     "{\"blueprints\": [{\"name\": \"A\", \"children\": [{\"instance\": \"B\"}]},\n {\"name\": \"B\", \"children\": [\n"
     " {\"instance\": \"A\", \"name\": \"Inner\"}]}], \"objects\": [{\"instance\": \"A\"}]}",
     "bad.json:3: object \"A/B\", instance: template \"A\" would contain itself"},
    {"a wrong field inside a blueprint names the blueprint's line and the instance's object",
     "{\"blueprints\": [{\"name\": \"Depot\", \"children\": [{\"name\": \"Gate\", \"components\": {\"SceneProbe\": {\n"
     " \"Count\": \"two\"}}}]}], \"objects\": [{\"instance\": \"Depot\", \"name\": \"Depot_1\"}]}",
     "bad.json:2: object \"Depot_1/Gate\", SceneProbe.Count: expected a whole number, found \"two\""},
};

class BrokenBlueprintTest : public ::testing::TestWithParam<BrokenBlueprint> {};

TEST_P(BrokenBlueprintTest, IsRefusedWithFileLineObjectAndField) {
    // This suite does not use the Blueprints fixture, so it registers its types itself. One case
    // has to get as far as reading SceneProbe.Count, which needs that type to be known.
    RegisterProbeTypes();
    RegisterGameTypes();
    Scene scene;
    SceneLoadResult r = LoadSceneFromString(scene, GetParam().text, "bad.json");
    EXPECT_FALSE(r.ok);
    // Equality fixes the wording as well as the position, so rewording a loader message means
    // changing the table with it.
    EXPECT_EQ(r.error, GetParam().message);
}

// NameByWhat supplies the name of each case, so a failure is listed by name and not by its index
// in the table.
INSTANTIATE_TEST_SUITE_P(SceneFile, BrokenBlueprintTest, ::testing::ValuesIn(kBroken), NameByWhat());

}  // namespace
}  // namespace fi::testing
