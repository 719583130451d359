/*
 * Loads scene files and checks the objects that result, then feeds the loader broken texts and
 * checks its messages. The fixture SmallScene loads small.json afresh before each of its tests, so
 * a test may click a button or add a copy without touching the next one. Component classes have to
 * be registered before a load, because the file names them as text. Results are read either
 * through paths, by At and ProbeAt, or from the JSON that SceneDump makes. The broken texts stand
 * in one table, and a single parameterized test compares the loader's message with each row.
 */
#include "platform/scenefile/SceneLoader.h"

#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/scenefile/SceneDump.h"
#include "platform/scenefile/ScenePath.h"
#include "support/CaseNames.h"
#include "support/SceneProbe.h"

namespace fi::testing {
namespace {

using testing::SceneProbe;

// The macro has to be a string literal, since the compiler joins it to the rest of the path.
const std::string kSmallScene = FREIGHT_TESTS_DIR "/fixtures/scenes/small.json";

// Reports a path that finds nothing as a test failure, with the reason Find gives, and returns
// null. It uses EXPECT because gtest's ASSERT macros work only in functions that return void; a
// caller that cannot go on with null needs an ASSERT of its own.
GameObject* At(const Scene& scene, const std::string& path) {
    ScenePath::Lookup found = ScenePath::Find(scene, path);
    EXPECT_TRUE(found.object) << path << ": " << found.error;
    return found.object;
}

// Null means either that the path found nothing, which At has then reported, or that the object
// has no SceneProbe, which is not reported here.
SceneProbe* ProbeAt(const Scene& scene, const std::string& path) {
    GameObject* o = At(scene, path);
    return o ? o->GetComponent<SceneProbe>() : nullptr;
}

// The leading :: is needed: inside fi::testing a plain testing means the project's own namespace,
// as in testing::RegisterProbeTypes() below, and not gtest's.
class SmallScene : public ::testing::Test {
protected:
    void SetUp() override {
        testing::RegisterProbeTypes();
        SceneLoadResult r = LoadSceneFile(scene, kSmallScene);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can count on a
        // loaded scene.
        ASSERT_TRUE(r.ok) << r.error;
        // The load result ends with SetUp, so the settings are kept in the fixture.
        settings = r.settings;
    }
    Scene scene;
    nlohmann::json settings;
};

TEST_F(SmallScene, AppliesTheFixedStepOfItsSettingsBlock) {
    EXPECT_FLOAT_EQ(scene.fixedDeltaTime, 0.05f);
    // The doubled braces make a JSON object with one key. Comparing the whole value also shows
    // that nothing else was added to the block.
    EXPECT_EQ(settings, nlohmann::json({{"fixedStepSeconds", 0.05}}));
}

TEST_F(SmallScene, KeepsTemplatesOutOfTheRunningScene) {
    ASSERT_EQ(scene.templates().size(), 2u);
    EXPECT_EQ(scene.templates()[0]->name, "Crate");
    EXPECT_EQ(scene.templates()[1]->name, "BigCrate");
    std::vector<std::string> roots;
    for (GameObject* r : scene.roots()) roots.push_back(r->name);
    // Crate and BigCrate are missing from the roots: templates are kept in a list of their own.
    EXPECT_EQ(roots, (std::vector<std::string>{"Main Camera", "Map", "Canvas"}));
    EXPECT_TRUE(scene.templates()[0]->isTemplate());
    // The child is Crate's Lid. Its own active flag is on, as a later test checks, yet it does not
    // count as active in the hierarchy because it belongs to a template.
    EXPECT_FALSE(scene.templates()[0]->transform()->GetChild(0)->gameObject()->activeInHierarchy());
}

TEST_F(SmallScene, ATemplateMadeFromAnotherKeepsItsOwnPartsAndOverrides) {
    GameObject* big = At(scene, "@BigCrate");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->tag, "Cargo");
    EXPECT_EQ(big->transform()->localScale(), (Vector3{2, 2, 2}));
    SceneProbe* p = big->GetComponent<SceneProbe>();
    // BigCrate overrides the Count of 1 that a plain copy of Crate has.
    EXPECT_EQ(p->Count, 2);
    EXPECT_EQ(p->Label, "crate");
    // The target is BigCrate's own Lid. If the reference were copied as it stands in Crate, it
    // would still lead to "@Crate/Lid".
    EXPECT_EQ(p->Target, At(scene, "@BigCrate/Lid"));
}

TEST_F(SmallScene, AnInstancePointsItsRelativeReferencesAtItsOwnParts) {
    GameObject* a = At(scene, "Map/Crate_A");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->isTemplate());
    EXPECT_EQ(a->tag, "Cargo");
    EXPECT_EQ(a->transform()->position(), (Vector3{5, 0, 0}));
    SceneProbe* p = a->GetComponent<SceneProbe>();
    EXPECT_EQ(p->Count, 7);
    // The reference follows the instance: it leads to the Lid in the scene, not to the one in the
    // template.
    EXPECT_EQ(p->Target, At(scene, "Map/Crate_A/Lid"));
    EXPECT_EQ(p->Anchor, a->transform());
    // Crate_B comes after Crate_A in the scene, so this checks a reference to an object further
    // on.
    EXPECT_EQ(p->Partner, ProbeAt(scene, "Map/Crate_B"));
    auto* mesh = a->GetComponent<MeshRenderer>();
    ASSERT_TRUE(mesh);
    // Green is 128 of 255, about 0.502, and not exactly one half.
    EXPECT_EQ(mesh->color, (Color{1, 128.0f / 255.0f, 0, 1}));
}

