/*
 * Builds the vertex and index lists of the unit shapes and maps shapes to and from their names.
 * BuildShapeMesh picks a builder; those written here append quads, discs and side walls to one
 * mesh, and each helper offsets its indices by the vertex count it finds on entry, so pieces can
 * be added in any order. Faces meant to look flat get vertices of their own, since a vertex holds
 * a single normal, while curved sides share theirs between neighbouring segments. Indices are 16
 * bits wide, which limits a mesh to 65536 vertices.
 */
#include "render/ShapeMesh.h"

#include <cmath>
#include <utility>

#include "render/LowPolyShapes.h"

namespace fi::render {

namespace {

// These two set the vertex counts: a sphere takes 13 * 41 = 533 and a cylinder 82 + 42 + 42 = 166,
// well inside the 16-bit index range.
constexpr int kRoundSegments = 40;
constexpr int kSphereRings = 12;

// The corners go round the face in order, and the quad is cut along a-c into the triangles a b c
// and a c d. The winding follows the corner order, so the caller has to list corners to suit n.
void AddQuad(ShapeMesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    auto base = static_cast<uint16_t>(m.vertices.size());
    for (Vector3 p : {a, b, c, d}) m.vertices.push_back({p, n});
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<uint16_t>(base + i));
}

// Corners are not shared between faces: 6 * 4 = 24 vertices, so that each face keeps its own
// normal and the edges stay sharp.
ShapeMesh Box() {
    ShapeMesh m;
    const float h = 0.5f;
    AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    AddQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    AddQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    return m;
}

ShapeMesh Plane() {
    ShapeMesh m;
    AddQuad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
    return m;
}

// A disc at height y facing up (+1) or down (-1).
void AddDisc(ShapeMesh& m, float y, float facing) {
    // The disc brings its own rim instead of reusing the side's vertices, whose normals point
    // outwards; sharing them would shade the edge as if it were rounded.
    auto centre = static_cast<uint16_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, facing, 0}});
    // The first rim point is repeated at the end, so the last triangle can use i + 1 without
    // wrapping to 0.
    for (int i = 0; i <= kRoundSegments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / kRoundSegments;
        m.vertices.push_back({{0.5f * std::cos(a), y, 0.5f * std::sin(a)}, {0, facing, 0}});
    }
    for (int i = 0; i < kRoundSegments; ++i) {
        m.indices.push_back(centre);
        m.indices.push_back(static_cast<uint16_t>(centre + 1 + i));
        m.indices.push_back(static_cast<uint16_t>(centre + 2 + i));
    }
}

// The side of a cylinder (topRadius 0.5) or cone (topRadius 0) from y -0.5 to 0.5.
void AddSide(ShapeMesh& m, float topRadius) {
    auto base = static_cast<uint16_t>(m.vertices.size());
    // A cylinder gets 0 and so level normals. A cone gets 0.5: at angle 0 the normal is (1, 0.5,
    // 0) normalised, about (0.89, 0.45, 0), at right angles to its slanted side.
    const float slope = (0.5f - topRadius);  // radius lost over the unit height
    for (int i = 0; i <= kRoundSegments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / kRoundSegments;
        float c = std::cos(a), s = std::sin(a);
        Vector3 n = Vector3{c, slope, s}.normalized();
        m.vertices.push_back({{0.5f * c, -0.5f, 0.5f * s}, n});
        m.vertices.push_back({{topRadius * c, 0.5f, topRadius * s}, n});
    }
    for (int i = 0; i < kRoundSegments; ++i) {
        // Vertices come in pairs, bottom then top, so b and b + 1 are this segment's edge and b +
        // 2 and b + 3 the next one's. The last segment starts at 78 and ends at 81, the last of
        // the 82 vertices. On a cone both top points are the tip, so the first triangle has no
        // area and the second forms the side.
        auto b = static_cast<uint16_t>(base + 2 * i);
        for (int k : {0, 1, 3, 0, 3, 2}) m.indices.push_back(static_cast<uint16_t>(b + k));
    }
}

ShapeMesh Cylinder() {
    ShapeMesh m;
    AddSide(m, 0.5f);
    AddDisc(m, 0.5f, 1);
    AddDisc(m, -0.5f, -1);
    return m;
}

ShapeMesh Cone() {
    ShapeMesh m;
    AddSide(m, 0.0f);
    AddDisc(m, -0.5f, -1);
    return m;
}

// A six-sided prism with flat faces, so it reads as a hexagon rather than a drum.
ShapeMesh Hexagon() {
    ShapeMesh m;
    constexpr int kSides = 6;
    auto corner = [](int i, float y) {
        const float a = 2 * kPi * static_cast<float>(i) / kSides;
        return Vector3{0.5f * std::cos(a), y, 0.5f * std::sin(a)};
    };
    for (int i = 0; i < kSides; ++i) {
        // The normal points through the middle of the face: side 0 spans 0 to 60 degrees and faces
        // 30 degrees.
        const float mid = 2 * kPi * (static_cast<float>(i) + 0.5f) / kSides;
        AddQuad(m, corner(i, -0.5f), corner(i, 0.5f), corner(i + 1, 0.5f), corner(i + 1, -0.5f),
                {std::cos(mid), 0, std::sin(mid)});
    }
    for (float y : {0.5f, -0.5f}) {
        auto centre = static_cast<uint16_t>(m.vertices.size());
        // Doubling y turns the cap heights 0.5 and -0.5 into the unit normals 1 and -1.
        m.vertices.push_back({{0, y, 0}, {0, y * 2, 0}});
        for (int i = 0; i <= kSides; ++i) m.vertices.push_back({corner(i, y), {0, y * 2, 0}});
        for (int i = 0; i < kSides; ++i) {
            m.indices.push_back(centre);
            // Corners run from +x towards +z, which is clockwise seen from above, so the top cap
            // takes corner i + 1 before corner i to face up; the bottom cap keeps the order.
            m.indices.push_back(static_cast<uint16_t>(centre + (y > 0 ? 2 + i : 1 + i)));
            m.indices.push_back(static_cast<uint16_t>(centre + (y > 0 ? 1 + i : 2 + i)));
        }
    }
    return m;
}

