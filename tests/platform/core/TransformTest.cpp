// Placement: sibling order, re-parenting, look-at and the engine's axis and angle conventions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace fi::testing {
namespace {

// Absolute slack in world units. Placements pass through float rotations, scales and their
// inverses, so they are compared within it; exact equality is kept for results that must match to
// the bit, such as a finished MoveTowards.
constexpr float kTol = 1e-3f;

void ExpectNear(Vector3 a, Vector3 b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Same rotation, whatever the sign of the quaternion.
void ExpectSameRotation(Quaternion a, Quaternion b) {
    // For unit quaternions the dot product is the cosine of half the angle between them, and q and
    // -q turn things identically, so a dot of -1 is as good as 1. The 1e-4 slack on the cosine
    // lets through a difference of up to about 1.6 degrees.
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f);
}

// Angle difference in degrees, folded into [0, 180].
float AngleGap(float a, float b) {
    // The fold matters at the wrap: 359.995 against 0 differs by 359.995 before it and by 0.005
    // after it.
    float d = std::fabs(Mathf::Repeat360(a) - Mathf::Repeat360(b));
    return d > 180 ? 360 - d : d;
}

std::string ChildNames(const Transform* t) {
    std::string s;
    for (Transform* c : t->children()) s += c->gameObject()->name;
    return s;
}

// The values -1 and 99 are markers that pick SetAsFirstSibling and SetAsLastSibling, so neither
// number reaches SetSiblingIndex. A clamping case has to use other out-of-range numbers, as -7 and
// 40 do.
struct SiblingCase {
    const char* name;
    char moved;         // which of A B C D moves
    int index;          // SetSiblingIndex argument; -1 first, 99 last through the named calls
    const char* order;  // order afterwards
};

class SiblingMove : public ::testing::TestWithParam<SiblingCase> {};

TEST_P(SiblingMove, ChildrenAndRootsReorder) {
    const SiblingCase& c = GetParam();
    // Each case runs once under a parent and once with a null parent, where the four objects are
    // scene roots. The scene is made anew each time, so the root list holds just A to D in the
    // second round.
    for (bool roots : {false, true}) {
        SCOPED_TRACE(roots ? "roots" : "children");
        Scene scene;
        GameObject* parent = roots ? nullptr : scene.CreateObject("P");
        Transform* pt = parent ? parent->transform() : nullptr;
        std::vector<GameObject*> objs;
        for (const char* n : {"A", "B", "C", "D"}) objs.push_back(scene.CreateObject(n, pt));
        Transform* moved = objs[static_cast<size_t>(c.moved - 'A')]->transform();
        if (c.index == -1) moved->SetAsFirstSibling();
        else if (c.index == 99) moved->SetAsLastSibling();
        else moved->SetSiblingIndex(c.index);
        std::string order;
        if (roots) {
            for (GameObject* r : scene.roots()) order += r->name;
        } else {
            order = ChildNames(pt);
        }
        EXPECT_EQ(order, c.order);
        // The letter's place in the expected string doubles as the expected index: for "BCAD" and
        // A it is 2. This checks that the reported index agrees with the list after clamping too.
        EXPECT_EQ(moved->GetSiblingIndex(), static_cast<int>(std::string(c.order).find(c.moved)));
    }
}

// The index is the place the object holds afterwards, counted without its old slot: moving A to 2
// takes it out, leaving BCD, and puts it back after C, giving BCAD. Counting before the removal
// would give BACD instead.
INSTANTIATE_TEST_SUITE_P(Moves, SiblingMove,
                         ::testing::Values(SiblingCase{"LastToFirst", 'D', 0, "DABC"},
                                           SiblingCase{"FirstToLast", 'A', 3, "BCDA"},
                                           SiblingCase{"FirstToMiddle", 'A', 2, "BCAD"},
                                           SiblingCase{"MiddleToFront", 'C', -1, "CABD"},
                                           SiblingCase{"MiddleToBack", 'B', 99, "ACDB"},
                                           SiblingCase{"PastTheEndClamps", 'A', 40, "BCDA"},
                                           SiblingCase{"NegativeClamps", 'C', -7, "CABD"},
                                           SiblingCase{"SamePlace", 'B', 1, "ABCD"}),
                         [](const ::testing::TestParamInfo<SiblingCase>& info) { return std::string(info.param.name); });

TEST(TransformTest, GetChildOutOfRangeIsNullAndFindWalksPaths) {
    Scene scene;
    GameObject* p = scene.CreateObject("Factory");
    GameObject* head = scene.CreateObject("Head", p->transform());
    GameObject* anchor = scene.CreateObject("Anchor", head->transform());
    EXPECT_EQ(p->transform()->GetChild(0), head->transform());
    EXPECT_EQ(p->transform()->GetChild(1), nullptr);
    EXPECT_EQ(p->transform()->GetChild(-1), nullptr);
    // Each part of the path is looked up among the direct children of the object found so far. A
    // miss in the last part gives null, not the deepest object that did match.
    EXPECT_EQ(p->transform()->Find("Head/Anchor"), anchor->transform());
    EXPECT_EQ(p->transform()->Find("Head/Nothing"), nullptr);
    EXPECT_EQ(p->transform()->Find("Anchor"), nullptr);  // direct children only
}

struct ParentCase {
    const char* name;
    Vector3 parentPosition;
    Vector3 parentEuler;
    Vector3 parentScale;
};

class SetParentKeepingWorld : public ::testing::TestWithParam<ParentCase> {};

TEST_P(SetParentKeepingWorld, WorldPlacementStaysAndLocalValuesFollow) {
    const ParentCase& c = GetParam();
    Scene scene;
    GameObject* slot = scene.CreateObject("Slot");
    slot->transform()->SetPosition(c.parentPosition);
    slot->transform()->SetEulerAngles(c.parentEuler);
    slot->transform()->SetLocalScale(c.parentScale);
    GameObject* carrier = scene.CreateObject("Carrier");
    carrier->transform()->SetPosition({3, 1, -7});
    carrier->transform()->SetEulerAngles({0, 30, 0});
    carrier->transform()->SetLocalScale({2, 2, 2});
    // World values are taken while the carrier is still a root; they are the reference for both
    // the attach and the detach below.
    Vector3 wp = carrier->transform()->position();
    Quaternion wr = carrier->transform()->rotation();
    Vector3 ws = carrier->transform()->lossyScale();

    carrier->transform()->SetParent(slot->transform());
    EXPECT_EQ(carrier->transform()->parent(), slot->transform());
    // Attaching must also take the carrier out of the scene's root list, or it would be listed in
    // two places.
    EXPECT_EQ(scene.roots(), (std::vector<GameObject*>{slot}));
    ExpectNear(carrier->transform()->position(), wp);
    ExpectSameRotation(carrier->transform()->rotation(), wr);
    // Moving the parent now carries the child along.
    slot->transform()->Translate({10, 0, 0});
    // The offset is expected unturned and unscaled even when the slot is turned or scaled, so
    // Translate on a root moves along the world axes, not the slot's own. The move is undone next
    // so that the detach can be checked against the same wp.
    ExpectNear(carrier->transform()->position(), wp + Vector3{10, 0, 0});
    slot->transform()->Translate({-10, 0, 0});

    // Detaching also keeps the world placement and appends the carrier at the end of the roots.
    // With no parent, its local position must then equal its world position.
    carrier->transform()->SetParent(nullptr);
    EXPECT_EQ(carrier->transform()->parent(), nullptr);
    EXPECT_EQ(scene.roots().back(), carrier);
    ExpectNear(carrier->transform()->position(), wp);
    ExpectNear(carrier->transform()->localPosition(), wp);
    ExpectSameRotation(carrier->transform()->rotation(), wr);
    // Scale is compared only for parents without a turn, the Identity, Moved and Scaled cases; the
    // turned ones check position and rotation alone.
    if (c.parentEuler == Vector3{}) ExpectNear(carrier->transform()->lossyScale(), ws);
}

// The parents add one difficulty at a time, since keeping the world placement means undoing the
// parent's offset, turn and scale. For Scaled, the carrier at {3, 1, -7} needs the local position
// {3/2, 1/0.5, (-7 - 10)/4} = {1.5, 2, -4.25}.
INSTANTIATE_TEST_SUITE_P(Parents, SetParentKeepingWorld,
                         ::testing::Values(ParentCase{"Identity", {}, {}, {1, 1, 1}},
                                           ParentCase{"Moved", {5, 0, 12}, {}, {1, 1, 1}},
                                           ParentCase{"TurnedAboutY", {-4, 2, 9}, {0, 90, 0}, {1, 1, 1}},
                                           ParentCase{"TurnedEveryWay", {1, 2, 3}, {20, 135, -40}, {1, 1, 1}},
                                           ParentCase{"Scaled", {0, 0, 10}, {}, {2, 0.5f, 4}},
                                           ParentCase{"TurnedAndUniformlyScaled", {7, -1, 2}, {0, -60, 0}, {3, 3, 3}}),
                         [](const ::testing::TestParamInfo<ParentCase>& info) { return std::string(info.param.name); });

TEST(TransformTest, SetParentWithoutKeepingWorldKeepsLocalValues) {
    Scene scene;
    GameObject* slot = scene.CreateObject("Slot");
    slot->transform()->SetPosition({100, 0, 0});
    slot->transform()->SetEulerAngles({0, 90, 0});
    GameObject* carrier = scene.CreateObject("Carrier");
    carrier->transform()->SetPosition({0, 0, 5});
    // With false the stored local numbers stay and are read in the slot's space, so the carrier
    // jumps in the world from {0, 0, 5} to 100 + 5 along x.
    carrier->transform()->SetParent(slot->transform(), false);
    ExpectNear(carrier->transform()->localPosition(), {0, 0, 5});
    ExpectNear(carrier->transform()->position(), {105, 0, 0});  // +z of the slot is world +x
}

TEST(TransformTest, SetParentRefusesLoopsAndKeepsOrderWhenParentUnchanged) {
    Scene scene;
    GameObject* a = scene.CreateObject("A");
    GameObject* b = scene.CreateObject("B", a->transform());
    GameObject* c = scene.CreateObject("C");
    // B is already under A, so this would close a loop; the call is ignored and A remains a root.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    a->transform()->SetParent(nullptr);  // already a root: stays first
    EXPECT_EQ(scene.roots(), (std::vector<GameObject*>{a, c}));
    // Naming the current parent again must not add B to the child list a second time.
    b->transform()->SetParent(a->transform());
    EXPECT_EQ(a->transform()->childCount(), 1);
}

TEST(TransformTest, AxesFollowTheLeftHandedYUpConvention) {
    // These three pin the signs: a positive turn about y swings forward to the right, about x tips
    // it down, and about z lifts right towards up.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), {1, 0, 0});
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), {0, -1, 0});
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), {0, 1, 0});
    // Euler angles apply z, then x, then y.
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // A quaternion product acts on a vector from right to left, so the z turn, written last, is
    // applied first.
    Quaternion zxy = Quaternion::AngleAxis(40, {0, 1, 0}) * Quaternion::AngleAxis(30, {1, 0, 0}) *
                     Quaternion::AngleAxis(50, {0, 0, 1});
    ExpectSameRotation(q, zxy);
}