// The order of children matters beyond looks: GetChild and indexed paths count on it. An added
// child that came before the template's own would shift their indexes.
TEST_F(SmallScene, InstanceOverridesReachInsideAndAddedChildrenComeAfterTheTemplatesOwn) {
    GameObject* a = At(scene, "Map/Crate_A");
    ASSERT_EQ(a->transform()->childCount(), 2);
    EXPECT_EQ(a->transform()->GetChild(0)->gameObject()->name, "Lid");
    EXPECT_EQ(a->transform()->GetChild(1)->gameObject()->name, "Sticker");
    GameObject* lid = a->transform()->GetChild(0)->gameObject();
    // Both changes to the Lid, the cleared active flag and the added BoxCollider, come from the
    // instance; the template's Lid is checked below to have neither.
    EXPECT_FALSE(lid->activeSelf());
    ASSERT_TRUE(lid->GetComponent<BoxCollider>());
    EXPECT_EQ(lid->GetComponent<BoxCollider>()->size, (Vector3{1, 0.2f, 1}));
    // The template itself is untouched by the instance's overrides.
    GameObject* templateLid = At(scene, "@Crate/Lid");
    EXPECT_TRUE(templateLid->activeSelf());
    EXPECT_FALSE(templateLid->GetComponent<BoxCollider>());
    // An instance of the derived template.
    GameObject* b = At(scene, "Map/Crate_B");
    EXPECT_EQ(b->transform()->localScale(), (Vector3{2, 2, 2}));
    // Crate_B gets its 2 from BigCrate, while Crate_A has a value of its own, 7.
    EXPECT_EQ(b->GetComponent<SceneProbe>()->Count, 2);
    EXPECT_EQ(b->GetComponent<SceneProbe>()->Target, At(scene, "Map/Crate_B/Lid"));
}

TEST_F(SmallScene, ARowMakesNumberedMarkersInOrder) {
    GameObject* markers = At(scene, "Map/Markers");
    ASSERT_EQ(markers->transform()->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        GameObject* m = markers->transform()->GetChild(i)->gameObject();
        EXPECT_EQ(m->name, "Marker_" + std::to_string(i));
        // The row starts at x = 1 and steps by 2, so the markers stand at x = 1, 3, 5 and 7, and
        // the suffix of the name counts from 0.
        EXPECT_EQ(m->transform()->localPosition(), (Vector3{1.0f + 2.0f * static_cast<float>(i), 0, 3}));
    }
}

