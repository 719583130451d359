#include "render/DrawList.h"

namespace fi::render {

void DrawList::Clear() {
    for (auto& v : opaqueMeshes) v.clear();
    for (auto& v : transparentMeshes) v.clear();
    worldLines.clear();
    worldShadows.clear();
    worldOverlays.clear();
    screen.clear();
    // `labels` stays: the placement pass overwrites it in place, so the labels' texts keep their storage.
}

size_t DrawList::MeshInstanceCount() const {
    size_t n = 0;
    for (auto& v : opaqueMeshes) n += v.size();
    for (auto& v : transparentMeshes) n += v.size();
    return n;
}

}  // namespace fi::render
