#pragma once
// World labels (TextMesh) are drawn flat on the screen above the map, on a dark backing, so that they
// read on any ground and no carrier, route or building covers them. A placement pass keeps them
// legible: none smaller than a phone can show, none overlapping another label or the screen UI (the
// lower-priority one, the smaller text, is hidden).
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UI.h"
#include "render/CameraView.h"
#include "render/FlatVertex.h"
#include "render/FontAtlas.h"

namespace fi {
class GameObject;
class Scene;
}  // namespace fi

namespace fi::render {

struct WorldLabel {
    const GameObject* object = nullptr;
    std::string text;
    Color color;
    float pixelSize = 0;  // the line height on screen
    ScreenRect backing;   // the plate the text stands on; what must not overlap
    bool shown = false;
};

// The backing's colour: dark and nearly opaque, so white and light text keeps a 4.5:1 contrast
// whatever lies below.
inline constexpr Color kLabelBacking{0.09f, 0.12f, 0.14f, 0.92f};

/// The smallest line height a world label is drawn at, in pixels, on a screen of this size: about
/// 2.8% of its shorter side (30 pixels on a 1080-pixel-wide phone), never below 16.
float MinLabelPixels(int width, int height);

/// The screen UI rectangles labels stay clear of: every image drawn with some opacity.
std::vector<ScreenRect> ScreenUiRects(const Scene& scene);
void ScreenUiRectsInto(const Scene& scene, std::vector<ScreenRect>& out);

/// Every active, non-empty world label of the scene in front of the camera, placed: larger text
/// first, each hidden when its backing would overlap a label already placed or the screen UI.
std::vector<WorldLabel> PlaceWorldLabels(const Scene& scene, const FontAtlas& font, const CameraView& view,
                                         const std::vector<ScreenRect>& screenUi);
/// The same into `placed`, whose labels (and their texts' storage) are reused: a frame with as many
/// labels as the last takes nothing from the heap.
void PlaceWorldLabelsInto(const Scene& scene, const FontAtlas& font, const CameraView& view,
                          const std::vector<ScreenRect>& screenUi, std::vector<WorldLabel>& placed);

/// Appends the shown labels' backings and texts in screen pixels.
void AppendWorldLabels(std::vector<FlatVertex>& out, const FontAtlas& font, const std::vector<WorldLabel>& labels);

/// True when the two rectangles share more than a sliver (half a pixel) of area.
bool Overlap(const ScreenRect& a, const ScreenRect& b);

}  // namespace fi::render
