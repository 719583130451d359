#pragma once
// What one frame draws, gathered from the scene on the CPU: mesh instances grouped by shape (one
// instanced draw call per group), the flat world pieces (lines, labels, particles) and the screen
// UI. The GL side only uploads and draws it.
#include <array>
#include <vector>

#include "render/CameraView.h"
#include "render/FlatVertex.h"
#include "render/ShapeMesh.h"
#include "render/WorldLabelPlacement.h"

namespace fi::render {

struct MeshInstance {
    float model[16];
    float color[4];
};

struct DrawList {
    CameraView view;
    Color background{0.35f, 0.62f, 0.85f, 1};
    float time = 0;  // seconds of game time, for the sea's waves
    std::array<std::vector<MeshInstance>, kShapeCount> opaqueMeshes;
    std::array<std::vector<MeshInstance>, kShapeCount> transparentMeshes;
    std::vector<FlatVertex> worldLines;      // drawn over the meshes they lie on
    std::vector<FlatVertex> worldShadows;    // soft contact shadows, darkening ground and roads
    std::vector<FlatVertex> worldOverlays;   // particles, blended
    std::vector<FlatVertex> screen;          // world labels, then UI and the advert overlay, in pixels
    std::vector<WorldLabel> labels;          // every world label, placed (shown or hidden)
    std::vector<LabelGroupLook> labelGroups; // the label groups in view, as placed (their marks follow them)

    void Clear();
    size_t MeshInstanceCount() const;
};

}  // namespace fi::render
