// Ray casts against colliders, and the orthographic camera's screen rays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace fi::testing {
namespace {

// Absolute tolerance in world units, wide enough for float rounding in the rotations and square
// roots behind the expected values.
constexpr float kTol = 1e-3f;

// Checks each axis by itself, so a failure shows which component is off.
void ExpectNear(Vector3 a, Vector3 b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A row of colliders along +z: a box at z 10, a sphere at z 20, a ground plane at z 30 turned to
// face the ray, and a far sphere at z 40.
class RaycastTest : public ::testing::Test {
protected:
    // The unit ray from the origin runs through every centre, so the order of hits follows z
    // alone. The ground needs its 90 degree turn: unturned, its normal is +y and the ray would run
    // inside the plane instead of crossing it.
    RaycastTest() {
        box = scene.CreateObject("Box");
        box->transform()->SetPosition({0, 0, 10});
        box->AddComponent<BoxCollider>()->size = {2, 2, 2};
        sphere = scene.CreateObject("Sphere");
        sphere->transform()->SetPosition({0, 0, 20});
        sphere->AddComponent<SphereCollider>()->radius = 1;
        plane = scene.CreateObject("Ground");
        plane->transform()->SetPosition({0, 0, 30});
        plane->transform()->SetEulerAngles({90, 0, 0});
        plane->AddComponent<PlaneCollider>();
        far = scene.CreateObject("Far");
        far->transform()->SetPosition({0, 0, 40});
        far->AddComponent<SphereCollider>();
    }
    // Returns the name of the object hit, or "" for a miss, so hit and miss can be compared in one
    // expectation. The defaults cast from the origin along the row with practically no limit.
    std::string FirstHit(Ray ray = {{0, 0, 0}, {0, 0, 1}}, float maxDistance = 1e30f) {
        RaycastHit hit;
        if (!scene.physics().Raycast(ray, hit, maxDistance)) return "";
        return hit.gameObject()->name;
    }
    Scene scene;
    // Plain pointers to objects the scene creates; the fixture never deletes them.
    GameObject *box, *sphere, *plane, *far;
};

// The names in both lists are looked up with Scene::Find, so they must match the ones given in the
// RaycastTest constructor.
struct HitCase {
    const char* name;
    std::vector<const char*> disabled;  // colliders switched off
    std::vector<const char*> inactive;  // objects deactivated
    const char* expected;               // "" for no hit
};

class NearestHit : public RaycastTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(NearestHit, NearestEnabledColliderOnAnActiveObjectWins) {
    const HitCase& c = GetParam();
    for (const char* n : c.disabled) {
        GameObject* o = scene.Find(n);
        // A misspelt name in a case ends the test here instead of dereferencing null.
        ASSERT_NE(o, nullptr);
        for (auto& comp : o->components())
            if (auto* col = dynamic_cast<Collider*>(comp.get())) col->enabled = false;
    }
    for (const char* n : c.inactive) scene.Find(n)->SetActive(false);
    EXPECT_EQ(FirstHit(), c.expected);
}

// Each case removes the nearer candidates in one of the two ways. In MixedOff the box is inactive
// and the sphere's collider is disabled, so the ray passes z 10 and z 20 and ends on the ground at
// z 30.
INSTANTIATE_TEST_SUITE_P(
    Scenes, NearestHit,
    ::testing::Values(HitCase{"AllOn", {}, {}, "Box"}, HitCase{"BoxDisabled", {"Box"}, {}, "Sphere"},
                      HitCase{"BoxInactive", {}, {"Box"}, "Sphere"},
                      HitCase{"MixedOff", {"Sphere"}, {"Box"}, "Ground"},
                      HitCase{"OnlyFarLeft", {"Box", "Ground"}, {"Sphere"}, "Far"},
                      HitCase{"NothingLeft", {"Box", "Ground", "Sphere", "Far"}, {}, ""}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

// A search that stopped at the first collider created would answer "Box", whose front face is at
// 9. The new sphere's centre is at 5, so its surface is nearer.
TEST_F(RaycastTest, CreationOrderDoesNotDecideTheNearestHit) {
    GameObject* close = scene.CreateObject("Close");  // made last, hit first
    close->transform()->SetPosition({0, 0, 5});
    close->AddComponent<SphereCollider>();
    EXPECT_EQ(FirstHit(), "Close");
}

// The template at z 3 would be the nearest of all if it counted, so the first answer, "Child",
// already shows that it is skipped. Then only the holder is switched off: the child's own flag is
// untouched, and it must still drop out because of its parent.
TEST_F(RaycastTest, ObjectUnderAnInactiveParentAndTemplatesAreIgnored) {
    GameObject* holder = scene.CreateObject("Holder");
    GameObject* child = scene.CreateObject("Child", holder->transform());
    child->transform()->SetPosition({0, 0, 5});
    child->AddComponent<SphereCollider>();
    GameObject* tmpl = scene.CreateTemplate("Template");
    tmpl->transform()->SetPosition({0, 0, 3});
    tmpl->AddComponent<SphereCollider>();
    EXPECT_EQ(FirstHit(), "Child");
    holder->SetActive(false);
    EXPECT_EQ(FirstHit(), "Box");
}

TEST_F(RaycastTest, HitReportsPointNormalAndDistanceEvenForALongDirection) {
    RaycastHit hit;
    // The box reaches from z 9 to z 11, so the distance is 9. If it were measured in multiples of
    // the direction, it would come out as 9 / 25 = 0.36.
    ASSERT_TRUE(scene.physics().Raycast({{0, 0, 0}, {0, 0, 25}}, hit));  // direction not of unit length
    EXPECT_EQ(hit.gameObject(), box);
    EXPECT_NEAR(hit.distance, 9, kTol);
    ExpectNear(hit.point, {0, 0, 9});
    ExpectNear(hit.normal, {0, 0, -1});
    // With the box gone the next ray reaches the sphere, half a unit above its centre, where the
    // normal is no longer parallel to the ray.
    box->SetActive(false);
    ASSERT_TRUE(scene.physics().Raycast({{0, 0.5f, 0}, {0, 0, 3}}, hit));
    EXPECT_EQ(hit.gameObject(), sphere);
    // At height 0.5 a unit sphere is sqrt(1 - 0.25) = 0.866 deep, so the front surface lies at z
    // 19.134 and the normal is about (0, 0.5, -0.866).
    float surface = 20 - std::sqrt(1 - 0.25f);
    EXPECT_NEAR(hit.distance, surface, kTol);
    ExpectNear(hit.point, {0, 0.5f, surface});
    ExpectNear(hit.normal, Vector3{0, 0.5f, surface - 20}.normalized());
}

// The limit applies to the surface at 9, not to the centre at 10: 8.9 stops just short, and 9.1 is
// enough although it doesn't reach the centre.
TEST_F(RaycastTest, MaxDistanceCutsFartherHits) {
    EXPECT_EQ(FirstHit({{0, 0, 0}, {0, 0, 1}}, 8.9f), "");
    EXPECT_EQ(FirstHit({{0, 0, 0}, {0, 0, 1}}, 9.1f), "Box");
}

TEST_F(RaycastTest, ScaledAndTurnedCollidersUseTheirWorldShape) {
    // The row is switched off so that only the colliders made below can answer.
    for (GameObject* o : {box, sphere, plane, far}) o->SetActive(false);
    GameObject* ground = scene.CreateObject("Ground2");
    ground->transform()->SetPosition({0, -2, 0});
    ground->transform()->SetLocalScale({10, 1, 10});
    ground->AddComponent<PlaneCollider>()->size = {10, 10};  // 100 x 100 in the world
    RaycastHit hit;
    // Size 10 times scale 10 reaches 50 units each way from the centre, so x 40, z -40 is inside
    // and x 60 further down is a miss. The ray falls from y 10 to y -2, a distance of 12.
    ASSERT_TRUE(scene.physics().Raycast({{40, 10, -40}, {0, -1, 0}}, hit));
    EXPECT_NEAR(hit.distance, 12, kTol);
    ExpectNear(hit.normal, {0, 1, 0});
    EXPECT_FALSE(scene.physics().Raycast({{60, 10, 0}, {0, -1, 0}}, hit));
    GameObject* crate = scene.CreateObject("Crate");
    crate->transform()->SetEulerAngles({0, 45, 0});
    crate->AddComponent<BoxCollider>()->size = {2, 2, 2};
    // Half the diagonal of a 2 x 2 square is sqrt(2), so the corner is met at x -1.414 after 8.586
    // units; unturned, the face would be met after 9. The ground at y -2 is parallel to this ray
    // and can't interfere.
    ASSERT_TRUE(scene.physics().Raycast({{-10, 0, 0}, {1, 0, 0}}, hit));
    EXPECT_EQ(hit.gameObject(), crate);
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(2.0f), kTol);  // a corner points at the ray
}

// A camera above the map looking straight down, as in the game.
class TopDownCamera : public ::testing::Test {
protected:
    // The size is half the view's height, so half the width is 234 * 1080 / 2340 = 108. The turn
    // about x points the view down and makes the top of the screen +z.
    TopDownCamera() {
        scene.input().screenWidth = 1080;
        scene.input().screenHeight = 2340;
        GameObject* obj = scene.CreateObject("Main Camera");
        obj->tag = "MainCamera";
        obj->transform()->SetPosition({10, 500, -20});
        obj->transform()->SetEulerAngles({90, 0, 0});
        cam = obj->AddComponent<Camera>();
        cam->orthographicSize = 234;
        cam->nearClipPlane = 1;
    }
    Scene scene;
    Camera* cam;
};

struct ScreenCase {
    const char* name;
    Vector2 pixel;
    float worldX, worldZ;  // where the ray crosses the map
};

class ScreenPointToRay : public TopDownCamera, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenPointToRay, PixelsFromTheBottomLeftMapOntoWorldXAndZ) {
    const ScreenCase& c = GetParam();
    Ray ray = cam->ScreenPointToRay(c.pixel);
    // The projection is orthographic, so every pixel gives the same direction and only the origin
    // moves. That origin lies on the near plane, one unit below the camera: 500 - 1 = 499.
    ExpectNear(ray.direction, {0, -1, 0});
    ExpectNear(ray.origin, {c.worldX, 499, c.worldZ});
    // The way back must return the same pixel. Its z is the depth from the camera itself, 500 for
    // a point at y 0, not from the near plane.
    Vector3 back = cam->WorldToScreenPoint({c.worldX, 0, c.worldZ});
    EXPECT_NEAR(back.x, c.pixel.x, 0.05f);
    EXPECT_NEAR(back.y, c.pixel.y, 0.05f);
    EXPECT_NEAR(back.z, 500, kTol);
}

// Half height 234 over 2340 pixels: 0.2 world units per pixel in both directions.
INSTANTIATE_TEST_SUITE_P(Pixels, ScreenPointToRay,
                         ::testing::Values(ScreenCase{"Centre", {540, 1170}, 10, -20},
                                           ScreenCase{"BottomLeft", {0, 0}, 10 - 108, -20 - 234},
                                           ScreenCase{"TopRight", {1080, 2340}, 10 + 108, -20 + 234},
                                           ScreenCase{"RightOfCentre", {640, 1170}, 30, -20},
                                           ScreenCase{"AboveCentre", {540, 1270}, 10, 0}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// The pointer is 100 pixels right of and above the centre (540, 1170), which is 20 world units
// each way: x 10 + 20 = 30, z -20 + 20 = 0. The ground lies at y 0 around the origin and reaches
// 500 units each way, so the point is well inside it.
TEST_F(TopDownCamera, ScreenRayHitsTheGroundUnderThePointer) {
    GameObject* ground = scene.CreateObject("Ground");
    ground->AddComponent<PlaneCollider>()->size = {1000, 1000};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Camera::main()->ScreenPointToRay(Vector3{640, 1270, 0}), hit));
    ExpectNear(hit.point, {30, 0, 0});
}

TEST_F(TopDownCamera, MainCameraPrefersTheTaggedActiveCamera) {
    scene.MakeCurrent();
    GameObject* other = scene.CreateObject("UI Camera");
    Camera* first = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    // Once the tagged camera is inactive, an untagged active one must be returned rather than
    // none.
    cam->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), first);
}

}  // namespace
}  // namespace fi::testing
