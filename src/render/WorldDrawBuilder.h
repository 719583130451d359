#pragma once
// Gathers the map for a frame: meshes of active objects, line renderers, playing particle effects
// (text labels are placed on the screen, see WorldLabelPlacement).
#include "render/DrawList.h"

namespace fi {
class Scene;
}

namespace fi::render {

// Fills the world parts of `list` (its view must be set) from the scene's active objects. Meshes under a
// label group (`list.labelGroups`, placed first) are drawn where the group's block is drawn, or not
// at all while it is hidden.
void BuildWorldDrawList(const Scene& scene, DrawList& list);

}  // namespace fi::render