class EulerRoundTrip : public ::testing::TestWithParam<Vector3> {};

// The rotations are compared, not the angles, because several angle triples describe one rotation.
// At a pitch of 90 or -90 the y and z turns share an axis, and only their combination can be
// recovered.
TEST_P(EulerRoundTrip, EulerAnglesGiveBackTheSameRotation) {
    Quaternion q = Quaternion::Euler(GetParam());
    Vector3 e = q.eulerAngles();
    for (float v : {e.x, e.y, e.z}) {
        // The range is half open: a full turn must read as 0. Adding 360 to a tiny negative float
        // can round to exactly 360, which the upper check would catch.
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 360.0f);
    }
    ExpectSameRotation(Quaternion::Euler(e), q);
}

// Negative inputs must come back wrapped, so -90 about y reads as 270. The 89.9 and 90 pair sits
// just beside and right on the pitch where y and z merge.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(Vector3{0, 0, 0}, Vector3{0, 45, 0}, Vector3{0, -90, 0}, Vector3{10, 200, 30},
                                           Vector3{-30, 10, 170}, Vector3{89.9f, 20, 0}, Vector3{90, 20, 0},
                                           Vector3{-90, 75, 0}, Vector3{45, 45, 45}));

struct LookCase {
    const char* name;
    Vector3 from;
    Vector3 target;
    float yAngle;  // degrees about y after keeping only that angle
};

