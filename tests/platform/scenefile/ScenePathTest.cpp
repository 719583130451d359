/*
 * Checks scene paths in both directions: Of turns an object into text, and Find turns text into an
 * object or an error. The fixture's small tree has two roots and three siblings that share a name,
 * so that indexes are needed, and a template reached by "@". Find takes an optional base object,
 * without which a path starting with "./" is refused. CheckName keeps the syntax clear by refusing
 * names that would read as part of a path.
 */
#include "platform/scenefile/ScenePath.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "support/AllocationCounter.h"

namespace fi::testing {
namespace {

// Map ─ Dot, Dot, Dot, Head ─ Touch ; Map (a second root of that name) ; @Ship ─ Hull
class ScenePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        map = scene.CreateObject("Map");
        for (int i = 0; i < 3; ++i) dots[i] = scene.CreateObject("Dot", map->transform());
        head = scene.CreateObject("Head", map->transform());
        touch = scene.CreateObject("Touch", head->transform());
        // Made after the first Map, so this one is Map[1]; the expected paths depend on the order
        // of creation.
        otherMap = scene.CreateObject("Map");
        ship = scene.CreateTemplate("Ship");
        hull = scene.CreateObject("Hull", ship->transform());
    }
    Scene scene;
    GameObject *map, *dots[3], *head, *touch, *otherMap, *ship, *hull;
};

TEST_F(ScenePathTest, PathsIndexOnlyNamesThatSiblingsShare) {
    EXPECT_EQ(ScenePath::Of(map), "Map[0]");
    EXPECT_EQ(ScenePath::Of(otherMap), "Map[1]");
    EXPECT_EQ(ScenePath::Of(dots[2]), "Map[0]/Dot[2]");
    EXPECT_EQ(ScenePath::Of(touch), "Map[0]/Head/Touch");
    EXPECT_EQ(ScenePath::Of(hull), "@Ship/Hull");
}

TEST_F(ScenePathTest, EveryPathFindsTheObjectItWasMadeFrom) {
    for (GameObject* o : {map, dots[0], dots[1], dots[2], head, touch, otherMap, ship, hull})
        EXPECT_EQ(ScenePath::Find(scene, ScenePath::Of(o)).object, o) << ScenePath::Of(o);
    // A leading slash is accepted and changes nothing.
    EXPECT_EQ(ScenePath::Find(scene, "/Map[1]").object, otherMap);
    // The last argument is the object a relative path starts from, and "." alone is that object.
    EXPECT_EQ(ScenePath::Find(scene, "./Touch", head).object, touch);
    EXPECT_EQ(ScenePath::Find(scene, ".", head).object, head);
}

TEST_F(ScenePathTest, ARelativePathStepsUpWithDotDot) {
    EXPECT_EQ(ScenePath::Find(scene, "./..", touch).object, head);
    // From Touch the two steps up lead to Head and then Map[0], and from there down to the second
    // dot.
    EXPECT_EQ(ScenePath::Find(scene, "./../../Dot[1]", touch).object, dots[1]);
    EXPECT_EQ(ScenePath::Find(scene, "./../Touch/..", touch).object, head);
    // The first step reaches Map[0], a root, so the second has nowhere to go.
    ScenePath::Lookup above = ScenePath::Find(scene, "./../..", head);
    EXPECT_EQ(above.object, nullptr);
    EXPECT_EQ(above.error, "\"..\" goes above \"Map[0]\", which has no parent");
    // Outside relative paths ".." is only a name, and no object may bear it.
    EXPECT_EQ(ScenePath::Find(scene, "Map[0]/..").object, nullptr);
    EXPECT_NE(ScenePath::CheckName(".."), "");
}

struct Miss {
    const char* path;
    const char* error;
};

// The fixture already derives from gtest's Test, so only the parameter interface is added;
// TestWithParam would bring in Test a second time.
class ScenePathMiss : public ScenePathTest, public ::testing::WithParamInterface<Miss> {};

TEST_P(ScenePathMiss, SaysWhichStepFailed) {
    ScenePath::Lookup found = ScenePath::Find(scene, GetParam().path);
    EXPECT_EQ(found.object, nullptr);
    EXPECT_EQ(found.error, GetParam().error);
}

// The slash at the end of "Map[0]/Head/" starts one more step with an empty name, which is why
// that message quotes "". Steps below a root also say under which path the search failed.
INSTANTIATE_TEST_SUITE_P(
    ScenePath, ScenePathMiss,
    ::testing::Values(Miss{"Map", "2 objects are named \"Map\" here; write Map[0] to Map[1]"},
                      Miss{"Map[2]", "only 2 object(s) named \"Map\" here, no index 2"},
                      Miss{"Map[0]/Dot", "3 objects are named \"Dot\" here; write Dot[0] to Dot[2] under \"Map[0]\""},
                      Miss{"Map[0]/Head/", "no object named \"\" under \"Map[0]/Head\""},
                      Miss{"@Boat", "no template named \"Boat\""}, Miss{"", "an empty path"},
                      Miss{"./Touch", "a relative path (\"./…\") is only allowed inside a template or an instance"}));

// The runner's bot and scripts look paths up every frame: finding one allocates nothing, however long
// its names (longer than any string keeps without the heap) and whichever steps carry an index.
TEST(ScenePathLookups, FindingAPathAllocatesNothing) {
    Scene scene;
    GameObject* canvas = scene.CreateObject("Canvas_of_the_upgrade_panels_and_dialogs");
    GameObject* rows[2];
    for (GameObject*& row : rows) row = scene.CreateObject("A_row_of_upgrade_buttons_for_a_factory", canvas->transform());
    GameObject* button = scene.CreateObject("The_button_that_buys_the_next_level", rows[1]->transform());
    GameObject* blueprint = scene.CreateTemplate("Blueprint_of_a_factory_with_two_inputs");
    const std::string paths[] = {ScenePath::Of(button), "/Canvas_of_the_upgrade_panels_and_dialogs",
                                 "@Blueprint_of_a_factory_with_two_inputs",
                                 "./A_row_of_upgrade_buttons_for_a_factory[1]/The_button_that_buys_the_next_level"};
    // In the order of the paths above; the last is relative to the canvas.
    GameObject* const expected[] = {button, canvas, blueprint, button};
    GameObject* found[4] = {};
    long long allocations = 0;
    {
        // Paths and result array are ready before the counter starts, and the checks come after it
        // is read, so that only Find is measured.
        AllocationCounter counter;
        for (int i = 0; i < 4; ++i) found[i] = ScenePath::Find(scene, paths[i], canvas).object;
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(found[i], expected[i]) << paths[i];
}

TEST(ScenePathNames, RefusesNamesThatPathsCouldNotTellApart) {
    EXPECT_EQ(ScenePath::CheckName("Ship_Red(Clone)"), "");
    // Brackets are a problem only at the end of a name, where "[2]" would read as an index; here
    // an x follows.
    EXPECT_EQ(ScenePath::CheckName("Marker [2]x"), "");
    EXPECT_NE(ScenePath::CheckName("Marker[2]"), "");
    EXPECT_NE(ScenePath::CheckName("a/b"), "");
    EXPECT_NE(ScenePath::CheckName("@Ship"), "");
    EXPECT_NE(ScenePath::CheckName(""), "");
}

}  // namespace
}  // namespace fi::testing
