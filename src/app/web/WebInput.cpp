#include "app/web/WebInput.h"

#include <emscripten/html5.h>

namespace fi::web {

namespace {
// Lines and pages of a wheel turn in pixels, then pixels in notches (one notch of a mouse wheel is
// about 100 pixels in browsers).
constexpr double kPixelsPerLine = 16, kPixelsPerPage = 800, kPixelsPerNotch = 100;
}  // namespace

void WebInput::Listen() {
    const char* canvas = WebCanvas::kSelector;
    auto touch = &WebInput::OnTouch;
    emscripten_set_touchstart_callback(canvas, this, EM_FALSE, touch);
    emscripten_set_touchmove_callback(canvas, this, EM_FALSE, touch);
    emscripten_set_touchend_callback(canvas, this, EM_FALSE, touch);
    emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, touch);
    auto mouse = &WebInput::OnMouse;
    emscripten_set_mousedown_callback(canvas, this, EM_FALSE, mouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, mouse);
    emscripten_set_wheel_callback(canvas, this, EM_FALSE, &WebInput::OnWheel);
}

EM_BOOL WebInput::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    const EmscriptenTouchEvent& e = *event;
    for (int i = 0; i < e.numTouches; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        if (!t.isChanged) continue;
        // The canvas fills the page from its top left, so page client points are canvas points.
        const Vector2 px = input.canvas_.CssToPixels(t.clientX, t.clientY);
        const int64_t finger = t.identifier;
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: input.feed_.FingerDown(finger, px); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: input.feed_.FingerMove(finger, px); break;
            default: input.feed_.FingerUp(finger, px); break;  // end, or cancelled by the browser
        }
    }
    return EM_TRUE;  // the game's touches: no page scroll or zoom, no mouse events made from them
}

EM_BOOL WebInput::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    const EmscriptenMouseEvent& e = *event;
    const Vector2 px = input.canvas_.CssToPixels(e.clientX, e.clientY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e.button != 0) return EM_FALSE;
            input.mouseDown_ = true;
            input.feed_.MouseDown(px);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (input.mouseDown_) input.feed_.MouseMove(px);
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e.button != 0 || !input.mouseDown_) return EM_FALSE;
            input.mouseDown_ = false;
            input.feed_.MouseUp(px);
            return EM_FALSE;
        default: return EM_FALSE;
    }
}

EM_BOOL WebInput::OnWheel(int, const EmscriptenWheelEvent* event, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    const EmscriptenWheelEvent& e = *event;
    double pixels = e.deltaY;
    if (e.deltaMode == DOM_DELTA_LINE) pixels *= kPixelsPerLine;
    else if (e.deltaMode == DOM_DELTA_PAGE) pixels *= kPixelsPerPage;
    // The browser's positive deltaY scrolls down, towards the player: zooming out.
    input.feed_.Wheel(static_cast<float>(-pixels / kPixelsPerNotch), input.canvas_.CssToPixels(e.mouse.clientX, e.mouse.clientY));
    return EM_TRUE;
}

}  // namespace fi::web