TEST_F(SmallScene, AGridMakesRowAfterRowAndSharedNamesAreAddressedByIndex) {
    GameObject* dots = At(scene, "Map/Dots");
    ASSERT_EQ(dots->transform()->childCount(), 6);
    for (int i = 0; i < 6; ++i) {
        GameObject* d = dots->transform()->GetChild(i)->gameObject();
        EXPECT_EQ(d->name, "Dot");
        // Two rows of three columns, with x running fastest: index 4 gives 4 % 3 = 1 and 4 / 3 =
        // 1, so that dot is at (1, 0, 1).
        EXPECT_EQ(d->transform()->localPosition(), (Vector3{static_cast<float>(i % 3), 0, static_cast<float>(i / 3)}));
        // The dots share one name without numbers, so the path adds the index among siblings of
        // that name. The markers above have names of their own and need none.
        EXPECT_EQ(ScenePath::Of(d), "Map/Dots/Dot[" + std::to_string(i) + "]");
    }
    SceneProbe* map = ProbeAt(scene, "Map");
    ASSERT_EQ(map->Markers.size(), 2u);
    EXPECT_EQ(map->Markers[0], At(scene, "Map/Markers/Marker_2"));
    // The element is compared with the child at position 4, which is Dot[4], second in the second
    // row.
    EXPECT_EQ(map->Markers[1], dots->transform()->GetChild(4)->gameObject());
    // An object in the running scene may refer to a template, here before the button test changes
    // the same field.
    EXPECT_EQ(map->Target, At(scene, "@BigCrate"));
    // The field holds a component, so the path of an object leads on to the Camera on that object.
    EXPECT_EQ(map->View, At(scene, "Main Camera")->GetComponent<Camera>());
}

TEST_F(SmallScene, ButtonBindingsCallTheirOperationsWithTheirArguments) {
    auto* button = At(scene, "Canvas/PokeButton")->GetComponent<Button>();
    ASSERT_TRUE(button);
    ASSERT_EQ(button->onClick.size(), 3u);
    button->Click();
    // The dump is taken after the click because it has to show what the three operations changed.
    nlohmann::ordered_json dump = SceneDump::Objects(scene);
    // Searches the dump from the start for an object's path and returns a copy of its entry.
    auto find = [&](const std::string& path) {
        for (auto& o : dump)
            if (o["path"] == path) return o;
        ADD_FAILURE() << "no " << path << " in the dump";
        // A null JSON value turns into an object when indexed by a key, so the lookups chained on
        // this result end in a failed comparison instead of ending the program.
        return nlohmann::ordered_json();
    };
    EXPECT_EQ(find("Map")["components"]["SceneProbe"]["pokes"], 1);
    // Pick replaced the target that the file gave the map, "@BigCrate", with its object argument.
    EXPECT_EQ(find("Map")["components"]["SceneProbe"]["Target"], "Map/Dots/Dot[5]");
    // SetCount replaced the 7 that Crate_A was loaded with.
    EXPECT_EQ(find("Map/Crate_A")["components"]["SceneProbe"]["Count"], 3);
    EXPECT_EQ(find("Canvas/PokeButton")["components"]["Button"]["onClick"],
              nlohmann::ordered_json::parse(R"([
                {"target": "Map", "class": "SceneProbe", "op": "Poke"},
                {"target": "Map/Crate_A", "class": "SceneProbe", "op": "SetCount", "arg": 3},
                {"target": "Map", "class": "SceneProbe", "op": "Pick", "arg": "Map/Dots/Dot[5]"}])"));
}

