#pragma once
// The browser's pointer events for the game: every finger of a touch as its own pointer (by the
// touch's identifier), the mouse's left button as one pointer, the wheel as a pinch. Touches are
// taken from the page (no scrolling, no zooming the page, no mouse events made up from them).
#include <emscripten/html5.h>

#include "app/shared/PointerFeed.h"
#include "app/web/WebCanvas.h"

namespace fi::web {

class WebInput {
public:
    WebInput(const WebCanvas& canvas, desktop::PointerFeed& feed) : canvas_(canvas), feed_(feed) {}
    /// Starts listening on the canvas (and the window, so a mouse drag may leave the canvas).
    void Listen();

private:
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnWheel(int type, const EmscriptenWheelEvent* event, void* self);

    const WebCanvas& canvas_;
    desktop::PointerFeed& feed_;
    bool mouseDown_ = false;
};

}  // namespace fi::web