// An octahedron: eight flat triangles between the corners (+-0.5, 0, 0), (0, +-0.5, 0), (0, 0, +-0.5).
ShapeMesh Diamond() {
    ShapeMesh m;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                // One face per octant, chosen by the three signs. Mirroring an odd number of axes
                // reverses the turn a, b, c: signs (1, 1, -1) have a negative product, so b and c
                // change places.
                Vector3 a{0.5f * sx, 0, 0}, b{0, 0.5f * sy, 0}, c{0, 0, 0.5f * sz};
                const Vector3 n = Vector3{sx, sy, sz}.normalized();
                // Keep the winding facing outward.
                if (sx * sy * sz < 0) std::swap(b, c);
                auto base = static_cast<uint16_t>(m.vertices.size());
                for (Vector3 p : {a, b, c}) m.vertices.push_back({p, n});
                for (uint16_t i : {0, 1, 2}) m.indices.push_back(static_cast<uint16_t>(base + i));
            }
    return m;
}

ShapeMesh Sphere() {
    ShapeMesh m;
    // Rings run from the top pole to the bottom one. Each pole is a full ring of coinciding
    // points, which keeps the grid regular at the price of triangles without area there.
    for (int r = 0; r <= kSphereRings; ++r) {
        float polar = kPi * static_cast<float>(r) / kSphereRings;
        for (int i = 0; i <= kRoundSegments; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / kRoundSegments;
            Vector3 n{std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a)};
            m.vertices.push_back({n * 0.5f, n});
        }
    }
    // A ring has one point more than it has segments, as the seam is stored twice; stepping by
    // kRoundSegments alone would skew each ring against the next.
    const int row = kRoundSegments + 1;
    for (int r = 0; r < kSphereRings; ++r)
        for (int i = 0; i < kRoundSegments; ++i) {
            auto a = static_cast<uint16_t>(r * row + i);
            auto b = static_cast<uint16_t>(a + row);
            for (uint16_t k : {a, b, static_cast<uint16_t>(b + 1), a, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(a + 1)})
                m.indices.push_back(k);
        }
    return m;
}

}  // namespace

// Tries each enum value against ShapeName, so the spelling lives in one place and must match
// exactly. This relies on the values running from 0 to kShapeCount - 1: a new shape needs the
// count raised as well as a case in both switches below. On failure the caller's shape is left as
// it was.
bool ShapeFromName(const std::string& name, Shape& shape) {
    for (int i = 0; i < kShapeCount; ++i)
        if (name == ShapeName(static_cast<Shape>(i))) {
            shape = static_cast<Shape>(i);
            return true;
        }
    return false;
}

const char* ShapeName(Shape shape) {
    switch (shape) {
        case Shape::Box: return "box";
        case Shape::Cylinder: return "cylinder";
        case Shape::Sphere: return "sphere";
        case Shape::Plane: return "plane";
        case Shape::Cone: return "cone";
        case Shape::Hexagon: return "hexagon";
        case Shape::Diamond: return "diamond";
        case Shape::Roof: return "roof";
        case Shape::HexPrism: return "hexprism";
        case Shape::OctPrism: return "octprism";
        case Shape::Pine: return "pine";
        case Shape::Crown: return "crown";
        case Shape::Rock: return "rock";
        case Shape::Water: return "water";
        case Shape::OctPlate: return "octplate";
    }
    // Reached only by a value without a case; BuildShapeMesh falls back to the box in the same
    // way.
    return "box";
}

// Makes a fresh mesh on every call.
ShapeMesh BuildShapeMesh(Shape shape) {
    switch (shape) {
        case Shape::Box: return Box();
        case Shape::Cylinder: return Cylinder();
        case Shape::Sphere: return Sphere();
        case Shape::Plane: return Plane();
        case Shape::Cone: return Cone();
        case Shape::Hexagon: return Hexagon();
        case Shape::Diamond: return Diamond();
        case Shape::Roof: return RoofMesh();
        case Shape::HexPrism: return PrismMesh(6);
        case Shape::OctPrism: return PrismMesh(8);
        case Shape::Pine: return PineMesh();
        case Shape::Crown: return CrownMesh(false);
        case Shape::Rock: return CrownMesh(true);
        // The waves of the mesh vertex shader move vertices only, so a rolling surface needs
        // points between its corners; a plain four-corner plane could not bend.
        case Shape::Water: return WaterGridMesh(64);
        case Shape::OctPlate: return PlateMesh(8);
    }
    return Box();
}

}  // namespace fi::render
