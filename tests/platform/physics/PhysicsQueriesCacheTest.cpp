// The ray cast and the main camera read lists of colliders and cameras kept between queries. Whatever
// happens to the scene between two queries (colliders added to new or old objects, copies made,
// objects destroyed), a query answers as a walk over every object would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/Frames.h"

namespace fi::testing {
namespace {

class QueriesBetweenChanges : public ::testing::Test {
protected:
    QueriesBetweenChanges() { scene.MakeCurrent(); }
    GameObject* SphereAt(const char* name, float z) {
        GameObject* o = scene.CreateObject(name);
        o->transform()->SetPosition({0, 0, z});
        o->AddComponent<SphereCollider>()->radius = 1;
        return o;
    }
    std::string FirstHit() {
        RaycastHit hit;
        if (!scene.physics().Raycast({{0, 0, 0}, {0, 0, 1}}, hit)) return "";
        return hit.gameObject()->name;
    }
    Scene scene;
};

TEST_F(QueriesBetweenChanges, AColliderAddedToAnOlderObjectIsHit) {
    GameObject* older = scene.CreateObject("Older");
    older->transform()->SetPosition({0, 0, 5});
    SphereAt("Far", 20);
    EXPECT_EQ(FirstHit(), "Far");  // the lists are made here
    older->AddComponent<SphereCollider>();
    EXPECT_EQ(FirstHit(), "Older");
}

TEST_F(QueriesBetweenChanges, OnATieTheOlderObjectWinsWhicheverGotItsColliderFirst) {
    GameObject* older = scene.CreateObject("Older");
    older->transform()->SetPosition({0, 0, 10});
    EXPECT_EQ(FirstHit(), "");
    SphereAt("Newer", 10);  // the same sphere at the same place, on a newer object, added first
    EXPECT_EQ(FirstHit(), "Newer");
    older->AddComponent<SphereCollider>()->radius = 1;
    EXPECT_EQ(FirstHit(), "Older");
}

TEST_F(QueriesBetweenChanges, CopiesAreHitAndDestroyedObjectsAreNot) {
    GameObject* original = scene.CreateTemplate("Buoy");
    original->AddComponent<SphereCollider>();
    GameObject* far = SphereAt("Far", 30);
    EXPECT_EQ(FirstHit(), "Far");
    GameObject* copy = scene.Instantiate(original);
    copy->transform()->SetPosition({0, 0, 8});
    EXPECT_EQ(FirstHit(), "Buoy(Clone)");
    Destroy(copy);
    scene.Frame(kFrameOfOneFixedStep);
    EXPECT_EQ(FirstHit(), "Far");
    Destroy(far);
    scene.Frame(kFrameOfOneFixedStep);
    EXPECT_EQ(FirstHit(), "");
}

TEST_F(QueriesBetweenChanges, TheMainCameraFollowsCamerasAddedAndDestroyed) {
    GameObject* plain = scene.CreateObject("Overview");
    Camera* overview = plain->AddComponent<Camera>();
    EXPECT_EQ(scene.physics().mainCamera(), overview);
    GameObject* tagged = scene.CreateObject("Main Camera");
    tagged->tag = "MainCamera";
    EXPECT_EQ(scene.physics().mainCamera(), overview) << "no camera on it yet";
    Camera* main = tagged->AddComponent<Camera>();
    EXPECT_EQ(scene.physics().mainCamera(), main);
    Destroy(tagged);
    scene.Frame(kFrameOfOneFixedStep);
    EXPECT_EQ(scene.physics().mainCamera(), overview);
}

// Spheres in one place, all tied: the oldest object left must win, whether the lists lost the freed
// ones in place or were collected again from the scene's objects with the freed ones' places empty
// or closed up.
TEST_F(QueriesBetweenChanges, OnATieTheOldestLeftWinsAfterManyObjectsAreFreed) {
    std::vector<GameObject*> spheres;
    for (int i = 0; i < 12; ++i) spheres.push_back(SphereAt(("S" + std::to_string(i)).c_str(), 10));
    GameObject* bare = scene.CreateObject("Bare");  // older than what is made below, collider added later
    bare->transform()->SetPosition({0, 0, 10});
    for (int i = 12; i < 16; ++i) spheres.push_back(SphereAt(("S" + std::to_string(i)).c_str(), 10));
    EXPECT_EQ(FirstHit(), "S0");
    struct Step {
        std::vector<int> destroyed;
        bool colliderOnBare;  // an older object gets a collider: the lists are collected again
        const char* expected;
    };
    const std::vector<Step> steps = {
        {{0}, false, "S1"},
        {{1, 3, 15}, false, "S2"},
        {{2, 4, 5, 6}, false, "S7"},  // more than half of the objects are gone: the list is closed up
        {{7, 8}, false, "S9"},
        {{9, 10, 11}, true, "Bare"},
        {{}, false, "Bare"},
    };
    for (const Step& step : steps) {
        for (int i : step.destroyed) Destroy(spheres[static_cast<size_t>(i)]);
        scene.Frame(kFrameOfOneFixedStep);
        if (step.colliderOnBare) bare->AddComponent<SphereCollider>()->radius = 1;
        EXPECT_EQ(FirstHit(), step.expected);
    }
    Destroy(bare);
    scene.Frame(kFrameOfOneFixedStep);
    EXPECT_EQ(FirstHit(), "S12");
}

}  // namespace
}  // namespace fi::testing
