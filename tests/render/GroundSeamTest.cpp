// The ground is laid from overlapping pieces (the coast's rings, the bays). A piece with walls whose
// top edge runs under a neighbour's top, level with it or a little below, draws a dark seam along
// that edge in a multisampled frame that takes a pixel's depth from the wall's plane beyond its edge
// (the browser's antialiased canvas does): there the wall stands in front of the top that buries it.
// These tests find such buried edges from the shapes' own meshes, on fixture scenes and on the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/input/LandBounds.h"
#include "platform/core/Engine.h"
#include "platform/host/GameHost.h"
#include "render/ShapeMesh.h"
#include "support/DefaultMap.h"

namespace fi::testing {
using namespace fi::render;
namespace {

// How far under a neighbour's top a wall's top edge still shows through it: about what a wall's
// plane rises over one pixel at the map's widest view.
constexpr float kSeamReach = 1.0f;

// A piece of ground as seen from above: its top's outline in world x and z, its top's height, and
// whether walls rise to that top.
struct GroundPiece {
    std::string name;
    std::vector<Vector2> outline;  // the top's corners, in order around it
    float top = 0;
    bool walls = false;
};

// Ground lies flat: an upright shape at most a unit off the ground, ten times wider than tall.
bool Piece(const GameObject& obj, GroundPiece& out) {
    const auto* mr = obj.GetComponent<MeshRenderer>();
    Shape shape;
    if (!mr || !ShapeFromName(mr->shape, shape)) return false;
    const ShapeMesh mesh = BuildShapeMesh(shape);
    float top = -1e9f, bottom = 1e9f;
    for (const MeshVertex& v : mesh.vertices) top = std::max(top, v.position.y), bottom = std::min(bottom, v.position.y);
    std::vector<Vector3> corners;
    bool walls = false;
    for (const MeshVertex& v : mesh.vertices) {
        if (std::fabs(v.position.y - top) > 1e-5f) continue;
        if (v.normal.y > 0.999f) corners.push_back(v.position);
        walls = walls || std::fabs(v.normal.y) < 1e-3f;
    }
    if (corners.empty()) return false;  // no flat top
    const Transform* t = obj.transform();
    std::vector<Vector3> world;
    for (const Vector3& c : corners) world.push_back(t->TransformPoint(c));
    const float y = world[0].y;
    for (const Vector3& w : world)
        if (std::fabs(w.y - y) > 1e-3f) return false;  // tilted
    const float height = (t->TransformPoint({0, top, 0}) - t->TransformPoint({0, bottom, 0})).magnitude();
    // The outline: the top's corners around their centre (the shapes' tops are convex).
    Vector2 centre{0, 0};
    for (const Vector3& w : world) centre = centre + Vector2{w.x, w.z} * (1.0f / static_cast<float>(world.size()));
    std::vector<Vector2> outline;
    for (const Vector3& w : world) {
        const Vector2 p{w.x, w.z};
        if ((p - centre).magnitude() < 1e-3f) continue;  // a fan's middle
        if (std::none_of(outline.begin(), outline.end(), [&](Vector2 q) { return (q - p).magnitude() < 1e-3f; })) outline.push_back(p);
    }
    if (outline.size() < 3) return false;
    std::sort(outline.begin(), outline.end(), [&](Vector2 a, Vector2 b) {
        return std::atan2(a.y - centre.y, a.x - centre.x) < std::atan2(b.y - centre.y, b.x - centre.x);
    });
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (Vector2 p : outline) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.y), maxZ = std::max(maxZ, p.y);
    if (std::fabs(y) > 1.0f || std::min(maxX - minX, maxZ - minZ) < 10 * height) return false;
    out = {obj.name, outline, y, walls};
    return true;
}

// True when p lies inside the convex outline, more than `margin` from its edges.
bool Inside(const std::vector<Vector2>& outline, Vector2 p, float margin) {
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const Vector2 e = b - a;
        const float cross = e.x * (p.y - a.y) - e.y * (p.x - a.x);
        if (cross / e.magnitude() < margin) return false;
    }
    return true;
}