TEST_F(SmallScene, TheDumpShowsWhatTheFileSays) {
    nlohmann::ordered_json objects = SceneDump::Objects(scene);
    std::vector<std::string> paths;
    for (auto& o : objects) paths.push_back(o["path"]);
    // A parent comes before its children and the children before the parent's next sibling, with
    // templates left out. The indexes used below, such as 3 for Crate_A's Lid and 5 for Crate_B,
    // are positions in this list.
    EXPECT_EQ(paths, (std::vector<std::string>{
                         "Main Camera", "Map", "Map/Crate_A", "Map/Crate_A/Lid", "Map/Crate_A/Sticker", "Map/Crate_B",
                         "Map/Crate_B/Lid", "Map/Markers", "Map/Markers/Marker_0", "Map/Markers/Marker_1",
                         "Map/Markers/Marker_2", "Map/Markers/Marker_3", "Map/Dots", "Map/Dots/Dot[0]", "Map/Dots/Dot[1]",
                         "Map/Dots/Dot[2]", "Map/Dots/Dot[3]", "Map/Dots/Dot[4]", "Map/Dots/Dot[5]", "Canvas",
                         "Canvas/PokeButton"}));
    const auto& lid = objects[3];
    EXPECT_EQ(lid["active"], false);
    EXPECT_EQ(lid["activeInHierarchy"], false);
    // Comparing the printed text checks the form of the numbers too: as JSON values 5 and 5.0
    // would be equal, but the dump has to write 5.0.
    EXPECT_EQ(lid["position"].dump(), "[5.0,1.0,0.0]");
    EXPECT_EQ(lid["components"]["BoxCollider"]["enabled"], true);
    EXPECT_EQ(lid["components"]["BoxCollider"]["size"].dump(), "[1.0,0.2,1.0]");  // the float 0.2f prints as 0.2
    const auto& crate = objects[2];
    EXPECT_EQ(crate["tag"], "Cargo");
    EXPECT_EQ(crate["components"]["SceneProbe"]["Target"], "Map/Crate_A/Lid");
    EXPECT_EQ(crate["components"]["SceneProbe"]["Anchor"], "Map/Crate_A");
    EXPECT_EQ(crate["components"]["SceneProbe"]["Partner"], "Map/Crate_B");
    EXPECT_EQ(crate["components"]["SceneProbe"]["enabled"], true);
    EXPECT_EQ(objects[0]["position"].dump(), "[0.0,20.0,0.0]");
    const auto& crateB = objects[5];
    ASSERT_EQ(crateB["path"], "Map/Crate_B");
    // The angle is compared with a tolerance, since rotations in floating point need not come back
    // as exactly 30.
    EXPECT_NEAR(crateB["euler"][1].get<double>(), 30.0, 1e-4);
    nlohmann::ordered_json templates = SceneDump::Templates(scene);
    // Two templates with one Lid each, in the order Crate, its Lid, BigCrate, its Lid.
    ASSERT_EQ(templates.size(), 4u);
    EXPECT_EQ(templates[3]["path"], "@BigCrate/Lid");
    EXPECT_EQ(templates[2]["components"]["SceneProbe"]["Target"], "@BigCrate/Lid");
}

