// The ray cast and the main camera read lists of colliders and cameras kept between queries. Whatever
// happens to the scene between two queries (colliders added to new or old objects, copies made,
// objects destroyed), a query answers as a walk over every object would.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace fi::testing
