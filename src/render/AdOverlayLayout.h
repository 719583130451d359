#pragma once
// Where the advert overlay puts its parts on a screen of a given size. The renderer draws these
// rectangles and the front ends test taps against the same ones, so the close control works where
// it is seen.
#include "platform/ui/UI.h"

namespace fi::render {

struct AdOverlayLayout {
    ScreenRect panel;         // the whole screen
    ScreenRect closeControl;  // top right corner
    ScreenRect title;         // the advert's name, upper middle
    ScreenRect countdown;     // seconds left, middle
    ScreenRect hint;          // what a tap does, lower middle

    static AdOverlayLayout ForScreen(float width, float height);
};

}  // namespace fi::render
