#pragma once
// Gathers the screen for a frame: every canvas in sorting order, each drawn parent before children
// (so later siblings cover earlier ones, as hit testing expects), and the advert overlay on top.
// Buttons that cannot be pressed are drawn greyed and faded.
#include "render/DrawList.h"
#include "platform/ui/UI.h"
#include "render/FontAtlas.h"
#include "render/TextLayout.h"

namespace fi {
class Scene;
struct AdOverlay;
}  // namespace fi

namespace fi::render {

// The tint a button that cannot be pressed gives its image, and the fading of its texts.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

void BuildScreenDrawList(const Scene& scene, const FontAtlas& font, int width, int height, DrawList& list);
// The advert on screen, when it is showing.
void BuildAdOverlay(const AdOverlay& overlay, const FontAtlas& font, int width, int height, DrawList& list);

// A text placed in a rectangle (centred vertically, wrapped to its width), in pixels.
void AppendTextInRect(std::vector<FlatVertex>& out, const FontAtlas& font, const std::string& text, float pixelSize,
                      const ScreenRect& rect, TextAlign align, Color color, bool wrap = true);

}  // namespace fi::render