// Every walled piece whose top edge runs under another piece's top within the seam's reach.
std::vector<std::string> BuriedEdges(const Scene& scene) {
    std::vector<GroundPiece> pieces;
    scene.ForEachObject([&](GameObject* o) {
        GroundPiece p;
        if (o->activeInHierarchy() && Piece(*o, p)) pieces.push_back(p);
    });
    std::vector<std::string> faults;
    for (const GroundPiece& w : pieces) {
        if (!w.walls) continue;
        for (const GroundPiece& t : pieces) {
            if (&t == &w || t.top < w.top - 1e-4f || t.top > w.top + kSeamReach) continue;
            bool buried = false;
            for (size_t i = 0; i < w.outline.size() && !buried; ++i)
                for (int k = 0; k < 8 && !buried; ++k) {
                    const float f = static_cast<float>(k) / 8.0f;
                    buried = Inside(t.outline, w.outline[i] + (w.outline[(i + 1) % w.outline.size()] - w.outline[i]) * f, 0.05f);
                }
            if (buried) {
                faults.push_back(w.name + " (top " + std::to_string(w.top) + ") under " + t.name + " (top " + std::to_string(t.top) + ")");
                break;
            }
        }
    }
    return faults;
}

struct FixturePiece {
    const char* shape;
    Vector3 position, scale;
    float yaw;
};
struct FixtureCase {
    const char* what;
    std::vector<FixturePiece> pieces;
    size_t buried;
};

class GroundSeamFixtures : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(GroundSeamFixtures, FindsTheWallsBuriedUnderANeighboursTop) {
    Scene scene;
    scene.MakeCurrent();
    int n = 0;
    for (const FixturePiece& p : GetParam().pieces) {
        GameObject* o = scene.CreateObject("Piece_" + std::to_string(n++));
        o->transform()->SetPosition(p.position);
        o->transform()->SetEulerAngles({0, p.yaw, 0});
        o->transform()->SetLocalScale(p.scale);
        o->AddComponent<MeshRenderer>()->shape = p.shape;
    }
    const std::vector<std::string> faults = BuriedEdges(scene);
    std::string listed;
    for (const std::string& f : faults) listed += "\n  " + f;
    EXPECT_EQ(faults.size(), GetParam().buried) << GetParam().what << listed;
}

INSTANTIATE_TEST_SUITE_P(Cases, GroundSeamFixtures, ::testing::Values(
    FixtureCase{"two level prisms overlapping: each edge under the other's top",
                {{"octprism", {0, -1, 0}, {100, 2, 100}, 0}, {"octprism", {60, -1, 0}, {100, 2, 100}, 20}}, 2},
    FixtureCase{"a box's edge under a prism's top",
                {{"box", {0, -1, 0}, {200, 2, 300}, 0}, {"octprism", {100, -1, 0}, {80, 2, 80}, 5}}, 2},
    FixtureCase{"a beach prism a little under the grass plate",
                {{"octplate", {0, 0, 0}, {100, 1, 100}, 0}, {"octprism", {30, -1.15f, 0}, {116, 2, 116}, 10}}, 1},
    FixtureCase{"flat plates overlapping at the same height and below each other",
                {{"octplate", {0, 0, 0}, {100, 1, 100}, 0}, {"octplate", {60, 0, 0}, {100, 1, 100}, 20},
                 {"plane", {0, -0.15f, 0}, {200, 1, 300}, 0}, {"octplate", {30, -0.45f, 0}, {140, 1, 140}, 10}}, 0},
    FixtureCase{"a prism well under the plate above it",
                {{"octplate", {0, 0, 0}, {100, 1, 100}, 0}, {"octprism", {30, -3, 0}, {116, 2, 116}, 10}}, 0},
    FixtureCase{"a wide base on the ground, its edge clear of everything",
                {{"plane", {0, 0, 0}, {300, 1, 300}, 0}, {"octprism", {0, 0.2f, 0}, {30, 0.4f, 30}, 0}}, 0}));

TEST(DefaultMapGround, NoPieceOfGroundBuriesAWallUnderItsTop) {
    GameHost host;
    ASSERT_TRUE(LoadDefaultMap(host));
    // The first island as it starts, then each further land as it shows once bought.
    std::vector<GameObject*> lands;
    host.scene().ForEachObject([&](GameObject* o) {
        if (o->GetComponent<LandBounds>()) lands.push_back(o);
    });
    EXPECT_FALSE(lands.empty());
    for (size_t k = 0; k <= lands.size(); ++k) {
        if (k > 0) lands[k - 1]->SetActive(true);
        const std::vector<std::string> faults = BuriedEdges(host.scene());
        std::string listed;
        for (size_t i = 0; i < faults.size() && i < 5; ++i) listed += "\n  " + faults[i];
        EXPECT_TRUE(faults.empty()) << (k == 0 ? std::string("the first island") : lands[k - 1]->name) << ": " << faults.size()
                                    << " walls buried under the ground's tops, among them:" << listed;
    }
}

}  // namespace
}  // namespace fi::testing
