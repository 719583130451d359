#pragma once
// The unit shapes a MeshRenderer names, as triangle lists with normals. Every shape fits the unit
// cube centred on its object: box 1x1x1; sphere of diameter 1; cylinder and cone of diameter 1 and
// height 1 along y (the cone's tip at +0.5); plane 1x1 in x and z facing +y; hexagon a six-sided
// prism of corner diameter 1 and height 1 along y; diamond an octahedron with its corners on the
// unit cube's faces; and the faceted shapes of LowPolyShapes.h. The transform's scale stretches them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace fi::render {

enum class Shape { Box, Cylinder, Sphere, Plane, Cone, Hexagon, Diamond, Roof, HexPrism, OctPrism, Pine, Crown, Rock, Water, OctPlate };
constexpr int kShapeCount = 15;

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

struct ShapeMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

// The shape a MeshRenderer's `shape` text names; false for an unknown name.
bool ShapeFromName(const std::string& name, Shape& shape);
const char* ShapeName(Shape shape);
// A shape with no height (it lies flat on what it stands on, so it casts no contact shadow).
constexpr bool IsFlat(Shape shape) { return shape == Shape::Plane || shape == Shape::Water || shape == Shape::OctPlate; }
ShapeMesh BuildShapeMesh(Shape shape);

}  // namespace fi::render
