#pragma once
// A line renderer's points as a flat ribbon of the line's width. A stretch that runs across the map
// lies flat on it (widened in the horizontal plane), so a route reads as a painted band; a stretch
// that rises steeply turns its face to the camera instead.
#include <vector>

#include "render/FlatVertex.h"

namespace fi::render {

// Appends the ribbon's triangles. Fewer than two points, or all points in one place, add nothing.
void AppendLineRibbon(std::vector<FlatVertex>& out, const std::vector<Vector3>& points, float width, Color color,
                      Vector3 cameraForward);

}  // namespace fi::render
