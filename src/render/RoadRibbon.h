#pragma once
// A route drawn as a road: edges in the route's colour, asphalt between them and a dashed white
// centre line, each layer a hair above the last so they never fight over depth.
#include <vector>

#include "render/FlatVertex.h"

namespace fi::render {

// Appends the road's triangles; like a plain line, fewer than two distinct points add nothing.
void AppendRoad(std::vector<FlatVertex>& out, const std::vector<Vector3>& points, float width, Color edge,
                Vector3 cameraForward);

inline constexpr Color kAsphalt{0.29f, 0.31f, 0.34f, 1};
inline constexpr float kRoadEdgeShare = 0.1f;  // of the width, on each side
inline constexpr float kDashLength = 3.0f;      // world units, and as much gap

}  // namespace fi::render
