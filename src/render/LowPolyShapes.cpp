#include "render/LowPolyShapes.h"

#include <array>
#include <cmath>

namespace fi::render {

namespace {

// One flat triangle: its own three vertices under its face normal (turned to face away from the
// shape's centre, so the winding of the corners does not matter).
void AddFace(ShapeMesh& m, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    if (Vector3::Dot(n, (a + b + c) * (1.0f / 3.0f)) < 0) n = n * -1.0f;
    auto base = static_cast<uint16_t>(m.vertices.size());
    for (Vector3 p : {a, b, c}) m.vertices.push_back({p, n});
    for (int i = 0; i < 3; ++i) m.indices.push_back(static_cast<uint16_t>(base + i));
}

void AddFlatQuad(ShapeMesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    AddFace(m, a, b, c);
    AddFace(m, a, c, d);
}

// A fixed pseudo-random number in [-1, 1] for a corner, so every rock is the same rock.
float Jitter(int corner, int channel) {
    uint32_t h = static_cast<uint32_t>(corner) * 0x9E3779B1u ^ (static_cast<uint32_t>(channel) + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;
}

}  // namespace

ShapeMesh RoofMesh() {
    ShapeMesh m;
    const float h = 0.5f;
    Vector3 ridgeBack{0, h, -h}, ridgeFront{0, h, h};
    Vector3 leftBack{-h, -h, -h}, leftFront{-h, -h, h}, rightBack{h, -h, -h}, rightFront{h, -h, h};
    AddFlatQuad(m, leftBack, leftFront, ridgeFront, ridgeBack);
    AddFlatQuad(m, rightBack, ridgeBack, ridgeFront, rightFront);
    AddFace(m, leftFront, rightFront, ridgeFront);
    AddFace(m, leftBack, ridgeBack, rightBack);
    AddFlatQuad(m, leftBack, rightBack, rightFront, leftFront);
    return m;
}

// Corner i of a prism's or plate's outline at height y, turned half a side so a hexagon has flat
// faces toward +z and -z.
Vector3 OutlineCorner(int i, int sides, float y) {
    const float a = 2 * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
    return {0.5f * std::cos(a), y, 0.5f * std::sin(a)};
}

ShapeMesh PrismMesh(int sides) {
    ShapeMesh m;
    for (int i = 0; i < sides; ++i) {
        Vector3 b0 = OutlineCorner(i, sides, -0.5f), b1 = OutlineCorner(i + 1, sides, -0.5f);
        Vector3 t0{b0.x, 0.5f, b0.z}, t1{b1.x, 0.5f, b1.z};
        AddFlatQuad(m, b0, b1, t1, t0);
        AddFace(m, {0, 0.5f, 0}, t0, t1);
        AddFace(m, {0, -0.5f, 0}, b1, b0);
    }
    return m;
}

ShapeMesh PlateMesh(int sides) {
    ShapeMesh m;
    // Corners taken clockwise seen from above, so the faces' normal is +y.
    for (int i = 0; i < sides; ++i) AddFace(m, {0, 0, 0}, OutlineCorner(i + 1, sides, 0), OutlineCorner(i, sides, 0));
    return m;
}

ShapeMesh PineMesh() {
    ShapeMesh m;
    const int sides = 7;
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / sides, a1 = 2 * kPi * static_cast<float>(i + 1) / sides;
        Vector3 b0{0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)}, b1{0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)};
        AddFace(m, b0, b1, {0, 0.5f, 0});
        AddFace(m, {0, -0.5f, 0}, b1, b0);
    }
    return m;
}

ShapeMesh CrownMesh(bool lumpy) {
    // The icosahedron's twelve corners, on the sphere of radius 0.5.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::array<Vector3, 12> v = {{{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}}};
    for (size_t i = 0; i < v.size(); ++i) {
        Vector3 p = v[i].normalized() * 0.5f;
        if (lumpy) {
            float k = 1.0f + 0.22f * Jitter(static_cast<int>(i), 0);
            p = Vector3{p.x * k, p.y * k * 0.8f, p.z * k};
        }
        v[i] = p;
    }
    static const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                                     {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                                     {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    ShapeMesh m;
    for (const auto& f : faces) AddFace(m, v[static_cast<size_t>(f[0])], v[static_cast<size_t>(f[1])], v[static_cast<size_t>(f[2])]);
    return m;
}

ShapeMesh WaterGridMesh(int cells) {
    ShapeMesh m;
    const float step = 1.0f / static_cast<float>(cells);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            m.vertices.push_back({{-0.5f + step * static_cast<float>(x), 0, -0.5f + step * static_cast<float>(z)}, {0, 1, 0}});
    const int row = cells + 1;
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            auto a = static_cast<uint16_t>(z * row + x);
            auto b = static_cast<uint16_t>(a + row);
            for (uint16_t k : {a, b, static_cast<uint16_t>(b + 1), a, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(a + 1)})
                m.indices.push_back(k);
        }
    return m;
}

}  // namespace fi::render
