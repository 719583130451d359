// The scene's carriers move as one packed array: slots switched off stand, slots switched on, added
// later or out of creation order, and slots left after others were destroyed all move on from where
// their transforms stand.
#include <gtest/gtest.h>

#include <vector>

#include "game/routes/CarrierSystem.h"
#include "game/routes/LineMoverObject.h"
#include "platform/core/Engine.h"
#include "support/Frames.h"

namespace fi::testing {
namespace {

constexpr float kSpeed = 0.2f;

// A straight lane along +x at z = 50: each slot starts at its own x and heads for Pos_2 at x = 100,
// far enough that no slot arrives during a test.
class CarrierLane : public ::testing::Test {
protected:
    CarrierLane() {
        scene.MakeCurrent();
        scene.fixedDeltaTime = 0.02f;
        route = scene.CreateObject("Route");
        route->transform()->SetPosition({0, 0, 50});
        const float xs[6] = {-100, 100, 200, -200, -300, 300};
        for (int k = 0; k < 6; ++k) {
            pos[k] = scene.CreateObject("Pos_" + std::to_string(k + 1), route->transform())->transform();
            pos[k]->SetPosition({xs[k], 0, 50});
        }
    }

    LineMoverObject* Slot(const char* name, float x = 0, bool active = true) {
        fi::GameObject* o = scene.CreateObject(name, route->transform());
        auto* c = o->AddComponent<LineMoverObject>();
        c->CreativePosition(pos[0], pos[1], pos[2], pos[3], pos[1], pos[4], pos[5], nullptr, nullptr, nullptr);
        o->transform()->SetPosition({x, 0, 50});  // laid out on the lane
        o->SetActive(active);
        return c;
    }
    static float X(const LineMoverObject* c) { return c->transform()->position().x; }
    void Steps(int n) { RunFrames(scene, n, kFrameOfOneFixedStep); }