// Copies made while the game runs have to redirect references just as instances in the file do.
// The copy also takes the name of the template with "(Clone)" added and keeps its Count of 1.
TEST_F(SmallScene, InstancingATemplateAtRunTimePointsTheCopyAtItsOwnParts) {
    GameObject* copy = scene.Instantiate(At(scene, "@Crate"), At(scene, "Map")->transform());
    EXPECT_EQ(copy->name, "Crate(Clone)");
    EXPECT_EQ(copy->GetComponent<SceneProbe>()->Target, copy->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(copy->GetComponent<SceneProbe>()->Count, 1);
}

// ------------------------------------------------------------------ refused files

struct BrokenScene {
    const char* what;
    const char* text;
    // The whole message expected, or only its beginning when prefixOnly is set.
    const char* message;
    // The rows on a step that rounds to nothing and on the size of a camera use this as well.
    bool prefixOnly = false;  // the rest of the message comes from elsewhere (the animator's own check)
};

const BrokenScene kBrokenScenes[] = {
    {"malformed JSON names line and column",
     "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
     "bad.json:3:18: malformed JSON: syntax error while parsing object key - unexpected '}'; expected string literal"},
    {"a key written twice",
     "{\"objects\": [\n  {\"name\": \"A\",\n   \"name\": \"B\"}]}",
     "bad.json:3: duplicate key \"name\""},
    {"unknown top-level key",
     "{\"object\": []}",
     "bad.json:1: unknown key \"object\" (did you mean \"objects\"?); expected one of \"settings\", \"blueprints\", "
     "\"templates\", \"objects\""},
    {"unknown object key",
     "{\"objects\": [\n {\"name\": \"A\",\n  \"childs\": []}]}",
     "bad.json:3: unknown key \"childs\" (did you mean \"children\"?); expected one of \"name\", \"tag\", \"active\", "
     "\"transform\", \"components\", \"children\""},
    {"object without a name",
     "{\"objects\": [{\"tag\": \"X\"}]}",
     "bad.json:1: name: every object needs a \"name\""},
    {"a name that paths cannot tell apart",
     "{\"objects\": [{\"name\": \"A\", \"children\": [\n {\"name\": \"B/C\"}]}]}",
     "bad.json:2: object \"A\", name: an object name must not contain \"/\""},
    {"unknown component class",
     "{\"objects\": [{\"name\": \"Map\", \"children\": [\n {\"name\": \"F\", \"components\": {\n  \"SceneProbee\": {}}}]}]}",
     "bad.json:3: object \"Map/F\", components: unknown component class \"SceneProbee\" (did you mean \"SceneProbe\"?)"},
    {"unknown field",
     "{\"objects\": [{\"name\": \"F\", \"components\": {\"SceneProbe\": {\n  \"Cont\": 3}}}]}",
     "bad.json:2: object \"F\", SceneProbe.Cont: no such field in SceneProbe (did you mean \"Count\"?)"},
    {"wrong type",
     "{\"objects\": [{\"name\": \"F\", \"components\": {\"SceneProbe\": {\n  \"Count\": \"many\"}}}]}",
     "bad.json:2: object \"F\", SceneProbe.Count: expected a whole number, found \"many\""},
    {"fraction for a whole number",
     "{\"objects\": [{\"name\": \"F\", \"components\": {\"SceneProbe\": {\"Levels\": [1,\n 2.5]}}}]}",
     "bad.json:2: object \"F\", SceneProbe.Levels: expected a whole number, found 2.5"},
    {"a vector of the wrong size",
     "{\"objects\": [{\"name\": \"F\", \"transform\": {\n \"position\": [1, 2]}}]}",
     "bad.json:2: object \"F\", transform.position: expected a 3D vector [x, y, z], found a list"},
    {"runtime state set from the file",
     "{\"objects\": [{\"name\": \"F\", \"components\": {\"SceneProbe\": {\n  \"pokes\": 3}}}]}",
     "bad.json:2: object \"F\", SceneProbe.pokes: this is state the game keeps at run time; it cannot be set in the scene file"},
    {"dangling reference",
     "{\"objects\": [{\"name\": \"Map\"}, {\"name\": \"F\", \"components\": {\"SceneProbe\": {\n \"Target\": \"Map/Nothing\"}}}]}",
     "bad.json:2: object \"F\", SceneProbe.Target: dangling reference \"Map/Nothing\": no object named \"Nothing\" under \"Map\""},
    {"reference to an object without the class the field needs",
     "{\"objects\": [{\"name\": \"Map\"}, {\"name\": \"F\", \"components\": {\"SceneProbe\": {\n \"Partner\": \"Map\"}}}]}",
     "bad.json:2: object \"F\", SceneProbe.Partner: \"Map\" has no SceneProbe, which this field needs"},
    {"ambiguous reference",
     "{\"objects\": [{\"name\": \"M\"}, {\"name\": \"M\"}, {\"name\": \"F\", \"components\": {\"SceneProbe\": {\n \"Target\": \"M\"}}}]}",
     "bad.json:2: object \"F\", SceneProbe.Target: dangling reference \"M\": 2 objects are named \"M\" here; write M[0] to M[1]"},
    {"relative path outside a template",
     "{\"objects\": [{\"name\": \"F\", \"components\": {\"SceneProbe\": {\n \"Target\": \"./X\"}}}]}",
     "bad.json:2: object \"F\", SceneProbe.Target: dangling reference \"./X\": a relative path (\"./…\") is only allowed "
     "inside a template or an instance"},
    {"instance of an unknown template",
     "{\"templates\": [{\"name\": \"Ship\"}], \"objects\": [\n {\"instance\": \"Shipp\"}]}",
     "bad.json:2: instance: no template named \"Shipp\" (did you mean \"Ship\"?)"},
    {"template that contains itself",
     "{\"templates\": [{\"name\": \"A\", \"children\": [\n {\"instance\": \"A\", \"name\": \"Inner\"}]}], \"objects\": []}",
     "bad.json:2: object \"@A\", instance: template \"A\" would contain itself"},
    {"override of a part the template lacks",
     "{\"templates\": [{\"name\": \"T\"}], \"objects\": [{\"instance\": \"T\", \"overrides\": {\n \"Lid\": {\"active\": false}}}]}",
     "bad.json:2: object \"T\", overrides: \"Lid\": no object named \"Lid\" under \"T\""},
    {"row without a count",
     "{\"objects\": [{\"name\": \"P\", \"children\": [{\"name\": \"M\",\n \"row\": {\"count\": 0, \"step\": [1, 0, 0]}}]}]}",
     "bad.json:2: object \"P\", count: expected a whole number from 1 to 10000"},
    {"click bound to an operation the class lacks",
     "{\"objects\": [{\"name\": \"F\", \"components\": {\"SceneProbe\": {}, \"Button\": {\"onClick\": [\n"
     " {\"target\": \"F\", \"class\": \"SceneProbe\",\n  \"op\": \"Pokee\"}]}}}]}",
     "bad.json:3: object \"F\", Button.onClick[0]: SceneProbe has no operation \"Pokee\" (did you mean \"Poke\"?)"},
    {"click with the wrong argument kind",
     "{\"objects\": [{\"name\": \"F\", \"components\": {\"SceneProbe\": {}, \"Button\": {\"onClick\": [\n"
     " {\"target\": \"F\", \"class\": \"SceneProbe\", \"op\": \"SetCount\",\n  \"arg\": \"three\"}]}}}]}",
     "bad.json:3: object \"F\", Button.onClick[0]: SceneProbe.SetCount takes a whole-number argument, found \"three\""},
    {"click without the argument its operation needs",
     "{\"objects\": [{\"name\": \"F\", \"components\": {\"SceneProbe\": {}, \"Button\": {\"onClick\": [\n"
     " {\"target\": \"F\", \"class\": \"SceneProbe\", \"op\": \"Say\"}]}}}]}",
     "bad.json:2: object \"F\", Button.onClick[0]: SceneProbe.Say takes a text argument, and none is given"},
    {"click on a target without the class",
     "{\"objects\": [{\"name\": \"G\"}, {\"name\": \"F\", \"components\": {\"Button\": {\"onClick\": [\n"
     " {\"target\": \"G\", \"class\": \"SceneProbe\", \"op\": \"Poke\"}]}}}]}",
     "bad.json:2: object \"F\", Button.onClick[0]: \"G\" has no SceneProbe to call Poke on"},
    {"animator clip of an unknown property",
     "{\"objects\": [{\"name\": \"F\", \"components\": {\"Animator\": {\n \"clips\": [{\"name\": \"Show\", \"tracks\": "
     "[{\"property\": \"colour\", \"keys\": [[0, 1]]}]}]}}}]}",
     "bad.json:2: object \"F\", Animator.clips: clip 0", true},
    {"two factories of one name",
     "{\"objects\": [{\"name\": \"Island\", \"children\": [{\"name\": \"Factory\", \"components\": {\"FactorySC\": {}}},\n"
     " {\"name\": \"Factory\", \"components\": {\"FactorySC\": {}}}]}]}",
     "bad.json:2: object \"Island/Factory[1]\", name: the name \"Factory\" is also used by \"Island/Factory[0]\"; objects "
     "carrying FactorySC keep their saved state under their name, so it must be unique in the scene"},
    {"bad fixed step",
     "{\"settings\": {\n \"fixedStepSeconds\": 0}}",
     "bad.json:2: settings.fixedStepSeconds: expected a number of seconds above 0 and at most 1, found 0"},
    {"fixed step that rounds to nothing",
     "{\"settings\": {\n \"fixedStepSeconds\": 1e-7}}",
     "bad.json:2: settings.fixedStepSeconds: expected a step of at least 0.001 seconds", true},
    {"camera of no size",
     "{\"objects\": [\n{\"name\": \"Cam\", \"components\": {\"Camera\": {\"orthographicSize\": 0}}}]}",
     "bad.json:2: object \"Cam\", Camera.orthographicSize: expected a size above 0", true},
    {"camera of a negative size",
     "{\"objects\": [{\"name\": \"Rig\", \"children\": [\n\n{\"name\": \"Cam\", \"components\": {\"Camera\": {\"orthographicSize\": -4}}}]}]}",
     "bad.json:3: object \"Rig/Cam\", Camera.orthographicSize: expected a size above 0", true},
};

class BrokenSceneTest : public ::testing::TestWithParam<BrokenScene> {};

TEST_P(BrokenSceneTest, IsRefusedWithFileLineObjectAndField) {
    testing::RegisterProbeTypes();
    // One row uses FactorySC, a class of the game; without its registration the row would fail as
    // an unknown class and not on the repeated name.
    RegisterGameTypes();
    Scene scene;
    SceneLoadResult r = LoadSceneFromString(scene, GetParam().text, "bad.json");
    EXPECT_FALSE(r.ok);
    // Searching backwards from position 0 can match only at the very start, so the prefix cannot
    // be found in the middle of a message. The else without braces is fine here, because gtest's
    // macros are written to allow it.
    if (GetParam().prefixOnly) EXPECT_EQ(r.error.rfind(GetParam().message, 0), 0u) << r.error;
    else EXPECT_EQ(r.error, GetParam().message);
}

// The last argument makes the test names; gtest wants them unique within the suite, so two rows
// must not lead to the same name.
INSTANTIATE_TEST_SUITE_P(SceneFile, BrokenSceneTest, ::testing::ValuesIn(kBrokenScenes), NameByWhat());

TEST(SceneFile, AbsurdlyDeepNestingIsRefusedNotFollowed) {
    Scene scene;
    std::string text = "{\"objects\": [{\"name\": \"A\", \"comment\": " + std::string(100000, '[') +
                       std::string(100000, ']') + "}]}";
    SceneLoadResult r = LoadSceneFromString(scene, text, "deep.json");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "deep.json:1: nested more than 512 levels deep");
}

TEST(SceneFile, AMissingFileIsNamed) {
    Scene scene;
    SceneLoadResult r = LoadSceneFile(scene, "/nonexistent/scene.json");
    EXPECT_FALSE(r.ok);
    // The message repeats the path as given and has no line number, because there was no text to
    // count lines in.
    EXPECT_EQ(r.error, "/nonexistent/scene.json: cannot open the scene file: no such file");
}

}  // namespace
}  // namespace fi::testing
