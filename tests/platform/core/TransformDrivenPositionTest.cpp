// A transform whose world position is kept in a system's packed array (a carrier slot): reading it,
// its local position, its children and its copies must give what an ordinary transform at the same
// place gives.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace fi::testing {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A turned and scaled route holder, a slot under it and a cargo model under the slot; once driven,
// once ordinary, side by side.
struct Holder {
    GameObject* route;
    GameObject* slot;
    GameObject* cargo;
    static Holder Make(Scene& scene, const char* name) {
        Holder h;
        h.route = scene.CreateObject(name);
        h.route->transform()->SetPosition({10, 0, -4});
        h.route->transform()->SetEulerAngles({0, 90, 0});
        h.route->transform()->SetLocalScale({2, 2, 2});
        h.slot = scene.CreateObject("Slot", h.route->transform());
        h.slot->transform()->SetLocalPosition({1, 0.5f, 3});
        h.cargo = scene.CreateObject("Cargo", h.slot->transform());
        h.cargo->transform()->SetLocalPosition({0, 1, 0.5f});
        return h;
    }
};

class DrivenPosition : public ::testing::Test {
protected:
    Scene scene;
    Holder driven = Holder::Make(scene, "Driven");
    Holder plain = Holder::Make(scene, "Plain");
    fi::DrivenPosition place;
};

TEST_F(DrivenPosition, StartsAtTheTransformsWorldPosition) {
    const Vector3 before = driven.slot->transform()->position();
    driven.slot->transform()->DrivePosition(&place);
    EXPECT_EQ(place.position, before);
    ExpectNear(driven.slot->transform()->localPosition(), {1, 0.5f, 3});
}

TEST_F(DrivenPosition, AMoveInTheArrayIsWhatTheTransformAndItsChildrenShow) {
    driven.slot->transform()->DrivePosition(&place);
    // The cargo model's world values read once: the children are current, and a later move must say so.
    (void)driven.cargo->transform()->position();
    ASSERT_TRUE(place.childrenMayBeCurrent);
    const Vector3 to{14, 1, 0};
    place.position = to;
    driven.slot->transform()->MarkChildrenMoved();
    plain.slot->transform()->SetPosition(to);

    EXPECT_EQ(driven.slot->transform()->position(), to);
    ExpectNear(driven.slot->transform()->localPosition(), plain.slot->transform()->localPosition());
    ExpectNear(driven.cargo->transform()->position(), plain.cargo->transform()->position());
    ExpectNear(driven.slot->transform()->TransformPoint({0, 0, 1}), plain.slot->transform()->TransformPoint({0, 0, 1}));
    ExpectNear(driven.slot->transform()->InverseTransformPoint({0, 0, 0}),
               plain.slot->transform()->InverseTransformPoint({0, 0, 0}));
}

struct WriteCase {
    const char* name;
    void (*write)(Transform*);
};

class DrivenPositionWrites : public DrivenPosition, public ::testing::WithParamInterface<WriteCase> {};

// Writes through the transform land in the array, and its children follow.
TEST_P(DrivenPositionWrites, LandInTheArrayAsOnAnOrdinaryTransform) {
    driven.slot->transform()->DrivePosition(&place);
    (void)driven.cargo->transform()->position();
    (void)plain.cargo->transform()->position();
    GetParam().write(driven.slot->transform());
    GetParam().write(plain.slot->transform());
    ExpectNear(place.position, plain.slot->transform()->position());
    ExpectNear(driven.slot->transform()->position(), plain.slot->transform()->position());
    ExpectNear(driven.slot->transform()->localPosition(), plain.slot->transform()->localPosition());
    ExpectNear(driven.cargo->transform()->position(), plain.cargo->transform()->position());
    ExpectNear(driven.cargo->transform()->forward(), plain.cargo->transform()->forward());
}

INSTANTIATE_TEST_SUITE_P(
    Writes, DrivenPositionWrites,
    ::testing::Values(WriteCase{"world_position", [](Transform* t) { t->SetPosition({3, 2, 1}); }},
                      WriteCase{"local_position", [](Transform* t) { t->SetLocalPosition({0, 0, 0}); }},
                      WriteCase{"translate", [](Transform* t) { t->Translate({0, 0, 5}); }},
                      WriteCase{"look_at", [](Transform* t) { t->LookAt({40, 0, 40}); }},
                      WriteCase{"rotation", [](Transform* t) { t->SetLocalEulerAngles({0, 45, 0}); }},
                      WriteCase{"reparent_keeping_world", [](Transform* t) { t->SetParent(nullptr, true); }},
                      WriteCase{"reparent_keeping_local", [](Transform* t) { t->SetParent(nullptr, false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrivenPosition, HolderMovedUnderADrivenSlotLeavesItsWorldPositionStanding) {
    driven.slot->transform()->DrivePosition(&place);
    const Vector3 before = place.position;
    // The slot's world position is the truth: moving the route does not move it, and its local
    // position under the route is worked out anew.
    driven.route->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(driven.slot->transform()->position(), before);
    ExpectNear(driven.route->transform()->TransformPoint(driven.slot->transform()->localPosition()), before);
}

TEST_F(DrivenPosition, ACopyStandsWhereTheDrivenSlotStands) {
    driven.slot->transform()->DrivePosition(&place);
    place.position = {20, 0, 20};
    driven.slot->transform()->MarkChildrenMoved();
    GameObject* copy = scene.Instantiate(driven.slot, driven.route->transform());
    EXPECT_FALSE(copy->transform()->positionDriven());
    ExpectNear(copy->transform()->position(), {20, 0, 20});
    ExpectNear(copy->transform()->GetChild(0)->position(), driven.cargo->transform()->position());
}

}  // namespace
}  // namespace fi::testing
