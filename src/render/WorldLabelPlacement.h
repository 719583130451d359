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
    Vector2 slide;        // how far it slid off what covers it, in pixels (in `backing` already)
    bool gaveWay = false; // hidden since the side it slid to went out of reach; hidden until clear
};

// An object tagged "LabelGroup" (a city's rows: name, level, counters with their goods marks, income)
// makes its labels and marks one block. Where the legible minimum enlarges its labels, the whole block
// is drawn enlarged by the same factor about its lowest row on the screen, so the rows keep their
// spacing, every mark stays beside its row and the block grows away from the building below it; the
// block is shown or hidden as one, and slides clear of the screen UI and of other labels as one. The
// meshes under the group (its marks) are drawn the same way.
inline constexpr const char* kLabelGroupTag = "LabelGroup";

struct LabelGroupLook {
    const GameObject* object = nullptr;
    Vector3 anchor;     // the world point the block grows about (its lowest row's)
    float scale = 1;    // how much larger than in the world the block is drawn
    Vector3 shift;      // world offset that moves the block clear of the screen UI
    bool shown = true;  // false: its labels and its marks are hidden
    // Where a world point of the block is drawn.
    Vector3 Place(Vector3 world) const { return anchor + shift + (world - anchor) * scale; }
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

/// Every active, non-empty world label of the scene in front of the camera, placed: labels on their
/// own before groups, larger text first (a group by its largest), each hidden when its backing would
/// overlap a label already placed or the screen UI. A label the screen UI alone blocks, or a group
/// the UI or labels placed before it block, first slides straight up or down, else left or right,
/// by at most a few lines, if that puts it clear of everything: a city's rows give way to the name
/// of the factory beside the city rather than hide it. From frame to frame, as the camera pans, what
/// slid keeps to the side it slid to while that side is in reach and hides when it is not, staying
/// hidden until it is clear where it stands: nothing jumps to another side.
/// It places as on a first frame, with nothing slid before.
std::vector<WorldLabel> PlaceWorldLabels(const Scene& scene, const FontAtlas& font, const CameraView& view,
                                         const std::vector<ScreenRect>& screenUi);
/// The same into `placed`, whose labels (and their texts' storage) are reused: a frame with as many
/// labels as the last takes nothing from the heap. `placed` holds the last frame's labels; that is how
/// what slid remembers the side it slid to. `groups` receives every label group with a label
/// in view, as placed.
void PlaceWorldLabelsInto(const Scene& scene, const FontAtlas& font, const CameraView& view,
                          const std::vector<ScreenRect>& screenUi, std::vector<WorldLabel>& placed,
                          std::vector<LabelGroupLook>& groups);

/// The label group object `obj` belongs to: its nearest ancestor tagged "LabelGroup", or null.
const GameObject* LabelGroupObjectOf(const GameObject& obj);
/// The placed look of the group `obj` belongs to, or null. The search starts at `hint` and leaves it
/// at the group found: objects visited in the scene's order find their groups in a step or two.
const LabelGroupLook* GroupOf(const GameObject& obj, const std::vector<LabelGroupLook>& groups, size_t& hint);

/// Appends the shown labels' backings and texts in screen pixels.
void AppendWorldLabels(std::vector<FlatVertex>& out, const FontAtlas& font, const std::vector<WorldLabel>& labels);

/// True when the two rectangles share more than a sliver (half a pixel) of area.
bool Overlap(const ScreenRect& a, const ScreenRect& b);

}  // namespace fi::render
