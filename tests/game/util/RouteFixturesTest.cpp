// The route-layout fixtures: a measured four-corner loop, a mover looping over four points, a marker
// held between two points and a two-point line.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "game/util/TestLineMooverSC.h"
#include "game/util/TestLineSc.h"
#include "game/util/TestLinerSC.h"
#include "game/util/TestSC.h"

namespace {

constexpr int64_t kStep = 20'000'000;  // one frame, one fixed step

// Owns the scene and makes it current before a test creates objects in it. The tests keep raw
// pointers to those objects, so a Fixtures must outlive them.
struct Fixtures {
    Fixtures() { scene.MakeCurrent(); }
    fi::Transform* Point(const std::string& name, fi::Vector3 at) {
        fi::Transform* t = scene.CreateObject(name)->transform();
        t->SetPosition(at);
        return t;
    }
    fi::Scene scene;
};

void ExpectNear(fi::Vector3 a, fi::Vector3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Builds the loop with all four corners and markers set; tests then clear the one they need
// missing. The object's height of 7 differs from every corner's, which shows where the markers
// take their height from.
struct Loop {
    explicit Loop(Fixtures& f) {
        fi::GameObject* o = f.scene.CreateObject("Loop");
        o->transform()->SetPosition({0, 7, 0});
        line = o->AddComponent<fi::LineRenderer>();
        line->SetPositionCount(4);
        sc = o->AddComponent<TestLineSc>();
        // A square of side 10 in the ground plane, corners at different heights (Level() flattens it).
        sc->Pos_1 = f.Point("C1", {0, 0, 0});
        sc->Pos_2 = f.Point("C2", {10, 2, 0});
        sc->Pos_3 = f.Point("C3", {10, 0, 10});
        sc->Pos_4 = f.Point("C4", {0, -3, 10});
        // The markers start far from the square, so one that was never placed is still at (50, 50,
        // 50). The array keeps its own pointers, which lets a test look at a marker after clearing
        // the component's field.
        markers[0] = sc->Otrezok_1 = f.Point("M1", {50, 50, 50});
        markers[1] = sc->Otrezok_2 = f.Point("M2", {50, 50, 50});
        markers[2] = sc->Otrezok_3 = f.Point("M3", {50, 50, 50});
        markers[3] = sc->Otrezok_4 = f.Point("M4", {50, 50, 50});
    }
    // Puts all corners at height zero, so each side is exactly 10 long. With the original heights
    // the first side, from (0, 0, 0) to (10, 2, 0), would be about 10.2 in space.
    void Level() {
        for (fi::Transform* c : {sc->Pos_1, sc->Pos_2, sc->Pos_3, sc->Pos_4}) {
            fi::Vector3 p = c->position();
            c->SetPosition({p.x, 0, p.z});
        }
    }
    TestLineSc* sc;
    fi::LineRenderer* line;
    fi::Transform* markers[4];
};

}  // namespace

TEST(TestLineSc, MeasuresASquareOfSideTenAsFortyWithIntervalTen) {
    Fixtures f;
    Loop l(f);
    l.Level();
    f.scene.Frame(kStep);
    EXPECT_FLOAT_EQ(l.sc->Dlina, 40.0f);
    EXPECT_FLOAT_EQ(l.sc->Interval, 10.0f);
}

TEST(TestLineSc, WritesTheCornersIntoTheLineAndMarksEachSideAtTheFixtureHeight) {
    Fixtures f;
    Loop l(f);
    f.scene.Frame(kStep);
    // The first corner is repeated at the end so that side k runs from corners[k] to corners[k +
    // 1], including the closing side from Pos_4 to Pos_1.
    fi::Transform* corners[5] = {l.sc->Pos_1, l.sc->Pos_2, l.sc->Pos_3, l.sc->Pos_4, l.sc->Pos_1};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(l.line->GetPosition(k), corners[k]->position()) << "point " << k;
    for (int k = 0; k < 4; ++k) {
        fi::Vector3 a = corners[k]->position(), b = corners[k + 1]->position();
        std::string what = "marker " + std::to_string(k + 1);
        // Marker 1 lies between (0, 0, 0) and (10, 2, 0), so it belongs at (5, 7, 0): x and z are
        // the middle of the side, while y is the Loop object's height and not the corners' average
        // of 1.
        ExpectNear(l.markers[k]->position(), {(a.x + b.x) / 2, 7.0f, (a.z + b.z) / 2}, what);
        // Facing the side's first corner.
        fi::Vector3 toFirst = (a - l.markers[k]->position()).normalized();
        // The direction includes the drop from height 7 to the corner, so the marker must tilt as
        // well as turn. A dot product above 0.9999 allows less than one degree of error.
        EXPECT_GT(fi::Vector3::Dot(l.markers[k]->forward(), toFirst), 0.9999f) << what;
    }
}

TEST(TestLineSc, AMissingCornerChangesNothingThatFrame) {
    Fixtures f;
    Loop l(f);
    l.sc->Pos_3 = nullptr;
    // C1 is at the origin, the same as an unwritten line point, so point 0 gets a value of its own
    // to make any write visible.
    l.line->SetPosition(0, {1, 2, 3});
    f.scene.Frame(kStep);
    EXPECT_EQ(l.sc->Dlina, 0.0f);
    EXPECT_EQ(l.line->GetPosition(0), fi::Vector3(1, 2, 3));
    EXPECT_EQ(l.line->GetPosition(1), fi::Vector3::zero());
    EXPECT_EQ(l.markers[0]->position(), fi::Vector3(50, 50, 50));
}

TEST(TestLineSc, AMissingMarkerLeavesTheOthersPlaced) {
    Fixtures f;
    Loop l(f);
    // Only the component's reference is cleared; the marker object stays in the scene and must not
    // move. Marker 3 comes after the gap, so its height shows that placing goes on past a missing
    // marker.
    l.sc->Otrezok_2 = nullptr;
    f.scene.Frame(kStep);
    EXPECT_EQ(l.markers[1]->position(), fi::Vector3(50, 50, 50));
    EXPECT_NEAR(l.markers[2]->position().y, 7.0f, 1e-5f);
    EXPECT_GT(l.sc->Dlina, 0.0f);
}

TEST(TestLineMooverSC, MovesTwoTenthsPerStepAndLoopsBackFromTheFourthPoint) {
    Fixtures f;
    fi::GameObject* o = f.scene.CreateObject("Mover");
    auto* m = o->AddComponent<TestLineMooverSC>();
    m->Pos_1 = f.Point("P1", {0, 0, 0});
    m->Pos_2 = f.Point("P2", {1, 0, 0});
    m->Pos_3 = f.Point("P3", {1, 0, 1});
    m->Pos_4 = f.Point("P4", {0, 0, 1});
    o->transform()->SetPosition({0, 0, 0.35f});  // 0.65 from Pos_4 along the side
    m->ActivePos = m->Pos_4;
    f.scene.Frame(kStep);
    ExpectNear(o->transform()->position(), {0, 0, 0.55f}, "0.2 towards Pos_4");
    EXPECT_EQ(m->ActivePos, m->Pos_4);
    f.scene.Frame(kStep);  // 0.25 left, not yet within 0.1
    EXPECT_EQ(m->ActivePos, m->Pos_4);
    // The z position goes 0.35, 0.55, 0.75, 0.95. Arrival is judged after the move, so the frame
    // that gets within 0.1 also picks the next target.
    f.scene.Frame(kStep);  // 0.05 left: arrived
    EXPECT_EQ(m->ActivePos, m->Pos_1);
    // The mover already faces the new target in the frame that switched to it, not one frame
    // later.
    fi::Vector3 toPos1 = (m->Pos_1->position() - o->transform()->position()).normalized();
    EXPECT_GT(fi::Vector3::Dot(o->transform()->forward(), toPos1), 0.9999f);
    // It keeps looping: Pos_1, Pos_2, Pos_3, Pos_4, Pos_1 ...
    std::vector<fi::Transform*> seen;
    fi::Transform* last = m->ActivePos;
    // A side of length 1 takes about five steps of 0.2, so four switches need roughly 20 frames.
    // The limit of 100 ends the loop if the mover gets stuck, and the comparison then fails.
    for (int i = 0; i < 100 && seen.size() < 4; ++i) {
        f.scene.Frame(kStep);
        if (m->ActivePos != last) seen.push_back(last = m->ActivePos);
    }
    EXPECT_EQ(seen, (std::vector<fi::Transform*>{m->Pos_2, m->Pos_3, m->Pos_4, m->Pos_1}));
}

TEST(TestLineMooverSC, ATargetOutsideTheLoopIsKeptAndTheMoverStaysOnIt) {
    Fixtures f;
    fi::GameObject* o = f.scene.CreateObject("Mover");
    auto* m = o->AddComponent<TestLineMooverSC>();
    m->Pos_1 = f.Point("P1", {0, 0, 0});
    m->Pos_2 = f.Point("P2", {1, 0, 0});
    m->Pos_3 = f.Point("P3", {1, 0, 1});
    m->Pos_4 = f.Point("P4", {0, 0, 1});
    fi::Transform* elsewhere = f.Point("Elsewhere", {0.3f, 0, 0});
    m->ActivePos = elsewhere;
    // The target is 0.3 away, so the second step would overshoot if it were a full 0.2. The
    // remaining frames show that the mover settles there and does not swing back and forth.
    for (int i = 0; i < 5; ++i) f.scene.Frame(kStep);
    EXPECT_EQ(m->ActivePos, elsewhere);
    ExpectNear(o->transform()->position(), elsewhere->position(), "stays on the target");
    m->ActivePos = nullptr;
    f.scene.Frame(kStep);  // nothing to head for: no move, no crash
    ExpectNear(o->transform()->position(), elsewhere->position(), "without a target");
}

TEST(TestSC, HoldsItsObjectAtTheMiddleAtItsOwnHeightFacingTheFirstPoint) {
    Fixtures f;
    fi::GameObject* o = f.scene.CreateObject("Middle");
    o->transform()->SetPosition({0, 4, 0});
    auto* t = o->AddComponent<TestSC>();
    t->Pos_1 = f.Point("A", {0, 0, 0});
    t->Pos_2 = f.Point("B", {6, 8, 0});
    f.scene.Frame(kStep);
    ExpectNear(o->transform()->position(), {3, 4, 0}, "middle in the ground plane, own height");
    // The length counts the height difference too: the square root of 6 * 6 + 8 * 8 is 10.
    EXPECT_FLOAT_EQ(t->Dlina, 10.0f);
    fi::Vector3 toA = (t->Pos_1->position() - o->transform()->position()).normalized();
    EXPECT_GT(fi::Vector3::Dot(o->transform()->forward(), toA), 0.9999f);
    t->Pos_2 = nullptr;
    // Somewhere the component would not choose, so staying here shows that a missing point stops
    // the placing.
    o->transform()->SetPosition({9, 9, 9});
    f.scene.Frame(kStep);
    EXPECT_EQ(o->transform()->position(), fi::Vector3(9, 9, 9));
}

TEST(TestLinerSC, DrawsFromItsOwnPlaceToTheFarEndAndKeepsTheLastEndWithoutOne) {
    Fixtures f;
    fi::GameObject* parent = f.scene.CreateObject("Holder");
    parent->transform()->SetPosition({2, 3, 4});
    fi::GameObject* o = f.scene.CreateObject("Liner", parent->transform());
    o->transform()->SetLocalPosition({5, 5, 5});
    auto* line = o->AddComponent<fi::LineRenderer>();
    auto* l = o->AddComponent<TestLinerSC>();
    l->Pos2 = f.Point("Far", {20, 0, 0});
    f.scene.Frame(kStep);
    // The local reset comes before the line's start is written: the start is then the parent's
    // place, (2, 3, 4), where the old offset would have given (7, 8, 9).
    EXPECT_EQ(o->transform()->localPosition(), fi::Vector3::zero());
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(0), fi::Vector3(2, 3, 4));
    EXPECT_EQ(line->GetPosition(1), fi::Vector3(20, 0, 0));
    l->Pos2 = nullptr;
    // Moving the parent shows that the start still follows each frame while the end keeps its last
    // value.
    parent->transform()->SetPosition({0, 0, 0});
    f.scene.Frame(kStep);
    EXPECT_EQ(line->GetPosition(0), fi::Vector3::zero());
    EXPECT_EQ(line->GetPosition(1), fi::Vector3(20, 0, 0));
}

TEST(TestLinerSC, WithoutALineRendererOnlyResetsItsPlace) {
    Fixtures f;
    fi::GameObject* o = f.scene.CreateObject("Liner");
    o->transform()->SetLocalPosition({5, 5, 5});
    o->AddComponent<TestLinerSC>();
    f.scene.Frame(kStep);
    EXPECT_EQ(o->transform()->localPosition(), fi::Vector3::zero());
}