class LookAtThenKeepY : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookAtThenKeepY, HeadTurnsAboutYOnlyTowardTheTarget) {
    const LookCase& c = GetParam();
    Scene scene;
    GameObject* head = scene.CreateObject("Head");
    head->transform()->SetPosition(c.from);
    head->transform()->LookAt(c.target);
    Vector3 toTarget = (c.target - c.from).normalized();
    ExpectNear(head->transform()->forward(), toTarget);
    // The building's head keeps only its turn about y.
    head->transform()->SetEulerAngles({0, head->transform()->eulerAngles().y, 0});
    Vector3 e = head->transform()->eulerAngles();
    // A tilt of zero may read back as slightly under 360, so the gap around the circle is measured
    // rather than the plain value.
    EXPECT_LT(AngleGap(e.x, 0), 0.01f);
    EXPECT_LT(AngleGap(e.z, 0), 0.01f);
    EXPECT_LT(AngleGap(e.y, c.yAngle), 0.01f);
    // Dropping the tilt leaves the horizontal part of the direction, stretched back to unit
    // length. A target straight above or below would leave nothing to stretch, which is why
    // SteepButOffAxis keeps a 0.01 offset.
    Vector3 flat = Vector3{toTarget.x, 0, toTarget.z}.normalized();
    ExpectNear(head->transform()->forward(), flat);
}