    fi::Scene scene;
    fi::GameObject* route = nullptr;
    fi::Transform* pos[6] = {};
};

TEST_F(CarrierLane, EachRunningSlotMovesOneStepLengthPerFixedStep) {
    LineMoverObject* a = Slot("A");
    LineMoverObject* b = Slot("B");
    Steps(1);  // Start, then the first step
    Steps(10);
    EXPECT_NEAR(X(a), 11 * kSpeed, 1e-4f);
    EXPECT_NEAR(X(b), 11 * kSpeed, 1e-4f);
    EXPECT_EQ(scene.System<CarrierSystem>().runningCount(), 2u);
}

TEST_F(CarrierLane, ASlotSwitchedOffStandsAndMovesOnWhenSwitchedOnAgain) {
    LineMoverObject* a = Slot("A");
    LineMoverObject* b = Slot("B");
    Steps(5);
    a->gameObject()->SetActive(false);
    b->SetEnabled(false);
    Steps(5);
    EXPECT_NEAR(X(a), 5 * kSpeed, 1e-4f);
    EXPECT_NEAR(X(b), 5 * kSpeed, 1e-4f);
    route->SetActive(false);  // switching the route off and on again does not start them early
    route->SetActive(true);
    Steps(2);
    EXPECT_NEAR(X(a), 5 * kSpeed, 1e-4f);
    a->gameObject()->SetActive(true);
    b->SetEnabled(true);
    Steps(5);
    EXPECT_NEAR(X(a), 10 * kSpeed, 1e-4f);
    EXPECT_NEAR(X(b), 10 * kSpeed, 1e-4f);
}

TEST_F(CarrierLane, SlotsLeftAfterOthersWereDestroyedMoveOnFromWhereTheyStand) {
    std::vector<LineMoverObject*> slots;
    for (int i = 0; i < 8; ++i) slots.push_back(Slot("S", -static_cast<float>(i)));
    Steps(5);
    // Six of eight go: enough for the array to be compacted, so the two left are moved in memory.
    for (int i = 0; i < 8; ++i)
        if (i != 2 && i != 6) fi::Destroy(slots[static_cast<size_t>(i)]->gameObject());
    Steps(1);  // destroyed at the end of this frame
    Steps(4);
    EXPECT_EQ(scene.System<CarrierSystem>().size(), 2u);
    for (int i : {2, 6}) {
        EXPECT_NEAR(X(slots[static_cast<size_t>(i)]), -i + 10 * kSpeed, 1e-4f) << "slot " << i;
    }
}

TEST_F(CarrierLane, ASlotStartedAfterNewerOnesKeepsItsPlaceAndTheOthersTheirs) {
    // Made first but switched on later: it joins the array ahead of the slots made after it.
    LineMoverObject* older = Slot("Older", 1, /*active=*/false);
    std::vector<LineMoverObject*> newer;
    for (int i = 0; i < 40; ++i) newer.push_back(Slot("Newer", -static_cast<float>(i)));
    Steps(5);
    older->gameObject()->SetActive(true);
    Steps(5);
    EXPECT_NEAR(X(older), 1 + 5 * kSpeed, 1e-4f);  // started at the next frame's beginning
    for (int i = 0; i < 40; ++i) EXPECT_NEAR(X(newer[static_cast<size_t>(i)]), -i + 10 * kSpeed, 1e-4f) << "slot " << i;
}

TEST_F(CarrierLane, ACargoModelUnderAMovingSlotMovesWithIt) {
    LineMoverObject* a = Slot("A");
    fi::GameObject* cargo = scene.CreateObject("Ship_Red(Clone)", a->transform());
    cargo->transform()->SetLocalPosition({0, 1, 0});
    Steps(3);
    const fi::Vector3 seen = cargo->transform()->position();  // read between steps, as the renderer does
    Steps(3);
    EXPECT_NEAR(cargo->transform()->position().x - seen.x, 3 * kSpeed, 1e-4f);
    EXPECT_NEAR(cargo->transform()->position().y, 1, 1e-4f);
}

// The pass moves a slot with sums of its own; they must put it exactly where MoveTowards would, step
// after step and onto its waypoints, since the saved positions and every arrival follow from them.
TEST_F(CarrierLane, EveryStepPutsTheSlotExactlyWhereMoveTowardsWould) {
    struct Case {
        const char* what;
        fi::Vector3 from;
        float speed;  // a restored slot may hold any
    };
    const Case cases[] = {
        {"far along the lane, off its line", {37.3f, 1.7f, 49.1f}, kSpeed},
        {"landing on its waypoint, then heading for the next", {97.13f, 0.01f, 50.02f}, kSpeed},
        {"whole steps from its waypoint", {96, 0, 50}, kSpeed},
        {"the tutorial's speed", {93.5f, 0.3f, 50}, 0.6f},
        {"speed 0 stands", {42, 0, 50}, 0},
        {"a speed below 0 moves away", {60, 0.5f, 50}, -kSpeed},
        {"within a step of the waypoint with a speed below 0 moves away", {99.9f, 0, 50.05f}, -kSpeed},
        {"on the waypoint with a speed below 0 stays on it", {100, 0, 50}, -kSpeed},
        {"far out on the map", {12345.6f, 0, -9876.5f}, kSpeed},
    };
    for (const Case& c : cases) {
        LineMoverObject* slot = Slot(c.what);
        ASSERT_TRUE(slot->type().FindField("Speed")->set(*slot, 0, fi::FieldValue{c.speed}));
        slot->transform()->SetPosition(c.from);
        for (int step = 0; step < 40; ++step) {
            const fi::Vector3 expected =
                fi::Vector3::MoveTowards(slot->transform()->position(), slot->ActivePos->position(), c.speed);
            Steps(1);  // the first also starts the slot
            const fi::Vector3 got = slot->transform()->position();
            ASSERT_TRUE(got.x == expected.x && got.y == expected.y && got.z == expected.z)
                << c.what << ", step " << step << ": (" << got.x << ", " << got.y << ", " << got.z << ") against ("
                << expected.x << ", " << expected.y << ", " << expected.z << ")";
        }
    }
}

// A speed written by name once the slot runs (as a level's speed change or a restored game does)
// moves the very next step, not only once the slot reaches its next waypoint.
TEST_F(CarrierLane, ASpeedWrittenByNameWhileTheSlotRunsMovesTheNextStep) {
    LineMoverObject* slot = Slot("running");
    slot->transform()->SetPosition({40, 0, 50});
    Steps(2);  // started and under way, far from its waypoint
    ASSERT_TRUE(slot->type().FindField("Speed")->set(*slot, 0, fi::FieldValue{0.6f}));
    const fi::Vector3 expected = fi::Vector3::MoveTowards(slot->transform()->position(), slot->ActivePos->position(), 0.6f);
    Steps(1);
    const fi::Vector3 got = slot->transform()->position();
    EXPECT_TRUE(got.x == expected.x && got.y == expected.y && got.z == expected.z)
        << "(" << got.x << ", " << got.y << ", " << got.z << ") against (" << expected.x << ", " << expected.y << ", "
        << expected.z << ")";
}

// The same for a long array, every slot at once: slots landing on their waypoints (and so deciding)
// here and there along the array must leave every other slot's step as it was, wherever the pass is.
TEST_F(CarrierLane, EverySlotOfALongArrayStepsWhereMoveTowardsWould) {
    std::vector<LineMoverObject*> slots;
    for (int i = 0; i < 80; ++i) {
        LineMoverObject* slot = Slot("S");
        slot->transform()->SetPosition({100 - 0.37f * static_cast<float>(i % 23), 0, 50});
        slots.push_back(slot);
    }
    Steps(1);  // all started
    std::vector<fi::Vector3> expected(slots.size());
    for (int step = 0; step < 60; ++step) {
        for (size_t i = 0; i < slots.size(); ++i)
            expected[i] = fi::Vector3::MoveTowards(slots[i]->transform()->position(),
                                                   slots[i]->ActivePos->position(), kSpeed);
        Steps(1);
        for (size_t i = 0; i < slots.size(); ++i) {
            const fi::Vector3 got = slots[i]->transform()->position();
            ASSERT_TRUE(got.x == expected[i].x && got.y == expected[i].y && got.z == expected[i].z)
                << "slot " << i << ", step " << step << ": x " << got.x << " against " << expected[i].x;
        }
    }
}

}  // namespace
}  // namespace fi::testing
