/*
 * Computes the advert overlay's rectangles from the screen size, with y growing upward.
 */
#include "render/AdOverlayLayout.h"

#include <algorithm>

namespace fi::render {

AdOverlayLayout AdOverlayLayout::ForScreen(float width, float height) {
    AdOverlayLayout l;
    l.panel = {0, 0, width, height};
    // Sizes follow the shorter side: a 1000 by 2000 screen gets a 130 pixel close control at (830,
    // 1830).
    float unit = std::min(width, height);
    float size = unit * 0.13f;
    float margin = unit * 0.04f;
    l.closeControl = {width - margin - size, height - margin - size, size, size};
    l.title = {0, height * 0.62f, width, unit * 0.12f};
    l.countdown = {0, height * 0.42f, width, unit * 0.2f};
    l.hint = {0, height * 0.25f, width, unit * 0.08f};
    return l;
}

}  // namespace fi::render