// The expected angle depends only on the x and z differences, measured from +z towards +x; height
// plays no part. DownAndBackLeft differs by -3 in both, giving 225, and LowerNeighbour by -286 in
// x and 0 in z, giving 270.
INSTANTIATE_TEST_SUITE_P(
    Targets, LookAtThenKeepY,
    ::testing::Values(LookCase{"Ahead", {0, 0, 0}, {0, 0, 10}, 0}, LookCase{"Right", {0, 0, 0}, {10, 0, 0}, 90},
                      LookCase{"Behind", {0, 0, 0}, {0, 0, -10}, 180}, LookCase{"Left", {0, 0, 0}, {-10, 0, 0}, 270},
                      LookCase{"UpAndDiagonal", {0, 0, 0}, {5, 7, 5}, 45},
                      LookCase{"DownAndBackLeft", {2, 10, 2}, {-1, 0, -1}, 225},
                      LookCase{"SteepButOffAxis", {0, 0, 0}, {0.01f, 50, -0.01f}, 135},
                      LookCase{"LowerNeighbour", {100, 8, -40}, {-186, 0, -40}, 270}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

TEST(TransformTest, LookAtUnderATurnedParentStillFacesTheWorldPoint) {
    Scene scene;
    GameObject* root = scene.CreateObject("Building");
    root->transform()->SetEulerAngles({0, 90, 0});
    root->transform()->SetPosition({10, 0, 0});
    GameObject* head = scene.CreateObject("Head", root->transform());
    // The head sits at the building's origin, {10, 0, 0}, so the target lies straight along world
    // +z. Facing it means a world angle of 0, and under a parent turned by 90 the local angle must
    // be 0 - 90, read as 270.
    head->transform()->LookAt(Vector3{10, 0, 20});
    ExpectNear(head->transform()->forward(), {0, 0, 1});
    EXPECT_LT(AngleGap(head->transform()->eulerAngles().y, 0), 0.01f);
    EXPECT_LT(AngleGap(head->transform()->localEulerAngles().y, 270), 0.01f);
}

TEST(TransformTest, MoveTowardsStepsAndLandsExactly) {
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), (Vector3{3, 0, 0}));
    // Only 1 unit is left for a step of 3, so the result is the target itself, not 12. Callers may
    // then detect arrival with ==.
    EXPECT_EQ(Vector3::MoveTowards({9, 0, 0}, {10, 0, 0}, 3), (Vector3{10, 0, 0}));
    // Start and target coincide, so there is no direction to normalise; dividing by the zero
    // distance would yield NaN.
    EXPECT_EQ(Vector3::MoveTowards({1, 2, 3}, {1, 2, 3}, 3), (Vector3{1, 2, 3}));
    // The distance is 5, so a step of 2.5 covers half of each component.
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {3, 0, 4}, 2.5f), {1.5f, 0, 2});
}

}  // namespace
}  // namespace fi::testing
